#include "workbench/config/COptionMgr.h"

#include "platform/text/NumberConversion.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/ProgramFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

COptionMgr_T* g_pOptionMgr = nullptr;

namespace {

constexpr const char* kFolders = "Folders";
constexpr const char* kSuffix = "Suffix";
constexpr const char* kPrompt = "Prompt";
constexpr const char* kAutoSave = "AutoSave";
constexpr const char* kRecentFiles = "RecentFiles";

// More recent-file keys than this are never looked at, whatever Count says.
constexpr int kMaxRecentKeys = 256;

std::string SuffixKey(std::size_t i)
{
    return "Suffix" + std::to_string(i + 1);
}

}  // namespace

COptionMgr_T::COptionMgr_T() : m_SysIni(SettingsFilePath())
{
    Load();
}

COptionMgr_T::~COptionMgr_T()
{
    Save();
}

std::vector<platform::ini::IniEntry> COptionMgr_T::Entries() const
{
    std::vector<platform::ini::IniEntry> entries;
    const auto write = [&entries](const char* section, const std::string& key, const std::string& value) {
        entries.push_back(platform::ini::IniEntry{section, key, value});
    };
    const auto number = [](int value) { return std::to_string(value); };
    const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };

    write(kFolders, "Graphics", m_GraphicsFolder);
    write(kFolders, "Projects", m_ProjectsFolder);
    write(kFolders, "LastProjectFolder", m_BackupFolder);
    for (std::size_t i = 0; i < m_Suffix.size(); ++i) {
        write(kSuffix, SuffixKey(i), m_Suffix[i]);
    }
    write(kPrompt, "PromptOverWirte", flag(m_PromptOverWrite));
    write(kPrompt, "DispSignInProg", flag(m_DispSignInProg));
    write(kPrompt, "CompileSave", flag(m_CompileSave));
    write(kPrompt, "VirtualWorkspaceEnable", flag(m_VirtualWorkspaceEnable));
    write(kPrompt, "VirtualWorkspaceSize", number(m_VirtualWorkspaceSize));
    write(kPrompt, "PrintCoverPage", flag(m_PrintCoverPage));
    write(kPrompt, "NotCompleteNotCompile", flag(m_NotCompleteNotCompile));
    write(kAutoSave, "startRun", flag(m_StartRun));
    write(kAutoSave, "Auto", flag(m_AutoSave));
    write(kAutoSave, "Period", number(m_AutoSavePeriod));
    write(kAutoSave, "Backup", number(m_Backup));
    return entries;
}

