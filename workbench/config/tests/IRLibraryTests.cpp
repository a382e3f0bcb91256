// The infrared library "IRLib.txt" kept by the project manager: lookup, addition, reload.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "platform/xml/XmlDocument.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"

#include <sys/stat.h>

#include <cstring>

#include <filesystem>
#include <system_error>

using namespace configtest;

namespace {

// Runs the project manager on a real library file in the test's folder and checks both its answers
// and the bytes left on disk. Each test writes the files, calls Init through StartWith, then looks
// up or adds records through the global g_pProMgr. AddIRRecord answers in one number: the new
// record's number, 65000 when the identifier is already listed, or 0 when nothing was added. This
// sample has a gap after 2 and one record whose ID is no number, so tests can see how both are
// treated.
constexpr const char* kLibrary =
    "<?xml version=\"1.0\"?>\r\n"
    "<IR>\r\n"
    "<Record ID=\"1\" IRID=\"TV-01\"/>\r\n"
    "<Record ID=\"2\" IRID=\"DVD-7\"/>\r\n"
    "<Record ID=\"x\" IRID=\"BROKEN\"/>\r\n"
    "<Record ID=\"5\" IRID=\"PROJ\"/>\r\n"
    "</IR>\r\n";

class IRLibraryTest : public ConfigTest {
protected:
    // Init with the given "IRLib.txt" (nullptr: no file).
    void StartWith(const char* library)
    {
        // The files must be in place before Init. With nullptr an "IRLib.txt" from an earlier
        // start is not removed, so a caller that starts twice has to delete it first.
        folder.WriteFile("QuarvDB/DevLib.txt", "<tree/>");
        folder.WriteFile("QuarvDB/SymLibTree.txt", "<tree/>");
        if (library != nullptr) {
            folder.WriteFile("QuarvDB/IRLib.txt", library);
        }
        g_pProMgr->Init();
    }
};

// Numbers are compared by value, not as text: "05" and "$5" both mean 5 and find PROJ. The record
// with ID "x" has no number, so even asking for "x" does not find BROKEN. No match gives an empty
// string.
TEST_F(IRLibraryTest, LookupComparesRecordNumbers)
{
    StartWith(kLibrary);
    const struct {
        const char* id;
        const char* irid;
    } cases[] = {
        {"1", "TV-01"}, {"2", "DVD-7"}, {"5", "PROJ"}, {"05", "PROJ"}, {"$5", "PROJ"},
        {"3", ""},      {"", ""},       {"x", ""},     {"abc", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g_pProMgr->LookupIRID(c.id), c.irid) << c.id;
    }
    // The search starts at the first record every time.
    EXPECT_EQ(g_pProMgr->LookupIRID("1"), "TV-01");
}

// The new number is one above the last record's, 5 + 1 = 6; the free numbers 3 and 4 are not used.
// The record with ID "x" is kept in the saved file although no lookup finds it.
TEST_F(IRLibraryTest, AddAppendsAfterTheLastRecordAndSaves)
{
    StartWith(kLibrary);
    EXPECT_EQ(g_pProMgr->AddIRRecord("AMP-3"), 6);
    testsupport::ExpectBytesEqual(
        "<?xml version=\"1.0\"?>\r\n"
        "<IR>\r\n"
        "<Record ID=\"1\" IRID=\"TV-01\"/>\r\n"
        "<Record ID=\"2\" IRID=\"DVD-7\"/>\r\n"
        "<Record ID=\"x\" IRID=\"BROKEN\"/>\r\n"
        "<Record ID=\"5\" IRID=\"PROJ\"/>\r\n"
        "<Record ID=\"6\" IRID=\"AMP-3\"/>\r\n"
        "</IR>\r\n",
        folder.ReadFile("QuarvDB/IRLib.txt"));
    EXPECT_EQ(g_pProMgr->LookupIRID("6"), "AMP-3");
}

TEST_F(IRLibraryTest, LookupsAndAdditionsReadWhatAnotherQuendralWroteSince)
{
    StartWith(kLibrary);
    // Another Quendral from the same folder imported a device after this one read the library.
    const std::string other =
        "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"1\" IRID=\"TV-01\"/>\r\n<Record ID=\"6\" "
        "IRID=\"XENO\"/>\r\n</IR>\r\n";
    // Written behind the manager's back with no reload call, so the answers below can only come
    // from reading the file again.
    folder.WriteFile("QuarvDB/IRLib.txt", other);
    EXPECT_EQ(g_pProMgr->LookupIRID("6"), "XENO");
    EXPECT_EQ(g_pProMgr->LookupIRID("2"), "");
    EXPECT_EQ(g_pProMgr->FindIRRecord("XENO"), 6);
    // XENO was never added by this manager; it counts as listed only because the addition, too,
    // looks at the file's present content.
    EXPECT_EQ(g_pProMgr->AddIRRecord("XENO"), 65000);
    // 6 + 1 = 7, counted from the other program's last record. Counting from the library read at
    // the start would give 6 and clash with XENO.
    EXPECT_EQ(g_pProMgr->AddIRRecord("YARROW"), 7);
    testsupport::ExpectBytesEqual(other.substr(0, other.size() - std::string("</IR>\r\n").size()) +
                                      "<Record ID=\"7\" IRID=\"YARROW\"/>\r\n</IR>\r\n",
                                  folder.ReadFile("QuarvDB/IRLib.txt"));
    // A file that is there but does not read is looked up as no library and never written over.
    folder.WriteFile("QuarvDB/IRLib.txt", "<IR>");
    EXPECT_EQ(g_pProMgr->LookupIRID("7"), "");
    EXPECT_EQ(g_pProMgr->AddIRRecord("ZED"), 0);
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), "<IR>");
}

