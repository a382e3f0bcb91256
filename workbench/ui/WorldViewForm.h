#pragma once

// The overview window: the whole detail area (2400 x 2400) at one twentieth of its size, with a
// grid, a rectangle for every shown detail window (the active one in lime, the others in blue)
// and a red rectangle for the part of the area that is visible. Pressing or dragging in it
// scrolls the detail area so that the red rectangle is centred on the mouse.

#include <QImage>
#include <QWidget>

class TMainForm;

// A rectangle in overview pixels; right and bottom exclusive.
struct TViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const TViewRect&, const TViewRect&) = default;
};

// One axis of MoveViewTo: the span of `size` (half of it, rounded toward zero, on each side)
// centred on `position`, held inside 0..client; returns {first, last}.
std::pair<int, int> CentredSpan(int position, int size, int client);

class TWorldViewForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kScale = 20;
    static constexpr int kClientSize = 121;

    // A tool window of the main window, staying on top of it.
    explicit TWorldViewForm(TMainForm& mainForm);
    ~TWorldViewForm() override;

    // Centres the visible rectangle on the point (overview pixels), held inside the overview.
    void MoveViewTo(int x, int y);

    // Draws the overview into its bitmap and shows it.
    void FormPaint();

    bool m_bDragging = false;
    TViewRect m_View;
    // The off-screen picture of the client area.
    QImage m_Bitmap;

    // The main window's detail area scrolled (horizontally or vertically): the visible rectangle
    // follows at 1/20 unless the user is dragging here; a shown overview is drawn again.
    void DetailAreaScrolled(bool horizontal);
    // The detail area changed size, or a detail window moved, changed size, or was shown or
    // hidden: a shown overview is drawn again (not while dragging here), and moves out of the way
    // of a maximised detail window's title bar.
    void DetailAreaChanged();
    // A shown overview over the title bar of a maximised detail window (where its restore and
    // close buttons are) moves down below that title bar.
    void KeepClearOfMaximizedTitle();

    // The mouse handlers, in overview pixels.
    void FormMouseDown(int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawBitmap();
    void ScrollToView();
    bool ActiveDetailMaximized() const;

    TMainForm& m_MainForm;
};

// The one overview window; null when there is none.
extern TWorldViewForm* WorldViewForm;