std::vector<std::string> COptionMgr_T::RecentFilesInFile(const platform::ini::IniSnapshot& file)
{
    std::vector<std::string> paths;
    const int keys = std::clamp(file.ReadInteger(kRecentFiles, "Count", 0), 0, kMaxRecentKeys);
    for (int i = 0; i < keys; ++i) {
        std::string path = file.ReadString(kRecentFiles, std::to_string(i), "");
        if (!path.empty()) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::vector<std::string> COptionMgr_T::RecentFilesInMenu() const
{
    std::vector<std::string> paths;
    if (MainForm != nullptr) {
        for (const auto& item : MainForm->RecentFiles) {
            paths.push_back(item.Path);
        }
    }
    return paths;
}

void COptionMgr_T::Load()
{
    m_GraphicsFolder = m_SysIni.ReadString(kFolders, "Graphics", "");
    m_ProjectsFolder = m_SysIni.ReadString(kFolders, "Projects", "");
    m_BackupFolder = m_SysIni.ReadString(kFolders, "LastProjectFolder", "");
    for (std::size_t i = 0; i < m_Suffix.size(); ++i) {
        m_Suffix[i] = m_SysIni.ReadString(kSuffix, SuffixKey(i), "");
    }
    m_PromptOverWrite = m_SysIni.ReadBool(kPrompt, "PromptOverWirte", true);
    m_DispSignInProg = m_SysIni.ReadBool(kPrompt, "DispSignInProg", true);
    m_CompileSave = m_SysIni.ReadBool(kPrompt, "CompileSave", true);
    m_VirtualWorkspaceEnable = m_SysIni.ReadBool(kPrompt, "VirtualWorkspaceEnable", true);
    m_VirtualWorkspaceSize = m_SysIni.ReadInteger(kPrompt, "VirtualWorkspaceSize", 1);
    m_PrintCoverPage = m_SysIni.ReadBool(kPrompt, "PrintCoverPage", true);
    m_NotCompleteNotCompile = m_SysIni.ReadBool(kPrompt, "NotCompleteNotCompile", true);
    m_AutoSave = m_SysIni.ReadBool(kAutoSave, "Auto", true);
    m_AutoSavePeriod = m_SysIni.ReadInteger(kAutoSave, "Period", 0);
    m_Backup = m_SysIni.ReadInteger(kAutoSave, "Backup", 1);
    m_StartRun = m_SysIni.ReadBool(kAutoSave, "startRun", true);
    m_RecentCount = m_SysIni.ReadInteger(kRecentFiles, "Count", 0);

    const int keys = std::clamp(m_RecentCount, 0, kMaxRecentKeys);
    for (int i = 0; i < keys; ++i) {
        const std::string path = m_SysIni.ReadString(kRecentFiles, std::to_string(i), "");
        if (!path.empty()) {
            ModelEvents().RecentFileListed(path);
        }
    }
    m_Unchanged = Entries();
    m_RecentUnchanged = RecentFilesInMenu();
}

bool COptionMgr_T::Save()
{
    const std::vector<platform::ini::IniEntry> mine = Entries();
    const std::vector<std::string> menu = RecentFilesInMenu();
    // The file is read once and written under its lock: another Quendral that writes it at the same
    // moment waits, so that neither write is made from what the file held before the other's.
    const platform::file::FileResult written =
        m_SysIni.Update([&](const platform::ini::IniSnapshot& file) { return EntriesToWrite(file, mine, menu); });
    if (!written) {
        // The message is the program's fixed text; the system's reason goes to stderr.
        std::fprintf(stderr, "Cannot write \"%s\": %s\n", m_SysIni.FileName().c_str(), written.reason.c_str());
        ShowErrorText(AppText(kStrSettingsWriteError));
        return false;
    }
    // What is in the file now is what the next save compares with.
    m_Unchanged = mine;
    m_RecentUnchanged = menu;
    return true;
}

std::vector<platform::ini::IniEntry> COptionMgr_T::EntriesToWrite(const platform::ini::IniSnapshot& file,
                                                                  const std::vector<platform::ini::IniEntry>& mine,
                                                                  const std::vector<std::string>& menu) const
{
    // Another Quendral may have written the file since this one read it: a preference this one
    // did not change since it read or wrote the file keeps what the file holds now, so that the
    // other one's change is not undone.
    std::vector<platform::ini::IniEntry> entries = mine;
    constexpr const char* kMissing = "\n";  // no value of a settings file holds a line break
    for (std::size_t i = 0; i < entries.size(); ++i) {
        platform::ini::IniEntry& entry = entries[i];
        if (i < m_Unchanged.size() && entry.value == m_Unchanged[i].value) {
            const std::string inFile = file.ReadString(entry.section, entry.key, kMissing);
            if (inFile != kMissing) {
                entry.value = inFile;
            }
        }
    }

    // The recent files: the list in the file now, with the projects this one closed since it read
    // or wrote the file moved to its end, as many as the menu holds.
    if (MainForm != nullptr) {
        // The menu is the list as read, less what went since, followed by what was closed since.
        std::size_t kept = 0;
        std::size_t inUnchanged = 0;
        while (kept < menu.size()) {
            while (inUnchanged < m_RecentUnchanged.size() && m_RecentUnchanged[inUnchanged] != menu[kept]) {
                ++inUnchanged;
            }
            if (inUnchanged == m_RecentUnchanged.size()) {
                break;
            }
            ++kept;
            ++inUnchanged;
        }
        // A file without a list of its own (made anew, or gone) gets this one's menu whole.
        const bool fileHasList = file.ReadString(kRecentFiles, "Count", kMissing) != kMissing;
        if (!fileHasList) {
            kept = 0;
        }
        std::vector<std::string> recent;
        for (const std::string& path : fileHasList ? RecentFilesInFile(file) : std::vector<std::string>()) {
            if (std::find(menu.begin() + static_cast<std::ptrdiff_t>(kept), menu.end(), path) == menu.end()) {
                recent.push_back(path);
            }
        }
        recent.insert(recent.end(), menu.begin() + static_cast<std::ptrdiff_t>(kept), menu.end());
        if (recent.size() > TMainFormModel::kMaxRecentFiles) {
            recent.erase(recent.begin(),
                         recent.begin() + static_cast<std::ptrdiff_t>(recent.size() - TMainFormModel::kMaxRecentFiles));
        }
        // The list is written with its length, so that it is read back whole at the next start.
        entries.push_back(platform::ini::IniEntry{kRecentFiles, "Count", std::to_string(recent.size())});
        for (std::size_t i = 0; i < recent.size(); ++i) {
            entries.push_back(platform::ini::IniEntry{kRecentFiles, std::to_string(i), recent[i]});
        }
    }
    // Every preference goes into the file in one replacement, so that the file never holds
    // some values of this save and some of an earlier one.
    return entries;
}

std::string COptionMgr_T::GetProjectsFolder() const
{
    const std::string folder = m_ProjectsFolder.empty() ? std::string("Projects") : m_ProjectsFolder;
    const std::filesystem::path path(folder);
    if (path.is_absolute()) {
        return folder;
    }
    return (std::filesystem::path(ProgramFolder()) / path).lexically_normal().string();
}

int COptionMgr_T::GetRecentCount() const
{
    return MainForm != nullptr ? static_cast<int>(MainForm->RecentFiles.size()) : m_RecentCount;
}

void COptionMgr_T::ShowPreferences()
{
    if (MainForm == nullptr || MainForm->PrefereDialog == nullptr) {
        return;
    }
    TPrefereFormValues values;
    const std::string shownProjectsFolder = GetProjectsFolder();
    values.LblDefPro = shownProjectsFolder;
    values.LBlEdtModulePath = m_BackupFolder;
    values.ChkAutoSave = m_AutoSave;
    values.SpinNum = m_AutoSavePeriod;
    values.RGBackup = m_Backup;
    values.ChkPromptOver = m_PromptOverWrite;
    values.ChkDispSign = m_DispSignInProg;
    values.RDCompileSave = m_CompileSave ? 1 : 0;
    values.ChkWorkspaceEnable = m_VirtualWorkspaceEnable;
    values.ChkWorkspaceSize = std::to_string(m_VirtualWorkspaceSize);
    values.ChkPrintCovePage = m_PrintCoverPage;
    values.LblEdtSuffix = m_Suffix;

    if (MainForm->PrefereDialog->ShowModal(values) != 1) {
        return;
    }
    // The one value that can be refused is checked before anything is taken back, so that the
    // preferences never end up half changed.
    int workspaceSize = 0;
    try {
        workspaceSize = platform::text::StrToInt(values.ChkWorkspaceSize);
    } catch (const platform::text::EConvertError& error) {
        ShowErrorText(error.what());
        return;
    }
    // The folder as the dialog showed it leaves the setting as it was (empty or relative stays so).
    if (values.LblDefPro != shownProjectsFolder) {
        m_ProjectsFolder = values.LblDefPro;
    }
    m_BackupFolder = values.LBlEdtModulePath;
    m_AutoSave = values.ChkAutoSave;
    m_AutoSavePeriod = values.SpinNum;
    ModelEvents().AutoSaveChanged(m_AutoSave, m_AutoSavePeriod);
    m_Backup = values.RGBackup;
    m_Suffix = values.LblEdtSuffix;
    m_PromptOverWrite = values.ChkPromptOver;
    m_DispSignInProg = values.ChkDispSign;
    m_CompileSave = values.RDCompileSave != 0;
    m_VirtualWorkspaceEnable = values.ChkWorkspaceEnable;
    m_VirtualWorkspaceSize = workspaceSize;
    m_PrintCoverPage = values.ChkPrintCovePage;
    // Written at once, so that a later crash does not lose them; exit writes them again.
    Save();
}