TEST_F(IRLibraryTest, KnownIdentifierChangesNothing)
{
    StartWith(kLibrary);
    EXPECT_EQ(g_pProMgr->AddIRRecord("DVD-7"), 65000);
    // A different case makes a new identifier, so it gets the next number, 5 + 1 = 6, instead of
    // 65000.
    EXPECT_EQ(g_pProMgr->AddIRRecord("dvd-7"), 6);  // compared exactly
    EXPECT_EQ(g_pProMgr->AddIRRecord(""), 0);
}

TEST_F(IRLibraryTest, EmptyLibraryStartsAtOne)
{
    StartWith("<IR/>");
    EXPECT_EQ(g_pProMgr->AddIRRecord("TV-01"), 1);
    EXPECT_EQ(g_pProMgr->AddIRRecord("TV-02"), 2);
    // The input had no XML declaration and the save adds none; the self-closed root is opened to
    // hold the records.
    testsupport::ExpectBytesEqual(
        "<IR>\r\n<Record ID=\"1\" IRID=\"TV-01\"/>\r\n<Record ID=\"2\" IRID=\"TV-02\"/>\r\n</IR>\r\n",
        folder.ReadFile("QuarvDB/IRLib.txt"));
}

// 64999 + 1 would be 65000, which callers read as "already listed", so the number after it is
// given out.
TEST_F(IRLibraryTest, NumberThatMeansAlreadyListedIsSkipped)
{
    StartWith("<IR>\r\n<Record ID=\"64999\" IRID=\"A\"/>\r\n</IR>\r\n");
    EXPECT_EQ(g_pProMgr->AddIRRecord("B"), 65001);
}

