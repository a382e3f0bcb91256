// Checking and storing parameter values: codes, units, the range and format checks, the marks.

#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/ParameterChecks.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

#include <cstdint>

using namespace symboltest;

namespace {

// One symbol parameter section per kind of description the checks tell apart.
constexpr const char* kDefinition =
    "<Module ID=\"40\" Caption=\"PAR\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\"><Parameter DataType=\"1\" BaseStr=\"K\" DefaultValue=\"5\" "
    "IsCanBeNull=\"1\"/></IO>"
    "</Inputs></IOS><Parameters>"
    "<Parameter StartPos=\"0\" DataType=\"1\" MinValue=\"1\" MaxValue=\"100\" BaseStr=\"N\" DefaultValue=\"10\"/>"
    "<Parameter StartPos=\"1\" DataType=\"0\" BaseStr=\"F\" DefaultValue=\"1.5\"/>"
    "<Parameter StartPos=\"2\" DataType=\"4\" BaseStr=\"T\" DefaultValue=\"08:00\"/>"
    "<Parameter StartPos=\"3\" DataType=\"3\" BaseStr=\"D\" DefaultValue=\"24/01/01\"/>"
    "<Parameter StartPos=\"4\" DataType=\"1\" BaseStr=\"M\" DefaultValue=\"1\" IsCanBeNull=\"0\"/>"
    "<Parameter StartPos=\"5\" DataType=\"2\" Unit=\"s\" BaseStr=\"X\" DefaultValue=\"abc\" IsCanBeNull=\"1\"/>"
    "<Parameter StartPos=\"6\" DataType=\"3\" MinValue=\"24/01/01\" MaxValue=\"24/12/31\" BaseStr=\"DL\" "
    "DefaultValue=\"24/06/01\"/>"
    "<Parameter StartPos=\"7\" DataType=\"4\" MinValue=\"08:00\" MaxValue=\"18:00\" BaseStr=\"TL\" "
    "DefaultValue=\"12:00\"/>"
    "<Parameter StartPos=\"8\" DataType=\"0\" MinValue=\"0.5\" MaxValue=\"2.5\" Unit=\"V\" BaseStr=\"FL\" "
    "DefaultValue=\"1\"/>"
    "<Parameter StartPos=\"9\" DataType=\"1\" MaxValue=\"abc\" BaseStr=\"B\" DefaultValue=\"1\"/>"
    "<Parameter StartPos=\"10\" DataType=\"7\" BaseStr=\"O\" DefaultValue=\"o\"/>"
    "<Parameter StartPos=\"11\" DataType=\"1\" BaseStr=\"I\" DefaultValue=\"0\"/>"
    "</Parameters></Module>";

enum Param { N, F, T, D, M, X, DL, TL, FL, B, O, I };

class ParameterValueTest : public SymbolTest {
protected:
    void SetUp() override
    {
        SymbolTest::SetUp();
        symbol = Load(kDefinition);
        Place(symbol);
        // Cleared last, so a mark found later was set by the test's own calls and not by loading
        // or placing.
        project->SetModified(false);
    }

    // Indexes without a bounds check. This holds because the definition gives each StartPos from 0
    // to 11 once, which leaves no null gap in the list.
    CData_T* Parameter(Param p) { return symbol->Parameters[static_cast<std::size_t>(p)]; }

