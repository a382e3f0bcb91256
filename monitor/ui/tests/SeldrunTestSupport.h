#pragma once

// Seldrun's windows in a test: the application object with the string tables of the source
// tree, a settings file in a temporary folder, the main frame made headless.

#include "monitor/ui/CMainFrame.h"
#include "monitor/ui/CSeldrunApp.h"
#include "monitor/ui/CSeldrunView.h"
#include "monitor/ui/OwnerDrawn.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/StringTable.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

inline std::string Str(int number)
{
    return platform::ui::AppStrings().Get(number);
}

// Clicks the button of the open modal dialog whose text is the string of that number, as the
// user does; false when no dialog is open or it has no such button.
inline bool ClickDialogButton(int textNumber)
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        return false;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().toStdString() == Str(textNumber)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

class SeldrunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        m_app = std::make_unique<monitor::ui::CSeldrunApp>(SELDRUN_STRINGS_DIR, SettingsPath());
        ASSERT_EQ(m_app->LoadResourceLibrary(0), 1);
    }

    void TearDown() override
    {
        CloseFrame();
        m_app.reset();
    }

    std::string SettingsPath() const { return m_folder.PathOf("config/Pravelk/Ostrabel/Seldrun.ini"); }
    platform::ini::SettingsStore Store() const { return platform::ini::SettingsStore(SettingsPath(), "Settings"); }

    // Settings that aim the link at a serial device path or at a TCP port on 127.0.0.1.
    void AimSerial(const std::string& devicePath, unsigned rate = 9600)
    {
        auto store = Store();
        store.WriteString("PortPath", devicePath);
        monitor::link::CommDCB record;
        record.BaudRate = rate;
        store.WriteBytes("CommDCB", monitor::ui::RecordBytes(record));
    }
    void AimNetwork(unsigned port)
    {
        auto store = Store();
        monitor::link::CommDCB record;
        record.LinkType = monitor::link::kLinkNetwork;
        record.TcpPort = port;
        store.WriteBytes("CommDCB", monitor::ui::RecordBytes(record));
        store.WriteString("RemoteHost", "127.0.0.1");
    }

    // The frame, shown, after the view's initial update.
    monitor::ui::CMainFrame* OpenFrame(const std::string& file = {})
    {
        m_frame = m_app->CreateMainWindow(file);
        return m_frame;
    }
    void CloseFrame()
    {
        delete m_app->m_pMainFrame;
        m_frame = nullptr;
    }

    monitor::ui::CSeldrunView* View() const { return m_frame->View(); }
    monitor::link::CNetCommLink& Link() const { return m_frame->View()->Link(); }
    monitor::ui::CBitmapButtonEx* Button(int id) const { return m_app->m_buttons.at(id); }
    QString Pane() const { return m_app->m_pStatusPane->text(); }

    testsupport::TempDataFolder m_folder;
    std::unique_ptr<monitor::ui::CSeldrunApp> m_app;
    monitor::ui::CMainFrame* m_frame = nullptr;  // owned by m_app
};
