// The main window's construction, layout and start-up.

#include "workbench/ui/MainForm.h"

#include "workbench/ui/ModuleFormWidget.h"

#include "workbench/compiler/ErrorsU.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeViewModel.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/ChildForm1.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/DeviceInspectorView.h"
#include "workbench/ui/HeaderForm.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/PrefereForm.h"
#include "workbench/ui/QtFileChooser.h"
#include "workbench/ui/ShowRoutForm.h"
#include "workbench/ui/SystemPanel.h"
#include "workbench/ui/TFrame5.h"
#include "workbench/ui/UiStrings.h"
#include "workbench/ui/WorldViewForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the main window around the model part it inherits, then handles the glue between the two.
// The constructor installs the default hooks, builds commands, pages, bars and handlers in a fixed
// order, and ends in FormCreate, which puts the finished window into its starting state. From then
// on user actions reach the window through signals and through eventFilter, which watches three
// viewports and the detail sub-windows, while repaints the model asks for come back through
// SyncSystemPanel. The active detail window and m_EditFocus are shared state: activating or
// forgetting a detail window, or changing page, moves them together. The destructor cuts the
// handlers before it deletes the views.
constexpr int kPaletteWidth = 205;
// The panes a splitter sizes may not get narrower than this.
constexpr int kMinPaneWidth = 75;

// Makes a tree view that is not shown but still mirrors `tree`. The item model is a child of the
// view, so deleting the view deletes it too; `model` receives a plain pointer that must not be
// deleted and is dead once the view goes.
QTreeView* MakeHiddenTree(const char* name, platform::ui::Tree& tree, platform::ui::TreeViewModel*& model,
                          QWidget* parent)
{
    auto* view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    model = new platform::ui::TreeViewModel(tree, view);
    view->setModel(model);
    view->setHeaderHidden(true);
    view->hide();
    return view;
}

}  // namespace

// The order matters. The string tables are loaded before anything looks up a caption, the hooks
// are set before the parts that may call them, and FormCreate comes last because it uses actions,
// pages, palettes and status panels without checking that they exist.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // Set before anything is built, so code run from this constructor already finds the window
    // through the global.
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    LoadQuendralStrings();
    LoadConfigStrings();
    LoadUiStrings();
    Caption = kNoNameCaption;
    setWindowTitle(QString::fromUtf8(kNoNameCaption));

    m_ModalRunner = [](QDialog& dialog) { return dialog.exec(); };
    m_CompileLineFormatter = FormatText;
    m_ProgramStarter = StartDetachedProgram;
    // Wraps the number in an optional because a replacement reader may answer that there is none.
    m_HostIdReader = [](const CRHost_T& host) { return std::optional<int>(host.GetID()); };

    OpenDialog = std::make_shared<TQtFileChooser>(this, TQtFileChooser::Mode::Open);
    SaveDialog = std::make_shared<TQtFileChooser>(this, TQtFileChooser::Mode::Save);
    HeaderDialog = std::make_shared<TQtHeaderDialog>(this);
    PrefereDialog = std::make_shared<TQtPrefereDialog>(this);
    m_RoutingViewOpener = [this](CSignal_T* signal, CIO_T* io) { TShowRoutForm::Execute(this, signal, io); };
    m_ProgramViewEditKeys = [this](TEditKey key) { ProgramViewEditKey(key); };
    OnPaintBoxPaint = [this] { SyncSystemPanel(); };
    HostPopupMenu.OnPopup = [this](int x, int y) { HostPopupMenuPopup(x, y); };
    // The factory makes the window for a symbol on request: the Paged kind gets a TChildForm1, any
    // other kind a TChildForm. The caller owns the result.
    SetDetailFormFactory([this](CLogicModule_T& symbol, TDetailFormKind kind) -> std::unique_ptr<TDetailFormHandle> {
        if (kind == TDetailFormKind::Paged) {
            return std::make_unique<TChildForm1>(*this, symbol);
        }
        return std::make_unique<TChildForm>(*this, symbol);
    });

    BuildCommands();
    BuildPages();
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    ConnectCommands();
    ConnectSystemView();
    RegisterFormOpeners();
    BuildProgramView();

    // The device palette's bar and the palette itself start hidden.
    DevLibBar->hide();
    DevLibPalette->hide();
    dxInspectorProViewRow1->SetCaption(platform::ui::AppStrings().Get(kStrOstrabelModules));
    dxInspectorProViewRow1->SetCategory(true);

    AutoSaveQtTimer.setObjectName(QStringLiteral("AutoSaveTimer"));
    // The model only saves; the sync afterwards brings caption, Save and status bar in line with
    // what the save changed.
    connect(&AutoSaveQtTimer, &QTimer::timeout, this, [this] {
        AutoSaveTimerTimer();
        SyncWithModel();
    });

    // The pictures of the detail windows, the module windows and the dialogs' lists: the program
    // folder's numbered pictures, drawn on the palettes' transparent grey.
    DeviceImageList.LoadNumbered(ProgramFolder() + "Image/", TPaletteButton{}.TransparentColor);
    // The pictures the Configure System page draws (the network area, network objects, ports and
    // relays): the numbered 32 x 32 pictures of "Image/Host32/".
    Host32bmpImageList.LoadNumbered(ProgramFolder() + "Image/Host32/", TPaletteButton{}.TransparentColor);

    // Set before FormCreate, so that what the model tells during start-up can already reach the
    // controls.
    m_Built = true;
    FormCreate();
}

