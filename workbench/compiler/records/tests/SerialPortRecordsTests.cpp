// Bodies of the symbols that drive a serial port: type 1 and types 500-599.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/CompilerStrings.h"

using namespace compilertest;

namespace {

// The line settings of the default port: slot "1", 9600 baud, 8 data bits, 1 stop bit, "N".
constexpr const char* kDefaultHeader = "00 80 25 00 00 08 00 4E 00 00 00 00";
// The fixed end of a type 500-599 body.
constexpr const char* kDeviceTail = "00 00 00 00 00 FE 01 00 01 00";

// Compares the bytes written for symbols owned by a serial port: types 500-599 through
// EmitType5xx, type 1 through EmitSerialPort. Both bodies open with the same 12 bytes of line
// settings. A device body goes on with an input count, command texts and a fixed tail; a type-1
// body with send texts, responses, a parameter text and routing. Numbers are little-endian, so 80
// 25 00 00 is 0x2580, or 9600. Tests bind signals and set texts before a body is emitted, since
// both decide what is written.
class SerialPortRecordsTest : public CompilerTest {
protected:
    // A device symbol of the type with `inputs` inputs carrying `own` own parameters each.
    CLogicModule_T* Device(int type, int inputs, int own, const PortSettings& settings = {})
    {
        SymbolShape shape = Positions(inputs, 0);
        for (int p = 0; p < inputs; ++p) {
            shape.inputOwn[p] = own;
        }
        return AddOwned(AddPort(settings), type, "device", shape);
    }

    // A type-1 symbol: inputs 0-5 and outputs 0-6 but 4, each with one own parameter, and
    // parameter 0.
    CLogicModule_T* PortSymbol(const std::string& name = "port")
    {
        SymbolShape shape = Positions(6, 0, 1);
        shape.outputs = {0, 1, 2, 3, 5, 6};
        for (int p = 0; p < 7; ++p) {
            shape.inputOwn[p] = 1;
            shape.outputOwn[p] = 1;
        }
        CLogicModule_T* s = AddOwned(AddPort({}), 1, name, shape);
        s->Parameters[0]->Value = "";
        return s;
    }

    CLogicModule_T* Reader(const std::string& name = "r")
    {
        CLogicModule_T* reader = AddLogic(3, name, Positions(3, 0));
        // The place in `numbered` gives the module number: the first reader is module 1 in the
        // routing words of the type-1 bodies.
        numbered.push_back(reader);
        return reader;
    }

