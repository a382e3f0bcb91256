#include "workbench/config/CFileMgr.h"

CFileMgr_T* g_pFileMgr = nullptr;

// The project file's contents are read and written by the project (its XML reader and writer);
// a file manager without them refuses every file.
bool CFileMgr_T::OpenProjectFile(const std::string&)
{
    return false;
}

bool CFileMgr_T::SaveProjectFile(const std::string&)
{
    return false;
}
