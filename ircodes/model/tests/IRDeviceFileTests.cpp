/*
 * Exercises reading, writing and resetting a device against real files in a temporary folder. Most
 * tests build a device with SampleDevice or a file text with DeviceText, pass it through
 * SaveIRDevice or ReadIRDevice, and compare the bytes or the fields that come out. Refusal tests
 * start from a filled device, so that a partial read would show as a changed field. The expected
 * texts spell out the file format down to its attribute order and CR LF line ends, so a change in
 * the writer's layout shows up here first.
 */
#include "ircodes/model/IRDeviceFile.h"

#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace ircodes::model;
using testsupport::TempDataFolder;

// Binary mode keeps CR LF as it is on disk, which the byte comparisons depend on. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A device with a header and two functions, one learned and one without code.
std::unique_ptr<IRDevice> SampleDevice()
{
    auto device = std::make_unique<IRDevice>();
    // The reset gives every table entry its empty values, so the second function below needs only
    // a name and keeps "None" as its verify code.
    ResetIRDevice(*device);
    device->Header.MfgName = "Lumora";
    device->Header.DeviceName = "Projector";
    device->Header.Model = "P-7";
    device->Header.IRUID = "202703051407095";
    device->Header.Common = "first line\r\nsecond line";
    device->Header.SaveDate = "2027-03-05";
    device->FuncCount = 2;
    // The name holds an ampersand and a quotation mark so that saving has to escape both. The
    // verify code matches the data: 0001 + 0002 = 0003.
    device->Table[0] = IRRecord{"A&\"B", 2, "0003", "00010002", "2027-03-01"};
    device->Table[1].FuncName = "Mute";
    return device;
}

// Leaves the Module element open; the caller has to append the closing tag.
std::string Header(const std::string& attributes)
{
    return "<Module " + attributes + ">\r\n";
}

// Leaves out FUNC_QTY, COMMON and LASTUPDATE so that each test can supply its own, and ends in a
// space so they can be appended directly. The refusal cases search this text for its version and
// IRUID in order to replace them, so both must stay findable.
const char* kGoodHeader =
    "ID=\"4\" IRUID=\"77\" Caption=\"M[X]\" ImageID=\"14\" VER=\"2.0\" MFG_NAME=\"M\" DEVICE=\"D\" MODEL=\"X\" ";

// One function as it stands in a file: DefaultValue carries the name, MaxCount the number of
// words, MinValue the verify code and MaxValue the data. The code is the single word 0001, whose
// sum is also 0001.
std::string FunctionIO(int index, const std::string& name)
{
    return "<IO StartPos=\"" + std::to_string(index) +
           "\" SignalType=\"0\" IsActiveIO=\"0\" ActiveType=\"0\" BaseStr=\"\" MaxCount=\"1\" crDate=\"d\">\r\n"
           "<Parameter DataType=\"2\" Unit=\"\" MinValue=\"0001\" MaxValue=\"0001\" DefaultValue=\"" +
           name + "\" IsCanBeNull=\"0\" BaseStr=\"\" IsCanBeEdit=\"0\"/>\r\n</IO>\r\n";
}

// The header's count and the number of functions written are independent, so a test can make them
// disagree. The count is a string to allow values such as "x" that are no number.
std::string DeviceText(const std::string& funcQty, int filled)
{
    std::string text = Header(std::string(kGoodHeader) + "FUNC_QTY=\"" + funcQty + "\" COMMON=\"\" LASTUPDATE=\"x\"") +
                       "<IOS>\r\n<Inputs>\r\n";
    for (int i = 0; i < filled; ++i) {
        text += FunctionIO(i, "F" + std::to_string(i));
    }
    return text + "</Inputs>\r\n</IOS>\r\n</Module>\r\n";
}

// Reading and saving must lose nothing, not even attribute order or line ends, so whole files are
// compared and not just fields.
TEST(IRDeviceFileTests, EveryShippedFileIsWrittenAgainByteForByte)
{
    TempDataFolder folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(IR_MODULES_DIR)) {
        if (entry.path().extension() != ".irc") {
            continue;
        }
        ++files;
        const std::string original = ReadBytes(entry.path().string());
        auto device = std::make_unique<IRDevice>();
        ASSERT_EQ(ReadIRDevice(entry.path().string(), *device), IRReadResult::Read) << entry.path();
        // Saving writes SaveDate into LASTUPDATE. Giving it the date just read is what lets the
        // copy equal the original.
        device->Header.SaveDate = device->Header.LastUpdate;
        const std::string copy = folder.PathOf("copy.cir");
        ASSERT_TRUE(SaveIRDevice(copy, *device));
        testsupport::ExpectBytesEqual(original, ReadBytes(copy));
    }
    // Without this, a folder holding no .irc file would let the test pass with nothing compared.
    EXPECT_GT(files, 0);
}

