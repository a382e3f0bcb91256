#pragma once

// Runs one of the suite's built or installed programs to its end and keeps what it printed.

#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace programtests {

struct ProgramRun {
    bool finished = false;  // false: it did not start or did not end in time
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Offscreen Qt, the start check when asked; `folder` is the working folder (empty: unchanged).
ProgramRun RunProgram(const QString& program, const QStringList& arguments, bool startCheck = false,
                      const QString& folder = QString());

}  // namespace programtests