    // GoogleTest makes a new fixture object for each test, so a value stored in one test does not
    // reach the next.
    CLogicModule_T* symbol = nullptr;
};

// The rows run in order on one symbol, so a stored value is the starting point of the next row for
// that parameter. A row that expects ParameterStored must differ from the current value, or the
// answer would be ParameterUnchanged: N goes from 10 to 100 and then to 1.
TEST_F(ParameterValueTest, CodesOfTheChecks)
{
    const struct {
        Param parameter;
        const char* text;
        int code;
    } cases[] = {
        // Integer 1..100.
        {N, "0", ParameterOutOfRange},
        {N, "101", ParameterOutOfRange},
        {N, "abc", ParameterInvalid},
        {N, "100", ParameterStored},
        {N, "1", ParameterStored},
        // Types 0 and 1 without limits take any text.
        {F, "abc", ParameterStored},
        {I, "abc", ParameterStored},
        // Time without limits: only the format.
        {T, "7:30", ParameterBadTime},
        {T, "07:30", ParameterStored},
        {T, "24:00", ParameterBadTime},
        {T, "07:60", ParameterBadTime},
        {T, "07:30:00", ParameterBadTime},
        // Date without limits: only the format, not the calendar.
        {D, "24/02/31", ParameterStored},
        {D, "2024/02/01", ParameterBadDate},
        {D, "24/2/01", ParameterBadDate},
        {D, "24/13/01", ParameterBadDate},
        // Empty where it is not allowed.
        {M, "", ParameterEmptyNotAllowed},
        // The range runs before the format: a four-digit year within the limits fails the format,
        // out of them the range; a date that does not exist cannot be compared.
        {DL, "2024/02/01", ParameterBadDate},
        {DL, "2025/02/01", ParameterOutOfRange},
        {DL, "23/12/31", ParameterOutOfRange},
        {DL, "24/02/31", ParameterInvalid},
        {DL, "24/07/15", ParameterStored},
        {TL, "7:30", ParameterOutOfRange},
        {TL, "18:30", ParameterOutOfRange},
        {TL, "9:15", ParameterBadTime},
        {TL, "9h", ParameterInvalid},
        {TL, "09:15", ParameterStored},
        // Floating point with limits and a unit.
        {FL, "3", ParameterOutOfRange},
        {FL, "x", ParameterInvalid},
        {FL, "2.5", ParameterStored},
        {FL, "0.75V", ParameterStored},
        {FL, "2 V", ParameterInvalid},  // the blank before the unit stays, so "2 " is no number
        // A limit that is no number ends the check.
        {B, "5", ParameterInvalid},
        // Other data types are not checked.
        {O, "*/!", ParameterStored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Parameter(c.parameter)->Description->BaseStr) + " <- \"" + c.text + "\"");
        CData_T* parameter = Parameter(c.parameter);
        // A copy, not a reference, because it is compared after the call that may change the
        // value.
        const std::string before = parameter->Value;
        // Cleared for each row, otherwise one stored row would leave the mark set and the refused
        // rows after it would fail.
        project->SetModified(false);
        EXPECT_EQ(symbol->SetParameterText(parameter, c.text), c.code);
        EXPECT_EQ(project->IsModified(), c.code == ParameterStored);
        if (c.code != ParameterStored) {
            EXPECT_EQ(parameter->Value, before);
        }
    }
    // The last stored row of each parameter decides. For FL, "0.75V" is kept as "0.75" once the
    // unit is gone, and the refused "2 V" after it leaves that value alone.
    EXPECT_EQ(Parameter(N)->Value, "1");
    EXPECT_EQ(Parameter(F)->Value, "abc");
    EXPECT_EQ(Parameter(FL)->Value, "0.75");
}

TEST_F(ParameterValueTest, StoringRefreshesTheCaptions)
{
    EXPECT_EQ(symbol->SetParameterText(Parameter(N), "42"), ParameterStored);
    EXPECT_EQ(Parameter(N)->TreeNode->Caption(), "N::42");
    EXPECT_EQ(Parameter(N)->InspectorRow->Value(), "42");

    // Emptying a field's parameter makes the symbol incomplete: its caption follows.
    CIO_T* input = symbol->Inputs[0];
    // The field has to be bound first: the symbol's caption carries no incomplete mark at this
    // point, so the "*!*" seen later can only come from the emptied parameter.
    ASSERT_EQ(symbol->ConnectSignal(input, "s"), ConnectBound);
    EXPECT_EQ(symbol->TreeNode->Caption(), "1 : PAR");
    // K has IsCanBeNull 1, so the empty text is stored; M, which has 0, would refuse it.
    EXPECT_EQ(symbol->SetParameterText(input->Parameters[0], ""), ParameterStored);
    EXPECT_EQ(input->Parameters[0]->Value, "");
    EXPECT_EQ(symbol->TreeNode->Caption(), "*!* 1 : PAR");
    // The parameter's own caption shows the empty value at once.
    EXPECT_EQ(input->Parameters[0]->TreeNode->Caption(), "K::");
    EXPECT_EQ(input->Parameters[0]->InspectorRow->Value(), "");
}

