/*
 * Checks identifiers and dates with a fixed clock and random number, then the system source by the
 * range and shape of its results.
 */
#include "ircodes/model/IRUID.h"

#include "platform/text/PlainName.h"

#include <gtest/gtest.h>

namespace {

using namespace ircodes::model;

TEST(IRUIDTests, ClockDigitsFollowedByTheRandomNumber)
{
    IRUIDSource source;
    source.Clock = [] { return IRClockTime{2027, 3, 5, 14, 7, 9}; };
    // Captured by reference, so changing it alters the next identifier.
    int random = 5;
    source.Random2To99 = [&random] { return random; };
    EXPECT_EQ(NewIRUID(source), "202703051407095");
    random = 99;
    EXPECT_EQ(NewIRUID(source), "2027030514070999");
    // Clock fields are padded with zeros but the random number is not: 14 digits plus one or two.
    EXPECT_EQ(FormatIRUID(IRClockTime{2026, 12, 31, 0, 0, 0}, 2), "202612310000002");
}

TEST(IRUIDTests, DatesAreYearMonthDayWithHyphens)
{
    EXPECT_EQ(FormatIRDate(IRClockTime{2027, 3, 5, 14, 7, 9}), "2027-03-05");
}

TEST(IRUIDTests, SystemSourceGivesPlainIdentifiersInRange)
{
    const IRUIDSource source = SystemIRUIDSource();
    for (int i = 0; i < 500; ++i) {
        const int random = source.Random2To99();
        ASSERT_GE(random, 2);
        ASSERT_LE(random, 99);
    }
    const std::string irid = NewIRUID(source);
    EXPECT_TRUE(irid.size() == 15 || irid.size() == 16) << irid;
    EXPECT_TRUE(platform::text::IsPlainIRUID(irid));
}

}  // namespace
