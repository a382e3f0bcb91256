#pragma once

#include "workbench/symbols/ReadResult.h"

#include <string>

// Opens and saves whole project files for the project manager. It holds no state but the reason
// of the last failed save.
class CFileMgr_T {
public:
    CFileMgr_T() = default;
    CFileMgr_T(const CFileMgr_T&) = delete;
    CFileMgr_T& operator=(const CFileMgr_T&) = delete;
    virtual ~CFileMgr_T() = default;

    // Reads the project file at `path` into a new current project (g_pProject); Ok when it was
    // read completely. It tells the user nothing: the result says what failed. A file that cannot be
    // read (Missing, with the file layer's reason) or is not a project file (not XML, no root
    // "PROJECT", "File" not "TALVERON": WrongType) is refused before the current project is
    // touched; a file that fails later (Broken) leaves a new, half-read project in g_pProject,
    // which the caller deletes. Program symbols left out on the way are listed in LeftOut (see
    // CProject_T::LoadXml), whether the file was read or not. The loading flag is set while the
    // file is read.
    virtual TReadResult OpenProjectFile(const std::string& path);

    // Writes the current project's file to `path` (the caller passes a temporary file beside the
    // real target and renames it into place afterwards, so the path the file records for the
    // project is the project's own file path, not `path`). False when nothing complete was written;
    // SaveFailure() then says why.
    virtual bool SaveProjectFile(const std::string& path);
    // The system's reason why the last SaveProjectFile failed ("No space left on device"); empty
    // when it succeeded or no reason is known.
    const std::string& SaveFailure() const { return m_SaveFailure; }

protected:
    std::string m_SaveFailure;
};

// The one file manager; made and deleted by the project manager.
extern CFileMgr_T* g_pFileMgr;
