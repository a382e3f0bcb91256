// `cmake --install` into a temporary prefix: each desktop entry passes desktop-file-validate and
// names a launcher and an icon that exist, every launcher starts its program from the suite's
// folder, the installed Quendral opens the demo with the data folders installed beside it, and
// Wispel's user guide lies beside the programs. A prefix the desktop entries cannot name is
// refused before anything is copied.

#include "platform/app/tests/programs/ProgramProcess.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using programtests::RunProgram;

// The key=value lines of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> ReadEntry(const fs::path& path)
{
    std::ifstream in(path);
    std::map<std::string, std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && line[0] != '#' && line[0] != '[') {
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

// The program of an Exec value: the first word, its quotes removed.
std::string ExecProgram(const std::string& exec)
{
    if (!exec.empty() && exec[0] == '"') {
        return exec.substr(1, exec.find('"', 1) - 1);
    }
    return exec.substr(0, exec.find(' '));
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::EnsureGuiApplication();
        s_folder = std::make_unique<testsupport::TempDataFolder>();
        // A space in the prefix: the desktop entries must quote their Exec.
        s_prefix = s_folder->Root() / "home dir" / ".local";
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_PROGRAM),
                      {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                       QString::fromStdString(s_prefix.string())});
        install.waitForFinished(300000);
        s_installLog = install.readAll().toStdString();
        s_installed = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog; }

    static fs::path Lib() { return s_prefix / "lib" / "roomcontrol"; }

    static std::unique_ptr<testsupport::TempDataFolder> s_folder;
    static fs::path s_prefix;
    static std::string s_installLog;
    static bool s_installed;
};

std::unique_ptr<testsupport::TempDataFolder> Installed::s_folder;
fs::path Installed::s_prefix;
std::string Installed::s_installLog;
bool Installed::s_installed = false;

struct DesktopCase {
    const char* program;
    const char* fileArgument;  // "" when the program takes no file
    const char* mimeType;      // "" when it opens no type of ours
};

const std::vector<DesktopCase> kEntries = {
    {"Quendral", " %f", "application/x-roomcontrol-project;"},
    {"Seldrun", " %f", "application/x-roomcontrol-program;"},
    {"Gorvath", "", ""},
    {"Wispel", "", ""},
    {"Tobrel", " %f", ""},
};

TEST_F(Installed, EveryDesktopEntryIsValidAndNamesItsLauncherAndIcon)
{
    const std::string mimePackage = [&] {
        std::ifstream in(s_prefix / "share/mime/packages/roomcontrol.xml");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    for (const DesktopCase& test : kEntries) {
        std::string lower = test.program;
        lower[0] = static_cast<char>(std::tolower(lower[0]));
        const fs::path entry = s_prefix / "share/applications" / ("roomcontrol-" + lower + ".desktop");
        ASSERT_TRUE(fs::is_regular_file(entry)) << entry;

        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry.string())});
        ASSERT_TRUE(validate.waitForStarted(30000)) << "desktop-file-validate is missing (package desktop-file-utils)";
        validate.waitForFinished(60000);
        EXPECT_EQ(validate.exitCode(), 0) << test.program;
        EXPECT_EQ(validate.readAll().toStdString(), "") << test.program;

        const auto keys = ReadEntry(entry);
        EXPECT_EQ(keys.at("Name"), test.program);
        EXPECT_FALSE(keys.at("Comment").empty());
        EXPECT_FALSE(keys.at("Categories").empty());
        const std::string launcher = (s_prefix / "bin" / test.program).string();
        EXPECT_EQ(keys.at("Exec"), "\"" + launcher + "\"" + test.fileArgument);
        EXPECT_EQ(keys.at("TryExec"), launcher);  // a plain path, not quoted
        const QFileInfo program(QString::fromStdString(ExecProgram(keys.at("Exec"))));
        EXPECT_TRUE(program.isFile() && program.isExecutable()) << keys.at("Exec");

        const std::string icon = keys.at("Icon");
        EXPECT_EQ(icon, "roomcontrol-" + lower);
        EXPECT_TRUE(fs::is_regular_file(s_prefix / "share/icons/hicolor/scalable/apps" / (icon + ".svg"))) << icon;
        const QImage png(
            QString::fromStdString((s_prefix / "share/icons/hicolor/48x48/apps" / (icon + ".png")).string()));
        EXPECT_EQ(png.size(), QSize(48, 48)) << icon;

        const auto mime = keys.find("MimeType");
        EXPECT_EQ(mime == keys.end() ? std::string() : mime->second, test.mimeType) << test.program;
        if (*test.mimeType != '\0') {
            const std::string type(test.mimeType, std::strlen(test.mimeType) - 1);
            EXPECT_NE(mimePackage.find("type=\"" + type + "\""), std::string::npos) << type;
        }
    }
}