TEST_F(IRLibraryTest, MissingOrUnreadableLibraryIsNeverWritten)
{
    const struct {
        const char* name;
        const char* file;  // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<IR><Record ID=\"1\""},
        {"other root", "<tree>\r\n<Record ID=\"1\" IRID=\"A\"/>\r\n</tree>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a fresh start, so the manager is shut down before StartWith calls Init
        // again.
        g_pProMgr->Shutdown();
        std::error_code ignored;
        // Takes away the file of the case before. The error_code overload does not throw, whatever
        // the removal runs into.
        std::filesystem::remove(folder.PathOf("QuarvDB/IRLib.txt"), ignored);
        StartWith(c.file);  // no message for any of them
        EXPECT_EQ(g_pProMgr->IRLibrary(), nullptr);
        EXPECT_EQ(g_pProMgr->LookupIRID("1"), "");
        EXPECT_EQ(g_pProMgr->AddIRRecord("NEW"), 0);
        if (c.file != nullptr) {
            EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), c.file);
        } else {
            EXPECT_FALSE(folder.Exists("QuarvDB/IRLib.txt"));
        }
    }
}

TEST_F(IRLibraryTest, FailedSaveDropsTheNewRecord)
{
    StartWith(kLibrary);
    // The library file's place is taken by a folder: it cannot be written.
    std::filesystem::remove(folder.PathOf("QuarvDB/IRLib.txt"));
    folder.MakeFolder("QuarvDB/IRLib.txt");
    // The record is taken back out when the save fails; otherwise the lookup of 6 would find it
    // and the later retry would answer 65000.
    EXPECT_EQ(g_pProMgr->AddIRRecord("AMP-3"), 0);
    EXPECT_EQ(g_pProMgr->LookupIRID("6"), "");
    // No file is left now, yet the retry gives 6: the records read at the start are still held in
    // memory. A library missing from the start refuses additions instead.
    std::filesystem::remove(folder.PathOf("QuarvDB/IRLib.txt"));
    // Once it can be written, the identifier is added for real.
    EXPECT_EQ(g_pProMgr->AddIRRecord("AMP-3"), 6);
}

TEST_F(IRLibraryTest, SaveRefusedByTheSystemKeepsTheFileAndGivesTheReasonOnStderr)
{
    StartWith(kLibrary);
    // The root folder stays passable for another user, while 0555 forbids creating, renaming or
    // deleting entries in "QuarvDB".
    const std::string dir = folder.PathOf("QuarvDB");
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(dir.c_str(), 0555);
    // Root is not bound by permission bits, so the refusal only shows without its rights. The
    // outcome comes back as text, empty meaning that all went as expected.
    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        testing::internal::CaptureStderr();
        const int added = g_pProMgr->AddIRRecord("AMP-3");
        const std::string errors = testing::internal::GetCapturedStderr();
        if (added != 0) {
            return "record added: " + std::to_string(added);
        }
        if (errors.find(std::strerror(EACCES)) == std::string::npos || errors.find("IRLib.txt") == std::string::npos) {
            return "stderr: " + errors;
        }
        return g_pProMgr->LookupIRID("6").empty() ? "" : "record kept in memory";
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), kLibrary);
    // The three entries are the files StartWith wrote; a temporary file left by the failed save
    // would be a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 3);
}

TEST_F(IRLibraryTest, ReloadReadsTheFileAgain)
{
    StartWith(kLibrary);
    const std::string path =
        folder.WriteFile("QuarvDB/IRLib.txt", "<IR>\r\n<Record ID=\"9\" IRID=\"NEW\"/>\r\n</IR>\r\n");
    g_pProMgr->ReloadIRLibrary(path);
    EXPECT_EQ(g_pProMgr->LookupIRID("9"), "NEW");
    // The reload replaces the old records and does not merge them with the new ones.
    EXPECT_EQ(g_pProMgr->LookupIRID("1"), "");
    // A reload of something unreadable leaves no library, so nothing can overwrite the file.
    const std::string broken = folder.WriteFile("QuarvDB/IRLib.txt", "<IR>");
    g_pProMgr->ReloadIRLibrary(broken);
    EXPECT_EQ(g_pProMgr->IRLibrary(), nullptr);
    EXPECT_EQ(g_pProMgr->AddIRRecord("X"), 0);
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), "<IR>");
}

}  // namespace
