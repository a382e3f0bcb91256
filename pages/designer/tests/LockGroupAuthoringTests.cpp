// Lock groups and page choices made through Wispel's own dialogs: the right-button menu's
// Mutual lock and the property pane's "Group Management" open the lock-group manager, the
// "Other..." choices of a button's JumpPage and a page's swipe targets open the page list; the
// saved project is then played by Tobrel's run-time side, whose buttons interlock.

#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/player/ButtonView.h"
#include "pages/player/CDFCButton.h"
#include "pages/player/LockGroups.h"
#include "pages/player/PlayerProject.h"
#include "pages/player/PlayerState.h"
#include "pages/ui/BtnLockDialog.h"

#include <QListWidget>
#include <QTimer>

#include <functional>

namespace pages::designer::testing {
namespace {

// The page "Home" with four buttons, then seven more pages P2 to P8: eight pages, so the page
// choices offer "Other...".
std::string EightPageProject()
{
    auto page = [](const std::string& name, int id, bool home, const std::string& controls) {
        return "    <Object Name=\"" + name + "\" Type=\"DFCForm\" ID=\"" + std::to_string(id) +
               "\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n" + controls +
               "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
               "        <Appearance Grid=\"False\" Border=\"False\" HomePage=\"" +
               (home ? "True" : "False") + "\"/>\r\n    </Object>\r\n";
    };
    auto button = [](const std::string& name, int id, int x) {
        return "        <Control Name=\"" + name + "\" Type=\"DFCButton\" ID=\"" + std::to_string(id) + "\" X=\"" +
               std::to_string(x) + "\" Y=\"100\" Width=\"100\" Height=\"100\"/>\r\n";
    };
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<Project Name=\"Locks\" Version=\"2\" StartForm=\"Home\" DeviceIndex=\"0\">\r\n";
    text += page("Home", 1, true, button("A", 2, 50) + button("B", 3, 200) + button("C", 4, 350) + button("D", 5, 500));
    for (int i = 2; i <= 8; ++i) {
        text += page("P" + std::to_string(i), 10 + i, false, "");
    }
    return text + "</Project>\r\n";
}

// Tobrel's view as its buttons see it: the edges in order and the shown page's lock groups.
class EdgeView : public player::IButtonView {
public:
    struct Edge {
        std::u16string name;
        int down = 0;
        friend bool operator==(const Edge&, const Edge&) = default;
    };
    void OnButtonEvent(std::uint8_t down, player::CDFCButton& button) override
    {
        edges.push_back({button.GetName(), down});
    }
    player::LockGroupList& GetLockGroups() override { return groups; }
    void InvalidateView() override {}

    std::vector<Edge> edges;
    player::LockGroupList groups;
};

class LockGroupAuthoringTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        OpenFixture(EightPageProject());
        m_driver.setInterval(0);
        QObject::connect(&m_driver, &QTimer::timeout, [this] { DriveModal(); });
    }

    void TearDown() override
    {
        m_driver.stop();
        player::SetActiveView(nullptr);
        player::ClearProject(player::GetProject());
        DesignerTest::TearDown();
    }

    // The next modal dialog of the class that comes up gets the step, from inside its run.
    template <class Dialog>
    void OnNextModal(std::function<void(Dialog&)> step)
    {
        m_step = [step = std::move(step)](QWidget* modal) {
            auto* dialog = qobject_cast<Dialog*>(modal);
            if (dialog == nullptr) {
                return false;
            }
            step(*dialog);
            return true;
        };
        ++m_expected;
        m_driver.start();
    }

    model::CDFCButton& Button(int index) { return dynamic_cast<model::CDFCButton&>(Control(index)); }

    // Shows the widget in the property pane and edits its row of that label.
    void EditRow(model::CDFCControl& control, const std::string& label, const std::string& value)
    {
        frame->ShowProperties(&control);
        CPropertiesWnd& pane = *frame->PropertiesWnd();
        platform::ui::InspectorRow* row = pane.FindRow(label);
        ASSERT_NE(row, nullptr) << label;
        pane.Edit(row, value);
    }

    static void SelectGroup(pages::ui::BtnLockDialog& dialog, const std::string& group)
    {
        const auto found = dialog.GroupList()->findItems(QString::fromStdString(group), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.GroupList()->setCurrentItem(found.front());
        dialog.OnSelectGroup();
    }

    static void SelectPage(CPropSelDlg& dialog, const std::string& page)
    {
        const auto found = dialog.List()->findItems(QString::fromStdString(page), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.List()->setCurrentItem(found.front());
        dialog.OnOK();
    }

    int m_ran = 0;
    int m_expected = 0;

private:
    void DriveModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !m_step) {
            return;
        }
        m_driver.stop();
        auto step = std::move(m_step);
        m_step = nullptr;
        if (step(modal)) {
            ++m_ran;
        } else {
            ADD_FAILURE() << "unexpected dialog " << modal->metaObject()->className();
            modal->close();
        }
    }

    QTimer m_driver;
    std::function<bool(QWidget*)> m_step;
};

