#pragma once

// Gorvath's main window shown (offscreen) and used as its user does: toolbar buttons, clicks on
// the function grid, keys. Its dialogs are shown without blocking and made the active window,
// so that the keyboard reaches the control that has the focus.

#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/model/LearnerProtocol.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmIRRecord.h"
#include "ircodes/ui/TfrmMain.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/PopupMenuPick.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gorvathtest {

using ircodes::model::IRClockTime;
using ircodes::model::IRDevice;
using ircodes::model::IRRecord;
using ircodes::ui::TfrmMain;

// A device file of the given functions.
inline std::string WriteDevice(const testsupport::TempDataFolder& folder, const std::string& name,
                               const std::vector<IRRecord>& functions)
{
    auto device = std::make_unique<IRDevice>();
    ircodes::model::ResetIRDevice(*device);
    device->Header.MfgName = "Maker";
    device->Header.DeviceName = "TV";
    device->Header.Model = "M1";
    device->Header.IRUID = "202703051407095";
    device->FuncCount = static_cast<int32_t>(functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i) {
        device->Table[i] = functions[i];
    }
    const std::string path = folder.PathOf(name);
    EXPECT_TRUE(ircodes::model::SaveIRDevice(path, *device));
    return path;
}

// Functions F0, F1, ... each with a code of its own: F<i> has one word i + 1.
inline std::vector<IRRecord> CodedFunctions(int count)
{
    std::vector<IRRecord> functions;
    for (int i = 0; i < count; ++i) {
        const std::string word = ircodes::model::HexWord(static_cast<uint16_t>(i + 1));
        functions.push_back(IRRecord{"F" + std::to_string(i), 1, word, word, "2027-03-01"});
    }
    return functions;
}

// One shown main window.
class GorvathWindow {
public:
    GorvathWindow()
    {
        testsupport::EnsureGuiApplication();
        form = std::make_unique<TfrmMain>();
        form->UIDSource.Clock = [] { return IRClockTime{2027, 3, 5, 14, 7, 9}; };
        form->UIDSource.Random2To99 = [] { return 5; };
        form->RunModal = [](QDialog& dialog) {
            dialog.show();
            dialog.activateWindow();
        };
        form->ChooseOpenPath = [this] { return openAnswer; };
        form->ChooseSavePath = [this] { return saveAnswer; };
        form->show();
        QApplication::processEvents();
    }
    ~GorvathWindow()
    {
        // The window may ask to save: it is closed without the question.
        form->hide();
    }

    QWidget* ButtonOf(const char* action) const
    {
        return form->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->widgetForAction(form->Action(action));
    }
    void Click(const char* action) const
    {
        QTest::mouseClick(ButtonOf(action), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The item of that caption (without '&') in the menu of that title: the title clicked in the
    // menu bar, then the item in the menu that opens.
    void ChooseMenu(const QString& title, const QString& item) const
    {
        testsupport::ChooseFromMenuBar(form->menuBar(), title, item);
    }
    // New (toolbar), its header filled in as maker "Maker", device "Radio", model "R1" and
    // confirmed with OK.
    void NewRadioFile() const
    {
        Click("mNew");
        auto& header = form->HeaderDialog();
        ASSERT_TRUE(header.isVisible());
        Type(header.edMfgName, "Maker");
        Type(header.edDeviceName, "Radio");
        Type(header.edModel, "R1");
        ClickOk(header);
    }
    // How the header dialog is closed without its OK or Cancel.
    enum class HeaderClose { Escape, CloseBox };
    // The open header dialog closed without OK or Cancel: Escape pressed in its first field, or
    // a close request to its window as its title bar's close box sends.
    void CloseHeaderWithoutOK(HeaderClose how) const
    {
        auto& header = form->HeaderDialog();
        ASSERT_TRUE(header.isVisible());
        if (how == HeaderClose::Escape) {
            Activate(&header);
            QTest::keyClick(header.edMfgName, Qt::Key_Escape);
        } else {
            ASSERT_NE(header.windowHandle(), nullptr);
            header.windowHandle()->close();
        }
        QApplication::processEvents();
        ASSERT_FALSE(header.isVisible());
    }
    // A key pressed in the main window (its menu shortcuts: F9, F10, Del, F8).
    void Press(Qt::Key key) const
    {
        Activate(form.get());
        QTest::keyClick(form.get(), key);
        QApplication::processEvents();
    }
    void Open(const std::string& path)
    {
        openAnswer = path;
        Click("mOpen");
    }
    // Grid row 1 and below.
    void ClickRow(int row) const
    {
        QTableWidget* list = form->IRList();
        const QRect cell = list->visualItemRect(list->item(row - 1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }
    void Activate(QWidget* window) const
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Replaces the text of a line edit as typed.
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
    }
    static void ClickOk(QDialog& dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btOK")), Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClickCancel(QDialog& dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btCancel")), Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClickOk(ircodes::ui::TfrmIRRecord& dialog)
    {
        QTest::mouseClick(dialog.btOK, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClickCancel(ircodes::ui::TfrmIRRecord& dialog)
    {
        QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::string Name(int index) const { return form->Device().Table[static_cast<std::size_t>(index)].FuncName; }

    std::unique_ptr<TfrmMain> form;
    std::string openAnswer;
    std::string saveAnswer;
};

// The names of the functions the device file at `path` holds, in order.
inline std::vector<std::string> NamesIn(const std::string& path)
{
    auto device = std::make_unique<IRDevice>();
    EXPECT_EQ(ircodes::model::ReadIRDevice(path, *device), ircodes::model::IRReadResult::Read);
    std::vector<std::string> names;
    for (int i = 0; i < device->FuncCount; ++i) {
        names.push_back(device->Table[static_cast<std::size_t>(i)].FuncName);
    }
    return names;
}

// Add on the toolbar, the new function named `name` in its detail window and confirmed with OK.
inline void AddFunction(GorvathWindow& window, const char* name)
{
    window.Click("mAddFunc");
    auto& detail = window.form->DetailDialog();
    ASSERT_TRUE(detail.isVisible());
    GorvathWindow::Type(detail.edFuncName, name);
    GorvathWindow::ClickOk(detail);
}

}  // namespace gorvathtest
