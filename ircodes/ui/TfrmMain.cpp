/*
 * Builds the main window and connects it: a table of named actions feeds the menus and the tool
 * bar, the centre holds the device summary and the function grid, and the status bar shows the
 * port. The constructor then ties the timers, the dialogs and the serial link to the window's
 * handlers, which all work on the one device it owns. Paths and modal dialogs go through callbacks
 * that can be replaced. On closing, the user is asked first; only then are pending learning, the
 * detail dialog and the link shut down, in that order.
 */
#include "ircodes/ui/TfrmMain.h"

#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmIRRecord.h"
#include "ircodes/ui/ToolBarIcons.h"

#include "platform/serial/PortNames.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace ircodes::ui {

using namespace ircodes::model;
namespace mb = platform::ui;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Draws the function grid's cells in their own background only: the current function's row is
// aqua by its background (CurRow), not by the grid's selection, which may lag behind it while a
// learning run moves on to the next function.
class IRListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option first, then the selected and focus bits are cleared in
        // it, so the style draws neither highlight nor focus frame. The grid's real selection is
        // not changed.
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), m_device(std::make_unique<IRDevice>())
{
    setObjectName(QStringLiteral("frmMain"));
    // Must be set before the dialogs are created below: the constructor of TfrmHeader reads its
    // clock.
    UIDSource = SystemIRUIDSource();
    // Both path choosers return an empty string when the user cancels.
    ChooseOpenPath = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("IR lib (*.cir)")).toStdString();
    };
    ChooseSavePath = [this] {
        // A dialog object is used because the default suffix has to be set on it: "tv" comes back
        // as "tv.cir". value(0) yields an empty string rather than failing on an empty list.
        QFileDialog dialog(this, QString(), QString(), QStringLiteral(" IR lib (*.cir)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("cir"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0).toStdString() : std::string();
    };
    // Length 0 marks a function without a code; the learning dialog asks about overwriting only
    // when the length is above 0.
    for (IRRecord& entry : m_device->Table) {
        entry.IRLength = 0;
    }
    // Actions come first: the menus and the tool bar look them up by name.
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildCentral();
    BuildStatusBar();

    for (QTimer* timer : {&m_waitTimer, &m_learnTimer, &m_emlTimer}) {
        timer->setInterval(1000);
    }
    connect(&m_waitTimer, &QTimer::timeout, this, [this] { WaitTimerTimer(); });
    connect(&m_learnTimer, &QTimer::timeout, this, [this] { LearnTimerTimer(); });
    connect(&m_emlTimer, &QTimer::timeout, this, [this] { EmlTimerTimer(); });
    // Ticks ten times as often as the other timers, so while it runs OpenPendingLearn() is called
    // about every 100 ms.
    m_pendingLearnTimer.setInterval(100);
    connect(&m_pendingLearnTimer, &QTimer::timeout, this, [this] { OpenPendingLearn(); });
    // exec() runs its own event loop, so timers and incoming serial data are still handled while a
    // dialog is open and can change the window's state under it.
    RunModal = [](QDialog& dialog) { dialog.exec(); };
    // The window is the parent of the four dialogs and deletes them. They exist before the link
    // gets its handlers, so a handler can count on them.
    m_irRecord = new TfrmIRRecord(*this);
    m_header = new TfrmHeader(*this);
    m_detail = new TfrmIRDetail(*this);
    m_about = new TfrmAbout(this);
    m_link.SetChunkHandler([this](const QByteArray& chunk) { RS232ReceiveData(chunk); });
    m_link.SetLostHandler([this] { PortLost(); });

    m_appTitle = std::string("Gorvath v2.3") + std::string(9, ' ');
    setWindowTitle(Q(m_appTitle));
    ResetMenu();
    resize(780, 540);
}

TfrmMain::~TfrmMain()
{
    // Done in the destructor's body, while the members and dialogs that the link's handlers can
    // reach through the window still exist.
    m_link.Close();
}

// Finds a child action by its object name and returns null when there is none. The menu and tool
// bar code uses the result unchecked, so the names there must match the table in BuildActions()
// exactly.
QAction* TfrmMain::Action(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name));
}

