#pragma once

#include "workbench/config/CBase.h"

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

class CProject_T;

// The host: the controller at the root of the system tree. The logic program hangs below its
// "Logic" node in the program tree and its "Logic" row in the program inspector, which it owns.
class CRHost_T : public CBase_T {
public:
    // Deletes the "Logic" node and row with everything below them.
    ~CRHost_T() override;

    // The "Logic" node and row; null until the host made them.
    platform::ui::TreeNode* GetLogicNode() const { return m_pLogicNode; }
    platform::ui::InspectorRow* GetLogicRow() const { return m_pLogicRow; }

protected:
    CRHost_T() = default;

    // Makes the "Logic" node (string 1011, image 0, selected image 1) right before the project's
    // "Signal List" node, and the "Logic" row right before the project's "Signal List" row.
    void MakeLogicNodeAndRow(CProject_T& project);

private:
    platform::ui::TreeNode* m_pLogicNode = nullptr;    // owned
    platform::ui::InspectorRow* m_pLogicRow = nullptr;  // owned
};
