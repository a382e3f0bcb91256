#pragma once

#include <string>
#include <vector>

namespace platform::serial {

// A serial device found on the machine; on-board UARTs (/dev/ttyS*) only count when hardware
// stands behind them (their sysfs "type" is not 0).
struct SerialDevice {
    std::string path;
    bool hasHardware = true;
};

// The port list in its fixed order: /dev/ttyS* with hardware, then /dev/ttyUSB*, then
// /dev/ttyACM*, each by number. Other paths are left out. "COMn" is entry n-1.
std::vector<std::string> OrderedPortPaths(const std::vector<SerialDevice>& devices);

// The serial devices of this machine (/dev and /sys/class/tty).
std::vector<SerialDevice> ScanSerialDevices(const std::string& devFolder = "/dev",
                                            const std::string& sysTtyFolder = "/sys/class/tty");

// The path a port name stands for: a name beginning with "/" is a path used as typed;
// "COMn" (any letter case) is the n-th entry of the list. Empty when there is no such port.
std::string PortPathForName(const std::string& name, const std::vector<std::string>& ports);

// The path of port number n (1 for COM1); empty when the list is shorter.
std::string PortPathForNumber(int number, const std::vector<std::string>& ports);

// What a chooser shows for port number n: "COM1  (/dev/ttyUSB0)".
std::string PortChooserLabel(int number, const std::string& path);

}  // namespace platform::serial
