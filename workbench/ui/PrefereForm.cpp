/*
 * Builds the preferences dialog in code and moves its settings between the controls and a
 * TPrefereFormValues. TQtPrefereDialog runs the whole path: it makes a form, fills it with
 * SetValues, shows it modally and takes Values back only after OK. The Browse buttons share one
 * replaceable folder chooser, whose answer goes into the edit beside the button. The check box for
 * the automatic backup enables or disables the minutes field, both when the user clicks it and
 * when values are loaded.
 */
#include "workbench/ui/PrefereForm.h"

#include "workbench/config/ProjectFileStrings.h"
#include "workbench/ui/DialogSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The object name is set apart from the caption, so a control can be found by name whatever its
// text says.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Ids count up from 0 in the order of the items, and these ids are what Values returns. In
// RDCompileSave "Ask First" is 0 and "Save without Ask" is 1, so reordering the items would change
// the meaning of stored settings. The group belongs to the box.
QButtonGroup* MakeRadioGroup(QGroupBox* box, const char* name, std::initializer_list<const char*> items)
{
    auto* group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QString::fromLatin1(item), box);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return group;
}

// Index 1 of two items checks the second one, and the group unchecks the first. For an index such
// as -1 or 5 the group has no button, so the present choice is taken away and checkedId() then
// gives -1.
void SetRadio(QButtonGroup* group, int index)
{
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
        // An index outside the items checks none of them.
        group->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so this works only
        // while exclusivity is off.
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

}  // namespace

