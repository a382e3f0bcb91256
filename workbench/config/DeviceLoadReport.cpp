/*
 * Sends each device load problem either into the list of the innermost living TDeviceLoadReport
 * or, when there is none, straight to an error box.
 */
#include "workbench/config/DeviceLoadReport.h"

#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceStrings.h"

namespace {

// The report collecting now; null when none is (GUI thread only, like every device object).
std::vector<TReadResult>* g_pCollecting = nullptr;

}  // namespace

// Remembers the report that was collecting before, so reports can nest; they must end in reverse
// order, and the list must outlive its report.
TDeviceLoadReport::TDeviceLoadReport(std::vector<TReadResult>& problems) : m_pPrevious(g_pCollecting)
{
    g_pCollecting = &problems;
}

TDeviceLoadReport::~TDeviceLoadReport()
{
    g_pCollecting = m_pPrevious;
}

std::string DeviceProblemText(int messageId, const std::string& file)
{
    std::string text = AppText(messageId);
    // Only this message names the file, on a second line.
    if (messageId == kStrResourceMissing && !file.empty()) {
        text += "\n" + file;
    }
    return text;
}

void ReportDeviceLoadProblem(int messageId, TReadResult::TKind kind, const std::string& file, const std::string& detail)
{
    if (g_pCollecting == nullptr) {
        ShowErrorText(DeviceProblemText(messageId, file));
        return;
    }
    TReadResult problem = TReadResult::Failure(kind, file, detail);
    problem.MessageId = messageId;
    g_pCollecting->push_back(std::move(problem));
}
