#pragma once

// What came of reading a file. Readers return it and never tell the user themselves; the caller
// decides which message to show, and when.

#include <string>
#include <utility>
#include <vector>

struct TReadResult {
    enum class TKind {
        Read,       // read completely
        Missing,    // the file is not there or cannot be opened
        WrongType,  // not a file of the expected kind (not XML, another root, another marker)
        Broken,     // of the right kind, but its content could not be read whole
    };

    TKind Kind = TKind::Read;
    std::string File;    // the file that was read
    std::string Detail;  // what failed, for the record (not shown to the user)
    // Parts left out while the rest was read, in the order they were met; each says why. A file
    // can be Read with parts left out.
    std::vector<TReadResult> LeftOut;
    // The string number of the message that tells the user of this failure, when the part that
    // failed knows it (a device object of the project); 0: the caller chooses by the kind.
    int MessageId = 0;
    // Why the file itself could not be read, as the file layer says it ("Permission denied", a link
    // another user made in a shared folder): the caller shows it with its message. Empty when the
    // file was read, whatever its content.
    std::string Reason{};

    static TReadResult Success(std::string file)
    {
        return TReadResult{TKind::Read, std::move(file), std::string(), {}};
    }
    static TReadResult Failure(TKind kind, std::string file, std::string detail)
    {
        return TReadResult{kind, std::move(file), std::move(detail), {}};
    }

    bool Ok() const { return Kind == TKind::Read; }
    explicit operator bool() const { return Ok(); }
};
