#pragma once

// The player's view: shows the current page with the sub-pages opened over it, painted
// through one off-screen picture, and turns pointer input into presses, drags, releases,
// auto-repeat, page jumps and swipes. Button edges leave here as packets to the controller.
//
// The window thread never sleeps: the pause before the start page, the gap inside an
// auto-repeat pulse and a button's DelayTime are steps run one after the other by a
// single-shot timer. While a step is pending, pointer input is held and handled after it,
// in order, so packets and pages keep the order the user caused them in.

#include "pages/player/ButtonView.h"
#include "pages/player/CDFCButton.h"
#include "pages/player/PlayerProject.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

class QMenu;

namespace pages::player::ui {

class CMainFrame;

class CTobrelView : public QWidget, public IButtonView {
    Q_OBJECT

public:
    // The frame is the window the view fits to the start page; null for a view on its own.
    explicit CTobrelView(CMainFrame* frame = nullptr, QWidget* parent = nullptr);
    ~CTobrelView() override;

    // IButtonView
    void OnButtonEvent(std::uint8_t down, CDFCButton& button) override;
    LockGroupList& GetLockGroups() override { return m_lockGroups; }
    void InvalidateView() override { update(); }

    // Makes sure there is a usable project path (else the settings dialog), loads the project
    // and shows its start page after the start pause.
    void OnInitialUpdate();
    // After 500 ms: the start page, and the frame fitted to it and shown. Without a project
    // path a frame not yet shown is shown at once, centred, with the background picture.
    void OnShowStartPage();
    // Replaces what is shown by the named page; nothing for an unknown or empty page.
    void ShowPage(const std::u16string& name);
    // Opens the named sub-page over what is shown, closing those of exactly its rectangle.
    void ShowSubPage(const std::u16string& name);
    // The delayed jump of a button: only the first request since the last press.
    void JumpToPage(CDFCButton& button, const std::u16string& target);
    // One press/release pulse of the repeat button, then the repeat timer of 300 ms.
    void RepeatButtonEvent();
    // The settings dialogs, and the project loaded anew when its path changed.
    void OnSystemConfig();
    // Loads the project at the path and tells the user why when it cannot be shown.
    void LoadProjectReporting(const std::string& path);
    // The settings dialog that EnsureProjectLoaded and OnSystemConfig run: true when
    // confirmed. Tests put their own in place.
    std::function<bool()> runSettingsDialog;

    const ControlList& GetShownControls() const { return m_controls; }
    // Whether a step (start pause, pulse gap, jump delay) is pending.
    bool IsBusy() const { return !m_steps.empty() || m_inStep; }
    bool IsRepeating() const { return m_repeatTimer.isActive(); }
    QMenu* GetPopupMenu() const { return m_popup; }
    QPoint GetPressPoint() const { return m_pressPoint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct PointerInput {
        enum Kind { Press, Move, Release, RightRelease } kind;
        QPoint point;
        QPoint globalPoint;
    };
    struct Step {
        int delay;
        std::function<void()> action;
    };

    // Holds the input while a step is pending (or earlier input waits), else handles it.
    void Dispatch(const PointerInput& input);
    void Handle(const PointerInput& input);
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnRButtonUp(const QPoint& globalPoint);
    void OnSwipe();
    int HitTestControls(int x, int y) const;
    std::shared_ptr<CDFCControl> FirstSubPageContaining(int x, int y) const;
    void RemoveCoveredSubPages(const CDFCControl& newSubPage);
    void ShowStartPageNow();
    void StopRepeat();
    void SendEdge(const std::shared_ptr<CDFCButton>& button, std::uint8_t on);

    // Runs the action after the delay, after every step already pending; at once when
    // nothing is pending and the delay is 0.
    void Schedule(int delay, std::function<void()> action);
    void OnStepTimer();
    void ReplayHeldInput();

    CMainFrame* m_frame;  // not owned: the window the view lies in
    ControlList m_controls;
    LockGroupList m_lockGroups;
    bool m_swipeArmed = false;
    QPoint m_pressPoint;
    QPoint m_releasePoint;
    int m_jumpCount = 0;
    std::shared_ptr<CDFCButton> m_repeatButton;
    bool m_repeatArmed = false;
    QTimer m_repeatTimer;
    std::deque<Step> m_steps;
    bool m_inStep = false;
    QTimer m_stepTimer;
    std::deque<PointerInput> m_heldInput;
    std::set<const CDFCButton*> m_joinWarned;  // buttons told about join 65536 since the last load
    bool m_checkStartPage = false;             // a project was loaded whose start page is not shown yet
    QImage m_background;
    QImage m_buffer;
    QMenu* m_popup;  // owned as a child
};

}  // namespace pages::player::ui
