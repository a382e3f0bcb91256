// The demo after a new version of its television's infrared module, with the last two functions
// removed, was imported: the import asks before it replaces the module, the project says at open
// which bindings have no function any more, and a save keeps them as they were read.

#include "data/tests/DemoMainWindowFixture.h"
#include "data/tests/DemoProject.h"
#include "platform/ui/MessageBox.h"
#include "workbench/ui/ImportIRWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kTvModule = "IRModules/IRModule2026121410000042.irc";

class DemoShortenedIRModule : public datatest::DemoMainWindowTest {
protected:
    // The television's module without its last two functions ("HDMI 2" and "Mute"), as a ".cir"
    // file of its own folder.
    std::string WriteShortenedModule()
    {
        std::string module = folder.ReadFile(kTvModule);
        const std::size_t hdmi2 = module.find("<IO StartPos=\"4\"");
        const std::size_t end = module.find("</Inputs>");
        EXPECT_NE(hdmi2, std::string::npos);
        EXPECT_NE(end, std::string::npos);
        module.erase(hdmi2, end - hdmi2);
        const std::size_t count = module.find("FUNC_QTY=\"6\"");
        EXPECT_NE(count, std::string::npos);
        module.replace(count, 12, "FUNC_QTY=\"4\"");
        folder.WriteFile("new/Lumora.cir", module);
        return module;
    }

    // The Tools menu's import of the folder: the folder typed in, then OK.
    void ImportThroughTheWindow(const std::string& dir)
    {
        form->SetModalRunner([dir](QDialog& dialog) {
            auto& window = dynamic_cast<TImportIRWindow&>(dialog);
            window.LblDir->setText(QString::fromStdString(dir));
            window.BtnOk->click();
            return 1;
        });
        form->Action("ImportIRForm")->trigger();
        form->SetModalRunner([](QDialog&) { return 2; });
    }
};

TEST_F(DemoShortenedIRModule, ReplacingAModuleAsksAndTheBindingsWithoutAFunctionAreToldAndKept)
{
    const std::string path = folder.PathOf("Projects/Site.QVZ");
    std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), path);
    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_TRUE(form->mSaveExecute());
    const std::string before = datatest::ReadBytes(path);
    const std::string original = folder.ReadFile(kTvModule);
    const std::string shortened = WriteShortenedModule();

    // The import names the module it would replace; No leaves it as it was.
    boxes.Answer({platform::ui::IdNo, platform::ui::IdOk});
    ImportThroughTheWindow(folder.PathOf("new"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    const std::string question = boxes.Calls()[0].text;
    EXPECT_NE(question.find("\"Lumora[TV-42]\" is in the library already"), std::string::npos) << question;
    EXPECT_NE(question.find("Projects that use it will read the new version"), std::string::npos) << question;
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbYesNo);
    EXPECT_EQ(boxes.Calls()[1].text, "Import IR Module is completed,0 Number file is Import!");
    EXPECT_EQ(folder.ReadFile(kTvModule), original);

    // Yes replaces it.
    boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
    ImportThroughTheWindow(folder.PathOf("new"));
    ASSERT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(boxes.Calls()[2].text, question);
    EXPECT_EQ(boxes.Calls()[3].text, "Import IR Module is completed,1 Number file is Import!");
    EXPECT_EQ(folder.ReadFile(kTvModule), shortened);

    // The same file again replaces nothing: no question.
    boxes.Answer(platform::ui::IdOk);
    ImportThroughTheWindow(folder.PathOf("new"));
    ASSERT_EQ(boxes.Calls().size(), 5u);
    EXPECT_EQ(boxes.Calls()[4].text, "Import IR Module is completed,1 Number file is Import!");

    // Opened again (the demo uses the module too), the project names the device's bindings that have no function now.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_EQ(boxes.Calls().size(), 7u) << boxes.Calls().back().text;
    const std::string told = boxes.Calls()[6].text;
    EXPECT_NE(told.find("Lumora[TV-42] 1\n"), std::string::npos) << told;
    EXPECT_EQ(boxes.Calls()[5].text, told);
    EXPECT_NE(told.find("input 4 (HDMI 2): signal Sig013\n    input 5 (Mute): signal Sig014\n"), std::string::npos)
        << told;
    EXPECT_EQ(told.find("input 3"), std::string::npos) << told;
    EXPECT_EQ(boxes.Calls()[6].flags, platform::ui::MbOk | platform::ui::MbIconWarning);
    EXPECT_FALSE(g_pProject->IsModified());

    // A save writes them back as they were read.
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == before);
}

}  // namespace
