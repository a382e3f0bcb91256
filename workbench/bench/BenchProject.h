#pragma once

// Large projects for the scale benchmark, made from the shipped demo project: the demo's host
// with its cards, network objects and device symbols, and as many program symbols as asked for,
// copied from the demo's program in groups of 50.
//
// The first copy is the demo's program as it is. In every further copy the signals that the
// program itself drives get their own names ("Sig073" becomes "Sig073_2" in copy 2), so each copy
// drives and reads its own signals; the signals that only the devices drive keep their names and
// gain the copies as further readers. Symbol names get the copy's number the same way.

#include <string>
#include <string_view>

namespace bench {

struct TBenchProject {
    std::string Bytes;       // the project file
    int ProgramSymbols = 0;  // program symbols in it
    int Groups = 0;          // sub-groups below "Logic"
};

inline constexpr int kSymbolsPerGroup = 50;

// Builds a project of `programSymbols` program symbols from the demo project's bytes. Throws
// std::runtime_error when the demo does not have the expected shape (a program after the host).
TBenchProject MakeBenchProject(std::string_view demoBytes, int programSymbols);

}  // namespace bench
