// Loading and saving whole files.
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlReader.h"

#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using platform::xml::ReadWholeFile;
using platform::xml::XmlDocument;
using testsupport::BytesEqual;
using testsupport::TempDataFolder;

// Runs Load, Save and ReadWholeFile on real files in a temporary folder and compares the bytes on
// disk. A failed Load must leave the document empty, a failed ReadWholeFile must leave the
// caller's string alone, and a failed Save must leave what was at the target. The text below is a
// well-formed library that several tests write first, then load, enlarge or try to overwrite.
const char* const kIrLibrary =
    "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"1\" IRID=\"202401311200057\"/>\r\n</IR>\r\n";

TEST(XmlFile, LoadAndSaveRoundTrip)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("QuarvDB/IRLib.txt", kIrLibrary);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    ASSERT_TRUE(doc.FindElem("IR"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("Record"));
    ASSERT_TRUE(doc.AddElem("Record"));
    ASSERT_TRUE(doc.SetAttrib("ID", 2));
    // The line break inside the value is written as raw CR LF, and the second Load below must read
    // it back unchanged.
    ASSERT_TRUE(doc.SetAttrib("IRID", "x\r\ny"));
    // Saves over the very file that was loaded, so replacing an existing target is covered too.
    ASSERT_TRUE(doc.Save(path));

    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"1\" IRID=\"202401311200057\"/>\r\n"
        "<Record ID=\"2\" IRID=\"x\r\ny\"/>\r\n</IR>\r\n";
    EXPECT_TRUE(BytesEqual(expected, folder.ReadFile("QuarvDB/IRLib.txt")));
    // Nothing but the target is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.PathOf("QuarvDB"))) {
        ++entries;
    }
    // A temporary file left behind by Save would make this 2.
    EXPECT_EQ(entries, 1);

    XmlDocument again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_TRUE(BytesEqual(expected, again.ToText()));
}

TEST(XmlFile, FileWithoutDeclarationIsSavedWithoutOne)
{
    TempDataFolder folder;
    const std::string text = "<Module ID=\"4\" VER=\"2.0\">\r\n<IOS/>\r\n</Module>\r\n";
    const std::string path = folder.WriteFile("device.cir", text);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    EXPECT_FALSE(doc.HasDeclaration());
    // Saving under a second name makes sure that the bytes compared come from Save and not from
    // the input file.
    ASSERT_TRUE(doc.Save(folder.PathOf("copy.irc")));
    EXPECT_TRUE(BytesEqual(text, folder.ReadFile("copy.irc")));
}

TEST(XmlFile, UnloadableFilesGiveEmptyDocument)
{
    TempDataFolder folder;
    folder.WriteFile("empty.txt", "");
    // Well formed up to the end, but IR is never closed.
    folder.WriteFile("broken.txt", "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"1\"/>\r\n");
    // A folder under a file's name: the path exists but cannot be read as a file.
    folder.MakeFolder("folder.txt");
    const std::string paths[] = {
        folder.PathOf("missing.txt"), folder.PathOf("no/such/folder/file.txt"),
        folder.PathOf("empty.txt"),   folder.PathOf("broken.txt"),
        folder.PathOf("folder.txt"),  "",
    };
    for (const std::string& path : paths) {
        XmlDocument doc;
        // The document holds an element before each attempt, so finding it empty afterwards proves
        // that the failed Load dropped the old content.
        ASSERT_TRUE(doc.LoadFromText("<Old/>"));
        EXPECT_FALSE(doc.Load(path)) << path;
        EXPECT_TRUE(doc.IsEmpty()) << path;
        EXPECT_FALSE(doc.FindElem()) << path;
    }
}

TEST(XmlFile, ReadWholeFileIsBounded)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("ten.txt", "0123456789");
    std::string bytes = "untouched";
    // The bound is inclusive: ten bytes are refused at 9 and read at 10. The refusal must not
    // touch the output string.
    EXPECT_FALSE(ReadWholeFile(path, 9, bytes));
    EXPECT_EQ(bytes, "untouched");
    EXPECT_TRUE(ReadWholeFile(path, 10, bytes));
    EXPECT_EQ(bytes, "0123456789");
    // This device never reaches an end, so reading until end of file would not return.
    EXPECT_FALSE(ReadWholeFile("/dev/zero", 10, bytes));
}

