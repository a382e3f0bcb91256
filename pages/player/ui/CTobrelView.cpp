/*
 * Shows a project's pages as one flat list of controls and turns mouse input into page changes and
 * button packets. m_controls holds the page first and then the controls of each open sub-page, so
 * painting walks forwards and hit testing backwards. Mouse events pass through Dispatch, which
 * holds them back while the view is busy and replays them in order later. Pauses are steps in a
 * single queue run by m_stepTimer, so page changes and pulse edges keep their order; a second
 * timer spaces the pulses of a held button.
 */
#include "pages/player/ui/CTobrelView.h"

#include "pages/player/CDFCForm.h"
#include "pages/player/CDFCProgress.h"
#include "pages/player/CommandPacket.h"
#include "pages/player/LockGroups.h"
#include "pages/player/PlayerSettings.h"
#include "pages/player/PlayerState.h"
#include "pages/player/ReadForms.h"
#include "pages/player/ui/CMainFrame.h"
#include "pages/player/ui/SettingsDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtCanvas.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pages::player::ui {

namespace {

constexpr int kStartPause = 500;
// A held repeating button sends its down edge, 20 ms later its up edge, and 300 ms after that the
// next down edge, so a cycle takes about 320 ms.
constexpr int kPulseGap = 20;
constexpr int kRepeatInterval = 300;
constexpr int kMaxDelayTime = 99999999;
const char* const kCaption = "Tobrel";

bool IsType(const CDFCControl& control, const char16_t* type)
{
    return control.GetType() == type;
}

bool SameRect(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Contains(const Rect& rect, int x, int y)
{
    // The right and bottom edges lie outside: a rectangle from 0 to 100 contains x = 99 but not
    // 100, so two that adjoin share no point.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Whether an open sub-page over the point (the first one containing it, or null) hides the
// control: only the sub-page's own controls react there.
bool CoveredBy(const CDFCControl& control, const CDFCControl* subPage)
{
    // A control without a form counts as covered by any sub-page; otherwise forms are compared by
    // name.
    return subPage != nullptr && (control.GetForm() == nullptr || control.GetForm()->GetName() != subPage->GetName());
}

}  // namespace

CTobrelView::CTobrelView(CMainFrame* frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_background(QStringLiteral(":/tobrel/background.png")), m_popup(nullptr)
{
    // paintEvent fills the whole widget each time, with the background or the buffer, so Qt need
    // not erase it first. A paint path that left gaps would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Precise timers: a coarse one may fire 5 % early, and the pulse timing is the protocol's.
    m_repeatTimer.setSingleShot(true);
    m_repeatTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] {
        // The repeat timer runs beside the step queue and can fire while steps wait. The pulse
        // then joins the end of the queue instead of cutting in between them.
        if (IsBusy()) {
            Schedule(0, [this] { RepeatButtonEvent(); });
        } else {
            RepeatButtonEvent();
        }
    });
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &CTobrelView::OnStepTimer);

    m_popup = new QMenu(this);
    QAction* config = m_popup->addAction(QString::fromUtf8("系统设置"));
    connect(config, &QAction::triggered, this, &CTobrelView::OnSystemConfig);

    // Held as a function object so that the dialog can be replaced. Callers treat an empty
    // function like a cancelled dialog.
    runSettingsDialog = [this] { return RunSystemconfig(this); };
    SetActiveView(this);
}

CTobrelView::~CTobrelView()
{
    // Another view may have registered itself since; only this view's own registration is
    // withdrawn.
    if (GetActiveView() == this) {
        SetActiveView(nullptr);
    }
    m_controls.clear();
    m_lockGroups.clear();
}

// ---- start-up and pages -------------------------------------------------------------------

void CTobrelView::OnInitialUpdate()
{
    // After a cancelled dialog the start-up goes on with the path as CheckProjectPath left it;
    // OnShowStartPage then deals with an empty one.
    if (!CheckProjectPath()) {
        if (runSettingsDialog && runSettingsDialog()) {
            CurrentProjectPath() = GetSettings().configuredPath;
        }
    }
    LoadProjectReporting(CurrentProjectPath());
    OnShowStartPage();
}

void CTobrelView::LoadProjectReporting(const std::string& path)
{
    const LoadResult result = LoadProject(path, GetProject());
    // The set holds bare button addresses. Kept across a load, it could silence the warning for a
    // new button that happens to get an old address.
    m_joinWarned.clear();
    m_checkStartPage = result.Loaded();
    if (!result.Loaded() && !result.reason.empty()) {
        platform::ui::ShowMessageBox(LoadFailureMessage(path, result), kCaption, platform::ui::MbOk);
    }
}

