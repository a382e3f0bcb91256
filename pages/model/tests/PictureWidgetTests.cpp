#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCProgress.h"
#include "pages/model/CDFCVedio.h"
#include "pages/model/PictureCopy.h"
#include "pages/model/tests/WidgetFixture.h"
#include "platform/file/FileStamp.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/HeldFolder.h"
#include "platform/ui/MessageBoxScripted.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesRead.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/RenameWatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace pages::model::testing {
namespace {

namespace fs = std::filesystem;

class PictureWidgetTest : public WidgetTest {
protected:
    std::string Bytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Outside(const std::string& name, QColor color) const
    {
        fs::create_directories(folder / "chosen");
        return WritePicture("chosen/" + name, 8, 8, color);
    }
};

TEST_F(PictureWidgetTest, ChosenPicturesAreCopiedOneWay)
{
    const std::string folderPath = Project().imagePath;
    const std::string red = Outside("logo.png", QColor(255, 0, 0));

    // First choice: copied under its own name.
    EXPECT_EQ(CopyIntoPictureFolder(red), folderPath + "logo.png");
    EXPECT_EQ(Bytes(folderPath + "logo.png"), Bytes(red));
    // The same bytes again: the copy there is reused.
    EXPECT_EQ(CopyIntoPictureFolder(red), folderPath + "logo.png");
    EXPECT_FALSE(fs::exists(folderPath + "logo_1.png"));

    // Same name, other bytes: a free name, the first copy untouched.
    fs::create_directories(folder / "other");
    const std::string blue = WritePicture("other/logo.png", 8, 8, QColor(0, 0, 255));
    EXPECT_EQ(CopyIntoPictureFolder(blue), folderPath + "logo_1.png");
    EXPECT_EQ(Bytes(folderPath + "logo.png"), Bytes(red));
    EXPECT_EQ(Bytes(folderPath + "logo_1.png"), Bytes(blue));
    EXPECT_EQ(CopyIntoPictureFolder(blue), folderPath + "logo_1.png");

    // A file of the picture folder itself is used where it is.
    const std::string inside = folderPath + "logo.png";
    EXPECT_EQ(CopyIntoPictureFolder(inside), inside);
    EXPECT_EQ(fs::directory_iterator(folderPath) == fs::directory_iterator(), false);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folderPath)) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

