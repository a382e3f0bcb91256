// The demo project's program view used as a user uses it: Copy, Paste and Cut of a symbol with the
// keys, Delete of a symbol and of a sub-group with their questions.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/UiStrings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The delete tests compare the whole question: this text, a blank line, then the caption of the
// selected row.
constexpr const char* kDeleteLogicText = "Are you sure want to delete this Logic?";
constexpr const char* kDeleteGroupText =
    "Warning:This operation will delete all Logics and sub groups include in the group you want to delete!! Are "
    "you sure want to delete this Group?";

class DemoProgramCommands : public datatest::DemoMainWindowTest {
protected:
    // Takes the first symbol whose name matches exactly, skipping null entries. The null result
    // for an unknown name matters too: the delete test uses it to show that the symbol is gone.
    static CLogicModule_T* Symbol(const std::string& name)
    {
        for (CLogicModule_T* symbol : g_pProject->LogicModules) {
            if (symbol != nullptr && symbol->Name == name) {
                return symbol;
            }
        }
        return nullptr;
    }

    // Clicks the row of the node in the program inspector, as the user does.
    void Click(platform::ui::TreeNode* node)
    {
        ASSERT_NE(node, nullptr);
        platform::ui::InspectorView& view = *form->dxInspectorProViewView;
        platform::ui::InspectorRow* row = FindRowOf(node);
        ASSERT_NE(row, nullptr);
        const QModelIndex index = view.IndexOf(row);
        // The handler gets a point inside the view, so the row is scrolled into sight and pending
        // events are processed before its rectangle is read.
        view.scrollTo(index);
        QApplication::processEvents();
        form->dxInspectorProViewMouseDown(view.visualRect(index).center());
        QApplication::processEvents();
        // The commands act on the selected node, so a click that selected something else must be
        // reported here. A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(form->SelectedProgramNode(), node);
    }

    platform::ui::InspectorRow* FindRowOf(platform::ui::TreeNode* node) const
    {
        // Rows and nodes of the program stand at the same places below "Logic".
        std::vector<int> path;
        // Climbs from the node to the "Logic" root and puts each index in front, so the path reads
        // from the root down. The second child of the third top node gives {2, 1}; the root itself
        // gives an empty path and so the root row.
        for (platform::ui::TreeNode* n = node; n != form->LogicRootNode(); n = n->Parent()) {
            // A node outside the "Logic" tree runs out of parents before it meets the root.
            if (n == nullptr) {
                return nullptr;
            }
            path.insert(path.begin(), n->Index());
        }
        platform::ui::InspectorRow* row = form->LogicRootRow();
        for (int i : path) {
            // Once a level has no row, null is carried through the remaining steps and returned.
            row = row != nullptr ? row->Child(i) : nullptr;
        }
        return row;
    }

    // The command of a key (Ctrl+C is mCopy, Del is mDelete...), as the key triggers it.
    void Key(const char* action)
    {
        // The idle step runs first because the action is triggered in the state it leaves, and
        // QAction ignores trigger() while it is disabled.
        form->ApplicationIdle();
        form->Action(action)->trigger();
        QApplication::processEvents();
    }

    std::vector<std::string> TopCaptions() const
    {
        std::vector<std::string> captions;
        platform::ui::TreeNode* root = form->LogicRootNode();
        for (int i = 0; i < root->Count(); ++i) {
            captions.push_back(root->Child(i)->Caption());
        }
        return captions;
    }

    platform::ui::TreeNode* TopNode(const std::string& prefix) const
    {
        platform::ui::TreeNode* root = form->LogicRootNode();
        for (int i = 0; i < root->Count(); ++i) {
            // Searching backwards from position 0 can match at the start only, so this is a prefix
            // test. The first node that fits wins.
            if (root->Child(i)->Caption().rfind(prefix, 0) == 0) {
                return root->Child(i);
            }
        }
        return nullptr;
    }
};

