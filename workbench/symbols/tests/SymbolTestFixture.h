#pragma once

// A program model without any window: the main-window model, the tree and inspector helpers, a
// project and a "Logic" root like the host makes, plus helpers that build symbols from small
// definitions and bind fields the way the signal code does.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/DetailFormPlacement.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace symboltest {

// What a fake detail window was asked to do; it outlives the window so tests can read it after
// the symbol is gone.
struct DetailFormLog {
    TDetailFormKind kind = TDetailFormKind::Plain;
    std::string caption;
    int shows = 0;
    int restores = 0;
    int closes = 0;
    int destroyed = 0;
    std::vector<std::pair<int, int>> moves;
    std::vector<int> hiddenButtons;
    // Shown and not closed since.
    bool showing = false;
    // The place the window reports, and each place applied to it from a project file.
    TDetailFormBounds bounds;
    std::vector<TDetailFormBounds> applied;
};

class FakeDetailForm : public TDetailFormHandle, public TDetailFormPlacement {
public:
    FakeDetailForm(std::shared_ptr<DetailFormLog> log, int mode) : m_log(std::move(log)), m_mode(mode) {}
    ~FakeDetailForm() override { ++m_log->destroyed; }

    void SetCaption(const std::string& caption) override { m_log->caption = caption; }
    void Show() override
    {
        ++m_log->shows;
        m_log->showing = true;
    }
    void RestoreNormal() override { ++m_log->restores; }
    void MoveTo(int left, int top) override { m_log->moves.emplace_back(left, top); }
    void Close() override
    {
        ++m_log->closes;
        m_log->showing = false;
    }
    int DisplayMode() const override { return m_mode; }
    void HideToolButton(int button) override { m_log->hiddenButtons.push_back(button); }

    bool IsShowing() const override { return m_log->showing; }
    TDetailFormBounds SavedBounds() const override { return m_log->bounds; }
    void ApplySavedBounds(const TDetailFormBounds& bounds) override
    {
        m_log->applied.push_back(bounds);
        m_log->bounds = bounds;
    }

    void SetMode(int mode) { m_mode = mode; }

private:
    std::shared_ptr<DetailFormLog> m_log;
    int m_mode;
};

// The definition used by most tests: an AND gate with an expandable digital input section and
// one output.
inline constexpr const char* kAndDefinition =
    "<?xml version=\"1.0\"?>\r\n"
    "<Module ID=\"12\" Caption=\"AND\" ImageID=\"7\">\r\n"
    "<IOS>\r\n"
    "<Inputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"8\"/>\r\n"
    "</Inputs>\r\n"
    "<Outputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\" IsActiveIO=\"0\" MaxCount=\"1\"/>\r\n"
    "</Outputs>\r\n"
    "</IOS>\r\n"
    "</Module>\r\n";

class SymbolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadQuendralStrings();
        m_mainForm = std::make_unique<TMainFormModel>();
        MainForm = m_mainForm.get();
        m_mainForm->SetDetailFormFactory([this](CLogicModule_T&, TDetailFormKind kind) {
            auto log = std::make_shared<DetailFormLog>();
            log->kind = kind;
            formLogs.push_back(log);
            return std::make_unique<FakeDetailForm>(log, nextFormMode);
        });
        m_treeMgr = std::make_unique<CProgramTreeMgr_T>(m_mainForm->ProViewTree);
        g_pProgramTreeMgr = m_treeMgr.get();
        m_inspectorMgr = std::make_unique<CProgramInspectorMgr_T>(m_mainForm->dxInspectorProView);
        g_pProgramInspectorMgr = m_inspectorMgr.get();
        project = std::make_unique<CProject_T>();
        g_pProject = project.get();

        // The host puts "Logic" before "Signal List".
        const std::string& logic = platform::ui::AppStrings().Get(kStrLogic);
        logicNode = g_pProgramTreeMgr->InsertNode(project->GetSignalListNode(), logic);
        logicNode->SetImageIndex(0);
        logicNode->SetSelectedIndex(1);
        logicRow = g_pProgramInspectorMgr->InsertTopRow(project->GetSignalListRow(), logic);
    }

    void TearDown() override
    {
        symbols.clear();  // symbols go before the project that owns their signals
        project.reset();
        g_pProject = nullptr;
        g_pProgramInspectorMgr = nullptr;
        m_inspectorMgr.reset();
        g_pProgramTreeMgr = nullptr;
        m_treeMgr.reset();
        MainForm = nullptr;
        m_mainForm.reset();
    }

    TMainFormModel& Form() { return *m_mainForm; }
    platform::ui::Tree& ProgramTree() { return m_mainForm->ProViewTree; }
    platform::ui::Inspector& ProgramInspector() { return m_mainForm->dxInspectorProView; }

    // Writes the definition to a file and builds a symbol of it; the fixture keeps it.
    CLogicModule_T* Load(const std::string& definition)
    {
        const std::string path =
            folder.WriteFile("LogicModules/Logic3" + std::to_string(++m_files) + ".CMX", definition);
        std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::Create(project.get(), path);
        if (symbol == nullptr) {
            ADD_FAILURE() << "definition refused:\n" << definition;
            return nullptr;
        }
        symbols.push_back(std::move(symbol));
        return symbols.back().get();
    }

    // Hangs a symbol in as the project does: a fresh node and row under the parent (default: the
    // "Logic" root).
    void Place(CLogicModule_T* symbol, platform::ui::TreeNode* parentNode = nullptr,
               platform::ui::InspectorRow* parentRow = nullptr)
    {
        if (parentNode == nullptr) {
            parentNode = logicNode;
            parentRow = logicRow;
        }
        platform::ui::TreeNode* node = g_pProgramTreeMgr->AddNode(parentNode, std::string());
        platform::ui::InspectorRow* row = g_pProgramInspectorMgr->AddCategoryRow(parentRow, std::string());
        symbol->AttachToTree(node, row);
    }

    // A program sub-group under the parent, carrying the group marker.
    std::pair<platform::ui::TreeNode*, platform::ui::InspectorRow*> AddGroup(const std::string& name,
                                                                             platform::ui::TreeNode* parentNode,
                                                                             platform::ui::InspectorRow* parentRow)
    {
        platform::ui::TreeNode* node = g_pProgramTreeMgr->AddGroupNode(parentNode, name);
        node->SetGroupMarker();
        platform::ui::InspectorRow* row = g_pProgramInspectorMgr->AddGroupRow(parentRow, name);
        return {node, row};
    }

    // Binds a field to a signal the way the signal code does: the signal is found or created in
    // the project, hung under "Signal List", and the field is listed as a driver or target.
    CSignal_T* Bind(CIO_T* field, const std::string& name)
    {
        CSignal_T* signal = project->FindSignal(name);
        if (signal == nullptr) {
            signal = new CSignal_T(name, field->Section->SignalType);
            platform::ui::TreeNode* node = g_pProgramTreeMgr->AddNode(project->GetSignalListNode(), std::string());
            platform::ui::InspectorRow* row =
                g_pProgramInspectorMgr->AddCategoryRow(project->GetSignalListRow(), std::string());
            signal->AttachToTree(node, row);
            project->Signals.push_back(signal);
        }
        field->Signal = signal;
        if (field->IsInput()) {
            signal->AddTarget(field);
        } else {
            signal->AddDriver(field);
        }
        field->GetCaption();
        return signal;
    }

    // Appends one more field to the last section of a side, as inserting does (the section must be
    // the last one, so that the position list stays dense behind it).
    CIO_T* GrowLastSection(CLogicModule_T* symbol, bool inputs)
    {
        IO_vector& fields = inputs ? symbol->Inputs : symbol->Outputs;
        CIOSectionDescription_T* section = inputs ? symbol->InputSections.back() : symbol->OutputSections.back();
        auto* field = new CIO_T(symbol, static_cast<int>(fields.size()), section);
        for (std::size_t i = 0; i < section->ParameterTemplates.size(); ++i) {
            auto* value = new CData_T(field);
            value->Description = section->ParameterTemplates[i];
            value->Value = value->Description->DefaultValue;
            value->Index = static_cast<int>(i);
            field->Parameters.push_back(value);
        }
        fields.push_back(field);
        ++section->Count;
        return field;
    }

    // Takes a symbol the fixture keeps and deletes it, as the project does.
    void DeleteSymbol(CLogicModule_T* symbol)
    {
        const auto it =
            std::find_if(symbols.begin(), symbols.end(), [symbol](const auto& s) { return s.get() == symbol; });
        ASSERT_NE(it, symbols.end());
        symbols.erase(it);
    }

    // Keeps a symbol made elsewhere (a copy, a paste) and returns it.
    CLogicModule_T* Keep(std::unique_ptr<CLogicModule_T> symbol)
    {
        symbols.push_back(std::move(symbol));
        return symbols.back().get();
    }

    // The names of the project's signals, in the project's order.
    std::vector<std::string> SignalNamesInProject() const
    {
        std::vector<std::string> names;
        for (const CSignal_T* signal : project->Signals) {
            names.push_back(signal->Name);
        }
        return names;
    }

    // Pretends the symbol belongs to a device object. The model only compares the pointer with
    // null and never reads through it.
    void MakeDeviceSymbol(CLogicModule_T* symbol) { symbol->OwnerDevice = reinterpret_cast<CBase_T*>(&m_deviceTag); }

    testsupport::TempDataFolder folder;
    std::unique_ptr<CProject_T> project;
    std::vector<std::unique_ptr<CLogicModule_T>> symbols;
    platform::ui::TreeNode* logicNode = nullptr;
    platform::ui::InspectorRow* logicRow = nullptr;
    std::vector<std::shared_ptr<DetailFormLog>> formLogs;
    int nextFormMode = 0;