// Takes the window down in steps: shut the workbench down, silence the handlers, then delete the
// views while the model they show is still alive.
TMainForm::~TMainForm()
{
    FormClose();
    // From here eventFilter returns at once. Deleting the widgets below still produces hide and
    // similar events, which must not run handlers on half-destroyed parts.
    m_Destroying = true;
    // These callbacks capture this window and belong to the model part, which lives on for a while
    // after the views. PaintBoxView is not reset to null when its parent goes, so the null test in
    // SyncSystemPanel would not stop a late call.
    PaintBox.SetChangedHandler(nullptr);
    OnPaintBoxPaint = nullptr;
    HostPopupMenu.OnPopup = nullptr;
    // The views over the model's trees and inspectors go while those still exist: the model part
    // of this window is destroyed before its Qt part, which would delete them only afterwards.
    if (WorldViewForm != nullptr && WorldViewForm->parent() == this) {
        delete WorldViewForm;
    }
    // Takes both pages, the palettes, the inspectors and the result list with it, as they are its
    // descendants. SysTreeView is a child of the window itself and so needs its own delete.
    delete centralWidget();
    delete SysTreeView;
    SysTreeView = nullptr;
    // Clears the global only if it still names this window; a window created later keeps its
    // place.
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

// Puts the built window into its starting state: no detail windows, the program page in front, no
// edit focus, a fresh clipboard. It makes signal connections, so a second call would connect them
// twice.
void TMainForm::FormCreate()
{
    m_DetailForms.clear();
    ShowConfigurePage(false);
    // The overview window may be created or deleted at any time, so the handlers read the global
    // when they run instead of capturing it. The argument tells a horizontal scroll (true) from a
    // vertical one (false).
    connect(Frame51->horizontalScrollBar(), &QScrollBar::valueChanged, this, [] {
        if (WorldViewForm != nullptr) {
            WorldViewForm->DetailAreaScrolled(true);
        }
    });
    connect(Frame51->verticalScrollBar(), &QScrollBar::valueChanged, this, [] {
        if (WorldViewForm != nullptr) {
            WorldViewForm->DetailAreaScrolled(false);
        }
    });
    connect(Frame51, &TFrame5::Resized, this, [] {
        if (WorldViewForm != nullptr) {
            WorldViewForm->DetailAreaChanged();
        }
    });
    if (g_pProMgr != nullptr) {
        g_pProMgr->Init();
    }
    // Drops a clipboard left from before, so that the new one does not leak it; deleting null does
    // nothing.
    delete g_pClipboard;
    g_pClipboard = new CClipboard_T;
    m_pEditingNode = nullptr;
    m_EditFocus = 0;
    // aboutToBlock is emitted whenever the event loop is about to wait, which makes
    // ApplicationIdle an idle pass without a timer. With no dispatcher for the thread the pass is
    // not connected.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::ApplicationIdle);
    }
    SymLibPalette->resize(kPaletteWidth, SymLibPalette->height());
    DevLibPalette->resize(kPaletteWidth, DevLibPalette->height());
    SyncWithModel();
}

