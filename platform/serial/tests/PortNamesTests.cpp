/*
 * Checks how serial devices become numbered COM ports. OrderedPortPaths turns a device list into
 * an ordered path list, and the lookups then take a port's position in it, counted from 1, as its
 * number. The last test feeds the ordering from ScanSerialDevices, run on a temporary folder
 * instead of the real devices.
 */
#include "platform/serial/PortNames.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace platform::serial;

TEST(PortNames, DeviceListsGiveComNumbersInTheFixedOrder)
{
    struct Case {
        const char* name;
        std::vector<SerialDevice> devices;
        std::vector<std::string> ports;
    };
    // The flag decides whether a device is listed, so ttyS1 with false is dropped. Input order
    // does not count, and ttyUSB2 precedes ttyUSB10, which a plain string comparison would
    // reverse.
    const std::vector<Case> cases = {
        {"laptop with one adapter",
         {{"/dev/ttyS0", false}, {"/dev/ttyS1", false}, {"/dev/ttyUSB0", true}},
         {"/dev/ttyUSB0"}},
        {"PC with an on-board port and an adapter",
         {{"/dev/ttyUSB0", true}, {"/dev/ttyS0", true}, {"/dev/ttyS1", false}},
         {"/dev/ttyS0", "/dev/ttyUSB0"}},
        {"families in order, numbers compared as numbers",
         {{"/dev/ttyACM0", true},
          {"/dev/ttyUSB10", true},
          {"/dev/ttyUSB2", true},
          {"/dev/ttyS3", true},
          {"/dev/ttyS12", true}},
         {"/dev/ttyS3", "/dev/ttyS12", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0"}},
        {"other devices are not ports",
         {{"/dev/tty0", true}, {"/dev/ttyUSBx", true}, {"/dev/pts/3", true}, {"/dev/ttyACM1", true}},
         {"/dev/ttyACM1"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> ports = OrderedPortPaths(c.devices);
        EXPECT_EQ(ports, c.ports);
        for (std::size_t i = 0; i < ports.size(); ++i) {
            EXPECT_EQ(PortPathForName("COM" + std::to_string(i + 1), ports), ports[i]);
            EXPECT_EQ(PortPathForNumber(static_cast<int>(i + 1), ports), ports[i]);
        }
        // One past the last port gives an empty path; for an empty list that is already COM1.
        EXPECT_EQ(PortPathForName("COM" + std::to_string(ports.size() + 1), ports), "");
    }
}

TEST(PortNames, NamesAndTypedPaths)
{
    const std::vector<std::string> ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    struct Case {
        const char* name;
        const char* path;
    };
    // COM numbers resolve through the list, while a typed /dev/ path comes back as it is even when
    // the list lacks it. A bare ttyS0 is neither and gives nothing.
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com2", "/dev/ttyUSB0"},
        {"COM3", ""},
        {"COM0", ""},
        {"COM", ""},
        {"COMx", ""},
        {"ttyS0", ""},
        {"/dev/serial/by-id/usb-Maker_Adapter-if00-port0", "/dev/serial/by-id/usb-Maker_Adapter-if00-port0"},
        {"/dev/pts/7", "/dev/pts/7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortPathForName(c.name, ports), c.path) << c.name;
    }
    EXPECT_EQ(PortChooserLabel(1, "/dev/ttyUSB0"), "COM1  (/dev/ttyUSB0)");
}

TEST(PortNames, ScanReadsTheDeviceFolderAndTheUartTypes)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    const auto top = std::filesystem::temp_directory_path() / ("port_scan_" + std::to_string(::getpid()));
    std::filesystem::create_directories(top / "dev");
    for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "tty1", "null"}) {
        std::ofstream(top / "dev" / name).put('\0');
    }
    // ttyS1, whose type is 0, must vanish from the result, while the USB and ACM ports are listed
    // without any type entry.
    std::filesystem::create_directories(top / "sys" / "ttyS0");
    std::filesystem::create_directories(top / "sys" / "ttyS1");
    std::ofstream(top / "sys" / "ttyS0" / "type") << "4\n";
    std::ofstream(top / "sys" / "ttyS1" / "type") << "0\n";

    const auto ports = OrderedPortPaths(ScanSerialDevices((top / "dev").string(), (top / "sys").string()));
    // EXPECT rather than ASSERT, so that the folder is still removed after a mismatch.
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"}));
    std::filesystem::remove_all(top);
}