TEST_F(Installed, EveryLauncherStartsItsProgramFromTheSuitesFolder)
{
    for (const char* name : {"Quendral", "Seldrun", "Gorvath", "Wispel", "Tobrel", "Morvask"}) {
        const auto run =
            RunProgram(QString::fromStdString((s_prefix / "bin" / name).string()), {QStringLiteral("--version")});
        EXPECT_EQ(run.exitCode, 0) << name << run.err;
        EXPECT_EQ(run.out, std::string(name) + " " + SUITE_VERSION + "\n");
    }
    EXPECT_TRUE(fs::is_regular_file(Lib() / "tool" / "Morvask"));
    for (const char* table : {"HalvexEN.strings", "HalvexCN.strings", "Quendral.INI"}) {
        EXPECT_TRUE(fs::is_regular_file(Lib() / table)) << table;
    }
}

TEST_F(Installed, WispelsUserGuideIsBesideThePrograms)
{
    // Wispel's Help Document command opens help.pdf from its own folder.
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string installed = read(Lib() / "help.pdf");
    EXPECT_EQ(installed.substr(0, 5), "%PDF-");
    EXPECT_EQ(installed, read(fs::path(BUILD_DIR) / "bin" / "help.pdf"));
}

TEST(InstallPrefix, APrefixTheDesktopEntriesCannotNameIsRefusedBeforeAnythingIsCopied)
{
    for (const char* name : {"a\"b", "a`b", "a$b", "a\\b"}) {
        SCOPED_TRACE(name);
        testsupport::TempDataFolder folder;
        const fs::path prefix = folder.Root() / name / ".local";
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_PROGRAM),
                      {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                       QString::fromStdString(prefix.string())});
        ASSERT_TRUE(install.waitForFinished(300000));
        const std::string log = install.readAll().toStdString();
        EXPECT_NE(install.exitCode(), 0) << log;
        EXPECT_NE(log.find("The desktop entries cannot name a prefix"), std::string::npos) << log;
        // Not one file or folder was made, under the prefix or beside it.
        EXPECT_TRUE(fs::is_empty(folder.Root())) << log;
    }
}

TEST_F(Installed, QuendralOpensTheDemoWithTheInstalledDataFolders)
{
    const std::string demo = (Lib() / "Projects" / "Demo.QVZ").string();
    const auto run = RunProgram(QString::fromStdString((s_prefix / "bin" / "Quendral").string()),
                                {QString::fromStdString(demo)}, true);
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Quendral Builder - " + demo + "\n");
    // Every box the start would have shown (a missing symbol, card or module file) is on stderr.
    EXPECT_EQ(run.err.find("message box"), std::string::npos) << run.err;
    // The first settings name the installed projects folder, not the build's.
    std::ifstream settings(Lib() / "Quendral.INI");
    std::ostringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find((Lib() / "Projects").string()), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find(BUILD_DIR), std::string::npos) << text.str();
    // The folders the start reads only later (cards, pictures) are there too.
    for (const char* folder : {"QuarvDB", "LogicModules", "InterModules", "IRModules", "Projects", "Image"}) {
        EXPECT_FALSE(fs::is_empty(Lib() / folder)) << folder;
    }
}

TEST_F(Installed, QuendralsStartCheckReportsAMissingDataFolder)
{
    // The check above would see it: without its logic modules the demo cannot open cleanly.
    const fs::path modules = Lib() / "LogicModules";
    const fs::path aside = s_folder->Root() / "LogicModules.aside";
    fs::rename(modules, aside);
    const std::string demo = (Lib() / "Projects" / "Demo.QVZ").string();
    const auto run = RunProgram(QString::fromStdString((s_prefix / "bin" / "Quendral").string()),
                                {QString::fromStdString(demo)}, true);
    fs::rename(aside, modules);
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_NE(run.err.find("message box [error]: Logic Module File"), std::string::npos) << run.err;
}

TEST_F(Installed, AFileNamedLikeTheHelpOptionOpensWithItsPath)
{
    const fs::path work = s_folder->Root() / "work";
    fs::create_directories(work);
    fs::copy_file(Lib() / "Projects" / "Demo.QVZ", work / "--help", fs::copy_options::overwrite_existing);
    const auto run = RunProgram(QString::fromStdString((s_prefix / "bin" / "Quendral").string()),
                                {QStringLiteral("./--help")}, true, QString::fromStdString(work.string()));
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Quendral Builder - "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--help\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("message box"), std::string::npos) << run.err;
}

TEST_F(Installed, AProjectWhoseNameIsNotUtf8OpensWithItsBytes)
{
    // A name written in another code page ("\xFC" is u-umlaut in Latin-1): not valid UTF-8.
    const fs::path work = s_folder->Root() / "latin1";
    fs::create_directories(work);
    fs::copy_file(Lib() / "Projects" / "Demo.QVZ", work / "B\xFChne.QVZ", fs::copy_options::overwrite_existing);
    // The name's bytes go through a shell: a QString argument could not carry them.
    const auto run = RunProgram(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"./B$(printf '\\374')hne.QVZ\""),
                                 QString::fromStdString((s_prefix / "bin" / "Quendral").string())},
                                true, QString::fromStdString(work.string()));
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.find("message box"), std::string::npos) << run.err;
    // The caption names the project that was opened.
    EXPECT_EQ(run.out.rfind("Quendral Builder - " + work.string() + "/B", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("hne.QVZ\n"), std::string::npos) << run.out;
}

}  // namespace
