#pragma once

// The designer's application object: its settings file "Wispel.ini" beside the program and the
// values read from it, the window-layout settings with the visual-style id, and the designer
// state (zoom, export flag, modes, previews) that the frame, the canvas and the widgets share.
// One instance lives for the whole run; TheApp() finds it.

#include "pages/model/ProjectState.h"
#include "platform/ini/IniFile.h"

#include <QString>

#include <memory>
#include <string>

class QSettings;

namespace pages::designer {

// Visual-style command ids; 215 is the look a start uses unless the user picked another.
inline constexpr int FirstLookId = 210;
inline constexpr int LastLookId = 218;
inline constexpr int DefaultLookId = 215;

class CPaldrinApp {
public:
    // iniPath: the settings file. layoutFile: where the window layout and the style id are
    // kept; empty means the user's settings of the suite (QSettings with our own names).
    explicit CPaldrinApp(std::string iniPath = DefaultIniPath(), QString layoutFile = {});
    ~CPaldrinApp();
    CPaldrinApp(const CPaldrinApp&) = delete;
    CPaldrinApp& operator=(const CPaldrinApp&) = delete;

    // The program's own path followed by ".ini" ("Wispel.ini" beside the program).
    static std::string DefaultIniPath();

    // Start-up: reads [INFO] Version and Brand and adds the two brand screen-size names.
    void InitInstance();

    // The style id of this run: "ApplicationLook" (default 215). Anything but 215 is written
    // back as 215 at once, so the next start shows 215 unless a style is picked again.
    int ReadLook();
    // A style was picked: it becomes the current id and is stored.
    void StoreLook(int lookId);
    int m_nLook = DefaultLookId;

    // The layout settings (window state and geometry, "ApplicationLook").
    std::unique_ptr<QSettings> LayoutSettings() const;

    // The designer state every window reads.
    model::DesignerState& State() { return model::Designer(); }

    platform::ini::IniFile& IniFile() { return m_iniFile; }
    const std::string& Version() const { return m_version; }
    const std::string& Brand() const { return m_brand; }
    // [INFO] Web (read at start-up): the maker's web page; empty disables the web command.
    std::string WebAddress() const;

    // "help.pdf" in the program's folder, opened by the desktop; a missing file, or one that no
    // program could be started for, is told in a message box.
    void OpenHelp() const;
    void OpenWeb() const;

    // After a project is closed: zoom 0.6 and every mode and preview off (zoom-all and the
    // progress-window flag stay).
    void ResetDesignerState();

private:
    platform::ini::IniFile m_iniFile;
    QString m_layoutFile;
    std::string m_version;
    std::string m_brand;
    std::string m_web;
};

// The running application object, or null.
CPaldrinApp* TheApp();

}  // namespace pages::designer
