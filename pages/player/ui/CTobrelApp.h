#pragma once

// The player's start-up and shut-down: one player per user, the settings read from the ini
// file beside the program, the window with its view, and the settings written back at the end.

#include "pages/player/PlayerSettings.h"
#include "pages/player/ui/SingleInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace pages::player::ui {

class CMainFrame;

class CTobrelApp {
public:
    // The ini file beside the program, or the one given.
    CTobrelApp();
    explicit CTobrelApp(const std::string& iniPath);
    ~CTobrelApp();

    // The arguments' bytes as the program got them (the first is the program). False when another
    // player of this user runs: it was asked to come to the front, and this one ends (code 0)
    // without reading or writing its settings. Otherwise the window is shown once the start
    // page is (or at once, centred, when there is no project to show).
    bool InitInstance(const std::vector<std::string>& arguments);
    // Writes the settings; a failure is written to stderr. Returns the program's exit code.
    int ExitInstance();

    CMainFrame* GetFrame() const { return m_frame.get(); }
    CIniFile& GetIniFile() { return m_ini; }

private:
    CIniFile m_ini;
    SingleInstance m_instance;
    std::unique_ptr<CMainFrame> m_frame;
};

// The program: a QApplication around CTobrelApp.
int RunTobrel(int argc, char** argv);

}  // namespace pages::player::ui
