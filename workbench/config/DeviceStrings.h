#pragma once

#include <string>
#include <vector>

// The string-table texts of the device objects (host, cards, network objects) and the system
// tree. LoadDeviceStrings adds them to the program's table; LoadConfigStrings calls it.

inline constexpr int kStrResourceMissing = 111;
inline constexpr int kStrReplace = 112;
inline constexpr int kStrConfigurationManager = 113;
inline constexpr int kStrDelete = 116;
inline constexpr int kStrNetModuleFileMissing = 118;
inline constexpr int kStrHostFileMissing = 120;
inline constexpr int kStrHostInitError = 124;
inline constexpr int kStrInterObjectFileMissing = 127;
inline constexpr int kStrNetIDPickList = 129;
inline constexpr int kStrIRFileMissing = 130;
inline constexpr int kStrNetworkModules = 138;

// The caption of the system tree's first node while the project has no host.
inline constexpr const char* kEmptySystemCaption = "Drop Quendral Here or Double-Click to Select from a List";

void LoadDeviceStrings();

// The NetIDs a network object may be given: 0x04 to 0xFC without 0x80 and 0x90 (the values of
// the NetID pick list, string 129). 0xFD and 0xFE belong to the two fixed network objects.
bool IsSelectableNetID(int netId);
// The selectable NetIDs in ascending order.
std::vector<int> NetIDPickValues();
