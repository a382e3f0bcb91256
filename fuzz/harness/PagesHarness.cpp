// The page designer Wispel, its player Tobrel and the settings files of both.

#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"
#include "fuzz/harness/QuietPrograms.h"

#include "pages/designer/AdbDevices.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/Filetransfer.h"
#include "pages/designer/PanelFrame.h"
#include "pages/model/DesignerShell.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/PageStrings.h"
#include "pages/model/ProjectFile.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "pages/player/PlayerProject.h"
#include "pages/player/PlayerSettings.h"
#include "platform/ui/StringTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzharness {

namespace {

// A page document over the controls read for one page.
class ReadDocument : public pages::model::IPageDocument {
public:
    // The pointers are borrowed: they hold only as long as this document keeps its controls.
    std::vector<pages::model::CDFCControl*> Controls() const override
    {
        std::vector<pages::model::CDFCControl*> list;
        for (const auto& control : controls) {
            list.push_back(control.get());
        }
        return list;
    }
    void ClearModified() override {}

    std::vector<std::unique_ptr<pages::model::CDFCControl>> controls;  // owned
};

// The model keeps its project, designer and button lock state in globals. All of it is reset
// before each read, so that nothing from an earlier text can slip into the file written for the
// next one.
void FreshDesignerProject()
{
    pages::model::ResetProjectGlobals();
    pages::model::Project() = pages::model::ProjectState{};
    pages::model::Designer() = pages::model::DesignerState{};
    pages::model::BtnLock().RemoveAll();
}

// Reads the text as the designer reads a project and gives the file it would write; false when
// the text is no project.
bool ReadAndWrite(const std::string& text, std::string& written)
{
    FreshDesignerProject();
    pages::model::LoadedProject project;
    if (!pages::model::ReadProjectText(text, project)) {
        return false;
    }
    // Owns the documents until the text has been made. Each lies on the heap, so the plain
    // pointers beside it stay good while this vector grows.
    std::vector<std::unique_ptr<ReadDocument>> documents;
    std::vector<pages::model::IPageDocument*> pointers;
    for (pages::model::LoadedPage& page : project.pages) {
        auto document = std::make_unique<ReadDocument>();
        document->controls = std::move(page.controls);
        // Taken before the move on the next line, which leaves the local pointer null.
        pointers.push_back(document.get());
        documents.push_back(std::move(document));
    }
    written = pages::model::ProjectFileText(pointers);
    return true;
}

// The static's initialiser runs once per process, so the strings are added a single time however
// many inputs follow. The model is left without a designer shell.
void EnsureDesignerModel()
{
    EnsureQuietApplication();
    static const bool ready = [] {
        pages::model::AddPageModelStrings(platform::ui::AppStrings());
        pages::model::SetDesignerShell(nullptr);
        return true;
    }();
    (void)ready;
}

}  // namespace

// The first write is compared with the second and not with the input, which may be laid out in
// another way. Text that is no project ends the run quietly, but a file the model wrote itself
// must always read again.
void WispelProjectInput(const std::uint8_t* data, std::size_t size)
{
    EnsureDesignerModel();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string first;
    if (!ReadAndWrite(text, first)) {
        return;
    }
    std::string second;
    FUZZ_CHECK(ReadAndWrite(first, second));
    // The search covers the whole written text, so the word anywhere in it, not just in a button's
    // name, selects the looser check with a third write.
    if (first.find("Lable") == std::string::npos) {
        FUZZ_CHECK(first == second);
        FreshDesignerProject();
        return;
    }
    // A button whose name holds "Lable" reads back as a label whatever its BtnType was (the
    // designer's reading rule, applied only where the file has an "Appearance"): its file may
    // change once, and is then written the same.
    std::string third;
    FUZZ_CHECK(ReadAndWrite(second, third));
    FUZZ_CHECK(second == third);
    FreshDesignerProject();
}

// The project is one object shared by all inputs. A failed load has to give a reason and leave no
// page managers behind, and a successful one is cleared at the end for the next input.
void TobrelProjectInput(const std::uint8_t* data, std::size_t size)
{
    EnsureQuietApplication();
    const std::string path = ScratchFolder() + "Project.xml";
    PutFile(path, data, size);
    pages::player::PlayerProject& project = pages::player::GetProject();
    const pages::player::LoadResult result = pages::player::LoadProject(path, project);
    if (!result.Loaded()) {
        FUZZ_CHECK(!result.reason.empty());
        FUZZ_CHECK(project.managers.empty());
        return;
    }
    // A load that succeeds must have found at least one page entry, even if its name is empty.
    FUZZ_CHECK(!project.kinds.empty());
    for (const auto& [name, isSubpage] : project.kinds) {
        // An empty name is no page the player can show.
        FUZZ_CHECK(pages::player::ContainsPage(project, name) == !name.empty());
        if (name.empty()) {
            continue;
        }
        FUZZ_CHECK(pages::player::IsSubPage(project, name) == isSubpage);
        for (const auto& control : pages::player::GetControls(project, name)) {
            FUZZ_CHECK(control != nullptr);
        }
    }
    (void)pages::player::GetStartPageRect(project);
    pages::player::ClearProject(project);
}

void TobrelIniInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchFolder() + "Tobrel.ini";
    PutFile(path, data, size);
    pages::player::CIniFile ini(path);
    // Settings and project path are globals, so both are put back to their defaults before each
    // load. Without that, the second load could show values left by the first and hide a setting
    // the save had lost.
    auto load = [&] {
        pages::player::GetSettings() = pages::player::PlayerSettings{};
        pages::player::CurrentProjectPath().clear();
        pages::player::LoadConfig(ini);
        return std::make_pair(pages::player::GetSettings(), pages::player::CurrentProjectPath());
    };
    const auto [before, pathBefore] = load();
    FUZZ_CHECK(before.port >= 1 && before.port <= 65535);
    FUZZ_CHECK(pathBefore.size() <= 511);
    // When the file cannot be saved there is nothing to compare.
    if (!pages::player::SaveConfig(ini)) {
        return;
    }
    const auto [after, pathAfter] = load();
    FUZZ_CHECK(after.mode == before.mode);
    FUZZ_CHECK(after.panelId == before.panelId);
    FUZZ_CHECK(after.port == before.port);
    FUZZ_CHECK(pathAfter == pathBefore);
    FUZZ_CHECK(after.configuredPath == before.configuredPath);
    // A value read with one pair of quotes around it loses them on every read (as the profile
    // functions do); such a text is not the same after a save.
    const bool quoted = before.host.size() >= 2 && (before.host.front() == '"' || before.host.front() == '\'') &&
                        before.host.back() == before.host.front();
    FUZZ_CHECK(quoted || after.host == before.host);
}

void WispelIniInput(const std::uint8_t* data, std::size_t size)
{
    EnsureQuietApplication();
    const std::string path = ScratchFolder() + "Wispel.ini";
    PutFile(path, data, size);
    pages::designer::CPaldrinApp app(path, QString::fromStdString(ScratchFolder() + "layout.ini"));
    app.InitInstance();
    // Read after InitInstance, so that anything the start-up changes in the file is already part
    // of the values compared later.
    const pages::designer::TransferSettings before = pages::designer::TransferSettings::Read(app.IniFile());
    FUZZ_CHECK(before.udpPort >= 1 && before.udpPort <= 65535);
    FUZZ_CHECK(before.localPort >= 1 && before.localPort <= 65535);
    // The upper limit is 86400 seconds, one day.
    FUZZ_CHECK(before.packerTimeoutSeconds >= 1 && before.packerTimeoutSeconds <= 24 * 3600);

    // The transfer dialog stores the address it was given; the rest stays as it was.
    if (!app.IniFile().WriteStrings({{"Path", "IP", "192.168.7.9"}, {"Path", "nPort", "2121"}})) {
        return;
    }
    const pages::designer::TransferSettings after = pages::designer::TransferSettings::Read(app.IniFile());
    // The two stored values must come back exactly, and the checks after them show that the write
    // left the neighbouring settings alone.
    FUZZ_CHECK(after.ip == "192.168.7.9");
    FUZZ_CHECK(after.port == "2121");
    FUZZ_CHECK(after.ftpUser == before.ftpUser);
    FUZZ_CHECK(after.ftpPassword == before.ftpPassword);
    FUZZ_CHECK(after.udpPort == before.udpPort);
    FUZZ_CHECK(after.localPort == before.localPort);
    FUZZ_CHECK(after.adb == before.adb);
    FUZZ_CHECK(after.packerTimeoutSeconds == before.packerTimeoutSeconds);
}

void PanelReplyInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view datagram(reinterpret_cast<const char*>(data), size);
    const auto reply = pages::designer::ParsePanelReply(datagram);
    // The size is tested first, so no byte past the end is read. 01 05 00 and 01 06 00 are
    // replies, while 01 05 or 01 05 00 00 is not.
    const bool isReply = size == 3 && data[0] == 0x01 && (data[1] == 0x05 || data[1] == 0x06) && data[2] == 0x00;
    FUZZ_CHECK(reply.has_value() == isReply);
    if (reply) {
        // Of the two valid middle bytes, 05 must mean accepted and 06 must not.
        FUZZ_CHECK((*reply == pages::designer::PanelReply::Accepted) == (data[1] == 0x05));
    }
}

// An empty result means that no device was found and is accepted for any answer. Otherwise the
// text found must be a piece of the answer at a fixed distance from the word "attached".
void AdbDevicesInput(const std::uint8_t* data, std::size_t size)
{
    EnsureQuietApplication();
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const std::string device = pages::designer::ParseAdbDevices(answer);
    if (!device.empty()) {
        const std::size_t attached = answer.find("attached");
        FUZZ_CHECK(attached != std::string_view::npos);
        // "attached" has 8 letters, so 12 skips it and 4 characters more. In "List of devices
        // attached" the word starts at 16 and the device text at 28; with 10 characters of text,
        // "device" must follow at 38. A tab before that word therefore counts as part of the text.
        FUZZ_CHECK(answer.substr(attached + 12, device.size()) == device);
        FUZZ_CHECK(answer.substr(attached + 12 + device.size()).starts_with("device"));
    }
}

}  // namespace fuzzharness
