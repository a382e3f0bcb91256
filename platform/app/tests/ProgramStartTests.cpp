/*
 * Checks what a program does around its start: its answer to --help and --version, the language of
 * Qt's standard buttons, the programs' pictures and the warning about settings that cannot be
 * saved. The command line cases share one usage record and collect the answer in a string stream,
 * so no process is started. The button and picture cases need a GUI application and ask for it
 * first. The settings cases each work in their own temporary folder and record message boxes by
 * script, so their calls can be checked afterwards.
 */
#include "platform/app/CommandLine.h"
#include "platform/app/Desktop.h"
#include "platform/ui/MessageBoxScripted.h"
#include "tests/support/AsNobody.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using platform::app::AnswerHelpOrVersion;
using platform::app::ProgramUsage;
using testsupport::TempDataFolder;

// The order of the arguments matters: each is optional only after the one before it, so FILE and
// FLAG come out nested as [FILE [FLAG]].
const ProgramUsage kSeldrun{"Seldrun",
                            "The controller monitor.",
                            {{"FILE", "a program to download"}, {"FLAG", "1: switch to 115200"}},
                            {"A note."}};

struct ArgumentCase {
    std::vector<const char*> arguments;  // after the program
    bool answered;
    // Compared as a prefix only, so a help case can stop after the usage line.
    const char* startOfAnswer;
};

TEST(CommandLine, AnswersHelpAndVersionOnlyAsTheFirstArgument)
{
    // An option counts only when the first argument equals it exactly. A path (./--help), a longer
    // name (--help.pgu), other capitals or a place after a file leave the argument to the program,
    // while anything after a matching option is ignored.
    const std::vector<ArgumentCase> cases = {
        {{"--version"}, true, "Seldrun " SUITE_VERSION "\n"},
        {{"--help"}, true, "Usage: Seldrun [FILE [FLAG]]\n"},
        {{"--version", "1"}, true, "Seldrun "},
        {{}, false, ""},
        {{"./--help"}, false, ""},
        {{"--help.pgu"}, false, ""},
        {{"-h"}, false, ""},
        {{"Hall.pgu", "--version"}, false, ""},
        {{"--VERSION"}, false, ""},
    };
    for (const ArgumentCase& test : cases) {
        // Built the way main receives it: the program's name first, a null pointer last that argc
        // does not count. For {"--version", "1"} the vector has 4 entries and argc is 3; for no
        // arguments it has 2 and argc is 1.
        std::vector<const char*> argv = {"Seldrun"};
        argv.insert(argv.end(), test.arguments.begin(), test.arguments.end());
        argv.push_back(nullptr);
        std::ostringstream out;
        const bool answered = AnswerHelpOrVersion(static_cast<int>(argv.size() - 1), argv.data(), kSeldrun, out);
        const std::string first = test.arguments.empty() ? "" : test.arguments[0];
        EXPECT_EQ(answered, test.answered) << first;
        EXPECT_EQ(out.str().substr(0, std::strlen(test.startOfAnswer)), test.startOfAnswer) << first;
        // An expected start of "" matches whatever was written, since substr(0, 0) is empty, so
        // silence needs its own check.
        if (!test.answered) {
            EXPECT_EQ(out.str(), "") << first;
        }
    }
}

TEST(CommandLine, HelpNamesEveryArgumentOnALineOfItsOwn)
{
    const std::string help = platform::app::HelpText(kSeldrun);
    // The whole text is compared, so the column is fixed too: names are padded to the 9 characters
    // of --version plus two spaces, which puts 7 spaces after FILE.
    EXPECT_EQ(help,
              "Usage: Seldrun [FILE [FLAG]]\n"
              "The controller monitor.\n"
              "\n"
              "  FILE       a program to download\n"
              "  FLAG       1: switch to 115200\n"
              "  --help     print this help and exit\n"
              "  --version  print the version and exit\n"
              "\n"
              "A note.\n"
              "A file named --help or --version is given as ./--help or ./--version.\n");
    const std::string none = platform::app::HelpText({"Gorvath", "The infrared code manager.", {}, {}});
    // Cutting at the first line break shows that nothing, neither a bracket nor a trailing space,
    // follows the name.
    EXPECT_EQ(none.substr(0, none.find('\n')), "Usage: Gorvath");
    // The hint about files named like an option belongs only to programs that take arguments.
    EXPECT_EQ(none.find("./--help"), std::string::npos);
}

TEST(CommandLine, VersionIsTheSuitesOne)
{
    EXPECT_STREQ(platform::app::SuiteVersion(), SUITE_VERSION);
    // Two empty strings would pass the comparison above.
    EXPECT_NE(std::string(SUITE_VERSION), "");
}

// The standard buttons of a message box, as Qt names them.
std::vector<std::string> StandardButtonTexts()
{
    // A new box for each call takes its texts from the translators in force at that moment.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    std::vector<std::string> texts;
    // A fixed list gives the texts in this order, whatever order the desktop's style lays the
    // buttons out in.
    for (const auto which :
         {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes, QDialogButtonBox::No}) {
        // The & only marks the shortcut letter, so "&Yes" and "Yes" count as the same text.
        texts.push_back(box.button(which)->text().remove(QLatin1Char('&')).toStdString());
    }
    return texts;
}

