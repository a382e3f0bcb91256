#pragma once

// The outcome of a file operation of the file layer (the walk, the reader, the writer).

#include <string>
#include <utility>

namespace platform::file {

// Success, or the reason the system gave for the step that failed (strerror text, "Permission
// denied", "No space left on device").
struct FileResult {
    bool ok = false;
    std::string reason;
    // False when the failure came before any file was made (the temporary file could not be
    // created): callers whose messages tell "cannot create" from "cannot write" use it.
    bool created = true;
    // The system's error number of a failure made by FromErrno (ENOENT, EFBIG...); 0 otherwise,
    // such as for a link the rule for links refuses.
    int error = 0;
    // True when the failure came after the file at the target's name was replaced: another user
    // took the new file's place as it was renamed there, so the file that had the name is gone and
    // what has it now is not what was written. Callers must then not say the file is as it was.
    bool targetReplaced = false;

    explicit operator bool() const { return ok; }

    static FileResult Success() { return FileResult{true, std::string(), true}; }
    static FileResult Failure(std::string why) { return FileResult{false, std::move(why), true}; }
    // Failure with strerror(error).
    static FileResult FromErrno(int error);
};

}  // namespace platform::file