// ---- layout ----

void TMainForm::BuildPages()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The user does not switch pages by tabs; ShowConfigurePage does it, so that actions, palettes
    // and edit focus change along with the page.
    PageControl->tabBar()->hide();
    PageControl->setDocumentMode(true);
    BuildConfigurePage();
    BuildProgramPage();

    CompileResult = new QListWidget(this);
    CompileResult->setObjectName(QStringLiteral("CompileResult"));
    // Every line is one line of text in the list's font: the list lays out thousands of them
    // without measuring each.
    CompileResult->setUniformItemSizes(true);
    CompileResult->hide();
    m_CompileResultViewport = CompileResult->viewport();
    // Mouse events of an item view arrive at its viewport, not at the list, so the filter has to
    // sit there. eventFilter recognises the viewport by the pointer kept here.
    m_CompileResultViewport->installEventFilter(this);
    connect(CompileResult, &QListWidget::itemDoubleClicked, this, [this] { CompileResultDblClick(); });

    auto* central = new QSplitter(Qt::Vertical, this);
    central->setObjectName(QStringLiteral("ResultSplitter"));
    central->addWidget(PageControl);
    central->addWidget(CompileResult);
    // Extra height goes to the pages; the result list keeps its own.
    central->setStretchFactor(0, 1);
    central->setChildrenCollapsible(false);
    setCentralWidget(central);

    SysTreeView = MakeHiddenTree("SysTree", SysTree, m_SysTreeModel, this);
}

// Several widgets here are created without a parent. They get one when they are put into a
// splitter, scroll area or layout, and all end up under tabConfigure, which the tab widget takes
// over.
void TMainForm::BuildConfigurePage()
{
    tabConfigure = new QWidget;
    tabConfigure->setObjectName(QStringLiteral("tabConfigure"));
    DevLibPalette = new TLibraryPalette(DevLibPageControl, DevLibTree, tabConfigure);
    DevLibPalette->setObjectName(QStringLiteral("DevLibPageControl"));

    HostPanelView = new QScrollArea;
    HostPanelView->setObjectName(QStringLiteral("HostPanel"));
    // The scroll area must not stretch the panel to its viewport: SyncSystemPanel sets the panel's
    // size, and a panel larger than the viewport is what makes it scroll.
    HostPanelView->setWidgetResizable(false);
    PaintBoxView = new TSystemPanel(PaintBox);
    PaintBoxView->setObjectName(QStringLiteral("PaintBox"));
    HostPanelView->setWidget(PaintBoxView);
    PaintBox.SetChangedHandler([this] { SyncSystemPanel(); });
    // Copies the scroll position into the model's HostPanel, so model code can read it without
    // knowing the view.
    connect(HostPanelView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int position) { HostPanel.HorzPosition = position; });
    connect(HostPanelView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int position) { HostPanel.VertPosition = position; });
    // Watched for its resize events, from which eventFilter sets the height of the model's
    // surface.
    m_HostPanelViewport = HostPanelView->viewport();
    m_HostPanelViewport->installEventFilter(this);

    dxInspectPanel = new QWidget;
    dxInspectPanel->setObjectName(QStringLiteral("dxInspectPanel"));
    dxInspectorView = new TDeviceInspectorView(
        *this, [this](platform::ui::InspectorRow& row) { dxInspectorEdited(row); }, dxInspectPanel);
    dxInspectorView->setObjectName(QStringLiteral("dxInspector"));
    auto* inspectLayout = new QVBoxLayout(dxInspectPanel);
    inspectLayout->setContentsMargins(0, 0, 0, 0);
    inspectLayout->addWidget(dxInspectorView);

    Frame52 = new TFrame5;
    Frame52->setObjectName(QStringLiteral("Frame52"));
    // Module windows of port cards and network objects open in this area.
    TModuleFormWidget::Install(Frame52->Panel());

    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(dxInspectPanel);
    lower->addWidget(Frame52);
    lower->setStretchFactor(1, 1);
    auto* systemSide = new QSplitter(Qt::Vertical);
    systemSide->setObjectName(QStringLiteral("Splitter1"));
    systemSide->addWidget(HostPanelView);
    systemSide->addWidget(lower);
    // Extra height goes to the system panel in the upper half, not to the inspector and module
    // windows below.
    systemSide->setStretchFactor(0, 1);

    auto* page = new QSplitter(Qt::Horizontal);
    page->setObjectName(QStringLiteral("Splitter4"));
    page->addWidget(DevLibPalette);
    page->addWidget(systemSide);
    page->setStretchFactor(1, 1);
    page->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(tabConfigure);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    PageControl->addTab(tabConfigure, QString());
}

