#include "pages/designer/ProjectDialogs.h"

#include "pages/designer/DesignerStrings.h"
#include "pages/designer/ProgramPicture.h"
#include "pages/model/DesignerShell.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/Iexception.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderWalk.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace pages::designer {

namespace {

void Say(const std::string& text)
{
    platform::ui::ShowMessageBox(text, BoxCaption(), platform::ui::MbOk);
}

std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

}  // namespace

std::string ProjectNameProblem(const std::string& name)
{
    if (!name.empty() && name.front() == '.') {
        return "A project name cannot start with \".\"";
    }
    // A folder name holds at most NAME_MAX bytes.
    if (name.size() > NAME_MAX) {
        return UseChinese() ? "项目名太长，不能作为文件夹名。\r\n请输入较短的项目名"
                            : "The project name is too long for a folder name. \r\nPlease enter a shorter project name";
    }
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':') {
            return "A project name cannot hold \"/\", \"\\\" or \":\"";
        }
        if (u < 0x20 || u == 0x7F) {
            return "A project name cannot hold control characters";
        }
    }
    return {};
}

std::string DefaultProjectFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) {
        // No data folder known: the user chooses one (a relative path would be the current folder).
        return {};
    }
    return WithSlash(data.toStdString()) + "Temp project/";
}

namespace {

// The folder offered by default is the program's own choice: it is made whenever it is missing
// (also when it was removed after it was offered). A folder the user typed must exist.
void MakeDefaultFolderIfOffered(const std::string& path)
{
    const std::string offered = DefaultProjectFolder();
    if (!offered.empty() && WithSlash(path) == offered) {
        std::error_code error;
        fs::create_directories(offered, error);
    }
}

// The word for a project folder that another entry took the place of right after it was made.
std::string MadeFolderTakenText(const std::string& folder)
{
    return UseChinese()
               ? "为项目创建的文件夹刚创建就被另一个替换了：\r\n" + folder +
                     "\r\n项目没有创建，那里的东西都没有动。\r\n请重新输入项目名"
               : "The folder made for the project was replaced by another one right after it was made:\r\n" + folder +
                     "\r\nThe project was not created, and nothing there was touched.\r\nPlease enter the "
                     "project name again";
}

}  // namespace

// ---- New Project ----

