#pragma once

// The main window with an open project whose host has made "Logic": symbols are added to the
// program as the project adds them, groups as a project file makes them. The window is shown
// (offscreen) so that the program inspector lays out its rows and a row has a point to press.

#include "UiTestFixture.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

#include <QApplication>

#include <string>
#include <utility>
#include <vector>

namespace uitest {

// A gate with an analog input and an analog output, and a symbol with a checked integer parameter.
inline constexpr const char* kAnalogDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"13\" Caption=\"LEVEL\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"Ain\" SignalType=\"1\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Aout\" SignalType=\"1\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";
inline constexpr const char* kCounterDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"14\" Caption=\"COUNT\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"Up\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Full\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n<Parameters>\r\n<Parameter DataType=\"0\" StartPos=\"0\" BaseStr=\"Limit\" MinValue=\"0\" "
    "MaxValue=\"10\" DefaultValue=\"5\"/>\r\n</Parameters>\r\n</Module>\r\n";

class ProgramViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        OpenProject(WriteProjectFile("a.QVZ", "A"));
        g_pProject->SetHost(std::make_unique<TestHost>(*g_pProject));
        folder.WriteFile("LogicModules/Logic312.CMX", kTestSymbolDefinition);
        folder.WriteFile("LogicModules/Logic313.CMX", kAnalogDefinition);
        folder.WriteFile("LogicModules/Logic314.CMX", kCounterDefinition);
        logicNode = g_pProject->GetLogicNode();
        logicRow = g_pProject->GetLogicRow();
        ASSERT_NE(logicNode, nullptr);
        ASSERT_NE(logicRow, nullptr);
        form->resize(1000, 700);
        form->show();
    }

    platform::ui::InspectorView& View() const { return *form->dxInspectorProViewView; }

    // A symbol of the type added to the program under the parent (default: "Logic").
    CLogicModule_T* Add(const char* type = "12", platform::ui::TreeNode* parent = nullptr,
                        platform::ui::InspectorRow* parentRow = nullptr)
    {
        CLogicModule_T* symbol = g_pProject->CreateLogicModule(type);
        EXPECT_NE(symbol, nullptr);
        g_pProject->AddLogicModule(symbol, parent != nullptr ? parent : logicNode, nullptr,
                                   parentRow != nullptr ? parentRow : logicRow, nullptr);
        return symbol;
    }

    std::pair<platform::ui::TreeNode*, platform::ui::InspectorRow*> AddGroup(const std::string& caption,
                                                                             platform::ui::TreeNode* parent,
                                                                             platform::ui::InspectorRow* parentRow)
    {
        platform::ui::TreeNode* node = g_pProgramTreeMgr->AddGroupNode(parent, caption);
        node->SetGroupMarker();
        return {node, g_pProgramInspectorMgr->AddGroupRow(parentRow, caption)};
    }

    // The middle of the row's caption cell in the inspector's viewport.
    QPoint PointOf(const platform::ui::InspectorRow* row) const
    {
        const QModelIndex index = View().IndexOf(row);
        View().scrollTo(index);
        QApplication::processEvents();
        return View().visualRect(index).center();
    }

    void Press(const platform::ui::InspectorRow* row) { form->dxInspectorProViewMouseDown(PointOf(row)); }

    // Types the text into the row's cell and confirms it, as the inspector's editor does.
    void Type(platform::ui::InspectorRow* row, const std::string& text)
    {
        ASSERT_TRUE(form->dxInspectorProView.SetPendingEdit(row, text));
        ASSERT_TRUE(form->dxInspectorProView.CommitPendingEdit());
    }

    // The program below "Logic", line by line, indented by depth: from the tree (an input/output
    // node's caption up to its "::", which is what its row shows) and from the inspector.
    static void Describe(const platform::ui::TreeNode* node, const std::string& indent, std::vector<std::string>& out)
    {
        for (int i = 0; i < node->Count(); ++i) {
            const std::string& caption = node->Child(i)->Caption();
            out.push_back(indent + caption.substr(0, caption.find("::")));
            Describe(node->Child(i), indent + "  ", out);
        }
    }
    static void Describe(const platform::ui::InspectorRow* row, const std::string& indent,
                         std::vector<std::string>& out)
    {
        for (int i = 0; i < row->Count(); ++i) {
            out.push_back(indent + row->Child(i)->Caption());
            Describe(row->Child(i), indent + "  ", out);
        }
    }
    std::vector<std::string> TreeProgram() const
    {
        std::vector<std::string> lines;
        Describe(logicNode, "", lines);
        return lines;
    }
    std::vector<std::string> InspectorProgram() const
    {
        std::vector<std::string> lines;
        Describe(logicRow, "", lines);
        return lines;
    }

    platform::ui::TreeNode* logicNode = nullptr;
    platform::ui::InspectorRow* logicRow = nullptr;
};

}  // namespace uitest
