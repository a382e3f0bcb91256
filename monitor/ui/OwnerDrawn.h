#pragma once

// The owner-drawn controls of Seldrun's window: the command bar's picture button, the status
// bar's progress bar with its percentage text and the status bar's text pane.

#include "platform/ui/Colors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace monitor::ui {

// A picture button with its own enabled state. The picture comes from a strip of images
// (normal, disabled, pressed, ticked); the command is sent on release only. The keyboard
// focus is handed on at once (to the monitor view), so the buttons never hold it.
class CBitmapButtonEx : public QAbstractButton {
public:
    CBitmapButtonEx(int controlId, QWidget* parent);

    int ControlId() const { return m_controlId; }
    void SetControlId(int id) { m_controlId = id; }
    // The strip and its image count; false (nothing changed) for an empty strip.
    bool SetBitmap(const QPixmap& strip, int imageCount);
    void EnableButton(int enable);
    bool IsButtonDisabled() const { return m_disabled; }
    void SetCheck(int check);
    bool Ticked() const { return m_ticked; }
    // The image drawn now: 0 normal, 1 disabled, 2 pressed, 3 ticked.
    int ImageIndex() const;
    // The strip image shown for an index; an index beyond the count takes the first image.
    QRect ImageRect(int index) const;
    int BorderState() const { return m_border; }

    // Called with the control number when the button is released over itself.
    std::function<void(int controlId)> onCommand;
    // Where the focus goes when the button gets it (the monitor view).
    std::function<QWidget*()> focusTarget;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int m_controlId;
    QPixmap m_strip;
    int m_imageCount = 4;
    bool m_hasBitmap = false;
    bool m_ticked = false;
    bool m_hot = false;
    bool m_disabled = false;
    bool m_held = false;
    int m_border = 0;  // 0 flat, 1 sunken, 2 raised
};

// One rectangle of the progress bar's picture.
struct ProgressBand {
    QRect rect;
    platform::ui::WinColor color = 0;
};

struct ProgressPicture {
    std::vector<ProgressBand> steps;  // the gradient, from the left
    QRect background;                 // the rest, in the background colour
    QString text;                     // the percentage (empty when not shown)
};

// A progress bar painted as a colour gradient up to the position, with the percentage over it.
class CTextProgressCtrl : public QWidget {
public:
    explicit CTextProgressCtrl(QWidget* parent);

    void SetRange(int lower, int upper);
    void SetPos(int position);
    void SetStep(int step) { m_step = step; }
    void SetColors(platform::ui::WinColor start, platform::ui::WinColor end, platform::ui::WinColor background,
                   platform::ui::WinColor text);
    void SetShowText(bool show);
    int Pos() const { return m_position; }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

    // What a paint at this size draws.
    ProgressPicture Picture(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_position = 0;
    platform::ui::WinColor m_start = 0x0000FF;
    platform::ui::WinColor m_end = 0x00FFFF;
    platform::ui::WinColor m_background = 0x8000000F;
    platform::ui::WinColor m_text = 0xFF0000;
    bool m_showText = false;
};

// The status bar's text pane. A text wider than the pane is shown shortened in its middle (its
// start and its end stay), and hovering the pane shows the whole text; the pane never widens
// the window.
class CStatusPane : public QLabel {
public:
    using QLabel::QLabel;

    // The text as drawn in the pane's width.
    QString ShownText() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace monitor::ui
