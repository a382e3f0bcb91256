#include "monitor/ui/CSeldrunApp.h"

#include "monitor/ui/CMainFrame.h"
#include "monitor/ui/CSeldrunDoc.h"
#include "monitor/ui/CSeldrunView.h"
#include "monitor/ui/MonitorStrings.h"
#include "monitor/ui/MonitorText.h"
#include "platform/app/Desktop.h"
#include "platform/file/FolderWalk.h"
#include "platform/instance/SingleInstance.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTableFile.h"

#include <cstdlib>
#include <cstring>

namespace monitor::ui {

namespace {

// The start's box for a file that cannot be opened, with the reason. Another file standing at the
// name of the program Quendral named is one it was asked to send: the box says that nothing was.
void ShowOpenFailed(const std::string& file, const std::string& reason)
{
    const int text = reason == monitor::link::kTextNotTheFileNamed ? kStrFileNotSent : kStrOpenFailed;
    platform::ui::ShowMessageBox(WithFileAndReason(platform::ui::AppStrings().Get(text), file, reason), "Seldrun",
                                 platform::ui::MbIconWarning);
}

}  // namespace

CSeldrunApp::CSeldrunApp(std::string programFolder, std::string settingsPath)
    : m_programFolder(std::move(programFolder)), m_settingsPath(std::move(settingsPath))
{
    m_settings = std::make_unique<platform::ini::SettingsStore>(m_settingsPath, kSettingsSection);
}

CSeldrunApp::~CSeldrunApp()
{
    delete m_pMainFrame;
}

int CSeldrunApp::ParseTargetFlag(int argc, const char* const* argv)
{
    if (argc < 3 || argv[2] == nullptr) {
        return 0;
    }
    const std::string text = argv[2];
    if (text.empty() || text.size() > 10) {
        return 0;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return value > 0x7FFFFFFFull ? 0 : static_cast<int>(value);
}

int CSeldrunApp::LoadLanguage()
{
    const std::uint32_t stored = m_settings->ReadDword("Language", 0);
    m_storedLanguage = stored;
    const int language = static_cast<int>(stored);
    if (LoadResourceLibrary(language)) {
        return 1;
    }
    // The other table keeps the program usable.
    return language != 0 ? LoadResourceLibrary(0) : 0;
}

bool CSeldrunApp::WarnIfSettingsInMemory()
{
    if (!m_settings->InMemory()) {
        return false;
    }
    platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(kStrSettingsInMemory), "Seldrun",
                                 platform::ui::MbIconWarning);
    return true;
}

int CSeldrunApp::LoadResourceLibrary(int language)
{
    const std::string path = m_programFolder + "/" + (language != 0 ? kStringsChinese : kStringsEnglish);
    platform::ui::StringTable table;
    const auto loaded = platform::ui::LoadStringTableFile(path, table);
    if (!loaded.ok) {
        const bool chinese = m_tableLoaded && m_language != 0;
        platform::ui::ShowMessageBox(chinese ? "加载资源失败" : "Load Resource Error!", chinese ? "错误!" : "Error",
                                     platform::ui::MbIconWarning);
        return 0;
    }
    platform::ui::AppStrings() = std::move(table);
    // Qt's own texts (the message boxes' standard buttons) follow the language of the menus.
    platform::app::UseQtTranslations(language != 0);
    m_language = language;
    m_tableLoaded = true;
    return 1;
}

CMainFrame* CSeldrunApp::CreateMainWindow(const std::string& file, platform::instance::SingleInstance* instance,
                                          std::optional<monitor::link::ProgramIdentity> identity)
{
    // The file given becomes the document: one that cannot be opened ends the start.
    if (!file.empty()) {
        // Opened as the download reads it: by the rule for links, a regular file only (a named
        // pipe given here would hold the start for good). It stays open for the download, which
        // sends that file's bytes only while its name still leads to it.
        m_startFile = std::make_unique<monitor::link::HeldProgramFile>(file, identity);
        if (!m_startFile->IsOpen()) {
            ShowOpenFailed(file, m_startFile->Refusal());
            m_startFile.reset();
            return nullptr;
        }
    }
    if (instance != nullptr) {
        instance->onHandOver = [this](const platform::instance::HandOverRecord& record) {
            if (m_pMainFrame != nullptr) {
                std::optional<monitor::link::ProgramIdentity> named;
                if (record.identified) {
                    named = monitor::link::ProgramIdentity{record.device, record.inode};
                }
                m_pMainFrame->OnHandOver(record.path, static_cast<int>(record.flag), named);
            }
        };
    }
    auto* frame = new CMainFrame(this);
    frame->Document()->SetPathName(file);
    frame->show();
    frame->View()->setFocus();
    frame->View()->OnInitialUpdate();
    return frame;
}

std::optional<monitor::link::ProgramIdentity> CSeldrunApp::ParseIdentity(int argc, const char* const* argv)
{
    if (argc < 4 || argv[3] == nullptr) {
        return std::nullopt;
    }
    return monitor::link::ParseProgramIdentity(argv[3]);
}

int CSeldrunApp::HandOverToRunning(const std::string& instanceFolder, const std::string& file, int flag, int waitMs,
                                   std::optional<monitor::link::ProgramIdentity> identity)
{
    using platform::instance::SendResult;
    // The running copy reads the file from its own current folder, which need not be this one: a
    // relative path is handed over joined to this copy's current folder, part for part as typed.
    // Nothing of it is resolved here: ".." is not folded and links are not followed, so that the
    // running copy's read walks the path by the rule for links, on the road this copy stands on (a
    // path from another user's folder that he may have moved since it was entered is not handed
    // over).
    std::string path = file;
    if (!path.empty()) {
        const platform::file::FileResult made = platform::file::AbsolutePathFromHere(file, path);
        if (!made) {
            ShowOpenFailed(file, made.reason);
            return 1;
        }
    }
    platform::instance::HandOverRecord record{path, static_cast<std::uint32_t>(flag)};
    if (identity) {
        record.identified = true;
        record.device = identity->device;
        record.inode = identity->inode;
    }
    switch (platform::instance::SendHandOver(instanceFolder, record, waitMs, waitMs)) {
        case SendResult::Acknowledged:
            return 0;
        case SendResult::PathTooLong:
            platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(kStrPathTooLong), "Seldrun",
                                         platform::ui::MbIconWarning);
            return 1;
        case SendResult::NoAnswer:
            break;
    }
    platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(kStrRunningNoAnswer), "Seldrun",
                                 platform::ui::MbIconWarning);
    return 1;
}

void CSeldrunApp::ExitInstance()
{
    if (m_storedLanguage != static_cast<std::uint32_t>(m_language)) {
        m_settings->WriteDword("Language", static_cast<std::uint32_t>(m_language));
    }
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
}

}  // namespace monitor::ui
