#pragma once

// How many bytes this process has read through the system so far, by every thread (the kernel's
// count in /proc/self/io): a test tells a step that read a large file from one that only looked at
// it, by bytes rather than by time.

#include <string>

namespace testsupport {

// The bytes this process has read so far (read, pread and the like); 0 when the count cannot be read.
unsigned long long BytesReadSoFar();

// Makes `path` a sparse file of `size` bytes (holes only: it costs no disk, yet reading it through
// reads every byte), as a member may put at the name of a user's file; true when it worked.
bool MakeSparseFile(const std::string& path, unsigned long long size);

// Far more than any step that only looks at a file reads, and far less than a sparse file of
// MakeSparseFile's usual size in the tests (8 GB): what a step that read the whole file exceeds.
constexpr unsigned long long kLookingReadsLess = 64ULL << 20;
constexpr unsigned long long kLargeSparseFile = 8ULL << 30;

}  // namespace testsupport
