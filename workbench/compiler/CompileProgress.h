#pragma once

#include <string>

// The labels of the compile dialog that a run writes.
enum class TCompileLabel { ProjectName, StatusShow, Hints, Warnings, Errors };

// What a compile run shows while it works. The run calls it from its worker thread, so every
// implementation must be safe to call from any thread; the dialog carries the calls over to the
// GUI thread and never lets the worker touch a widget.
class TCompileProgress {
public:
    virtual ~TCompileProgress() = default;

    // The label's caption becomes the text.
    virtual void ShowLabel(TCompileLabel label, const std::string& text) = 0;
    // Button1 becomes usable (the failure path of a run).
    virtual void EnableButton() = 0;
    // The run is over: Button1 reads "OK" and is enabled. The worker's last call.
    virtual void CompileFinished() = 0;
};
