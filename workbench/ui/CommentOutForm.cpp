/*
 * Lists the symbols that are commented out and lets the user bring some or all of them back.
 * Execute builds the dialog, runs it modally and deletes it; FormCreate fills the list once, and
 * each row carries a plain pointer to its symbol. The two un-comment buttons change the symbols at
 * once and remove the rows, so closing the dialog in whatever way undoes nothing.
 */
#include "workbench/ui/CommentOutForm.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/ProgramNodes.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/UiStrings.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TCommentOutForm* CommentOutForm = nullptr;

namespace {

// The pointer must be read back as the type FormCreate stored it from, because a void pointer
// carries no type of its own. The symbol belongs to the project, not to the row.
CLogicModule_T* SymbolOf(const QTreeWidgetItem* item)
{
    return static_cast<CLogicModule_T*>(item->data(0, kObjectRole).value<void*>());
}

}  // namespace

TCommentOutForm::TCommentOutForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CommentOutForm"));
    resize(378, 248);
    lsvSymbols = new QTreeWidget(this);
    lsvSymbols->setObjectName(QStringLiteral("lsvSymbols"));
    lsvSymbols->setRootIsDecorated(false);
    lsvSymbols->setColumnCount(2);
    lsvSymbols->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name")});
    lsvSymbols->setColumnWidth(0, 150);
    lsvSymbols->setColumnWidth(1, 260);
    lsvSymbols->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvSymbols->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnUnCom = new QPushButton(QStringLiteral("Un-Comment Out "), this);
    BtnUnCom->setObjectName(QStringLiteral("BtnUnCom"));
    BtnUnComAll = new QPushButton(QStringLiteral("Un-Comment Out All"), this);
    BtnUnComAll->setObjectName(QStringLiteral("BtnUnComAll"));
    btnOk = new QPushButton(QStringLiteral("&Close"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    for (QPushButton* button : {BtnUnCom, BtnUnComAll, btnOk}) {
        // Buttons in a dialog react to Enter by default. Without this, Enter pressed in the list
        // could set off an un-comment button.
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnUnCom);
    buttons->addWidget(BtnUnComAll);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lsvSymbols);
    layout->addLayout(buttons);
    connect(BtnUnCom, &QPushButton::clicked, this, [this] { BtnUnComClick(); });
    connect(BtnUnComAll, &QPushButton::clicked, this, [this] { BtnUnComAllClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    FormCreate();
}

TCommentOutForm::~TCommentOutForm()
{
    // The global is cleared only while it still points to this dialog, so deleting an older dialog
    // does not wipe out the pointer to a newer one.
    if (CommentOutForm == this) {
        CommentOutForm = nullptr;
    }
}

int TCommentOutForm::Execute(QWidget* owner)
{
    auto* form = new TCommentOutForm(owner);
    CommentOutForm = form;
    const int result = RunDialogModal(*form);
    delete form;
    return result;
}

// A symbol outside a device uses its node's number. For a device's symbol the number is put
// together from two captions: with the parent "3: X" and its own "//2: Y", the parent gives "3.",
// the comment mark is removed, and the text before the colon gives "2", so the result is "3.2".
// Without a parent node it is just "2", and without a node it is empty.
std::string TCommentOutForm::NumberText(const CLogicModule_T& symbol)
{
    if (symbol.OwnerDevice == nullptr) {
        return GetNodeNumber(symbol.TreeNode);
    }
    std::string number;
    if (symbol.TreeNode == nullptr) {
        return number;
    }
    if (const platform::ui::TreeNode* parent = symbol.TreeNode->Parent()) {
        const std::size_t colon = parent->Caption().find(':');
        if (colon != std::string::npos) {
            number = parent->Caption().substr(0, colon) + ".";
        }
    }
    std::string own = symbol.TreeNode->Caption();
    const std::size_t comment = own.find("//");
    if (comment != std::string::npos) {
        // The mark has to go before the colon is looked for, or it would end up in the number.
        own.erase(comment, 2);
    }
    const std::size_t colon = own.find(':');
    if (colon != std::string::npos) {
        number += own.substr(0, colon);
    }
    return number;
}

void TCommentOutForm::FormCreate()
{
    setWindowTitle(TableText(kStrCommentedOutSymbols));
    lsvSymbols->clear();
    if (g_pProject == nullptr) {
        return;
    }
    const auto add = [this](CLogicModule_T* symbol) {
        if (symbol == nullptr || !symbol->IsComment) {
            return;
        }
        std::string name = symbol->Caption;
        if (!symbol->Name.empty()) {
            name += " : " + symbol->Name;
        }
        auto* item = new QTreeWidgetItem(lsvSymbols, {ToQ(NumberText(*symbol)), ToQ(name)});
        // A symbol without a tree node is still listed, with -1 as its image index.
        const int image = symbol->TreeNode != nullptr ? symbol->TreeNode->ImageIndex() : -1;
        item->setIcon(0, DeviceImageIcon(image));
        item->setData(0, kImageIndexRole, image);
        item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(symbol)));
    };
    // Device symbols come first, then the others, each group in the project's own order.
    for (CLogicModule_T* symbol : g_pProject->DeviceModules) {
        add(symbol);
    }
    for (CLogicModule_T* symbol : g_pProject->LogicModules) {
        add(symbol);
    }
}

void TCommentOutForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TCommentOutForm::BtnUnComClick()
{
    const QList<QTreeWidgetItem*> selected = lsvSymbols->selectedItems();
    for (QTreeWidgetItem* item : selected) {
        if (CLogicModule_T* symbol = SymbolOf(item)) {
            symbol->SetCommentOut(false);
        }
    }
    // Deleting an item also takes it out of the tree. This waits until the loop is done, because
    // the loop reads the symbols from these items; the list of selected items is a copy and does
    // not change while they are deleted.
    qDeleteAll(selected);
}

void TCommentOutForm::BtnUnComAllClick()
{
    // Goes through all rows, selected or not, and clears the list only after the last symbol has
    // been read from it.
    for (int i = 0; i < lsvSymbols->topLevelItemCount(); ++i) {
        if (CLogicModule_T* symbol = SymbolOf(lsvSymbols->topLevelItem(i))) {
            symbol->SetCommentOut(false);
        }
    }
    lsvSymbols->clear();
}

void TCommentOutForm::btnOkClick()
{
    accept();
}
