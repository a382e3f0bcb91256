#pragma once

// Helpers for the tests of the parameter-carrying logic record bodies: bodies written by the
// emitter the dispatch picks for a symbol, expected bytes as hexadecimal text, own parameter
// texts of inputs and outputs, and tables of cases that each start from an empty project.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include <functional>
#include <string_view>

namespace compilertest {

// The bytes of a text of hexadecimal pairs ("86 00 01"); blanks and "|" separate them.
inline std::string Hex(std::string_view text)
{
    return HexBytes(text);
}

// One row of a body table: what it shows, how the symbol is made, the body expected (hex) and the
// diagnostic lines expected.
struct BodyCase {
    const char* what;
    std::function<CLogicModule_T*()> build;
    const char* body;
    std::vector<std::string> lines = {};
};

class LogicRecordTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        compiler = MakeCompiler(Host(0));
    }

    void TearDown() override
    {
        compiler.reset();
        CompilerTest::TearDown();
    }

    // An empty project, no diagnostics and a new compiler, for the next row of a table.
    void Fresh()
    {
        compiler.reset();
        deviceSymbols.clear();
        ClearErrors();
        g_pProject = nullptr;
        project = std::make_unique<CProject_T>();
        g_pProject = project.get();
        progress.Reset();
        compiler = MakeCompiler(Host(0));
    }

    // The symbols get the module numbers 1, 2, ... in the order given.
    void Number(std::initializer_list<CLogicModule_T*> symbols)
    {
        TCompileProbe::Modules(*compiler) = symbols;
        compiler->NumberModules();
    }

    // The body that the emitter of the symbol's dispatch code writes.
    std::string Body(CLogicModule_T* symbol)
    {
        SeeOwners(*compiler);
        const Compile_T::Emitter emitter = Compile_T::EmitterFor(symbol, compiler->IsDeviceSymbol(symbol));
        if (emitter == nullptr) {
            ADD_FAILURE() << "no emitter for type " << symbol->ID;
            return {};
        }
        const std::size_t before = compiler->Stream().Size();
        (compiler.get()->*emitter)(symbol);
        return compiler->Stream().Bytes().substr(before);
    }

    static void SetParameter(CLogicModule_T* symbol, std::size_t position, const std::string& text)
    {
        symbol->Parameters.at(position)->Value = text;
    }

    // The field's own parameters become exactly these texts.
    static void SetOwnTexts(CIO_T* field, const std::vector<std::string>& texts)
    {
        while (field->Parameters.size() > texts.size()) {
            delete field->Parameters.back();
            field->Parameters.pop_back();
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i == field->Parameters.size()) {
                auto* parameter = new CData_T(field);
                parameter->Index = static_cast<int>(i);
                field->Parameters.push_back(parameter);
            }
            field->Parameters[i]->Value = texts[i];
        }
    }

    // A symbol whose outputs drive the signals given, so inputs bound to them are driven.
    void Drive(std::initializer_list<std::string> names)
    {
        CLogicModule_T* source = AddLogic(12, "driver", Positions(0, static_cast<int>(names.size())));
        int o = 0;
        for (const std::string& name : names) {
            Bind(source->Outputs[static_cast<std::size_t>(o++)], name);
        }
    }

    // Each row on an empty project: the body and the diagnostic lines.
    void CheckBodies(const std::vector<BodyCase>& cases)
    {
        for (const BodyCase& row : cases) {
            SCOPED_TRACE(row.what);
            Fresh();
            CLogicModule_T* symbol = row.build();
            ASSERT_NE(symbol, nullptr);
            EXPECT_TRUE(testsupport::BytesEqual(Hex(row.body), Body(symbol)));
            EXPECT_EQ(Lines(errors), row.lines);
        }
    }

    // The diagnostic line of error 7000 for the symbol and position.
    static std::string ParameterError(const std::string& name, int position)
    {
        return "[Error]   " + name + "(Module) the " + std::to_string(position) + "th parameter error";
    }

    std::unique_ptr<Compile_T> compiler;
};

}  // namespace compilertest
