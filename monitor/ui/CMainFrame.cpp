/*
 * Builds the main window and routes its commands. Menu entries, shortcuts and bar buttons all end
 * in CMainFrame::OnCommand, which handles language, status bar, exit and about itself and passes
 * the rest to the view, then refreshes the menu states from the view's link state. The frame lends
 * the app object raw pointers to its buttons, progress bar and status widgets, and its destructor
 * takes them back. Construction order matters: the bar fills the app's button map before the frame
 * hooks it up, and the view exists before the menus ask for its state.
 */
#include "monitor/ui/CMainFrame.h"

#include "monitor/link/Commands.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/CSeldrunApp.h"
#include "monitor/ui/CSeldrunDoc.h"
#include "monitor/ui/CSeldrunView.h"
#include "monitor/ui/CommandBarIcons.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorStrings.h"
#include "monitor/ui/OwnerDrawn.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>

namespace monitor::ui {

namespace {

// Looks the text up at each call, so a string already placed in a widget stays in the old language
// until it is set again.
QString Text(int number)
{
    return QString::fromStdString(platform::ui::AppStrings().Get(number));
}

}  // namespace

// Spells a command's bytes for the status tip: three control codes by name, capital letters as
// themselves, everything else as two hex digits. The bytes 1B 43 F0 0D 0A become "ESC C F0 CR LF";
// a digit such as '0' appears as 30.
QString CommandBytesText(int index)
{
    QStringList parts;
    for (const std::uint8_t byte : monitor::link::EscapedBytes(monitor::link::CommandText(index))) {
        if (byte == 0x1B) {
            parts << QStringLiteral("ESC");
        } else if (byte == 0x0D) {
            parts << QStringLiteral("CR");
        } else if (byte == 0x0A) {
            parts << QStringLiteral("LF");
        } else if (byte >= 'A' && byte <= 'Z') {
            parts << QString(QChar(byte));
        } else {
            parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString CommandStatusTip(int command)
{
    const int index = ControllerCommandFor(command);
    // A negative index means the menu entry sends no controller command, and the entry then gets
    // an empty tip.
    if (index < 0) {
        return {};
    }
    return Text(index == monitor::link::kCmdDateTime ? kStrDateTimeTip : kStrCommandTip).arg(CommandBytesText(index));
}

QKeySequence CommandShortcut(int command)
{
    // Ctrl with a digit sends the controller command of that number (6 sets the clock); the
    // display and file commands take the keys a terminal program uses. None is a key the
    // monitor view uses itself (typing, selection, copy) or a menu's Alt key.
    static const std::map<int, QKeySequence> keys = {
        {kCmdCommand0, QKeySequence(Qt::CTRL | Qt::Key_0)}, {kCmdCommand1, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {kCmdCommand2, QKeySequence(Qt::CTRL | Qt::Key_2)}, {kCmdCommand3, QKeySequence(Qt::CTRL | Qt::Key_3)},
        {kCmdCommand5, QKeySequence(Qt::CTRL | Qt::Key_5)}, {kCmdDateTime, QKeySequence(Qt::CTRL | Qt::Key_6)},
        {kCmdCommand7, QKeySequence(Qt::CTRL | Qt::Key_7)}, {kCmdCommand8, QKeySequence(Qt::CTRL | Qt::Key_8)},
        {kCmdCommand9, QKeySequence(Qt::CTRL | Qt::Key_9)}, {kCmdOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {kCmdSaveAs, QKeySequence(Qt::CTRL | Qt::Key_S)},   {kCmdExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {kCmdClear, QKeySequence(Qt::CTRL | Qt::Key_L)},    {kCmdHex, QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    const auto found = keys.find(command);
    // An empty sequence gives the action no shortcut, so BuildMenus can call this for every entry.
    return found != keys.end() ? found->second : QKeySequence();
}

// Creates the buttons in the order listed and registers each under its control ID twice: in the
// bar's own map for tooltips and lookup, and in the app's map, through which the frame attaches
// the command handler. Connect starts enabled, the others disabled.
CCommandBar::CCommandBar(CSeldrunApp* app, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (const int id : {kIdConnect, kIdSysDownload, kIdSysDownloadFast, kIdUserDownload, kIdUserDownloadFast, kIdStop,
                         kIdCommand3, kIdTouchDownload}) {
        auto* button = new CBitmapButtonEx(id, this);
        button->SetBitmap(CommandBarStrip(id, qApp->devicePixelRatio()), 2);
        button->EnableButton(id == kIdConnect ? 1 : 0);
        // The view is created after the bar, so the pointer is read when focus is handed over, not
        // copied here.
        button->focusTarget = [app]() -> QWidget* { return app->m_pView; };
        m_buttons[id] = button;
        app->m_buttons[id] = button;
        row->addWidget(button);
    }
    row->addStretch(1);
}

CBitmapButtonEx* CCommandBar::Button(int id) const
{
    const auto found = m_buttons.find(id);
    return found != m_buttons.end() ? found->second : nullptr;
}

// The control ID doubles as the string number. Reading it on demand lets tooltips follow a
// language switch without rebuilding the bar.
QString CCommandBar::TooltipFor(int controlId)
{
    return Text(controlId);
}

bool CCommandBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& [id, button] : m_buttons) {
            // Both the button geometry and the event position are in the bar's coordinates, so
            // they compare directly.
            if (button->geometry().contains(help->pos())) {
                QToolTip::showText(help->globalPos(), TooltipFor(button->ControlId()), this);
                return true;
            }
        }
        // Between buttons a tooltip still showing is removed, and the event counts as handled.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

CMainFrame::CMainFrame(CSeldrunApp* app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_doc(std::make_unique<CSeldrunDoc>())
{
    m_app->m_pMainFrame = this;
    setWindowTitle(Text(kStrTitle));
    m_bar = new CCommandBar(app, this);
    m_bar->setObjectName(QStringLiteral("CommandBar"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    m_view = new CSeldrunView(app, m_doc.get(), central);
    column->addWidget(m_view, 1);
    setCentralWidget(central);
    // Relies on the CCommandBar constructor having filled this map; a button added later would
    // have no handler.
    for (const auto& [id, button] : app->m_buttons) {
        button->onCommand = [this](int controlId) { OnCommand(controlId); };
    }

    m_pane = new CStatusPane(Text(kStrPaneIndicator), statusBar());
    statusBar()->addWidget(m_pane, 1);
    statusBar()->setSizeGripEnabled(false);
    m_progress = new CTextProgressCtrl(statusBar());
    m_progress->SetRange(0, 1000);
    m_progress->SetStep(1);
    m_progress->SetColors(0x0000FF, 0xFF00C8, 0xC8C8C8, 0x00FFFF);
    m_progress->SetShowText(true);
    // Hidden at first, because PlaceProgress lays it over the whole status bar and it would cover
    // the pane.
    m_progress->hide();
    m_app->m_pProgress = m_progress;
    m_app->m_pStatusBar = statusBar();
    m_app->m_pStatusPane = m_pane;

    // Needs m_view, since building ends with a refresh from the link state.
    BuildMenus();
    setFixedSize(560, 480);
    if (QScreen* screen = QApplication::primaryScreen()) {
        // Subtracting the window's own centre turns the screen centre into a top-left corner: on a
        // 1920 by 1040 area at the origin, (959, 519) minus (279, 239) gives (680, 280).
        move(screen->availableGeometry().center() - rect().center());
    }
    // Called only now, when the app's progress and status pointers are set and the menus exist.
    m_view->OnCreate();
    PlaceProgress();
}

// Withdraws the borrowed pointers before the widgets behind them go. The view's destructor
// therefore already finds the progress and status pointers null.
CMainFrame::~CMainFrame()
{
    m_app->m_buttons.clear();
    m_app->m_pProgress = nullptr;
    m_app->m_pStatusBar = nullptr;
    m_app->m_pStatusPane = nullptr;
    // Cleared only if it still names this window, so another frame registered since then is kept.
    if (m_app->m_pMainFrame == this) {
        m_app->m_pMainFrame = nullptr;
    }
    // Left to Qt, the view would be deleted by the base class destructor, after the member m_doc
    // is gone.
    delete m_view;  // saves the settings while the document still exists
    m_view = nullptr;
}

QAction* CMainFrame::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

// Runs at construction and again after each language switch. The action map is emptied with the
// menu bar so that Action and UpdateMenuItems see only the new entries.
void CMainFrame::BuildMenus()
{
    menuBar()->clear();
    m_actions.clear();
    // One ID serves as the entry's string number, its key in m_actions and the command it sends.
    auto add = [this](QMenu* menu, int id) {
        QAction* action = menu->addAction(Text(id));
        action->setCheckable(id == kCmdHex || id == kCmdStatusBar);
        action->setStatusTip(CommandStatusTip(id));
        action->setShortcut(CommandShortcut(id));
        // triggered is not emitted by setChecked, so UpdateMenuItems can set the ticks without
        // starting a command.
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = action;
    };
    QMenu* file = menuBar()->addMenu(Text(kStrMenuFile));
    add(file, kCmdOpen);
    add(file, kCmdSaveAs);
    add(file, kCmdRawSend);
    file->addSeparator();
    add(file, kCmdExit);
    QMenu* controller = menuBar()->addMenu(Text(kStrMenuController));
    for (const int id : {kCmdCommand0, kCmdCommand1, kCmdCommand2, kCmdCommand3, kCmdCommand5, kCmdDateTime,
                         kCmdCommand7, kCmdCommand8, kCmdCommand9, kCmdCommand13}) {
        add(controller, id);
    }
    controller->addSeparator();
    add(controller, kCmdSearch);
    add(controller, kCmdSettings);
    QMenu* view = menuBar()->addMenu(Text(kStrMenuView));
    add(view, kCmdHex);
    add(view, kCmdClear);
    add(view, kCmdStatusBar);
    view->addSeparator();
    add(view, kCmdLanguage);
    QMenu* help = menuBar()->addMenu(Text(kStrMenuHelp));
    add(help, kCmdAbout);
    for (QMenu* menu : {file, controller, view, help}) {
        // The link state can change without a menu command, so the entries are brought up to date
        // just before a menu opens.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuItems(); });
    }
    UpdateMenuItems();
}

void CMainFrame::UpdateMenuItems()
{
    if (m_view == nullptr) {
        return;
    }
    const LinkState state = m_view->CurrentLinkState();
    for (const auto& [id, action] : m_actions) {
        const auto item = MenuItemStateFor(id, state);
        // An entry without a state of its own stays enabled and unticked.
        action->setEnabled(!item || item->enabled);
        action->setChecked(item && item->checked);
    }
}

void CMainFrame::OnCommand(int id)
{
    switch (id) {
        case kCmdLanguage:
            OnSwitchLanguage();
            return;
        case kCmdStatusBar:
            // The progress bar is a child of the status bar and disappears and returns with it.
            statusBar()->setVisible(!statusBar()->isVisible());
            return;
        case kCmdExit:
            close();
            return;
        case kCmdAbout:
            platform::ui::ShowMessageBox(Text(kStrAboutText).toStdString(), Text(kStrAboutCaption).toStdString(),
                                         platform::ui::MbIconInformation);
            return;
        default:
            m_view->OnCommand(id);
            // A shortcut or button opens no menu, so the refresh from aboutToShow would not
            // happen; it is done here after the view has acted.
            UpdateMenuItems();
    }
}

void CMainFrame::OnSwitchLanguage()
{
    // Also during a transfer or a search: their threads only post codes, and every text is
    // read here on the window thread.
    if (!m_app->LoadResourceLibrary(m_app->m_language == 0 ? 1 : 0)) {
        return;
    }
    BuildMenus();
    setWindowTitle(Text(kStrTitle));
    m_view->UpdateStatus();
}

void CMainFrame::OnHandOver(const std::string& path, int targetFlag,
                            std::optional<monitor::link::ProgramIdentity> identity)
{
    // Raising and activating do not restore a minimised window, so that is done first.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    m_view->OnHandOver(path, targetFlag, identity);
}

// The progress bar is in no layout, so its geometry is set by hand here and again at every resize.
// The rectangle is in the status bar's coordinates, which are those of its child.
void CMainFrame::PlaceProgress()
{
    if (m_progress != nullptr) {
        m_progress->setGeometry(statusBar()->rect());
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PlaceProgress();
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const int id : {kCmdStatusBar, kCmdLanguage}) {
        if (QAction* action = Action(id)) {
            // The temporary menu borrows the menu bar's actions, with their ticks and handlers,
            // and does not own them, so they survive its destruction.
            menu.addAction(action);
        }
    }
    menu.exec(event->globalPos());
}

}  // namespace monitor::ui
