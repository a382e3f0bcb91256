/*
 * Searches the open project's symbols in list order and opens the detail window of the first
 * match. Find first starts at index 0, and Find Next starts at m_nNext, the index after the last
 * match; both go through FindFrom. Changing the text or running out of symbols sets m_nNext back
 * to 0. One instance is kept and only hidden on cancel, so its text, check boxes and search
 * position survive until it is shown again.
 */
#include "workbench/ui/FindInProgramForm.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/UiStrings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindInProgramForm* FindInProgramForm = nullptr;

namespace {

// The comparison is case-sensitive, and an empty part would match every text, which is why both
// find buttons refuse blank input.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TFindInProgramForm::TFindInProgramForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FindInProgramForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowTitle(TableText(kStrFindInProgram));
    resize(266, 247);

    lblFindStr = new QLineEdit(this);
    lblFindStr->setObjectName(QStringLiteral("lblFindStr"));
    auto* findLabel = new QLabel(QStringLiteral("&What to find"), this);
    findLabel->setBuddy(lblFindStr);

    auto* GroupBox1 = new QGroupBox(QStringLiteral("Where &to find:"), this);
    ckbNumber = new QCheckBox(QStringLiteral("Symbol Number"), GroupBox1);
    ckbNumber->setObjectName(QStringLiteral("ckbNumber"));
    ckbNumber->setChecked(true);
    ckbName = new QCheckBox(QStringLiteral("Name"), GroupBox1);
    ckbName->setObjectName(QStringLiteral("ckbName"));
    ckbName->setChecked(true);
    CheckBox3 = new QCheckBox(QStringLiteral("Comment"), GroupBox1);
    CheckBox3->hide();
    CheckBox4 = new QCheckBox(QStringLiteral("Description"), GroupBox1);
    CheckBox4->hide();
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(ckbNumber);
    groupLayout->addWidget(ckbName);
    groupLayout->addWidget(CheckBox3);
    groupLayout->addWidget(CheckBox4);

    btnFind = new QPushButton(QStringLiteral("&Find first"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFindNext = new QPushButton(QStringLiteral("Find &Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Auto-default is off so that Enter is left to keyPressEvent, which treats it as Find first.
    for (QPushButton* button : {btnFind, btnFindNext, Button2}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addWidget(btnFindNext);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findLabel);
    layout->addWidget(lblFindStr);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    connect(lblFindStr, &QLineEdit::textChanged, this, [this] { lblFindStrChange(); });
    connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { btnFindNextClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TFindInProgramForm::~TFindInProgramForm()
{
    // Clearing the pointer lets Instance build a new form after this one is destroyed, for example
    // together with its owner.
    if (FindInProgramForm == this) {
        FindInProgramForm = nullptr;
    }
}

// The owner matters only when the form is created; later calls return the existing form and ignore
// the argument.
TFindInProgramForm* TFindInProgramForm::Instance(QWidget* owner)
{
    if (FindInProgramForm == nullptr) {
        FindInProgramForm = new TFindInProgramForm(owner);
    }
    return FindInProgramForm;
}

void TFindInProgramForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Button2Click();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter restarts from the first symbol each time; continuing takes the Find Next button.
        btnFind->click();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TFindInProgramForm::btnFindClick()
{
    if (TrimmedText(lblFindStr->text()).empty()) {
        ShowQuendralWarning(kStrFindTextEmpty);
        lblFindStr->setFocus();
        return;
    }
    if (g_pProject != nullptr) {
        FindFrom(0);
    }
}

void TFindInProgramForm::btnFindNextClick()
{
    if (TrimmedText(lblFindStr->text()).empty()) {
        ShowQuendralWarning(kStrFindTextEmpty);
        return;
    }
    // Like Find, Find Next searches only an open project.
    if (g_pProject != nullptr) {
        FindFrom(m_nNext);
    }
}

void TFindInProgramForm::lblFindStrChange()
{
    // A position found for the old text would make Find Next skip earlier symbols: at 5, matches
    // for the new text at indexes 0 to 4 would be missed.
    m_nNext = 0;
}

void TFindInProgramForm::Button2Click()
{
    // The window is hidden and kept.
    done(QDialog::Rejected);
    hide();
}

// Handles at most one match per call and leaves the position for the next call in m_nNext. That
// position is an index, not a pointer, so it stays usable when the symbol list changes between two
// searches; an index past the end simply finds nothing.
void TFindInProgramForm::FindFrom(int start)
{
    if (g_pProject == nullptr) {
        return;
    }
    const std::string text = TrimmedText(lblFindStr->text());
    const LogicModule_vector& symbols = g_pProject->LogicModules;
    for (int k = std::max(start, 0); k < static_cast<int>(symbols.size()); ++k) {
        CLogicModule_T* symbol = symbols[static_cast<std::size_t>(k)];
        if (symbol == nullptr) {
            continue;
        }
        // A name match looks at both Name and Caption. The number is searched for in the tree
        // node's caption, so a symbol without a node can match by name only, and any part of that
        // caption counts. With both boxes unchecked nothing matches.
        const bool byName = ckbName->isChecked() && (Contains(symbol->Name, text) || Contains(symbol->Caption, text));
        const bool byNumber =
            ckbNumber->isChecked() && symbol->TreeNode != nullptr && Contains(symbol->TreeNode->Caption(), text);
        if (byName || byNumber) {
            if (auto* form = dynamic_cast<TMainForm*>(MainForm)) {
                form->SelectProgramTreeNode(symbol->TreeNode);
            }
            symbol->ShowDetailForm();
            // A match at index 3 stores 4, so Find Next does not return the same symbol.
            m_nNext = k + 1;
            return;
        }
    }
    // Reached when no symbol from `start` onwards matches. With five symbols and the last match at
    // index 4, Find Next starts at 5, warns at once and resets to 0, so the following Find Next
    // begins again at the top.
    ShowQuendralWarning(kStrNoSymbolFound);
    m_nNext = 0;
}
