/*
 * Fills tables of texts by number and reads them back, where Get answers an unknown number with an
 * empty text, so Has is what tells a missing entry from an empty one.
 */
#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(StringTableTest, LooksUpTextsByNumber)
{
    StringTable table;
    table.Add(104, "Confirmation");
    table.Add({{105, "error"}, {113, "Configuration manager"}, {112, "Replace  "}});

    EXPECT_EQ(table.Get(104), "Confirmation");
    EXPECT_EQ(table.Get(105), "error");
    EXPECT_EQ(table.Get(113), "Configuration manager");
    EXPECT_EQ(table.Get(112), "Replace  ");  // trailing blanks kept
    EXPECT_TRUE(table.Has(113));
}

TEST(StringTableTest, UnknownNumberGivesEmptyText)
{
    StringTable table;
    table.Add(1001, "Inputs");
    EXPECT_EQ(table.Get(1000), "");
    EXPECT_FALSE(table.Has(1000));
    EXPECT_EQ(table.Get(-1), "");

    // A number added with an empty text is known, unlike a missing one.
    table.Add(7, "");
    EXPECT_TRUE(table.Has(7));
}

TEST(StringTableTest, AddingANumberAgainReplacesItsText)
{
    StringTable table;
    table.Add(1001, "Inputs");
    // The list form of Add replaces a text that the single form put in.
    table.Add({{1001, "Eingaben"}});
    EXPECT_EQ(table.Get(1001), "Eingaben");
}

TEST(StringTableTest, AppStringsIsOneTableForTheProgram)
{
    // This table outlives the test and the entry is not taken out again, so other tests in the
    // same program can't count on 59999 being unknown.
    AppStrings().Add(59999, "probe");
    EXPECT_EQ(&AppStrings(), &AppStrings());
    EXPECT_EQ(AppStrings().Get(59999), "probe");
}

}  // namespace
}  // namespace platform::ui
