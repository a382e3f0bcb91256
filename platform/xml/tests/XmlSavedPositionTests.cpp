// Named positions: saved and restored whole, replaced by a later save of the same
// name, and kept pointing at the same elements while the document is edited.
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::xml::XmlDocument;

// A library record file: a flat list whose hierarchy is given by ParentID; a record
// is found as a child only when it follows its parent.
const char* const kTree =
    "<tree>"
    "<Record ID=\"1\" ParentID=\"0\" Name=\"Hosts\"/>"
    "<Record ID=\"2\" ParentID=\"0\" Name=\"Cards\"/>"
    "<Record ID=\"5\" ParentID=\"7\" Name=\"Orphan\"/>"
    "<Record ID=\"3\" ParentID=\"1\" Name=\"HostA\"/>"
    "<Record ID=\"4\" ParentID=\"2\" Name=\"CardA\"/>"
    "<Record ID=\"6\" ParentID=\"3\" Name=\"HostA-1\"/>"
    "<Record ID=\"7\" ParentID=\"1\" Name=\"HostB\"/>"
    "</tree>";

// Visits the records after the current position whose ParentID is `parentId`, saving
// the position under the parent's number around the descent into each record's
// children, the way the library tree is built.
void BuildTree(XmlDocument& doc, int parentId, const std::string& indent, std::string& out)
{
    while (doc.FindElem("Record")) {
        if (std::stoi(doc.GetAttrib("ParentID")) != parentId) {
            continue;
        }
        out += indent + doc.GetAttrib("Name") + "\n";
        const std::string name = std::to_string(parentId);
        doc.SavePos(name);
        BuildTree(doc, std::stoi(doc.GetAttrib("ID")), indent + "  ", out);
        ASSERT_TRUE(doc.RestorePos(name));
    }
}

TEST(XmlSavedPosition, LibraryTreeWalk)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(kTree));
    ASSERT_TRUE(doc.FindElem("tree"));
    ASSERT_TRUE(doc.IntoElem());
    std::string out;
    BuildTree(doc, 0, "", out);
    EXPECT_EQ(out, "Hosts\n  HostA\n    HostA-1\n  HostB\nCards\n  CardA\n");
}

TEST(XmlSavedPosition, RestoresLevelElementAndChild)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<A><B><C/><D/></B><E/></A><F/>"));
    ASSERT_TRUE(doc.FindElem("A"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("B"));
    ASSERT_TRUE(doc.FindChildElem("D"));
    doc.SavePos("here");

    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem("F"));
    ASSERT_TRUE(doc.RestorePos("here"));
    EXPECT_EQ(doc.GetTagName(), "B");
    EXPECT_EQ(doc.GetChildTagName(), "D");
    EXPECT_TRUE(doc.FindElem("E"));  // same level as before
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), "A");
}

TEST(XmlSavedPosition, LaterSaveReplacesEarlierAndNamesAreSeparate)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R><a/><b/><c/></R>"));
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    doc.SavePos("1");
    doc.SavePos("2");
    ASSERT_TRUE(doc.FindElem("b"));
    doc.SavePos("1");
    ASSERT_TRUE(doc.FindElem("c"));

    ASSERT_TRUE(doc.RestorePos("1"));
    EXPECT_EQ(doc.GetTagName(), "b");
    ASSERT_TRUE(doc.RestorePos("2"));
    EXPECT_EQ(doc.GetTagName(), "a");
    // Restoring does not consume the saved position.
    ASSERT_TRUE(doc.FindElem("c"));
    ASSERT_TRUE(doc.RestorePos("2"));
    EXPECT_EQ(doc.GetTagName(), "a");
}

TEST(XmlSavedPosition, UnknownNameChangesNothing)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R><a/><b/></R>"));
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.FindChildElem("b"));
    EXPECT_FALSE(doc.RestorePos("never saved"));
    EXPECT_EQ(doc.GetTagName(), "R");
    EXPECT_EQ(doc.GetChildTagName(), "b");
}

