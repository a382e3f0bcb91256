// The parameter-carrying logic records in whole compile runs: the dispatch reaches every emitter,
// one program with a symbol of each type, the diagnostics that let the run go on and the failures
// that end it, and the write-back of type 134 on the GUI thread.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/SpinUntil.h"
#include "workbench/compiler/CompileThread.h"
#include "workbench/config/CHostBase.h"
#include "workbench/symbols/CDataDescription.h"

#include <QCoreApplication>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace compilertest;
using testsupport::SpinUntil;

namespace {

// Compiles projects built from logic symbols and compares the records, errors, progress and saved
// file with what is expected; one test asks the dispatch alone, without a run. CompileHere runs
// the compiler on the test's own thread and keeps it, so its stream can be read even when no file
// was saved. CompileOnWorker runs CompileThread while the event loop spins and leaves only the
// errors and the file to check. ModuleRecords cuts the records out of either byte string. The
// project needs its file name before a run, and the tests tie one input of each symbol to a
// constant so that it is compiled.
class TypedHost : public CRHost_T {
public:
    explicit TypedHost(int type) { m_ID = type; }
};

// Binary mode keeps the bytes as stored, with no newline conversion. A file that can't be opened
// gives an empty string, on which WordAt then throws, and that fails the test.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads two bytes, low byte first: 34 12 gives 0x1234. The casts to unsigned char keep a byte such
// as FF from being sign-extended, and at() throws past the end instead of reading on.
unsigned WordAt(const std::string& bytes, std::size_t offset)
{
    return static_cast<unsigned char>(bytes.at(offset)) | (static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
}

// The module records of a file without group records: what follows the header, the first number
// list and the module count, without the closing byte. The count is checked against `records`.
std::string ModuleRecords(const std::string& file, unsigned records)
{
    // The file opens with the header's length as a word, so a header of 10 bytes puts the number
    // list at offset 12.
    std::size_t offset = 2 + WordAt(file, 0);
    // The list is a count followed by two-byte entries: with 3 entries at offset 12 the module
    // count lies at 12 + 2 + 6 = 20 and the records start at 22.
    offset += 2 + 2 * WordAt(file, offset);
    EXPECT_EQ(WordAt(file, offset), records);
    offset += 2;
    EXPECT_EQ(static_cast<unsigned char>(file.back()), 0xFB);
    return file.substr(offset, file.size() - offset - 1);
}

// Answers every box with OK and notes its text and the thread it was shown on.
class ThreadNotingBox : public platform::ui::MessageBoxHandler {
public:
    // May be called on another thread than the one that reads the notes, so text and thread are
    // added under one lock and stay paired by index.
    int Show(const std::string& text, const std::string&, unsigned) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Texts.push_back(text);
        m_Threads.push_back(QThread::currentThread());
        return platform::ui::IdOk;
    }
    bool RunsOnGuiThread() const override { return false; }

    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> Texts() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Texts;
    }
    std::vector<QThread*> Threads() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Threads;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Texts;
    std::vector<QThread*> m_Threads;
};

// Names the project Hall.QVZ in the test's folder, so a run that succeeds is expected to save
// Hall.pgu beside it.
class LogicRecordsCompileTest : public LogicRecordTest {
protected:
    void SetUp() override
    {
        LogicRecordTest::SetUp();
        project->SetFileName(folder.PathOf("Hall.QVZ"));
    }

    std::string ProgramFile() const { return folder.PathOf("Hall.pgu"); }

    // Compiles on this thread with a host of type 0.
    void CompileHere()
    {
        // Kept in the fixture, because the tests ask it for SavedFile and Stream after the run.
        compiler = MakeCompiler(Host(0));
        compiler->Compile();
    }
};

// Both ends belong to the range: {49, 52} stands for the codes 49, 50, 51 and 52.
struct Route {
    int first;
    int last;
    Compile_T::Emitter emitter;
};

