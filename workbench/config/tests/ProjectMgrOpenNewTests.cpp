// Opening and creating projects, and the save question in front of both.

#include "workbench/config/tests/ConfigTestFixture.h"

using namespace configtest;
using platform::ui::IdCancel;
using platform::ui::IdNo;
using platform::ui::IdOk;
using platform::ui::IdYes;

namespace {

// Exercises opening and creating projects through the project manager, with fake dialogs, message
// boxes and file access. Tests write small project files, queue the answers a box or dialog will
// need, run the command, and then check the global project, the recorded boxes and the recent
// files. Answers must be queued before the command because the boxes are answered while it runs.
// ModifiedProject supplies the starting point for tests in which unsaved changes matter.
class OpenNewTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartWorkbench();
    }

    // An open project with unsaved changes, at the given file (empty: never saved).
    CProject_T* ModifiedProject(const std::string& path)
    {
        // The two ways differ in the file name: an opened project keeps its path, so a save can go
        // straight there, while one from NewProject has none and needs the save dialog.
        if (!path.empty()) {
            OpenProjectAt(path);
        } else {
            EXPECT_TRUE(g_pProMgr->NewProject());
        }
        // The name makes the edit recognisable on disk, where a saved project reads "PROJECT
        // Edited". The flag set next is what brings up the save question.
        g_pProject->Header.SysName = "Edited";
        g_pProject->SetModified(true);
        return g_pProject;
    }
};

TEST_F(OpenNewTest, OpenReadsTheFileUnderThePathTheUserChose)
{
    int repaints = 0;
    Form().OnPaintBoxPaint = [&repaints] { ++repaints; };
    const std::string path = WriteProjectFile("p/plant.QVZ", "Plant");

    ASSERT_TRUE(g_pProMgr->OpenProject(path));

    // The file names another path for itself and was read as modified; neither counts.
    EXPECT_EQ(g_pProject->GetFileName(), path);
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_FALSE(Form().mSave.Enabled);
    EXPECT_EQ(g_pProject->Header.SysName, "Plant");
    EXPECT_EQ(repaints, 1);
}

TEST_F(OpenNewTest, OpeningTheOpenFileAgainDoesNothing)
{
    const std::string path = WriteProjectFile("p/plant.QVZ", "Plant");
    CProject_T* project = ModifiedProject(path);
    ASSERT_TRUE(g_pProMgr->OpenProject(path));  // no question, no reload
    EXPECT_EQ(g_pProject, project);
    // The single entry is the open made by ModifiedProject; a reload would have made it two.
    EXPECT_EQ(files->opened.size(), 1u);
    EXPECT_TRUE(project->IsModified());
}

TEST_F(OpenNewTest, MissingFileIsReportedAndTheProjectStays)
{
    const std::string open = WriteProjectFile("p/plant.QVZ", "Plant");
    OpenProjectAt(open);
    // Kept to compare by address, which shows that the same object stays open and not a fresh one
    // read from the same file.
    CProject_T* project = g_pProject;
    const std::string missing = folder.PathOf("p/gone.QVZ");
    boxes.Answer(IdOk);

    EXPECT_FALSE(g_pProMgr->OpenProject(missing));

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, missing + "\nFile not found.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Open");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
    EXPECT_EQ(g_pProject, project);
}

TEST_F(OpenNewTest, RefusedFileKeepsTheProjectAndHalfReadFileLeavesNone)
{
    // A file refused before anything was read: the previous project stays open.
    const std::string open = WriteProjectFile("p/plant.QVZ", "Plant");
    OpenProjectAt(open);
    CProject_T* const previous = g_pProject;
    const std::string refused = folder.WriteFile("p/bad.QVZ", "NOT A PROJECT");
    // One answer for each of the two failing opens below, as both report their error in a box.
    boxes.Answer({IdOk, IdOk});
    EXPECT_FALSE(g_pProMgr->OpenProject(refused));
    EXPECT_EQ(g_pProject, previous);
    EXPECT_EQ(g_pProject->GetFileName(), open);

    // A file read in part: the half-read project goes and no project is open.
    const std::string half = folder.WriteFile("p/half.QVZ", "HALF READ");
    // By this point the earlier project has been closed, so `previous` must not be used any more.
    // The check on the recent files below relies on that close.
    EXPECT_FALSE(g_pProMgr->OpenProject(half));
    EXPECT_EQ(g_pProject, nullptr);
    // The manager tells why, from what the reader returned.
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "File type is Error");
    EXPECT_EQ(boxes.Calls()[1].text, "File Open Error");
    // The project that was open joined the recent files as it closed.
    ASSERT_FALSE(Form().RecentFiles.empty());
    EXPECT_EQ(Form().RecentFiles.back().Path, open);
}

