// Saving prints the project file straight into one buffer: byte for byte what the document tree
// holding the same project prints, for the shipped demo and for a large generated project, and
// what lands on disk through the project manager's save.

#include "data/tests/ShippedDataFixture.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStreamWriter.h"
#include "tests/support/BytesEqual.h"
#include "workbench/bench/BenchProject.h"
#include "workbench/config/CProject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kDemo = "Projects/Demo.QVZ";

std::string TreeBytes()
{
    platform::xml::XmlDocument doc;
    EXPECT_TRUE(g_pProject->SaveXml(&doc));
    return doc.ToText();
}

std::string StreamBytes()
{
    platform::xml::XmlStreamWriter stream;
    EXPECT_TRUE(g_pProject->SaveXml(&stream));
    EXPECT_TRUE(stream.IsComplete());
    return stream.TakeText();
}

class ProjectFileStream : public datatest::ShippedDataTest {
protected:
    // Opens `path`, checks that both writers print the same bytes, saves through the project
    // manager and checks the saved file against them.
    void CheckWritersAgree(const std::string& path, std::size_t programSymbols)
    {
        ASSERT_TRUE(g_pProMgr->OpenProject(path));
        ASSERT_NE(g_pProject, nullptr);
        EXPECT_EQ(g_pProject->LogicModules.size(), programSymbols);
        const std::string tree = TreeBytes();
        ASSERT_FALSE(tree.empty());
        EXPECT_TRUE(testsupport::BytesEqual(tree, StreamBytes()));

        g_pProject->SetModified(true);
        ASSERT_TRUE(g_pProMgr->Save());
        EXPECT_FALSE(g_pProject->IsModified());
        EXPECT_TRUE(testsupport::BytesEqual(tree, datatest::ReadBytes(path)));
        EXPECT_TRUE(boxes.Calls().empty());
    }
};

TEST_F(ProjectFileStream, DemoIsPrintedAsTheTreePrintsIt)
{
    const std::string path = folder.PathOf(kDemo);
    // Under the name it was written with, the demo prints its committed bytes either way.
    ASSERT_TRUE(g_pProMgr->OpenProject(path));
    g_pProject->SetFileName("Demo.QVZ");
    const std::string committed = datatest::ReadBytes(datatest::SourceData() / kDemo);
    EXPECT_TRUE(testsupport::BytesEqual(committed, StreamBytes()));
    EXPECT_TRUE(testsupport::BytesEqual(committed, TreeBytes()));
    g_pProject->SetFileName(path);

    CheckWritersAgree(path, g_pProject->LogicModules.size());
}

TEST_F(ProjectFileStream, LargeGeneratedProjectIsPrintedAsTheTreePrintsIt)
{
    const std::string demo = datatest::ReadBytes(datatest::SourceData() / kDemo);
    const bench::TBenchProject project = bench::MakeBenchProject(demo, 2000);
    const std::string path = folder.PathOf("Projects/Large.QVZ");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << project.Bytes;
        ASSERT_TRUE(static_cast<bool>(out));
    }
    CheckWritersAgree(path, static_cast<std::size_t>(project.ProgramSymbols));
}

}  // namespace