// Several codes share an emitter, such as 83, 85, 86, 97 and 104. Only codes inside the listed
// ranges are checked, so a new code in the dispatch needs a row here.
TEST_F(LogicRecordsCompileTest, DispatchReachesEveryEmitter)
{
    const Route routes[] = {
        {49, 52, &Compile_T::EmitType49},    {53, 54, &Compile_T::EmitType53},    {55, 55, &Compile_T::EmitType55},
        {82, 82, &Compile_T::EmitType82},    {83, 83, &Compile_T::EmitType83},    {84, 84, &Compile_T::EmitType84},
        {85, 86, &Compile_T::EmitType83},    {87, 87, &Compile_T::EmitType87},    {96, 96, &Compile_T::EmitType96},
        {97, 97, &Compile_T::EmitType83},    {98, 98, &Compile_T::EmitType98},    {100, 100, &Compile_T::EmitType100},
        {101, 101, &Compile_T::EmitType101}, {102, 102, &Compile_T::EmitType98},  {103, 103, &Compile_T::EmitType103},
        {104, 104, &Compile_T::EmitType83},  {105, 106, &Compile_T::EmitType105}, {109, 109, &Compile_T::EmitType109},
        {111, 111, &Compile_T::EmitType111}, {116, 116, &Compile_T::EmitType116}, {128, 128, &Compile_T::EmitType128},
        {129, 129, &Compile_T::EmitType129}, {130, 130, &Compile_T::EmitType130}, {132, 132, &Compile_T::EmitType132},
        {134, 134, &Compile_T::EmitType134}, {135, 135, &Compile_T::EmitType135}, {136, 136, &Compile_T::EmitType136},
        {137, 137, &Compile_T::EmitType137}, {138, 138, &Compile_T::EmitType138}, {139, 139, &Compile_T::EmitType139},
        {140, 140, &Compile_T::EmitType140}, {141, 141, &Compile_T::EmitType141}, {160, 160, &Compile_T::EmitType160},
        {300, 300, &Compile_T::EmitType300},
    };
    for (const Route& route : routes) {
        for (int code = route.first; code <= route.last; ++code) {
            SCOPED_TRACE(code);
            EXPECT_TRUE(Compile_T::DispatchEmitter(code) == route.emitter);
        }
    }
}

// One symbol of a type in the whole program: its shape, parameter texts, what else it needs, and
// its body when input 0 (or, for type 55, input 1) is tied to "1" so that it is compiled.
struct ProgramSymbol {
    int type;
    SymbolShape shape;
    std::vector<std::string> parameters;
    // Hex text of the record after its type byte; the bars only part the fields for the reader. An
    // empty body, as for type 116, leaves a record of the type byte alone.
    const char* body;
};

