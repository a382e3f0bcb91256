// Reading a placed symbol's "Moudle" element back into a symbol freshly made from its definition.

#include "workbench/symbols/tests/PlacedSymbolFileFixture.h"

#include "tests/support/BytesEqual.h"

using namespace symboltest;
using testsupport::BytesEqual;
using Strings = std::vector<std::string>;

namespace {

// Feeds "Moudle" texts to LoadFromProject on symbols fresh from their definition and checks what
// comes back: section sizes, bindings, values, comment flags, kept bindings and the detail window.
// The usual path is Load, then LoadFromNode, then a look at the symbol's lists and the project's
// signal names; several tests save again and compare the bytes. Loading needs no placed symbol, so
// Place follows only where captions or editing are tested. Symbols made in one test share its
// project, and with it the signals.
class PlacedSymbolLoadTest : public PlacedSymbolFileTest {
protected:
    // The values of a list of parameters, null entries as "<null>".
    static Strings Values(const Paramete_vector& parameters)
    {
        Strings values;
        for (const CData_T* parameter : parameters) {
            values.push_back(parameter != nullptr ? parameter->Value : "<null>");
        }
        return values;
    }

    // Gives the same empty text for a null field and for an unbound one. A test that must tell
    // them apart looks at the field or its Signal directly.
    static std::string SignalOf(const CIO_T* field)
    {
        return field != nullptr && field->Signal != nullptr ? field->Signal->Name : std::string();
    }