void CTobrelView::OnShowStartPage()
{
    if (CurrentProjectPath().empty()) {
        // No project to show: a frame not yet shown appears with the background picture,
        // centred on the screen.
        if (m_frame != nullptr && !m_frame->isVisible()) {
            // A zero size keeps the frame's current size and only centres it.
            m_frame->FitToPage(0, 0);
            m_frame->show();
        }
        return;
    }
    update();
    // The pause is a queued step, so mouse input arriving before the start page is shown is held
    // and replayed afterwards.
    Schedule(kStartPause, [this] { ShowStartPageNow(); });
}

void CTobrelView::ShowStartPageNow()
{
    const PlayerProject& project = GetProject();
    const std::u16string start = GetStartForm(project);
    if (!start.empty()) {
        ShowPage(start);
    }
    if (m_checkStartPage && !ContainsPage(project, start)) {
        // Nothing to show first: said, rather than an empty window without a word.
        platform::ui::ShowMessageBox("The project names no page of its own to show first (StartForm \"" +
                                         ToUtf8(start) + "\"):\r\n" + CurrentProjectPath(),
                                     kCaption, platform::ui::MbOk | platform::ui::MbIconExclamation);
    }
    // One check for each successful load. After a failed load the flag is already false, so the
    // message below the load failure is not followed by a second one.
    m_checkStartPage = false;
    const Rect rect = GetStartPageRect(project);
    if (m_frame != nullptr) {
        m_frame->FitToPage(rect.right - rect.left, rect.bottom - rect.top);
        m_frame->show();
    }
    update();
}

void CTobrelView::ShowPage(const std::u16string& name)
{
    if (name.empty()) {
        return;
    }
    // Fetched before anything is replaced: an unknown or empty page returns below and leaves the
    // current one on show. Otherwise the assignment drops the old page together with its open
    // sub-pages.
    ControlList controls = GetControls(GetProject(), name);
    if (controls.empty()) {
        return;
    }
    m_controls = std::move(controls);
    UpdateLockGroups(m_lockGroups, name, true);
    update();
}

void CTobrelView::ShowSubPage(const std::u16string& name)
{
    if (name.empty()) {
        return;
    }
    ControlList controls = GetControls(GetProject(), name);
    if (controls.empty()) {
        return;
    }
    // A sub-page with the same rectangle is replaced; others stay open. The new controls go to the
    // end of the list, so they are drawn last and hit first.
    RemoveCoveredSubPages(*controls.front());
    m_controls.insert(m_controls.end(), controls.begin(), controls.end());
    UpdateLockGroups(m_lockGroups, name, false);
    update();
}

