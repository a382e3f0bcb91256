/*
 * Passes the symbol model's requests for tree nodes, inspector rows, renumbering and detail
 * windows on to the program's own views. Tree and row requests go to the two manager helpers,
 * windows and immediate renumbering to MainForm, and deferral to TProgramViewsBatch.
 * InstallProgramSymbolViews registers the single adapter object.
 */
#include "workbench/config/ProgramSymbolViews.h"

#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramViewsBatch.h"
#include "workbench/symbols/SymbolViews.h"

namespace {

// Holds no state: each call looks at the global pointers afresh, so the same object serves while
// helpers come and go. Methods that return a pointer give null when their helper is absent, and
// callers must expect that.
class TProgramSymbolViews final : public TSymbolViews {
public:
    platform::ui::TreeNode* AddNode(platform::ui::TreeNode* parent, const std::string& caption) override
    {
        return g_pProgramTreeMgr != nullptr ? g_pProgramTreeMgr->AddNode(parent, caption) : nullptr;
    }

    platform::ui::TreeNode* InsertNode(platform::ui::TreeNode* sibling, const std::string& caption) override
    {
        return g_pProgramTreeMgr != nullptr ? g_pProgramTreeMgr->InsertNode(sibling, caption) : nullptr;
    }

    platform::ui::InspectorRow* AddCategoryRow(platform::ui::InspectorRow* parent, const std::string& caption) override
    {
        return g_pProgramInspectorMgr != nullptr ? g_pProgramInspectorMgr->AddCategoryRow(parent, caption) : nullptr;
    }

    platform::ui::InspectorRow* AddValueRow(platform::ui::InspectorRow* parent, const std::string& caption,
                                            const std::string& value) override
    {
        return g_pProgramInspectorMgr != nullptr ? g_pProgramInspectorMgr->AddValueRow(parent, caption, value)
                                                 : nullptr;
    }

    platform::ui::InspectorRow* InsertValueRowAfter(platform::ui::InspectorRow* row, const std::string& caption,
                                                    const std::string& value) override
    {
        return g_pProgramInspectorMgr != nullptr ? g_pProgramInspectorMgr->InsertValueRowAfter(row, caption, value)
                                                 : nullptr;
    }

    void RenumberProgramItems(int index) override
    {
        // Without a main window the request is dropped, not kept for later.
        if (MainForm != nullptr) {
            MainForm->RenumberProgramItems(index);
        }
    }

    // True means that a running batch has taken the request; false means that nothing was
    // deferred.
    bool DeferRenumbering(int index) override { return TProgramViewsBatch::DeferRenumbering(index); }

    bool DeferSignalSort(platform::ui::TreeNode* list, CSignalIndex_T* index) override
    {
        return TProgramViewsBatch::DeferSignalSort(list, index);
    }

    std::unique_ptr<TDetailFormHandle> CreateDetailForm(CLogicModule_T& symbol, TDetailFormKind kind) override
    {
        // The caller owns the returned handle.
        return MainForm != nullptr ? MainForm->CreateDetailForm(symbol, kind) : nullptr;
    }

    void RemoveDetailForm(TDetailFormHandle* form) override
    {
        if (MainForm != nullptr) {
            MainForm->RemoveDetailForm(form);
        }
    }
};

}  // namespace

void InstallProgramSymbolViews()
{
    // The static object is made on the first call and lives until the program ends, so the pointer
    // handed over stays valid. Further calls hand over the same object.
    static TProgramSymbolViews views;
    SetSymbolViews(&views);
}