TEST(XmlSavedPosition, ResetPosKeepsSavedPositionsLoadForgetsThem)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R/>"));
    ASSERT_TRUE(doc.FindElem("R"));
    doc.SavePos("p");
    doc.ResetPos();
    ASSERT_TRUE(doc.RestorePos("p"));
    EXPECT_EQ(doc.GetTagName(), "R");

    ASSERT_TRUE(doc.LoadFromText("<S/>"));
    EXPECT_FALSE(doc.RestorePos("p"));
    EXPECT_EQ(doc.GetTagName(), "");
}

// Saved positions follow the elements they point at when elements are added or
// removed before them.
TEST(XmlSavedPosition, FollowsInsertionsBeforeIt)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R><a/><c><x/><z/></c></R>"));
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("c"));
    ASSERT_TRUE(doc.FindChildElem("z"));
    doc.SavePos("c");

    EXPECT_FALSE(doc.FindChildElem());
    doc.ResetChildPos();
    ASSERT_TRUE(doc.AddChildElem("w"));  // child before z
    doc.ResetLevelPos();
    ASSERT_TRUE(doc.FindElem("a"));
    ASSERT_TRUE(doc.AddElem("b"));  // element before c
    doc.ResetPos();
    ASSERT_TRUE(doc.AddElem("T"));  // top-level element after R: R's index is unchanged

    ASSERT_TRUE(doc.RestorePos("c"));
    EXPECT_EQ(doc.GetTagName(), "c");
    EXPECT_EQ(doc.GetChildTagName(), "z");
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), "R");
}

TEST(XmlSavedPosition, FollowsRemovalsBeforeIt)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R><a/><b/><c><d/></c></R>"));
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("c"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("d"));
    doc.SavePos("inside c");

    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.FindChildElem("a"));
    ASSERT_TRUE(doc.RemoveChildElem());
    ASSERT_TRUE(doc.FindChildElem("b"));
    ASSERT_TRUE(doc.RemoveChildElem());

    ASSERT_TRUE(doc.RestorePos("inside c"));
    EXPECT_EQ(doc.GetTagName(), "d");
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), "c");
}

TEST(XmlSavedPosition, PositionInsideRemovedElementIsForgotten)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R><a><deep><x/></deep></a><b/></R>"));
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("deep"));
    doc.SavePos("inside a");
    ASSERT_TRUE(doc.IntoElem());
    doc.SavePos("deeper");
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());
    doc.SavePos("at R");

    ASSERT_EQ(doc.GetChildTagName(), "a");  // stepping out made it the child position
    ASSERT_TRUE(doc.RemoveChildElem());

    EXPECT_FALSE(doc.RestorePos("inside a"));
    EXPECT_FALSE(doc.RestorePos("deeper"));
    EXPECT_EQ(doc.GetTagName(), "R");  // failed restores moved nothing
    ASSERT_TRUE(doc.RestorePos("at R"));
    EXPECT_EQ(doc.GetChildTagName(), "");  // the removed child was the first
    EXPECT_TRUE(doc.FindChildElem("b"));
}

TEST(XmlSavedPosition, RemovedElementMovesSavedPositionToPreviousSibling)
{
    // A saved scan position whose element was removed goes on with the element that
    // followed it, as the live child position does.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<R><a/><b><x/></b><c/></R>"));
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("b"));
    ASSERT_TRUE(doc.FindChildElem("x"));
    doc.SavePos("at b");
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_EQ(doc.GetChildTagName(), "b");
    doc.SavePos("child b");
    ASSERT_TRUE(doc.RemoveChildElem());

    ASSERT_TRUE(doc.RestorePos("at b"));
    EXPECT_EQ(doc.GetTagName(), "a");
    EXPECT_EQ(doc.GetChildTagName(), "");
    EXPECT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetTagName(), "c");

    ASSERT_TRUE(doc.RestorePos("child b"));
    EXPECT_EQ(doc.GetChildTagName(), "a");
    EXPECT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "c");
}

}  // namespace
