#pragma once

// Quendral's main window, shown offscreen, with the shipped demo project opened from its file in a
// program folder of the test's own, as a user finds it after opening the demo.

#include "data/tests/ShippedDataFixture.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/UiStrings.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace datatest {

// Runs the event loop until it has nothing left to do and would wait for input, as it does between
// a user's keys and clicks: the main window's idle pass runs then.
inline void LetTheProgramIdle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    QEventLoop loop;
    const QMetaObject::Connection idle =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(idle);
}

class DemoMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        QApplication::setQuitOnLastWindowClosed(false);
        LayOutProgramFolder(folder);
        folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=0\r\n");
        SetProgramPath(folder.PathOf("Quendral"));
        SetLocalClock(FixedTime);
        LoadQuendralStrings();
        LoadConfigStrings();
        LoadUiStrings();
        g_pProMgr = new CProjectMgr_T;
        form = std::make_unique<TMainForm>();
        if (AnswersModalDialogs()) {
            form->SetModalRunner([](QDialog&) { return 2; });
        }
        form->resize(1200, 800);
        form->show();
        ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
        ASSERT_NE(g_pProject, nullptr);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        form.reset();
        if (g_pProMgr != nullptr) {
            g_pProMgr->Shutdown();
            delete g_pProMgr;
            g_pProMgr = nullptr;
        }
        SetProgramPath(std::string());
        SetLocalClock({});
    }

    // The program or device symbol of that name.
    static CLogicModule_T* Symbol(const std::string& name)
    {
        for (const auto* list : {&g_pProject->LogicModules, &g_pProject->DeviceModules}) {
            for (CLogicModule_T* symbol : *list) {
                if (symbol != nullptr && symbol->Name == name) {
                    return symbol;
                }
            }
        }
        ADD_FAILURE() << "no symbol " << name;
        return nullptr;
    }

    // Modal dialogs end at once with Cancel unless a test runs them itself.
    virtual bool AnswersModalDialogs() const { return true; }

    testsupport::TempDataFolder folder;
    testsupport::MessageBoxScript boxes;
    std::unique_ptr<TMainForm> form;
};

}  // namespace datatest
