// "Browse File..." of a page's background, taken as the user takes it: a click on the row's value
// opens its list, a click on the choice opens the file chooser, where the picture is chosen. The
// chosen file is read by the rule for links and as a regular file of a picture's size at most:
// another member's link to a file of the user's, a named pipe, a device or a huge file is not
// copied into the project, and the box says why; the user's own pictures are copied as always.

#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/designer/tests/PropertyPickFixture.h"
#include "pages/model/CDFCStatic.h"
#include "pages/model/PictureFile.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BlankPng.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/UmaskWhileAlive.h"

#include <QComboBox>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace pages::designer::testing {
namespace {

// What a private file of the user's holds: no byte of it may reach the project.
constexpr const char* kThesis = "chapter one of the thesis";

using testsupport::UmaskWhileAlive;

class PictureChoiceTest : public PropertyPickTest {
protected:
    // Opens the fixture's project and shows its first page's properties; that page.
    model::CDFCStatic& OpenThePagesProperties()
    {
        OpenFixture();
        Activate(0);
        auto& page = dynamic_cast<model::CDFCStatic&>(Control(0));
        frame->ShowProperties(&page);
        QApplication::processEvents();
        return page;
    }

    // Every file under the project folder, by its path there, with its bytes.
    std::map<std::string, std::string> ProjectFiles() const
    {
        return testsupport::FolderSnapshot(folder.PathOf("project"));
    }
};

// The texts of the boxes shown.
std::vector<std::string> BoxTexts(const testsupport::MessageBoxScript& boxes)
{
    std::vector<std::string> texts;
    for (const platform::ui::MessageBoxCall& call : boxes.Calls()) {
        texts.push_back(call.text);
    }
    return texts;
}

// Whether any file of `files` holds the private file's bytes.
bool AnyHoldsTheThesis(const std::map<std::string, std::string>& files)
{
    for (const auto& [path, bytes] : files) {
        if (bytes.find(kThesis) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A file chosen that is no picture file to copy: a named pipe (the read would wait for good, the
// window dead), the endless device /dev/zero through the user's own link (read until the memory
// ran out), a file larger than any picture. Each is refused at once, the box gives the reader's
// reason, nothing is copied and the page keeps its background; the window goes on, and the next
// choice of a picture of the user's own is copied.
TEST_F(PictureChoiceTest, APipeADeviceOrAHugeFileChosenIsRefusedAtOnceWithTheReason)
{
    OpenFixture();
    Activate(0);
    auto& page = dynamic_cast<model::CDFCStatic&>(Control(0));
    const std::string art = folder.MakeFolder("art");
    const std::string pipe = art + "/pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const std::string zero = art + "/zero.png";
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0) << std::strerror(errno);
    const std::string huge = folder.WriteFile("art/scan.png", "");
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(model::MaxPictureFileBytes + 1)), 0);
    const std::string own = folder.WriteFile("art/wall.png", testsupport::BlankPng(16, 16));
    frame->ShowProperties(&page);
    QApplication::processEvents();

    struct Case {
        const char* what;
        std::string chosen;
        std::string reason;
    };
    const Case cases[] = {
        {"a named pipe", pipe, "Not a regular file"},
        {"/dev/zero through the user's own link", zero, "Not a regular file"},
        {"a file larger than any picture", huge, std::strerror(EFBIG)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ProjectFiles();
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        testsupport::PipeWatch watch(pipe);
        {
            const testsupport::EndsWithin ends(std::string("the choice of ") + c.what, 60);
            BrowseForThePageBackground(c.chosen);
        }
        EXPECT_FALSE(watch.Stop()) << "the pipe was opened to be read";

        const std::string told =
            "The picture could not be copied into the project's picture folder:\r\n" + c.chosen + "\r\n" + c.reason;
        EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{told});
        EXPECT_EQ(ProjectFiles(), before);
        EXPECT_EQ(page.GetBkImage(), "");
        EXPECT_FALSE(page.HasImage());
        EXPECT_EQ(PaneRow(18)->Value(), "");
        boxes.ExpectAllAnswersUsed();
    }

    // The window lives: a picture of the user's own is copied as before.
    BrowseForThePageBackground(own);
    EXPECT_EQ(page.GetBkImage(), model::Project().imagePath + "wall.png");
    EXPECT_EQ(folder.ReadFile("project/Resouce_img/wall.png"), folder.ReadFile("art/wall.png"));
}

// In the team's folder (0775, no sticky bit) another member puts a link named like a picture that
// leads to the user's private thesis: straight in a folder the team may write, or in a folder of
// his own there. Chosen through "Browse File...", the link is not followed: no byte of the thesis
// reaches the project, the box says why, and the page keeps its background. A link of the user's
// own in the same folder is followed, and its picture copied under the link's name.
TEST_F(PictureChoiceTest, AnotherMembersLinkToAPrivateFileChosenIsNotCopied)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string thesis = folder.WriteFile("private/thesis.txt", kThesis);
    const std::string holiday = folder.WriteFile("private/holiday.png", testsupport::BlankPng(12, 9));
    ASSERT_EQ(::chmod(thesis.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    const std::string art = folder.MakeFolder("team/art");
    const std::string his = folder.MakeFolder("team/his");
    for (const std::string& shared : {folder.PathOf("team"), art}) {
        ASSERT_TRUE(testsupport::MakeTeamFolder(shared, 0775));
    }
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), static_cast<gid_t>(-1)), 0);
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, art + "/logo.png", testsupport::NobodyUid()));
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, his + "/logo.png", testsupport::NobodyUid()));
    ASSERT_EQ(::symlink(holiday.c_str(), (art + "/mine.png").c_str()), 0);

    auto& page = OpenThePagesProperties();
    struct Case {
        const char* what;
        std::string chosen;
        const char* where;  // where the link stands, as the reason names it
    };
    const Case cases[] = {
        {"a member's link in the team's folder", art + "/logo.png", "a shared folder"},
        {"a member's link in his folder inside the team's folder", his + "/logo.png",
         "a folder of another user's inside a shared folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ProjectFiles();
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        BrowseForThePageBackground(c.chosen);

        const std::string told = "The picture could not be copied into the project's picture folder:\r\n" + c.chosen +
                                 "\r\nIt is a link that another user made in " + c.where +
                                 "; it is not followed, and the file was not read";
        EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{told});
        EXPECT_FALSE(AnyHoldsTheThesis(ProjectFiles()));
        EXPECT_EQ(ProjectFiles(), before);
        EXPECT_EQ(page.GetBkImage(), "");
        EXPECT_EQ(PaneRow(18)->Value(), "");
        boxes.ExpectAllAnswersUsed();
    }

    // Her own link beside them: followed, its picture copied under the link's name.
    BrowseForThePageBackground(art + "/mine.png");
    EXPECT_EQ(page.GetBkImage(), model::Project().imagePath + "mine.png");
    EXPECT_EQ(folder.ReadFile("project/Resouce_img/mine.png"), testsupport::BlankPng(12, 9));
    EXPECT_FALSE(AnyHoldsTheThesis(ProjectFiles()));
}

