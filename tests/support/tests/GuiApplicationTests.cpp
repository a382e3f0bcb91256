#include "tests/support/GuiApplication.h"

#include <QApplication>
#include <QScreen>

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
    // One screen, of the size the programs are used on at the smallest.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
}

}  // namespace
}  // namespace testsupport