// Turns each table row into one action. Except for Save as and Exit, a command has two rows, an
// 'm' name for the tool bar and another for the menu, both running the same method. Their enabled
// flags are separate, so code that enables or disables a command has to treat both.
void TfrmMain::BuildActions()
{
    struct Item {
        const char* name;
        const char* text;
        const char* key;
        bool enabled;
        std::function<void()> run;
    };
    const Item items[] = {
        {"mNew", "Build new IR database [Ctrn +N]", nullptr, true, [this] { mNewClick(); }},
        {"mOpen", "Open IR database [Ctrl+L]", nullptr, true, [this] { mOpenClick(); }},
        {"mSave", "Save IR to database [Ctrl+S]", nullptr, false, [this] { mSaveClick(); }},
        {"mHeader", "Database Header  [F2]", nullptr, false, [this] { mHeaderClick(); }},
        {"mAddFunc", "Add new function [Ins]", nullptr, false, [this] { mAddFuncClick(); }},
        {"mDelFunc", "Remove function [Del]", nullptr, false, [this] { mDelFuncClick(); }},
        {"mDetail", "IR detail", nullptr, false, [this] { mDetailClick(); }},
        {"mMoveUP", "Move UP  [F9]", nullptr, false, [this] { mMoveUPClick(); }},
        {"mMoveDN", "Move Down [F10]", nullptr, false, [this] { mMoveDNClick(); }},
        {"mLearn", "Learning [F5]", nullptr, false, [this] { mLearnClick(); }},
        {"mLongIRLearn", "Long IR Learning [F6]", nullptr, false, [this] { mLongIRLearnClick(); }},
        {"mPlay", "Siml", nullptr, false, [this] { mPlayClick(); }},
        {"mOpenCom", "Open Serial Port", nullptr, true, [this] { mOpenComClick(); }},
        {"mAbout", "About Gorvath", nullptr, true, [this] { mAboutClick(); }},
        {"sNew", "&New", "Ctrl+N", true, [this] { mNewClick(); }},
        {"sLoad", "&Load", "Ctrl+L", true, [this] { mOpenClick(); }},
        {"sSave", "&Save", "Ctrl+S", false, [this] { mSaveClick(); }},
        {"sSaveas", "Save &as", nullptr, false, [this] { sSaveasClick(); }},
        {"Exit1", "&Exit", "Ctrl+Q", true, [this] { close(); }},
        {"sHeaderDetail", "&Header Detail", "F2", false, [this] { mHeaderClick(); }},
        {"sNewFunc", "Add &New Function", "Ins", false, [this] { mAddFuncClick(); }},
        {"sDelFunc", "&Remove Function", "Del", false, [this] { mDelFuncClick(); }},
        {"sDetail", "&Function Detail", nullptr, false, [this] { mDetailClick(); }},
        {"sLearning", "&Learning", "F5", false, [this] { mLearnClick(); }},
        {"sLongIRLearn", "Learning Long IR", "F6", false, [this] { mLongIRLearnClick(); }},
        {"sPlay", "IR Emluator", "F8", false, [this] { mPlayClick(); }},
        {"sMoveUP", "Move UP", "F9", false, [this] { mMoveUPClick(); }},
        {"sMoveDN", "Move Down", "F10", false, [this] { mMoveDNClick(); }},
        {"sOpenCom", "Open Serial Port", nullptr, true, [this] { mOpenComClick(); }},
        {"About1", "About", nullptr, true, [this] { mAboutClick(); }},
    };
    for (const Item& item : items) {
        auto* action = new QAction(QString::fromUtf8(item.text), this);
        action->setObjectName(QLatin1String(item.name));
        if (item.name[0] == 'm') {
            action->setToolTip(QString::fromUtf8(item.text));
            action->setStatusTip(QString::fromUtf8(item.text));
        }
        // Only menu rows have a key. The same key on both actions of a command would be ambiguous
        // to Qt, and neither would fire.
        if (item.key != nullptr) {
            action->setShortcut(QKeySequence(QLatin1String(item.key)));
        }
        action->setEnabled(item.enabled);
        // connect() copies the callback, so it outlives the local table.
        connect(action, &QAction::triggered, this, item.run);
    }
    Action("mOpenCom")->setCheckable(true);
    Action("sOpenCom")->setCheckable(true);
    // Comes after the loop, which has set this tip to the row's text; the status tip keeps that
    // text.
    Action("mPlay")->setToolTip(QStringLiteral("IR Emluator [F8]"));
}

void TfrmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({Action("sNew"), Action("sLoad")});
    file->addSeparator();
    file->addActions({Action("sSave"), Action("sSaveas")});
    file->addSeparator();
    file->addAction(Action("Exit1"));
    QMenu* database = bar->addMenu(QStringLiteral("&Database"));
    database->addAction(Action("sHeaderDetail"));
    database->addSeparator();
    database->addActions({Action("sNewFunc"), Action("sDelFunc"), Action("sDetail")});
    database->addSeparator();
    database->addActions({Action("sLearning"), Action("sLongIRLearn")});
    database->addSeparator();
    database->addAction(Action("sPlay"));
    QMenu* sort = bar->addMenu(QStringLiteral("Sort"));
    sort->addActions({Action("sMoveUP"), Action("sMoveDN")});

    QMenu* communication = bar->addMenu(QStringLiteral("Communication"));
    QMenu* ports = communication->addMenu(QStringLiteral("Serial Port"));
    m_portGroup = new QActionGroup(this);
    // The devices are scanned once, while the menu is built, so the labels show what was attached
    // at that moment.
    const std::vector<std::string> paths = platform::serial::OrderedPortPaths(platform::serial::ScanSerialDevices());
    for (int number = 1; number <= 4; ++number) {
        const std::string path = platform::serial::PortPathForNumber(number, paths);
        const QString label =
            path.empty() ? QStringLiteral("COM%1").arg(number) : Q(platform::serial::PortChooserLabel(number, path));
        QAction* port = ports->addAction(label);
        // A fixed 1 is appended to the number: the entry for port 1 is named COM11, and the speed
        // 1200 below is named N12001.
        port->setObjectName(QStringLiteral("COM%1%2").arg(number).arg(1));
        port->setCheckable(true);
        port->setChecked(number == 1);
        m_portGroup->addAction(port);
        connect(port, &QAction::triggered, this, [this, number] { ChoosePort(number); });
    }
    QAction* other = ports->addAction(QStringLiteral("Other port..."));
    other->setObjectName(QStringLiteral("OtherPort"));
    connect(other, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString path = QInputDialog::getText(this, QStringLiteral("Serial Port"), QStringLiteral("Device path:"),
                                                   QLineEdit::Normal, QStringLiteral("/dev/"), &ok);
        // Cancel leaves ok false; a blank entry is ignored too, and spaces around the path are cut
        // off.
        if (ok && !path.trimmed().isEmpty()) {
            ChoosePortPath(path.trimmed().toStdString());
        }
    });
    QMenu* baud = communication->addMenu(QStringLiteral("Baud"));
    m_speedGroup = new QActionGroup(this);
    for (unsigned rate : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 115200u}) {
        QAction* speed = baud->addAction(QString::number(rate));
        speed->setObjectName(QStringLiteral("N%1%2").arg(rate).arg(1));
        speed->setCheckable(true);
        speed->setChecked(rate == 115200u);
        m_speedGroup->addAction(speed);
        connect(speed, &QAction::triggered, this, [this, rate] { ChooseSpeed(rate); });
    }
    communication->addAction(Action("sOpenCom"));
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->addAction(Action("About1"));
}

void TfrmMain::BuildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // nullptr pads the shorter groups and is skipped. The captions below follow the real names in
    // the same order, since index advances only for those: mMoveUP is the eighth name and takes
    // captions[7], "Up". A button added here needs its caption at the same place.
    const char* groups[][4] = {{"mNew", "mOpen", "mSave", nullptr},
                               {"mHeader", "mAddFunc", "mDelFunc", "mDetail"},
                               {"mMoveUP", "mMoveDN", nullptr, nullptr},
                               {"mLearn", "mLongIRLearn", "mPlay", nullptr},
                               {"mOpenCom", "mAbout", nullptr, nullptr}};
    const char* captions[] = {"New", "Open", "Save",  "Header", "Add",  "Remove", "Detail",
                              "Up",  "Down", "Learn", "Long",   "Siml", "Port",   "About"};
    int index = 0;
    for (const auto& group : groups) {
        for (const char* name : group) {
            if (name == nullptr) {
                continue;
            }
            QAction* action = Action(name);
            action->setIconText(QLatin1String(captions[index++]));
            action->setIcon(ToolBarIcon(action->objectName()));
            m_toolBar->addAction(action);
        }
        m_toolBar->addSeparator();
    }
}

