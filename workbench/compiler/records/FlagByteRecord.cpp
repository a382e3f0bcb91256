// The record body of type 134: parameter 0 as one byte (0 or 1), the output routing table and
// the constant-input lists of inputs 0 and 1. An empty parameter 0 is written as 0 and set to "0"
// in the project, the one change a compile makes to the model.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CLogicModule.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <functional>

namespace {

// Runs the work on the GUI thread: directly when already there or when there is no application,
// otherwise handed over and waited for (the GUI thread keeps running its event loop while the
// compile dialog is up). A failure of the work is raised again on the calling thread.
void RunOnGuiThread(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        application,
        [&work, &failure] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace

void Compile_T::WriteBackZero(CLogicModule_T* symbol, CData_T* parameter)
{
    // Captions, the modified mark, the Save action and a possible warning box belong to the GUI
    // thread.
    RunOnGuiThread([symbol, parameter] { ApplyParameterText(symbol, parameter, "0"); });
}

void Compile_T::EmitType134(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    NoteConstantInput(InputOrNone(symbol, 1), 1, ones, zeros);

    const std::string text = ParameterText(symbol, 0);
    int value = 0;
    if (text.empty()) {
        WriteBackZero(symbol, ParameterAt(symbol, 0));
    } else {
        int converted = 0;
        if (platform::text::TryStrToInt(text, converted)) {
            value = static_cast<int>(static_cast<std::uint32_t>(converted) & 0xFFu);
        } else {
            RaiseParameterError(symbol, 1);
        }
        // The low 8 bits are checked: 256 passes as 0.
        if (value != 0 && value != 1) {
            RaiseParameterError(symbol, 1);
        }
    }
    m_pStream->WriteU8(value);
    WriteRoutingTable(symbol);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
