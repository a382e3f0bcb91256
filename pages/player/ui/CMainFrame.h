#pragma once

// The player's window: titled "Wispel Simulator", with a caption, the system menu and a
// minimise button but no sizing border, no menu, tool or status bar. Its client area is the
// view; it takes the start page's size and is centred on the screen.

#include <QWidget>

namespace pages::player::ui {

class CTobrelView;

class CMainFrame : public QWidget {
    Q_OBJECT

public:
    // Client size before a start page is shown: the size of the background picture.
    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 640;

    CMainFrame();
    ~CMainFrame() override;

    CTobrelView* GetView() const { return m_view; }
    // Gives the client area the page's size (a zero size keeps the current one), then
    // centres the window on the screen.
    void FitToPage(int width, int height);
    // Shows the window normally, raises and activates it (a second start asked for it).
    void BringToFront();

signals:
    // The user closed the window: the player ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CTobrelView* m_view;  // owned as a child
};

}  // namespace pages::player::ui
