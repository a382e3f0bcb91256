#include "monitor/ui/CMainFrame.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/CSeldrunApp.h"
#include "monitor/ui/CSeldrunDoc.h"
#include "monitor/ui/CSeldrunView.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorStrings.h"
#include "monitor/ui/OwnerDrawn.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>

namespace monitor::ui {

namespace {

QString Text(int number)
{
    return QString::fromStdString(platform::ui::AppStrings().Get(number));
}

// The two-image strip of a button: the picture in colour, then greyed.
QPixmap ButtonStrip(int id)
{
    static const std::map<int, std::pair<const char*, QColor>> pictures = {
        {kIdConnect, {"\u21C4", QColor(0, 120, 0)}},       {kIdSysDownload, {"S", QColor(0, 70, 160)}},
        {kIdSysDownloadFast, {"S+", QColor(0, 70, 160)}},  {kIdUserDownload, {"U", QColor(150, 60, 0)}},
        {kIdUserDownloadFast, {"U+", QColor(150, 60, 0)}}, {kIdStop, {"\u25A0", QColor(190, 0, 0)}},
        {kIdCommand3, {"C3", QColor(90, 0, 120)}},         {kIdTouchDownload, {"T", QColor(0, 110, 110)}},
    };
    const auto& [glyph, colour] = pictures.at(id);
    QPixmap strip(56, 28);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    for (int image = 0; image < 2; ++image) {
        const QRect cell(image * 28 + 1, 1, 26, 26);
        painter.setPen(image == 0 ? colour : QColor(160, 160, 160));
        painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 4, 4);
        painter.drawText(cell, Qt::AlignCenter, QString::fromUtf8(glyph));
    }
    return strip;
}

}  // namespace

CCommandBar::CCommandBar(CSeldrunApp* app, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (const int id : {kIdConnect, kIdSysDownload, kIdSysDownloadFast, kIdUserDownload, kIdUserDownloadFast, kIdStop,
                         kIdCommand3, kIdTouchDownload}) {
        auto* button = new CBitmapButtonEx(id, this);
        button->SetBitmap(ButtonStrip(id), 2);
        button->EnableButton(id == kIdConnect ? 1 : 0);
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

QString CCommandBar::TooltipFor(int controlId)
{
    return Text(controlId);
}

bool CCommandBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& [id, button] : m_buttons) {
            if (button->geometry().contains(help->pos())) {
                QToolTip::showText(help->globalPos(), TooltipFor(button->ControlId()), this);
                return true;
            }
        }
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
    for (const auto& [id, button] : app->m_buttons) {
        button->onCommand = [this](int controlId) { OnCommand(controlId); };
    }

    m_pane = new QLabel(Text(kStrPaneIndicator), statusBar());
    statusBar()->addWidget(m_pane, 1);
    statusBar()->setSizeGripEnabled(false);
    m_progress = new CTextProgressCtrl(statusBar());
    m_progress->SetRange(0, 1000);
    m_progress->SetStep(1);
    m_progress->SetColors(0x0000FF, 0xFF00C8, 0xC8C8C8, 0x00FFFF);
    m_progress->SetShowText(true);
    m_progress->hide();
    m_app->m_pProgress = m_progress;
    m_app->m_pStatusBar = statusBar();
    m_app->m_pStatusPane = m_pane;

    BuildMenus();
    setFixedSize(560, 480);
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    m_view->OnCreate();
    PlaceProgress();
}

CMainFrame::~CMainFrame()
{
    m_app->m_buttons.clear();
    m_app->m_pProgress = nullptr;
    m_app->m_pStatusBar = nullptr;
    m_app->m_pStatusPane = nullptr;
    if (m_app->m_pMainFrame == this) {
        m_app->m_pMainFrame = nullptr;
    }
    delete m_view;  // saves the settings while the document still exists
    m_view = nullptr;
}

QAction* CMainFrame::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

void CMainFrame::BuildMenus()
{
    menuBar()->clear();
    m_actions.clear();
    auto add = [this](QMenu* menu, int id) {
        QAction* action = menu->addAction(Text(id));
        action->setCheckable(id == kCmdHex || id == kCmdStatusBar);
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
            UpdateMenuItems();
    }
}

void CMainFrame::OnSwitchLanguage()
{
    // The link's threads read the table while a transfer or a search runs: it is not replaced
    // under them.
    if (m_view->Link().IsDownloading() || m_view->Link().IsBaudSearching()) {
        platform::ui::ShowMessageBox(Text(kStrTransferRunning).toStdString(), Text(kStrInfoCaption).toStdString(),
                                     platform::ui::MbIconInformation);
        return;
    }
    if (!m_app->LoadResourceLibrary(m_app->m_language == 0 ? 1 : 0)) {
        return;
    }
    BuildMenus();
    setWindowTitle(Text(kStrTitle));
    m_view->UpdateStatus();
}

void CMainFrame::OnHandOver(const std::string& path, int targetFlag)
{
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    m_view->OnHandOver(path, targetFlag);
}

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
            menu.addAction(action);
        }
    }
    menu.exec(event->globalPos());
}

}  // namespace monitor::ui