// Another member who may write the picture folder puts a file of his at the copy's name right after
// the copy took its place: one of the same size with other bytes, or a huge one. The chosen picture
// is known by the bytes copied, whatever has its name then, and that file is not read.
TEST_F(PictureWidgetTest, AChosenPictureIsKnownByTheBytesCopiedWhateverTakesItsNameRightAfter)
{
    const std::string folderPath = Project().imagePath;
    const struct {
        const char* name;
        bool hugeFile;  // else one of the copy's size
    } cases[] = {
        {"his file of the same size", false},
        {"his huge file", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "logo" + std::to_string(++index) + ".png";
        const std::string chosen = Outside(name, QColor(255, 0, 0));
        const std::string bytes = Bytes(chosen);
        const std::string his = (folder / "his.png").string();
        if (c.hugeFile) {
            ASSERT_TRUE(testsupport::MakeSparseFile(his, testsupport::kLargeSparseFile));
        } else {
            std::ofstream(his, std::ios::binary) << std::string(bytes.size(), 'h');
        }
        std::string put = "the copy was not put in place";
        unsigned long long readBefore = 0;
        {
            const testsupport::RenameWatch member(nullptr, [&](int, const char*, int, const char* newName) {
                if (name == newName && put == "the copy was not put in place") {
                    put = ::rename(his.c_str(), (folderPath + name).c_str()) == 0 ? "" : std::strerror(errno);
                    readBefore = testsupport::BytesReadSoFar();
                }
            });
            EXPECT_EQ(CopyIntoPictureFolder(chosen), folderPath + name);
        }
        const unsigned long long read = testsupport::BytesReadSoFar() - readBefore;
        ASSERT_EQ(put, "");
        EXPECT_LT(read, testsupport::kLookingReadsLess);
        const auto known = Project().chosenPictureFiles.find(name);
        if (c.hugeFile) {
            // Not what was copied: not known as the chosen picture.
            EXPECT_EQ(Project().chosenPictureFiles.count(name), 0u);
            continue;
        }
        ASSERT_TRUE(known != Project().chosenPictureFiles.end());
        EXPECT_EQ(known->second.size, static_cast<long long>(bytes.size()));
        EXPECT_EQ(known->second.digest, platform::file::DigestOfBytes(bytes.data(), bytes.size()));
    }
}

// A project received from elsewhere whose Resouce_img/ holds a link that points nowhere, named like
// the picture the user chooses: the copy takes the link's place instead of making the file it
// names outside the project.
TEST_F(PictureWidgetTest, ACopyPutsItsFileInThePlaceOfALinkPointingOutOfTheProject)
{
    const std::string folderPath = Project().imagePath;
    const std::string red = Outside("logo.png", QColor(255, 0, 0));
    const fs::path outside = folder / "victim" / "made.png";
    fs::create_directories(outside.parent_path());
    fs::create_symlink("../victim/made.png", folderPath + "logo.png");

    EXPECT_EQ(CopyIntoPictureFolder(red), folderPath + "logo.png");
    EXPECT_FALSE(fs::is_symlink(folderPath + "logo.png"));
    EXPECT_EQ(Bytes(folderPath + "logo.png"), Bytes(red));
    EXPECT_FALSE(fs::exists(outside));
}

// A member of a team renamed the project folder away and put another folder of the user's at its
// name: "Browse File..." copies nothing into that folder, says why, and the widget keeps its
// picture; once the project's own folder is back, the copy goes into it.
TEST_F(PictureWidgetTest, ACopyGoesOnlyIntoTheFolderTheProjectWasMadeIn)
{
    const std::string red = Outside("logo.png", QColor(255, 0, 0));
    const fs::path project = folder / "team" / "Proj";
    fs::create_directories(project);
    // The team's folder: others may write it (no sticky bit), so they may rename what it holds.
    fs::permissions(folder / "team", fs::perms::all);
    platform::file::HeldFolder made;
    ASSERT_TRUE(platform::file::HoldFolderPath(project.string(), made));
    SetProjectPath(project.string(), made);
    const fs::path lobby = folder / "team" / "Lobby";
    fs::create_directories(lobby / "Resouce_img");
    fs::rename(project, folder / "team" / "Proj.x");
    fs::rename(lobby, project);

    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    CDFCButton button;
    button.SetNormalImage("/old/normal.png");
    FakeShell chooser;
    chooser.chosenFiles.push_back(red);
    SetDesignerShell(&chooser);
    button.OnPropertyChanged(24, "Browse File...");

    EXPECT_EQ(button.GetNormalImage(), "/old/normal.png");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("is no longer the folder the project was made in or opened from"),
              std::string::npos)
        << boxes.Calls()[0].text;
    EXPECT_TRUE(fs::is_empty(project / "Resouce_img"));

    fs::rename(project, lobby);
    fs::rename(folder / "team" / "Proj.x", project);
    chooser.chosenFiles.push_back(red);
    button.OnPropertyChanged(24, "Browse File...");
    EXPECT_EQ(button.GetNormalImage(), Project().imagePath + "logo.png");
    EXPECT_EQ(Bytes((project / "Resouce_img" / "logo.png").string()), Bytes(red));
}

