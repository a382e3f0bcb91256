/*
 * Turns a signal's Drivers and Targets into rows of two lists and takes a chosen row back to its
 * field. Each row carries the raw CIO_T pointer in its item data; a click stores it in m_pTarget
 * for the Goto button, while a double click and Open All hand it straight to GotoIO. Execute
 * publishes the dialog in the global ShowRoutForm, runs it modally and deletes it, and the
 * destructor clears the global. Navigation comes before reject, and reject ends in done, which may
 * close the signal list too.
 */
#include "workbench/ui/ShowRoutForm.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/ProgramNodes.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/SignListForm.h"
#include "workbench/ui/UiStrings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TShowRoutForm* ShowRoutForm = nullptr;

namespace {

// Picture index for the row whose field is m_pOrigin; other rows get -1.
constexpr int kOriginImage = 5;

// The columns stand in the order in which Fill passes its three texts, so a change here needs the
// same change there.
QTreeWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Location"), QStringLiteral("Name"), QStringLiteral("Prompt")});
    list->setColumnWidth(0, 120);
    list->setColumnWidth(1, 100);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsClickable(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

// The value of the field's first parameter; "" when it has none.
std::string FirstParameterValue(const CIO_T* io)
{
    // Null entries are accepted here so that PromptText can pass an element of the opposite side
    // unchecked.
    if (io == nullptr || io->Parameters.empty() || io->Parameters.front() == nullptr) {
        return std::string();
    }
    return io->Parameters.front()->Value;
}

}  // namespace

// A null origin is fine: Fill skips null fields before comparing with m_pOrigin, so no row gets
// the origin picture.
TShowRoutForm::TShowRoutForm(QWidget* owner, CIO_T* origin, CSignal_T* signal)
    : QDialog(owner), m_pSignal(signal), m_pOrigin(origin)
{
    setObjectName(QStringLiteral("ShowRoutForm"));
    setWindowTitle(QStringLiteral("Signal Detail for "));
    DrivingListView = MakeList(this, "DrivingListView");
    SignalListView = MakeList(this, "SignalListView");
    auto* Label1 = new QLabel(QStringLiteral("&Driving"), this);
    Label1->setBuddy(DrivingListView);
    auto* Label2 = new QLabel(QStringLiteral("&Signal"), this);
    Label2->setBuddy(SignalListView);
    ckbShowDetail = new QCheckBox(QStringLiteral("Always open symbol in Detail"), this);
    ckbShowDetail->setObjectName(QStringLiteral("ckbShowDetail"));
    // Ticked for each new dialog. GotoIO asks it only about selecting in the program tree; the
    // detail window opens either way.
    ckbShowDetail->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Do not goto signal in Program"), this);
    CheckBox1->hide();
    btnGoto = new QPushButton(QStringLiteral("Goto"), this);
    btnGoto->setObjectName(QStringLiteral("btnGoto"));
    // Disabled until ListClick has set a target.
    btnGoto->setEnabled(false);
    btnOpenAll = new QPushButton(QStringLiteral("Open All Symbols"), this);
    btnOpenAll->setObjectName(QStringLiteral("btnOpenAll"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // QDialog lets an auto-default button react to Enter; turning that off keeps Enter from
    // jumping or closing unasked.
    for (QPushButton* button : {btnGoto, btnOpenAll, btnClose}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ckbShowDetail);
    buttons->addStretch();
    buttons->addWidget(btnGoto);
    buttons->addWidget(btnOpenAll);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DrivingListView, 1);
    layout->addWidget(Label2);
    layout->addWidget(SignalListView, 1);
    layout->addLayout(buttons);
    // At a larger desktop font the dialog grows so that the check box and buttons show whole.
    FitDialogToTexts(*this, QSize(408, 312), QSize(421, 315));

    connect(DrivingListView, &QTreeWidget::itemClicked, this, [this] { DrivingListViewClick(); });
    connect(DrivingListView, &QTreeWidget::itemDoubleClicked, this, [this] { DrivingListViewDblClick(); });
    connect(SignalListView, &QTreeWidget::itemClicked, this, [this] { SignalListViewClick(); });
    connect(SignalListView, &QTreeWidget::itemDoubleClicked, this, [this] { SignalListViewDblClick(); });
    connect(btnGoto, &QPushButton::clicked, this, [this] { btnGotoClick(); });
    connect(btnOpenAll, &QPushButton::clicked, this, [this] { btnOpenAllClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Comes last because it needs both lists to exist.
    Fill();
}

TShowRoutForm::~TShowRoutForm()
{
    // Clears the global only if it still points here, so destroying an older dialog cannot wipe
    // the pointer to a newer one.
    if (ShowRoutForm == this) {
        ShowRoutForm = nullptr;
    }
}

int TShowRoutForm::Execute(QWidget* owner, CSignal_T* signal, CIO_T* origin)
{
    auto* form = new TShowRoutForm(owner, origin, signal);
    // Set before the modal run, so code called during it can find the dialog; the result is taken
    // before the delete.
    ShowRoutForm = form;
    const int result = RunDialogModal(*form);
    delete form;
    return result;
}

// Without an owner device the node number serves as the location. Otherwise it is built from the
// parts before the colon in the parent's and the symbol's own tree captions: "Slot 3: Card" above
// "Port 2: Relay" gives "Slot 3,Port 2".
std::string TShowRoutForm::LocationText(const CIO_T& io)
{
    const CLogicModule_T* symbol = io.Owner;
    if (symbol == nullptr) {
        return std::string();
    }
    if (symbol->OwnerDevice == nullptr) {
        return GetNodeNumber(symbol->TreeNode);
    }
    std::string location;
    if (symbol->TreeNode == nullptr) {
        return location;
    }
    if (const platform::ui::TreeNode* parent = symbol->TreeNode->Parent()) {
        const std::size_t colon = parent->Caption().find(':');
        // A parent caption without a colon adds neither text nor comma.
        if (colon != std::string::npos) {
            location = parent->Caption().substr(0, colon) + ",";
        }
    }
    const std::string& own = symbol->TreeNode->Caption();
    const std::size_t colon = own.find(':');
    if (colon != std::string::npos) {
        location += own.substr(0, colon);
    }
    return location;
}

std::string TShowRoutForm::NameText(const CIO_T& io)
{
    if (io.Owner == nullptr) {
        return std::string();
    }
    // Caption "Relay" with Name "Lamp" gives "Relay : Lamp"; an empty Name leaves the caption
    // alone.
    std::string name = io.Owner->Caption;
    if (!io.Owner->Name.empty()) {
        name += " : " + io.Owner->Name;
    }
    return name;
}

// Tries three sources in turn: the field's own first parameter, that of the field across from it,
// and last the section's base text.
std::string TShowRoutForm::PromptText(const CIO_T& io, bool driver)
{
    std::string prompt = FirstParameterValue(&io);
    if (!prompt.empty()) {
        return prompt;
    }
    // A negative Pos must be refused before the cast, which would turn it into a huge index. The
    // size check then covers a symbol whose other side has fewer fields.
    if (io.Owner != nullptr && io.Pos >= 0) {
        // The field across at the same position: its prompt names what the pair does.
        const IO_vector& across = driver ? io.Owner->Inputs : io.Owner->Outputs;
        if (static_cast<std::size_t>(io.Pos) < across.size()) {
            prompt = FirstParameterValue(across[static_cast<std::size_t>(io.Pos)]);
            if (!prompt.empty()) {
                return prompt;
            }
        }
    }
    if (io.Section == nullptr) {
        return std::string();
    }
    if (io.Section->IsActiveIO) {
        // Numbers the field within its section, counting from 1: Pos 5 in a section with StartPos
        // 3 and BaseStr "Out" gives "Out3".
        return io.Section->BaseStr + std::to_string(io.Pos - io.Section->StartPos + 1);
    }
    return io.Section->BaseStr;
}

void TShowRoutForm::Fill()
{
    // The old target is dropped along with the rows it came from.
    m_pTarget = nullptr;
    DrivingListView->clear();
    SignalListView->clear();
    if (m_pSignal == nullptr) {
        setWindowTitle(TableText(kStrNoSignal));
        return;
    }
    setWindowTitle(TableText(kStrSignalCaption) + ToQ(m_pSignal->Name));
    const auto add = [this](QTreeWidget* list, CIO_T* io, bool driver) {
        if (io == nullptr) {
            return;
        }
        // Giving the list as parent appends the row and makes the list its owner, so rows keep the
        // order of Drivers and Targets.
        auto* item =
            new QTreeWidgetItem(list, {ToQ(LocationText(*io)), ToQ(NameText(*io)), ToQ(PromptText(*io, driver))});
        const int image = io == m_pOrigin ? kOriginImage : -1;
        item->setIcon(0, DeviceImageIcon(image));
        item->setData(0, kImageIndexRole, image);
        // Stored as void*, so IOOf must cast back to exactly CIO_T*. The row only refers to the
        // field and does not own it.
        item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(io)));
    };
    for (CIO_T* io : m_pSignal->Drivers) {
        add(DrivingListView, io, true);
    }
    for (CIO_T* io : m_pSignal->Targets) {
        add(SignalListView, io, false);
    }
}

CIO_T* TShowRoutForm::IOOf(const QTreeWidgetItem* item)
{
    return item != nullptr ? static_cast<CIO_T*>(item->data(0, kObjectRole).value<void*>()) : nullptr;
}

void TShowRoutForm::GotoIO(CIO_T* io)
{
    if (io == nullptr || io->Owner == nullptr) {
        return;
    }
    CLogicModule_T* symbol = io->Owner;
    // The cast gives null when there is no main form or it is of another class; then only the tree
    // selection is skipped.
    auto* form = dynamic_cast<TMainForm*>(MainForm);
    if (ckbShowDetail->isChecked() && form != nullptr && io->TreeNode != nullptr) {
        form->SelectProgramTreeNode(io->TreeNode);
    }
    symbol->ShowDetailForm();
    // The old selection is cleared before SelectIO; in the reverse order the clearing would come
    // after the new selection.
    symbol->ClearSelection();
    symbol->CurrentParameter = nullptr;
    symbol->SelectIO(io);
    // Read only after ShowDetailForm. If it is not a TChildForm, the field is still selected but
    // painting and scrolling are left out.
    if (auto* detail = dynamic_cast<TChildForm*>(symbol->DetailForm.get())) {
        detail->FormPaint();
        detail->ScrollToCurrentField();
    }
}

void TShowRoutForm::ListClick(QTreeWidget* list)
{
    QTreeWidgetItem* current = list->currentItem();
    // In Qt a row can be current without being selected, so both are asked. The two lists share
    // m_pTarget: the last click in either one wins.
    if (current != nullptr && current->isSelected()) {
        m_pTarget = IOOf(current);
        btnGoto->setEnabled(true);
    }
}

void TShowRoutForm::ListDblClick(QTreeWidget* list)
{
    QTreeWidgetItem* current = list->currentItem();
    if (current != nullptr && current->isSelected()) {
        // Uses the row itself, not m_pTarget, so it does not depend on an earlier click.
        GotoIO(IOOf(current));
        reject();
    }
}

void TShowRoutForm::DrivingListViewClick()
{
    ListClick(DrivingListView);
}

void TShowRoutForm::DrivingListViewDblClick()
{
    ListDblClick(DrivingListView);
}

void TShowRoutForm::SignalListViewClick()
{
    ListClick(SignalListView);
}

void TShowRoutForm::SignalListViewDblClick()
{
    ListDblClick(SignalListView);
}

void TShowRoutForm::btnGotoClick()
{
    if (m_pTarget != nullptr) {
        GotoIO(m_pTarget);
        reject();
    }
}

void TShowRoutForm::btnOpenAllClick()
{
    // Drivers come first, then targets. When several rows belong to one symbol, each jump starts
    // by clearing its selection, so the last of them decides what stays selected.
    for (QTreeWidget* list : {DrivingListView, SignalListView}) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            GotoIO(IOOf(list->topLevelItem(i)));
        }
    }
    reject();
}

void TShowRoutForm::btnCloseClick()
{
    reject();
}

void TShowRoutForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TShowRoutForm::done(int result)
{
    QDialog::done(result);
    // Closing the routing view also closes the signal list it was opened from.
    if (SignListForm != nullptr && SignListForm->isVisible()) {
        // The list is only rejected here; its own Execute deletes it once its modal run returns.
        SignListForm->reject();
    }
}
