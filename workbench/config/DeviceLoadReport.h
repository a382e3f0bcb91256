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

// The message that tells the user of a device object's read problem: the text of string
// `messageId`, and for a picture of the data folders that could not be read (string 111) the file
// after it on a line of its own, so that the user knows which one to put back.
std::string DeviceProblemText(int messageId, const std::string& file);

// A device object could not read a part: its message (an error box) shows now, or joins the
// current report.
void ReportDeviceLoadProblem(int messageId, TReadResult::TKind kind, const std::string& file,
                             const std::string& detail);
