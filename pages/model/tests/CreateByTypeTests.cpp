/*
 * Checks which class the factory builds for a type code and that each call raises the project's
 * control counter by one. The table compares the type text and code; the casts after it confirm
 * the real C++ class.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCProgress.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/CDFCVedio.h"
#include "pages/model/tests/PageModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace pages::model::testing {
namespace {

class CreateByTypeTest : public PageModelTest {};

TEST_F(CreateByTypeTest, EachCodeGivesItsClassAndRaisesTheCounterOnce)
{
    struct Case {
        int code;
        const char* type;
        int typeCode;
    };
    // Several codes can share a class: 0, 1 and 12 all give a button. Code 99 gives a static
    // label.
    const Case cases[] = {
        {0, "DFCButton", TypeButton},    {1, "DFCButton", TypeButton},     {12, "DFCButton", TypeButton},
        {4, "DFCPictrue", TypePicture},  {5, "DFCProgress", TypeProgress}, {9, "DFCForm", TypeForm},
        {10, "DFCSubpage", TypeSubpage}, {11, "DFCVideo", TypeVideo},      {99, "DFCStatic", TypeStatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Read anew in each pass, because the controls made before have already raised the
        // counter.
        const int before = Project().controlIdCounter;
        const std::unique_ptr<CDFCControl> control = CDFCControl::CreateByType(c.code);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Project().controlIdCounter, before + 1);
        EXPECT_EQ(control->GetType(), c.type);
        EXPECT_EQ(control->GetTypeCode(), c.typeCode);
    }
    // The temporary owner lives until the end of the statement, so the cast works on a living
    // object.
    EXPECT_NE(dynamic_cast<CDFCButton*>(CDFCControl::CreateByType(12).get()), nullptr);
    EXPECT_NE(dynamic_cast<CDFCVedio*>(CDFCControl::CreateByType(11).get()), nullptr);
    EXPECT_NE(dynamic_cast<CDFCSubpage*>(CDFCControl::CreateByType(10).get()), nullptr);
    EXPECT_NE(dynamic_cast<CDFCForm*>(CDFCControl::CreateByType(9).get()), nullptr);
    EXPECT_NE(dynamic_cast<CDFCProgress*>(CDFCControl::CreateByType(5).get()), nullptr);
    EXPECT_NE(dynamic_cast<CDFCPicture*>(CDFCControl::CreateByType(4).get()), nullptr);
}

}  // namespace
}  // namespace pages::model::testing
