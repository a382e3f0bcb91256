// A whole compile of a project holding a symbol of every port, device, routing and output-entry
// record type: each record lands in the program file in compile order, behind the frame.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include <cstdio>

using namespace compilertest;

namespace {

// Compiles a whole project and compares the end of the written program file with records spelled
// out by hand. The records are filed under their symbol's pointer, so the test can join them in
// the order in which the compiler lists its modules. Device symbols reach the compile through the
// host view, which has to hold them before the run. One record contains a module number and is
// completed after the run, when that number can be asked for.
class DeviceRecordsCompileTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // The program file takes its folder and base name from this path: Hall.QVZ gives the
        // Hall.pgu that is read back below.
        project->SetFileName(folder.PathOf("Hall.QVZ"));
    }

    // A program symbol with input 0 tied to "1" (that makes it selectable) and its record.
    CLogicModule_T* Logic(int type, const SymbolShape& shape, const std::string& record)
    {
        CLogicModule_T* symbol = AddLogic(type, "logic" + std::to_string(type), shape);
        Bind(symbol->Inputs[0], "1");
        expected[symbol] = record;
        return symbol;
    }

    // A device symbol with input 0 tied to "1" and its record.
    CLogicModule_T* Owned(CBase_T* owner, int type, const SymbolShape& shape, const std::string& record)
    {
        CLogicModule_T* symbol = AddOwned(owner, type, "device" + std::to_string(type), shape);
        Bind(symbol->Inputs[0], "1");
        expected[symbol] = record;
        return symbol;
    }

    std::map<const CLogicModule_T*, std::string> expected;  // record of each symbol, hexadecimal
};