private:
    std::unique_ptr<TMainFormModel> m_mainForm;
    std::unique_ptr<CProgramTreeMgr_T> m_treeMgr;
    std::unique_ptr<CProgramInspectorMgr_T> m_inspectorMgr;
    int m_files = 0;
    int m_deviceTag = 0;
};

// Entry p of each position list, when not null, is the member whose position is p.
inline void ExpectPositionsMatchIndexes(const CLogicModule_T& symbol)
{
    for (std::size_t p = 0; p < symbol.Inputs.size(); ++p) {
        if (symbol.Inputs[p] != nullptr) {
            EXPECT_EQ(symbol.Inputs[p]->Pos, static_cast<int>(p)) << "input at " << p;
        }
    }
    for (std::size_t p = 0; p < symbol.Outputs.size(); ++p) {
        if (symbol.Outputs[p] != nullptr) {
            EXPECT_EQ(symbol.Outputs[p]->Pos, static_cast<int>(p)) << "output at " << p;
        }
    }
    for (std::size_t p = 0; p < symbol.Parameters.size(); ++p) {
        if (symbol.Parameters[p] != nullptr) {
            EXPECT_EQ(symbol.Parameters[p]->Index, static_cast<int>(p)) << "parameter at " << p;
        }
    }
}

// The captions of a node's children, in order.
inline std::vector<std::string> ChildCaptions(const platform::ui::TreeNode* node)
{
    std::vector<std::string> captions;
    for (int i = 0; node != nullptr && i < node->Count(); ++i) {
        captions.push_back(node->Child(i)->Caption());
    }
    return captions;
}

inline std::vector<std::string> ChildCaptions(const platform::ui::InspectorRow* row)
{
    std::vector<std::string> captions;
    for (int i = 0; row != nullptr && i < row->Count(); ++i) {
        captions.push_back(row->Child(i)->Caption());
    }
    return captions;
}

}  // namespace symboltest
