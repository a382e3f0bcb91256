#pragma once

#include <stdexcept>
#include <string>

// Failures that end a compile run through its internal-error path (diagnostic 7002, no file).
// The text of what() is shown after "Compiler inter Error!  " in the dialog's status line.

// The project holds something the compiler cannot read safely: a position, a character or a
// value that is not there or does not fit.
class EDamagedProject : public std::runtime_error {
public:
    explicit EDamagedProject(const std::string& message) : std::runtime_error(message) {}
};

// The compiled program file could not be written.
class EProgramFileError : public std::runtime_error {
public:
    explicit EProgramFileError(const std::string& message) : std::runtime_error(message) {}
};