// The user's own pictures are copied as before: byte for byte, under the chosen file's name (a
// link's own name for a link of hers), a name taken by other bytes giving the copy a free one; a
// picture chosen from the picture folder itself is used where it is, not copied again.
TEST_F(PictureChoiceTest, ThePicturesOfTheUsersOwnAreCopiedAsBefore)
{
    const std::string wall = folder.WriteFile("art/wall.png", testsupport::BlankPng(16, 16));
    const std::string beach = folder.WriteFile("photos/beach.png", testsupport::BlankPng(20, 10));
    const std::string otherWall = folder.WriteFile("photos/wall.png", testsupport::BlankPng(30, 10));
    const std::string link = folder.PathOf("art/link.png");
    ASSERT_EQ(::symlink("../photos/beach.png", link.c_str()), 0);
    auto& page = OpenThePagesProperties();
    testsupport::MessageBoxScript boxes;

    struct Case {
        const char* what;
        std::function<std::string()> chosen;  // taken when the case runs: the picture folder's path
        std::string name;                     // of the file in the picture folder the page names
        std::string bytes;
    };
    const auto inPictureFolder = [] { return model::Project().imagePath + "wall.png"; };
    const Case cases[] = {
        {"a picture of her own", [&] { return wall; }, "wall.png", folder.ReadFile("art/wall.png")},
        {"her own link", [&] { return link; }, "link.png", folder.ReadFile("photos/beach.png")},
        {"another picture of the same name", [&] { return otherWall; }, "wall_1.png",
         folder.ReadFile("photos/wall.png")},
        {"a picture in the picture folder", inPictureFolder, "wall.png", folder.ReadFile("art/wall.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrowseForThePageBackground(c.chosen());
        EXPECT_EQ(page.GetBkImage(), model::Project().imagePath + c.name);
        EXPECT_TRUE(page.HasImage());
        EXPECT_EQ(folder.ReadFile("project/Resouce_img/" + c.name), c.bytes);
    }
    // Nothing was copied twice.
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("project/Resouce_img")),
              (std::vector<std::string>{"link.png", "wall.png", "wall_1.png"}));
    EXPECT_TRUE(boxes.Calls().empty());
}