TEST_F(LockGroupAuthoringTest, AGroupMadeInTheDesignerIsSavedAndTobrelInterlocksItsButtons)
{
    model::CDFCButton& a = Button(1);
    model::CDFCButton& b = Button(2);
    model::CDFCButton& c = Button(3);
    a.SetJoinNumber(10);
    b.SetJoinNumber(11);
    c.SetJoinNumber(12);

    // Mutual lock on A and B: the manager comes up with the four groups; Group2 is chosen.
    std::vector<std::string> offered;
    OnNextModal<pages::ui::BtnLockDialog>([&offered](pages::ui::BtnLockDialog& dialog) {
        for (int i = 0; i < dialog.GroupList()->count(); ++i) {
            offered.push_back(dialog.GroupList()->item(i)->text().toStdString());
        }
        SelectGroup(dialog, "Group2");
    });
    RightMenu().SetContext(Document(0), {&a, &b}, 0, 0);
    View(0)->OnMenuCommand(ID_POP_MUTUAL_LOCK);
    EXPECT_EQ(offered, (std::vector<std::string>{"Group1", "Group2", "Group3", "Group4"}));
    EXPECT_EQ(a.GetMutualLockGroup(), "Group2");
    EXPECT_EQ(b.GetMutualLockGroup(), "Group2");

    // The property pane's "Group Management" for C: closing the manager changes nothing,
    // choosing Group2 puts C into it.
    OnNextModal<pages::ui::BtnLockDialog>([](pages::ui::BtnLockDialog& dialog) { dialog.reject(); });
    EditRow(c, "LockGroup", "Group Management");
    EXPECT_EQ(c.GetMutualLockGroup(), "");
    OnNextModal<pages::ui::BtnLockDialog>([](pages::ui::BtnLockDialog& dialog) { SelectGroup(dialog, "Group2"); });
    EditRow(c, "LockGroup", "Group Management");
    EXPECT_EQ(c.GetMutualLockGroup(), "Group2");
    EXPECT_EQ(m_ran, m_expected);
    EXPECT_EQ(m_ran, 3);

    ASSERT_TRUE(frame->SaveAll());
    const std::string written = folder.ReadFile("project/Project.xml");
    size_t members = 0;
    for (size_t at = written.find("MutualLockGroup=\"Group2\""); at != std::string::npos;
         at = written.find("MutualLockGroup=\"Group2\"", at + 1)) {
        ++members;
    }
    EXPECT_EQ(members, 3u);

    // Tobrel plays the saved project: a press on one member releases the latched other.
    const player::LoadResult loaded = player::LoadProject(folder.PathOf("project/Project.xml"), player::GetProject());
    ASSERT_TRUE(loaded.Loaded()) << loaded.reason;
    EdgeView view;
    player::SetActiveView(&view);
    player::UpdateLockGroups(view.groups, u"Home", true);
    auto click = [](const std::u16string& name) {
        for (const auto& control : player::GetControls(player::GetProject(), u"Home")) {
            if (control->GetName() == name) {
                const auto rect = control->GetRect();
                control->OnPress(0, rect.left + 1, rect.top + 1);
                control->OnRelease(0, rect.left + 1, rect.top + 1);
                return;
            }
        }
        ADD_FAILURE() << "no button";
    };
    click(u"A");
    click(u"B");
    click(u"C");
    using Edge = EdgeView::Edge;
    EXPECT_EQ(view.edges, (std::vector<Edge>{{u"A", 1}, {u"A", 0}, {u"B", 1}, {u"B", 0}, {u"C", 1}}));
}

TEST_F(LockGroupAuthoringTest, OtherOpensThePageListForJumpPageAndSwipeTargets)
{
    model::CDFCButton& d = Button(4);
    std::vector<std::string> offered;
    OnNextModal<CPropSelDlg>([&offered](CPropSelDlg& dialog) {
        for (int i = 0; i < dialog.List()->count(); ++i) {
            offered.push_back(dialog.List()->item(i)->text().toStdString());
        }
        SelectPage(dialog, "P5");
    });
    EditRow(d, "JumpPage", "Other...");
    EXPECT_EQ(offered, (std::vector<std::string>{"P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
    EXPECT_EQ(d.GetJumpPage(), "P5");

    // Cancel keeps the jump page.
    OnNextModal<CPropSelDlg>([](CPropSelDlg& dialog) { dialog.reject(); });
    EditRow(d, "JumpPage", "Other...");
    EXPECT_EQ(d.GetJumpPage(), "P5");

    // The page's swipe targets.
    OnNextModal<CPropSelDlg>([](CPropSelDlg& dialog) { SelectPage(dialog, "P3"); });
    EditRow(Control(0), "shift next page ", "Other...");
    OnNextModal<CPropSelDlg>([](CPropSelDlg& dialog) { SelectPage(dialog, "P8"); });
    EditRow(Control(0), "shift former page ", "Other...");
    EXPECT_EQ(m_ran, 4);

    ASSERT_TRUE(frame->SaveAll());
    const std::string written = folder.ReadFile("project/Project.xml");
    EXPECT_NE(written.find("JumpPage=\"P5\""), std::string::npos);
    EXPECT_NE(written.find("LeftTouch=\"P8\" RightTouch=\"P3\""), std::string::npos) << written;
}

}  // namespace
}  // namespace pages::designer::testing