TEST(XmlFile, AFileWhoseNameIsNotUtf8IsReadByItsBytes)
{
    TempDataFolder folder;
    // Names written in another code page (Latin-1 "Groß", "Bühne"): not valid UTF-8.
    for (const char* name : {"Gro\xDF Saal/Project.xml", "B\xFChne.xml"}) {
        SCOPED_TRACE(name);
        // The path carries the bytes 0xDF or 0xFC as they are; converting it as UTF-8 on the way
        // would fail or name another file.
        const std::string path = folder.WriteFile(name, "<Project/>");
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, 100, bytes));
        EXPECT_EQ(bytes, "<Project/>");
        platform::xml::XmlDocument document;
        EXPECT_TRUE(document.Load(path));
    }
    // A folder or a pipe is no file to read, and reading one does not wait.
    std::string bytes = "untouched";
    EXPECT_FALSE(ReadWholeFile(folder.MakeFolder("Gro\xDF"), 100, bytes));
    const std::string pipe = folder.PathOf("pipe");
    // Opening a pipe for reading normally blocks until a writer opens it. None does here, so a
    // plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(pipe, 100, bytes));
    EXPECT_EQ(bytes, "untouched");
}

TEST(XmlFile, FilesOverTheirBoundAreRefusedBeforeReading)
{
    // Sparse files: their size is known at once, no byte of them is ever read.
    TempDataFolder folder;
    const std::string library = folder.WriteFile("DevLib.txt", kIrLibrary);
    // Growing the file with truncate fills it with zero bytes without writing them, so a file one
    // byte over the bound costs hardly any time or disk space.
    ASSERT_EQ(::truncate(library.c_str(), static_cast<off_t>(platform::xml::kMaxXmlDocumentBytes) + 1), 0);
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(library));
    EXPECT_TRUE(doc.IsEmpty());

    const std::string definition = folder.WriteFile("Logic1.CMX", kIrLibrary);
    // The second argument sets the bound for this call. Loading the small file first shows that
    // its content and this bound are accepted, and it fills the document that the refused Load
    // must then empty.
    EXPECT_TRUE(doc.Load(definition, platform::xml::kMaxDefinitionFileBytes));
    ASSERT_EQ(::truncate(definition.c_str(), static_cast<off_t>(platform::xml::kMaxDefinitionFileBytes) + 1), 0);
    EXPECT_FALSE(doc.Load(definition, platform::xml::kMaxDefinitionFileBytes));
    EXPECT_TRUE(doc.IsEmpty());
}

TEST(XmlFile, SaveToMissingFolderFails)
{
    TempDataFolder folder;
    XmlDocument doc;
    ASSERT_TRUE(doc.AddElem("tree"));
    // Save does not create missing folders, and the check below makes sure that a failed attempt
    // leaves none behind.
    EXPECT_FALSE(doc.Save(folder.PathOf("no such folder/DevLib.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("no such folder")));
    EXPECT_FALSE(doc.Save(""));
}

TEST(XmlFile, SaveOverAFolderFails)
{
    TempDataFolder folder;
    XmlDocument doc;
    ASSERT_TRUE(doc.AddElem("tree"));
    folder.MakeFolder("DevLib.txt");
    // The name is taken by a folder, which must neither be replaced nor removed.
    EXPECT_FALSE(doc.Save(folder.PathOf("DevLib.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.PathOf("DevLib.txt")));
}

TEST(XmlFile, FailedSaveLeavesOldFileIntact)
{
    // A folder that cannot be written to: the temporary file cannot be made. The superuser
    // writes anywhere, so the save runs without its rights.
    TempDataFolder folder;
    XmlDocument doc;
    // The document differs from the library on disk, so even a partial overwrite would show in the
    // final comparison.
    ASSERT_TRUE(doc.AddElem("tree"));
    const std::string path = folder.WriteFile("locked/IRLib.txt", kIrLibrary);
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(folder.PathOf("locked").c_str(), 0555);
    // The outer folder is opened to 0755 so that a user without root rights can pass through it,
    // and mode 0555 allows entering and listing "locked" but not creating files in it. The
    // function reports by its text: empty means that Save failed as expected, anything else says
    // what went wrong.
    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        testing::internal::CaptureStderr();
        const bool saved = doc.Save(path);
        const std::string errors = testing::internal::GetCapturedStderr();
        if (saved) {
            return "saved into a read-only folder";
        }
        // It is not enough that Save fails: its message on stderr must carry the system's text for
        // EACCES, which ties the failure to the missing write permission.
        return errors.find(std::strerror(EACCES)) != std::string::npos ? "" : "stderr: " + errors;
    });
    ::chmod(folder.PathOf("locked").c_str(), 0755);
    ::chmod(folder.Root().c_str(), 0700);
    // Checked only after the folder modes are set back, so a failing check cannot leave the folder
    // locked.
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(BytesEqual(kIrLibrary, folder.ReadFile("locked/IRLib.txt")));
}

}  // namespace
