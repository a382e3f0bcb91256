// A value typed into the property pane and not yet confirmed with Enter counts for every command
// that reads or changes the page, whether it is given through a menu, a toolbar button or a key:
// the value is stored first, so Copy carries it, Undo takes it back as a step of its own, and a
// command that shows another widget in the pane does not drop it.

#include "pages/designer/tests/OpenEditsFixture.h"

#include <string>

namespace pages::designer::testing {
namespace {

enum class Road { Toolbar, Menu };

class OpenEditsAtEditTest : public OpenEditsTest {
protected:
    // The project open, page Home active, the widgets clicked in that order (Ctrl held after
    // the first); the last is the primary widget the pane shows.
    void SelectOnHome(std::initializer_list<QPoint> clicks)
    {
        OpenAndSaveFixture();
        ASSERT_FALSE(HasFatalFailure());
        CPaldrinView* home = Activate(0);
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (const QPoint& at : clicks) {
            Click(home, at.x(), at.y(), modifiers);
            modifiers = Qt::ControlModifier;
        }
        QApplication::processEvents();
    }

    // The Edit menu's item of the command, or the toolbar's button.
    void Give(Road road, int id)
    {
        if (road == Road::Toolbar) {
            ClickToolbar(id);
            return;
        }
        const char* item = id == ID_COPY    ? "&Copy \tCtrl+C"
                           : id == ID_PASTE ? "&Paste\tCtrl+V"
                           : id == ID_UNDO  ? "&Undo\tCtrl+Z"
                                            : "Redo\tESC";
        ChooseMenu(QStringLiteral("Edit"), QString::fromUtf8(item));
    }

    // The value the pane's row of that id shows.
    std::string PaneValue(int id) const
    {
        const platform::ui::InspectorRow* row = PaneRow(id);
        return row != nullptr ? row->Value() : std::string("(no row)");
    }

    bool HomeHasWidgetWithText(const std::string& text) const
    {
        for (const auto& control : View(0)->Controls()) {
            if (control->GetText() == text) {
                return true;
            }
        }
        return false;
    }

    static constexpr QPoint Big{70, 70};
    static constexpr QPoint Over{230, 140};
    static constexpr QPoint Far{330, 210};
};

class EditRoadTest : public OpenEditsAtEditTest, public ::testing::WithParamInterface<Road> {};

TEST_P(EditRoadTest, CopyCarriesTheTypedValueToThePastedWidget)
{
    SelectOnHome({Big});
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), &Control(1));
    TypeIntoPane(15, QStringLiteral("Zeta"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Control(1).GetText(), "Zeta");

    Give(GetParam(), ID_COPY);
    EXPECT_EQ(Control(1).GetText(), "Zeta");
    Give(GetParam(), ID_PASTE);

    ASSERT_EQ(View(0)->Controls().size(), 5u);
    EXPECT_EQ(Control(4).GetText(), "Zeta");
    EXPECT_EQ(Control(1).GetText(), "Zeta");
    EXPECT_FALSE(frame->PropertiesWnd()->Grid().HasPendingEdit());
}

TEST_P(EditRoadTest, UndoTakesBackTheTypedValueAsAStepOfItsOwn)
{
    SelectOnHome({Big});
    const std::string before = Control(1).GetText();
    // A value confirmed with Enter first: an undo step, so that Undo can be given.
    TypeIntoPane(15, QStringLiteral("Alpha"));
    ASSERT_FALSE(HasFatalFailure());
    PressKey(Qt::Key_Return, Qt::NoModifier);
    ASSERT_EQ(Control(1).GetText(), "Alpha");
    TypeIntoPane(15, QStringLiteral("Zeta"));
    ASSERT_FALSE(HasFatalFailure());

    Give(GetParam(), ID_UNDO);
    EXPECT_EQ(Control(1).GetText(), "Alpha");
    EXPECT_FALSE(frame->PropertiesWnd()->Grid().HasPendingEdit());
    QApplication::processEvents();
    EXPECT_EQ(PaneValue(15), "Alpha");
    EXPECT_TRUE(View(0)->CanRedo());

    Give(GetParam(), ID_REDO);
    EXPECT_EQ(Control(1).GetText(), "Zeta");
    Give(GetParam(), ID_UNDO);
    Give(GetParam(), ID_UNDO);
    EXPECT_EQ(Control(1).GetText(), before);
}

INSTANTIATE_TEST_SUITE_P(Roads, EditRoadTest, ::testing::Values(Road::Toolbar, Road::Menu),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param == Road::Toolbar ? "Toolbar" : "Menu");
                         });

