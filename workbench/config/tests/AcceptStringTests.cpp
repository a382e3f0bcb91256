// The accept-string rule that decides what may be dropped on a device object.

#include "workbench/config/AcceptString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AcceptString, WritesAcceptIntoDataOnlyForAListedItemOfTheKind)
{
    const struct {
        const char* acceptStr;
        int data;
        int param;
        int dataAfter;
    } cases[] = {
        {"03001002", 3, 1, OM_ACCEPT},
        {"03001002", 3, 2, OM_ACCEPT},
        {"03001002", 3, 3, 3},
        {"03001002", 4, 1, 4},
        // Only the kind, no entries: nothing is accepted.
        {"03", 3, 0, 3},
        // Leading blanks of an entry are skipped.
        {"03 01", 3, 1, OM_ACCEPT},
        // A tail shorter than an entry is not read.
        {"0300100", 3, 1, OM_ACCEPT},
        {"0300100", 3, 0, 3},
        // Entries may be hexadecimal in the strict form.
        {"02$0A", 2, 10, OM_ACCEPT},
        // Malformed: the kind or an entry is no number, or nothing is there.
        {"0A001", 10, 1, 10},
        {"0A001", 0, 1, 0},
        {"03001x2z", 3, 1, 3},
        {"0300 1", 3, 1, 3},
        {"", 0, 0, 0},
        {"3", 3, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.acceptStr + "\" Data " + std::to_string(c.data) + " Param " +
                     std::to_string(c.param));
        ObjectMessage_T message{c.data, OM_DRAGOVER, 5, 6, c.param};
        ApplyAcceptString(c.acceptStr, message);
        EXPECT_EQ(message.Data, c.dataAfter);
        EXPECT_EQ(message.Param, c.param);
        EXPECT_EQ(AcceptStringAccepts(c.acceptStr, c.data, c.param), c.dataAfter == OM_ACCEPT);
    }
}

TEST(AcceptString, KindOnlyRuleTakesAnyNumberOfTheKind)
{
    EXPECT_TRUE(AcceptStringAcceptsKind("05", 5));
    EXPECT_TRUE(AcceptStringAcceptsKind("05xyz", 5));  // the entries are not read
    EXPECT_FALSE(AcceptStringAcceptsKind("05", 4));
    EXPECT_FALSE(AcceptStringAcceptsKind("", 0));
    EXPECT_FALSE(AcceptStringAcceptsKind("z5", 5));
    EXPECT_TRUE(AcceptStringAcceptsKind("x5", 5));  // "x" starts a hexadecimal number
}

TEST(AcceptString, KindIsTheFirstTwoCharactersOrZero)
{
    EXPECT_EQ(AcceptStringKind("02003006"), 2);
    EXPECT_EQ(AcceptStringKind(" 7"), 7);
    EXPECT_EQ(AcceptStringKind("0A001"), 0);
    EXPECT_EQ(AcceptStringKind(""), 0);
}

}  // namespace