// The copy of a picture chosen through "Browse File..." keeps the picture's privacy, judged on the
// file opened where it really stands (under umask 022): a picture others may read is copied as
// always (0644); one only she may read (her 0600 photo, one standing in a folder only she may enter,
// her private photo that another member renamed in the team's folder to the name she then picks)
// is copied for her alone (0600), so that the project's folder, which others may reach, does not
// show it. Where no one else may reach the project's folder either (her project in her own home,
// which no one else may enter), a picture that only its folder keeps from others is copied as
// always; one whose own mode lets no one else read it is still hers alone.
TEST_F(PictureChoiceTest, ACopyOfAPictureOnlySheMayReadIsHersAlone)
{
    const UmaskWhileAlive umask(022);
    struct Case {
        const char* what;
        std::string chosen;
        std::string bytes;
        bool projectReachable;  // others may reach the project's folder
        mode_t copied;
    };
    const auto picture = [this](const std::string& relative, int width, mode_t mode) {
        const std::string path = folder.WriteFile(relative, testsupport::BlankPng(width, 16));
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    };
    const std::string shared = picture("art/wall.png", 16, 0644);
    const std::string own = picture("art/own.png", 17, 0600);
    const std::string inPrivate = picture("private/beach.png", 18, 0644);
    const std::string hers = picture("private/holiday.png", 19, 0600);
    const std::string hidden = picture("private/dune.png", 20, 0644);
    const std::string ownAtHome = picture("art/face.png", 21, 0600);
    ASSERT_EQ(::chmod(folder.PathOf("art").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    // Another member renames her private photo into the team's folder, to the name she picks.
    const std::string logo = folder.MakeFolder("team") + "/logo.png";
    ASSERT_EQ(::chmod(folder.PathOf("team").c_str(), 01777), 0);
    ASSERT_EQ(::rename(hers.c_str(), logo.c_str()), 0);
    const Case cases[] = {
        {"a picture others may read", shared, testsupport::BlankPng(16, 16), true, 0644},
        {"her photo only she may read", own, testsupport::BlankPng(17, 16), true, 0600},
        {"a picture in a folder only she may enter", inPrivate, testsupport::BlankPng(18, 16), true, 0600},
        {"her private photo a member renamed to the name she picks", logo, testsupport::BlankPng(19, 16), true, 0600},
        {"a picture in a folder only she may enter, her project in her own home", hidden, testsupport::BlankPng(20, 16),
         false, 0644},
        {"her photo only she may read, her project in her own home", ownAtHome, testsupport::BlankPng(21, 16), false,
         0600},
    };
    auto& page = OpenThePagesProperties();
    testsupport::MessageBoxScript boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(folder.Root().c_str(), c.projectReachable ? 0755 : 0700), 0);
        BrowseForThePageBackground(c.chosen);

        const std::string name = std::filesystem::path(c.chosen).filename().string();
        EXPECT_EQ(page.GetBkImage(), model::Project().imagePath + name);
        struct stat copy {};
        ASSERT_EQ(::stat(folder.PathOf("project/Resouce_img/" + name).c_str(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 07777, c.copied);
        EXPECT_EQ(folder.ReadFile("project/Resouce_img/" + name), c.bytes);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
}  // namespace pages::designer::testing
