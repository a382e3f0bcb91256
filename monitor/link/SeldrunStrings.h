#pragma once

// Seldrun's texts looked up by number. LoadSeldrunStrings fills the program's table
// (platform::ui::AppStrings()) once at start-up with the texts of the chosen language
// (0 English, any other value Chinese); tests call it too.

inline constexpr int kStrLinkConnected = 59402;     // first part of the status of a connected link
inline constexpr int kStrLinkNotConnected = 59403;  // status of a link that is not connected
inline constexpr int kStrNetStatusHost = 59404;     // network status: before the host
inline constexpr int kStrNetStatusPort = 59405;     // network status: before the port
inline constexpr int kStrNetConnectFailed = 59406;  // a network connection failed
inline constexpr int kStrInfoCaption = 59407;       // caption of the information messages
inline constexpr int kStrSearchNoRate = 59408;      // the rate search found no rate
inline constexpr int kStrTransferRunning = 59409;   // refused: a transfer runs
inline constexpr int kStrNoAnswerSearch = 59410;    // serial probe without answer: search?
inline constexpr int kStrNetNoAnswer = 59411;       // network probe without answer
inline constexpr int kStrPortBusy = 59412;          // the port is held or access is denied
inline constexpr int kStrPortMissing = 59413;       // the port does not exist
// Status of a network link whose transfer's connection was dropped; the next command reconnects.
inline constexpr int kStrNetReconnectPending = 61056;

void LoadSeldrunStrings(int language = 0);
