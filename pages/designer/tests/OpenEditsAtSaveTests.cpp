// A value typed into the property pane or the page tree and not yet confirmed with Enter counts
// for every command that saves or closes the project: the toolbar's Save, File > Save, Ctrl+S,
// Close Project and Exit store it first, so the file holds it and the save question is asked.
//
// Stored first means before anything of the command runs: each row looks at the widget (or the
// page) when the command asks its first question. A save asks first when another program
// changed the project file since this window wrote it; a value stored only later (when the
// save's progress window takes the focus from the editor) would still reach the file, but the
// question would already have been asked about a project without it.

#include "pages/designer/tests/OpenEditsFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace pages::designer::testing {
namespace {

using platform::ui::IdYes;

// Runs a look at the program's state when a box is asked, then lets the handler that was
// installed before answer it.
class LookAtEachBox : public platform::ui::MessageBoxHandler {
public:
    LookAtEachBox(std::shared_ptr<platform::ui::MessageBoxHandler> answering, std::function<void()> look)
        : m_answering(std::move(answering)), m_look(std::move(look))
    {}
    int Show(const std::string& text, const std::string& caption, unsigned flags) override
    {
        m_look();
        return m_answering->Show(text, caption, flags);
    }
    bool RunsOnGuiThread() const override { return false; }

private:
    std::shared_ptr<platform::ui::MessageBoxHandler> m_answering;
    std::function<void()> m_look;
};

enum class OpenEdit { Text, X, PageName };
enum class Command { ToolbarSave, MenuSave, CtrlS, CloseProject, Exit };

struct SaveCase {
    const char* name;
    OpenEdit edit;
    Command command;
};

const SaveCase SaveCases[] = {
    {"Text_ToolbarSave", OpenEdit::Text, Command::ToolbarSave},
    {"X_ToolbarSave", OpenEdit::X, Command::ToolbarSave},
    {"X_MenuSave", OpenEdit::X, Command::MenuSave},
    {"Text_CtrlS", OpenEdit::Text, Command::CtrlS},
    {"PageName_ToolbarSave", OpenEdit::PageName, Command::ToolbarSave},
    {"PageName_MenuSave", OpenEdit::PageName, Command::MenuSave},
    {"PageName_CtrlS", OpenEdit::PageName, Command::CtrlS},
    {"Text_CloseProject", OpenEdit::Text, Command::CloseProject},
    {"PageName_CloseProject", OpenEdit::PageName, Command::CloseProject},
    {"X_Exit", OpenEdit::X, Command::Exit},
    {"PageName_Exit", OpenEdit::PageName, Command::Exit},
};

// The fixture's project as another program rewrote it meanwhile.
const std::string OtherProgramsProject = [] {
    std::string text = FixtureProject;
    text.replace(text.find("Name=\"Fixture\""), 14, "Name=\"Rewritten elsewhere\"");
    return text;
}();

class OpenEditsAtSaveTest : public OpenEditsTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    void Type(OpenEdit edit)
    {
        switch (edit) {
            case OpenEdit::Text:
                TypeIntoPane(15, QStringLiteral("Zeta"));
                break;
            case OpenEdit::X:
                TypeIntoPane(5, QStringLiteral("333"));
                break;
            case OpenEdit::PageName:
                TypeIntoTree("Second", QStringLiteral("Lobby"));
                break;
        }
    }

    // Whether the widget "Big" (or the page) holds the typed value.
    bool Stored(OpenEdit edit) const
    {
        switch (edit) {
            case OpenEdit::Text:
                return Control(1).GetText() == "Zeta";
            case OpenEdit::X:
                return Control(1).GetDesignRect().left == 333;
            case OpenEdit::PageName:
                for (const auto& page : frame->DocumentList()) {
                    if (page->GetView() != nullptr && page->GetView()->PageControl() != nullptr &&
                        page->GetView()->PageControl()->GetName() == "Lobby") {
                        return true;
                    }
                }
                return false;
        }
        return false;
    }

    // What the file holds once the value is saved.
    static std::string Written(OpenEdit edit)
    {
        switch (edit) {
            case OpenEdit::Text:
                return "Text=\"Zeta\"";
            case OpenEdit::X:
                return "<Control Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"333\"";
            case OpenEdit::PageName:
                return "<Object Name=\"Lobby\"";
        }
        return {};
    }

    static bool Saves(Command command)
    {
        return command == Command::ToolbarSave || command == Command::MenuSave || command == Command::CtrlS;
    }

    void Run(Command command)
    {
        switch (command) {
            case Command::ToolbarSave:
                ClickToolbar(ID_FILE_SAVE);
                break;
            case Command::MenuSave:
                ChooseMenu(QStringLiteral("File"), QStringLiteral("&Save\tCtrl+S"));
                break;
            case Command::CtrlS:
                ASSERT_TRUE(QTest::qWaitFor([this] { return frame->Action(ID_FILE_SAVE)->isEnabled(); }, 5000));
                PressKey(Qt::Key_S, Qt::ControlModifier);
                break;
            case Command::CloseProject:
                ChooseMenu(QStringLiteral("File"), QStringLiteral("Close Project"));
                break;
            case Command::Exit:
                ChooseMenu(QStringLiteral("File"), QStringLiteral("Exist"));
                break;
        }
    }
};

TEST_P(OpenEditsAtSaveTest, TheTypedValueIsStoredBeforeTheCommandsFirstQuestion)
{
    const SaveCase& c = GetParam();
    OpenAndSaveFixture();
    ASSERT_FALSE(HasFatalFailure());
    CPaldrinView* home = Activate(0);
    Click(home, 70, 70);  // Big
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), &Control(1));
    Type(c.edit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(Stored(c.edit));
    ASSERT_EQ(ProjectXml().find(Written(c.edit)), std::string::npos);
    if (Saves(c.command)) {
        folder.WriteFile("project/Project.xml", OtherProgramsProject);
    }

    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdYes);
    std::optional<bool> storedAtFirstQuestion;
    platform::ui::MessageBoxHandlerGuard looking = platform::ui::InstallMessageBoxHandler(
        std::make_shared<LookAtEachBox>(platform::ui::CurrentMessageBoxHandler(), [this, &c, &storedAtFirstQuestion] {
            if (!storedAtFirstQuestion) {
                storedAtFirstQuestion = Stored(c.edit);
            }
        }));
    Run(c.command);
    looking.Restore();

    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string asked = boxes.Calls()[0].text;
    if (Saves(c.command)) {
        EXPECT_EQ(asked.rfind("The project file was changed on disk since it was opened or saved here:", 0), 0u)
            << asked;
    } else {
        EXPECT_EQ(asked, platform::ui::AppStrings().Get(c.command == Command::Exit ? IdsQuitQuestion
                                                                                   : IdsCloseProjectQuestion));
    }
    EXPECT_EQ(storedAtFirstQuestion, std::optional<bool>(true));
    EXPECT_NE(ProjectXml().find(Written(c.edit)), std::string::npos) << ProjectXml();
    if (!frame->DocumentList().empty()) {
        EXPECT_FALSE(frame->AnyPageModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, OpenEditsAtSaveTest, ::testing::ValuesIn(SaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pages::designer::testing