// In a project folder others may write (no sticky bit), a member renamed the picture folder
// "Resouce_img" away and a private folder of the user's to its name: "Browse File..." copies
// nothing into that folder, says why, and the widget keeps its picture.
TEST_F(PictureWidgetTest, ACopyGoesNotIntoAPrivateFolderPutAtThePictureFoldersName)
{
    const std::string red = Outside("logo.png", QColor(255, 0, 0));
    const fs::path project = folder / "team" / "Proj";
    fs::create_directories(project);
    fs::permissions(project, fs::perms::all);
    platform::file::HeldFolder made;
    ASSERT_TRUE(platform::file::HoldFolderPath(project.string(), made));
    SetProjectPath(project.string(), made);
    const fs::path mine = project / "private";
    fs::create_directories(mine);
    std::ofstream(mine / "thesis.txt") << "chapter one";
    fs::permissions(mine, fs::perms::owner_all);
    fs::rename(project / "Resouce_img", project / "Resouce_img.x");
    fs::rename(mine, project / "Resouce_img");

    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    CDFCButton button;
    button.SetNormalImage("/old/normal.png");
    FakeShell chooser;
    chooser.chosenFiles.push_back(red);
    SetDesignerShell(&chooser);
    button.OnPropertyChanged(24, "Browse File...");

    EXPECT_EQ(button.GetNormalImage(), "/old/normal.png");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("the project's picture folder \"" + (project / "Resouce_img").string() +
                                         "\" is no longer the folder the project was made in or opened from"),
              std::string::npos)
        << boxes.Calls()[0].text;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(project / "Resouce_img")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"thesis.txt"});
}

