#pragma once

// Symbols shown in a fake detail window whose sheet draws on a recording canvas. Its text height
// sets the row height: 11 gives h = 16 and the pitch p = 21.

#include "workbench/symbols/tests/SymbolTestFixture.h"

#include "platform/ui/RecordingCanvas.h"
#include "workbench/symbols/DetailSheetView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace symboltest {

class FakeSheetForm : public FakeDetailForm, public TDetailSheetView {
public:
    FakeSheetForm(std::shared_ptr<DetailFormLog> log, int mode, int width, int textHeight)
        : FakeDetailForm(std::move(log), mode), canvas(width, 1000), width(width)
    {
        canvas.SetTextHeight(textHeight);
    }

    int SheetClientWidth() const override { return width; }
    platform::ui::Canvas& SheetCanvas() override { return canvas; }
    void SetSheetHeight(int height) override { sheetHeight = height; }

    platform::ui::RecordingCanvas canvas;
    int width;
    int sheetHeight = -1;
};

// A definition body of its parts.
inline std::string Module(const std::string& inputs, const std::string& outputs = std::string(),
                          const std::string& parameters = std::string(), int id = 5)
{
    std::string text = "<Module ID=\"" + std::to_string(id) + "\" Caption=\"AND\"><IOS>";
    text += inputs.empty() ? std::string() : "<Inputs>" + inputs + "</Inputs>";
    text += outputs.empty() ? std::string() : "<Outputs>" + outputs + "</Outputs>";
    text += "</IOS>";
    text += parameters.empty() ? std::string() : "<Parameters>" + parameters + "</Parameters>";
    return text + "</Module>";
}

// One field section at the position: its label, signal type and the inner elements (parameters).
inline std::string Field(int pos, const std::string& label = "In", int type = 0, const std::string& inner = "",
                         const std::string& extra = "")
{
    return "<IO StartPos=\"" + std::to_string(pos) + "\" BaseStr=\"" + label + "\" SignalType=\"" +
           std::to_string(type) + "\"" + extra + (inner.empty() ? "/>" : ">" + inner + "</IO>");
}

// Fields at the positions from..to (each its own section).
inline std::string Fields(int from, int to, const std::string& label = "In", int type = 0,
                          const std::string& inner = "")
{
    std::string text;
    for (int pos = from; pos <= to; ++pos) {
        text += Field(pos, label, type, inner);
    }
    return text;
}

// n parameters of a field, with default values "a", "b", ... and the extra attributes.
inline std::string FieldParameters(int n, const std::string& extra = "")
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "<Parameter DataType=\"2\" BaseStr=\"P\" DefaultValue=\"" + std::string(1, char('a' + i)) + "\"" +
                extra + "/>";
    }
    return text;
}

// A symbol parameter at the position.
inline std::string LogicParameter(int pos, const std::string& extra = "")
{
    return "<Parameter DataType=\"2\" BaseStr=\"Q\" StartPos=\"" + std::to_string(pos) + "\"" + extra + "/>";
}

class DetailSheetTest : public SymbolTest {
protected:
    void SetUp() override
    {
        SymbolTest::SetUp();
        Form().SetDetailFormFactory([this](CLogicModule_T&, TDetailFormKind kind) {
            auto log = std::make_shared<DetailFormLog>();
            log->kind = kind;
            formLogs.push_back(log);
            return std::make_unique<FakeSheetForm>(log, nextFormMode, sheetWidth, 11);
        });
    }

    // The symbol with its detail window (made on first use).
    FakeSheetForm& Sheet(CLogicModule_T* symbol)
    {
        symbol->CreateDetailForm();
        return dynamic_cast<FakeSheetForm&>(*symbol->DetailForm);
    }

    // Loads the definition and gives the symbol its window.
    CLogicModule_T* Shown(const std::string& definition)
    {
        CLogicModule_T* symbol = Load(definition);
        if (symbol != nullptr) {
            Sheet(symbol);
        }
        return symbol;
    }

    // Binds every field of the list, "<prefix><position>".
    void BindAll(const IO_vector& fields, const std::string& prefix)
    {
        for (CIO_T* field : fields) {
            if (field != nullptr) {
                Bind(field, prefix + std::to_string(field->Pos));
            }
        }
    }

    int sheetWidth = 300;
};

// Names of the selected fields in list order: "I3" input 3, "O2" output 2, "I1.2" parameter 2 of
// input 1, "L0" symbol parameter 0.
inline std::string FieldName(const CIO_T* field)
{
    return field == nullptr ? "-" : (field->IsInput() ? "I" : "O") + std::to_string(field->Pos);
}

inline std::string ParameterName(const CData_T* parameter)
{
    if (parameter == nullptr) {
        return "-";
    }
    if (parameter->Owner == nullptr) {
        return "L" + std::to_string(parameter->Index);
    }
    return FieldName(parameter->Owner) + "." + std::to_string(parameter->Index);
}

inline std::vector<std::string> SelectionNames(const CLogicModule_T& symbol)
{
    std::vector<std::string> names;
    for (const CIO_T* field : symbol.SelectedIOs) {
        names.push_back(FieldName(field));
    }
    for (const CData_T* parameter : symbol.SelectedParameters) {
        names.push_back(ParameterName(parameter));
    }
    return names;
}

// The current field's name, or "-".
inline std::string CurrentName(const CLogicModule_T& symbol)
{
    if (symbol.CurrentIO != nullptr) {
        return FieldName(symbol.CurrentIO);
    }
    return ParameterName(symbol.CurrentParameter);
}

// Every field whose flag is set, by the same names, inputs, outputs, then symbol parameters.
inline std::vector<std::string> FlaggedNames(const CLogicModule_T& symbol)
{
    std::vector<std::string> names;
    for (const IO_vector* list : {&symbol.Inputs, &symbol.Outputs}) {
        for (const CIO_T* field : *list) {
            if (field != nullptr && field->IsSelected) {
                names.push_back(FieldName(field));
            }
            for (const CData_T* parameter : field != nullptr ? field->Parameters : Paramete_vector{}) {
                if (parameter->IsSelected) {
                    names.push_back(ParameterName(parameter));
                }
            }
        }
    }
    for (const CData_T* parameter : symbol.Parameters) {
        if (parameter != nullptr && parameter->IsSelected) {
            names.push_back(ParameterName(parameter));
        }
    }
    return names;
}

// The selection as a sorted list, checked against the flags (a field is flagged exactly while it
// is listed).
inline std::vector<std::string> SortedSelection(const CLogicModule_T& symbol)
{
    std::vector<std::string> listed = SelectionNames(symbol);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> flagged = FlaggedNames(symbol);
    std::sort(flagged.begin(), flagged.end());
    EXPECT_EQ(listed, flagged) << "selected flags and selection lists differ";
    return listed;
}

}  // namespace symboltest
