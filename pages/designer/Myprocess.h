#pragma once

// The save-all progress window: a frameless, click-through, half-transparent dark window
// with one progress bar that follows the main frame's two page counters and closes itself
// once every page is done. It paints its whole background itself, so that a desktop that
// cannot blend windows shows it as an opaque panel with its bar.

#include <QColor>
#include <QWidget>

class QProgressBar;
class QTimer;

namespace pages::designer {

class Myprocess : public QWidget {
    Q_OBJECT
public:
    // total and done: the frame's page counters; they are only read, and the frame (the
    // parent) outlives the window. The window deletes itself when it closes.
    Myprocess(const int* total, const int* done, QWidget* parent = nullptr);
    ~Myprocess() override;

    QProgressBar* Bar() const { return m_bar; }

    // Timer 1: follow the counters; once done equals total, wait 600 ms and then 100 ms more
    // before closing.
    void OnTick();
    // The bar takes the done count at once and the window is painted now (the save calls it
    // after each page).
    void ShowProgress();
    // Whether the window has been painted on the screen yet.
    bool Painted() const { return m_painted; }
    // The colours of the window's own background and of its edge.
    static QColor BackgroundColor() { return QColor(0x40, 0x40, 0x40); }
    static QColor EdgeColor() { return QColor(0xC8, 0xC8, 0xC8); }

signals:
    // The window's first paint: it is on the screen.
    void FirstPainted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const int* m_total;
    const int* m_done;
    QProgressBar* m_bar = nullptr;
    QTimer* m_tick = nullptr;
    QTimer* m_finish = nullptr;
    bool m_painted = false;
};

}  // namespace pages::designer