CNewProjectDlg::CNewProjectDlg(platform::ini::IniFile& ini, QWidget* parent) : QDialog(parent), m_ini(ini)
{
    setWindowTitle(QStringLiteral("New Project"));
    m_nameEdit = new QLineEdit(this);
    m_pathEdit = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("......."), this);
    m_sizeList = new QComboBox(this);
    m_default = new QRadioButton(QStringLiteral("Default "), this);
    m_custom = new QRadioButton(QStringLiteral("Customize "), this);
    m_widthEdit = new QLineEdit(this);
    m_heightEdit = new QLineEdit(this);
    for (QLineEdit* edit : {m_widthEdit, m_heightEdit}) {
        edit->setValidator(new QIntValidator(0, 999999999, edit));
    }

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Project name:"), this), 0, 0);
    form->addWidget(m_nameEdit, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Path:"), this), 1, 0);
    form->addWidget(m_pathEdit, 1, 1);
    form->addWidget(browse, 1, 2);
    form->addWidget(m_default, 2, 0);
    form->addWidget(m_sizeList, 2, 1, 1, 2);
    form->addWidget(m_custom, 3, 0);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Width "), this));
    sizes->addWidget(m_widthEdit);
    sizes->addWidget(new QLabel(QStringLiteral("Height "), this));
    sizes->addWidget(m_heightEdit);
    form->addLayout(sizes, 3, 1, 1, 2);
    auto* notice = new QLabel(
        QStringLiteral("Notification :\n\nPlease choose the device size base on your device screen pixs"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    // Static 1030: a picture of the panel beside the project's fields.
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(ProgramPictureLabel("panel.png", QSize(200, 140), "1030", this));
    layout->addLayout(top);
    layout->addWidget(notice);
    layout->addWidget(buttons);

    // The path: [Path] ProjectPath (the folder chosen last), else "Temp project/" in the
    // user's data folder (made). The folder the program was started in is never written to.
    std::string path = m_ini.ReadString("Path", "ProjectPath", "");
    if (path.empty()) {
        path = DefaultProjectFolder();
    }
    MakeDefaultFolderIfOffered(path);
    m_pathEdit->setText(QString::fromStdString(WithSlash(path)));
    const auto& names = model::CDeviceSize::get_instance().Names();
    for (size_t i = 0; i < names.size(); ++i) {
        m_sizeList->addItem(QString::fromStdString(names[i]), static_cast<int>(i));
    }
    m_sizeList->setCurrentIndex(m_sizeIndex < m_sizeList->count() ? m_sizeIndex : -1);
    m_default->setChecked(true);
    UpdateMode();

    connect(m_default, &QRadioButton::clicked, this, [this] {
        m_sizeList->setCurrentIndex(m_sizeIndex < m_sizeList->count() ? m_sizeIndex : -1);
        UpdateMode();
    });
    connect(m_custom, &QRadioButton::clicked, this, [this] { UpdateMode(); });
    connect(m_sizeList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            m_sizeIndex = index;
        }
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Path:"), m_pathEdit->text());
        if (!folder.isEmpty()) {
            m_pathEdit->setText(QString::fromStdString(WithSlash(folder.toStdString())));
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CNewProjectDlg::UpdateMode()
{
    const bool byDefault = m_default->isChecked();
    m_sizeList->setEnabled(byDefault);
    m_widthEdit->setEnabled(!byDefault);
    m_heightEdit->setEnabled(!byDefault);
}

bool CNewProjectDlg::OnOK()
{
    const std::string name = m_nameEdit->text().toStdString();
    std::string path = m_pathEdit->text().toStdString();
    if (name.empty()) {
        Say("Project could not be null \r\nPlease enter project name");
        return false;
    }
    if (path.empty()) {
        Say("Project path could not be null \r\nPlease enter project path");
        return false;
    }
    MakeDefaultFolderIfOffered(path);
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        Say("Project path does not exist \r\nPlease enter a legal project path");
        return false;
    }
    const bool byDefault = m_default->isChecked();
    const int index = m_sizeList->currentIndex();
    if (byDefault && index < 0) {
        Say("Please choose the device type!");
        return false;
    }
    int width = 0;
    int height = 0;
    if (!byDefault) {
        if (m_widthEdit->text().isEmpty() || m_heightEdit->text().isEmpty()) {
            Say("Height or width box could not be empty");
            return false;
        }
        const long long w = m_widthEdit->text().toLongLong();
        const long long h = m_heightEdit->text().toLongLong();
        if (w >= 5000 || h >= 5000) {
            Say("Height and width box could not huger or equal  than 5000");
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
    if (const std::string problem = ProjectNameProblem(name); !problem.empty()) {
        Say(problem);
        return false;
    }
    path = WithSlash(path);
    // The project folder and its picture folders are made in the folder typed: a link another
    // user planted on the way (in a shared folder such as /tmp) would have them made in a folder
    // of the user's own that the link points at, as a save of the project would be refused there.
    // The folder checked is held, and every folder is made inside the one held before it, never by
    // its path again: a member of a team who puts his link in place of a folder of the path
    // meanwhile does not steer them into a folder of the user's.
    platform::file::HeldFolder typed;
    if (const platform::file::FileResult reachable = platform::file::HoldFolderPath(path, typed); !reachable) {
        Say(reachable.reason);
        return false;
    }
    const std::string folder = path + name;
    struct stat entry {};
    if (::fstatat(typed.Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
        Say("Could not enter the exist project name !!! \r\nPlease enter another one ");
        return false;
    }
    if (::mkdirat(typed.Fd(), name.c_str(), 0777) != 0) {
        Say(platform::ui::AppStrings().Get(IdsProjectNameExists));
        return false;
    }
    // In a folder that others may write, another member may rename the fresh folder away and put
    // another one at its name (a folder of the user's, holding another project of hers) before it
    // is opened. Only the folder made is taken: the user's, empty, still at its name; anything
    // else is left as it is, and the user is told.
    platform::file::HeldFolder made;
    if (!platform::file::HoldFolderIn(typed, name, made) || !platform::file::IsEmptyFolderOfTheUser(made.Fd()) ||
        !platform::file::IsEntryOf(typed.Fd(), name, made.Fd())) {
        Say(MadeFolderTakenText(folder));
        return false;
    }
    model::SetProjectPath(folder, made);
    try {
        if (byDefault) {
            model::Project().DeviceIndex = m_sizeList->itemData(index).toInt();
            model::CDeviceSize::get_instance().update_screensize();
        } else {
            model::Project().DeviceIndex = -1;
            model::CDeviceSize::get_instance().set_screensize(width, height);
        }
    } catch (const model::Iexception& failure) {
        failure.Show();
    }
    m_ini.WriteString("Path", "ProjectPath", path);
    m_strProjectName = name;
    m_strProjectPath = path;
    accept();
    return true;
}

// ---- New Form ----

CNewPage::CNewPage(const std::string& proposal, QWidget* parent)
    : QDialog(parent), m_name(proposal), m_proposal(proposal)
{
    setWindowTitle(QString::fromUtf8(UseChinese() ? "创建Form" : "New Form"));
    m_nameEdit = new QLineEdit(QString::fromStdString(proposal), this);
    auto* group = new QGroupBox(QStringLiteral("Page name:"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_nameEdit);
    auto* notice = new QLabel(QStringLiteral("Notification :\nSubpage is kind of widget floating on the page "), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    // Static 1034: a page with a sub-page floating over it, beside the notice.
    auto* top = new QHBoxLayout;
    top->addWidget(notice, 1);
    top->addWidget(ProgramPictureLabel("design.png", QSize(160, 120), "1034", this));
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);
    m_nameEdit->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CNewPage::OnOK()
{
    const std::string name = m_nameEdit->text().toStdString();
    if (name.empty()) {
        platform::ui::ShowMessageBox("Project name cannot be empty!", "Prompt", platform::ui::MbOk);
        return false;
    }
    for (const std::string& title : model::ListDocumentNames()) {
        if (title == name) {
            platform::ui::ShowMessageBox(UseChinese() ? "不能与原文档重名！！" : "Can not repeat the document name!!",
                                         BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
            m_nameEdit->setText(QString::fromStdString(m_proposal));
            return false;
        }
    }
    m_name = name;
    accept();
    return true;
}

std::optional<std::string> RunNewPageDialog(QWidget* parent, const std::string& proposal)
{
    CNewPage dialog(proposal, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_name;
}

// ---- page selection ----

CPropSelDlg::CPropSelDlg(const std::vector<std::string>& items, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    m_list = new QListWidget(this);
    for (const std::string& item : items) {
        m_list->addItem(QString::fromStdString(item));
    }
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPropSelDlg::OnOK()
{
    QListWidgetItem* item = m_list->currentItem();
    m_chosen = item != nullptr ? item->text().toStdString() : std::string();
    accept();
}

}  // namespace pages::designer