TEST_F(DeviceRecordsCompileTest, EveryRecordLandsInTheProgramFile)
{
    // The program.
    Logic(2, Positions(1, 1), "02 | 00 | FE 01 00 00 00");
    // The record stays empty for now because it contains the module number of the link's target;
    // the full text replaces it after the compile.
    CLogicModule_T* type8 = Logic(8, Positions(1, 1), "");
    Logic(12, Positions(2, 1), "0C | 01 00 | 00 00 00 00 | FE 01 00 00 00");
    Logic(34, Positions(1, 1), "22 | 00 00 00 00 | FE 01 00 00 00");
    Logic(39, Positions(1, 2), "27 | 00 00 | FE 01 00 00 00");
    Logic(40, Positions(1, 2), "28 | 00 00 00 00 | FE 01 00 00 00");
    Logic(48, Positions(1, 3), "30 | 00 00 | FE 01 00 00 00");
    Logic(64, Positions(3, 1), "40 | 00 00 | FE 01 00 00 00");
    Logic(80, Positions(2, 3), "50 | 00 00 | FE 01 00 00 00");
    // The text "2" becomes 40, the 28 00 00 00 of the record, since time values are multiplied by
    // 20.
    Logic(81, Positions(1, 1, 1), "51 | 01 00 | 00 00 00 00 | 28 00 00 00 | FE 01 00 00 00")->Parameters[0]->Value =
        "2";
    Logic(9, Positions(1, 1), "09 | FE 01 00 00 00");
    Logic(24, Positions(1, 1), "18 | 00 00 | FE 01 00 00 00");
    CLogicModule_T* type26 = Logic(26, Positions(2, 1), "1A | 00 00 | FE 01 00 00 00");
    // The link ends at input 1, which is not a constant, so the FE list of the type-26 record
    // still names position 0 alone.
    Wire(type8, 0, type26, 1, "Link");
    // Type 3 occurs twice and the helper would name both symbols logic3, so these two bring their
    // own names. Their record is the type byte alone, even with an input tied to "1".
    CLogicModule_T* volume = AddLogic(3, "volume", Positions(1, 1));
    Bind(volume->Inputs[0], "1");
    expected[volume] = "03";
    CLogicModule_T* power = AddLogic(3, "power", Positions(1, 1));
    Bind(power->Inputs[0], "1");
    expected[power] = "03";

    // A port card with a serial port for a type-1 symbol, one for a device symbol and an infrared
    // port.
    CInterObject_T* portCard = AddCard(1, 1, 0);
    PortSettings slot2;
    slot2.slot = "2";
    CInterSubCom_T* serial = AddPort(slot2, portCard);
    CLogicModule_T* type1 =
        Owned(serial, 1, Positions(1, 2, 1),
              "01 | 01 80 25 00 00 08 00 4E 00 00 00 00 | 00 00 | 00 | 00 00 | 00 00 | FE 01 00 00 00");
    type1->Parameters[0]->Value = "";
    CInterSubCom_T* devicePort = AddPort(slot2, portCard);
    SymbolShape deviceShape = Positions(1, 0);
    deviceShape.inputOwn[0] = 2;
    CLogicModule_T* amplifier = AddOwned(devicePort, 512, "amplifier", deviceShape);
    Wire(volume, 0, amplifier, 0, "Volume");
    // In the record the two texts end up as 31 32 2A 37 24, which reads 12*7$, behind the length
    // 05 00.
    SetOwn(amplifier->Inputs[0], {"A12", "7"});
    expected[amplifier] =
        "01 | 01 80 25 00 00 08 00 4E 00 00 00 00 | 01 00 | 05 00 31 32 2A 37 24 | 00 00 00 00 00 FE 01 00 01 00";
    PortSettings infrared;
    infrared.type = 1;
    infrared.slot = "3";
    CInterSubCom_T* irPort = AddPort(infrared, portCard);
    SymbolShape irShape = Positions(1, 0);
    irShape.inputOwn[0] = 1;
    CLogicModule_T* projector = AddOwned(irPort, 4, "projector", irShape);
    Wire(power, 0, projector, 0, "Power");
    // Each group of four digits turns into a word with its low byte first: 0123 gives 23 01 and
    // ABCD gives CD AB.
    SetCode(projector->Inputs[0], "0123ABCD");
    expected[projector] = "04 | 01 00 | 02 00 04 23 01 CD AB";

    // Cards with a symbol of their own, and network objects with one.
    CLogicModule_T* type5 = Owned(AddCard(9), 5, Positions(1, 1), "05 | 01 | 00 00");
    CLogicModule_T* type6 = Owned(AddCard(10), 6, Positions(1, 1), "06 02");
    CLogicModule_T* type21 = Owned(AddCard(3), 21, Positions(1, 1), "15 | 00 | 00 | FE 01 00 00 00");
    CLogicModule_T* type16 = AddOwned(AddNetObject(5), 16, "relay", Positions(1, 1));
    expected[type16] = "10 | 05 00";
    CLogicModule_T* type15 = Owned(AddNetObject(4), 15, Positions(1, 1), "0F | 04 00 | FE 01 00 00 00");
    SymbolShape panelShape = Positions(6, 6);
    for (int p = 0; p < 6; ++p) {
        // Four inputs of type 0 and two of type 1 give the counts 04 00 and 02 00 in the record.
        // The numbers after them run from 0 to 3 and then go on with 1000 and 1001 (E8 03 and E9
        // 03).
        panelShape.inputTypes[p] = p < 4 ? 0 : 1;
    }
    CLogicModule_T* type55 = Owned(AddNetObject(0x7C), 55, panelShape,
                                   "17 | 7C 04 00 02 00 | 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 E8 03 00 00 "
                                   "E9 03 00 00 | FE 01 00 00 00");

    TCompileHostView host = Host(0);
    host.SlotObjects.push_back(TCompileCardView{
        0, 1, nullptr, {{0, "", {type1}, {}}, {0, "", {amplifier}, {}}, {1, "", {projector}, {}}}, nullptr});
    for (CLogicModule_T* own : {type5, type6, type21}) {
        host.SlotObjects.push_back(TCompileCardView{0, 2, own, {}, nullptr});
    }
    for (CLogicModule_T* own : {type16, type15, type55}) {
        host.NetObjects.push_back(TCompileNetObjectView{1, 2, 0, own, {}});
    }

    auto compiler = MakeCompiler(host);
    compiler->Compile();
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << Lines(errors).front();
    // Works together with the lookup in the loop below: a symbol that was not selected makes the
    // list too short, and one without an expected record fails the lookup before operator[] could
    // add an empty entry for it.
    ASSERT_EQ(compiler->Modules().size(), expected.size());

    const unsigned linkTarget = compiler->ModuleNumber(type26);
    char number[8];
    // Low byte first, as in the file: module 14 would read "0E 00". Five characters and the
    // terminating NUL fit the buffer.
    std::snprintf(number, sizeof number, "%02X %02X", linkTarget & 0xFFu, (linkTarget >> 8) & 0xFFu);
    expected[type8] = std::string("08 | 01 | 00 00 01 00 ") + number + " 01 00";
    std::string records;
    for (const CLogicModule_T* symbol : compiler->Modules()) {
        ASSERT_EQ(expected.count(symbol), 1u) << symbol->Name;
        records += HexBytes(expected[symbol]);
    }
    // A single FB follows the last record, so the compared string reaches to the very end of the
    // file.
    records += HexBytes("FB");
    EXPECT_EQ(compiler->Modules().back(), projector);  // infrared symbols of cards come last

    const std::string file = folder.ReadFile("Hall.pgu");
    // Has to stop the test here: with a shorter file the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(file.size(), records.size());
    EXPECT_TRUE(testsupport::BytesEqual(records, std::string_view(file).substr(file.size() - records.size())));
    // The word before the records counts them.
    const std::size_t countAt = file.size() - records.size() - 2;
    // The casts to unsigned char keep bytes from 80 upwards from turning negative, and the shift
    // binds tighter than the "|", so the high byte is moved up before the two are joined.
    EXPECT_EQ(static_cast<unsigned char>(file[countAt]) | static_cast<unsigned char>(file[countAt + 1]) << 8,
              static_cast<int>(compiler->Modules().size()));
}

}  // namespace