// Checks the written text before reading it back, because a mistake made alike in writer and
// reader would cancel out in the round trip alone.
TEST(IRDeviceFileTests, WrittenDeviceReadsBackWithEscapesLineBreaksAndEmptyCode)
{
    TempDataFolder folder;
    const std::string path = folder.PathOf("device.cir");
    auto written = SampleDevice();
    ASSERT_TRUE(SaveIRDevice(path, *written));

    const std::string bytes = ReadBytes(path);
    // Searching backwards from position 0 can match only at the start of the text, so a result of
    // 0 means that the file begins with exactly this header. Caption is put together from the
    // maker and the model as Lumora[P-7], and LASTUPDATE holds the device's SaveDate.
    EXPECT_EQ(
        bytes.rfind("<Module ID=\"4\" IRUID=\"202703051407095\" Caption=\"Lumora[P-7]\" ImageID=\"14\" VER=\"2.0\" "
                    "MFG_NAME=\"Lumora\" DEVICE=\"Projector\" MODEL=\"P-7\" FUNC_QTY=\"2\" "
                    "COMMON=\"first line\r\nsecond line\" LASTUPDATE=\"2027-03-05\">\r\n<IOS>\r\n<Inputs>\r\n",
                    0),
        0u);
    EXPECT_NE(bytes.find("DefaultValue=\"A&amp;&quot;B\""), std::string::npos);
    // A function without code is still written, with a count of 0, "None" as its verify code and
    // no data. The pattern runs on to the closing tags, so it also fixes how the file ends.
    EXPECT_NE(bytes.find("<IO StartPos=\"1\" SignalType=\"0\" IsActiveIO=\"0\" ActiveType=\"0\" BaseStr=\"\" "
                         "MaxCount=\"0\" crDate=\"\">\r\n<Parameter DataType=\"2\" Unit=\"\" MinValue=\"None\" "
                         "MaxValue=\"\" DefaultValue=\"Mute\" IsCanBeNull=\"0\" BaseStr=\"\" IsCanBeEdit=\"0\"/>\r\n"
                         "</IO>\r\n</Inputs>\r\n</IOS>\r\n</Module>\r\n"),
              std::string::npos);
    // The file starts directly with Module, without an XML declaration.
    EXPECT_EQ(bytes.find("<?xml"), std::string::npos);

    auto read = std::make_unique<IRDevice>();
    // A marker value: reading must leave SaveDate alone, while the date in the file goes to
    // LastUpdate.
    read->Header.SaveDate = "kept";
    ASSERT_EQ(ReadIRDevice(path, *read), IRReadResult::Read);
    EXPECT_EQ(read->Header.MfgName, "Lumora");
    EXPECT_EQ(read->Header.DeviceName, "Projector");
    EXPECT_EQ(read->Header.Model, "P-7");
    EXPECT_EQ(read->Header.IRUID, "202703051407095");
    EXPECT_EQ(read->Header.Common, "first line\r\nsecond line");
    EXPECT_EQ(read->Header.LastUpdate, "2027-03-05");
    EXPECT_EQ(read->Header.SaveDate, "kept");
    EXPECT_EQ(read->Header.FuncQty, 2);
    EXPECT_EQ(read->FuncCount, 2);
    EXPECT_EQ(read->Table[0].FuncName, "A&\"B");
    EXPECT_EQ(read->Table[0].IRLength, 2);
    EXPECT_EQ(read->Table[0].VerifyCode, "0003");
    EXPECT_EQ(read->Table[0].IRData, "00010002");
    EXPECT_EQ(read->Table[0].crDate, "2027-03-01");
    EXPECT_EQ(read->Table[1].FuncName, "Mute");
    EXPECT_EQ(read->Table[1].VerifyCode, "None");
    EXPECT_EQ(read->Table[1].IRData, "");
}

// The brackets stay even when there is nothing to put between them. The document is examined in
// memory, so no file is needed.
TEST(IRDeviceFileTests, EmptyModelGivesCaptionEndingInBrackets)
{
    auto device = SampleDevice();
    device->Header.Model.clear();
    platform::xml::XmlDocument doc;
    BuildIRDocument(*device, doc);
    EXPECT_NE(doc.ToText().find("Caption=\"Lumora[]\""), std::string::npos);
}

