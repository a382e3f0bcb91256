#pragma once

// Numbers of Seldrun's texts in its string tables (HalvexEN.strings, HalvexCN.strings) beyond
// those of the link (monitor/link/SeldrunStrings.h). Menu items and tooltips use their
// command and control numbers.

inline constexpr int kStrTitle = 57344;
inline constexpr int kStrSocketFailed = 59394;
inline constexpr int kStrDownloadQuestion = 59396;  // "%1" stands for the file
inline constexpr int kStrDownloadCaption = 59397;
inline constexpr int kStrLabelHostNet = 59398;
inline constexpr int kStrLabelPortSerial = 59399;
inline constexpr int kStrLabelTcpNet = 59400;
inline constexpr int kStrLabelRateSerial = 59401;
inline constexpr int kStrPaneIndicator = 32792;

// Our texts for the failure codes of a transfer.
inline constexpr int kStrFailNotReady = 61001;
inline constexpr int kStrFailHandshake = 61003;
inline constexpr int kStrFailAborted = 61008;
inline constexpr int kStrFailTimeout = 61009;
inline constexpr int kStrFailWrite = 61010;
inline constexpr int kStrFailCompletion = 61011;
inline constexpr int kStrFailAcknowledge = 61020;
inline constexpr int kStrFailOther = 61099;            // "%1": the code in hexadecimal
inline constexpr int kStrBytesSent = 61050;            // "%1": the count
inline constexpr int kStrNotConfirmed = 61051;         // a program
inline constexpr int kStrTouchNotConfirmed = 61057;    // a touch-panel base file
inline constexpr int kStrFileNotConfirmed = 61058;     // a file sent unchanged
inline constexpr int kStrProbeUnanswered = 61059;      // a download's probe had no answer
inline constexpr int kStrAnnouncementRefused = 61063;  // a download's announcement was not confirmed
inline constexpr int kStrLineNotOpen = 61064;          // a download found the line not open
inline constexpr int kStrLineBusy = 61068;             // a start met another exchange under way
inline constexpr int kStrSettingsAfterTransfer = 61065;
inline constexpr int kStrLinesSaved = 61066;        // "%1": the line count, "%2": the file
inline constexpr int kStrOlderLinesLeft = 61067;    // "%1": the line limit of the display
inline constexpr int kStrDownloadComplete = 61052;  // "%1": the count
inline constexpr int kStrSaveFailed = 61053;        // "%1": the reason
inline constexpr int kStrViewTooLarge = 61054;
inline constexpr int kStrOpenFailed = 61055;  // "%1": the file, "%2": the reason
inline constexpr int kStrRunningNoAnswer = 61060;
inline constexpr int kStrPathTooLong = 61061;
inline constexpr int kStrInstanceFolder = 61062;  // "%1": the reason
inline constexpr int kStrSettingsInMemory = 61070;
inline constexpr int kStrDownloadStarting = 61071;  // "%1": the file
inline constexpr int kStrFileNotSent = 61072;       // "%1": the file, "%2": why it was not read

// Menus.
inline constexpr int kStrMenuFile = 61100;
inline constexpr int kStrMenuController = 61101;
inline constexpr int kStrMenuView = 61102;
inline constexpr int kStrMenuHelp = 61103;
// Status tips of the controller commands: "%1" stands for the command's bytes.
inline constexpr int kStrCommandTip = 61104;
inline constexpr int kStrDateTimeTip = 61105;

// The connection settings dialog.
inline constexpr int kStrSettingsCaption = 61200;
inline constexpr int kStrSettingsNetwork = 1011;
inline constexpr int kStrSettingsChangeRate = 1010;
inline constexpr int kStrOk = 61201;
inline constexpr int kStrCancel = 61202;

// The about box.
inline constexpr int kStrAboutCaption = 61300;
inline constexpr int kStrAboutText = 61301;