    // A "Moudle" of the mixer with the given groups inside.
    static std::string MixerMoudle(const std::string& inside)
    {
        // Both flags are numbers because loading refuses a symbol without them, and Visible is 0
        // so that no detail window is made.
        return "<Moudle ID=\"40\" IsComment=\"0\" Name=\"m\" IRUID=\"\" Visible=\"0\">\r\n" + inside + "</Moudle>\r\n";
    }
};

TEST_F(PlacedSymbolLoadTest, EditedSymbolComesBackAndSavesToTheSameBytes)
{
    CLogicModule_T* mixer = Load(kMixerDefinition);
    ASSERT_TRUE(LoadFromNode(*mixer, NodeText(kEditedMixerMoudle)));

    // The file holds the name with XML entities; the symbol has to hold the plain characters.
    EXPECT_EQ(mixer->Name, "mix & \"match\"");
    EXPECT_FALSE(mixer->IsComment);
    ASSERT_EQ(mixer->Inputs.size(), 3u);
    EXPECT_EQ(mixer->InputSections[0]->Count, 3);
    // The second input has no Signal attribute in the file, so it comes back unbound but still
    // takes its value 12.
    EXPECT_EQ((Strings{SignalOf(mixer->Inputs[0]), SignalOf(mixer->Inputs[1]), SignalOf(mixer->Inputs[2])}),
              (Strings{"start", "", "stop"}));
    EXPECT_EQ(Values(mixer->Inputs[1]->Parameters), (Strings{"12"}));
    EXPECT_EQ(Values(mixer->Inputs[2]->Parameters), (Strings{""}));
    // The expandable output section comes back although its ActiveType is not 2.
    ASSERT_EQ(mixer->Outputs.size(), 3u);
    // One fixed output and an expandable section grown to 2 make the three outputs.
    EXPECT_EQ(mixer->OutputSections[1]->Count, 2);
    EXPECT_EQ(Values(mixer->Parameters), (Strings{"hall", "1.5", "7"}));
    EXPECT_EQ(mixer->ParameterDescriptions[1]->Count, 2);
    ExpectPositionsMatchIndexes(*mixer);

    // The input left out of the file is unbound and not commented out.
    EXPECT_EQ(mixer->Outputs[1]->Signal, nullptr);
    EXPECT_FALSE(mixer->Outputs[1]->IsComment);

    // The commented bound output is bound, commented out and not among its signal's drivers.
    CIO_T* out = mixer->Outputs[0];
    // Stops the test on null, because the lines below read through the pointer.
    ASSERT_NE(out->Signal, nullptr);
    EXPECT_TRUE(out->IsComment);
    EXPECT_TRUE(out->Signal->Drivers.empty());
    EXPECT_EQ(out->Signal->CommentedFields, (IO_vector{out}));
    // The order shows that inputs are bound before outputs, each in file order.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"start", "stop", "done", "lvl"}));

    // Compared before Place, so the bytes depend on the loaded state alone.
    EXPECT_TRUE(BytesEqual(NodeText(kEditedMixerMoudle), SaveInNode(*mixer)));

    // Hung in afterwards, the fields show what was restored.
    Place(mixer);
    // The "//" marks a commented-out field. The numbers in "Aux2" and "In3" count within the
    // section and not in the whole list: Aux2 stands at output position 2, behind the fixed
    // output.
    EXPECT_EQ(out->TreeNode->Caption(), "//Out::done");
    EXPECT_EQ(mixer->Outputs[2]->TreeNode->Caption(), "Aux2::lvl");
    EXPECT_EQ(mixer->Inputs[2]->TreeNode->Caption(), "In3::stop");
}

TEST_F(PlacedSymbolLoadTest, SectionsGrowToTheSavedCountWithinMaxCountAndNeverShrink)
{
    // The section starts with one input and has MaxCount 8. Zero, negative and non-numeric counts
    // leave the one input, and a count above the limit, even one too large for an int, ends at 8.
    const struct {
        const char* count;
        std::size_t inputs;
    } cases[] = {
        {"4", 4}, {"1", 1}, {"0", 1}, {"-2147483648", 1}, {"2147483647", 8}, {"99999999999", 8}, {"x", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // A new symbol for each row: sections never shrink, so the inputs grown by "4" would still
        // be there in the row for "1".
        CLogicModule_T* mixer = Load(kMixerDefinition);
        ASSERT_TRUE(LoadFromNode(*mixer, NodeText(MixerMoudle(std::string("<Sections><Input><Section Count=\"") +
                                                              c.count + "\" SPos=\"0\"/></Input></Sections>\r\n"))));
        EXPECT_EQ(mixer->Inputs.size(), c.inputs);
        EXPECT_EQ(mixer->InputSections[0]->Count, static_cast<int>(c.inputs));
        // Growing the inputs adds no output, because their ActiveType is 1; compare the paired
        // sections with ActiveType 0 further down.
        EXPECT_EQ(mixer->Outputs.size(), 2u);
        ExpectPositionsMatchIndexes(*mixer);
        for (const CIO_T* input : mixer->Inputs) {
            ASSERT_NE(input, nullptr);
            // Added fields carry their own parameter with the definition's default until a saved
            // value replaces it.
            EXPECT_EQ(Values(input->Parameters), (Strings{"5"}));
        }
    }
}

TEST_F(PlacedSymbolLoadTest, ExpandedParameterSectionComesBackIntoTheSectionItsSPosNames)
{
    CLogicModule_T* mixer = Load(kMixerDefinition);
    ASSERT_TRUE(
        LoadFromNode(*mixer, NodeText(MixerMoudle("<Sections><Input/><Output/><Parameter>"
                                                  "<Section Count=\"1\" StartPos=\"0\" SPos=\"0\"/>"
                                                  "<Section Count=\"3\" StartPos=\"1\" SPos=\"1\"/>"
                                                  "</Parameter></Sections>\r\n<IOS/>\r\n<Parameter>"
                                                  "<Parameter Value=\"2\" Pos=\"2\"/><Parameter Value=\"3\" Pos=\"3\"/>"
                                                  "</Parameter>\r\n"))));
    EXPECT_EQ(mixer->ParameterDescriptions[0]->Count, 1);
    EXPECT_EQ(mixer->ParameterDescriptions[1]->Count, 3);
    // The second section starts with one parameter, so Count 3 adds two and the list has 1 + 3
    // entries. Position 1 is not in the file and keeps its default 1.5.
    EXPECT_EQ(Values(mixer->Parameters), (Strings{"lamp", "1.5", "2", "3"}));
    // Starts at 1 because position 0 belongs to the first section. The added parameters share the
    // description of the section that SPos names.
    for (std::size_t p = 1; p < mixer->Parameters.size(); ++p) {
        EXPECT_EQ(mixer->Parameters[p]->Description, mixer->ParameterDescriptions[1]);
    }
    ExpectPositionsMatchIndexes(*mixer);
}

TEST_F(PlacedSymbolLoadTest, ElementsThatNameNothingAreSkipped)
{
    // The mixer has one input section and one input, two output sections with one output each, and
    // two parameter sections with one parameter each. A section position or Pos outside these, or
    // a growth of a section that is not expandable, must change nothing.
    const struct {
        const char* name;
        std::string inside;
    } cases[] = {
        {"input section SPos beyond", "<Sections><Input><Section Count=\"4\" SPos=\"1\"/></Input></Sections>"},
        {"input section SPos negative", "<Sections><Input><Section Count=\"4\" SPos=\"-1\"/></Input></Sections>"},
        {"fixed output section", "<Sections><Output><Section Count=\"3\" SPos=\"0\"/></Output></Sections>"},
        {"output section SPos beyond", "<Sections><Output><Section Count=\"3\" SPos=\"2\"/></Output></Sections>"},
        {"fixed parameter section", "<Sections><Parameter><Section Count=\"3\" SPos=\"0\"/></Parameter></Sections>"},
        {"parameter section SPos beyond",
         "<Sections><Parameter><Section Count=\"3\" SPos=\"7\"/></Parameter></Sections>"},
        {"input Pos beyond",
         "<Sections/><IOS><Input><IO Pos=\"1\" ParamCount=\"1\" Signal=\"a\" Value0=\"9\"/></Input></IOS>"},
        {"input Pos negative",
         "<Sections/><IOS><Input><IO Pos=\"-1\" ParamCount=\"1\" Signal=\"a\" Value0=\"9\"/></Input></IOS>"},
        {"output Pos beyond", "<Sections/><IOS><Output><IO Pos=\"2\" Signal=\"a\" Comment=\"1\"/></Output></IOS>"},
        {"parameter Pos beyond", "<Sections/><IOS/><Parameter><Parameter Value=\"9\" Pos=\"2\"/></Parameter>"},
        {"parameter Pos negative", "<Sections/><IOS/><Parameter><Parameter Value=\"9\" Pos=\"-5\"/></Parameter>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* mixer = Load(kMixerDefinition);
        // A skipped element is no failure: the load still returns true, so one stale entry does
        // not cost the user the whole symbol.
        ASSERT_TRUE(LoadFromNode(*mixer, NodeText(MixerMoudle(c.inside))));
        EXPECT_EQ(mixer->Inputs.size(), 1u);
        EXPECT_EQ(mixer->Outputs.size(), 2u);
        EXPECT_EQ(Values(mixer->Parameters), (Strings{"lamp", "1.5"}));
        EXPECT_EQ(Values(mixer->Inputs[0]->Parameters), (Strings{"5"}));
        // Even where an entry names a signal, loading makes none for a position without a field.
        EXPECT_TRUE(project->Signals.empty());
        // The Comment flag of output position 2 must not land on one of the two outputs that
        // exist.
        EXPECT_FALSE(mixer->Outputs[0]->IsComment || mixer->Outputs[1]->IsComment);
    }
}

TEST_F(PlacedSymbolLoadTest, BindingsAtPositionsTheDefinitionNoLongerHasAreKeptAndSavedBackAsRead)
{
    // Saved while the definition had more fields: inputs 1 and 2, output 3.
    const std::string saved = NodeText(MixerMoudle(
        "<Sections>\r\n<Input>\r\n<Section Count=\"1\" StartPos=\"0\" SPos=\"0\"/>\r\n</Input>\r\n<Output>\r\n"
        "<Section Count=\"1\" StartPos=\"1\" SPos=\"1\"/>\r\n</Output>\r\n<Parameter>\r\n<Section Count=\"1\" "
        "StartPos=\"0\" SPos=\"0\"/>\r\n<Section Count=\"1\" StartPos=\"1\" "
        "SPos=\"1\"/>\r\n</Parameter>\r\n</Sections>\r\n<IOS>\r\n<Input>\r\n"
        "<IO Comment=\"0\" Pos=\"0\" ParamCount=\"1\" Signal=\"start\" Value0=\"5\"/>\r\n"
        "<IO Comment=\"0\" Pos=\"1\" ParamCount=\"1\" Signal=\"hdmi\" Value0=\"HDMI 2\"/>\r\n"
        "<IO Comment=\"1\" Pos=\"2\" ParamCount=\"1\" Signal=\"mute\" Value0=\"Mute\"/>\r\n"
        "</Input>\r\n<Output>\r\n<IO Comment=\"0\" Pos=\"0\" ParamCount=\"0\" Signal=\"done\"/>\r\n"
        "<IO Comment=\"0\" Pos=\"3\" ParamCount=\"0\" Signal=\"gone\"/>\r\n</Output>\r\n</IOS>\r\n"
        "<Parameter>\r\n<Parameter Value=\"lamp\" Pos=\"0\"/>\r\n<Parameter Value=\"1.5\" Pos=\"1\"/>\r\n"
        "</Parameter>\r\n"));
    CLogicModule_T* mixer = Load(kMixerDefinition);
    ASSERT_TRUE(LoadFromNode(*mixer, saved));
    ASSERT_EQ(mixer->Inputs.size(), 1u);
    ASSERT_EQ(mixer->Outputs.size(), 2u);
    // Kept as read, in file order, without binding anything.
    const auto& kept = mixer->KeptFields();
    // The definition has one input and two outputs, so input positions 1 and 2 and output position
    // 3 find no field. Input 0 and output 0 are bound as usual and are not in this list.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(kept[0].IsInput && kept[1].IsInput && !kept[2].IsInput);
    EXPECT_EQ((std::vector<int>{kept[0].Pos, kept[1].Pos, kept[2].Pos}), (std::vector<int>{1, 2, 3}));
    // The kept output was read without any value, so its first value is an empty text.
    EXPECT_EQ((Strings{kept[0].SignalName(), kept[0].FirstValue(), kept[2].SignalName(), kept[2].FirstValue()}),
              (Strings{"hdmi", "HDMI 2", "gone", ""}));
    // The names "hdmi", "mute" and "gone" are not signals yet; that takes a call of
    // BindKeptFields.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"start", "done"}));
    // Saving has to write live and kept fields of each side in one list, or the bytes would
    // differ.
    EXPECT_TRUE(BytesEqual(saved, SaveInNode(*mixer)));

    // An inserted input moves the kept inputs along like the fields behind it; outputs stay.
    Place(mixer);
    // InsertFields works from the selected field; the new input ends up behind it, at position 1.
    mixer->SelectIO(mixer->Inputs[0]);
    mixer->InsertFields(1);
    ASSERT_EQ(mixer->Inputs.size(), 2u);
    // The reference taken before the insertion shows the new positions: inputs 1 and 2 become 2
    // and 3. Without the move, the kept input at 1 would clash with the new field. Output 3 is
    // counted on its own side and stays.
    EXPECT_EQ((std::vector<int>{kept[0].Pos, kept[1].Pos, kept[2].Pos}), (std::vector<int>{2, 3, 3}));
    // The new input is written unbound with its default 5, directly before the kept ones, whose
    // signal, value and comment flag are unchanged.
    const std::string moved = SaveInNode(*mixer);
    EXPECT_NE(moved.find("<IO Comment=\"0\" Pos=\"1\" ParamCount=\"1\" Value0=\"5\"/>\r\n"
                         "<IO Comment=\"0\" Pos=\"2\" ParamCount=\"1\" Signal=\"hdmi\" Value0=\"HDMI 2\"/>\r\n"
                         "<IO Comment=\"1\" Pos=\"3\" ParamCount=\"1\" Signal=\"mute\" Value0=\"Mute\"/>\r\n"
                         "</Input>"),
              std::string::npos)
        << moved;
}

TEST_F(PlacedSymbolLoadTest, KeptBindingsUseTheirSignalsFollowRenamesAndLetGoWithTheSymbol)
{
    // Saved while the definition had more fields: input 1 shares "start" with input 0, input 2
    // and output 3 name signals no field of the project has, input 3 a name no load binds.
    const std::string saved = NodeText(MixerMoudle(
        "<Sections>\r\n<Input>\r\n<Section Count=\"1\" StartPos=\"0\" SPos=\"0\"/>\r\n</Input>\r\n<Output/>\r\n"
        "<Parameter/>\r\n</Sections>\r\n<IOS>\r\n<Input>\r\n"
        "<IO Comment=\"0\" Pos=\"0\" ParamCount=\"1\" Signal=\"start\" Value0=\"5\"/>\r\n"
        "<IO Comment=\"0\" Pos=\"1\" ParamCount=\"1\" Signal=\"start\" Value0=\"HDMI 2\"/>\r\n"
        "<IO Comment=\"1\" Pos=\"2\" ParamCount=\"1\" Signal=\"mute\" Value0=\"Mute\"/>\r\n"
        "<IO Comment=\"0\" Pos=\"3\" ParamCount=\"1\" Signal=\"9lives\" Value0=\"Odd\"/>\r\n"
        "</Input>\r\n<Output>\r\n<IO Comment=\"0\" Pos=\"3\" ParamCount=\"0\" Signal=\"gone\"/>\r\n</Output>\r\n"
        "</IOS>\r\n<Parameter/>\r\n"));
    CLogicModule_T* mixer = Load(kMixerDefinition);
    ASSERT_TRUE(LoadFromNode(*mixer, saved));
    Place(mixer);
    ASSERT_EQ(SignalNamesInProject(), (Strings{"start"}));
    // The baseline is a fresh save and not the text that was read, because that text has no
    // section entries for outputs and parameters while a save writes them.
    const std::string asRead = SaveInNode(*mixer);

    // Bound once the project is read: the names they use are signals of the project, of any type;
    // binding again changes nothing.
    mixer->BindKeptFields();
    mixer->BindKeptFields();
    // The name "9lives" is missing because a signal name may not start with a digit; the kept
    // entry itself still goes through saving unchanged.
    ASSERT_EQ(SignalNamesInProject(), (Strings{"start", "mute", "gone"}));
    CSignal_T* start = project->FindSignal("start");
    CSignal_T* mute = project->FindSignal("mute");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(mute, nullptr);
    // One entry for input 1, not two after the second call. Input 0 uses the same signal as a live
    // field and is not counted in this list.
    EXPECT_EQ(start->KeptBindings.size(), 1u);
    // No live field uses "mute", so nothing fixes its type.
    EXPECT_EQ(mute->Type, SignalAny);
    // A kept binding counts as use; otherwise the signal would look unused although the file still
    // names it.
    EXPECT_FALSE(mute->IsUnused());
    EXPECT_TRUE(BytesEqual(asRead, SaveInNode(*mixer)));

    // A rename reaches the kept binding as it reaches the live field.
    start->SetName("Begin");
    mute->SetName("Quiet");
    std::string renamed = asRead;
    // The expected text is made by replacing the names in the baseline. The quotes are part of the
    // search, so only whole attribute values match.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"start\"", "\"Begin\""}, {"\"mute\"", "\"Quiet\""}}) {
        // Searching goes on from the place just replaced. It ends because neither new name
        // contains the text searched for.
        for (std::size_t at = renamed.find(from); at != std::string::npos; at = renamed.find(from, at)) {
            renamed.replace(at, from.size(), to);
        }
    }
    EXPECT_TRUE(BytesEqual(renamed, SaveInNode(*mixer)));

    // The live field lets go of "Begin": the kept binding holds it.
    mixer->Inputs[0]->DisconnectSignal();
    // With the live field gone, only the kept binding of input 1 still uses "Begin", and that is
    // enough to keep the signal in the project.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"Begin", "Quiet", "gone"}));

    // Deleted, the symbol takes the signals only it used along.
    DeleteSymbol(mixer);
    // After the deletion nothing uses the three signals, live or kept, so they leave the project.
    // The pointers start and mute must not be used from this point on.
    EXPECT_EQ(SignalNamesInProject(), Strings{});
}

TEST_F(PlacedSymbolLoadTest, NullPositionsInTheListsAreSkipped)
{
    // With StartPos 2 on the only input, positions 0 and 1 of the list are null; StartPos 1 leaves
    // one null entry before the parameter.
    CLogicModule_T* symbol = Load(
        "<Module ID=\"9\" Caption=\"G\"><IOS><Inputs><IO StartPos=\"2\" BaseStr=\"I\" SignalType=\"0\"/></Inputs>"
        "</IOS><Parameters><Parameter DataType=\"2\" BaseStr=\"A\" StartPos=\"1\" DefaultValue=\"a\"/>"
        "</Parameters></Module>");
    ASSERT_NE(symbol, nullptr);
    ASSERT_TRUE(LoadFromNode(*symbol, NodeText("<Moudle IsComment=\"0\" Visible=\"0\"><Sections/><IOS><Input>"
                                               "<IO Pos=\"1\" Signal=\"s\"/><IO Pos=\"2\" Signal=\"t\"/>"
                                               "</Input></IOS><Parameter><Parameter Value=\"x\" Pos=\"0\"/>"
                                               "<Parameter Value=\"y\" Pos=\"1\"/></Parameter></Moudle>")));
    // The third entry is compared with itself, so the line really checks the length and the two
    // null entries.
    EXPECT_EQ(symbol->Inputs, (IO_vector{nullptr, nullptr, symbol->Inputs[2]}));
    EXPECT_EQ(SignalOf(symbol->Inputs[2]), "t");
    // The entry at null position 1 names "s", and no signal is made for it.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"t"}));
    EXPECT_EQ(Values(symbol->Parameters), (Strings{"<null>", "y"}));
}

TEST_F(PlacedSymbolLoadTest, FieldParameterListGrowsToTheSavedCountWithinMaxCount)
{
    const std::string definition =
        "<Module ID=\"50\" Caption=\"SEQ\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"Go\" SignalType=\"0\" IsActiveIO=\"0\" MaxCount=\"1\">"
        "<Parameter DataType=\"2\" BaseStr=\"Step\" DefaultValue=\"d\" IsCanBeNull=\"1\" IsActiveParameter=\"1\" "
        "MaxCount=\"3\"/></IO></Inputs></IOS></Module>";
    // The list starts with one parameter and has MaxCount 3. One million stops at 3, while 0 and
    // -4 keep the one that is there. Values beyond the grown list have no parameter to go to: "z"
    // is never stored, and with ParamCount 2 neither is "c".
    const struct {
        const char* paramCount;
        Strings values;
    } cases[] = {
        {"3", {"a", "b", "c"}}, {"1000000", {"a", "b", "c"}}, {"2", {"a", "b"}}, {"0", {"a"}}, {"-4", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paramCount);
        // Loaded anew for each row so that a list grown to 3 does not carry over to the row that
        // expects 2.
        CLogicModule_T* symbol = Load(definition);
        ASSERT_TRUE(LoadFromNode(*symbol, NodeText(std::string("<Moudle IsComment=\"0\" Visible=\"0\"><Sections/>"
                                                               "<IOS><Input><IO Pos=\"0\" ParamCount=\"") +
                                                   c.paramCount +
                                                   "\" Value0=\"a\" Value1=\"b\" Value2=\"c\" Value3=\"z\"/>"
                                                   "</Input></IOS></Moudle>")));
        const CIO_T* go = symbol->Inputs[0];
        EXPECT_EQ(Values(go->Parameters), c.values);
        for (std::size_t i = 0; i < go->Parameters.size(); ++i) {
            // Added parameters must know their place and their field just as the first one does,
            // since the list was grown by loading and not built from the definition.
            EXPECT_EQ(go->Parameters[i]->Index, static_cast<int>(i));
            EXPECT_EQ(go->Parameters[i]->Owner, go);
        }
    }
}

TEST_F(PlacedSymbolLoadTest, EmptySavedInputValueComesBackOnlyWhereEmptyIsAllowed)
{
    // The file says Value0 is empty in both rows. Where the definition refuses an empty value, the
    // default 5 stays and the load still succeeds.
    const struct {
        const char* canBeNull;
        const char* value;
    } cases[] = {{"1", ""}, {"0", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canBeNull);
        CLogicModule_T* symbol =
            Load(std::string("<Module ID=\"51\" Caption=\"T\"><IOS><Inputs><IO StartPos=\"0\" BaseStr=\"I\">"
                             "<Parameter DataType=\"1\" BaseStr=\"P\" DefaultValue=\"5\" IsCanBeNull=\"") +
                 c.canBeNull + "\"/></IO></Inputs></IOS></Module>");
        ASSERT_TRUE(LoadFromNode(*symbol, NodeText("<Moudle IsComment=\"0\" Visible=\"0\"><Sections/><IOS><Input>"
                                                   "<IO Comment=\"0\" Pos=\"0\" ParamCount=\"1\" Value0=\"\"/>"
                                                   "</Input></IOS></Moudle>")));
        EXPECT_EQ(Values(symbol->Inputs[0]->Parameters), (Strings{c.value}));
    }
}

TEST_F(PlacedSymbolLoadTest, SymbolParameterEmptiedByTheUserComesBackWithItsDefault)
{
    CLogicModule_T* mixer = Load(kMixerDefinition);
    // The first parameter allows empty, so the model really holds "" when it is saved.
    ASSERT_EQ(mixer->SetParameterText(mixer->Parameters[0], ""), ParameterStored);
    const std::string text = SaveInNode(*mixer);

    CLogicModule_T* reloaded = Load(kMixerDefinition);
    ASSERT_TRUE(LoadFromNode(*reloaded, text));
    // The save wrote no entry for the emptied parameter, so a new symbol keeps "lamp". An input's
    // empty value, by contrast, is written as Value0 and survives.
    EXPECT_EQ(Values(reloaded->Parameters), (Strings{"lamp", "1.5"}));
}

TEST_F(PlacedSymbolLoadTest, RefusedValuesAndSignalNamesLeaveTheDefinitionState)
{
    // Each refused entry stands next to ones that must still be applied: the sections grow first,
    // then fields and parameters are restored one by one, and a refusal does not stop the rest.
    CLogicModule_T* mixer = Load(kMixerDefinition);
    ASSERT_TRUE(LoadFromNode(
        *mixer, NodeText(MixerMoudle("<Sections><Output><Section Count=\"2\" SPos=\"1\"/></Output>"
                                     "<Parameter><Section Count=\"2\" SPos=\"1\"/></Parameter></Sections>"
                                     "<IOS><Input><IO Comment=\"0\" Pos=\"0\" ParamCount=\"1\" Signal=\"start\" "
                                     "Value0=\"500\"/></Input><Output>"
                                     "<IO Comment=\"0\" Pos=\"0\" Signal=\"9lives\"/>"
                                     "<IO Comment=\"0\" Pos=\"1\" Signal=\"start\"/>"
                                     "<IO Comment=\"0\" Pos=\"2\" Signal=\"level\"/>"
                                     "</Output></IOS><Parameter><Parameter Value=\"11\" Pos=\"1\"/>"
                                     "<Parameter Value=\"abc\" Pos=\"2\"/></Parameter>"))));
    // Out of range or not a number: the default stays. A bad first character and a type mismatch
    // (the analog Aux1 against the digital "start"): unbound.
    EXPECT_EQ(Values(mixer->Inputs[0]->Parameters), (Strings{"5"}));
    EXPECT_EQ(mixer->Outputs[0]->Signal, nullptr);
    // Inputs are read before outputs, so "start" already exists as a digital signal when the
    // analog output asks for it.
    EXPECT_EQ(mixer->Outputs[1]->Signal, nullptr);
    // The third output has the same analog type but a new name, so it is bound although the two
    // outputs before it were refused.
    EXPECT_EQ(SignalOf(mixer->Outputs[2]), "level");
    // The limits are 0 to 10: 11 is too large and "abc" is no number, so both parameters of the
    // grown section keep 1.5.
    EXPECT_EQ(Values(mixer->Parameters), (Strings{"lamp", "1.5", "1.5"}));
    // The input's value 500 was refused, but its signal was bound all the same.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"start", "level"}));
}

TEST_F(PlacedSymbolLoadTest, ValuesAreRestoredAsSavedWithoutRemovingTheUnit)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"52\" Caption=\"W\"><IOS><Inputs><IO StartPos=\"0\" BaseStr=\"I\">"
        "<Parameter DataType=\"2\" BaseStr=\"P\" Unit=\"s\" IsCanBeNull=\"1\"/></IO></Inputs></IOS>"
        "<Parameters><Parameter DataType=\"2\" BaseStr=\"A\" Unit=\"s\" StartPos=\"0\"/></Parameters></Module>");
    ASSERT_TRUE(LoadFromNode(*symbol, NodeText("<Moudle IsComment=\"0\" Visible=\"0\"><Sections/><IOS><Input>"
                                               "<IO Pos=\"0\" ParamCount=\"1\" Value0=\"12 s\"/></Input></IOS>"
                                               "<Parameter><Parameter Value=\"3s\" Pos=\"0\"/></Parameter>"
                                               "</Moudle>")));
    // Typing would have cut this to "12 " and the symbol parameter below to "3".
    EXPECT_EQ(Values(symbol->Inputs[0]->Parameters), (Strings{"12 s"}));
    EXPECT_EQ(Values(symbol->Parameters), (Strings{"3s"}));
}

