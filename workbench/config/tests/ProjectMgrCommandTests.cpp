// Dialogs opened by name and the frame of the compile command.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "workbench/config/TErrors.h"

using namespace configtest;
using platform::ui::IdNo;
using platform::ui::IdYes;

namespace {

// Runs form names and the compile command through the project manager and observes the effects in
// two members. SetUp starts the workbench, then installs openers that append their form name to
// `opened` and a compile runner that adds one to `compiles`. A test calls ShowFormByName or
// Compile and compares these records, or the fake dialogs and boxes of the base fixture, with what
// it expects.
class CommandTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartWorkbench();
        for (const char* form : {"StartForm", "ImportIRForm", "FindInProgramForm", "FindInLibForm", "CommentOutForm",
                                 "SignListForm", "AddSuffixForm", "AboutForm", "mWorldViewForm", "PortSetForm"}) {
            // `form` is captured by value, so an opener still reports its own name after the loop
            // has moved on. AddPrefixForm gets no opener here because its command must arrive at
            // the one for AddSuffixForm.
            g_pProMgr->SetFormOpener(form, [this, form] { opened.push_back(form); });
        }
        g_pProMgr->SetCompileRunner([this] { ++compiles; });
    }

    std::vector<std::string> opened;
    int compiles = 0;
};

TEST_F(CommandTest, FormNamesOpenTheirDialogs)
{
    const struct {
        const char* name;
        std::vector<std::string> opened;
    } cases[] = {
        {"StartForm", {"StartForm"}},
        {"ImportIRForm", {"ImportIRForm"}},
        {"FindInProgramForm", {"FindInProgramForm"}},
        {"FindInLibForm", {"FindInLibForm"}},
        {"CommentOutForm", {"CommentOutForm"}},
        {"SignListForm", {"SignListForm"}},
        {"AddSuffixForm", {"AddSuffixForm"}},
        {"AddPrefixForm", {"AddSuffixForm"}},
        {"AboutForm", {"AboutForm"}},
        {"mWorldViewForm", {"mWorldViewForm"}},
        // Names the table does not know, even with an opener, and near misses.
        {"PortSetForm", {}},
        {"startform", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Openers append, so without this the second case would compare {"StartForm",
        // "ImportIRForm"} with {"ImportIRForm"}.
        opened.clear();
        g_pProMgr->ShowFormByName(c.name);
        EXPECT_EQ(opened, c.opened) << c.name;
    }
}

TEST_F(CommandTest, ProjectCommandsNeedAProject)
{
    // Both calls are repeated below with a project open and then take effect, which shows that the
    // zeros here come from the absent project and not from unknown names.
    g_pProMgr->ShowFormByName("HeaderForm");
    g_pProMgr->ShowFormByName("mCompileForm");
    EXPECT_TRUE(headerDialog->shown.empty());
    EXPECT_EQ(compiles, 0);

    const std::string path = WriteProjectFile("p/plant.QVZ", "Plant");
    OpenProjectAt(path);
    g_pProMgr->ShowFormByName("HeaderForm");
    g_pProMgr->ShowFormByName("mCompileForm");
    EXPECT_EQ(headerDialog->shown.size(), 1u);
    EXPECT_EQ(compiles, 1);
}

TEST_F(CommandTest, CompileStartsWithAnEmptyMessageList)
{
    OpenProjectAt(WriteProjectFile("p/plant.QVZ", "Plant"));
    // Replaces the counting runner of SetUp. The check inside runs during both compiles; in the
    // second it holds only if the error left by the first was removed before the runner started.
    g_pProMgr->SetCompileRunner([this] {
        EXPECT_TRUE(g_pProMgr->m_ErrorList.empty());
        auto* error = new TErrors;
        error->Set(6001, nullptr, nullptr, 3);
        g_pProMgr->m_ErrorList.push_back(error);
    });
    g_pProMgr->Compile();
    g_pProMgr->Compile();
    ASSERT_EQ(g_pProMgr->m_ErrorList.size(), 1u);
    EXPECT_EQ(g_pProMgr->m_ErrorList[0]->Code, 6001);
    EXPECT_EQ(g_pProMgr->m_ErrorList[0]->Position, 3);
}

TEST_F(CommandTest, UnsavedProjectIsSavedBeforeItCompiles)
{
    const struct {
        const char* name;
        int answer;
        std::optional<std::string> chosen;
        int compiles;
    } cases[] = {
        {"no", IdNo, std::nullopt, 0},
        {"yes, dialog cancelled", IdYes, std::nullopt, 0},
        {"yes, path chosen", IdYes, "p/new.QVZ", 1},
    };
    folder.MakeFolder("p");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        compiles = 0;
        // The project is swapped directly, not through the manager, so no save question uses up an
        // answer. The new one has no file path, which is why a yes leads to the save dialog.
        delete g_pProject;
        g_pProject = new CProject_T;
        if (c.chosen.has_value()) {
            saveDialog->answers.push_back(folder.PathOf(*c.chosen));
        }
        boxes.Answer(c.answer);
        g_pProMgr->Compile();
        // The log of boxes grows over the cases, so the latest call is the one that belongs to
        // this case.
        EXPECT_EQ(boxes.Calls().back().text, "Do you want to save the current program?");
        EXPECT_EQ(boxes.Calls().back().caption, "Confirmation");
        EXPECT_EQ(boxes.Calls().back().flags, platform::ui::MbYesNo | platform::ui::MbIconInformation);
        EXPECT_EQ(compiles, c.compiles);
        if (c.chosen.has_value()) {
            EXPECT_TRUE(folder.Exists(*c.chosen));
        }
    }
}

}  // namespace
