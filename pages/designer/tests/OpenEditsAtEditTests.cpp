// A value typed into the property pane and not yet confirmed with Enter counts for every command
// that reads or changes the page, whether it is given through a menu, a toolbar button or a key:
// the value is stored first, so Copy carries it, Undo takes it back as a step of its own, and a
// command that shows another widget in the pane does not drop it.

#include "pages/designer/tests/OpenEditsFixture.h"

#include <ostream>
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

// A position or size typed for the primary widget counts for the layout toolbar's buttons
// that line the other selected widgets up by it: the button works from the typed value, not
// from where the widget was before.
struct LineUpCase {
    const char* name;
    int row;  // the primary widget's row typed into
    const char* typed;
    int id;  // the layout toolbar's button
    int (*measure)(const model::Rect&);
    int expected;  // what the other selected widget's measure becomes
};

const LineUpCase LineUpCases[] = {
    {"SameWidth", 8, "250", ID_SAME_WIDTH, [](const model::Rect& r) { return r.Width(); }, 250},
    {"SameHeight", 9, "60", ID_SAME_HEIGHT, [](const model::Rect& r) { return r.Height(); }, 60},
    {"SameSize", 8, "250", ID_SAME_SIZE, [](const model::Rect& r) { return r.Width(); }, 250},
    {"AlignLeft", 5, "120", ID_ALIGN_LEFT, [](const model::Rect& r) { return r.left; }, 120},
    {"AlignTop", 6, "130", ID_ALIGN_TOP, [](const model::Rect& r) { return r.top; }, 130},
    {"AlignRight", 8, "250", ID_ALIGN_RIGHT, [](const model::Rect& r) { return r.right; }, 350},
};

void PrintTo(const LineUpCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineUpTest : public OpenEditsAtEditTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(LineUpTest, TheButtonWorksFromTheTypedValue)
{
    const LineUpCase& c = GetParam();
    SelectOnHome({Over, Big});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), &Control(1));
    TypeIntoPane(c.row, QString::fromUtf8(c.typed));
    ASSERT_FALSE(HasFatalFailure());

    ClickToolbar(c.id);
    EXPECT_EQ(c.measure(Control(2).GetDesignRect()), c.expected) << "Over follows the typed value";
    EXPECT_EQ(c.measure(Control(1).GetDesignRect()), c.expected) << "Big holds the typed value";
}

INSTANTIATE_TEST_SUITE_P(LayoutToolbar, LineUpTest, ::testing::ValuesIn(LineUpCases),
                         [](const ::testing::TestParamInfo<LineUpCase>& info) { return std::string(info.param.name); });

// Storing a typed size refills the pane, which takes its editor away while the editor has the
// focus: the page the user works on stays the active one, so the command and the ones after it
// work on that page and not on another page whose canvas the focus would have passed to.
TEST_F(OpenEditsAtEditTest, ThePageWorkedOnStaysActiveWhenAButtonStoresTheTypedValue)
{
    OpenAndSaveFixture();
    ASSERT_FALSE(HasFatalFailure());
    CPaldrinView* second = Activate(1);
    Click(second, 75, 75);
    QApplication::processEvents();
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), &Control(1, 1));
    TypeIntoPane(8, QStringLiteral("150"));
    ASSERT_FALSE(HasFatalFailure());
    const size_t homeWidgets = View(0)->Controls().size();

    ClickToolbar(ID_COPY);
    EXPECT_EQ(Control(1, 1).GetDesignRect().Width(), 150);
    EXPECT_EQ(frame->ActiveCanvas(), second);
    ClickToolbar(ID_PASTE);
    EXPECT_EQ(View(1)->Controls().size(), 3u) << "the copy lands on the page worked on";
    EXPECT_EQ(View(0)->Controls().size(), homeWidgets);
}

}  // namespace
}  // namespace pages::designer::testing