TEST_F(PlacedSymbolLoadTest, PairedSectionsGrowOnceTogether)
{
    // ActiveType 0: an input inserted brings an output with it, so the output section's saved count
    // is reached by the inputs' growth and nothing is added twice.
    CLogicModule_T* pair = Load(
        "<Module ID=\"60\" Caption=\"P\"><IOS>"
        "<Inputs><IO StartPos=\"0\" BaseStr=\"I\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"4\"/>"
        "</Inputs><Outputs><IO StartPos=\"0\" BaseStr=\"O\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"0\" "
        "MaxCount=\"4\"/></Outputs></IOS></Module>");
    // The symbol is not placed, so the current field is set directly; InsertFields works from it.
    pair->CurrentIO = pair->Inputs[0];
    pair->InsertFields(2);
    // Two inputs inserted bring two outputs along: 1 + 2 = 3 on each side.
    ASSERT_EQ(pair->Outputs.size(), 3u);
    // Binding the last output makes the file depend on the grown position: if the outputs did not
    // grow on loading, there would be no field for "o3".
    ASSERT_EQ(pair->ConnectSignal(pair->Outputs[2], "o3"), ConnectBound);
    const std::string text = SaveInNode(*pair);

    CLogicModule_T* reloaded = Load(
        "<Module ID=\"60\" Caption=\"P\"><IOS>"
        "<Inputs><IO StartPos=\"0\" BaseStr=\"I\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"4\"/>"
        "</Inputs><Outputs><IO StartPos=\"0\" BaseStr=\"O\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"0\" "
        "MaxCount=\"4\"/></Outputs></IOS></Module>");
    ASSERT_TRUE(LoadFromNode(*reloaded, text));
    EXPECT_EQ(reloaded->Inputs.size(), 3u);
    EXPECT_EQ(reloaded->Outputs.size(), 3u);
    // The inputs' growth from 1 to 3 has already raised the outputs to 3, so the saved output
    // count asks for nothing more.
    EXPECT_EQ(reloaded->OutputSections[0]->Count, 3);
    EXPECT_EQ(SignalOf(reloaded->Outputs[2]), "o3");
    ExpectPositionsMatchIndexes(*reloaded);
    // The same bytes show that the growth left no extra fields and no changed counts behind.
    EXPECT_TRUE(BytesEqual(text, SaveInNode(*reloaded)));
}

