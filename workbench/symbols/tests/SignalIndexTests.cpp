// The project's index of signals by name stays in step with the signal list through adding,
// renaming (also in case only), removing and pasting: every lookup agrees with a search of the
// list, and the "Signal List" nodes keep the order a full sort would give them.

#include "SymbolTestFixture.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/EditResultCodes.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace symboltest;

namespace {

// Two digital inputs and a digital output.
constexpr const char* kGateDefinition =
    "<Module ID=\"21\" Caption=\"GATE\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"I\" SignalType=\"0\"/>"
    "<IO StartPos=\"1\" BaseStr=\"J\" SignalType=\"0\"/>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"Q\" SignalType=\"0\"/>"
    "</Outputs></IOS></Module>";

// Changes only the letters 'a' to 'z' and leaves every other byte alone, so "lamp_2" gives
// "LAMP_2". The text is passed by value, so the caller's string is not changed.
std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Adds a clipboard to the project fixture, and two checks that compare the project with plain,
// slow answers: a walk through the list for lookups and a full sort for the tree.
class SignalIndexTest : public SymbolTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the clipboard on top of it. TearDown goes the
        // other way round.
        SymbolTest::SetUp();
        clipboard = std::make_unique<CClipboard_T>();
        g_pClipboard = clipboard.get();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the clipboard is destroyed, so it never points to a
        // dead object.
        g_pClipboard = nullptr;
        clipboard.reset();
        SymbolTest::TearDown();
    }

    CLogicModule_T* Gate()
    {
        CLogicModule_T* symbol = Load(kGateDefinition);
        Place(symbol);
        return symbol;
    }

    // The first signal of the list with the name, case aside: what FindSignal must answer.
    CSignal_T* Search(const std::string& name) const
    {
        // List order decides between names that differ only in case: with "zz" before "ZZ" in the
        // list, both spellings find "zz".
        for (CSignal_T* signal : project->Signals) {
            if (Upper(signal->Name) == Upper(name)) {
                return signal;
            }
        }
        return nullptr;
    }

    // Every name ever used, in three spellings, is looked up both ways.
    void ExpectLookupsAgree(const std::set<std::string>& names)
    {
        for (const std::string& name : names) {
            std::string mixed = name;
            // Raises every second character from the first on: "lamp_2" becomes "LaMp_2". The cast
            // to unsigned char is needed because toupper is undefined for negative values other
            // than EOF.
            for (size_t i = 0; i < mixed.size(); i += 2) {
                mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));
            }
            for (const std::string& spelling : {name, Upper(name), mixed}) {
                // For a name that is no longer in use both sides must be null, which catches
                // entries left over from a rename or a removal.
                EXPECT_EQ(project->FindSignal(spelling), Search(spelling)) << spelling;
            }
        }
    }

    // The captions under "Signal List" as a stable sort by caption leaves them.
    void ExpectListInNameOrder()
    {
        std::vector<std::string> shown;
        const platform::ui::TreeNode* list = project->GetSignalListNode();
        for (int i = 0; i < list->Count(); ++i) {
            shown.push_back(list->Child(i)->Caption());
            // Each node's own index has to match its place, or an insertion has moved nodes
            // without renumbering them.
            EXPECT_EQ(list->Child(i)->Index(), i);
        }
        std::vector<std::string> sorted = shown;
        // The sort has to be stable: captions that compare equal must stay as shown, or the
        // comparison could fail on a correct order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return platform::ui::CompareCaptions(a, b) < 0;
        });
        EXPECT_EQ(shown, sorted);
    }

    // Owns the clipboard. g_pClipboard only borrows it between SetUp and TearDown.
    std::unique_ptr<CClipboard_T> clipboard;
};