TEST_F(OpenNewTest, SaveQuestionAnswersDecideWhetherOpenGoesOn)
{
    const struct {
        const char* name;
        // Holds the answers for all boxes of a case, in order. When the write fails there are two:
        // IdYes for the save question and IdOk for the error message that follows it.
        std::vector<int> answers;
        bool neverSaved;                        // the project has no file path yet
        std::optional<std::string> dialogPath;  // the save dialog's answer (nothing: cancelled)
        bool writeFails;
        bool opened;
        std::string savedTo;  // where the edited project was written first ("": nowhere)
    } cases[] = {
        {"cancel", {IdCancel}, false, std::nullopt, false, false, ""},
        {"no", {IdNo}, false, std::nullopt, false, true, ""},
        {"yes, saved", {IdYes}, false, std::nullopt, false, true, "p/current.QVZ"},
        {"yes, write fails", {IdYes, IdOk}, false, std::nullopt, true, false, ""},
        {"yes, never saved, path chosen", {IdYes}, true, "p/new.QVZ", false, true, "p/new.QVZ"},
        {"yes, never saved, dialog cancelled", {IdYes}, true, std::nullopt, false, false, ""},
    };
    const std::string target = WriteProjectFile("p/target.QVZ", "Target");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, because "yes, saved" leaves "PROJECT Edited" in this file
        // and the write-failure case after it expects to find "PROJECT Current".
        const std::string currentPath = WriteProjectFile("p/current.QVZ", "Current");
        CProject_T* current = ModifiedProject(c.neverSaved ? std::string() : currentPath);
        if (c.dialogPath.has_value()) {
            saveDialog->answers.push_back(folder.PathOf(*c.dialogPath));
        }
        // Set after the files are written and the current project is open, so that the failure
        // falls on the save made by OpenProject.
        files->failWrites = c.writeFails;
        for (int answer : c.answers) {
            boxes.Answer(answer);
        }
        // Calls from earlier cases stay in the log, so this case's boxes are counted from here.
        // For the failed write the size must grow by two, with the question at callsBefore and the
        // error right after it.
        const std::size_t callsBefore = boxes.Calls().size();

        EXPECT_EQ(g_pProMgr->OpenProject(target), c.opened);

        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), callsBefore + c.answers.size());
        EXPECT_EQ(calls[callsBefore].text, "Do you want to save the current program?");
        EXPECT_EQ(calls[callsBefore].caption, "Confirmation");
        EXPECT_EQ(calls[callsBefore].flags, platform::ui::MbYesNoCancel | platform::ui::MbIconInformation);
        if (c.writeFails) {
            EXPECT_EQ(calls[callsBefore + 1].text, "Saving file is Error\n\n" + g_pProject->GetFileName() +
                                                       ": the project's text could not be written\nThe file on "
                                                       "disk was not changed.");
        }
        // After a successful open the edited project has been replaced, so `current` is not
        // touched and the file name is compared. After a refusal it must be the same object, still
        // marked as modified.
        if (c.opened) {
            EXPECT_EQ(g_pProject->GetFileName(), target);
        } else {
            EXPECT_EQ(g_pProject, current);
            EXPECT_TRUE(current->IsModified());
        }
        if (!c.savedTo.empty()) {
            EXPECT_EQ(folder.ReadFile(c.savedTo), "PROJECT Edited");
        } else if (!c.neverSaved) {
            // Without a save the file must keep its old text, including after the failed write. A
            // never-saved project has no file of its own to compare.
            EXPECT_EQ(folder.ReadFile("p/current.QVZ"), "PROJECT Current");
        }
        // Undoes the state a case leaves behind. A project still open and modified, as after
        // "cancel", would otherwise raise a save question of its own when the next case opens its
        // file, and shift the answers and the box count.
        files->failWrites = false;
        saveDialog->answers.clear();
        delete g_pProject;
        g_pProject = nullptr;
    }
}