TEST_F(PlacedSymbolLoadTest, MoudleWithoutSectionsRestoresOnlyItsAttributes)
{
    CLogicModule_T* mixer = Load(kMixerDefinition);
    // The groups for fields and parameters are present and well formed; they are left unread only
    // because there is no "Sections" element before them.
    ASSERT_TRUE(LoadFromNode(*mixer, NodeText("<Moudle ID=\"40\" IsComment=\"1\" Name=\"n\" IRUID=\"77\" "
                                              "Visible=\"0\">\r\n<IOS><Input><IO Comment=\"1\" Pos=\"0\" "
                                              "ParamCount=\"1\" Signal=\"a\" Value0=\"9\"/></Input></IOS>\r\n"
                                              "<Parameter><Parameter Value=\"x\" Pos=\"0\"/></Parameter>\r\n"
                                              "</Moudle>\r\n")));
    EXPECT_TRUE(mixer->IsComment);
    EXPECT_EQ(mixer->Name, "n");
    EXPECT_EQ(mixer->IRUID, "77");
    EXPECT_EQ(mixer->Inputs[0]->Signal, nullptr);
    // The symbol's own flag is restored, but the Comment of the unread field entry must not be.
    EXPECT_FALSE(mixer->Inputs[0]->IsComment);
    EXPECT_EQ(Values(mixer->Inputs[0]->Parameters), (Strings{"5"}));
    EXPECT_EQ(Values(mixer->Parameters), (Strings{"lamp", "1.5"}));
}