// Builds the program page as three panes side by side: symbol palette, program inspector, detail
// area. The hidden ProViewTree view belongs to the page as well and is deleted with it.
void TMainForm::BuildProgramPage()
{
    tabProgram = new QWidget;
    tabProgram->setObjectName(QStringLiteral("tabProgram"));
    SymLibPalette = new TLibraryPalette(SymLibPageControl, SymLibTree, tabProgram);
    SymLibPalette->setObjectName(QStringLiteral("SymLibPageControl"));

    dxInspectorProViewView = new platform::ui::InspectorView(dxInspectorProView, tabProgram);
    dxInspectorProViewView->setObjectName(QStringLiteral("dxInspectorProView"));
    dxInspectorProViewView->setMinimumWidth(kMinPaneWidth);
    m_ProgramViewViewport = dxInspectorProViewView->viewport();
    m_ProgramViewViewport->installEventFilter(this);
    // Drag events are delivered to the viewport only if it accepts drops itself; the filter
    // installed above then hands them to ProgramViewDragEvent.
    dxInspectorProViewView->viewport()->setAcceptDrops(true);
    ProViewTreeView = MakeHiddenTree("ProViewTree", ProViewTree, m_ProViewTreeModel, tabProgram);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Frame51 = new TFrame5(Panel1);
    Frame51->setObjectName(QStringLiteral("Frame51"));
    Frame51->setFrameShape(QFrame::Panel);
    Frame51->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(Frame51);
    connect(Frame51->Panel(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // Qt reports null when no sub-window is active any more, for instance when the area loses
        // activation. The last active detail window is kept, so commands can still apply to it.
        if (window == nullptr) {
            return;
        }
        for (TDetailFormHandle* form : m_DetailForms) {
            // The list holds handles, not widgets, so the cast finds those that are detail window
            // widgets. The match is made on the frame around the content, since that is what the
            // signal reports.
            const auto* widget = dynamic_cast<const TDetailWindowWidget*>(form);
            if (widget != nullptr && widget->FrameWindow() == window) {
                SetActiveDetailForm(form);
                return;
            }
        }
    });

    auto* page = new QSplitter(Qt::Horizontal);
    page->setObjectName(QStringLiteral("Splitter6"));
    page->addWidget(SymLibPalette);
    page->addWidget(dxInspectorProViewView);
    page->addWidget(Panel1);
    page->setStretchFactor(2, 1);
    page->setChildrenCollapsible(false);
    // Qt treats these as relative weights when they do not add up to the splitter's width. The sum
    // is 1265, so at that width, handles aside, the panes get 205, 260 and 800.
    page->setSizes({kPaletteWidth, 260, 800});
    auto* layout = new QVBoxLayout(tabProgram);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    PageControl->addTab(tabProgram, QString());
}