TPrefereForm::TPrefereForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PrefereForm"));
    setWindowTitle(QStringLiteral("PrefereForm"));
    resize(458, 378);
    m_Chooser = [this](const QString& title) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(this, title);
        // The folder dialog gives an empty string when cancelled; it becomes "nothing" here, so
        // that Browse can leave the edit as it was.
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        return FromQ(folder);
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // ---- General (its tab is hidden) ----
    TabGeneral = new QWidget(PageControl);
    TabGeneral->setObjectName(QStringLiteral("TabGeneral"));
    CheckBox1 = MakeCheck(TabGeneral, "CheckBox1", "When Dragging Un-connected signals always Auto");
    ChkPromptOver = MakeCheck(TabGeneral, "ChkPromptOver", "Don't Prompt When Overwriting Signal");
    ChkDispSign = MakeCheck(TabGeneral, "ChkDispSign", "Don't Display Signals in Program");
    ChkPrintCovePage = MakeCheck(TabGeneral, "ChkPrintCovePage", "Don't Print Cover Page");
    auto* compileBox = new QGroupBox(QStringLiteral("Save Options before  Compile"), TabGeneral);
    RDCompileSave = MakeRadioGroup(compileBox, "RDCompileSave", {"Ask First", "Save without Ask"});
    auto* workspaceBox = new QGroupBox(QStringLiteral("Virtual Workspace"), TabGeneral);
    ChkWorkspaceEnable = MakeCheck(workspaceBox, "ChkWorkspaceEnable", "Enabled");
    ChkWorkspaceSize = MakeEdit(workspaceBox, "ChkWorkspaceSize");
    auto* workspaceLayout = new QHBoxLayout(workspaceBox);
    workspaceLayout->addWidget(ChkWorkspaceEnable);
    workspaceLayout->addWidget(new QLabel(QStringLiteral("Size"), workspaceBox));
    workspaceLayout->addWidget(ChkWorkspaceSize);
    workspaceLayout->addWidget(new QLabel(QStringLiteral("*1000 Pixe"), workspaceBox));
    auto* suffixBox = new QGroupBox(QStringLiteral("Append Suffix Setup"), TabGeneral);
    auto* suffixLayout = new QGridLayout(suffixBox);
    for (int i = 0; i < 5; ++i) {
        // The names count from 1 and the array from 0: LblEdtSuffix5 is element 4.
        const std::string name = "LblEdtSuffix" + std::to_string(i + 1);
        LblEdtSuffix[static_cast<std::size_t>(i)] = MakeEdit(suffixBox, name.c_str());
        suffixLayout->addWidget(new QLabel(QString::number(i + 1), suffixBox), i, 0);
        suffixLayout->addWidget(LblEdtSuffix[static_cast<std::size_t>(i)], i, 1);
    }
    auto* generalLayout = new QGridLayout(TabGeneral);
    generalLayout->addWidget(CheckBox1, 0, 0, 1, 2);
    generalLayout->addWidget(ChkPromptOver, 1, 0, 1, 2);
    generalLayout->addWidget(ChkDispSign, 2, 0, 1, 2);
    generalLayout->addWidget(ChkPrintCovePage, 3, 0, 1, 2);
    generalLayout->addWidget(compileBox, 4, 0);
    // Spans two rows, so the suffixes stand beside both the compile box and the workspace box.
    generalLayout->addWidget(suffixBox, 4, 1, 2, 1);
    generalLayout->addWidget(workspaceBox, 5, 0);

    // ---- Directories ----
    TabDir = new QWidget(PageControl);
    TabDir->setObjectName(QStringLiteral("TabDir"));
    auto* dirLayout = new QGridLayout(TabDir);
    // Adds one folder to the grid and stores its edit and button in the members passed by
    // reference. Each folder takes two grid rows, the label above the edit and button: folder 1
    // uses rows 2 and 3.
    const auto folderRow = [this, dirLayout](int row, const char* caption, const char* editName, const char* buttonName,
                                             QLineEdit*& edit, QPushButton*& button) {
        auto* label = new QLabel(QString::fromLatin1(caption), TabDir);
        edit = MakeEdit(TabDir, editName);
        // The letter after "&" in the caption is a shortcut, and the buddy is the edit that gets
        // the focus from it.
        label->setBuddy(edit);
        button = new QPushButton(QStringLiteral("Browse..."), TabDir);
        button->setObjectName(QLatin1String(buttonName));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an edit
        // could then open the folder chooser.
        button->setAutoDefault(false);
        dirLayout->addWidget(label, row * 2, 0, 1, 2);
        dirLayout->addWidget(edit, row * 2 + 1, 0);
        dirLayout->addWidget(button, row * 2 + 1, 1);
        return label;
    };
    folderRow(0, "Default &Program", "LblDefPro", "BtnDefProgram", LblDefPro, BtnDefProgram);
    folderRow(1, "&Default Backup Directory:", "LBlEdtModulePath", "BtnUserModule", LBlEdtModulePath, BtnUserModule);
    QLabel* userLabel = folderRow(2, "Locaion for User ", "LBlEdtUserPath", "BtnUser", LBlEdtUserPath, BtnUser);
    // The third folder's row is built like the others and then hidden, so its edit and button
    // exist for the code that uses them.
    userLabel->hide();
    LBlEdtUserPath->hide();
    BtnUser->hide();
    // The three folders fill rows 0 to 5; the empty row 6 takes the spare height and keeps them
    // together at the top.
    dirLayout->setRowStretch(6, 1);

    // ---- Autosave ----
    TabAutosave = new QWidget(PageControl);
    TabAutosave->setObjectName(QStringLiteral("TabAutosave"));
    auto* autoBox = new QGroupBox(QStringLiteral("AutoSave Features"), TabAutosave);
    ChkAutoSave = MakeCheck(autoBox, "ChkAutoSave", "Enable Auto Backup Every");
    SpinNum = new QSpinBox(autoBox);
    SpinNum->setObjectName(QStringLiteral("SpinNum"));
    // The spin box limits what SetValues puts in: 45 minutes becomes 30, and Values then returns
    // 30.
    SpinNum->setRange(0, 30);
    Label3 = new QLabel(QStringLiteral("minutes"), autoBox);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* autoLayout = new QHBoxLayout(autoBox);
    autoLayout->addWidget(ChkAutoSave);
    autoLayout->addWidget(SpinNum);
    autoLayout->addWidget(Label3);
    autoLayout->addStretch();
    auto* backupBox = new QGroupBox(QStringLiteral("Backup Files on Save:"), TabAutosave);
    RGBackup = MakeRadioGroup(backupBox, "RGBackup", {"No Backup", "Append  .BAK to existing extens"});
    // Appending .BAK is the choice until SetValues brings another.
    SetRadio(RGBackup, 1);
    auto* autosaveLayout = new QVBoxLayout(TabAutosave);
    autosaveLayout->addWidget(autoBox);
    autosaveLayout->addWidget(backupBox);
    autosaveLayout->addStretch();

    PageControl->addTab(TabGeneral, QStringLiteral("General"));
    PageControl->addTab(TabDir, QStringLiteral("Directories"));
    PageControl->addTab(TabAutosave, QStringLiteral("Autosave"));
    // Index 0 is the General page because it was added first; another page put before it would be
    // hidden instead.
    PageControl->setTabVisible(0, false);
    PageControl->setCurrentWidget(TabAutosave);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // With this no button of the form answers Enter typed in a field, so the dialog is not closed
    // by accident while editing.
    BtnOk->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnDefProgram, &QPushButton::clicked, this, [this] { BtnDefProgramClick(); });
    connect(BtnUserModule, &QPushButton::clicked, this, [this] { BtnUserModuleClick(); });
    connect(BtnUser, &QPushButton::clicked, this, [this] { BtnUserClick(); });
    // The toggled signal also comes when code changes the box, so loading values updates the
    // minutes field as a click does.
    connect(ChkAutoSave, &QCheckBox::toggled, this, [this] { ChkAutoSaveClick(); });
    // No toggle has happened yet, so the unchecked box has to disable the minutes field here.
    ChkAutoSaveClick();
}