TEST_F(PlacedSymbolLoadTest, NonNumericFlagRefusesTheSymbolWithoutChangingIt)
{
    // Each row breaks one of the two flags: letters, a digit followed by a letter, an empty text,
    // or a missing attribute, which counts as not numeric too.
    const char* const attributes[] = {
        "IsComment=\"x\" Visible=\"0\"",
        "IsComment=\"1\" Visible=\"1x\"",
        "IsComment=\"0\" Visible=\"\"",
        "Visible=\"1\"",
        "IsComment=\"1\"",
    };
    for (const char* attribute : attributes) {
        SCOPED_TRACE(attribute);
        CLogicModule_T* mixer = Load(kMixerDefinition);
        // The rest of the element is valid and would be visible if applied, so the checks below
        // would catch a flag test that comes too late.
        EXPECT_FALSE(LoadFromNode(*mixer, NodeText(std::string("<Moudle ID=\"40\" ") + attribute +
                                                   " Name=\"n\" top=\"1\" left=\"2\" width=\"3\" Height=\"4\">"
                                                   "<Sections><Input><Section Count=\"3\" SPos=\"0\"/></Input>"
                                                   "</Sections><IOS><Input><IO Pos=\"0\" Signal=\"a\"/></Input>"
                                                   "</IOS></Moudle>")));
        // In the second row IsComment is a good 1 and only Visible is bad. The symbol must stay
        // uncommented, so both flags are checked before either is stored.
        EXPECT_FALSE(mixer->IsComment);
        EXPECT_EQ(mixer->Name, "");
        EXPECT_EQ(mixer->DetailForm, nullptr);
        EXPECT_EQ(mixer->Inputs.size(), 1u);
        EXPECT_TRUE(project->Signals.empty());
    }
    // Looked at after the loop, so it covers the windows of all rows at once.
    EXPECT_TRUE(formLogs.empty());
}