// The 10 is the length of IRUID="77", quotation marks included. The text must contain that
// attribute: otherwise find gives npos and replace throws.
std::string WithIRUID(std::string text, const std::string& irid)
{
    return text.replace(text.find("IRUID=\"77\""), 10, "IRUID=\"" + irid + "\"");
}

// One file text that must be refused; `what` names the case in a failure message.
struct RefusedCase {
    const char* what;
    std::string text;
    IRReadResult result;
};

// Reading must be all or nothing: whichever check refuses the file, the device that was open
// before keeps its count, header and functions.
TEST(IRDeviceFileTests, RefusedFilesLeaveTheDeviceUnchanged)
{
    // The version is compared as text, so "2.00" and " 2.0" are refused although they equal 2.0 as
    // numbers. A header count must lie between 1 and 200. In the "201 functions" case the header's
    // 200 is acceptable and the functions actually present are too many, which has a result of its
    // own. The last case puts a function with a count that is no number in front of the closing
    // Inputs tag.
    const RefusedCase cases[] = {
        {"not XML", "hello", IRReadResult::NotIRFile},
        {"other root", "<Other VER=\"2.0\"/>\r\n", IRReadResult::NotIRFile},
        {"version 2.00",
         Header(std::string(kGoodHeader).replace(std::string(kGoodHeader).find("2.0"), 3, "2.00") +
                "FUNC_QTY=\"1\" LASTUPDATE=\"x\"") +
             "</Module>\r\n",
         IRReadResult::UnsupportedFormat},
        {"version blank", "<Module VER=\" 2.0\" FUNC_QTY=\"1\" IRUID=\"7\"/>\r\n", IRReadResult::UnsupportedFormat},
        {"no version", "<Module FUNC_QTY=\"1\" IRUID=\"7\"/>\r\n", IRReadResult::UnsupportedFormat},
        {"count x", DeviceText("x", 1), IRReadResult::NotIRFile},
        {"count 0", DeviceText("0", 0), IRReadResult::NotIRFile},
        {"count 201", DeviceText("201", 1), IRReadResult::NotIRFile},
        {"count missing", "<Module VER=\"2.0\" IRUID=\"7\"/>\r\n", IRReadResult::NotIRFile},
        {"201 functions", DeviceText("200", 201), IRReadResult::TooManyFunctions},
        {"path in IRUID", WithIRUID(DeviceText("1", 1), "../x"), IRReadResult::NotIRFile},
        {"empty IRUID", "<Module VER=\"2.0\" FUNC_QTY=\"1\"/>\r\n", IRReadResult::NotIRFile},
        {"MaxCount x",
         DeviceText("1", 0).insert(DeviceText("1", 0).find("</Inputs>"),
                                   "<IO MaxCount=\"x\">\r\n<Parameter DefaultValue=\"q\"/>\r\n</IO>\r\n"),
         IRReadResult::NotIRFile},
    };
    TempDataFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.WriteFile("refused.cir", c.text);
        // A fresh device for each case, so that damage done by one cannot carry over into the
        // next.
        auto device = SampleDevice();
        EXPECT_EQ(ReadIRDevice(path, *device), c.result) << c.what;
        EXPECT_EQ(device->FuncCount, 2) << c.what;
        EXPECT_EQ(device->Header.MfgName, "Lumora") << c.what;
        EXPECT_EQ(device->Header.IRUID, "202703051407095") << c.what;
        EXPECT_EQ(device->Table[0].FuncName, "A&\"B") << c.what;
    }
    auto device = SampleDevice();
    EXPECT_EQ(ReadIRDevice(folder.PathOf("missing.cir"), *device), IRReadResult::NotIRFile);
    EXPECT_EQ(device->FuncCount, 2);
}

