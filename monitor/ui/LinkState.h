#pragma once

// What the monitor shows of the link, as pure functions of the link's flags: the command
// bar's buttons, the menu items' enabling and the reaction to each link notification.

#include <cstdint>
#include <optional>

namespace monitor::ui {

// Control and command numbers of Seldrun's windows.
inline constexpr int kIdUserDownload = 1000;
inline constexpr int kIdSysDownload = 1001;
inline constexpr int kIdStop = 1002;
inline constexpr int kIdCommand3 = 1003;
inline constexpr int kIdConnect = 1004;
inline constexpr int kIdTouchDownload = 1005;
inline constexpr int kIdDisconnect = 1006;
inline constexpr int kIdUserDownloadFast = 1016;
inline constexpr int kIdSysDownloadFast = 1017;

inline constexpr int kCmdHex = 32772;
inline constexpr int kCmdSearch = 32773;
inline constexpr int kCmdClear = 32774;
inline constexpr int kCmdRawSend = 32775;
inline constexpr int kCmdCommand13 = 32779;
inline constexpr int kCmdSettings = 32780;
inline constexpr int kCmdLanguage = 32781;
inline constexpr int kCmdDateTime = 32782;
inline constexpr int kCmdCommand8 = 32783;
inline constexpr int kCmdCommand9 = 32784;
inline constexpr int kCmdCommand2 = 32785;
inline constexpr int kCmdCommand7 = 32786;
inline constexpr int kCmdCommand3 = 32787;
inline constexpr int kCmdCommand5 = 32788;
inline constexpr int kCmdCommand0 = 32789;
inline constexpr int kCmdCommand1 = 32790;
inline constexpr int kCmdStatusBar = 59393;
inline constexpr int kCmdOpen = 57601;
inline constexpr int kCmdSaveAs = 57604;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdAbout = 57664;

struct LinkState {
    bool connected = false;
    bool network = false;
    bool downloading = false;
    bool searching = false;
    bool hex = false;
    bool statusBarVisible = true;
};

// The command bar after UpdateStatus.
struct BarState {
    int connectId = kIdConnect;  // 1006 while connected
    bool connectChecked = false;
    bool stop = false;
    bool downloads = false;      // 1000, 1016, 1001, 1017
    bool touch = false;          // 1005
    bool command3 = false;       // 1003
    bool resetProgress = false;  // hide the progress bar and set it to 0
};

BarState BarStateFor(const LinkState& state);

struct MenuItemState {
    bool enabled = true;
    bool checked = false;
};

// The state of a menu item; nullopt for an item that keeps its default (enabled, no check).
std::optional<MenuItemState> MenuItemStateFor(int command, const LinkState& state);

// The controller command a menu or bar command sends (SendCommand's index), or -1.
int ControllerCommandFor(int command);

// True for the commands that start or change a transfer, the connection or the line: they
// are refused while a transfer runs.
bool RefusedWhileTransferring(int command);

enum class LinkReaction {
    AppendBytes,
    SignalReady,
    TransferDone,
    SearchRate,
    StopSearch,
    SearchFailed,
    SearchFound,
    TransferBegins,
    Stage,
    TransferFailed,
    Progress,
    Nothing,
};

LinkReaction ReactionFor(unsigned wParam);

// The progress position (0 to 1000) of a progress notification.
inline int ProgressPosition(unsigned wParam)
{
    return static_cast<int>(wParam & 0x7FFFFFFFu);
}

}  // namespace monitor::ui
