// The symbol model on its own: this binary links the symbol library and nothing else of the
// workbench, so a symbol file that reached into the project or the windows would not link. A small
// owner and small views stand in for the project and the program tree.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/symbols/SignalIndex.h"
#include "workbench/symbols/SymbolOwner.h"
#include "workbench/symbols/SymbolViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefinition =
    "<Module ID=\"12\" Caption=\"AND\" ImageID=\"7\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"8\"/>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\" IsActiveIO=\"0\" MaxCount=\"1\"/>"
    "</Outputs></IOS></Module>";

// A project as the symbols see it: a signal list of its own and a count of modified marks.
class FakeOwner final : public TSymbolOwner {
public:
    // The list node and row are made in the body, when the tree and inspector members already
    // exist. Both belong to those members; the pointers only refer to them.
    FakeOwner()
    {
        m_ListNode = m_Tree.AddChild(nullptr, "Signal List");
        m_ListRow = m_Inspector.AddRow(nullptr, "Signal List");
    }
    // Deletes the signals still listed. Each test's symbol is a local variable and goes before the
    // fixture's owner, so no field still refers to these signals at this point.
    ~FakeOwner()
    {
        for (CSignal_T* signal : Signals) {
            delete signal;
        }
    }

    // Compares names exactly, including case, and gives null when there is no match.
    CSignal_T* FindSignal(const std::string& name) const override
    {
        const auto it =
            std::find_if(Signals.begin(), Signals.end(), [&name](const CSignal_T* s) { return s->Name == name; });
        return it != Signals.end() ? *it : nullptr;
    }
    // The owner takes over the signal: from here on RemoveSignal or the destructor deletes it.
    void AddSignal(CSignal_T* signal) override { Signals.push_back(signal); }
    // Takes the signal out of the list before deleting it, so the list does not hold a dead
    // pointer. A signal that is not listed is left alone and gives false.
    bool RemoveSignal(CSignal_T* signal) override
    {
        const auto it = std::find(Signals.begin(), Signals.end(), signal);
        if (it == Signals.end()) {
            return false;
        }
        Signals.erase(it);
        delete signal;
        ++Removed;
        return true;
    }
    platform::ui::TreeNode* GetSignalListNode() const override { return m_ListNode; }
    platform::ui::InspectorRow* GetSignalListRow() const override { return m_ListRow; }
    // The interface hands out a changeable index from a const method, which is why m_Index is
    // mutable.
    CSignalIndex_T& SignalIndex() const override { return m_Index; }
    // Keeps each value passed, so a test can check both how often a mark was made and whether it
    // was true.
    void SetModified(bool modified) override { Marks.push_back(modified); }

    platform::ui::Tree& Tree() { return m_Tree; }
    platform::ui::Inspector& Inspector() { return m_Inspector; }

    std::vector<CSignal_T*> Signals;
    std::vector<bool> Marks;
    int Removed = 0;

private:
    platform::ui::Tree m_Tree;
    platform::ui::Inspector m_Inspector;
    platform::ui::TreeNode* m_ListNode = nullptr;
    platform::ui::InspectorRow* m_ListRow = nullptr;
    mutable CSignalIndex_T m_Index;
};

// A detail window without a screen. The close count lives in FakeViews and is held by reference,
// so it can still be read after the form itself has been deleted.
class FakeForm final : public TDetailFormHandle {
public:
    explicit FakeForm(int& closes) : m_Closes(closes) {}
    void SetCaption(const std::string& caption) override { Caption = caption; }
    void Show() override {}
    void RestoreNormal() override {}
    void MoveTo(int, int) override {}
    void Close() override { ++m_Closes; }
    int DisplayMode() const override { return 0; }
    void HideToolButton(int) override {}
    std::string Caption;

private:
    int& m_Closes;
};

// The views over the owner's own tree and inspector, with a record of what was asked.
class FakeViews final : public TSymbolViews {
public:
    // Both references belong to FakeOwner, which must therefore outlive the views.
    FakeViews(platform::ui::Tree& tree, platform::ui::Inspector& inspector) : m_Tree(tree), m_Inspector(inspector) {}

    platform::ui::TreeNode* AddNode(platform::ui::TreeNode* parent, const std::string& caption) override
    {
        return m_Tree.AddChild(parent, caption);
    }
    platform::ui::TreeNode* InsertNode(platform::ui::TreeNode* sibling, const std::string& caption) override
    {
        return m_Tree.Insert(sibling, caption);
    }
    platform::ui::InspectorRow* AddCategoryRow(platform::ui::InspectorRow* parent, const std::string& caption) override
    {
        platform::ui::InspectorRow* row = m_Inspector.AddRow(parent, caption);
        row->SetCategory(true);
        return row;
    }
    platform::ui::InspectorRow* AddValueRow(platform::ui::InspectorRow* parent, const std::string& caption,
                                            const std::string& value) override
    {
        platform::ui::InspectorRow* row = m_Inspector.AddRow(parent, caption);
        row->SetValue(value);
        return row;
    }
    platform::ui::InspectorRow* InsertValueRowAfter(platform::ui::InspectorRow*, const std::string&,
                                                    const std::string&) override
    {
        return nullptr;
    }
    // Only records the starting index; no caption is changed.
    void RenumberProgramItems(int index) override { Renumbered.push_back(index); }
    // The caller owns the form through the returned pointer. Open keeps a plain pointer beside it,
    // which is valid until RemoveDetailForm takes it out.
    std::unique_ptr<TDetailFormHandle> CreateDetailForm(CLogicModule_T&, TDetailFormKind kind) override
    {
        Kinds.push_back(kind);
        auto form = std::make_unique<FakeForm>(Closes);
        Open.push_back(form.get());
        return form;
    }
    // Compares addresses only, so a handle that is not listed changes nothing.
    void RemoveDetailForm(TDetailFormHandle* form) override
    {
        Open.erase(std::remove(Open.begin(), Open.end(), form), Open.end());
    }

