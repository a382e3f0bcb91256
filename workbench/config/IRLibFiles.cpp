#include "workbench/config/IRLibFiles.h"

#include "workbench/config/ProgramFolder.h"

#include <algorithm>

bool IsPlainIRUID(const std::string& irid)
{
    // Long enough for any identifier the code manager makes, short enough for a file name.
    constexpr std::size_t kMaxLength = 200;
    return !irid.empty() && irid.size() <= kMaxLength && std::all_of(irid.begin(), irid.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string IRModulePath(const std::string& irid)
{
    if (!IsPlainIRUID(irid)) {
        return std::string();
    }
    return ProgramFolder() + "IRModules/IRModule" + irid + ".irc";
}