TEST(QtTranslations, StandardButtonsFollowTheProgramsLanguageBothWays)
{
    testsupport::EnsureGuiApplication();
    // Sets a known language first, whatever ran before in this process; the test also ends in this
    // state.
    ASSERT_TRUE(platform::app::UseQtTranslations(false));
    EXPECT_EQ(StandardButtonTexts(), (std::vector<std::string>{"OK", "Cancel", "Yes", "No"}));
    ASSERT_TRUE(platform::app::UseQtTranslations(true)) << "qtbase_zh_CN not found (package qt6-translations-l10n)";
    EXPECT_EQ(StandardButtonTexts(), (std::vector<std::string>{"确定", "取消", "是(Y)", "否(N)"}));
    // Switching back (Seldrun's language switch) removes them again.
    ASSERT_TRUE(platform::app::UseQtTranslations(false));
    EXPECT_EQ(StandardButtonTexts(), (std::vector<std::string>{"OK", "Cancel", "Yes", "No"}));
}

TEST(ProgramIcon, EveryProgramsPictureIsDrawn)
{
    testsupport::EnsureGuiApplication();
    for (const char* name : {"quendral", "seldrun", "gorvath", "wispel", "tobrel"}) {
        const QString file = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
        const QIcon icon = platform::app::ProgramIcon(file);
        ASSERT_FALSE(icon.isNull()) << name;
        const QImage picture = icon.pixmap(48, 48).toImage();
        // Stops here on a wrong size, because the pixel reads below need a picture that reaches
        // (24, 24).
        ASSERT_EQ(picture.size(), QSize(48, 48)) << name;
        // Opaque in the middle, transparent in the rounded corner.
        EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 255) << name;
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << name;
    }
    EXPECT_TRUE(platform::app::ProgramIcon(QStringLiteral(":/icons/none.svg")).isNull());
    EXPECT_FALSE(platform::app::SetProgramIcon(QStringLiteral(":/icons/none.svg")));
}

TEST(SettingsWarning, WritableFolderSaysNothing)
{
    TempDataFolder folder;
    testsupport::MessageBoxScript boxes;
    // The file does not exist yet: a folder where it can be created is enough for "", which means
    // no problem.
    EXPECT_EQ(platform::app::SettingsWriteProblem(folder.PathOf("Wispel.ini")), "");
    EXPECT_TRUE(platform::app::WarnIfSettingsCannotBeSaved("Wispel", folder.PathOf("Wispel.ini"), false));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(SettingsWarning, ReadOnlyProgramFolderIsSaidOnceWithFileAndReason)
{
    TempDataFolder folder;
    const std::string dir = folder.MakeFolder("lib");
    // Written while the folder still has its write bits; under 0555 no new file can be made in it.
    const std::string path = folder.WriteFile("lib/Tobrel.ini", "[config]\r\nmode=1\r\n");
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(dir.c_str(), 0555);
    // Root is not held back by permission bits, so with its rights the 0555 folder would still be
    // writable and the case would show nothing. The lambda returns its first failure as text, or
    // "" for none, and the one EXPECT after it judges that.
    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        if (platform::app::SettingsWriteProblem(path) != std::strerror(EACCES)) {
            return "problem: " + platform::app::SettingsWriteProblem(path);
        }
        // Shared with the handler, so the recorded calls can still be read here after the warning.
        auto script = std::make_shared<platform::ui::ScriptedMessageBox>();
        // The answer has to be queued before the warning asks for it.
        script->QueueAnswer(platform::ui::IdOk);
        const auto guard = platform::ui::InstallMessageBoxHandler(script);
        if (platform::app::WarnIfSettingsCannotBeSaved("Tobrel", path, false)) {
            return "reported as writable";
        }
        const auto calls = script->Calls();
        // Exactly one box; this also guards the calls[0] reads below.
        if (calls.size() != 1) {
            return "boxes: " + std::to_string(calls.size());
        }
        const std::string& text = calls[0].text;
        // The text must name the file, the system's reason and the ~/.local folder.
        for (const std::string& part : {path, std::string(std::strerror(EACCES)), std::string("~/.local")}) {
            if (text.find(part) == std::string::npos) {
                return "text lacks " + part + ": " + text;
            }
        }
        // The flags carry more than the icon, so the mask picks out the icon's bits before
        // comparing.
        if (calls[0].caption != "Tobrel" ||
            (calls[0].flags & platform::ui::MbIconMask) != platform::ui::MbIconWarning) {
            return "caption or icon: " + calls[0].caption;
        }
        return "";
    });
    ::chmod(dir.c_str(), 0755);
    // Judged only after the folder has its write bits back, since without them the file in it
    // could not be deleted.
    EXPECT_EQ(failure, "");
}

}  // namespace
