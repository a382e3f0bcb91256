#pragma once

// Helpers for the library tree tests: the program lives in a temporary folder with a main-window
// model and scripted message boxes (ConfigTest); library files are written from their records.

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CTreeMgr.h"
#include "workbench/config/LibraryTreeStrings.h"
#include "workbench/config/tests/ConfigTestFixture.h"

#include <QImage>

#include <string>
#include <vector>

namespace libtreetest {

using Strings = std::vector<std::string>;

// A library file: the declaration, "tree" and the records as given.
inline std::string TreeFile(const std::string& records)
{
    return "<?xml version=\"1.0\"?>\r\n<tree>\r\n" + records + "</tree>\r\n";
}

// The tree as text: captions, children in brackets, siblings separated by commas,
// e.g. "Hosts[H1,H2],Cards".
inline std::string Outline(const platform::ui::TreeNode* node);

inline std::string OutlineOfChildren(const platform::ui::Tree& tree, const platform::ui::TreeNode* parent)
{
    std::string text;
    const int count = parent != nullptr ? parent->Count() : tree.TopLevelCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ",";
        }
        text += Outline(parent != nullptr ? parent->Child(i) : tree.TopLevel(i));
    }
    return text;
}

inline std::string Outline(const platform::ui::TreeNode* node)
{
    std::string text = node->Caption();
    if (node->HasChildren()) {
        text += "[" + OutlineOfChildren(node->OwnerTree(), node) + "]";
    }
    return text;
}

inline std::string Outline(const platform::ui::Tree& tree)
{
    return OutlineOfChildren(tree, nullptr);
}

inline Strings PageCaptions(const TPaletteControl& control)
{
    Strings captions;
    for (const TPalettePage* page : control.Pages()) {
        captions.push_back(page->Caption);
    }
    return captions;
}

inline Strings ButtonCaptions(const TPalettePage& page)
{
    Strings captions;
    for (const auto& button : page.Box.Buttons) {
        captions.push_back(button->Caption);
    }
    return captions;
}

// The first node, depth first, with the caption; null when none.
inline platform::ui::TreeNode* FindNode(const platform::ui::Tree& tree, const std::string& caption)
{
    for (int i = 0; i < tree.Count(); ++i) {
        if (tree.NodeAt(i)->Caption() == caption) {
            return tree.NodeAt(i);
        }
    }
    return nullptr;
}

class LibraryTreeTest : public configtest::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        LoadLibraryTreeStrings();
    }

    // Writes the records as "QuarvDB/<name>" and returns its path.
    std::string WriteLibrary(const std::string& records, const std::string& name = "DevLib.txt")
    {
        return folder.WriteFile("QuarvDB/" + name, TreeFile(records));
    }

    // A picture "Image/<n>.bmp" in the program's folder.
    void WritePicture(int number, int width, int height)
    {
        folder.MakeFolder("Image");
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(0x646464);
        ASSERT_TRUE(
            picture.save(QString::fromStdString(folder.PathOf("Image/" + std::to_string(number) + ".bmp")), "BMP"));
    }

    TLibraryTreeView& Tree() { return Form().DevLibTree; }
    TPaletteControl& Palette() { return Form().DevLibPageControl; }
};

}  // namespace libtreetest
