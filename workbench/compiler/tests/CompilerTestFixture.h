#pragma once

// A project without any window for the compiler's tests: symbols built from small generated
// definitions (positions with gaps, signal types, own parameters of inputs and outputs), signals
// bound by hand as the signal code binds them, device symbols owned by a stand-in device or by
// real cards, ports and network objects, a host view built directly, and a recording stand-in for
// the compile dialog.

#include "platform/ui/StringTable.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/compiler/Compile.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The run state a test sets up to drive one step of a run on its own.
class TCompileProbe {
public:
    static LogicModule_vector& Modules(Compile_T& compiler) { return compiler.m_Modules; }
    static WirelessReceivers_T& Receivers(Compile_T& compiler) { return compiler.m_Receivers; }
    static TCompileHostView& HostView(Compile_T& compiler) { return compiler.m_HostView; }
    static std::unordered_map<const CLogicModule_T*, unsigned>& ModuleNumbers(Compile_T& compiler)
    {
        return compiler.m_ModuleNumbers;
    }
};

namespace compilertest {

// Records what a run shows, from whatever thread it is called.
class RecordingProgress : public TCompileProgress {
public:
    void ShowLabel(TCompileLabel label, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Labels[static_cast<std::size_t>(label)] = text;
        m_Shown[static_cast<std::size_t>(label)] = true;
        if (label == TCompileLabel::StatusShow) {
            m_Statuses.push_back(text);
        }
        m_Events.push_back("label");
    }
    void EnableButton() override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back("enable");
    }
    void CompileFinished() override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back("finished");
    }

    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Labels = {};
        m_Shown = {};
        m_Statuses.clear();
        m_Events.clear();
    }

    std::string Label(TCompileLabel label) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Labels[static_cast<std::size_t>(label)];
    }
    bool WasShown(TCompileLabel label) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Shown[static_cast<std::size_t>(label)];
    }
    bool AnyLabelShown() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return std::find(m_Shown.begin(), m_Shown.end(), true) != m_Shown.end();
    }
    std::vector<std::string> Statuses() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Statuses;
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }

private:
    mutable std::mutex m_Mutex;
    std::array<std::string, 5> m_Labels;
    std::array<bool, 5> m_Shown{};
    std::vector<std::string> m_Statuses;
    std::vector<std::string> m_Events;
};

// A device object that owns symbols in the tests; the compiler only asks whether a symbol has one.
class StandInDevice : public CBase_T {
public:
    StandInDevice() = default;
};

// A card in a host slot: the emitters read its slot number.
class FixtureCard : public CInterObject_T {
public:
    FixtureCard(int slot, int type, int id)
    {
        m_Slot = slot;
        m_Type = type;
        m_ID = id;
    }
};

// A network object: the emitters read its NetID.
class FixtureNetObject : public CNetObject_T {
public:
    FixtureNetObject(int netId, int type, int id)
    {
        m_NetID = netId;
        m_Type = type;
        m_ID = id;
    }
};

// The texts of a port as its "SubObject" element holds them.
struct PortSettings {
    std::string slot = "1";
    std::string band = "9600";
    std::string data = "8";
    std::string stop = "1";
    std::string parity = "N";
    std::string commStd = "(RS232)";
    int type = 0;  // 0 serial, 1 infrared, 2 RF
    std::string rf;
};

// The inputs and outputs of a generated definition, by position (positions not listed stay empty),
// and the number of symbol parameters (integers, default "0"). Inputs have signal type 3 unless
// `inputTypes` names another for their position; an input or output gets as many own parameters
// (texts, default empty) as `inputOwn` / `outputOwn` give for its position.
struct SymbolShape {
    std::vector<int> inputs;
    std::vector<int> outputs;
    int parameters = 0;
    std::map<int, int> inputTypes;
    std::map<int, int> inputOwn;
    std::map<int, int> outputOwn;
};

inline SymbolShape Positions(int inputs, int outputs, int parameters = 0)
{
    SymbolShape shape;
    for (int i = 0; i < inputs; ++i) {
        shape.inputs.push_back(i);
    }
    for (int i = 0; i < outputs; ++i) {
        shape.outputs.push_back(i);
    }
    shape.parameters = parameters;
    return shape;
}