// Treats m_controls as runs, each from one DFCSubpage up to the next or to the end, and erases
// those whose rectangle equals the new one's. With sub-pages at 2 and 4 in a list of 7, starts
// becomes {2, 4, 7} and the runs are 4 to 6, then 2 to 3. Entries before the first sub-page belong
// to the page and are never touched. Sub-pages that merely overlap the new one stay.
void CTobrelView::RemoveCoveredSubPages(const CDFCControl& newSubPage)
{
    if (!IsType(newSubPage, u"DFCSubpage")) {
        return;
    }
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (IsType(*m_controls[i], u"DFCSubpage")) {
            starts.push_back(i);
        }
    }
    if (starts.empty()) {
        return;
    }
    starts.push_back(m_controls.size());
    for (std::size_t run = starts.size() - 1; run-- > 0;) {
        const std::size_t begin = starts[run];
        const std::size_t end = starts[run + 1];
        if (!IsType(*m_controls[begin], u"DFCSubpage")) {
            break;
        }
        if (SameRect(m_controls[begin]->GetRect(), newSubPage.GetRect())) {
            // Runs are walked from the last, so the indexes still to come stay valid.
            m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(begin),
                             m_controls.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
}

void CTobrelView::JumpToPage(CDFCButton& button, const std::u16string& target)
{
    // OnLButtonDown sets the count back to 0, so one press leads to one jump at most.
    if (++m_jumpCount != 1) {
        return;
    }
    const int delay = std::clamp(button.GetDelayTime(), 0, kMaxDelayTime);
    // The target is captured by value because the step may run long after the button's page is
    // gone. With no delay and an idle view, it runs before Schedule returns.
    Schedule(delay, [this, target] {
        const PlayerProject& project = GetProject();
        if (!ContainsPage(project, target)) {
            // A jump to a page the project does not hold: told, and nothing changes.
            platform::ui::ShowMessageBox("paramter could not be null ", kCaption, platform::ui::MbOk);
            return;
        }
        if (IsSubPage(project, target)) {
            ShowSubPage(target);
        } else {
            ShowPage(target);
        }
        update();
    });
}

// ---- settings -----------------------------------------------------------------------------

void CTobrelView::OnSystemConfig()
{
    if (!runSettingsDialog || !runSettingsDialog()) {
        return;
    }
    // The accepted dialog may have changed host or port, so the latch that limits send-failure
    // messages starts afresh.
    SendFailureLatch::Instance().Reset();
    const std::string configured = GetSettings().configuredPath;
    if (configured.empty()) {
        // No folder chosen: the project shown stays, and so does its window.
        if (m_frame != nullptr) {
            m_frame->show();
        }
        return;
    }
    if (configured == CurrentProjectPath()) {
        return;
    }
    CurrentProjectPath() = configured;
    // With the list empty, paintEvent draws the background until ShowPage finds controls in the
    // new project. The frame stays hidden until ShowStartPageNow shows it again.
    m_controls.clear();
    SetScreenScale(1.0);
    if (m_frame != nullptr) {
        m_frame->hide();
    }
    LoadProjectReporting(CurrentProjectPath());
    OnShowStartPage();
    update();
}

// ---- painting -----------------------------------------------------------------------------

void CTobrelView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (m_controls.empty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_background);
        return;
    }
    if (m_buffer.size() != size()) {
        m_buffer = QImage(size(), QImage::Format_RGB32);
    }
    // Clears the previous picture, which would otherwise show wherever no control draws.
    m_buffer.fill(Qt::black);
    {
        // The enclosing block ends the canvas before its image is painted onto the widget.
        platform::ui::QtCanvas canvas(m_buffer);
        for (const auto& control : m_controls) {
            control->Draw(canvas);
        }
    }
    painter.drawImage(0, 0, m_buffer);
}

// ---- pointer input ------------------------------------------------------------------------

void CTobrelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Dispatch({PointerInput::Press, event->position().toPoint(), event->globalPosition().toPoint()});
    }
}

void CTobrelView::mouseMoveEvent(QMouseEvent* event)
{
    Dispatch({PointerInput::Move, event->position().toPoint(), event->globalPosition().toPoint()});
}

void CTobrelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Dispatch({PointerInput::Release, event->position().toPoint(), event->globalPosition().toPoint()});
    } else if (event->button() == Qt::RightButton) {
        Dispatch({PointerInput::RightRelease, event->position().toPoint(), event->globalPosition().toPoint()});
    }
}

void CTobrelView::Dispatch(const PointerInput& input)
{
    // Older held input also blocks new input, even when the view is idle: a message box opened
    // during a replay can let fresh events in, and they must not overtake a press or release still
    // waiting.
    if (IsBusy() || !m_heldInput.empty()) {
        m_heldInput.push_back(input);
        return;
    }
    Handle(input);
}

void CTobrelView::ReplayHeldInput()
{
    // Handling one input can schedule a step, so the busy state is tested again each round; the
    // rest then waits until OnStepTimer has emptied the queue. The entry is removed before Handle
    // so that a nested call cannot replay it twice.
    while (!IsBusy() && !m_heldInput.empty()) {
        const PointerInput input = m_heldInput.front();
        m_heldInput.pop_front();
        Handle(input);
    }
}

void CTobrelView::Handle(const PointerInput& input)
{
    switch (input.kind) {
        case PointerInput::Press:
            OnLButtonDown(input.point.x(), input.point.y());
            break;
        case PointerInput::Move:
            OnMouseMove(input.point.x(), input.point.y());
            break;
        case PointerInput::Release:
            OnLButtonUp(input.point.x(), input.point.y());
            break;
        case PointerInput::RightRelease:
            OnRButtonUp(input.globalPoint);
            break;
    }
}