// A toolbar button or a key of a command that reads or changes the page, given while the
// typed value is open in the pane.
struct CommandCase {
    const char* name;
    int id;  // the toolbar's button; 0: the key instead
    QKeyCombination key;
    int selected;                  // widgets selected, Big the primary one
    bool copyFarFirst = false;     // something on the clipboard
    bool pasteAfterwards = false;  // the command took the widget away
};

const CommandCase CommandCases[] = {
    {"Cut", ID_CUT, QKeyCombination(), 1, false, true},
    {"Paste", ID_PASTE, QKeyCombination(), 1, true},
    {"FormatBrush", ID_FORMAT_BRUSH, QKeyCombination(), 1},
    {"Background", ID_BACKGROUND, QKeyCombination(), 1},
    {"Foreground", ID_FOREGROUND, QKeyCombination(), 1},
    {"JoinNumberSetting", ID_JOINNUMBER_SETTING, QKeyCombination(), 1},
    {"TextStamp", ID_TEXT_STAMP, QKeyCombination(), 1},
    {"ZoomIn", ID_ZOOM_IN, QKeyCombination(), 1},
    {"ZoomOut", ID_ZOOM_OUT, QKeyCombination(), 1},
    {"ZoomFitful", ID_ZOOM_FITFUL, QKeyCombination(), 1},
    {"AlignLeft", ID_ALIGN_LEFT, QKeyCombination(), 2},
    {"AlignTop", ID_ALIGN_TOP, QKeyCombination(), 2},
    {"AlignRight", ID_ALIGN_RIGHT, QKeyCombination(), 2},
    {"AlignBottom", ID_ALIGN_BOTTOM, QKeyCombination(), 2},
    {"SameWidth", ID_SAME_WIDTH, QKeyCombination(), 2},
    {"SameHeight", ID_SAME_HEIGHT, QKeyCombination(), 2},
    {"SameSize", ID_SAME_SIZE, QKeyCombination(), 2},
    {"HorzSpace", ID_HORZ_SPACE, QKeyCombination(), 3},
    {"VertSpace", ID_VERT_SPACE, QKeyCombination(), 3},
    {"BringFront", ID_BRING_FRONT, QKeyCombination(), 1},
    {"SendBack", ID_SEND_BACK, QKeyCombination(), 1},
    {"NewPage", ID_FILE_NEW, QKeyCombination(), 1},
    {"CtrlN", 0, QKeyCombination(Qt::ControlModifier, Qt::Key_N), 1},
    {"F6NextPane", 0, QKeyCombination(Qt::Key_F6), 1},
};

class CommandTest : public OpenEditsAtEditTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, TheTypedValueIsStoredFirst)
{
    const CommandCase& c = GetParam();
    if (c.copyFarFirst) {
        SelectOnHome({Far});
        ASSERT_FALSE(HasFatalFailure());
        ClickToolbar(ID_COPY);
        Click(View(0), Big.x(), Big.y());
    } else if (c.selected == 1) {
        SelectOnHome({Big});
    } else if (c.selected == 2) {
        SelectOnHome({Over, Big});
    } else {
        SelectOnHome({Far, Over, Big});
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), &Control(1));
    TypeIntoPane(15, QStringLiteral("Zeta"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(HomeHasWidgetWithText("Zeta"));

    if (c.id != 0) {
        ClickToolbar(c.id);
    } else {
        PressKey(c.key.key(), c.key.keyboardModifiers());
    }
    if (c.pasteAfterwards) {
        ClickToolbar(ID_PASTE);
    }
    EXPECT_TRUE(HomeHasWidgetWithText("Zeta"));
}

INSTANTIATE_TEST_SUITE_P(ToolbarAndKeys, CommandTest, ::testing::ValuesIn(CommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pages::designer::testing