// A file that cannot be read at all is refused as no device file, with the reader's reason; a file
// that was read gives none, whatever its content.
TEST(IRDeviceFileTests, AFileThatCannotBeReadGivesTheReadersReason)
{
    TempDataFolder folder;
    const std::string pipe = folder.PathOf("pipe.cir");
    // Opening a pipe that has no writer would normally block, so a reader that did not refuse it
    // beforehand would hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The first three paths cannot be read and must give a reason. The last two can be read, so
    // their reason is empty, even for the one whose content is refused.
    const struct {
        const char* what;
        std::string path;
        IRReadResult result;
        std::string reason;
    } cases[] = {
        {"missing", folder.PathOf("missing.cir"), IRReadResult::NotIRFile, std::strerror(ENOENT)},
        {"a folder", folder.MakeFolder("folder.cir"), IRReadResult::NotIRFile, std::strerror(EISDIR)},
        {"a named pipe", pipe, IRReadResult::NotIRFile, "Not a regular file"},
        {"not XML", folder.WriteFile("text.cir", "hello"), IRReadResult::NotIRFile, ""},
        {"a device file", folder.WriteFile("good.cir", DeviceText("1", 1)), IRReadResult::Read, ""},
    };
    for (const auto& c : cases) {
        auto device = SampleDevice();
        platform::xml::XmlDocument doc;
        // Starts with old text, so the cases that expect an empty reason prove that the reader
        // clears it.
        std::string unreadable = "left from before";
        EXPECT_EQ(ReadIRDevice(c.path, *device, doc, nullptr, &unreadable), c.result) << c.what;
        EXPECT_EQ(unreadable, c.reason) << c.what;
    }
}

// The number reported is that of the functions found in the file, not the one its header claims.
TEST(IRDeviceFileTests, AFileOfMoreFunctionsThanTheTableHoldsSaysHowMany)
{
    // The middle case has a header within the limit and one function more than it says. The others
    // have headers above the limit; with the functions really present the result is
    // TooManyFunctions, whereas a header of 201 over a single function is refused as NotIRFile in
    // the test above.
    struct {
        const char* count;
        int functions;
    } const cases[] = {{"250", 250}, {"200", 201}, {"201", 201}};
    TempDataFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.WriteFile("large.cir", DeviceText(c.count, c.functions));
        auto device = SampleDevice();
        platform::xml::XmlDocument doc;
        int functionsInFile = 0;
        EXPECT_EQ(ReadIRDevice(path, *device, doc, &functionsInFile), IRReadResult::TooManyFunctions) << c.count;
        EXPECT_EQ(functionsInFile, c.functions) << c.count;
        EXPECT_EQ(device->FuncCount, 2) << c.count;
        EXPECT_EQ(device->Table[0].FuncName, "A&\"B") << c.count;
    }
    EXPECT_EQ(TooManyFunctionsMessage(250),
              "Not a IR database file! The file holds 250 functions; Gorvath holds at most 200.");
    // Exactly 200 functions are read.
    auto device = SampleDevice();
    ASSERT_EQ(ReadIRDevice(folder.WriteFile("full.cir", DeviceText("200", 200)), *device), IRReadResult::Read);
    EXPECT_EQ(device->FuncCount, 200);
}

// The file names three functions but holds two, and the device held five. The third entry must
// come out empty, neither keeping "Old2" nor being dropped from the count.
TEST(IRDeviceFileTests, OpeningAfterALargerDeviceKeepsNoOldFunctions)
{
    TempDataFolder folder;
    auto device = std::make_unique<IRDevice>();
    ResetIRDevice(*device);
    device->FuncCount = 5;
    for (int i = 0; i < 5; ++i) {
        device->Table[static_cast<std::size_t>(i)] = IRRecord{"Old" + std::to_string(i), 1, "0001", "0001", "d"};
    }
    ASSERT_EQ(ReadIRDevice(folder.WriteFile("three.cir", DeviceText("3", 2)), *device), IRReadResult::Read);
    EXPECT_EQ(device->FuncCount, 3);
    EXPECT_EQ(device->Table[0].FuncName, "F0");
    EXPECT_EQ(device->Table[1].FuncName, "F1");
    // Runs to the end of the table, past FuncCount, because old entries beyond the count must be
    // cleared too.
    for (int i = 2; i < kIRTableSize; ++i) {
        EXPECT_EQ(device->Table[static_cast<std::size_t>(i)].FuncName, "None") << i;
        EXPECT_EQ(device->Table[static_cast<std::size_t>(i)].IRLength, 0) << i;
    }
}

