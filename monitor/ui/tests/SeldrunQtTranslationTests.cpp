// Qt's own texts (the standard buttons of Seldrun's message boxes) follow Seldrun's language
// table, also when the language is switched while Seldrun runs.

#include "monitor/ui/CSeldrunApp.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Builds a new button box on each call, so the text is looked up in the language in force at that
// moment. Qt may put a mnemonic ampersand into it, which is removed so that the plain word can be
// compared.
std::string CancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')).toStdString();
}

std::string Table(const char* name)
{
    std::ifstream in(std::string(SELDRUN_STRINGS_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SeldrunLanguage, StandardButtonsFollowTheLanguageTable)
{
    testsupport::EnsureGuiApplication();
    testsupport::TempDataFolder folder;
    // Both tables are copied before the application is made, because it is given this folder and
    // not the source tree.
    folder.WriteFile("bin/HalvexEN.strings", Table("HalvexEN.strings"));
    folder.WriteFile("bin/HalvexCN.strings", Table("HalvexCN.strings"));
    monitor::ui::CSeldrunApp app(folder.PathOf("bin"), folder.PathOf("Seldrun.ini"));
    ASSERT_EQ(app.LoadResourceLibrary(0), 1);
    EXPECT_EQ(CancelText(), "Cancel");
    ASSERT_EQ(app.LoadResourceLibrary(1), 1);
    EXPECT_EQ(CancelText(), "取消");
    // Switching back shows that the Chinese texts go away again.
    ASSERT_EQ(app.LoadResourceLibrary(0), 1);
    EXPECT_EQ(CancelText(), "Cancel");
}

}  // namespace