// Fills the bar with three sunken labels. The first two are at least 300 wide and centred; the
// last has a minimum of 50 and takes the remaining width through its stretch of 1.
void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const int widths[3] = {300, 300, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i < 2) {
            // At least the panel's width; a longer hint widens it rather than being cut.
            panel->setMinimumWidth(widths[i]);
            bar->addWidget(panel);
        } else {
            panel->setMinimumWidth(widths[i]);
            // Replaces the centring set above for all three panels.
            panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            bar->addWidget(panel, 1);
        }
        StatusPanels[i] = panel;
    }
    StatusPanels[2]->setText(QStringLiteral("Professional Control /Ravezi System"));
}

// ---- hooks ----

void TMainForm::SetModalRunner(std::function<int(QDialog&)> runner)
{
    // An empty runner is allowed: RunModal then runs the dialog's own exec.
    m_ModalRunner = std::move(runner);
}

// The constructor installs no default for this hook, so it stays empty until someone sets it.
void TMainForm::SetCompileDialog(std::function<int()> dialog)
{
    m_CompileDialog = std::move(dialog);
}

void TMainForm::SetCompileLineFormatter(TCompileLineFormatter formatter)
{
    // An empty formatter puts FormatText back, so the stored function can be called without a
    // test.
    m_CompileLineFormatter = formatter ? std::move(formatter) : TCompileLineFormatter(FormatText);
}

// This hook and the three setters below store what they are given. An empty function replaces the
// default and does not bring it back.
void TMainForm::SetProgramStarter(TProgramStarter starter)
{
    m_ProgramStarter = std::move(starter);
}

void TMainForm::SetHostIdReader(std::function<std::optional<int>(const CRHost_T&)> reader)
{
    m_HostIdReader = std::move(reader);
}

void TMainForm::SetRoutingViewOpener(std::function<void(CSignal_T*, CIO_T*)> opener)
{
    m_RoutingViewOpener = std::move(opener);
}

void TMainForm::SetProgramViewEditKeys(std::function<void(TEditKey)> handler)
{
    m_ProgramViewEditKeys = std::move(handler);
}

int TMainForm::RunModal(QDialog& dialog)
{
    return m_ModalRunner ? m_ModalRunner(dialog) : dialog.exec();
}

// ---- pages and panes ----

void TMainForm::ShowConfigurePage(bool configure)
{
    Action("mConfigureSystem")->setChecked(configure);
    Action("mProgramsystem")->setChecked(!configure);
    // Hints are cleared only on a real change of page. The first tab added becomes the current
    // one, so FormCreate's call with false already counts as a change from tabConfigure to
    // tabProgram, and the status panels must exist by then.
    if (PageControl->currentWidget() != (configure ? tabConfigure : tabProgram)) {
        ClearLibraryHint();
        StatusPanels[0]->clear();
    }
    PageControl->setCurrentWidget(configure ? tabConfigure : tabProgram);
    DevLibPalette->setVisible(configure);
    SymLibPalette->setVisible(!configure);
    if (configure) {
        // The edit commands work on the program view or a detail window, and neither is on this
        // page, so the focus is dropped. Going back to the program page does not restore it.
        m_EditFocus = 0;
        PaintBoxPaint();
    }
}

void TMainForm::SyncSystemPanel()
{
    // The paint hook is installed before the pages are built, so a repaint may be asked for while
    // there is no view yet.
    if (PaintBoxView == nullptr) {
        return;
    }
    // The width is the larger of the surface and the scroll range: a surface 600 wide with a range
    // of 900 gives a panel 900 wide, so the whole range can be scrolled to. The height is the
    // surface's alone.
    const QSize size(std::max(PaintBox.Width(), HostPanel.HorzRange), PaintBox.Height());
    if (PaintBoxView->size() != size) {
        PaintBoxView->resize(size);
    }
    // Needed even when the size stays the same, as the picture may have changed. update only
    // schedules the paint, so several calls in a row merge into one.
    PaintBoxView->update();
}