// An IO element without a Parameter takes no place in the table: "Only" lands in entry 0. Its
// length is the 1 of its own element (\x31 is the digit 1), not the 9 before it, and its date
// stays empty instead of becoming "early". The header's count of 2 leaves entry 1 empty.
TEST(IRDeviceFileTests, IOWithoutParameterHandsItsCountToTheNextFunction)
{
    std::string text = DeviceText("2", 0);
    text.insert(text.find("</Inputs>"),
                "<IO MaxCount=\"9\" crDate=\"early\">\r\n</IO>\r\n"
                "<IO MaxCount=\"\x31\">\r\n<Parameter DefaultValue=\"Only\"/>\r\n</IO>\r\n");
    TempDataFolder folder;
    auto device = std::make_unique<IRDevice>();
    ASSERT_EQ(ReadIRDevice(folder.WriteFile("gap.cir", text), *device), IRReadResult::Read);
    EXPECT_EQ(device->Table[0].FuncName, "Only");
    EXPECT_EQ(device->Table[0].IRLength, 1);
    EXPECT_EQ(device->Table[0].crDate, "");
    EXPECT_EQ(device->Table[1].FuncName, "None");
}

// A file without any function elements is still accepted; FUNC_QTY alone sets the count, and the
// last counted entry holds the empty values.
TEST(IRDeviceFileTests, ModuleWithoutInputsTakesItsCountFromTheHeader)
{
    TempDataFolder folder;
    auto device = std::make_unique<IRDevice>();
    ASSERT_EQ(
        ReadIRDevice(folder.WriteFile("bare.cir", "<Module VER=\"2.0\" FUNC_QTY=\"4\" IRUID=\"7\"/>\r\n"), *device),
        IRReadResult::Read);
    EXPECT_EQ(device->FuncCount, 4);
    EXPECT_EQ(device->Table[3].FuncName, "None");
}

// A save that fails must report it and leave the previous file's content in place.
TEST(IRDeviceFileTests, FailedSaveKeepsTheOldFile)
{
    TempDataFolder folder;
    // The user without root rights must reach the folder to find the old file.
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string sub = folder.MakeFolder("locked");
    const std::string path = sub + "/device.cir";
    {
        std::ofstream(path, std::ios::binary) << "old";
    }
    // Mode 0555 takes away write permission on the folder, so no file can be created or renamed in
    // it.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    // Root is not held back by permission bits and could save regardless, so the attempt runs
    // without root rights. The lambda describes what went wrong as text; an empty text means that
    // the save failed and the old content was still there.
    const std::string outcome = testsupport::RunWithoutRootRights([&]() -> std::string {
        auto device = SampleDevice();
        if (SaveIRDevice(path, *device)) {
            return "save into a read-only folder reported success";
        }
        return ReadBytes(path) == "old" ? "" : "the old file was changed";
    });
    ::chmod(sub.c_str(), 0755);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(ReadBytes(path), "old");
}

// A reset empties the descriptive texts and the table but keeps IRUID, LastUpdate and SaveDate.
// LastUpdate gets a value first so that its survival can be seen.
TEST(IRDeviceFileTests, ResetMakesOneEmptyFunctionAndKeepsIdentifierAndDates)
{
    auto device = SampleDevice();
    device->Header.LastUpdate = "2026-01-01";
    ResetIRDevice(*device);
    EXPECT_EQ(device->FuncCount, 1);
    EXPECT_EQ(device->Header.MfgName, "");
    EXPECT_EQ(device->Header.Common, "");
    EXPECT_EQ(device->Header.IRUID, "202703051407095");
    EXPECT_EQ(device->Header.LastUpdate, "2026-01-01");
    EXPECT_EQ(device->Header.SaveDate, "2027-03-05");
    // Every entry is checked, not just the one that FuncCount covers.
    for (const auto& entry : device->Table) {
        EXPECT_EQ(entry.FuncName, "None");
        EXPECT_EQ(entry.IRLength, 0);
        EXPECT_EQ(entry.VerifyCode, "None");
        EXPECT_EQ(entry.IRData, "");
        EXPECT_EQ(entry.crDate, "");
    }
}

}  // namespace

// Saving through a link must change the file it points to and keep the link. A save that put a new
// file in the link's place would fail the is_symlink check and leave "old" in the shared file.
TEST(IRDeviceFileTests, ASaveThroughASymbolicLinkWritesTheLinkedFile)
{
    TempDataFolder folder;
    const std::string shared = folder.MakeFolder("shared") + "/device.cir";
    {
        std::ofstream(shared, std::ios::binary) << "old";
    }
    const std::string link = folder.PathOf("device.cir");
    // The target is relative, so it is resolved from the folder holding the link, not from the
    // working directory.
    std::filesystem::create_symlink("shared/device.cir", link);
    auto device = SampleDevice();
    ASSERT_TRUE(SaveIRDevice(link, *device));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(ReadBytes(shared), "old");
    EXPECT_EQ(ReadBytes(shared).rfind("<Module ID=\"4\"", 0), 0u);
}
