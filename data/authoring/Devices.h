#pragma once

// The hardware Quendral ships: host definitions ("QuarvDB/Host<n>.hst"), card files
// ("InterModules/InterObject<n>.IMC") and the network-object library ("QuarvDB/NetObject.txt").

#include <string>
#include <vector>

namespace qdata {

// Drag kinds of the library items (the first two characters of an accept string).
inline constexpr int kKindHost = 1;
inline constexpr int kKindNetObject = 2;
inline constexpr int kKindCard = 4;
inline constexpr int kKindIRDevice = 5;
inline constexpr int kKindSerialDevice = 6;
inline constexpr int kKindNetDevice = 7;

// One "SubObject": a relay (identifier 0) or a port (identifier 1) of port type 0 serial,
// 1 infrared, 2 RF.
struct SubObjectDef {
    int id = 1;
    int type = 0;
    std::string deviceName;
    std::string slot;
    int imageId = 0;
    int treeImageId = 0;
    std::string acceptStr;
    std::string band, data, stop, parity, commStd, hw, sw, rf;
};

// A card ("Object") or a network-object record: both carry the same attributes.
struct DeviceDef {
    int id = 0;  // card: the class identifier or the card's own number; network object: record ID
    std::string deviceName;
    int portCout = 0;
    std::string acceptStr;
    int type = 1;
    int imageId = 0;
    int slot = 0;  // cards
    bool hasForm = true;
    int treeImageId = 0;
    int ownSymbol = 0;  // type 2: the device symbol "Logic<n>.CMX"
    std::vector<SubObjectDef> subObjects;
    std::string hint;
    int libraryImage = 0;  // picture of its library entry
};

struct HostDef {
    int number = 0;  // n of "Host<n>.hst"
    int id = 0;      // the host type
    std::string deviceName;
    int portCout = 0;
    int openSlots = 0;
    std::string hint;
    int libraryImage = 0;
    // Picture size and look.
    int width = 0;
    int height = 0;
};

const std::vector<HostDef>& Hosts();
// The port cards that plug into open slots, by card number (InterObject<number>.IMC).
struct CardFile {
    int number = 0;
    DeviceDef card;
};
const std::vector<CardFile>& Cards();
// The network-object library records, by record ID.
const std::vector<DeviceDef>& NetObjects();

// The picture file of a host, in the data folder.
std::string HostPictureName(const HostDef& host);

std::string HostPath(const HostDef& host);
std::string HostText(const HostDef& host);
std::string CardPath(const CardFile& card);
std::string CardText(const CardFile& card);
std::string NetObjectLibraryPath();
std::string NetObjectLibraryText();

// Every image number the devices name (module-window icons and tree images).
std::vector<int> DeviceImageIds();

// The pictures of the Configure System page (the main window's host image list): picture 0 at the
// network area's corner and one per ImageID that the hosts' objects, the cards, the network
// objects and their ports and relays name, in ascending order without repeats.
std::vector<int> HostImageIds();

}  // namespace qdata
