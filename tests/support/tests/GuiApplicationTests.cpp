#include "tests/support/GuiApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

TEST(GuiApplicationTest, CreatesOneOffscreenApplication)
{
    QApplication* first = EnsureGuiApplication();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EnsureGuiApplication(), first);
    EXPECT_EQ(QCoreApplication::instance(), first);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

}  // namespace
}  // namespace testsupport
