// Writing the host element "CONTROL" with its cards and network objects, and reading it back.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/xml/XmlDocument.h"
#include "tests/support/BytesEqual.h"

using namespace devicetest;

namespace {

// Saves a loaded host as XML and compares the text byte for byte, so attribute order, line ends
// and escaping all count. The tests load a definition from the fixture's folder, SavedHost lets
// the host write itself into a fresh document in memory, and the result is compared with a fixed
// text or with an earlier save.
class HostSaveTest : public DeviceTest {
protected:
    std::string SavedHost()
    {
        platform::xml::XmlDocument doc;
        doc.SetDocToDeclaration();
        Host()->Save(&doc);
        return doc.ToText();
    }
};

// Attributes in the definition stand in another order than they are written; the element with
// ID 7 makes no card and is not written back.
const char* const kChildren =
    "<NetObject HasForm=\"1\" NetID=\"4\" ID=\"3\" DeviceName=\"Keypad\" AcceptStr=\"04001\" ImageID=\"1\" "
    "PortCout=\"2\" TreeImageID=\"7\" Caption=\"Ignored\"/>\r\n"
    "<Object ID=\"0\" DeviceName=\"Card &amp; Co\" type=\"1\" slot=\"1\" ImageID=\"3\" HasForm=\"1\" PortCout=\"4\" "
    "TreeImageID=\"5\"/>\r\n"
    "<Object ID=\"7\" DeviceName=\"Unknown\"/>\r\n"
    "<Object ID=\"1\" DeviceName=\"Open\" AcceptStr=\"03005\" slot=\"9\"/>\r\n";

// What kChildren turns into: the cards come before the network object although it stands first
// there, attributes left out are written as 0 or as an empty string, and Caption repeats
// DeviceName, so "Ignored" is gone.
const char* const kSaved =
    "<?xml version=\"1.0\"?>\r\n"
    "<CONTROL ID=\"0\" DeviceName=\"Host A\" PortCout=\"8\" AcceptStr=\"01000001\" AcceptNetStr=\"02003006\" "
    "ImageName=\"host.bmp\">\r\n"
    "<Object ID=\"0\" DeviceName=\"Card &amp; Co\" PortCout=\"4\" AcceptStr=\"\" type=\"1\" ImageID=\"3\" slot=\"1\" "
    "HasForm=\"1\" TreeImageID=\"5\" Caption=\"Card &amp; Co\"/>\r\n"
    "<Object ID=\"1\" DeviceName=\"Open\" PortCout=\"0\" AcceptStr=\"03005\" type=\"0\" ImageID=\"0\" slot=\"9\" "
    "HasForm=\"0\" TreeImageID=\"0\" Caption=\"Open\"/>\r\n"
    "<NetObject ID=\"3\" DeviceName=\"Keypad\" PortCout=\"2\" AcceptStr=\"04001\" type=\"0\" ImageID=\"1\" "
    "NetID=\"4\" HasForm=\"1\" TreeImageID=\"7\" Caption=\"Keypad\"/>\r\n"
    "</CONTROL>\r\n";

TEST_F(HostSaveTest, WritesTheHostItsCardsAndItsNetworkObjects)
{
    LoadHost(kChildren);
    testsupport::ExpectBytesEqual(kSaved, SavedHost());
}

TEST_F(HostSaveTest, SavedHostReadsBackToTheSameBytes)
{
    LoadHost(kChildren);
    const std::string saved = SavedHost();
    // Without this the old host could pass for the one read back.
    g_pProject->Clear();
    // The text is cut to begin at the host element, leaving out the XML declaration. The 5 only
    // picks the definition: the element keeps its ID 0, or the bytes would differ.
    WriteHostDefinition(5, saved.substr(saved.find("<CONTROL")));
    g_pProject->LoadHostDefinition(5);
    ASSERT_NE(Host(), nullptr);
    testsupport::ExpectBytesEqual(saved, SavedHost());
}

TEST_F(HostSaveTest, HostWithoutChildrenIsOneElementAndNothingIsWrittenWithoutADocument)
{
    LoadHost();
    testsupport::ExpectBytesEqual(
        "<?xml version=\"1.0\"?>\r\n"
        "<CONTROL ID=\"0\" DeviceName=\"Host A\" PortCout=\"8\" AcceptStr=\"01000001\" AcceptNetStr=\"02003006\" "
        "ImageName=\"host.bmp\"/>\r\n",
        SavedHost());
    // There is no result to compare here; the call just has to return.
    Host()->Save(nullptr);
}

}  // namespace
