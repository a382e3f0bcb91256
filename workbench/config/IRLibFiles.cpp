#include "workbench/config/IRLibFiles.h"

#include "workbench/config/ProgramFolder.h"

#include <algorithm>

std::string IRModulePath(const std::string& irid)
{
    if (!IsPlainIRUID(irid)) {
        return std::string();
    }
    return ProgramFolder() + "IRModules/IRModule" + irid + ".irc";
}
