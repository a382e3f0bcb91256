// A device file as Gorvath saves it goes into Quendral's infrared library through the workbench's
// import, and the imported module makes an infrared symbol with one input per function.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmMain.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/GuiApplication.h"
#include "workbench/config/IRImport.h"
#include "workbench/symbols/CLogicModule.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>

namespace {

using ircodes::ui::TfrmMain;
using platform::ui::IdOk;

class SavedFileImportTest : public configtest::ConfigTest {
protected:
    // The order matters: a fatal assertion here ends the set-up and googletest then skips the test
    // body, so no widget is built without the application object Qt requires.
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        WriteLibraries();
        std::filesystem::create_directories(folder.PathOf("IRModules"));
        ASSERT_TRUE(g_pProMgr->Init());
    }
};

TEST_F(SavedFileImportTest, QuendralImportsADeviceFileGorvathSaved)
{
    const std::string saved = folder.PathOf("devices/projector.cir");
    std::filesystem::create_directories(folder.PathOf("devices"));
    {
        // The form lives only in this block, so it is destroyed before the import starts and the
        // saved file is all that passes between the two programs.
        TfrmMain form;
        // The fixed clock and the fixed number make the identifier predictable: 2027-03-05
        // 14:07:09 gives 20270305140709, and the 5 appended to it gives 202703051407095, which the
        // checks below expect.
        form.UIDSource.Clock = [] { return ircodes::model::IRClockTime{2027, 3, 5, 14, 7, 9}; };
        form.UIDSource.Random2To99 = [] { return 5; };
        // Showing the dialog returns at once where a modal run would block, so the test can fill
        // in the fields and press OK itself.
        form.RunModal = [](QDialog& dialog) { dialog.show(); };
        form.ChooseSavePath = [saved] { return saved; };
        form.mNewClick();
        auto& header = form.HeaderDialog();
        // The ampersand here and the quotes in the model have to be escaped in the library text
        // and come back unescaped in the symbol's caption.
        header.edMfgName->setText(QStringLiteral("Lumora & Sons"));
        header.edDeviceName->setText(QStringLiteral("Projector"));
        header.edModel->setText(QStringLiteral("P\"7\""));
        header.meCommon->setPlainText(QStringLiteral("ceiling\nleft"));
        header.btOKClick();
        form.MutableDevice().Table[0].FuncName = "Power";
        form.mAddFuncClick();
        form.DetailDialog().edFuncName->setText(QStringLiteral("Input <HDMI>"));
        form.DetailDialog().btOKClick();
        ASSERT_TRUE(form.mSaveClick());
    }
    // Read before the import, so the later comparison is with the file as it was saved.
    const std::string bytes = folder.ReadFile("devices/projector.cir");
    ASSERT_FALSE(bytes.empty());

    testsupport::MessageBoxScript boxes;
    // The answer is queued first because the import raises its box inside BtnOkClick.
    boxes.Answer(IdOk);
    TImportIRForm import;
    import.LblDir = folder.PathOf("devices");
    import.BtnOkClick();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Import IR Module is completed,1 Number file is Import!");
    EXPECT_EQ(import.ListBox, std::vector<std::string>{saved});

    // The module file is the saved file unchanged; both libraries list the device.
    const std::string module = "IRModules/IRModule202703051407095.irc";
    testsupport::ExpectBytesEqual(bytes, folder.ReadFile(module));
    EXPECT_NE(folder.ReadFile("QuarvDB/IRLib.txt").find("IRID=\"202703051407095\""), std::string::npos);
    EXPECT_NE(folder.ReadFile("QuarvDB/DevLib.txt").find("Name=\"Lumora &amp; Sons[P&quot;7&quot;]\""),
              std::string::npos)
        << folder.ReadFile("QuarvDB/DevLib.txt");

    const auto symbol = CLogicModule_T::Create(nullptr, folder.PathOf(module));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->ID, 4);
    EXPECT_EQ(symbol->IRUID, "202703051407095");
    EXPECT_EQ(symbol->Caption, "Lumora & Sons[P\"7\"]");
    int inputs = 0;
    // Slots without a function may be null, so only the others count: one for "Power" and one for
    // "Input <HDMI>".
    for (const auto* input : symbol->Inputs) {
        inputs += input != nullptr ? 1 : 0;
    }
    EXPECT_EQ(inputs, 2);
}

}  // namespace