TEST_F(PlacedSymbolLoadTest, VisibleSymbolGetsItsDetailWindowPlacedButNotShown)
{
    CLogicModule_T* gate = Load(kAndDefinition);
    // The negative top is deliberate input: a window partly above the screen edge has to keep its
    // place.
    const std::string text = NodeText(
        "<Moudle ID=\"12\" IsComment=\"0\" Name=\"\" IRUID=\"\" Visible=\"1\" top=\"-12\" left=\"25\" width=\"300\" "
        "Height=\"200\">\r\n<Sections>\r\n<Input>\r\n<Section Count=\"1\" StartPos=\"0\" SPos=\"0\"/>\r\n</Input>\r\n"
        "<Output/>\r\n<Parameter/>\r\n</Sections>\r\n<IOS>\r\n<Input/>\r\n<Output/>\r\n</IOS>\r\n<Parameter/>\r\n"
        "</Moudle>\r\n");
    ASSERT_TRUE(LoadFromNode(*gate, text));

    // One window for one visible symbol; the assertion also guards the access to the first log.
    ASSERT_EQ(formLogs.size(), 1u);
    const DetailFormLog& log = *formLogs[0];
    EXPECT_EQ(log.kind, TDetailFormKind::Plain);
    ASSERT_EQ(log.applied.size(), 1u);
    EXPECT_EQ(log.applied[0].Top, -12);
    EXPECT_EQ(log.applied[0].Left, 25);
    EXPECT_EQ(log.applied[0].Width, 300);
    EXPECT_EQ(log.applied[0].Height, 200);
    // Loading only creates and places the window. Showing it is a separate step for the caller.
    EXPECT_EQ(log.shows, 0);
    // The new window is also entered in the main form's list, which holds a plain pointer while
    // the symbol owns the handle.
    EXPECT_EQ(Form().m_DetailForms, (std::vector<TDetailFormHandle*>{gate->DetailForm.get()}));

    // The project shows the windows once everything is read; the place then saves unchanged.
    gate->DetailForm->Show();
    // The text contains Visible and the four place values, so equal bytes show that the window
    // hands them back unchanged.
    EXPECT_TRUE(BytesEqual(text, SaveInNode(*gate)));
}

