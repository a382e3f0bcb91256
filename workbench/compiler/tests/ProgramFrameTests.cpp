// The frame of the compiled program file, record bytes and the dispatch to record bodies.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "workbench/config/CHostBase.h"
#include "workbench/config/LocalClock.h"

#include <clocale>
#include <map>
#include <set>

using namespace compilertest;
using namespace std::string_view_literals;

namespace {

// A host of a given type number and nothing else.
class TypedHost : public CRHost_T {
public:
    explicit TypedHost(int type) { m_ID = type; }
};

// std::tm counts years from 1900 and months from 0, so 11 is December and the moment is 14
// December 2026, 10:15:29. The weekday and the day of the year stay zero, which does not show
// because "%x %X" in the "C" locale uses neither.
std::tm FixedTime()
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 14;
    time.tm_hour = 10;
    time.tm_min = 15;
    time.tm_sec = 29;
    return time;
}

// The low 16 bits of the value, low byte first, the form of the counts and numbers in the compiled
// file. Higher bits are dropped: 70000 is 0x11170 and gives the bytes 0x70, 0x11.
std::string Word(std::size_t value)
{
    return Bytes({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF)});
}

class ProgramFrameTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        std::setlocale(LC_TIME, "C");  // "%x %X" gives "12/14/26 10:15:29"
        // The clock is set outside the fixture object and would outlast the test, so TearDown
        // takes it back. Without a fixed time the "Compile Time" line could not be compared byte
        // for byte.
        SetLocalClock(FixedTime);
        project->Header.SysName = "Hall A";
        project->Header.Dealer = "Dealer Co";
        project->Header.Programmer = "Pat";
        project->Header.Comment = "First line\r\nsecond line";
        project->SetFileName(folder.PathOf("Hall.QVZ"));
    }

    void TearDown() override
    {
        SetLocalClock({});
        CompilerTest::TearDown();
    }

    // Built from the values SetUp puts into the project, so a change to one of them must be made
    // here too. The path line ends in .dat even where the compiled file is Hall.pcs.
    std::string ExpectedHeader() const
    {
        return "Quendral Builder\r\nVersion:1.1.0.0\r\nSystem name:Hall A\r\nDealer:Dealer Co\r\nProgrammer:Pat\r\n"
               "First line\r\nsecond line\r\nUser program detail:\r\nPath:" +
               folder.PathOf("Hall.dat") + "\r\nCompile Time:12/14/26 10:15:29\r\n";
    }

    // The file's bytes after its header.
    static std::string AfterHeader(const std::string& file)
    {
        // The casts keep bytes from 0x80 up from turning negative where char is signed, which
        // would spoil the combined length. The bytes 0x10, 0x01 give 272, so the rest starts at
        // offset 274. The file must hold at least the length word and the header it announces.
        const std::size_t length = static_cast<unsigned char>(file[0]) | (static_cast<unsigned char>(file[1]) << 8);
        return file.substr(2 + length);
    }
};

TEST_F(ProgramFrameTest, EmptyProjectCompilesToTheExactFrame)
{
    project->SetHost(std::make_unique<TypedHost>(2));
    Compile_T compiler(&progress, project.get(), &errors);
    compiler.Compile();

    // The streamed message is evaluated when the assertion fails, so Lines(errors)[0] is not asked
    // of an empty list.
    ASSERT_TRUE(errors.empty()) << Lines(errors)[0];
    const std::string header = ExpectedHeader();
    // The six bytes after the header are the type 2 preamble that PreambleByHostType checks alone.
    // Both count words are zero, so the closing byte follows them at once.
    const std::string expected = Word(header.size()) + header + Bytes({0x00, 0x00, 0x00, 0x00, 0xFB, 0x39}) +
                                 Bytes({0x00, 0x00}) +  // no group records, no special modules
                                 Bytes({0x00, 0x00}) +  // no module records
                                 Bytes({0xFB});
    EXPECT_TRUE(testsupport::BytesEqual(expected, folder.ReadFile("Hall.pcs")));
    EXPECT_EQ(compiler.SavedFile(), folder.PathOf("Hall.pcs"));
}

TEST_F(ProgramFrameTest, PreambleByHostType)
{
    // Types 2, 3 and 4 have a preamble, and theirs differ in the last byte alone. The rows around
    // them check that other types write nothing at all, not even the zeros.
    const std::map<int, std::string> expected{
        {-1, ""},
        {0, ""},
        {1, ""},
        {2, Bytes({0, 0, 0, 0, 0xFB, 0x39})},
        {3, Bytes({0, 0, 0, 0, 0xFB, 0x45})},
        {4, Bytes({0, 0, 0, 0, 0xFB, 0x65})},
        {5, ""},
        {7, ""},
    };
    for (const auto& [type, bytes] : expected) {
        auto compiler = MakeCompiler(Host(type));
        // WritePreamble runs here without Compile, so the probe puts the host view in place first.
        // A new compiler for each type keeps the stream free of the previous type's bytes.
        TCompileProbe::HostView(*compiler) = Host(type);
        compiler->WritePreamble();
        EXPECT_TRUE(testsupport::BytesEqual(bytes, compiler->Stream().Bytes())) << "host type " << type;
    }
}