// One "IO" element: its own parameters are text parameters with an empty default.
inline std::string FieldElement(int position, const char* base, int signalType, int ownParameters)
{
    std::string text = "<IO StartPos=\"" + std::to_string(position) + "\" BaseStr=\"" + base + "\" SignalType=\"" +
                       std::to_string(signalType) + "\"";
    if (ownParameters <= 0) {
        return text + "/>\r\n";
    }
    text += ">\r\n";
    for (int i = 0; i < ownParameters; ++i) {
        text += "<Parameter DataType=\"0\" IsCanBeNull=\"1\" DefaultValue=\"\"/>\r\n";
    }
    return text + "</IO>\r\n";
}

inline int ValueAt(const std::map<int, int>& values, int position, int otherwise)
{
    const auto found = values.find(position);
    return found != values.end() ? found->second : otherwise;
}

inline std::string Definition(int type, const SymbolShape& shape)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<Module ID=\"" + std::to_string(type) + "\" Caption=\"T" +
                       std::to_string(type) + "\">\r\n<IOS>\r\n<Inputs>\r\n";
    for (const int p : shape.inputs) {
        text += FieldElement(p, "In", ValueAt(shape.inputTypes, p, 3), ValueAt(shape.inputOwn, p, 0));
    }
    text += "</Inputs>\r\n<Outputs>\r\n";
    for (const int p : shape.outputs) {
        text += FieldElement(p, "Out", 3, ValueAt(shape.outputOwn, p, 0));
    }
    text += "</Outputs>\r\n</IOS>\r\n";
    if (shape.parameters > 0) {
        text += "<Parameters>\r\n";
        for (int i = 0; i < shape.parameters; ++i) {
            text += "<Parameter DataType=\"2\" StartPos=\"" + std::to_string(i) + "\" DefaultValue=\"0\"/>\r\n";
        }
        text += "</Parameters>\r\n";
    }
    return text + "</Module>\r\n";
}

inline std::vector<std::string> Lines(const std::vector<TErrors*>& records)
{
    std::vector<std::string> lines;
    for (const TErrors* record : records) {
        lines.push_back(FormatText(*record));
    }
    return lines;
}

inline std::vector<int> Codes(const std::vector<TErrors*>& records)
{
    std::vector<int> codes;
    for (const TErrors* record : records) {
        codes.push_back(record->Code);
    }
    return codes;
}

// Bytes from a list of byte values, for expected file contents.
inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<char>(v & 0xFF));
    }
    return bytes;
}

// Bytes from hexadecimal text as a file dump shows them: pairs of digits; blanks and "|" between
// them are ignored ("01 | 80 25").
inline std::string HexBytes(std::string_view text)
{
    std::string bytes;
    int high = -1;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            EXPECT_TRUE(c == ' ' || c == '|') << "not hexadecimal: '" << c << "'";
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    EXPECT_LT(high, 0) << "odd number of digits in " << text;
    return bytes;
}

