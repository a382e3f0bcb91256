#pragma once

// This test program is linked with "--wrap=openat": every openat of the program's own code comes
// through here first, so that a test can count how often a file or a folder is opened (each walk
// of a path opens every folder on the way, each read opens its file).

#include <string>

namespace configtest {

// While it lives, counts the openat calls for an entry named `name` (the last part of the path
// opened), made on any thread, whether the entry could be opened or not.
class TOpenCount {
public:
    explicit TOpenCount(std::string name);
    ~TOpenCount();
    TOpenCount(const TOpenCount&) = delete;
    TOpenCount& operator=(const TOpenCount&) = delete;

    int Count() const;

private:
    friend void CountOpenOf(const char* path);
    std::string m_Name;
    int m_Count = 0;  // guarded by the counts' lock
};

}  // namespace configtest