TEST_F(SignalIndexTest, LookupsAgreeWithASearchOfTheListThroughEveryChange)
{
    CLogicModule_T* first = Gate();
    CLogicModule_T* second = Gate();
    // Starts with the names the steps will use, so each is also looked up before it exists. The
    // loop below adds whatever else turns up in the list.
    std::set<std::string> names{"door", "Lamp", "bell", "DOOR2", "x", "Door", "lamp_2", "zz", "_a"};
    struct Step {
        const char* what;
        std::function<void()> change;
        bool listSorted;  // a rename leaves the order under "Signal List" as it was
    };
    // The steps build on each other, so their order matters. After "Lamp" becomes "zz" and "x"
    // becomes "ZZ", both spellings find the earlier signal. Binding the first symbol's second
    // input to "lamp_2" then drops "zz" with its only field, and the lookup has to move on to
    // "ZZ".
    const std::vector<Step> steps = {
        {"add", [&] { EXPECT_EQ(first->ConnectSignal(first->Inputs[0], "door"), ConnectBound); }, true},
        {"add more",
         [&] {
             EXPECT_EQ(first->ConnectSignal(first->Inputs[1], "Lamp"), ConnectBound);
             EXPECT_EQ(first->ConnectSignal(first->Outputs[0], "bell"), ConnectBound);
             EXPECT_EQ(second->ConnectSignal(second->Inputs[0], "_a"), ConnectBound);
         },
         true},
        {"bind an existing signal in another case",
         [&] {
             EXPECT_EQ(second->ConnectSignal(second->Inputs[1], "DOOR"), ConnectBound);
             EXPECT_EQ(second->Inputs[1]->Signal, first->Inputs[0]->Signal);
         },
         true},
        {"rename", [&] { project->FindSignal("lamp")->SetName("zz"); }, false},
        {"rename in case only", [&] { project->FindSignal("door")->SetName("Door"); }, false},
        {"add after renames", [&] { EXPECT_EQ(second->ConnectSignal(second->Outputs[0], "x"), ConnectBound); }, true},
        {"rename onto another name in other letters: the earlier one is found",
         [&] { project->FindSignal("x")->SetName("ZZ"); }, false},
        {"add a name freed by a rename",
         [&] { EXPECT_EQ(first->ConnectSignal(first->Inputs[1], "lamp_2"), ConnectBound); }, true},
        {"remove by unbinding the only field",
         [&] {
             // No other field uses "bell", so releasing this one has to take the signal out of the
             // list as well.
             first->Outputs[0]->DisconnectSignal();
             EXPECT_EQ(Search("bell"), nullptr);
         },
         true},
        {"paste a copy that binds the same names",
         [&] {
             // At this point the first symbol is bound to "Door" and "lamp_2", and its output is
             // free.
             clipboard->CopySymbol(first);
             EXPECT_NE(Keep(clipboard->PasteSymbol(g_pProject)), nullptr);
         },
         true},
        {"delete a symbol and paste it back",
         [&] {
             // The clipboard still holds the copy of the first symbol from the step before, so
             // that is what gets pasted. The pointer second must not be used after this line.
             DeleteSymbol(second);
             EXPECT_NE(Keep(clipboard->PasteSymbol(g_pProject)), nullptr);
         },
         true},
        {"remove every binding",
         [&] {
             for (const auto& symbol : symbols) {
                 // Pointers are used because a braced list can't hold references, and copying the
                 // vectors would be needless.
                 for (IO_vector* fields : {&symbol->Inputs, &symbol->Outputs}) {
                     for (CIO_T* field : *fields) {
                         // A position can be null and a field can be unbound, and both are passed
                         // over.
                         if (field != nullptr && field->Signal != nullptr) {
                             field->DisconnectSignal();
                         }
                     }
                 }
             }
             EXPECT_TRUE(project->Signals.empty());
         },
         true},
        {"add again", [&] { EXPECT_EQ(first->ConnectSignal(first->Inputs[0], "DOOR2"), ConnectBound); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (const CSignal_T* signal : project->Signals) {
            // Names stay in the set for good, so those given up earlier are looked up again after
            // every later step.
            names.insert(signal->Name);
        }
        ExpectLookupsAgree(names);
        if (step.listSorted) {
            ExpectListInNameOrder();
        }
        // Checked after renames too: the order may be off then, but there must still be one node
        // for each signal.
        EXPECT_EQ(static_cast<size_t>(project->GetSignalListNode()->Count()), project->Signals.size());
    }
}

TEST_F(SignalIndexTest, AListChangedBehindTheProjectsBackIsIndexedAgain)
{
    CLogicModule_T* gate = Gate();
    ASSERT_EQ(gate->ConnectSignal(gate->Inputs[0], "one"), ConnectBound);
    // This lookup comes before the direct change, so the index already answers for a list of one
    // signal when the second is added.
    ASSERT_NE(project->FindSignal("ONE"), nullptr);
    // A signal listed directly, as a reader of old code might do, is found all the same.
    auto* extra = new CSignal_T("Two", SignalDigital);
    // Goes past the project's own methods, so nothing tells the index about it. The next lookup
    // has to notice the longer list by itself.
    project->Signals.push_back(extra);
    EXPECT_EQ(project->FindSignal("two"), extra);
    // Renaming has to work for such a signal too: the old name stops answering and the new one is
    // found in any case.
    extra->SetName("three");
    EXPECT_EQ(project->FindSignal("two"), nullptr);
    EXPECT_EQ(project->FindSignal("THREE"), extra);
    // From here on extra serves only as a removed signal and is not used again.
    EXPECT_TRUE(project->RemoveSignal(extra));
    EXPECT_EQ(project->FindSignal("three"), nullptr);
    // The signal bound in the normal way must still be found after the index has been through all
    // this.
    EXPECT_EQ(project->FindSignal("one"), gate->Inputs[0]->Signal);
}

}  // namespace
