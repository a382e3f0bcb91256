#pragma once

// A designer whose project stands in a team's folder that its group may write (2775 of the team's
// group, which holds another user, no sticky bit),
// where any member may rename or exchange any entry, or in a folder only the user may write (0755),
// with the steps the user takes through the real window: the project opened through the project
// pane, a button moved with the arrow key, Ctrl+S and File > Resave All.

#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "tests/support/AsNobody.h"
#include "tests/support/PressWhenEnabled.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

namespace pages::designer::testing {

class TeamFolderTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        folder.MakeFolder("settings");
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        team = folder.MakeFolder("team");
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        mine = folder.MakeFolder("mine");
        ASSERT_EQ(::chmod(mine.c_str(), 0755), 0);
    }

    // Writes the fixture project into "<where>/Proj" (a folder of the given mode) and opens it
    // through the project pane, as File > Open does; the project folder's path.
    std::string OpenProjectIn(const std::string& where, mode_t mode)
    {
        const std::string path = folder.WriteFile(where + "/Proj/Project.xml", FixtureProject);
        const std::string proj = folder.PathOf(where + "/Proj");
        EXPECT_EQ(::chmod(proj.c_str(), mode), 0);
        boxes.Answer(platform::ui::IdOk);  // the fixture's file is of the older version
        OpenThroughThePane(path);
        return proj;
    }

    // Opens the project file through the project pane, as File > Open does.
    void OpenThroughThePane(const std::string& path)
    {
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        ASSERT_TRUE(frame->FileView()->OnOpenProject());
        QApplication::processEvents();
    }

    // File > New with the New Project dialog filled in ("NewProj" in the folder `where`, the team
    // folder when none is given; the first screen size) and confirmed with its OK button; whether
    // it was accepted.
    bool NewProjectThroughTheMenu(const std::string& where = std::string())
    {
        const std::string in = where.empty() ? team : where;
        bool accepted = false;
        frame->newProjectDialog = [&]() -> std::optional<std::pair<std::string, std::string>> {
            CNewProjectDlg dialog(app->IniFile(), frame.get());
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            dialog.NameEdit()->setText(QStringLiteral("NewProj"));
            dialog.PathEdit()->setText(QString::fromStdString(in + "/"));
            QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
            accepted = dialog.result() == QDialog::Accepted;
            if (!accepted) {
                return std::nullopt;
            }
            return std::make_pair(dialog.m_strProjectName, dialog.m_strProjectPath);
        };
        ChooseMenu(QStringLiteral("File"), QStringLiteral("New\tCtrl+N"));
        return accepted;
    }

    // The new project's page becomes its start page through the page tree's menu.
    void SetTheNewPageAsStartForm()
    {
        ASSERT_EQ(frame->DocumentList().size(), 1u);
        platform::ui::TreeNode* page = frame->FileView()->FindPageItem(Document(0)->GetTitle());
        ASSERT_NE(page, nullptr);
        ChooseInTreeMenu(*frame->FileView(), page, QStringLiteral("Set as start form"));
        ASSERT_FALSE(model::Project().startPageName.empty());
    }

    // The button "Big" of the fixture's page "Home" moves one step right: the page is modified. It
    // is clicked where it stays clear of "Over" after a few such steps.
    void MoveBig() { MoveWithTheArrowKey(100, 70, 1); }

    // The button "Far" of the fixture's page "Home" is clicked on its canvas and deleted with the
    // Delete key, its question answered OK.
    void DeleteFar() { DeleteWithTheDeleteKey(310, 190, 3); }

    // The control `index` of the first page, clicked at (x, y) on its canvas, moves one step right
    // with the arrow key: the page is modified.
    void MoveWithTheArrowKey(int x, int y, int index)
    {
        CPaldrinView* page = Activate(0);
        Click(page, x, y);
        ASSERT_EQ(page->GetPrimaryIndex(), index);
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Right);
        ASSERT_TRUE(page->IsPageModified());
    }

    // The control `index` of the first page, clicked at (x, y) on its canvas, is deleted with the
    // Delete key, its question answered OK.
    void DeleteWithTheDeleteKey(int x, int y, int index)
    {
        CPaldrinView* page = Activate(0);
        const int before = page->ControlCount();
        Click(page, x, y);
        ASSERT_EQ(page->GetPrimaryIndex(), index);
        boxes.Answer(platform::ui::IdOk);
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Delete);
        ASSERT_EQ(page->ControlCount(), before - 1);
    }

    // Ctrl+S on the active page's canvas, pressed once the frame is the active window and its idle
    // update has turned the command on, as the user finds them.
    void PressCtrlS()
    {
        CPaldrinView* canvas = frame->ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->setFocus();
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*frame->Action(ID_FILE_SAVE), canvas, Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    void ResaveAllThroughTheMenu() { ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All")); }

    void Save(bool resaveAll)
    {
        if (resaveAll) {
            ResaveAllThroughTheMenu();
        } else {
            ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        }
    }

    std::string team;
    std::string mine;
    testsupport::MessageBoxScript boxes;
};

}  // namespace pages::designer::testing
