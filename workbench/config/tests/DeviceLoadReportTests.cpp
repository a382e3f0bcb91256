// Problems of device objects reading themselves: collected while a project is read, shown at once
// otherwise.

#include "platform/ui/MessageBox.h"
#include "tests/support/MessageBoxScript.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceLoadReport.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ui::IdOk;

// Reports problems with and without a collector in place. While a TDeviceLoadReport exists,
// problems go into its vector; without one, each shows a message box, which the fixture's script
// answers. The string tables are loaded first because the box texts are compared.
class DeviceLoadReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadQuendralStrings();
        LoadConfigStrings();
    }

    testsupport::MessageBoxScript boxes;
};

TEST_F(DeviceLoadReportTest, DeviceProblemsShowAtOnceOutsideAProjectReadAndAreCollectedInside)
{
    std::vector<TReadResult> outer;
    std::vector<TReadResult> inner;
    {
        // A second script inside the block, with no answers prepared; it ends with the block, and
        // the fixture's script serves the boxes further down.
        testsupport::MessageBoxScript script;  // any box fails the test
        const TDeviceLoadReport collecting(outer);
        ReportDeviceLoadProblem(kStrResourceMissing, TReadResult::TKind::Missing, "/d/a.bmp", "picture");
        {
            // The innermost collector gets the problem. When it ends the outer one takes over
            // again, so b.irc lands in inner and c.IMC in outer.
            const TDeviceLoadReport nested(inner);
            ReportDeviceLoadProblem(kStrIRFileMissing, TReadResult::TKind::Missing, "/d/b.irc", "symbol");
        }
        ReportDeviceLoadProblem(kStrInterObjectFileMissing, TReadResult::TKind::Missing, "/d/c.IMC", "card");
        EXPECT_TRUE(script.Calls().empty());
    }
    // The size is asserted before the elements are indexed.
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0].MessageId, kStrResourceMissing);
    EXPECT_EQ(outer[0].File, "/d/a.bmp");
    EXPECT_EQ(outer[1].MessageId, kStrInterObjectFileMissing);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].MessageId, kStrIRFileMissing);

    // A picture's message names the file after its text; the other messages are their text alone.
    boxes.Answer({IdOk, IdOk});
    ReportDeviceLoadProblem(kStrResourceMissing, TReadResult::TKind::Missing, "/d/a.bmp", "picture");
    ReportDeviceLoadProblem(kStrIRFileMissing, TReadResult::TKind::Missing, "/d/b.irc", "symbol");
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Resource not exist!\n/d/a.bmp");
    EXPECT_EQ(calls[0].caption, AppText(kStrError));
    EXPECT_EQ(calls[1].text, "IR File Not Exist ");
}

}  // namespace
