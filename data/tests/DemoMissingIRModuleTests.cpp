// The demo after one of its infrared modules left the library: the project still opens (and says
// so), keeps the device with its bindings, shows it as missing, saves it back byte for byte, and a
// compile fails naming it.

#include "data/tests/DemoMainWindowFixture.h"
#include "data/tests/DemoProject.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/MessageBox.h"
#include "workbench/compiler/Compile.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/PopupMenuModel.h"
#include "workbench/config/TErrors.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class NoProgress : public TCompileProgress {
public:
    void ShowLabel(TCompileLabel, const std::string&) override {}
    void EnableButton() override {}
    void CompileFinished() override {}
};

class DemoMissingIRModule : public datatest::DemoMainWindowTest {};

TEST_F(DemoMissingIRModule, DeviceAndItsBindingsStayAndASaveWritesThemBackAsRead)
{
    // The site's project, saved while the module is in the library.
    const std::string path = folder.PathOf("Projects/Site.QVZ");
    std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), path);
    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_TRUE(form->mSaveExecute());
    const std::string before = datatest::ReadBytes(path);
    ASSERT_NE(before.find("Name=\"Lumora[TV-42] 1\" IRUID=\"2026121410000042\""), std::string::npos);

    // The television's module leaves the library; the project is opened again.
    ASSERT_TRUE(std::filesystem::remove(folder.PathOf("IRModules/IRModule2026121410000042.irc")));
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_NE(g_pProject, nullptr);
    ASSERT_FALSE(boxes.Calls().empty());
    EXPECT_NE(boxes.Calls()[0].text.find("IR File Not Exist"), std::string::npos) << boxes.Calls()[0].text;

    // The program view shows the device as missing.
    bool shown = false;
    for (int i = 0; const platform::ui::InspectorRow* row = form->dxInspectorProView.RowAt(i); ++i) {
        shown = shown || row->Caption() == "Port-1 : Lumora[TV-42] 1 (module missing)";
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(g_pProject->IsModified());

    // A save writes it back as it was read, bindings and all.
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == before);

    // A compile fails, naming the device, and writes no program.
    LoadCompilerStrings();
    NoProgress progress;
    std::vector<TErrors*> errors;
    {
        Compile_T compiler(&progress, g_pProject, &errors);
        compiler.Compile();
    }
    std::vector<std::string> lines;
    for (TErrors* record : errors) {
        if (record->Code == kDiagDeviceModuleMissing) {
            lines.push_back(FormatText(*record));
        }
        delete record;
    }
    EXPECT_EQ(lines, std::vector<std::string>{
                         "[Error]   Lumora[TV-42] 1(Device) has no module file in the library,nothing is saved"});
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("Projects/Site.pgu")));
}

TEST_F(DemoMissingIRModule, DeletingTheMissingDeviceFromItsPortsMenuLetsItGo)
{
    const std::string path = folder.PathOf("Projects/Site.QVZ");
    std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), path);
    ASSERT_TRUE(std::filesystem::remove(folder.PathOf("IRModules/IRModule2026121410000042.irc")));
    boxes.Answer(platform::ui::IdOk);
    ASSERT_TRUE(form->OpenFile(path));
    CInterSubCom_T* port = nullptr;
    for (const auto& slot : g_pProject->GetHost()->SlotObjects()) {
        const auto* open = dynamic_cast<const CRSlotInterObject_T*>(slot.get());
        const auto* card = open != nullptr ? dynamic_cast<const CRIOPort_T*>(open->GetInterObject()) : nullptr;
        if (card == nullptr) {
            continue;
        }
        for (const auto& subObject : card->GetSubObjects()) {
            auto* com = dynamic_cast<CInterSubCom_T*>(subObject.get());
            if (com != nullptr && !com->GetMissingDevices().empty()) {
                port = com;
            }
        }
    }
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->GetSymbols().empty());

    boxes.Answer(platform::ui::IdYes);
    TMenuItem deleteItem;
    deleteItem.Tag = 1;
    port->MenuCommand(deleteItem);
    EXPECT_TRUE(port->GetMissingDevices().empty());
    EXPECT_TRUE(g_pProject->IsModified());
    for (int i = 0; const platform::ui::InspectorRow* row = form->dxInspectorProView.RowAt(i); ++i) {
        EXPECT_EQ(row->Caption().find("(module missing)"), std::string::npos) << row->Caption();
    }
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_EQ(datatest::ReadBytes(path).find("Lumora[TV-42] 1"), std::string::npos);
}

}  // namespace