TEST_F(ParameterValueTest, TheSameTextAgainChangesNothing)
{
    // Both states are tried because an unchanged value must neither set the mark nor clear one
    // that an earlier edit left.
    for (const bool modified : {false, true}) {
        project->SetModified(modified);
        EXPECT_EQ(symbol->SetParameterText(Parameter(N), "10"), ParameterUnchanged);
        EXPECT_EQ(project->IsModified(), modified);
    }
    // The unit is removed before the comparison.
    ASSERT_EQ(symbol->SetParameterText(Parameter(X), "12"), ParameterStored);
    // Storing "12" has set the mark; it is cleared so that the next call is judged alone.
    project->SetModified(false);
    // The typed "12s" loses its unit "s" and becomes "12", which equals the stored value.
    EXPECT_EQ(symbol->SetParameterText(Parameter(X), "12s"), ParameterUnchanged);
    EXPECT_FALSE(project->IsModified());
    // A null parameter is answered like an unchanged value and not with an error code.
    EXPECT_EQ(symbol->SetParameterText(nullptr, "1"), ParameterUnchanged);
}

TEST_F(ParameterValueTest, OnlyATypedTrailingUnitIsRemoved)
{
    // X has the unit "s". What stands before the unit decides: after a digit or a blank it is
    // removed, after a letter it is part of a word.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"12 s", "12 "},                                      // the blank before the unit stays
        {"12s", "12"},     {"12", "12"}, {"class", "class"},  // the "s" belongs to the word
        {"s12", "s12"},                                       // not at the end
        {"5 s s", "5 s "},                                    // only the last one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Back to "abc" before each row. Without this the row "12" would follow "12s", which also
        // stores "12", and would return ParameterUnchanged.
        Parameter(X)->ResetToDefault();
        EXPECT_EQ(symbol->SetParameterText(Parameter(X), c.typed), ParameterStored);
        EXPECT_EQ(Parameter(X)->Value, c.stored);
    }
}

TEST_F(ParameterValueTest, RestoredValuesAreStoredAsSaved)
{
    // Typing the same text would store "12 " without the unit. Restoring keeps it, so a value read
    // from a file is not shortened by loading.
    EXPECT_EQ(symbol->RestoreParameterText(Parameter(X), "12 s"), ParameterStored);
    EXPECT_EQ(Parameter(X)->Value, "12 s");
    EXPECT_EQ(symbol->RestoreParameterText(Parameter(X), "class"), ParameterStored);
    EXPECT_EQ(Parameter(X)->Value, "class");
    // The checks still apply.
    EXPECT_EQ(symbol->RestoreParameterText(Parameter(N), "0"), ParameterOutOfRange);
    // M does not allow empty, and restoring is refused just as typing is.
    EXPECT_EQ(symbol->RestoreParameterText(Parameter(M), ""), ParameterEmptyNotAllowed);
    EXPECT_EQ(symbol->RestoreParameterText(nullptr, "1"), ParameterUnchanged);
}

TEST_F(ParameterValueTest, AnEmptiedSymbolParameterStaysEmptyInTheModel)
{
    // The project file leaves empty symbol parameters out, so they come back with their default;
    // in memory the value is empty.
    EXPECT_EQ(symbol->SetParameterText(Parameter(X), ""), ParameterStored);
    EXPECT_EQ(Parameter(X)->Value, "");
    EXPECT_EQ(Parameter(X)->TreeNode->Caption(), "X::");
    // Emptying counts as a stored change, so it marks the project like any other new value.
    EXPECT_TRUE(project->IsModified());
}

TEST_F(ParameterValueTest, ResetToDefaultNeitherChecksNorMarks)
{
    // Moves the value away from its default 10, so that the reset has something to change.
    ASSERT_EQ(symbol->SetParameterText(Parameter(N), "77"), ParameterStored);
    project->SetModified(false);
    Parameter(N)->ResetToDefault();
    EXPECT_EQ(Parameter(N)->Value, "10");
    EXPECT_EQ(Parameter(N)->TreeNode->Caption(), "N::10");
    // The reset refreshes the caption but leaves the mark alone; a caller that wants the project
    // marked has to do it.
    EXPECT_FALSE(project->IsModified());
}

// Exactly two digits, a colon and two digits, with hours 00 to 23 and minutes 00 to 59. Seconds
// are refused, although the conversion for the range check accepts them.
TEST(ParameterFormatTest, TimeTexts)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"07:30", true},  {"00:00", true}, {"23:59", true},  {"7:30", false}, {"07:30:00", false}, {"24:00", false},
        {"07:60", false}, {":30", false},  {"0a:30", false}, {"07:3", false}, {"", false},         {"0730", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidTimeText(c.text), c.valid) << c.text;
    }
}