TEST_F(PictureWidgetTest, ACopyThatFailsIsReportedAndTheOldReferenceStays)
{
    const std::string red = Outside("logo.png", QColor(255, 0, 0));
    fs::permissions(Project().imagePath, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The chosen file must stay readable for nobody.
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    fs::permissions(folder / "chosen", fs::perms::all, fs::perm_options::add);
    fs::permissions(red, fs::perms::all, fs::perm_options::add);
    const std::string result = testsupport::RunWithoutRootRights([&]() -> std::string {
        // No test assertions in the child: a plain scripted handler records the boxes.
        auto boxes = std::make_shared<platform::ui::ScriptedMessageBox>([](const std::string&) {});
        boxes->QueueAnswer(platform::ui::IdOk);
        const platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(boxes);
        CDFCButton button;
        button.SetNormalImage("/old/normal.png");
        FakeShell chooser;
        chooser.chosenFiles.push_back(red);
        SetDesignerShell(&chooser);
        button.OnPropertyChanged(24, "Browse File...");
        if (button.GetNormalImage() != "/old/normal.png") {
            return "reference changed to " + button.GetNormalImage();
        }
        if (boxes->Calls().size() != 1 || boxes->Calls()[0].text.find("could not be copied") == std::string::npos) {
            return "no message";
        }
        if (fs::exists(Project().imagePath + "logo.png")) {
            return "copied anyway";
        }
        return "";
    });
    EXPECT_EQ(result, "");
}

TEST_F(PictureWidgetTest, BrowsingAButtonPictureCopiesItAndTakesAnUndoPoint)
{
    const std::string red = Outside("n.png", QColor(255, 0, 0));
    CDFCButton button;
    shell.chosenFiles.push_back(red);
    button.OnPropertyChanged(24, "Browse File...");
    EXPECT_EQ(button.GetNormalImage(), Project().imagePath + "n.png");
    EXPECT_EQ(view.undoPoints, 1);
    // Cancelled chooser: only a refresh.
    button.OnPropertyChanged(25, "Browse File...");
    EXPECT_EQ(button.GetPressImage(), "");
    EXPECT_EQ(view.undoPoints, 1);
    button.OnPropertyChanged(24, "Empty");
    EXPECT_EQ(button.GetNormalImage(), "");
    EXPECT_EQ(view.undoPoints, 2);
}

TEST_F(PictureWidgetTest, PictureChoiceCopiesAndShowsTheCopy)
{
    const std::string red = Outside("logo.png", QColor(255, 0, 0));
    CDFCPicture picture;
    picture.SetView(&view);
    picture.SetRect(10, 10, 60, 60);
    platform::ui::QtCanvas canvas(image);
    picture.Draw(canvas);
    EXPECT_EQ(At(30, 30), 0u);  // black until chosen

    picture.OnPropertyChanged(18, red);
    EXPECT_EQ(picture.GetBkImage(), Project().imagePath + "logo.png");
    EXPECT_TRUE(picture.HasImage());
    picture.Draw(canvas);
    EXPECT_EQ(At(30, 30), 0x000000FFu);
    EXPECT_EQ(At(10, 10), 0x00FFFFFFu);  // inset by 1 on every side
    EXPECT_EQ(At(58, 58), 0x000000FFu);

    picture.OnPropertyChanged(18, "");
    EXPECT_FALSE(picture.HasImage());
    EXPECT_EQ(picture.GetBkImage(), "");
}

TEST_F(PictureWidgetTest, VideoAreaPlaceholderAndPaths)
{
    CDFCVedio video;
    EXPECT_EQ(video.GetBkImage(), GetAppPath() + "image/video.png");
    EXPECT_TRUE(video.HasImage());
    EXPECT_EQ(video.GetBackColor(), 0u);
    video.ResolveImagePath("C:\\x\\video.png");
    EXPECT_EQ(video.GetBkImage(), GetAppPath() + "image/video.png");
    video.ResolveImagePath(".\\image\\other.png");
    EXPECT_EQ(video.GetBkImage(), GetAppPath() + "image/other.png");
    // A step out of the program folder is not followed.
    for (const char* outside : {".\\..\\..\\etc\\x.png", ".\\image\\..", ".\\..", ".\\image/../../x.png"}) {
        SCOPED_TRACE(outside);
        video.ResolveImagePath(outside);
        EXPECT_EQ(video.GetBkImage(), GetAppPath() + "image/other.png");
    }
    video.ResolveImagePath(".\\image\\..video.png");
    EXPECT_EQ(video.GetBkImage(), GetAppPath() + "image/..video.png");

    // A missing placeholder leaves a black rectangle; a hidden area draws nothing.
    video.SetView(&view);
    video.SetDesignRect(10, 10, 60, 60);
    platform::ui::QtCanvas canvas(image);
    video.Draw(canvas);
    EXPECT_EQ(At(30, 30), 0u);
    image.fill(Qt::white);
    video.SetVisible(false);
    video.Draw(canvas);
    EXPECT_EQ(At(30, 30), 0x00FFFFFFu);
}

TEST_F(PictureWidgetTest, UndoCopiesBringBackEveryField)
{
    CDFCPicture picture;
    picture.SetName("Logo");
    picture.SetID("12");
    picture.SetRect(5, 6, 70, 80);
    picture.SetBkImage("/p/logo.png");
    picture.SetImageFlag(true);
    picture.SetBackColor(0x00112233);
    picture.SetVisible(false);
    picture.SetSelected(SelectedMarks);
    const std::unique_ptr<CDFCControl> copy = CDFCControl::CreateByType(picture.GetTypeCode());
    copy->CloneFrom(picture);
    auto* restored = dynamic_cast<CDFCPicture*>(copy.get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetName(), "Logo");
    EXPECT_EQ(restored->GetID(), "12");
    EXPECT_EQ(restored->GetRect(), picture.GetRect());
    EXPECT_EQ(restored->GetDesignRect(), picture.GetDesignRect());
    EXPECT_EQ(restored->GetBkImage(), "/p/logo.png");
    EXPECT_TRUE(restored->HasImage());
    EXPECT_EQ(restored->GetBackColor(), 0x00112233u);
    EXPECT_FALSE(restored->IsVisible());
    EXPECT_EQ(restored->IsSelected(), SelectedMarks);
}

}  // namespace
}  // namespace pages::model::testing
