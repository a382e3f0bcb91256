#pragma once

// The file steps of saving a project: a temporary file beside the target, the ".BAK" copy of the
// old file, and the rename that puts the new file in place.

#include <string>

// Creates a new, empty file in the target's folder (with the target's permissions when the target
// exists) and returns its path; "" when no file could be made there.
std::string CreateTempFileBeside(const std::string& target);

// Where the previous version of a project goes: the backup folder (when it names an existing
// folder) or else the project's own folder, then the project's file name without its extension,
// then ".BAK".
std::string BackupPathFor(const std::string& projectPath, const std::string& backupFolder);

// Copies the file to the backup path through a temporary file renamed over it, so that an older
// backup is only ever replaced by a complete copy. False when there was nothing to copy, the
// backup would be the file itself, or a step failed (nothing else is changed then).
bool CopyToBackup(const std::string& path, const std::string& backupPath);

// Renames the finished temporary file over the target; false (the target untouched) on failure.
bool ReplaceWithTempFile(const std::string& tempPath, const std::string& target);

// Removes a temporary file that is no longer wanted; errors are ignored.
void DiscardTempFile(const std::string& tempPath);