// Numbers in the records stand low byte first: type 132 turns "4660" into 34 12. Type 82 writes
// "1" as 14 00 00 00, which is 20, and type 141 writes "2.5" as 32 00 00 00, which is 50, so both
// scale by 20.
TEST_F(LogicRecordsCompileTest, ProgramWithASymbolOfEachType)
{
    // The types of the special set come first in the file, so they are placed first here and the
    // file keeps this order; the module numbers are 1, 2, ... in it. "NN" is type 84's own number.
    const std::vector<ProgramSymbol> program = {
        {87, Positions(1, 6, 1), {"08:30"}, "01 00 00 00 | 00 00 | 24 05 31 08 30 | FE 01 00 00 00"},
        {54, Positions(1, 2), {}, "00 00 00 00 | FE 01 00 00 00"},
        {55, Positions(2, 1, 1), {"5"}, "FF FF 05 00 | 00 00 00 00 | 01 00 00 00 | FE 01 00 01 00"},
        {49, Positions(1, 2), {}, "00 00 00 00 01 00 00 00 | FE 01 00 00 00"},
        {50, Positions(1, 2), {}, "00 00 00 00 01 00 00 00 | FE 01 00 00 00"},
        {51, Positions(1, 2), {}, "00 00 00 00 01 00 00 00 | FE 01 00 00 00"},
        {52, Positions(1, 2), {}, "00 00 00 00 01 00 00 00 | FE 01 00 00 00"},
        {53, Positions(1, 2), {}, "00 00 00 00 | FE 01 00 00 00"},
        {82, Positions(1, 1, 1), {"1"}, "00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {83, Positions(1, 1, 1), {"1"}, "00 00 00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {84,
         Positions(1, 1, 1),
         {"1"},
         "00 00 00 00 | 00 00 01 00 NN 00 00 00 | 14 00 00 00 14 00 00 00 | FE 01 00 00 00"},
        {85, Positions(1, 1, 1), {"1"}, "00 00 00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {86, Positions(1, 1, 1), {"1"}, "00 00 00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {96, Positions(1, 1, 1), {"1"}, "00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {97, Positions(1, 1, 1), {"1"}, "00 00 00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {98, Positions(1, 1), {}, "01 00 00 00 00 00 | FE 01 00 00 00"},
        {100, Positions(1, 1, 1), {"50"}, "00 00 00 00 | FF 7F | FE 01 00 00 00"},
        {101, Positions(1, 1), {}, "00 00 | FE 01 00 00 00"},
        {102, Positions(1, 1), {}, "01 00 00 00 00 00 | FE 01 00 00 00"},
        {103, Positions(1, 1), {}, "01 00 00 00 | FE 01 00 00 00"},
        {104, Positions(1, 1, 1), {"1"}, "00 00 00 00 | 14 00 00 00 | FE 01 00 00 00"},
        {105, Positions(1, 1, 3), {"1", "2", "3"}, "00 00 00 00 | 01 00 02 00 03 00"},
        {106, Positions(1, 1, 3), {"1", "2", "3"}, "00 00 00 00 | 01 00 02 00 03 00"},
        {109, Positions(2, 3), {}, "00 00 | 00 00 00 00 | FE 01 00 00 00"},
        {111, Positions(1, 1), {}, "00 00 | FE 01 00 00 00"},
        {116, Positions(1, 1), {}, ""},
        {128, Positions(1, 1, 1), {"A"}, "01 00 41 | 00 00 00 00 | FE 01 00 00 00"},
        {129, Positions(2, 1, 1), {""}, "00 00 | 00 | 00 00 | 00 00 | FE 01 00 00 00"},
        {130, Positions(1, 1, 2), {"A", "7"}, "41 07 00 | 00 00 00 00 | FE 01 00 00 00"},
        {132, Positions(1, 1, 2), {"4660", "10"}, "01 34 12 0A 00 | 00 00 00 00 | FE 01 00 00 00"},
        {134, Positions(2, 1, 1), {"1"}, "01 | 00 00 | FE 01 00 00 00"},
        {135, Positions(1, 1, 1), {"ab"}, "01 00 | 02 00 61 62 | 00 00 00 00 | FE 01 00 00 00"},
        {136, Positions(1, 1, 1), {"ab"}, "00 00 | 02 00 61 62"},
        {137, Positions(1, 1, 1), {"7"}, "07 00 | 00 00 00 00 | FE 01 00 00 00"},
        {138, Positions(1, 1, 1), {"7"}, "00 00 | 07 00 | 00 00 00 00 | FE 01 00 00 00"},
        {139, Positions(1, 1), {}, "00 00 | 00 00 | FE 01 00 00 00"},
        {140, Positions(1, 1, 1), {""}, "00 00 | 00 00 | 00 00 | 00 00 00 00 | FE 01 00 00 00"},
        {141, Positions(1, 2, 1), {"2.5"}, "32 00 00 00 | 00 00 00 00 | 01 00 00 00 | FE 01 00 00 00"},
        {160, Positions(1, 1), {}, "01 00 | 00 00 | 00 00 00 00 | FE 01 00 00 00"},
        {300, Positions(1, 1), {}, "01 00 01 00 00 00 00 00 | 00 00 | FE 01 00 00 00"},
    };
    std::string expected;
    for (std::size_t i = 0; i < program.size(); ++i) {
        const ProgramSymbol& entry = program[i];
        CLogicModule_T* symbol = AddLogic(entry.type, "s" + std::to_string(entry.type), entry.shape);
        ASSERT_NE(symbol, nullptr);
        for (std::size_t p = 0; p < entry.parameters.size(); ++p) {
            SetParameter(symbol, p, entry.parameters[p]);
        }
        // Gives the symbol its one signal; a logic symbol without any is left out with a warning,
        // and its record would be missing. The index shows up in the last block: FE 01 00 00 00
        // for input 0, FE 01 00 01 00 for type 55's input 1.
        Bind(symbol->Inputs[entry.type == 55 ? 1 : 0], "1");
        if (entry.type == 87) {
            // The date comes from an own text of the sixth output, the time from the parameter.
            // Their digits go in as they are written, so 24/05/31 and 08:30 become 24 05 31 08 30.
            SetOwnTexts(symbol->Outputs[5], {"24/05/31"});
        }
        std::string body = entry.body;
        const std::size_t own = body.find("NN");
        if (own != std::string::npos) {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            // Without group records the module number is the place in the list plus one. Type 84
            // is the eleventh entry, so the number is 0x0B and NN becomes 0B; the mask keeps it to
            // the two digits that are replaced.
            const std::size_t number = (i + 1) & 0xFF;
            body.replace(own, 2, std::string{kDigits[number >> 4], kDigits[number & 0xF]});
        }
        // The record starts with the low byte of the type: 134 gives 86 and 160 gives A0. Type 300
        // is the exception, with 0x67 where its low byte would be 0x2C.
        expected.push_back(static_cast<char>(entry.type == 300 ? 0x67 : entry.type & 0xFF));
        expected += Hex(body);
    }

    CompileHere();
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(Lines(errors));
    // An assertion, since the checks below read the file and make sense only if it was saved under
    // this name.
    ASSERT_EQ(compiler->SavedFile(), ProgramFile());
    const std::string file = ReadFile(ProgramFile());
    // The saved file has to be the whole stream unchanged, not only agree in its module records.
    EXPECT_EQ(file, compiler->Stream().Bytes());
    EXPECT_TRUE(testsupport::BytesEqual(expected, ModuleRecords(file, static_cast<unsigned>(program.size()))));
}

// A text that can't be converted reports an error, while a parameter left unset gives zero without
// a message: Fade sets none and gets three zero words. The message counts parameters from one, so
// index 1 of Dim is called the 2th.
TEST_F(LogicRecordsCompileTest, ParameterErrorsLetTheRunGoOnButSaveNoFile)
{
    CLogicModule_T* dim = AddLogic(105, "Dim", Positions(1, 1, 3));
    SetParameter(dim, 1, "abc");
    Bind(dim->Inputs[0], "1");
    CLogicModule_T* pair = AddLogic(132, "Pair", Positions(1, 1, 2));
    SetParameter(pair, 0, "1A2Bh");
    // This value is valid, yet it doesn't reach the record: after the error in the first parameter
    // Pair's record holds only four zero bytes and the FE block.
    SetParameter(pair, 1, "10");
    Bind(pair->Inputs[0], "1");
    CLogicModule_T* fade = AddLogic(106, "Fade", Positions(1, 1, 3));
    Bind(fade->Inputs[0], "1");

    CompileHere();
    EXPECT_EQ(Lines(errors), (std::vector<std::string>{"[Error]   Dim(Module) the 2th parameter error",
                                                       "[Error]   Pair(Module) the 1th parameter error"}));
    EXPECT_EQ(progress.Label(TCompileLabel::Errors), "2");
    // The run reaches its end as a good one does, yet no file is saved once errors were counted.
    EXPECT_EQ(progress.Statuses().back(), "Done:");
    EXPECT_TRUE(compiler->SavedFile().empty());
    EXPECT_FALSE(std::filesystem::exists(ProgramFile()));
    // Every record is still written, the failed values in their places.
    EXPECT_TRUE(testsupport::BytesEqual(Hex("69 00 00 00 00 00 00 00 00 00 00 | 84 00 00 00 00 FE 01 00 00 00 | "
                                            "6A 00 00 00 00 00 00 00 00 00 00"),
                                        ModuleRecords(compiler->Stream().Bytes(), 3)));
}

// Unlike the parameter errors above, these texts stop the whole run: one error with code 7002 is
// noted, the last status carries the conversion's message, and no file appears.
TEST_F(LogicRecordsCompileTest, ConversionFailuresEndTheRun)
{
    struct Failing {
        const char* what;
        int type;
        std::function<void(CLogicModule_T*)> spoil;
        const char* message;
    };
    const std::vector<Failing> cases = {
        {"109: an own text of output 2", 109, [](CLogicModule_T* s) { SetOwnTexts(s->Outputs[2], {"x"}); },
         "'x' is not a valid integer value"},
        {"87: a five-character date", 87,
         [](CLogicModule_T* s) {
             // The third part of the date is missing, so an empty text is converted, which is why
             // the message quotes ''.
             SetOwnTexts(s->Outputs[5], {"24/05"});
             // A valid time, so that only the date can fail.
             SetParameter(s, 0, "08:30");
         },
         "'' is not a valid integer value"},
        {"82: a time that is no number", 82, [](CLogicModule_T* s) { SetParameter(s, 0, "1,5"); },
         "'1,5' is not a valid floating point value"},
        {"55: an empty parameter", 55, [](CLogicModule_T* s) { SetParameter(s, 0, ""); },
         "'' is not a valid integer value"},
    };
    for (const Failing& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row needs a new project and an empty error list, or the 7002 of the row before
        // would be counted again. The file name has to be set anew after it.
        Fresh();
        project->SetFileName(folder.PathOf("Hall.QVZ"));
        // One shape that fits every row: type 87 needs output 5, type 109 output 2, and the tie
        // below input 1.
        CLogicModule_T* symbol = AddLogic(row.type, "bad", Positions(3, 6, 1));
        Bind(symbol->Inputs[1], "1");
        row.spoil(symbol);
        CompileHere();
        EXPECT_EQ(Codes(errors), std::vector<int>{7002});
        EXPECT_EQ(progress.Statuses().back(), std::string("Compiler inter Error!  ") + row.message);
        EXPECT_TRUE(compiler->SavedFile().empty());
        EXPECT_FALSE(std::filesystem::exists(ProgramFile()));
    }
}

// An empty parameter compiles as 0, and the run stores "0" in the symbol, which changes the
// project. The record is 86 for type 134, the value byte 00, then 00 00 and the FE block.
TEST_F(LogicRecordsCompileTest, Type134WriteBackOnTheGuiThread)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    CLogicModule_T* symbol = AddLogic(134, "Sw", Positions(2, 1, 1));
    SetParameter(symbol, 0, "");
    Bind(symbol->Inputs[0], "1");
    // Cleared after the symbol is set up, so that a set flag at the end can only come from the
    // run.
    project->SetModified(false);

    CompileHere();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(symbol->Parameters[0]->Value, "0");
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(testsupport::BytesEqual(Hex("86 00 00 00 FE 01 00 00 00"), ModuleRecords(ReadFile(ProgramFile()), 1)));
}

// The run on the compile thread, with the GUI thread's event loop spinning as under the dialog.
class Type134WorkerTest : public LogicRecordsCompileTest {
protected:
    void SetUp() override
    {
        // The application has to exist before a worker hands anything to the GUI thread; without
        // it the set-up ends here.
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        LogicRecordsCompileTest::SetUp();
        // CompileThread is passed no host, unlike MakeCompiler in CompileHere, so the project
        // carries one, of type 1.
        project->SetHost(std::make_unique<TypedHost>(1));
    }

    // Runs CompileThread to its end; its diagnostics go to `errors`.
    void CompileOnWorker()
    {
        // Construction starts the thread; no start call follows.
        CompileThread thread(false, &progress);
        // Waits by running the event loop, because the worker's write-back and its warning are
        // carried out on this thread. A blocking wait would leave them undone.
        const bool finished = SpinUntil([this] {
            const std::vector<std::string> events = progress.Events();
            return !events.empty() && events.back() == "finished";
        });
        ASSERT_TRUE(finished);
        // The event only tells that the run is over. Waiting for the thread itself makes sure it
        // no longer touches the errors when they are taken.
        thread.WaitFor();
        // The compiler member isn't set on this path, so the tests check the saved file instead of
        // the stream.
        errors = thread.TakeErrors();
    }
};

// Expects the same outcome as the run on the GUI thread above, with the store crossing over from
// the worker.
TEST_F(Type134WorkerTest, StoredValueIsAppliedOnTheGuiThread)
{
    CLogicModule_T* symbol = AddLogic(134, "Sw", Positions(2, 1, 1));
    SetParameter(symbol, 0, "");
    Bind(symbol->Inputs[0], "1");
    project->SetModified(false);

    CompileOnWorker();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(symbol->Parameters[0]->Value, "0");
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(testsupport::BytesEqual(Hex("86 00 00 00 FE 01 00 00 00"), ModuleRecords(ReadFile(ProgramFile()), 1)));
}

// The refusal concerns the write-back alone: the parameter stays empty, but the run ends without
// an error and still saves its file.
TEST_F(Type134WorkerTest, RefusedValueWarnsOnTheGuiThreadAndTheByteIsStill0)
{
    auto box = std::make_shared<ThreadNotingBox>();
    // The guard has to live through the run, so that the warning reaches this box.
    platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(box);
    CLogicModule_T* symbol = AddLogic(134, "Sw", Positions(2, 1, 1));
    SetParameter(symbol, 0, "");
    symbol->Parameters[0]->Description->DataType = DataInteger;
    symbol->Parameters[0]->Description->MinValue = "1";  // "0" is out of range
    Bind(symbol->Inputs[0], "1");

    CompileOnWorker();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(symbol->Parameters[0]->Value, "");
    EXPECT_EQ(box->Texts(), std::vector<std::string>{"The value is out of AvailableIn!"});
    // A single entry, so the box was shown once, and on the application's thread rather than the
    // worker's.
    EXPECT_EQ(box->Threads(), std::vector<QThread*>{qApp->thread()});
    EXPECT_TRUE(testsupport::BytesEqual(Hex("86 00 00 00 FE 01 00 00 00"), ModuleRecords(ReadFile(ProgramFile()), 1)));
}

}  // namespace