// Only brings the button in line with the window. setChecked does not emit triggered, so it does
// not count as the user choosing the command.
void TMainForm::WorldViewHidden()
{
    if (QAction* action = Action("mWorldViewForm")) {
        action->setChecked(false);
    }
}

void TMainForm::WorldViewShown()
{
    if (QAction* action = Action("mWorldViewForm")) {
        action->setChecked(true);
    }
}

// ---- detail windows ----

QMdiSubWindow* TMainForm::AddDetailWindow(QWidget* content)
{
    QMdiSubWindow* window = Frame51->Panel()->addSubWindow(content);
    // A sub-window made by addSubWindow is deleted on close by default. With this off, closing
    // merely hides it, and the symbol's detail form can show it again.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Lets eventFilter see the window move, resize, show and hide, which the overview has to
    // follow.
    window->installEventFilter(this);
    window->hide();
    return window;
}

// Null is allowed and means no active window; the edit focus then stays as it was, and only a real
// window sets it to 2.
void TMainForm::SetActiveDetailForm(TDetailFormHandle* form)
{
    m_pActiveDetailForm = form;
    if (form != nullptr) {
        m_EditFocus = 2;
    }
    if (WorldViewForm != nullptr) {
        WorldViewForm->DetailAreaChanged();
    }
}

// The edit focus is reset only if it pointed at this very window: with another window active, or
// with focus 1 on the program view, it stays. The form leaves the list in either case.
void TMainForm::ForgetDetailForm(TDetailFormHandle* form)
{
    if (m_pActiveDetailForm == form) {
        m_pActiveDetailForm = nullptr;
        if (m_EditFocus == 2) {
            m_EditFocus = 0;
        }
    }
    RemoveDetailForm(form);
}

// Compares pointers without following them, so the test also works for a window that has already
// left the list.
bool TMainForm::ActiveDetailIsListed() const
{
    return m_pActiveDetailForm != nullptr &&
           std::find(m_DetailForms.begin(), m_DetailForms.end(), m_pActiveDetailForm) != m_DetailForms.end();
}

CLogicModule_T* TMainForm::SymbolOfDetailForm(const TDetailFormHandle* form) const
{
    // The null test on the form is essential: a symbol without a detail window holds a null
    // DetailForm and would otherwise match a null argument.
    if (form == nullptr || g_pProject == nullptr) {
        return nullptr;
    }
    // Searches program symbols first, then device symbols, and skips empty places in the lists.
    // The cost grows with the number of symbols in the project.
    for (const LogicModule_vector* list : {&g_pProject->LogicModules, &g_pProject->DeviceModules}) {
        for (CLogicModule_T* symbol : *list) {
            if (symbol != nullptr && symbol->DetailForm.get() == form) {
                return symbol;
            }
        }
    }
    return nullptr;
}

// ---- events ----

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events still arrive while the destructor deletes the widgets; they pass through untouched.
    if (m_Destroying) {
        return false;
    }
    // The press is only noted and goes on to the list, which still selects the line and reports
    // double clicks.
    if (watched == m_CompileResultViewport && event->type() == QEvent::MouseButtonPress) {
        CompileResultMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == m_ProgramViewViewport) {
        // A drag event that was handled stops here, so the inspector does not treat it a second
        // time. Other events are looked at and then passed on.
        if (ProgramViewDragEvent(event)) {
            return true;
        }
        ProgramViewViewportEvent(event);
    } else if (watched == m_HostPanelViewport && event->type() == QEvent::Resize) {
        // The system panel takes the height of the box around it, and is drawn again.
        PaintBox.SetHeight(m_HostPanelViewport->height());
        PaintBoxPaint();
    } else if (qobject_cast<QMdiSubWindow*>(watched) != nullptr) {
        // Only changes to a detail window's place, size or visibility matter to the overview;
        // other events do not make it refresh.
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                if (WorldViewForm != nullptr) {
                    WorldViewForm->DetailAreaChanged();
                }
                break;
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
