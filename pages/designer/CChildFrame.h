#pragma once

// The child window of one page: it holds the page's canvas. Its close box only hides it; the
// page stays open.

#include <QMdiSubWindow>

namespace pages::designer {

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace pages::designer
