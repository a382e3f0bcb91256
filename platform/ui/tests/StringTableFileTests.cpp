// String tables read from "number=text" files.
#include "platform/ui/StringTableFile.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using platform::ui::LoadStringTableFile;
using platform::ui::ParseStringTable;
using platform::ui::StringTable;

// The input mixes a byte order mark, a comment, an empty line and both kinds of line ending, none
// of which may reach a text. Only the first equals sign splits a line, so the one in "Yes = fast"
// stays.
TEST(StringTableFile, ReadsNumbersTextsAndEscapes)
{
    StringTable table;
    const auto result = ParseStringTable(
        "\xEF\xBB\xBF# comment\r\n57344=Seldrun\r\n\r\n59396=Download \"a b\"?\\nYes = fast\n1004=\n60000=a\\\\b",
        table);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(table.Get(57344), "Seldrun");
    EXPECT_EQ(table.Get(59396), "Download \"a b\"?\nYes = fast");
    EXPECT_TRUE(table.Has(1004));
    EXPECT_EQ(table.Get(1004), "");
    EXPECT_EQ(table.Get(60000), "a\\b");
    // The numbers come back ascending, although 1004 follows 59396 in the input.
    EXPECT_EQ(table.Numbers(), (std::vector<int>{1004, 57344, 59396, 60000}));
}

TEST(StringTableFile, ABadLineLeavesTheTableInUse)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1=a\nno equals sign\n", "line 2"}, {"70000=too large\n", "line 1"},
        {"-1=negative\n", "line 1"},         {"12=a\n12=b\n", "repeats the number 12"},
        {"5=bad escape \\t\n", "line 1"},    {"5=ends in a backslash \\", "line 1"},
    };
    for (const auto& c : cases) {
        StringTable table;
        table.Add(7, "kept");
        const auto result = ParseStringTable(c.text, table);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(table.Get(7), "kept");
        // A count of 1 also shows that a good line ahead of the bad one, such as 1=a, was not
        // kept.
        EXPECT_EQ(table.Numbers().size(), 1u);
    }
}

TEST(StringTableFile, MissingAndOversizedFilesAreRefused)
{
    testsupport::TempDataFolder folder;
    StringTable table;
    table.Add(1, "old");
    const auto missing = LoadStringTableFile(folder.PathOf("none.strings"), table);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());

    const std::string big = folder.PathOf("big.strings");
    {
        // The stream closes at the end of this block, so the whole file is written before it is
        // loaded.
        std::ofstream out(big, std::ios::binary);
        const std::string line = "1=" + std::string(1000, 'x') + "\n";
        // A line has 2 + 1000 + 1 = 1003 bytes. The <= writes one line more than fit into the
        // limit, so the file exceeds it whatever its value.
        for (std::size_t i = 0; i <= platform::ui::kMaxStringTableFileBytes / line.size(); ++i) {
            out << line;
        }
    }
    EXPECT_FALSE(LoadStringTableFile(big, table).ok);
    EXPECT_EQ(table.Get(1), "old");

    const std::string good = folder.PathOf("good.strings");
    std::ofstream(good, std::ios::binary) << "2=new\n";
    EXPECT_TRUE(LoadStringTableFile(good, table).ok);
    // A load that succeeds replaces the whole table and does not add to it, so number 1 is gone.
    EXPECT_FALSE(table.Has(1));
    EXPECT_EQ(table.Get(2), "new");
}