// Three groups of two digits with slashes. The month runs from 01 to 12 and the day from 01 to 31
// whatever the month, so "24/02/31" passes.
TEST(ParameterFormatTest, DateTexts)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"24/02/31", true},  {"00/01/01", true},  {"99/12/31", true},   {"2024/02/01", false}, {"24/2/01", false},
        {"24/13/01", false}, {"24/00/10", false}, {"24/01/00", false},  {"24/01/32", false},   {"24/01/1", false},
        {"/01/01", false},   {"24//01", false},   {"24/01/01/", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidDateText(c.text), c.valid) << c.text;
    }
}

TEST(ParameterFormatTest, ConversionsForTheRangeCheck)
{
    std::int64_t i = 0;
    EXPECT_TRUE(TryTextToInt64("9223372036854775807", i));
    EXPECT_EQ(i, INT64_MAX);
    EXPECT_TRUE(TryTextToInt64("-9223372036854775808", i));
    EXPECT_EQ(i, INT64_MIN);
    // Leading blanks, a plus sign and the "$" prefix for hexadecimal are accepted together: ff is
    // 15 * 16 + 15 = 255.
    EXPECT_TRUE(TryTextToInt64("  +$ff", i));
    EXPECT_EQ(i, 255);
    // Refused are a number one above the maximum, a trailing blank, an empty text, a sign or
    // prefix without digits, an exponent, and a hexadecimal number too large for 64 bits.
    for (const char* bad : {"9223372036854775808", "12 ", "", "-", "0x", "1e3", "$10000000000000000"}) {
        EXPECT_FALSE(TryTextToInt64(bad, i)) << bad;
    }

    // Dates are always year/month/day; two-digit years lie in 2000..2099.
    std::int32_t a = 0;
    std::int32_t b = 0;
    // The conversion is looser on digits than the format check, taking four-digit years and
    // one-digit months, but stricter on the calendar: February 29 passes because 2024 is a leap
    // year.
    ASSERT_TRUE(TryTextToDate("24/02/29", a));
    ASSERT_TRUE(TryTextToDate("2024/3/1", b));
    EXPECT_LT(a, b);
    // Only the order of the numbers matters to the range check, so the test compares them and does
    // not fix their values.
    ASSERT_TRUE(TryTextToDate("99/12/31", a));
    ASSERT_TRUE(TryTextToDate("2100/01/01", b));
    EXPECT_LT(a, b);
    for (const char* bad : {"23/02/29", "24/04/31", "24-01-01", "24/01", "24/1/1/1", "12345/01/01"}) {
        EXPECT_FALSE(TryTextToDate(bad, a)) << bad;
    }

    ASSERT_TRUE(TryTextToTime("7:05", a));
    // Times become seconds since midnight, 25500 for "7:05". In the table of codes "7:30" is
    // therefore 27000, below the 28800 of "08:00", and fails the range before the format is looked
    // at.
    EXPECT_EQ(a, 7 * 3600 + 5 * 60);
    ASSERT_TRUE(TryTextToTime("07:05:30", a));
    EXPECT_EQ(a, 7 * 3600 + 5 * 60 + 30);
    for (const char* bad : {"24:00", "7:60", "7", "7:05:60", "07:05 ", "a:00"}) {
        EXPECT_FALSE(TryTextToTime(bad, a)) << bad;
    }
}

TEST(ParameterFormatTest, StripTypedUnit)
{
    // With the unit "%" even "x%" loses it, while "class" keeps its "s": only a unit that starts
    // with a letter can belong to a word before it. "5 ms" with the unit "s" stays whole for the
    // same reason. The literals with hex escapes are split so that the "C" is not read as one more
    // hex digit.
    const struct {
        const char* text;
        const char* unit;
        const char* result;
    } cases[] = {
        {"12 s", "s", "12 "},
        {"12s", "s", "12"},
        {"class", "s", "class"},
        {"s", "s", ""},
        {"5ms", "ms", "5"},
        {"5 ms", "s", "5 ms"},
        {"20\xC2\xB0"
         "C",
         "\xC2\xB0"
         "C",
         "20"},
        {"abc", "", "abc"},
        {"1%", "%", "1"},
        {"x%", "%", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripTypedUnit(c.text, c.unit), c.result) << c.text << " / " << c.unit;
    }
}

}  // namespace
