#include "workbench/config/MainFormModel.h"

#include "platform/ui/StringTable.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralStrings.h"

#include <algorithm>
#include <utility>

TMainFormModel* MainForm = nullptr;

TMainFormModel::TMainFormModel()
{
    ProViewTree.AddChild(nullptr, std::string());
    dxInspectorProViewRow1 = dxInspectorProView.AddNamedRow(nullptr, "dxInspectorProViewRow1",
                                                            platform::ui::AppStrings().Get(kStrOstrabelModules));
    dxInspectorProViewRow1->SetCategory(true);
}

TMainFormModel::~TMainFormModel() = default;

void TMainFormModel::SetDetailFormFactory(DetailFormFactory factory)
{
    m_DetailFormFactory = std::move(factory);
}

std::unique_ptr<TDetailFormHandle> TMainFormModel::CreateDetailForm(CLogicModule_T& symbol, TDetailFormKind kind)
{
    if (!m_DetailFormFactory) {
        return nullptr;
    }
    std::unique_ptr<TDetailFormHandle> form = m_DetailFormFactory(symbol, kind);
    if (form != nullptr) {
        m_DetailForms.push_back(form.get());
    }
    return form;
}

void TMainFormModel::RemoveDetailForm(TDetailFormHandle* form)
{
    m_DetailForms.erase(std::remove(m_DetailForms.begin(), m_DetailForms.end(), form), m_DetailForms.end());
}

platform::ui::TreeNode* TMainFormModel::LogicRootNode() const
{
    for (int i = 0; i < ProViewTree.TopLevelCount(); ++i) {
        platform::ui::TreeNode* node = ProViewTree.TopLevel(i);
        if (IsLogicRootNode(node)) {
            return node;
        }
    }
    return nullptr;
}

platform::ui::InspectorRow* TMainFormModel::LogicRootRow() const
{
    const std::string& logic = platform::ui::AppStrings().Get(kStrLogic);
    for (int i = 0; i < dxInspectorProView.TopLevelCount(); ++i) {
        platform::ui::InspectorRow* row = dxInspectorProView.TopLevel(i);
        if (row->Caption() == logic) {
            return row;
        }
    }
    return nullptr;
}

void TMainFormModel::RenumberNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (IsSymbolNode(node)) {
        node->DataAs<CLogicModule_T>()->GetTreeCaption();
        return;
    }
    if (!IsGroupNode(node)) {
        return;
    }
    std::string name = node->Caption();
    const std::size_t colon = name.find(':');
    if (colon != std::string::npos) {
        name.erase(0, colon + 1);
    }
    const std::string caption = GetNodeNumber(node) + ":" + name;
    node->SetCaption(caption);
    if (row != nullptr) {
        row->SetCaption(caption);
    }
    for (int i = 0; i < node->Count(); ++i) {
        RenumberNode(node->Child(i), row != nullptr ? row->Child(i) : nullptr);
    }
}

void TMainFormModel::RenumberProgramItems(int index)
{
    platform::ui::TreeNode* root = LogicRootNode();
    if (root == nullptr) {
        return;
    }
    platform::ui::InspectorRow* rootRow = LogicRootRow();
    for (int i = std::max(index, 0); i < root->Count(); ++i) {
        RenumberNode(root->Child(i), rootRow != nullptr ? rootRow->Child(i) : nullptr);
    }
}

bool IsGroupNode(const platform::ui::TreeNode* node)
{
    return node != nullptr && node->IsGroupMarker();
}

bool IsLogicRootNode(const platform::ui::TreeNode* node)
{
    return node != nullptr && !node->HasData() && node->Caption() == platform::ui::AppStrings().Get(kStrLogic);
}

bool IsSymbolNode(const platform::ui::TreeNode* node)
{
    if (node == nullptr || node->DataAs<CLogicModule_T>() == nullptr || !node->HasChildren()) {
        return false;
    }
    const platform::ui::TreeNode* parent = node->Parent();
    if (!IsLogicRootNode(parent) && !IsGroupNode(parent)) {
        return false;
    }
    return node->FirstChild()->Caption() == platform::ui::AppStrings().Get(kStrInputs);
}

std::string GetNodeNumber(const platform::ui::TreeNode* node)
{
    if (!IsSymbolNode(node) && !IsGroupNode(node)) {
        return std::string();
    }
    const platform::ui::TreeNode* parent = node->Parent();
    const std::string position = std::to_string(node->Index() + 1);
    if (IsLogicRootNode(parent)) {
        return position;
    }
    if (IsGroupNode(parent)) {
        const std::string parentNumber = GetNodeNumber(parent);
        return parentNumber.empty() ? std::string() : parentNumber + "." + position;
    }
    return std::string();
}
