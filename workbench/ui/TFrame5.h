#pragma once

// A scrolled frame over one fixed panel of 2400 x 2400 pixels in the window colour. The panel
// hosts framed child windows (the symbol detail windows in the program area, the module windows
// in the system area); it never grows or shrinks with them, so positions inside it stay what they
// were saved as and the overview's 1/20 map holds.

#include <QScrollArea>

class QMdiArea;

class TFrame5 final : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kPanelSize = 2400;

    explicit TFrame5(QWidget* parent = nullptr);

    // The panel the child windows live in.
    QMdiArea* Panel() const { return m_Panel; }

    int HorzScrollPos() const;
    int VertScrollPos() const;
    void SetHorzScrollPos(int position);
    void SetVertScrollPos(int position);

    // The visible part's size (the frame's client area).
    int ClientWidth() const;
    int ClientHeight() const;

signals:
    // The visible part changed size.
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMdiArea* m_Panel;
};
