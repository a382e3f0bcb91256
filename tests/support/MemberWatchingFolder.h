#pragma once

// Another member of a team who watches a folder of the user's that he may enter: a child process
// acting as "nobody" is told of each new entry there (inotify, which needs only the right to read
// the folder) and opens it at once, to read and write where he may, else to read, and keeps every
// descriptor he got. A test that saves meanwhile asks him afterwards what his descriptors read.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class MemberWatchingFolder {
public:
    // Starts watching `folder` (absolute). Watching() tells whether he could (the tests run as the
    // superuser, who may act as another user); else Reason() says why.
    explicit MemberWatchingFolder(const std::string& folder);
    ~MemberWatchingFolder();
    MemberWatchingFolder(const MemberWatchingFolder&) = delete;
    MemberWatchingFolder& operator=(const MemberWatchingFolder&) = delete;

    bool Watching() const { return m_watching; }
    const std::string& Reason() const { return m_reason; }

    // Waits until he has tried to open the new entry `name` (an entry made in the folder since he
    // began to watch it): true once he has, false when he ended meanwhile. For a test that acts at
    // the very moment an entry is made, so that he comes before anything else is done to it.
    bool WaitUntilTried(const std::string& name);

    // What he holds, once he stops watching: for each descriptor he got, its entry's name and what
    // it reads now from its start (up to a bound).
    struct Held {
        std::string name;
        bool mayWrite = false;
        std::string bytes;
    };
    // Stops him and gives what he holds (each descriptor he got); nothing when he could not report.
    std::vector<Held> Stop();
    // The names of the new entries he was told of and tried, in order.
    const std::vector<std::string>& Tried() const { return m_tried; }

private:
    bool ReadTried();

    pid_t m_child = -1;
    int m_control = -1;  // to him: a byte ends his watch
    int m_reports = -1;  // from him: "T <name>\n" per entry tried, then what he holds
    bool m_watching = false;
    std::string m_reason;
    std::string m_pending;  // what he said and was not read as a line yet
    std::vector<std::string> m_tried;
};

}  // namespace testsupport