TEST_F(ProgramFrameTest, HeaderLongerThanAWordKeepsItsLowSixteenBits)
{
    project->Header.Comment = std::string(70000, 'c');
    auto compiler = MakeCompiler(Host(0));
    compiler->WriteHeader();
    // The full length is the usual header with SetUp's comment taken out and 70000 characters put
    // in. The text subtracted must therefore stay the same as the comment in SetUp.
    const std::size_t full = ExpectedHeader().size() - std::string("First line\r\nsecond line").size() + 70000;
    const std::string& bytes = compiler->Stream().Bytes();
    EXPECT_TRUE(testsupport::BytesEqual(Word(full & 0xFFFF), bytes.substr(0, 2)));
    // The text is cut to the length its word states, so whatever follows the header is still
    // found. A full length of 70200 would give the word 4664 and a stream of 4666 bytes.
    EXPECT_EQ(bytes.size(), 2 + (full & 0xFFFF));
}

TEST_F(ProgramFrameTest, EmptyCommentStillEndsItsLine)
{
    project->Header.Comment.clear();
    auto compiler = MakeCompiler(Host(0));
    compiler->WriteHeader();
    EXPECT_NE(compiler->Stream().Bytes().find("Programmer:Pat\r\n\r\nUser program detail:\r\n"), std::string::npos);
}

TEST_F(ProgramFrameTest, GroupRecordsNumberListsAndModuleRecords)
{
    CLogicModule_T* member = AddDevice(22, "member");
    CLogicModule_T* reader = AddLogic(3, "reader");  // type 3: special, a record byte and no body
    Wire(member, 0, reader, 0, "S");

    TCompileHostView host = Host(0);
    TCompileCardView receiver;
    receiver.ID = 3;
    receiver.Type = 1;
    receiver.Ports.push_back(TCompilePortView{kPortTypeRF, "05", {member}, {}});
    // The card sits in a slot and is reached through Plugged. The slot itself gives no group, so
    // the plugged card and the network object make the two groups expected below.
    TCompileCardView slot;
    slot.ID = 1;
    slot.Plugged = std::make_shared<const TCompileCardView>(receiver);
    host.SlotObjects.push_back(slot);
    host.NetObjects.push_back(TCompileNetObjectView{0, 2, 0x40, nullptr, {}});

    // Host type 0 writes no preamble, so the first count comes straight after the header. Its file
    // is Hall.pgu, where host type 2 gave Hall.pcs.
    auto compiler = MakeCompiler(host);
    compiler->Compile();
    ASSERT_TRUE(errors.empty()) << Lines(errors)[0];

    // The second count matches the three records after it: two groups and the reader. In the
    // routing, module 3 is the reader's number from the first list, while the last 0x03 is its
    // record byte, which comes from its type and is 3 as well.
    const std::string expected = Bytes({
        0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00,              // G + S = 3: groups 1, 2, special 3
        0x03, 0x00,                                                  // G + M = 3
        0x11, 0x03, 0x01,                                            // receiver card group, one member
        0x05,                                                        // member address
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00,  // its routing: output 0 to reader
        0x11, 0x40, 0x00,                                            // network group without members
        0x03,                                                        // the reader's record byte, no body
        0xFB,
    });
    EXPECT_TRUE(testsupport::BytesEqual(expected, AfterHeader(folder.ReadFile("Hall.pgu"))));
}

TEST_F(ProgramFrameTest, RecordBytesAndEmitters)
{
    struct Case {
        CLogicModule_T* symbol;
        int recordByte;
        // Null where the record has no body, so that nothing follows the record byte.
        Compile_T::Emitter emitter;
    };
    // Without a rule of its own a type gives its low byte: 600 is 0x258 and gives 0x58, and -5
    // gives 0xFB. Types 57 and 54 appear twice because a symbol on a device takes record byte 23
    // and its emitter, whatever the plain type would give. 512 and 599 share one emitter, and 600
    // shows where that range has ended.
    const Case cases[] = {
        {AddLogic(4523, "a"), 4, nullptr},
        {AddLogic(300, "b"), 103, &Compile_T::EmitType300},
        {AddDevice(57, "c"), 23, &Compile_T::EmitType23},
        {AddLogic(57, "d"), 0x39, nullptr},
        {AddDevice(54, "e"), 23, &Compile_T::EmitType23},
        {AddLogic(54, "f"), 54, &Compile_T::EmitType53},
        {AddLogic(55, "g"), 55, &Compile_T::EmitType55},
        {AddLogic(512, "h"), 1, &Compile_T::EmitType5xx},
        {AddLogic(599, "i"), 1, &Compile_T::EmitType5xx},
        {AddLogic(600, "j"), 0x58, nullptr},
        {AddLogic(3, "k"), 3, nullptr},
        {AddLogic(65536 + 12, "l"), 65, &Compile_T::EmitType12},  // dispatch reads the low 16 bits
        {AddLogic(-5, "m"), 0xFB, nullptr},
    };
    for (const Case& c : cases) {
        const bool onDevice = c.symbol->OwnerDevice != nullptr;
        EXPECT_EQ(Compile_T::RecordByte(c.symbol, onDevice), c.recordByte) << "type " << c.symbol->ID;
        EXPECT_TRUE(Compile_T::EmitterFor(c.symbol, onDevice) == c.emitter) << "type " << c.symbol->ID;
    }
}

// Neither type has an emitter, so the two records stand side by side with no length or filler
// between them. Type 57 is a plain logic symbol here and gives 0x39, not the 23 of a device.
TEST_F(ProgramFrameTest, ARecordWithoutBodyIsItsByteAlone)
{
    auto compiler = MakeCompiler(Host(0));
    compiler->WriteModuleRecord(AddLogic(4523, "a"));
    compiler->WriteModuleRecord(AddLogic(57, "b"));
    EXPECT_TRUE(testsupport::BytesEqual("\x04\x39"sv, compiler->Stream().Bytes()));
}

}  // namespace