// Replaces the platform's folder dialog for all Browse buttons; an empty function makes them do
// nothing.
void TPrefereForm::SetFolderChooser(FolderChooser chooser)
{
    m_Chooser = std::move(chooser);
}

// Fills the controls and applies their limits: the minutes are held to the spin box's range, and a
// radio index outside the items leaves none chosen.
void TPrefereForm::SetValues(const TPrefereFormValues& values)
{
    LblDefPro->setText(ToQ(values.LblDefPro));
    LBlEdtModulePath->setText(ToQ(values.LBlEdtModulePath));
    ChkAutoSave->setChecked(values.ChkAutoSave);
    SpinNum->setValue(values.SpinNum);
    SetRadio(RGBackup, values.RGBackup);
    ChkPromptOver->setChecked(values.ChkPromptOver);
    ChkDispSign->setChecked(values.ChkDispSign);
    SetRadio(RDCompileSave, values.RDCompileSave);
    ChkWorkspaceEnable->setChecked(values.ChkWorkspaceEnable);
    ChkWorkspaceSize->setText(ToQ(values.ChkWorkspaceSize));
    ChkPrintCovePage->setChecked(values.ChkPrintCovePage);
    for (std::size_t i = 0; i < LblEdtSuffix.size(); ++i) {
        LblEdtSuffix[i]->setText(ToQ(values.LblEdtSuffix[i]));
    }
    // Setting a check box to the state it already has sends no signal, so the minutes field is
    // brought in line explicitly.
    ChkAutoSaveClick();
}

// Reads the controls as they stand, hidden page included. A radio group without a choice gives -1,
// and the minutes are returned even while their field is disabled.
TPrefereFormValues TPrefereForm::Values() const
{
    TPrefereFormValues values;
    values.LblDefPro = FromQ(LblDefPro->text());
    values.LBlEdtModulePath = FromQ(LBlEdtModulePath->text());
    values.ChkAutoSave = ChkAutoSave->isChecked();
    values.SpinNum = SpinNum->value();
    values.RGBackup = RGBackup->checkedId();
    values.ChkPromptOver = ChkPromptOver->isChecked();
    values.ChkDispSign = ChkDispSign->isChecked();
    values.RDCompileSave = RDCompileSave->checkedId();
    values.ChkWorkspaceEnable = ChkWorkspaceEnable->isChecked();
    values.ChkWorkspaceSize = FromQ(ChkWorkspaceSize->text());
    values.ChkPrintCovePage = ChkPrintCovePage->isChecked();
    for (std::size_t i = 0; i < LblEdtSuffix.size(); ++i) {
        values.LblEdtSuffix[i] = FromQ(LblEdtSuffix[i]->text());
    }
    return values;
}

void TPrefereForm::Browse(QLineEdit* edit)
{
    if (!m_Chooser) {
        return;
    }
    // A cancelled choice leaves the edit's text alone; a chosen folder replaces all of it.
    if (const std::optional<std::string> folder = m_Chooser(ToQ(ProjectFileText(kStrSelectDir)))) {
        edit->setText(ToQ(*folder));
    }
}

void TPrefereForm::BtnDefProgramClick()
{
    Browse(LblDefPro);
}

void TPrefereForm::BtnUserModuleClick()
{
    Browse(LBlEdtModulePath);
}

void TPrefereForm::BtnUserClick()
{
    Browse(LBlEdtUserPath);
}

// Only enables or disables: the number of minutes stays, so switching the backup off and on again
// keeps it.
void TPrefereForm::ChkAutoSaveClick()
{
    const bool on = ChkAutoSave->isChecked();
    SpinNum->setEnabled(on);
    Label3->setEnabled(on);
}

// Returns 1 for OK and 2 for every other way of closing. The caller's values are written only on
// OK, so after a cancel they are exactly what was passed in.
int TQtPrefereDialog::ShowModal(TPrefereFormValues& values)
{
    TPrefereForm form(m_pOwner);
    form.SetValues(values);
    const int result = RunDialogModal(form) == QDialog::Accepted ? 1 : 2;
    if (result == 1) {
        values = form.Values();
    }
    return result;
}