    std::vector<int> Renumbered;
    std::vector<TDetailFormKind> Kinds;
    std::vector<TDetailFormHandle*> Open;
    int Closes = 0;

private:
    platform::ui::Tree& m_Tree;
    platform::ui::Inspector& m_Inspector;
};

class SymbolSeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadQuendralStrings();
        SetSymbolViews(&views);
    }
    // Runs before the fixture's members are destroyed, so the library is not left with a pointer
    // to views that no longer exist.
    void TearDown() override { SetSymbolViews(nullptr); }

    // Create reads a definition from a file, so the text is first written into the temporary
    // folder. The caller owns the symbol.
    std::unique_ptr<CLogicModule_T> MakeSymbol(TSymbolOwner* project)
    {
        return CLogicModule_T::Create(project, folder.WriteFile("Logic312.CMX", kDefinition));
    }

    testsupport::TempDataFolder folder;
    // Declared before views, because views takes references into it when it is initialised and
    // members are destroyed in reverse order.
    FakeOwner owner;
    FakeViews views{owner.Tree(), owner.Inspector()};
};

TEST_F(SymbolSeamTest, ASymbolHangsItselfInThroughTheViews)
{
    std::unique_ptr<CLogicModule_T> symbol = MakeSymbol(&owner);
    ASSERT_NE(symbol, nullptr);
    platform::ui::TreeNode* node = views.AddNode(nullptr, "");
    symbol->AttachToTree(node, views.AddCategoryRow(nullptr, ""));
    ASSERT_EQ(node->Count(), 2);  // "Inputs" and "Outputs"
    EXPECT_EQ(node->Child(0)->Caption(), "Inputs");
    EXPECT_EQ(node->Child(0)->Count(), 1);
    // One attach asks for one renumbering, starting at the attached node's own index.
    EXPECT_EQ(views.Renumbered, std::vector<int>{node->Index()});
}

TEST_F(SymbolSeamTest, BindingMakesTheSignalInTheOwnerAndMarksItModified)
{
    std::unique_ptr<CLogicModule_T> symbol = MakeSymbol(&owner);
    ASSERT_NE(symbol, nullptr);
    CIO_T* input = symbol->Inputs[0];
    // The owner has no signal named "lights" yet, so the symbol has to make one and hand it over
    // through AddSignal before the field can point to it.
    EXPECT_EQ(symbol->ConnectSignal(input, "lights"), ConnectBound);
    ASSERT_EQ(owner.Signals.size(), 1u);
    EXPECT_EQ(owner.Signals[0]->Name, "lights");
    EXPECT_EQ(input->Signal, owner.Signals[0]);
    // The whole list is compared, so a second mark or a mark with false would fail too.
    EXPECT_EQ(owner.Marks, std::vector<bool>{true});
    ASSERT_EQ(owner.GetSignalListNode()->Count(), 1);
    EXPECT_EQ(owner.GetSignalListNode()->Child(0)->Caption(), "lights");

    // A signal nobody uses any more leaves the owner with its last field.
    symbol.reset();
    EXPECT_EQ(owner.Removed, 1);
    EXPECT_TRUE(owner.Signals.empty());
}

TEST_F(SymbolSeamTest, WithoutViewsNothingIsMadeAndNoWindowOpens)
{
    // The views are taken away before the symbol is made, so no step of its life can use them.
    SetSymbolViews(nullptr);
    std::unique_ptr<CLogicModule_T> symbol = MakeSymbol(&owner);
    ASSERT_NE(symbol, nullptr);
    EXPECT_FALSE(symbol->CreateDetailForm());
    // Binding does not depend on the views: the result is still ConnectBound and the owner gets
    // the signal, only without a node under the list.
    EXPECT_EQ(symbol->ConnectSignal(symbol->Inputs[0], "lights"), ConnectBound);
    EXPECT_EQ(owner.GetSignalListNode()->Count(), 0) << "the signal is listed but shown nowhere";
    EXPECT_EQ(owner.Signals.size(), 1u);
}

TEST_F(SymbolSeamTest, TheDetailWindowComesFromTheViewsAndLeavesWithTheSymbol)
{
    std::unique_ptr<CLogicModule_T> symbol = MakeSymbol(&owner);
    ASSERT_NE(symbol, nullptr);
    symbol->ShowDetailForm();
    ASSERT_EQ(views.Open.size(), 1u);
    EXPECT_EQ(views.Kinds, std::vector<TDetailFormKind>{TDetailFormKind::Plain});
    EXPECT_EQ(owner.Marks, std::vector<bool>{true}) << "a new window is part of the project";
    // Deleting the symbol closes its window once and also takes it off the views' list; the two
    // are counted separately.
    symbol.reset();
    EXPECT_TRUE(views.Open.empty());
    EXPECT_EQ(views.Closes, 1);
}

}  // namespace