// One row of a record table: what it shows, how its symbol is built (in a fresh project), and the
// body the emitter must write, as hexadecimal text.
struct BodyRow {
    std::string what;
    std::function<CLogicModule_T*()> build;
    std::string expected;
};

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadQuendralStrings();
        LoadCompilerStrings();
        project = std::make_unique<CProject_T>();
        g_pProject = project.get();
    }

    void TearDown() override
    {
        deviceSymbols.clear();  // they go before the project that owns their signals
        devices.clear();
        ClearErrors();
        g_pProject = nullptr;
        project.reset();
    }

    void ClearErrors()
    {
        for (TErrors* record : errors) {
            delete record;
        }
        errors.clear();
    }

    // A symbol of the type, named, in the logic program (owned by the project).
    CLogicModule_T* AddLogic(int type, const std::string& name, const SymbolShape& shape = Positions(1, 1))
    {
        CLogicModule_T* symbol = Build(type, name, shape).release();
        if (symbol != nullptr) {
            project->LogicModules.push_back(symbol);
        }
        return symbol;
    }

    // A symbol of the type owned by a (stand-in) device object.
    CLogicModule_T* AddDevice(int type, const std::string& name, const SymbolShape& shape = Positions(1, 1))
    {
        std::unique_ptr<CLogicModule_T> symbol = Build(type, name, shape);
        if (symbol == nullptr) {
            return nullptr;
        }
        symbol->OwnerDevice = &device;
        deviceSymbols.push_back(std::move(symbol));
        return deviceSymbols.back().get();
    }

    // A symbol of the type owned by the device object.
    CLogicModule_T* AddOwned(CBase_T* owner, int type, const std::string& name,
                             const SymbolShape& shape = Positions(1, 1))
    {
        CLogicModule_T* symbol = AddDevice(type, name, shape);
        if (symbol != nullptr) {
            symbol->OwnerDevice = owner;
        }
        return symbol;
    }

    // A card in the slot.
    CInterObject_T* AddCard(int slot, int type = 2, int id = 0)
    {
        devices.push_back(std::make_unique<FixtureCard>(slot, type, id));
        return static_cast<CInterObject_T*>(devices.back().get());
    }

    // A network object with the NetID.
    CNetObject_T* AddNetObject(int netId, int type = 2, int id = 1)
    {
        devices.push_back(std::make_unique<FixtureNetObject>(netId, type, id));
        return static_cast<CNetObject_T*>(devices.back().get());
    }

    // A port read from its "SubObject" element, as a project file gives it; it belongs to the card
    // or network object when one is given.
    CInterSubCom_T* AddPort(const PortSettings& settings, CInterObject_T* card = nullptr,
                            CNetObject_T* netObject = nullptr)
    {
        const std::string element = "<SubObject ID=\"1\" type=\"" + std::to_string(settings.type) + "\" slot=\"" +
                                    settings.slot + "\" Band=\"" + settings.band + "\" Data=\"" + settings.data +
                                    "\" Stop=\"" + settings.stop + "\" Parity=\"" + settings.parity + "\" CommStd=\"" +
                                    settings.commStd + "\" RF=\"" + settings.rf + "\"/>";
        platform::xml::XmlDocument doc;
        auto port = std::make_unique<CInterSubCom_T>();
        EXPECT_TRUE(doc.LoadFromText(element) && doc.FindElem("SubObject") && port->Load(&doc)) << element;
        port->SetOwnerCard(card);
        port->SetOwnerNetObject(netObject);
        devices.push_back(std::move(port));
        return static_cast<CInterSubCom_T*>(devices.back().get());
    }

    // Sets the values of the field's own parameters, first to last.
    static void SetOwn(CIO_T* field, std::initializer_list<std::string> values)
    {
        ASSERT_GE(field->Parameters.size(), values.size());
        std::size_t i = 0;
        for (const std::string& value : values) {
            field->Parameters[i++]->Value = value;
        }
    }

    // The code text of an infrared function input: the limit text of its first own parameter.
    static void SetCode(CIO_T* input, const std::string& code)
    {
        ASSERT_FALSE(input->Parameters.empty());
        input->Parameters[0]->Description->MaxValue = code;
    }

    // Binds the input to the signal and gives the signal a driver (the output of a source symbol
    // in the logic program).
    CSignal_T* Drive(CIO_T* input, const std::string& name)
    {
        Bind(AddLogic(3, "drives " + name, Positions(0, 1))->Outputs[0], name);
        return Bind(input, name);
    }

    // The body an emitter writes for the symbol, the listed symbols numbered 1, 2, ... first.
    std::string EmitBody(Compile_T::Emitter emitter, CLogicModule_T* symbol,
                         std::initializer_list<CLogicModule_T*> numbered = {})
    {
        auto compiler = MakeCompiler(Host(0));
        TCompileProbe::Modules(*compiler) = numbered;
        compiler->NumberModules();
        ((*compiler).*emitter)(symbol);
        lastDiagnostics = Codes(errors);
        return compiler->Stream().Bytes();
    }

    // The whole module record (record byte and body), the listed symbols numbered 1, 2, ... first.
    std::string EmitRecord(CLogicModule_T* symbol, std::initializer_list<CLogicModule_T*> numbered = {})
    {
        auto compiler = MakeCompiler(Host(0));
        TCompileProbe::Modules(*compiler) = numbered;
        compiler->NumberModules();
        compiler->WriteModuleRecord(symbol);
        lastDiagnostics = Codes(errors);
        return compiler->Stream().Bytes();
    }

    // Each row in a fresh project: the symbols a row appends to `numbered` get the module numbers
    // 1, 2, ... in that order, then the emitter writes the row's symbol.
    void ExpectBodies(Compile_T::Emitter emitter, const std::vector<BodyRow>& rows)
    {
        for (const BodyRow& row : rows) {
            SCOPED_TRACE(row.what);
            ResetProject();
            numbered.clear();
            CLogicModule_T* symbol = row.build();
            ASSERT_NE(symbol, nullptr);
            auto compiler = MakeCompiler(Host(0));
            TCompileProbe::Modules(*compiler) = numbered;
            compiler->NumberModules();
            ((*compiler).*emitter)(symbol);
            EXPECT_TRUE(testsupport::BytesEqual(HexBytes(row.expected), compiler->Stream().Bytes()));
            EXPECT_TRUE(errors.empty());
        }
    }

    // Starts again with an empty project (for the rows of a table test).
    void ResetProject()
    {
        CompilerTest::TearDown();
        CompilerTest::SetUp();
        lastDiagnostics.clear();
    }

    // Binds the field to the project's signal of that name (made when missing), as the signal code
    // does: an input joins the signal's targets, an output its drivers.
    CSignal_T* Bind(CIO_T* field, const std::string& name)
    {
        CSignal_T* signal = nullptr;
        for (CSignal_T* s : project->Signals) {
            if (s->Name == name) {
                signal = s;
            }
        }
        if (signal == nullptr) {
            signal = new CSignal_T(name, 3);
            project->Signals.push_back(signal);
        }
        field->Signal = signal;
        if (field->IsInput()) {
            signal->AddTarget(field);
        } else {
            signal->AddDriver(field);
        }
        return signal;
    }

    // A signal with no field at all.
    CSignal_T* AddSignal(const std::string& name)
    {
        auto* signal = new CSignal_T(name, 0);
        project->Signals.push_back(signal);
        return signal;
    }

    // Connects output o of `from` to input i of `to` through a signal of that name.
    CSignal_T* Wire(CLogicModule_T* from, int o, CLogicModule_T* to, int i, const std::string& name)
    {
        Bind(from->Outputs.at(o), name);
        return Bind(to->Inputs.at(i), name);
    }

    // A compiler over the project with the given host view, recording into `progress` and `errors`.
    // The host view also lists the device symbols made so far with what their records read of their
    // owners, as ReadHostView does for the symbols it finds.
    std::unique_ptr<Compile_T> MakeCompiler(std::optional<TCompileHostView> host)
    {
        auto compiler = std::make_unique<Compile_T>(&progress, project.get(), &errors);
        compiler->SetHostReader([this, host](const CProject_T&) {
            return host ? std::optional<TCompileHostView>(WithOwners(*host)) : std::nullopt;
        });
        TCompileProbe::HostView(*compiler) = WithOwners(host.value_or(Host(0)));
        return compiler;
    }

    // The view with every device symbol made so far listed with its owner's view.
    TCompileHostView WithOwners(TCompileHostView host) const
    {
        for (const auto& symbol : deviceSymbols) {
            if (symbol->OwnerDevice != nullptr) {
                host.Owners.emplace(symbol.get(), ReadOwnerView(*symbol->OwnerDevice));
            }
        }
        return host;
    }

    // Lists the device symbols made since the compiler was.
    void SeeOwners(Compile_T& compiler) const
    {
        TCompileHostView& view = TCompileProbe::HostView(compiler);
        view = WithOwners(std::move(view));
    }

    static TCompileHostView Host(int type)
    {
        TCompileHostView host;
        host.ID = type;
        return host;
    }

    testsupport::TempDataFolder folder;
    std::unique_ptr<CProject_T> project;
    StandInDevice device;
    std::vector<std::unique_ptr<CLogicModule_T>> deviceSymbols;
    std::vector<std::unique_ptr<CBase_T>> devices;  // cards, ports and network objects
    std::vector<int> lastDiagnostics;               // the codes in the error list after EmitBody
    LogicModule_vector numbered;                    // module numbers 1, 2, ... of a table row
    std::vector<TErrors*> errors;
    RecordingProgress progress;

private:
    std::unique_ptr<CLogicModule_T> Build(int type, const std::string& name, const SymbolShape& shape)
    {
        const std::string definition = Definition(type, shape);
        std::string& path = m_Definitions[definition];
        if (path.empty()) {
            path = folder.WriteFile("LogicModules/Logic3" + std::to_string(++m_Files) + ".CMX", definition);
        }
        std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::Create(project.get(), path);
        if (symbol == nullptr) {
            ADD_FAILURE() << "definition refused for type " << type;
            return nullptr;
        }
        symbol->Name = name;
        return symbol;
    }

    int m_Files = 0;
    std::map<std::string, std::string> m_Definitions;  // definition text to its file
};

}  // namespace compilertest
