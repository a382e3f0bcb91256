#pragma once

// The problems device objects meet while they read themselves (a missing picture, a missing
// symbol definition of a port). While a project file is read they are collected in the read's
// result, in the order they were met, and the project manager shows them after the read; a device
// object read at any other time (dropped or made by hand) shows its message at once.

#include "workbench/symbols/ReadResult.h"

#include <string>
#include <vector>

class TDeviceLoadReport {
public:
    // The problems met until the report goes join `problems`. Reports nest: the innermost collects.
    explicit TDeviceLoadReport(std::vector<TReadResult>& problems);
    TDeviceLoadReport(const TDeviceLoadReport&) = delete;
    TDeviceLoadReport& operator=(const TDeviceLoadReport&) = delete;
    ~TDeviceLoadReport();

private:
    std::vector<TReadResult>* m_pPrevious;
};

// A device object could not read a part: the message of string `messageId` (an error box)
// shows now, or joins the current report.
void ReportDeviceLoadProblem(int messageId, TReadResult::TKind kind, const std::string& file,
                             const std::string& detail);