TEST_F(DemoProgramCommands, CopyPasteTwiceAndCutTheCopy)
{
    CLogicModule_T* gate = Symbol("AND 1");
    ASSERT_NE(gate, nullptr);
    const std::string gateCaption = gate->TreeNode->Caption();
    Click(gate->TreeNode);
    Key("mCopy");
    Key("mPaste");

    // Counted after the first paste, so it includes the copy: the second paste must give one more,
    // and the cut must bring it back to this number.
    const std::size_t before = g_pProject->LogicModules.size();
    CLogicModule_T* copy = g_pProject->LogicModules.back();
    ASSERT_NE(copy, gate);
    platform::ui::TreeNode* root = form->LogicRootNode();
    EXPECT_EQ(root->LastChild(), copy->TreeNode);
    ASSERT_NE(copy->DetailForm, nullptr);
    EXPECT_TRUE(dynamic_cast<TChildForm*>(copy->DetailForm.get())->IsShowing());
    // A pasted symbol keeps its bindings: its first input reads the same signal as the original.
    ASSERT_NE(copy->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(copy->Inputs[0]->Signal->Name, "Sig058");
    EXPECT_TRUE(g_pProject->IsModified());

    // A second paste, from wherever the focus went, is another symbol.
    Click(gate->TreeNode);
    Key("mPaste");
    ASSERT_EQ(g_pProject->LogicModules.size(), before + 1);
    CLogicModule_T* second = g_pProject->LogicModules.back();
    EXPECT_NE(second, copy);
    EXPECT_EQ(root->LastChild(), second->TreeNode);
    // Compares the pointers, so both copies must share one signal object and not two of equal
    // name.
    EXPECT_EQ(second->Inputs[0]->Signal, copy->Inputs[0]->Signal);

    // Cutting the second copy removes it without a question.
    Click(second->TreeNode);
    Key("mCut");
    EXPECT_EQ(g_pProject->LogicModules.size(), before);
    EXPECT_EQ(root->LastChild(), copy->TreeNode);
    EXPECT_TRUE(boxes.Calls().empty());
    // Nothing else was undone.
    EXPECT_EQ(gate->TreeNode->Caption(), gateCaption);
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "Sig058");
    EXPECT_EQ(copy->Inputs[0]->Signal->Name, "Sig058");
    // Searches by pointer, because the copies are alike in content: the cut must take the second
    // one and leave this one listed.
    EXPECT_NE(std::find(g_pProject->LogicModules.begin(), g_pProject->LogicModules.end(), copy),
              g_pProject->LogicModules.end());
}

TEST_F(DemoProgramCommands, DeleteSymbolAsksAndRenumbers)
{
    CLogicModule_T* gate = Symbol("AND 1");
    ASSERT_NE(gate, nullptr);
    const std::vector<std::string> captions = TopCaptions();
    Click(gate->TreeNode);

    // The question names the symbol as the program view shows it, with Yes and Cancel.
    boxes.Answer(platform::ui::IdCancel);
    Key("mDelete");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, std::string(kDeleteLogicText) + "\n\n" + gate->InspectorRow->Caption());
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbYesCancel);
    // Cancel must leave the symbol, the order and all top captions as they were.
    EXPECT_EQ(Symbol("AND 1"), gate);
    EXPECT_EQ(TopCaptions(), captions);

    boxes.Answer(platform::ui::IdYes);
    Key("mDelete");
    // Looked up by name, as the old pointer may no longer be used once the symbol is deleted.
    EXPECT_EQ(Symbol("AND 1"), nullptr);
    CLogicModule_T* log = Symbol("Event Log 1");
    ASSERT_NE(log, nullptr);
    // The symbol takes number 1.4 after the deletion. The space in the prefix keeps a number such
    // as 1.40 from matching.
    EXPECT_EQ(log->TreeNode->Caption().rfind("1.4 ", 0), 0u) << log->TreeNode->Caption();
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(DemoProgramCommands, DeleteGroupAsksAndMovesLaterGroupsUp)
{
    platform::ui::TreeNode* timers = TopNode("2:Timers");
    ASSERT_NE(timers, nullptr);
    const std::vector<std::string> captions = TopCaptions();
    const std::size_t symbols = g_pProject->LogicModules.size();
    // The member count and the row caption are read before the deletion, because the node and its
    // row are gone afterwards. Only direct children are counted, so the check below relies on the
    // group holding symbols and no nested groups.
    const int members = timers->Count();
    Click(timers);
    const std::string caption = FindRowForNode(timers)->Caption();
    boxes.Answer(platform::ui::IdYes);
    Key("mDelete");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, std::string(kDeleteGroupText) + "\n\n" + caption);
    EXPECT_EQ(TopNode("2:Timers"), nullptr);
    EXPECT_EQ(g_pProject->LogicModules.size(), symbols - static_cast<std::size_t>(members));
    const std::vector<std::string> after = TopCaptions();
    ASSERT_EQ(after.size(), captions.size() - 1);
    // The groups after it move up one number.
    for (std::size_t i = 1; i < after.size(); ++i) {
        // The deleted group stood at index 1, so what is now at i was at i + 1 before. For i = 1,
        // an old "3:Name" must now read "2:Name".
        const std::string& old = captions[i + 1];
        const auto colon = old.find(':');
        // Only captions with a colon after one or two leading characters count as numbered groups;
        // other top rows are passed over.
        if (colon != std::string::npos && colon < 3) {
            EXPECT_EQ(after[i], std::to_string(i + 1) + old.substr(colon)) << old;
        }
    }
}

}  // namespace
