#pragma once

// A project without any window for the compiler's tests: symbols built from small generated
// definitions, signals bound by hand as the signal code binds them, device symbols owned by a
// stand-in device, a host view built directly, and a recording stand-in for the compile dialog.

#include "platform/ui/StringTable.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/compiler/Compile.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

// The inputs and outputs of a generated definition, by position (positions not listed stay empty),
// and the number of symbol parameters (integers, default "0").
struct SymbolShape {
    std::vector<int> inputs;
    std::vector<int> outputs;
    int parameters = 0;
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

inline std::string Definition(int type, const SymbolShape& shape)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<Module ID=\"" + std::to_string(type) + "\" Caption=\"T" +
                       std::to_string(type) + "\">\r\n<IOS>\r\n<Inputs>\r\n";
    for (const int p : shape.inputs) {
        text += "<IO StartPos=\"" + std::to_string(p) + "\" BaseStr=\"In\" SignalType=\"3\"/>\r\n";
    }
    text += "</Inputs>\r\n<Outputs>\r\n";
    for (const int p : shape.outputs) {
        text += "<IO StartPos=\"" + std::to_string(p) + "\" BaseStr=\"Out\" SignalType=\"3\"/>\r\n";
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
    std::unique_ptr<Compile_T> MakeCompiler(std::optional<TCompileHostView> host)
    {
        auto compiler = std::make_unique<Compile_T>(&progress, project.get(), &errors);
        compiler->SetHostReader([host](const CProject_T&) { return host; });
        return compiler;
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
