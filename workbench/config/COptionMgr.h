#pragma once

#include "platform/ini/IniFile.h"

#include <array>
#include <string>
#include <vector>

// The workbench's preferences, kept in the settings file beside the program (its path with the
// extension ".INI"). Every preference is read when the object is made and written when it goes
// and when the preferences dialog's OK takes them. Several Quendral windows may share the file:
// a write keeps what the file holds for every preference this one did not change. It also
// carries the flag that is set while a project file is read.
class COptionMgr_T {
public:
    // Reads every preference; a missing file or key gives the default.
    COptionMgr_T();
    COptionMgr_T(const COptionMgr_T&) = delete;
    COptionMgr_T& operator=(const COptionMgr_T&) = delete;
    // Writes every preference.
    virtual ~COptionMgr_T();

    // Reads the sections Folders, Suffix, Prompt, AutoSave and RecentFiles. The recent files
    // "0" to Count - 1 that are not empty join the main window's recent-files menu in that order.
    void Load();
    // Writes Folders, Suffix, Prompt, AutoSave (startRun, Auto, Period, Backup), then RecentFiles:
    // Count and one key per recent file. A preference that this object did not change since it
    // last read or wrote the file is written as the file holds it now (another Quendral may have
    // changed it meanwhile). The recent files are the file's list now, with the projects this
    // one's menu gained since moved to its end, at most as many as the menu holds. The file is
    // read once and written under its lock (IniFile::Update), so that two Quendral windows
    // writing at the same moment keep each other's changes. A failed
    // write shows string 117; the preferences stay in memory. False when a write failed.
    bool Save();

    // The preferences dialog (MainForm->PrefereDialog). On OK the values are taken back, the
    // auto-save timer follows them and the file is written (Save); a virtual workspace size that
    // is not an integer takes nothing back and tells the user.
    void ShowPreferences();

    // The folder the open and save dialogs start in. The setting may be empty (the program
    // folder's "Projects"), relative to the program folder (as the shipped settings file has it,
    // so that a moved or installed program finds its own folder) or absolute (a user's choice,
    // kept as it was made).
    std::string GetProjectsFolder() const;
    const std::string& GetBackupFolder() const { return m_BackupFolder; }
    int GetBackup() const { return m_Backup; }
    bool GetAutoSave() const { return m_AutoSave; }
    int GetAutoSavePeriod() const { return m_AutoSavePeriod; }
    // The length of the recent-files list.
    int GetRecentCount() const;
    bool GetStartRun() const { return m_StartRun; }
    void SetStartRun(bool startRun) { m_StartRun = startRun; }
    void SetLoading(bool loading) { m_Loading = loading; }
    bool IsLoading() const { return m_Loading; }

private:
    // The preferences as Save writes them (all but the recent files).
    std::vector<platform::ini::IniEntry> Entries() const;
    // The non-empty recent files "0" to Count - 1 of the file as read.
    static std::vector<std::string> RecentFilesInFile(const platform::ini::IniSnapshot& file);
    // What Save writes, made from `mine` (Entries()) and the menu's recent files against the
    // file as it was read under its lock.
    std::vector<platform::ini::IniEntry> EntriesToWrite(const platform::ini::IniSnapshot& file,
                                                        const std::vector<platform::ini::IniEntry>& mine,
                                                        const std::vector<std::string>& menu) const;
    // The paths of the main window's recent-files menu, in menu order.
    std::vector<std::string> RecentFilesInMenu() const;

    platform::ini::IniFile m_SysIni;
    // The preferences and the menu's recent files as they were when the file was last read or
    // written here: what differs from them now was changed by this program.
    std::vector<platform::ini::IniEntry> m_Unchanged;
    std::vector<std::string> m_RecentUnchanged;
    std::string m_GraphicsFolder;
    std::string m_ProjectsFolder;
    std::string m_BackupFolder;
    bool m_PromptOverWrite = true;
    bool m_DispSignInProg = true;
    bool m_CompileSave = true;
    bool m_VirtualWorkspaceEnable = true;
    int m_VirtualWorkspaceSize = 1;
    bool m_PrintCoverPage = true;
    bool m_NotCompleteNotCompile = true;
    std::array<std::string, 5> m_Suffix;
    bool m_StartRun = true;
    int m_RecentCount = 0;  // as read; the menu holds the list itself
    bool m_AutoSave = true;
    int m_AutoSavePeriod = 0;
    int m_Backup = 1;
    bool m_Loading = false;
};

// The one preferences object; made first and deleted late by the project manager.
extern COptionMgr_T* g_pOptionMgr;