TEST_F(PlacedSymbolLoadTest, DetailWindowKindFollowsTheOwnerAndTheTypeCode)
{
    // Neither input decides alone: type 24 gives a paged window with button 3 hidden for a device
    // symbol but a plain one otherwise, and type 57 gives a paged window with nothing hidden.
    const struct {
        int type;
        bool device;
        TDetailFormKind kind;
        std::vector<int> hidden;
    } cases[] = {
        {24, true, TDetailFormKind::Paged, {3}},
        {57, true, TDetailFormKind::Paged, {}},
        {24, false, TDetailFormKind::Plain, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CLogicModule_T* symbol = Load("<Module ID=\"" + std::to_string(c.type) + "\" Caption=\"D\"><IOS/></Module>");
        if (c.device) {
            // Has to come before the load, because the window is made during loading and its kind
            // is chosen then.
            MakeDeviceSymbol(symbol);
        }
        // An element with no content and no place attributes is enough: the window depends on the
        // Visible flag and not on the sections.
        ASSERT_TRUE(LoadFromNode(*symbol, NodeText("<Moudle IsComment=\"0\" Visible=\"1\"/>")));
        ASSERT_NE(symbol->DetailForm, nullptr);
        // The log list grows with each row, so the last entry belongs to this row's symbol.
        EXPECT_EQ(formLogs.back()->kind, c.kind);
        EXPECT_EQ(formLogs.back()->hiddenButtons, c.hidden);
        // A place is applied even though the element gives none.
        EXPECT_EQ(formLogs.back()->applied.size(), 1u);
    }
}

TEST_F(PlacedSymbolLoadTest, SymbolsOfOneParentAreReadOneAfterTheOther)
{
    CLogicModule_T* first = Load(kAndDefinition);
    CLogicModule_T* second = Load(kAndDefinition);
    platform::xml::XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadFromText("<CONTROL><Moudle ID=\"12\" IsComment=\"0\" Name=\"a\" Visible=\"0\"><Sections/>"
                         "</Moudle><Moudle ID=\"12\" IsComment=\"0\" Name=\"b\" Visible=\"0\"/></CONTROL>"));
    ASSERT_TRUE(doc.FindElem("CONTROL"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("Moudle"));
    // Loading goes into the element's children and must come back to the same "Moudle". If it
    // stopped inside, the next search would look among the children and miss the second symbol.
    ASSERT_TRUE(first->LoadFromProject(doc));
    ASSERT_TRUE(doc.FindElem("Moudle"));
    ASSERT_TRUE(second->LoadFromProject(doc));
    // The second element was left current as well, so the search goes on behind it and finds no
    // third.
    EXPECT_FALSE(doc.FindElem("Moudle"));
    EXPECT_EQ(first->Name, "a");
    EXPECT_EQ(second->Name, "b");
}

}  // namespace