void TfrmMain::BuildCentral()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* header = new QFrame(central);
    header->setFrameShape(QFrame::Box);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* grid = new QGridLayout(header);
    // Adds one title and its value, which take two neighbouring columns: hence the start columns 0
    // and 2. The value parameter is a reference to the member pointer, so the new label is stored
    // in the window for later updates.
    auto addPair = [&](const char* title, QLabel*& value, int row, int col) {
        auto* label = new QLabel(QLatin1String(title), header);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        value = new QLabel(header);
        value->setFont(bold);
        value->setStyleSheet(QStringLiteral("color: white; background: gray;"));
        value->setMinimumWidth(120);
        grid->addWidget(label, row, col);
        grid->addWidget(value, row, col + 1);
    };
    addPair("Manufacturer :", m_lbMfgName, 0, 0);
    addPair("Device Name :", m_lbDeviceName, 1, 0);
    addPair("Model :", m_lbModel, 2, 0);
    addPair("Function(s)  Count :", m_lbFuncCount, 0, 2);
    addPair("Last Modify :", m_lbLastModi, 1, 2);
    layout->addWidget(header);

    m_irList = new QTableWidget(1, 4, central);
    m_irList->setObjectName(QStringLiteral("IRList"));
    m_irList->setHorizontalHeaderLabels({QStringLiteral("Function"), QStringLiteral("IRLength"),
                                         QStringLiteral("Verify Code"), QStringLiteral("Last UpDate")});
    // A view doesn't take ownership of its delegate, so the grid is also made its parent and
    // deletes it.
    m_irList->setItemDelegate(new IRListDelegate(m_irList));
    m_irList->verticalHeader()->hide();
    m_irList->verticalHeader()->setDefaultSectionSize(20);
    m_irList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_irList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_irList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_irList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_irList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const char* firstRow[] = {"None", "0", "None", ""};
    for (int col = 0; col < 4; ++col) {
        m_irList->setItem(0, col, new QTableWidgetItem(QLatin1String(firstRow[col])));
    }
    m_irList->hide();
    // The grid counts rows from 0 and reports -1 when it has no current cell, which is skipped.
    // IRListSelectCell() and m_curRow count from 1: grid row 0 is passed as 1.
    connect(m_irList, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row >= 0) {
            IRListSelectCell(col, row + 1);
        }
    });
    // A learning run moves the current function on without moving the grid's own current cell: a
    // click on that cell's row selects its function again, as a click on any other row does.
    connect(m_irList, &QTableWidget::cellPressed, this, [this](int row, int col) {
        if (row >= 0 && row + 1 != m_curRow) {
            IRListSelectCell(col, row + 1);
        }
    });
    connect(m_irList, &QTableWidget::cellDoubleClicked, this, [this] { IRListDblClick(); });
    layout->addWidget(m_irList, 1);
    // Has no stretch factor, so it yields to the visible grid; while the grid is hidden it fills
    // the gap and keeps the legend at the bottom.
    layout->addStretch();

    auto* legend = new QHBoxLayout;
    legend->addStretch();
    for (auto [color, text] :
         {std::pair{"aqua", "Current Function"}, std::pair{"yellow", "Empty Code"}, std::pair{"white", "Complete"}}) {
        auto* square = new QLabel(central);
        square->setFixedSize(12, 12);
        square->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(QLatin1String(color)));
        legend->addWidget(square);
        legend->addWidget(new QLabel(QLatin1String(text), central));
    }
    layout->addLayout(legend);
    setCentralWidget(central);
}

void TfrmMain::BuildStatusBar()
{
    const int widths[] = {140, 100, 200, 160, 50};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setMinimumWidth(widths[i]);
        // Panel 3 alone has a stretch factor and takes the spare width; the others start from the
        // minimum widths listed above.
        statusBar()->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
    QFont large = m_panels[0]->font();
    large.setFamily(QStringLiteral("Arial"));
    large.setPointSize(large.pointSize() + 2);
    m_panels[0]->setFont(large);
    m_panels[4]->setFont(large);
    m_panels[4]->setStyleSheet(QStringLiteral("color: blue;"));
    // Matches the port 1 entry that BuildMenus() checks at the start.
    m_panels[1]->setText(QStringLiteral("COM1 Closed"));
    m_panels[1]->setStyleSheet(QStringLiteral("color: red;"));
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    {
        // The block ends the command scope once the question is answered, before anything is shut
        // down. A refused close returns with the link still open and the dialogs as they were.
        const FileCommandScope command(m_fileCommands);
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    // A learn the learner started while the window asked opens no dialog over a closed window,
    // and a detail window on one of its functions closes with it.
    CancelPendingLearn();
    // reject() discards what was typed, so closing the window neither renames nor adds a function.
    if (m_detail->isVisible()) {
        m_detail->reject();
    }
    m_learnedFor = LearnedFor{};
    // The destructor calls Close() as well, so it has to cope with a link that is already closed.
    m_link.Close();
    event->accept();
}

}  // namespace ircodes::ui
