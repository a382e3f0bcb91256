#pragma once

// Her project in a team's folder, as a user (not the superuser) works on it under umask 002: the
// steps she takes in Wispel's window (New Project, a button, Browse File, Ctrl+S, File > Open) and
// what she does to the project's folder outside it (her copy put back).

#include "pages/designer/tests/PropertyPickFixture.h"
#include "pages/designer/tests/TeamFolderFixture.h"
#include "pages/model/CDFCStatic.h"
#include "pages/model/PictureExport.h"
#include "platform/file/FileReader.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BlankPng.h"
#include "tests/support/FuseMount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pages::designer::testing {

// The user is "nobody" for the steps she takes (testsupport::EffectivelyNobody); the team's group
// is the superuser's group, which holds another user than she (the superuser), and which she writes
// with. The team's folder "team" is 2775 of that group.
class HerTeamProjectTest : public PropertyPickOn<TeamFolderTest> {
protected:
    void SetUp() override
    {
        PropertyPickOn<TeamFolderTest>::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "the user as another user than the team's other member needs the superuser's rights";
        }
        model::CDeviceSize::get_instance().AddBrandNames("Brand");
        // Her settings are hers.
        ASSERT_EQ(::chown(folder.PathOf("settings").c_str(), testsupport::NobodyUid(), 0), 0);
        ASSERT_EQ(::chown(team.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
    }

    // A blank picture `name` of `width` x `height` in the folder "art" of pictures she may choose
    // from, which others may read; its path.
    std::string Art(const std::string& name, int width, int height)
    {
        const std::string path = folder.WriteFile("art/" + name, testsupport::BlankPng(width, height));
        EXPECT_EQ(::chmod(folder.PathOf("art").c_str(), 0755), 0);
        return path;
    }

    // Her own copy of the project's folder `proj` takes its place, as she makes it:
    // cp -r NewProj NewProj.copy; mv NewProj NewProj.old; mv NewProj.copy NewProj.
    static void PutHerCopyBack(const std::string& proj)
    {
        std::filesystem::copy(proj, proj + ".copy", std::filesystem::copy_options::recursive);
        std::filesystem::rename(proj, proj + ".old");
        std::filesystem::rename(proj + ".copy", proj);
    }

    // `to` becomes a copy of `from` as `cp -a` makes it: every entry new, with the mode, the owner and
    // group (where the user may give them) and the times of the one it copies; a link stays a link.
    static void CopyAsCpA(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        struct stat status {};
        ASSERT_EQ(::lstat(from.c_str(), &status), 0) << from;
        if (S_ISDIR(status.st_mode)) {
            ASSERT_TRUE(std::filesystem::create_directory(to)) << to;
            for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
                ASSERT_NO_FATAL_FAILURE(CopyAsCpA(entry.path(), to / entry.path().filename()));
            }
        } else if (S_ISLNK(status.st_mode)) {
            std::filesystem::create_symlink(std::filesystem::read_symlink(from), to);
        } else {
            ASSERT_TRUE(std::filesystem::copy_file(from, to)) << to;
        }
        (void)::lchown(to.c_str(), status.st_uid, status.st_gid);
        if (!S_ISLNK(status.st_mode)) {
            ASSERT_EQ(::chmod(to.c_str(), status.st_mode & 07777), 0) << to;
        }
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << to;
    }

    // A copy of the project's folder `proj` takes its place, as `cp -a NP NP.copy; rm -rf NP;
    // cp -a NP.copy NP; rm -rf NP.copy` makes it: every folder and file in it is new, with the times,
    // modes and owners of the one it replaces.
    static void PutACopyBack(const std::string& proj)
    {
        ASSERT_NO_FATAL_FAILURE(CopyAsCpA(proj, proj + ".copy"));
        std::filesystem::remove_all(proj);
        ASSERT_NO_FATAL_FAILURE(CopyAsCpA(proj + ".copy", proj));
        std::filesystem::remove_all(proj + ".copy");
    }

    // The team's folder "team" inside `where` (2775 of the superuser's group), made as the superuser.
    static std::string MakeTeamFolderIn(const std::string& where)
    {
        const std::string path = where + "/team";
        EXPECT_TRUE(std::filesystem::create_directory(path));
        EXPECT_EQ(::chown(path.c_str(), 0, 0), 0);
        EXPECT_EQ(::chmod(path.c_str(), 02775), 0);
        return path;
    }

    // The team's folder the project is made in: "team", or "team" on a share (`share`, mounted
    // with `options`, where she may reach it) when `onShare`.
    std::string TeamFolderFor(bool onShare, const std::vector<std::string>& options,
                              std::optional<testsupport::FuseMount>& share)
    {
        if (!onShare) {
            return team;
        }
        share.emplace(testsupport::FuseMount::Bindfs, options);
        if (!share->Mounted()) {
            return {};
        }
        EXPECT_EQ(::chmod(std::filesystem::path(share->Root()).parent_path().c_str(), 0755), 0);
        return MakeTeamFolderIn(share->Root());
    }

