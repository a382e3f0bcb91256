#pragma once

// A workbench with an open project for the device objects' tests: the program lives in a temporary
// folder with host pictures, host definitions and a network-object library written by the tests;
// message boxes are scripted; text is drawn by the offscreen platform.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "tests/support/GuiApplication.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/tests/ConfigTestFixture.h"

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

namespace devicetest {

// A host definition element: attributes and children as given.
inline std::string HostElement(const std::string& attributes, const std::string& children = std::string())
{
    if (children.empty()) {
        return "<CONTROL " + attributes + "/>\r\n";
    }
    return "<CONTROL " + attributes + ">\r\n" + children + "</CONTROL>\r\n";
}

// The attributes of a plain test host: ID 0, named "Host A", whose picture is "host.bmp".
inline const char* const kHostAttributes =
    "ID=\"0\" PortCout=\"8\" DeviceName=\"Host A\" AcceptStr=\"01000001\" AcceptNetStr=\"02003006\" "
    "ImageName=\"host.bmp\"";

// A network-object record of the library.
inline std::string NetRecord(int id, const std::string& name, int type = 0)
{
    return "<Object ID=\"" + std::to_string(id) + "\" DeviceName=\"" + name + "\" AcceptStr=\"04001\" type=\"" +
           std::to_string(type) + "\" NetID=\"0\" ImageID=\"1\" PortCout=\"2\" HasForm=\"1\" TreeImageID=\"7\"/>\r\n";
}

// Everything the message log of the test cards and network objects writes.
using CallLog = std::vector<std::string>;

// A card that hit-tests its rectangle and writes down what it is asked.
class TestCard : public CInterObject_T {
public:
    TestCard(CallLog& log, std::string name, int type = 0, int id = 0) : m_Log(log), m_Name(std::move(name))
    {
        m_Type = type;
        m_ID = id;
        m_Caption = m_Name;
    }
    bool HandleMessage(ObjectMessage_T& message) override
    {
        m_Log.push_back(m_Name + ":" + std::to_string(message.Msg));
        return HitTest(message.X, message.Y);
    }
    void Draw(platform::ui::Canvas&) override { m_Log.push_back(m_Name + ":draw" + (IsHighlighted() ? "+" : "-")); }
    void Paint() override { m_Log.push_back(m_Name + ":paint"); }
    void MenuCommand(const TMenuItem& sender) override
    {
        m_Log.push_back(m_Name + ":menu" + std::to_string(sender.Tag));
    }

private:
    CallLog& m_Log;
    std::string m_Name;
};

// A network object that hit-tests its cell and writes down what it is asked.
class TestNetObject : public CNetObject_T {
public:
    TestNetObject(CallLog& log, int netId) : m_Log(log)
    {
        m_NetID = netId;
        m_Caption = "Net" + std::to_string(netId);
    }
    bool HandleMessage(ObjectMessage_T& message) override
    {
        m_Log.push_back(m_Caption + ":" + std::to_string(message.Msg));
        return HitTest(message.X, message.Y);
    }
    void Draw(platform::ui::Canvas&) override { m_Log.push_back(m_Caption + ":draw"); }
    void Paint() override { m_Log.push_back(m_Caption + ":paint"); }
    void ShowProperties() override { m_Log.push_back(m_Caption + ":properties"); }
    void MenuCommand(const TMenuItem& sender) override
    {
        m_Log.push_back(m_Caption + ":menu" + std::to_string(sender.Tag));
    }

private:
    CallLog& m_Log;
};

class DeviceTest : public configtest::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        StartWorkbench();
        g_pProject = new CProject_T;
    }

    // The real file manager in place of the fake one, for tests that open real project files.
    void UseRealFileManager()
    {
        delete g_pFileMgr;
        files = nullptr;
        g_pFileMgr = new CFileMgr_T;
    }

    // A picture of the size in the data folder, in one colour.
    void WritePicture(const std::string& name, int width, int height, QColor colour = QColor(10, 120, 200))
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(folder.PathOf("QuarvDB/" + name)), "BMP"));
    }

    // "QuarvDB/Host<number>.hst" with the element.
    void WriteHostDefinition(int number, const std::string& element)
    {
        folder.WriteFile("QuarvDB/Host" + std::to_string(number) + ".hst", "<?xml version=\"1.0\"?>\r\n" + element);
    }

    // "QuarvDB/NetObject.txt" with the records.
    void WriteNetLibrary(const std::string& records)
    {
        folder.WriteFile("QuarvDB/NetObject.txt",
                         "<?xml version=\"1.0\"?>\r\n<NetObject>\r\n" + records + "</NetObject>\r\n");
    }

    // The project's host from host definition 0: the plain test host with a 600 x 150 picture and
    // the given children.
    CRHost_T& LoadHost(const std::string& children = std::string())
    {
        WritePicture("host.bmp", 600, 150);
        WriteHostDefinition(0, HostElement(kHostAttributes, children));
        g_pProject->LoadHostDefinition(0);
        EXPECT_NE(g_pProject->GetHost(), nullptr);
        return *g_pProject->GetHost();
    }

    CRHost_T* Host() const { return g_pProject->GetHost(); }

    static std::vector<std::string> Captions(const platform::ui::Tree& tree, platform::ui::TreeNode* parent)
    {
        std::vector<std::string> captions;
        const int count = parent != nullptr ? parent->Count() : tree.TopLevelCount();
        for (int i = 0; i < count; ++i) {
            captions.push_back(parent != nullptr ? parent->Child(i)->Caption() : tree.TopLevel(i)->Caption());
        }
        return captions;
    }
};

}  // namespace devicetest
