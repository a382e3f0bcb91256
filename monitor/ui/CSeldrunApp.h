#pragma once

// Seldrun's application object: the command line, the language's string table, the
// per-user settings and the window pointers the other windows reach each other through.

#include "monitor/link/ProgramFrame.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/StringTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QStatusBar;

namespace platform::instance {
class SingleInstance;
}

namespace monitor::ui {

class CBitmapButtonEx;
class CMainFrame;
class CSeldrunView;
class CTextProgressCtrl;

inline constexpr char kStringsEnglish[] = "HalvexEN.strings";
inline constexpr char kStringsChinese[] = "HalvexCN.strings";
inline constexpr char kSettingsFile[] = "Pravelk/Ostrabel/Seldrun.ini";
inline constexpr char kSettingsSection[] = "Settings";

class CSeldrunApp {
public:
    // `programFolder` holds the string tables; `settingsPath` is the settings file (empty: the
    // settings are kept in memory).
    CSeldrunApp(std::string programFolder, std::string settingsPath);
    ~CSeldrunApp();

    // The target flag of the command line: argument 2 as a decimal number; missing or not a
    // number gives 0.
    static int ParseTargetFlag(int argc, const char* const* argv);

    // Reads the language and loads its table; 0 when no table could be loaded at all.
    int LoadLanguage();
    // Loads the table of a language into the program's string table; 1 on success. A failure
    // shows a message and keeps the table in use.
    int LoadResourceLibrary(int language);
    // Creates the document, frame and view, shows the frame and runs the view's initial
    // update (which downloads `file` when one is given). A file that cannot be opened is
    // reported and gives null (the program ends). With `instance`, the files later copies hand
    // over reach the window from before that download on, so that one handed over while it
    // starts waits for it instead of being lost.
    // With `identity` (which file the starter compiled), another file at the path is refused as
    // one that cannot be opened.
    CMainFrame* CreateMainWindow(const std::string& file, platform::instance::SingleInstance* instance = nullptr,
                                 std::optional<monitor::link::ProgramIdentity> identity = std::nullopt);
    // The second copy's side of the start: hands `file` and `flag` to the copy running with
    // `instanceFolder`. A relative `file` is handed over made absolute against this copy's current
    // folder, as typed (the running copy reads it from another folder; platform::file::
    // AbsolutePathFromHere). The exit code: 0 once the running copy acknowledged; 1 after a message
    // when the current folder is not known or is another user's folder he may have moved since,
    // the path is too long or the running copy did not answer.
    // `identity`, when given, goes with the file, so that the running copy sends no other file.
    static int HandOverToRunning(const std::string& instanceFolder, const std::string& file, int flag,
                                 int waitMs = 5000,
                                 std::optional<monitor::link::ProgramIdentity> identity = std::nullopt);
    // The identity of the command line: argument 3 as "DEVICE:INODE"; none when missing or not so.
    static std::optional<monitor::link::ProgramIdentity> ParseIdentity(int argc, const char* const* argv);
    // Without a settings path (no home folder) the settings live in memory for this run only:
    // says so in a warning box. True when it warned.
    bool WarnIfSettingsInMemory();
    // Writes the language when this process changed it, and closes the window.
    void ExitInstance();

    const std::string& ProgramFolder() const { return m_programFolder; }
    const std::string& SettingsPath() const { return m_settingsPath; }
    platform::ini::SettingsStore& Settings() { return *m_settings; }

    // Window pointers (not owned: the frame's children).
    CTextProgressCtrl* m_pProgress = nullptr;
    CSeldrunView* m_pView = nullptr;
    std::map<int, CBitmapButtonEx*> m_buttons;  // by the control number at creation
    QStatusBar* m_pStatusBar = nullptr;
    QLabel* m_pStatusPane = nullptr;
    CMainFrame* m_pMainFrame = nullptr;  // owned (deleted by ExitInstance or the destructor)

    // The machine's serial ports for the link (null: scanned; tests give a fixed list).
    std::function<std::vector<std::string>()> portList;

    // The file given at the start, held open from then on for its download (the view takes it).
    std::unique_ptr<monitor::link::HeldProgramFile> m_startFile;
    std::string m_initialName;  // initial name of the open-file dialogs
    int m_targetFlag = 0;
    int m_language = 0;
    bool m_tableLoaded = false;

private:
    std::string m_programFolder;
    std::string m_settingsPath;
    std::unique_ptr<platform::ini::SettingsStore> m_settings;
    // The language the settings held when read (-1: not read): another copy of Seldrun may have
    // written its own since, which this one keeps unless it switched.
    std::int64_t m_storedLanguage = -1;
};

}  // namespace monitor::ui