    static std::string DeviceBody(const std::string& header, const std::string& inputs)
    {
        return header + " | " + inputs + " | " + kDeviceTail;
    }
};

TEST_F(SerialPortRecordsTest, TheDeviceRecordOfAPortInSlot2)
{
    PortSettings settings;
    settings.slot = "2";
    CLogicModule_T* s = Device(512, 1, 2, settings);
    Drive(s->Inputs[0], "Volume");
    // A12 loses its A and leaves the head 12; with *7 and the suffix $ this makes 12*7$, five
    // bytes behind the length word 05 00.
    SetOwn(s->Inputs[0], {"A12", "7"});
    EXPECT_TRUE(testsupport::BytesEqual(
        HexBytes(
            "01 | 01 80 25 00 00 08 00 4E 00 00 00 00 | 01 00 | 05 00 31 32 2A 37 24 | 00 00 00 00 00 FE 01 00 01 00"),
        EmitRecord(s)));
    EXPECT_TRUE(lastDiagnostics.empty());
}

// The header holds the slot less one, the baud rate in four bytes, data bits, stop code, parity's
// first character, two zero bytes, the standard's code and a zero byte. Stop texts 1, 1.5 and 2
// give 0, 1 and 2; (RS232), RS422 and RS485 give 0, 1 and 2. Slot 0 less one is -1, which one byte
// holds as FF.
TEST_F(SerialPortRecordsTest, PortHeaders)
{
    const auto port = [&](const PortSettings& settings) {
        return [this, settings] { return Device(500, 0, 0, settings); };
    };
    PortSettings rs485;
    rs485.stop = "1.5";
    rs485.commStd = "RS485";
    PortSettings rs422;
    rs422.slot = "3";
    rs422.band = "115200";
    rs422.data = "7";
    rs422.stop = "2";
    rs422.parity = "Even";
    rs422.commStd = "RS422";
    PortSettings odd;
    odd.stop = "3";  // an unknown stop text repeats the data bits
    odd.data = "$8";
    odd.commStd = "RS232";  // without the parentheses: no known standard
    PortSettings slot0;
    slot0.slot = "0";
    ExpectBodies(
        &Compile_T::EmitType5xx,
        {
            {"9600 baud, 8N1, (RS232)", port({}), DeviceBody(kDefaultHeader, "00 00")},
            {"stop 1.5 and RS485", port(rs485), DeviceBody("00 80 25 00 00 08 01 4E 00 00 02 00", "00 00")},
            {"slot 3, 115200, 7 data bits, stop 2, RS422, parity's first character", port(rs422),
             DeviceBody("02 00 C2 01 00 07 02 45 00 00 01 00", "00 00")},
            {"unknown stop and standard texts", port(odd), DeviceBody("00 80 25 00 00 08 08 4E 00 00 00 00", "00 00")},
            {"slot 0 gives FF", port(slot0), DeviceBody("FF 80 25 00 00 08 00 4E 00 00 00 00", "00 00")},
        });
}

// The first own parameter is the head; each later one adds head, *, value and suffix. A leading A
// or a is dropped and gives the suffix $, V or v is dropped and gives %, a leading digit stays and
// gives !, and the other first characters tried here stay without a suffix. V3 with 1 and 2 thus
// gives 3*1%3*2%, eight bytes.
TEST_F(SerialPortRecordsTest, DeviceCommands)
{
    // The inner closure holds a view of the list, not the strings, which live until the end of the
    // statement that made them; the rows are therefore written inside the ExpectBodies call.
    const auto device = [&](std::initializer_list<std::string> own) {
        return [this, own] {
            CLogicModule_T* s = Device(550, 1, static_cast<int>(own.size()));
            Drive(s->Inputs[0], "Cmd");
            SetOwn(s->Inputs[0], own);
            return s;
        };
    };
    ExpectBodies(
        &Compile_T::EmitType5xx,
        {
            {"A12, 7", device({"A12", "7"}), DeviceBody(kDefaultHeader, "01 00 | 05 00 31 32 2A 37 24")},
            {"V3, 1, 2", device({"V3", "1", "2"}), DeviceBody(kDefaultHeader, "01 00 | 08 00 33 2A 31 25 33 2A 32 25")},
            {"5, 9", device({"5", "9"}), DeviceBody(kDefaultHeader, "01 00 | 04 00 35 2A 39 21")},
            {"q, 9", device({"q", "9"}), DeviceBody(kDefaultHeader, "01 00 | 03 00 71 2A 39")},
            {"a lower-case a marks the suffix too", device({"a1", "2"}),
             DeviceBody(kDefaultHeader, "01 00 | 04 00 31 2A 32 24")},
            {"v alone leaves an empty head", device({"v", "2", ""}),
             DeviceBody(kDefaultHeader, "01 00 | 05 00 2A 32 25 2A 25")},
            {"escapes are not read", device({"\\n", "x"}), DeviceBody(kDefaultHeader, "01 00 | 04 00 5C 6E 2A 78")},
        });
}

TEST_F(SerialPortRecordsTest, DeviceInputsWithoutACommand)
{
    ExpectBodies(&Compile_T::EmitType5xx,
                 {
                     {"inputs below the last driven one without signal, drivers, parameters or head",
                      [&] {
                          // The count is the highest driven position plus one, here 5, and an
                          // input below it without a command writes the length 00 00. Input 3 is
                          // the one tied to 1, yet the tail still ends in FE 01 00 01 00, because
                          // it does not depend on the inputs.
                          CLogicModule_T* s = Device(599, 5, 2);
                          Bind(s->Inputs[1], "Nobody");  // no driver
                          Drive(s->Inputs[2], "B");      // empty first parameter
                          SetOwn(s->Inputs[2], {"", "1"});
                          Drive(s->Inputs[4], "C");
                          SetOwn(s->Inputs[4], {"7", "8"});
                          Bind(s->Inputs[3], "1");  // a constant has no driver
                          return s;
                      },
                      DeviceBody(kDefaultHeader, "05 00 | 00 00 | 00 00 | 00 00 | 00 00 | 04 00 37 2A 38 21")},
                     {"fewer than two own parameters",
                      [&] {
                          CLogicModule_T* s = Device(501, 1, 1);
                          Drive(s->Inputs[0], "A");
                          SetOwn(s->Inputs[0], {"A1"});
                          return s;
                      },
                      DeviceBody(kDefaultHeader, "01 00 | 00 00")},
                     {"a commented-out driven input does not count",
                      [&] {
                          CLogicModule_T* s = Device(501, 2, 2);
                          Drive(s->Inputs[0], "A");
                          SetOwn(s->Inputs[0], {"1", "2"});
                          Drive(s->Inputs[1], "B");
                          SetOwn(s->Inputs[1], {"3", "4"});
                          // Without this the count would be 2 and a second entry 3*4! would
                          // follow.
                          s->Inputs[1]->SetCommentOut(true);
                          return s;
                      },
                      DeviceBody(kDefaultHeader, "01 00 | 04 00 31 2A 32 21")},
                     {"an empty position below the count has no entry",
                      [&] {
                          SymbolShape shape;
                          // The count 3 comes from position 2, but two entries follow: 00 00 for
                          // input 0 and 1*2! for input 2. The count is therefore not the number of
                          // entries.
                          shape.inputs = {0, 2};
                          shape.inputOwn = {{0, 2}, {2, 2}};
                          CLogicModule_T* s = AddOwned(AddPort({}), 520, "gap", shape);
                          Drive(s->Inputs[2], "A");
                          SetOwn(s->Inputs[2], {"1", "2"});
                          return s;
                      },
                      DeviceBody(kDefaultHeader, "03 00 | 00 00 | 04 00 31 2A 32 21")},
                 });
}

// The send texts are those of inputs 4 and 5; their count is the highest bound input plus one,
// less 4, so input 5 gives 2 and input 3 gives 0. Responses of outputs 2, 3, 5 and 6 follow, then
// parameter 0, the routing, and the inputs tied to 1 (FE) and to 0 (FD). In the routing, output 0
// is 0 and outputs 2, 5 and 6 are their position less 4: -2 (FE FF), 1 and 2.
TEST_F(SerialPortRecordsTest, Type1Bodies)
{
    ExpectBodies(
        &Compile_T::EmitSerialPort,
        {
            {"no bound input", [&] { return PortSymbol(); },
             std::string(kDefaultHeader) + " | 00 00 | 00 | 00 00 | 00 00 00 00 00 00 00 00 | 00 00"},
            {"input 5 tied to 1 with the text AT\\r",
             [&] {
                 CLogicModule_T* s = PortSymbol();
                 // A constant counts as a signal here, unlike in the device bodies: input 5 sends
                 // its text and is also listed under FE. The \r comes out as 72 72, not 0D, and
                 // input 4 below it writes an empty text.
                 Bind(s->Inputs[5], "1");
                 SetOwn(s->Inputs[5], {"AT\\r"});
                 return s;
             },
             std::string(kDefaultHeader) + " | 02 00 | 00 00 | 04 00 41 54 72 72 | 00 | 00 00 | 00 00 00 00 00 00 00 "
                                           "00 | 00 00 | FE 01 00 05 00"},
            {"status, responses, the parameter command and the routing",
             [&] {
                 CLogicModule_T* s = PortSymbol();
                 Drive(s->Inputs[0], "Open");
                 Bind(s->Inputs[1], "0");
                 Drive(s->Inputs[4], "Send");
                 SetOwn(s->Inputs[4], {"PWR\\n"});
                 CLogicModule_T* r = Reader();
                 Wire(s, 0, r, 0, "Online");
                 Wire(s, 2, r, 1, "Ok");
                 SetOwn(s->Outputs[2], {"OK"});
                 // Bound but read by no symbol, output 3 writes 00 00 instead of its text NO and
                 // gets no routing entry.
                 Bind(s->Outputs[3], "Unread");
                 SetOwn(s->Outputs[3], {"NO"});
                 Wire(s, 6, r, 2, "Err");
                 SetOwn(s->Outputs[6], {"E\\x52R"});
                 s->Parameters[0]->Value = "Q\\t";
                 return s;
             },
             std::string(kDefaultHeader) +
                 " | 01 00 | 05 00 50 57 52 0D 0A"                  // L = 5: one send command, input 4
                 " | 01 | 01 00"                                    // output 0 bound; K = 7 less 6 input slots
                 " | 02 00 4F 4B | 00 00 | 00 00 | 03 00 45 52 52"  // outputs 2, 3, 5, 6 (4 is empty)
                 " | 02 00 51 09"                                   // parameter 0
                 " | 00 00 01 00 01 00 00 00 | FE FF 01 00 01 00 01 00 | 02 00 01 00 01 00 02 00"
                 " | FD 01 00 01 00"},
            {"a commented-out input takes no part; send inputs without signal or text write 00 00",
             [&] {
                 CLogicModule_T* s = PortSymbol();
                 Drive(s->Inputs[5], "Late");
                 SetOwn(s->Inputs[5], {"X"});
                 s->Inputs[5]->SetCommentOut(true);
                 Bind(s->Inputs[3], "1");
                 Drive(s->Inputs[2], "Two");
                 return s;
             },
             std::string(kDefaultHeader) + " | 00 00 | 00 | 00 00 | 00 00 00 00 00 00 00 00 | 00 00 | FE 01 00 03 00"},
            {"send inputs 4 without signal; responses of used outputs without text",
             [&] {
                 CLogicModule_T* s = PortSymbol();
                 Drive(s->Inputs[5], "Late");
                 SetOwn(s->Inputs[4], {"unused"});
                 // Output 0 is unbound, yet the byte after the send texts is 01: a bound output 1
                 // sets it too. Output 5 is the highest in use, so K is 6 less 6, or 0.
                 Bind(s->Outputs[1], "Unread");
                 Wire(s, 5, Reader(), 0, "Five");
                 return s;
             },
             std::string(kDefaultHeader) +
                 " | 02 00 | 00 00 | 00 00 | 01 | 00 00 | 00 00 00 00 00 00 00 00 | 00 00 | 01 00 01 00 01 00 00 00"},
        });
}

// The missing parity is recorded and emitting goes on: the parity byte is 00 and the remaining
// bytes are written as usual.
TEST_F(SerialPortRecordsTest, AnEmptyParityIsAnErrorOfTheSymbolAndTheRecordIsComplete)
{
    PortSettings settings;
    settings.parity = "";
    CLogicModule_T* s = Device(510, 0, 0, settings);
    s->Name = "amp";
    const std::string record = EmitRecord(s);
    EXPECT_TRUE(testsupport::BytesEqual(
        HexBytes(std::string("01 | 00 80 25 00 00 08 00 00 00 00 00 00 | 00 00 | ") + kDeviceTail), record));
    EXPECT_EQ(lastDiagnostics, std::vector<int>{kDiagNoParity});
    EXPECT_EQ(Lines(errors), std::vector<std::string>{"[Error]   amp(Module) is on a serial port without parity"});
    EXPECT_EQ(progress.Label(TCompileLabel::Errors), "1");
}

// Slot, baud rate and data bits must be numbers, or EConvertError is raised; unknown stop and
// standard texts have fallbacks instead, as PortHeaders shows. An owner that is no serial port, a
// text too long for its length word, and a type-1 symbol without its needed output or parameter
// raise EDamagedProject.
TEST_F(SerialPortRecordsTest, WhatEndsTheRun)
{
    PortSettings badSlot;
    badSlot.slot = "x";
    PortSettings noBaud;
    noBaud.band = "";
    PortSettings badData;
    badData.data = "eight";
    for (const PortSettings& settings : {badSlot, noBaud, badData}) {
        EXPECT_THROW(EmitBody(&Compile_T::EmitType5xx, Device(500, 0, 0, settings)), platform::text::EConvertError);
    }
    EXPECT_THROW(EmitBody(&Compile_T::EmitType5xx, AddLogic(500, "inProgram")), EDamagedProject);
    // A command longer than its count word can say.
    CLogicModule_T* longDevice = Device(500, 1, 2);
    Drive(longDevice->Inputs[0], "Long");
    // Head, *, 65536 digits and ! make 65539 bytes, and a 16-bit length ends at 65535.
    SetOwn(longDevice->Inputs[0], {"1", std::string(0x10000, '7')});
    EXPECT_THROW(EmitBody(&Compile_T::EmitType5xx, longDevice), EDamagedProject);
    CLogicModule_T* longPort = PortSymbol("longPort");
    std::string lines;
    // 32768 times the two bytes 0D 0A is 65536, one past the limit.
    for (int i = 0; i < 0x8000; ++i) {
        lines += "\\n";  // two bytes each once read
    }
    longPort->Parameters[0]->Value = lines;
    EXPECT_THROW(EmitBody(&Compile_T::EmitSerialPort, longPort), EDamagedProject);
    longPort->Parameters[0]->Value = std::string(0xFFFF, 'a');
    const std::string body = EmitBody(&Compile_T::EmitSerialPort, longPort);
    // Header, send count, flag byte, K, four empty responses, the parameter's length and its text:
    // 65562 bytes, so with nothing bound neither routing nor input lists follow.
    EXPECT_EQ(body.size(), 12u + 2 + 1 + 2 + 8 + 2 + 0xFFFF);
    EXPECT_THROW(EmitBody(&Compile_T::EmitSerialPort, AddOwned(AddCard(1), 1, "onCard")), EDamagedProject);
    // A type-1 symbol needs outputs 0 and 1 and its parameter 0.
    EXPECT_THROW(EmitBody(&Compile_T::EmitSerialPort, AddOwned(AddPort({}), 1, "oneOutput", Positions(1, 1, 1))),
                 EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitSerialPort, AddOwned(AddPort({}), 1, "noParameter", Positions(1, 2, 0))),
                 EDamagedProject);
}

}  // namespace
