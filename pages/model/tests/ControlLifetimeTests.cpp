/*
 * Checks that destroying a control reports its address to a registered listener, for seven widget
 * types, and that removal by id stops the reports.
 */
#include "pages/model/ControlLifetime.h"
#include "pages/model/tests/PageModelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pages::model::testing {
namespace {

class ControlLifetimeTest : public PageModelTest {};

TEST_F(ControlLifetimeTest, EveryWidgetClassTellsTheListenersWhenItGoesAndARemovedListenerHearsNothing)
{
    std::vector<const CDFCControl*> heard;
    const int id = AddControlDestroyedListener([&heard](const CDFCControl* control) { heard.push_back(control); });
    std::vector<const CDFCControl*> made;
    for (int code : {TypeButton, TypeProgress, TypeForm, TypeSubpage, TypeVideo, TypePicture, TypeStatic}) {
        std::unique_ptr<CDFCControl> control = CDFCControl::CreateByType(code);
        made.push_back(control.get());
    }
    // Each control dies at the end of its loop pass, so the addresses arrive in creation order.
    // They are only compared, not followed.
    EXPECT_EQ(heard, made);
    RemoveControlDestroyedListener(id);
    heard.clear();
    CDFCControl::CreateByType(TypeButton).reset();
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace pages::model::testing
