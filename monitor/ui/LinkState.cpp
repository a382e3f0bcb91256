/*
 * Answers the monitor's questions about commands and link notifications by table-like switches
 * over plain values. Nothing is stored between calls, so a result holds only for the flags passed
 * in and must be asked for again when they change. The functions can be called in any order; only
 * RefusedWhileTransferring builds on another, ControllerCommandFor, so a new controller command
 * added there is refused during transfers too.
 */
#include "monitor/ui/LinkState.h"

#include "monitor/link/LinkSink.h"

namespace monitor::ui {

BarState BarStateFor(const LinkState& state)
{
    const bool idle = !state.downloading && !state.searching;
    BarState bar;
    bar.connectId = state.connected ? kIdDisconnect : kIdConnect;
    bar.connectChecked = state.connected;
    // Stop goes by the transfer alone, so a running rate search does not enable it.
    bar.stop = state.connected && state.downloading;
    bar.downloads = state.connected && idle;
    bar.touch = state.connected && !state.network && idle;
    // Unlike the downloads, this does not test idle: with connected and searching both set,
    // downloads is false but command3 is true.
    bar.command3 = !state.downloading && state.connected;
    bar.resetProgress = !state.downloading;
    return bar;
}

std::optional<MenuItemState> MenuItemStateFor(int command, const LinkState& state)
{
    // The connected flag is not consulted in this function, so these items stay enabled without a
    // connection.
    const bool idle = !state.downloading && !state.searching;
    switch (command) {
        case kCmdSearch:
            return MenuItemState{idle && !state.network, false};
        case kCmdRawSend:
        case kCmdCommand13:
        case kCmdSettings:
        case kCmdDateTime:
        case kCmdCommand8:
        case kCmdCommand9:
        case kCmdCommand2:
        case kCmdCommand7:
        case kCmdCommand3:
        case kCmdCommand5:
        case kCmdCommand0:
        case kCmdCommand1:
            return MenuItemState{idle, false};
        case kCmdHex:
            return MenuItemState{true, state.hex};
        case kCmdStatusBar:
            return MenuItemState{true, state.statusBarVisible};
        default:
            return std::nullopt;
    }
}

int ControllerCommandFor(int command)
{
    switch (command) {
        case kIdCommand3:
        case kCmdCommand3:
            return 3;
        case kCmdCommand0:
            return 0;
        case kCmdCommand1:
            return 1;
        case kCmdCommand2:
            return 2;
        case kCmdCommand5:
            return 5;
        case kCmdDateTime:
            return 6;
        case kCmdCommand7:
            return 7;
        case kCmdCommand8:
            return 8;
        case kCmdCommand9:
            return 9;
        case kCmdCommand13:
            return 13;
        default:
            // 0 is a real command, so "none" has to be negative and callers must compare with >=
            // 0.
            return -1;
    }
}

bool RefusedWhileTransferring(int command)
{
    switch (command) {
        case kIdUserDownload:
        case kIdUserDownloadFast:
        case kIdSysDownload:
        case kIdSysDownloadFast:
        case kIdTouchDownload:
        case kIdConnect:
        case kIdDisconnect:
        case kCmdRawSend:
        case kCmdSearch:
        case kCmdSettings:
        case kCmdOpen:
            return true;
        default:
            // kCmdDateTime maps to 6 and is refused; kIdStop and kCmdHex map to -1 and stay usable
            // during a transfer.
            return ControllerCommandFor(command) >= 0;
    }
}

LinkReaction ReactionFor(unsigned wParam)
{
    using namespace monitor::link;
    // Tested before the switch because the remaining bits carry the position, so a progress value
    // varies and cannot be matched as one case.
    if ((wParam & kPostProgressBit) != 0) {
        return LinkReaction::Progress;
    }
    switch (wParam) {
        case kPostBytesWaiting:
            return LinkReaction::AppendBytes;
        case kPostCtsChanged:
        case kPostDsrChanged:
            return LinkReaction::SignalReady;
        case kPostTransferDone:
            return LinkReaction::TransferDone;
        case kPostSearchRate:
            return LinkReaction::SearchRate;
        case kPostStopSearch:
            return LinkReaction::StopSearch;
        case kPostSearchFailed:
            return LinkReaction::SearchFailed;
        case kPostSearchFound:
            return LinkReaction::SearchFound;
        case kPostTransferBegins:
            return LinkReaction::TransferBegins;
        case kPostTransferStage:
            return LinkReaction::Stage;
        case kPostTransferFailed:
            return LinkReaction::TransferFailed;
        default:
            return LinkReaction::Nothing;
    }
}

}  // namespace monitor::ui