TEST_F(OpenNewTest, UnmodifiedProjectIsNotAskedAbout)
{
    const std::string current = WriteProjectFile("p/current.QVZ", "Current");
    OpenProjectAt(current);
    // No answer is queued in this test, since neither an unmodified project nor, at the end, the
    // absence of one should lead to a question.
    EXPECT_FALSE(g_pProMgr->QuerySave());
    const std::string other = WriteProjectFile("p/other.QVZ", "Other");
    EXPECT_TRUE(g_pProMgr->OpenProject(other));
    delete g_pProject;
    g_pProject = nullptr;
    EXPECT_FALSE(g_pProMgr->QuerySave());
}

TEST_F(OpenNewTest, NewProjectReplacesTheProjectAndOpensTheHeaderDialog)
{
    const std::string current = WriteProjectFile("p/current.QVZ", "Current");
    OpenProjectAt(current);
    headerDialog->result = 2;  // cancelled: the new, empty project stays

    ASSERT_TRUE(g_pProMgr->NewProject());

    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->GetFileName(), "");
    EXPECT_EQ(g_pProject->Header.SysName, "");
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(headerDialog->shown.size(), 1u);
    // The replaced project enters the recent files as it closes; the new one has no path and adds
    // no entry.
    ASSERT_EQ(Form().RecentFiles.size(), 1u);
    EXPECT_EQ(Form().RecentFiles[0].Path, current);
}

TEST_F(OpenNewTest, NewProjectStopsWhenTheSaveQuestionIsCancelled)
{
    CProject_T* project = ModifiedProject(WriteProjectFile("p/current.QVZ", "Current"));
    boxes.Answer(IdCancel);
    EXPECT_FALSE(g_pProMgr->NewProject());
    EXPECT_EQ(g_pProject, project);
    // The cancel has to take effect before the header dialog, not just before the project is
    // replaced.
    EXPECT_TRUE(headerDialog->shown.empty());
}

TEST_F(OpenNewTest, RecentFileEntryOpensItsPath)
{
    // A path with "&" in it: shown doubled, opened as it is.
    const std::string path = WriteProjectFile("p/R&D plant.QVZ", "R&D");
    Form().AddRecentFile(path);
    ASSERT_EQ(Form().RecentFiles.size(), 1u);
    EXPECT_EQ(Form().RecentFiles[0].Caption, folder.PathOf("p/R&&D plant.QVZ"));

    ASSERT_TRUE(Form().RecentFileClick(0));

    EXPECT_EQ(g_pProject->GetFileName(), path);
    EXPECT_EQ(Form().Caption, "Quendral Builder - " + path);
    // The list has a single entry, so index 5 lies outside it and the click reports false.
    EXPECT_FALSE(Form().RecentFileClick(5));
}

TEST_F(OpenNewTest, OpenCommandAsksForTheFileInTheProjectsFolder)
{
    const std::string path = WriteProjectFile("p/plant.QVZ", "Plant");
    EXPECT_FALSE(Form().mOpenExecute());  // cancelled
    openDialog->answers.push_back(path);
    EXPECT_TRUE(Form().mOpenExecute());
    EXPECT_EQ(g_pProject->GetFileName(), path);
    // The cancelled request is recorded too, so the one that was answered has index 1.
    ASSERT_EQ(openDialog->requests.size(), 2u);
    EXPECT_EQ(openDialog->requests[1].DefaultExt, "QVZ");
    EXPECT_EQ(openDialog->requests[1].Filter, "Quendral Files|*.QVZ");
    EXPECT_TRUE(openDialog->requests[1].FileMustExist);
}

}  // namespace
