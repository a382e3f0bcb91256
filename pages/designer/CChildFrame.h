#pragma once

// The child window of one page: it holds the page's canvas and has the page's size (no sizing
// border, no maximise box). Its close box only hides it; the page stays open.

#include <QMdiSubWindow>

namespace pages::designer {

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Makes the window exactly this size, or the size its canvas asks for; the user cannot change it.
    void FixSize(const QSize& size);
    void FitToContent();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace pages::designer
