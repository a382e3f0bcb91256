// Writing a placed symbol's "Moudle" element: exact bytes, what is left out, the detail window.

#include "workbench/symbols/tests/PlacedSymbolFileFixture.h"

#include "tests/support/BytesEqual.h"

using namespace symboltest;
using testsupport::BytesEqual;

namespace {

// Adds no members, so Load, Place, SaveInNode and formLogs all come from the base fixtures.
// Expected texts are compared byte for byte, which makes attribute order, line ends and the
// spelling "Moudle" part of the file format.
class PlacedSymbolSaveTest : public PlacedSymbolFileTest {};

TEST_F(PlacedSymbolSaveTest, EditedSymbolIsWrittenInTheFileOrder)
{
    CLogicModule_T* mixer = Load(kMixerDefinition);
    Place(mixer);
    // The ampersand and the quotes make the comparison cover how such characters are written
    // inside an attribute.
    mixer->SetName("mix & \"match\"");

    // InsertFields works from the current field, so CurrentIO has to be set first. The size is
    // asserted before Inputs[2] is used below.
    mixer->CurrentIO = mixer->Inputs[0];
    mixer->InsertFields(2);
    ASSERT_EQ(mixer->Inputs.size(), 3u);
    ASSERT_EQ(mixer->ConnectSignal(mixer->Inputs[0], "start"), ConnectBound);
    ASSERT_EQ(mixer->SetParameterText(mixer->Inputs[1]->Parameters[0], "12"), ParameterStored);
    ASSERT_EQ(mixer->ConnectSignal(mixer->Inputs[2], "stop"), ConnectBound);
    // Storing an empty text also answers ParameterStored, so an empty value counts as a successful
    // edit.
    ASSERT_EQ(mixer->SetParameterText(mixer->Inputs[2]->Parameters[0], ""), ParameterStored);

    ASSERT_EQ(mixer->ConnectSignal(mixer->Outputs[0], "done"), ConnectBound);
    mixer->Outputs[0]->SetCommentOut(true);
    mixer->CurrentIO = mixer->Outputs[1];
    mixer->InsertFields(1);
    ASSERT_EQ(mixer->Outputs.size(), 3u);
    ASSERT_EQ(mixer->ConnectSignal(mixer->Outputs[2], "lvl"), ConnectBound);

    // CurrentIO is cleared and CurrentParameter set, so that this insertion grows the symbol's
    // parameters and not a group of fields. Parameters[1] gets no text here, only its neighbours 0
    // and 2 do.
    mixer->CurrentIO = nullptr;
    mixer->CurrentParameter = mixer->Parameters[1];
    mixer->InsertFields(1);
    ASSERT_EQ(mixer->Parameters.size(), 3u);
    ASSERT_EQ(mixer->SetParameterText(mixer->Parameters[0], "hall"), ParameterStored);
    ASSERT_EQ(mixer->SetParameterText(mixer->Parameters[2], "7"), ParameterStored);

    EXPECT_TRUE(BytesEqual(NodeText(kEditedMixerMoudle), SaveInNode(*mixer)));
}

TEST_F(PlacedSymbolSaveTest, ShownDetailWindowIsSavedWithItsPlace)
{
    CLogicModule_T* gate = Load(kAndDefinition);
    gate->IRUID = "X1";
    gate->IsComment = true;
    gate->ShowDetailForm();
    ASSERT_EQ(formLogs.size(), 1u);
    // The four bounds are top, left, width and height in that order: {40, 25, 300, 200} must come
    // out as top="40" left="25" width="300" Height="200".
    formLogs[0]->bounds = TDetailFormBounds{40, 25, 300, 200};

    // Without anything bound, grown or filled in, the groups are written empty.
    const std::string expected = NodeText(
        "<Moudle ID=\"12\" IsComment=\"1\" Name=\"\" IRUID=\"X1\" Visible=\"1\" top=\"40\" left=\"25\" width=\"300\" "
        "Height=\"200\">\r\n"
        "<Sections>\r\n"
        "<Input>\r\n"
        "<Section Count=\"1\" StartPos=\"0\" SPos=\"0\"/>\r\n"
        "</Input>\r\n"
        "<Output/>\r\n"
        "<Parameter/>\r\n"
        "</Sections>\r\n"
        "<IOS>\r\n"
        "<Input/>\r\n"
        "<Output/>\r\n"
        "</IOS>\r\n"
        "<Parameter/>\r\n"
        "</Moudle>\r\n");
    EXPECT_TRUE(BytesEqual(expected, SaveInNode(*gate)));
}

TEST_F(PlacedSymbolSaveTest, OnlyAShownWindowMakesTheSymbolVisible)
{
    // The closing bracket belongs to the searched text: it proves that no top, left, width or
    // Height follows Visible="0".
    const std::string hidden = "Visible=\"0\">";
    const std::string shown = "Visible=\"1\" top=\"7\" left=\"8\" width=\"9\" Height=\"10\">";
    const struct {
        const char* name;
        bool makeWindow;
        bool close;
        std::string attributes;
    } cases[] = {
        {"no window", false, false, hidden},
        {"shown window", true, false, shown},
        {"window closed again", true, true, hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* gate = Load(kAndDefinition);
        if (c.makeWindow) {
            gate->ShowDetailForm();
            // Windows of earlier rows stay in formLogs, so the newest entry is the one this row
            // has just made.
            formLogs.back()->bounds = TDetailFormBounds{7, 8, 9, 10};
            if (c.close) {
                // The bounds were set before closing, so this row also shows that known bounds are
                // not written once the window is closed.
                gate->DetailForm->Close();
            }
        }
        const std::string text = SaveInNode(*gate);
        // Anchoring the search between the empty IRUID and the Sections element shows that nothing
        // else stands between them.
        EXPECT_NE(text.find("IRUID=\"\" " + c.attributes + "\r\n<Sections>"), std::string::npos) << text;
    }
}

TEST_F(PlacedSymbolSaveTest, InputsWithoutSignalOrParametersAndEmptySymbolParametersAreLeftOut)
{
    // Inputs 0 and 1 are null positions, input 2 is unbound without parameters: nothing of them is
    // written. A field parameter is written even when empty; a symbol parameter is not.
    CLogicModule_T* symbol = Load(
        "<Module ID=\"9\" Caption=\"G\">\r\n<IOS>\r\n<Inputs>\r\n"
        "<IO StartPos=\"2\" BaseStr=\"I\" SignalType=\"3\"/>\r\n"
        "<IO StartPos=\"3\" BaseStr=\"J\" SignalType=\"0\"><Parameter DataType=\"2\" BaseStr=\"P\"/>"
        "<Parameter DataType=\"2\" BaseStr=\"Q\" DefaultValue=\"q\"/></IO>\r\n"
        "</Inputs>\r\n</IOS>\r\n<Parameters>\r\n"
        "<Parameter DataType=\"2\" BaseStr=\"A\" StartPos=\"1\"/>\r\n"
        "<Parameter DataType=\"2\" BaseStr=\"B\" StartPos=\"3\" DefaultValue=\"b\"/>\r\n"
        "</Parameters>\r\n</Module>\r\n");
    ASSERT_NE(symbol, nullptr);
    // Positions survive the omissions. The parameter sections keep StartPos 1 and 3 while SPos
    // runs 0, 1 without a gap. The input at position 3 writes both of its values, "" and "q", to
    // match ParamCount="2". Parameter A is empty and disappears, but B still says Pos="3".
    const std::string expected = NodeText(
        "<Moudle ID=\"9\" IsComment=\"0\" Name=\"\" IRUID=\"\" Visible=\"0\">\r\n"
        "<Sections>\r\n"
        "<Input/>\r\n"
        "<Output/>\r\n"
        "<Parameter>\r\n"
        "<Section Count=\"1\" StartPos=\"1\" SPos=\"0\"/>\r\n"
        "<Section Count=\"1\" StartPos=\"3\" SPos=\"1\"/>\r\n"
        "</Parameter>\r\n"
        "</Sections>\r\n"
        "<IOS>\r\n"
        "<Input>\r\n"
        "<IO Comment=\"0\" Pos=\"3\" ParamCount=\"2\" Value0=\"\" Value1=\"q\"/>\r\n"
        "</Input>\r\n"
        "<Output/>\r\n"
        "</IOS>\r\n"
        "<Parameter>\r\n"
        "<Parameter Value=\"b\" Pos=\"3\"/>\r\n"
        "</Parameter>\r\n"
        "</Moudle>\r\n");
    EXPECT_TRUE(BytesEqual(expected, SaveInNode(*symbol)));
}

TEST_F(PlacedSymbolSaveTest, TheElementGoesAfterTheCurrentOneAndTheModelStaysUnchanged)
{
    CLogicModule_T* gate = Load(kAndDefinition);
    Place(gate);
    // Clears the flag after loading and placing, so the last check sees only what saving does.
    project->SetModified(false);

    platform::xml::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<Node><First/><Last/></Node>"));
    ASSERT_TRUE(doc.FindElem("Node"));
    ASSERT_TRUE(doc.IntoElem());
    // Makes First the current element, so the new element has to land between First and Last.
    ASSERT_TRUE(doc.FindElem("First"));
    gate->SaveToProject(doc);
    // Saving must leave the written element current, at the level where it was inserted. Had it
    // stopped inside one of the nested groups, the next FindElem could not reach Last.
    EXPECT_EQ(doc.GetTagName(), "Moudle");
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetTagName(), "Last");
    EXPECT_FALSE(project->IsModified());
}

}  // namespace