int CTobrelView::HitTestControls(int x, int y) const
{
    // From the end, because later controls are drawn over earlier ones and the topmost must win.
    for (std::size_t i = m_controls.size(); i-- > 0;) {
        if (m_controls[i]->HitTest(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<CDFCControl> CTobrelView::FirstSubPageContaining(int x, int y) const
{
    for (const auto& control : m_controls) {
        if (IsType(*control, u"DFCSubpage") && Contains(control->GetRect(), x, y)) {
            return control;
        }
    }
    return nullptr;
}

void CTobrelView::OnLButtonDown(int x, int y)
{
    m_pressPoint = QPoint(x, y);
    m_jumpCount = 0;
    const int hit = HitTestControls(x, y);
    if (hit < 0) {
        return;
    }
    m_swipeArmed = false;
    // A copy of the pointer, not a reference into the list: a jump without delay can replace
    // m_controls while this control is still in use.
    const std::shared_ptr<CDFCControl> control = m_controls[static_cast<std::size_t>(hit)];
    if (IsType(*control, u"DFCProgress")) {
        if (FirstSubPageContaining(x, y) != nullptr && control->GetForm() == nullptr) {
            return;
        }
        control->OnPress(0, x, y);
        static_cast<CDFCProgress&>(*control).SetPercentFromPoint(x, y);
        update();
        return;
    }
    if (IsType(*control, u"DFCButton")) {
        const auto button = std::static_pointer_cast<CDFCButton>(control);
        if (!CoveredBy(*button, FirstSubPageContaining(x, y).get())) {
            const std::u16string jump = button->GetJumpPage();
            button->OnPress(0, x, y);
            // A jumping button clears its pressed state, updates its latch and fires its event
            // already on the press, because by the release m_controls may hold another page and
            // OnLButtonUp would not find it.
            if (!jump.empty()) {
                button->SetPressed(0);
                button->UpdateLatch();
                FireButtonEvent(*button, button->IsDown(), x, y);
                JumpToPage(*button, jump);
            }
        }
        update();
        return;
    }
    // Index 0 is the page itself, so a swipe can begin only where no other control is hit.
    if (hit == 0) {
        m_swipeArmed = true;
    }
}

void CTobrelView::OnMouseMove(int x, int y)
{
    for (const auto& control : m_controls) {
        // A pressed bar follows the pointer only inside its own area; outside it keeps the last
        // value.
        if (IsType(*control, u"DFCProgress") && control->HitTest(x, y) && control->IsPressed()) {
            static_cast<CDFCProgress&>(*control).SetPercentFromPoint(x, y);
            update();
        }
    }
}

void CTobrelView::OnLButtonUp(int x, int y)
{
    m_releasePoint = QPoint(x, y);
    // A copy: an edge may change what is shown.
    const ControlList controls = m_controls;
    // The press's guard: where an open sub-page covers the point, only the sub-page's own
    // buttons react, so a page button below it sends no edge for a release there either.
    const auto subPage = FirstSubPageContaining(x, y);
    // Goes through the whole list, not just the control under the pointer, so a progress bar or
    // ungrouped button is let go even when the pointer has left it. A button in a mutual lock
    // group is different: it reacts only when it is hit and not covered.
    for (const auto& control : controls) {
        if (IsType(*control, u"DFCProgress")) {
            control->OnRelease(0, x, y);
            update();
        } else if (IsType(*control, u"DFCButton")) {
            auto& button = static_cast<CDFCButton&>(*control);
            const bool covered = CoveredBy(button, subPage.get());
            if (!button.GetMutualLockGroup().empty()) {
                if (!covered && button.HitTest(x, y)) {
                    button.OnRelease(0, x, y);
                }
            } else {
                button.SetPressed(0);
                button.UpdateLatch();
                if (!covered) {
                    FireButtonEvent(button, button.IsDown(), x, y);
                }
            }
            update();
        }
    }
    if (m_swipeArmed) {
        OnSwipe();
    }
    // Every release ends the auto-repeat, also one outside the button.
    StopRepeat();
}

void CTobrelView::OnSwipe()
{
    // The distance must exceed an eighth of the width. At 960 the limit is 120: a press at x = 500
    // released at 379 moves 121 to the left and opens the right-touch page, while a release at 380
    // does nothing.
    const int w = width() / 8;
    m_swipeArmed = false;
    if (m_controls.empty()) {
        return;
    }
    const auto page = std::dynamic_pointer_cast<CDFCForm>(m_controls.front());
    if (page == nullptr) {
        return;
    }
    const std::u16string right = page->GetRightTouch();
    const std::u16string left = page->GetLeftTouch();
    if (m_pressPoint.x() - m_releasePoint.x() > w && !right.empty()) {
        ShowPage(right);
    }
    if (m_releasePoint.x() - m_pressPoint.x() > w && !left.empty()) {
        ShowPage(left);
    }
}

void CTobrelView::OnRButtonUp(const QPoint& globalPoint)
{
    // popup() returns at once, unlike exec(), so input handling and the step queue go on while the
    // menu is open.
    m_popup->popup(globalPoint + QPoint(10, 8));
}

// ---- edges and packets --------------------------------------------------------------------

void CTobrelView::OnButtonEvent(std::uint8_t down, CDFCButton& button)
{
    // Kind 1 repeats pulses while held, kinds 2 and 3 send one packet per edge, and anything below
    // 1 sends nothing.
    const int kind = GetButtonKind(button);
    if (kind < 1) {
        return;
    }
    // Buttons are held by their page's manager; one that nobody holds sends nothing.
    const auto shared = std::static_pointer_cast<CDFCButton>(button.weak_from_this().lock());
    if (shared == nullptr) {
        return;
    }
    if (kind == 1) {
        m_repeatButton = shared;
        if (down) {
            m_repeatArmed = true;
            // The first pulse starts without waiting for the repeat timer, so even a short tap
            // sends one.
            RepeatButtonEvent();
        } else {
            StopRepeat();
        }
        return;
    }
    if ((kind == 2 || kind == 3) && GetSettings().mode != 0) {
        SendEdge(shared, down);
    }
}

void CTobrelView::StopRepeat()
{
    // Prevents further repeats only. The up edge of a pulse already begun is a queued step and
    // still runs, so a short tap does not leave the down edge without its counterpart.
    m_repeatArmed = false;
    m_repeatTimer.stop();
}

void CTobrelView::RepeatButtonEvent()
{
    // The shared copy, also captured by the step below, keeps the button alive through the pulse
    // gap even if its page is replaced.
    const std::shared_ptr<CDFCButton> button = m_repeatButton;
    if (button == nullptr) {
        return;
    }
    // Mode 0 sends nothing. It is read again for each edge, so a change in the settings takes
    // effect while a button repeats.
    if (GetSettings().mode != 0) {
        SendEdge(button, 1);
    }
    Schedule(kPulseGap, [this, button] {
        if (GetSettings().mode != 0) {
            SendEdge(button, 0);
        }
        // Tested after the up edge: the chain ends if the button was released meanwhile or another
        // one has taken over, so two buttons never share the timer.
        if (m_repeatArmed && m_repeatButton == button) {
            m_repeatTimer.start(kRepeatInterval);
        }
    });
}

void CTobrelView::SendEdge(const std::shared_ptr<CDFCButton>& button, std::uint8_t on)
{
    ButtonEvent& record = GetButtonEventRecord();
    MakeButtonEvent(*button, record, on);
    const SendOutcome outcome = SendButtonEvent(record);
    if (outcome.status == SendStatus::JoinTooLarge) {
        // insert() reports true only for a new entry, so each button warns once until the next
        // project load clears the set.
        if (m_joinWarned.insert(button.get()).second) {
            platform::ui::ShowMessageBox("jionnumb had cross the limited border \r\nerror code:mk_500", kCaption,
                                         platform::ui::MbOk);
        }
    } else if (outcome.status == SendStatus::Failed && SendFailureLatch::Instance().ShouldShow()) {
        const PlayerSettings& settings = GetSettings();
        platform::ui::ShowMessageBox(SendFailureMessage(settings.host, settings.port, outcome.reason), kCaption,
                                     platform::ui::MbOk);
    }
}

// ---- steps --------------------------------------------------------------------------------

void CTobrelView::Schedule(int delay, std::function<void()> action)
{
    // Taken before the push, which changes the answer. An idle view runs an action without delay
    // at once, inside the caller; otherwise the action waits its turn behind earlier steps, even
    // with delay 0.
    const bool idle = !IsBusy();
    if (idle && delay <= 0) {
        action();
        return;
    }
    m_steps.push_back({std::max(delay, 0), std::move(action)});
    // The single timer serves the front step, so it is started only from idle; restarting it for a
    // later step would lengthen the pause already running.
    if (idle) {
        m_stepTimer.start(m_steps.front().delay);
    }
}

void CTobrelView::OnStepTimer()
{
    if (m_steps.empty()) {
        return;
    }
    // Moved out and removed first, because the action may add steps to the same queue.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_inStep = true;
    step.action();
    m_inStep = false;
    if (!m_steps.empty()) {
        // Started after the action has returned, so delays add up: steps of 500 and 20 ms run at
        // about 500 and 520 ms, plus the time the first action takes.
        m_stepTimer.start(m_steps.front().delay);
    } else {
        // Held input is released only when no step is left, so a click made during a delayed jump
        // acts on the page the jump brought up.
        ReplayHeldInput();
    }
}

}  // namespace pages::player::ui