    // The project's folder `proj` comes back under another identity: the share mounted again under
    // another device number when there is one, else her own copy put back.
    static void ComeBack(const std::string& proj, std::optional<testsupport::FuseMount>& share)
    {
        struct stat before {};
        ASSERT_EQ(::stat(proj.c_str(), &before), 0);
        if (share) {
            ASSERT_TRUE(share->RemountUnderAnotherNumber()) << share->Reason();
        } else {
            const testsupport::EffectivelyNobody she;
            ASSERT_TRUE(she.Dropped());
            PutHerCopyBack(proj);
        }
        struct stat back {};
        ASSERT_EQ(::stat(proj.c_str(), &back), 0);
        ASSERT_TRUE(back.st_dev != before.st_dev || back.st_ino != before.st_ino)
            << "the project's folder came back as the very folder it was: the test tells nothing";
        ASSERT_EQ(back.st_uid, testsupport::NobodyUid());
        ASSERT_EQ(back.st_mode & 0020, 0020u) << "her project's folder is one the team may write";
    }

    // Wispel closed and started again by her: a new application and main window, which know
    // nothing of the project the last one had open.
    void StartWispelAgain()
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_TRUE(frame->CloseProject());
        frame.reset();
        app.reset();
        model::Project() = model::ProjectState{};
        model::Designer() = model::DesignerState{};
        StartWispel();
    }

    // She makes her project "NewProj" in the team's folder `teamFolder`: New Project, a button, the
    // page's background `background` chosen with Browse File, Ctrl+S. She closes Wispel, starts it
    // again and opens the project with File > Open: its picture folders hold pictures of hers that
    // no save of this window put there.
    void MakeHerProjectAndOpenItInANewWindow(const std::string& teamFolder, const std::string& background)
    {
        const std::string proj = teamFolder + "/NewProj";
        {
            const testsupport::EffectivelyNobody she;
            ASSERT_TRUE(she.Dropped());
            ASSERT_TRUE(NewProjectThroughTheMenu(teamFolder));
            ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
            ASSERT_NO_FATAL_FAILURE(AddAButton());
            ASSERT_NO_FATAL_FAILURE(ShowThePagesProperties());
            ASSERT_NO_FATAL_FAILURE(BrowseForThePageBackground(background));
            ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        }
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
        ASSERT_FALSE(frame->AnyPageModified());
        const std::string picture = ButtonPicture();
        ASSERT_NO_FATAL_FAILURE(StartWispelAgain());
        {
            const testsupport::EffectivelyNobody she;
            ASSERT_TRUE(she.Dropped());
            ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(proj + "/Project.xml"));
        }
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
        ASSERT_EQ(frame->DocumentList().size(), 1u);
        ASSERT_EQ(ButtonPicture(), picture);
        ASSERT_TRUE(std::filesystem::is_regular_file(proj + "/Widget_img/" + picture));
        ASSERT_TRUE(std::filesystem::is_regular_file(proj + "/Resouce_img/" +
                                                     std::filesystem::path(background).filename().string()));
    }

    // The property pane shows the properties of the project's first page.
    void ShowThePagesProperties()
    {
        Activate(0);
        frame->ShowProperties(&dynamic_cast<model::CDFCStatic&>(Control(0)));
        QApplication::processEvents();
    }

    // A button made with the button tool on the new project's page; the page's window is active.
    void AddAButton()
    {
        CPaldrinView* page = Activate(0);
        const int before = page->ControlCount();
        frame->Action(ID_TOOL_BUTTON)->trigger();
        Click(page, 100, 100);
        ASSERT_EQ(page->ControlCount(), before + 1);
    }

    // The button is clicked on its page and deleted with the Delete key, its question answered OK.
    void DeleteTheButton() { DeleteWithTheDeleteKey(110, 110, 1); }

    // The button moves one step right: the page is modified.
    void MoveTheButton() { MoveWithTheArrowKey(110, 110, 1); }

    // How the project file names the button where the page has it now.
    std::string ButtonAsThePageHasIt() const
    {
        const model::CDFCControl& button = Control(1);
        return "Name=\"" + button.GetName() + "\" Type=\"DFCButton\" ID=\"" + button.GetID() + "\" X=\"" +
               std::to_string(button.GetDesignRect().left) + "\"";
    }

    // The button's exported picture.
    std::string ButtonPicture() const
    {
        const model::CDFCControl& button = Control(1);
        return model::ButtonPictureName(button.GetName(), button.GetID(), false);
    }

    // "Project.xml" of the project's folder `proj`.
    static std::string ProjectXmlIn(const std::string& proj)
    {
        std::string text;
        EXPECT_TRUE(platform::file::ReadFileBytes(proj + "/Project.xml", 1 << 20, text)) << proj;
        return text;
    }

    // The texts of the boxes shown.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const platform::ui::MessageBoxCall& call : boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }
};

}  // namespace pages::designer::testing
