/*
 * Runs a second process under another user's identity that grabs descriptors to files as they
 * appear in a folder, and later reports what they read. Two pipes join it to the test: closing or
 * writing to the control pipe ends the watch, and the reports pipe carries text lines. The
 * constructor waits for the first line, R or E; a T line follows for each entry tried, and after
 * the stop an H line for each descriptor, then D. The parent gathers these in one pending buffer,
 * which both waiting and stopping take lines from.
 */
#include "tests/support/MemberWatchingFolder.h"

#include "platform/file/AtomicWriter.h"
#include "tests/support/AsNobody.h"
#include "tests/support/OwnAccounts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

// The most of each held file he reads back.
constexpr std::size_t kMostRead = 1 << 20;

void WriteAllTo(int fd, const std::string& text)
{
    (void)platform::file::WriteAll(fd, text.data(), text.size());
}

// File contents may hold tabs and newlines, which separate the fields and lines of a report, so
// they travel as two digits a byte: a newline becomes "0a".
std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0f];
    }
    return hex;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

struct Descriptor {
    std::string name;
    int fd;
    bool mayWrite;
};

// What the member does in his child: watches the folder, opens each new entry, and when told to
// stop, says what each descriptor he holds reads. Leaves with _exit.
[[noreturn]] void Watch(const std::string& folder, int control, int reports)
{
    // The identity changes before the folder is opened or watched, so the rights checked from here
    // on are the other user's.
    if (!ActAs(NobodyUid(), NobodyGid())) {
        WriteAllTo(reports, std::string("E cannot act as another user: ") + std::strerror(errno) + "\n");
        ::_exit(1);
    }
    const int notify = ::inotify_init1(IN_CLOEXEC);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (notify < 0 || dir < 0 || ::inotify_add_watch(notify, folder.c_str(), IN_CREATE) < 0) {
        WriteAllTo(reports, std::string("E cannot watch the folder as another user: ") + std::strerror(errno) + "\n");
        ::_exit(1);
    }
    // Said only once the watch is in place: the constructor waits for it, so an entry made after
    // the constructor returns is noticed.
    WriteAllTo(reports, "R\n");
    std::vector<Descriptor> held;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
        pollfd waits[2] = {{notify, POLLIN, 0}, {control, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::_exit(1);
        }
        if (waits[0].revents & POLLIN) {
            const ssize_t got = ::read(notify, buffer, sizeof buffer);
            for (ssize_t at = 0; got > 0 && at < got;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                // Events are packed one after another, each followed by a name field of its own
                // length. The step is taken before the event is handled, so that skipping an event
                // still moves on.
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                if (event->len == 0) {
                    continue;
                }
                const std::string name(event->name);
                // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and
                // O_NOFOLLOW refuses a symbolic link as the entry.
                constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
                bool mayWrite = true;
                int fd = ::openat(dir, name.c_str(), O_RDWR | kFlags);
                if (fd < 0) {
                    mayWrite = false;
                    fd = ::openat(dir, name.c_str(), O_RDONLY | kFlags);
                }
                // Only regular files are kept. A folder refuses the read-write open but may pass
                // the read-only one, and is closed here.
                struct stat status {};
                if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
                    held.push_back({name, fd, mayWrite});
                } else if (fd >= 0) {
                    ::close(fd);
                }
                // Sent after the attempt, whether it succeeded or not, because WaitUntilTried
                // relies on the attempt being over.
                WriteAllTo(reports, "T " + name + "\n");
            }
        }
        // Looked at after the events of the same round, so those are still tried. A hang-up counts
        // as well as a byte, which lets the destructor end the watch by closing its end.
        if (waits[1].revents != 0) {
            break;
        }
    }
    for (const Descriptor& d : held) {
        std::string bytes;
        char chunk[65536];
        off_t offset = 0;
        ssize_t got = 0;
        // Reading by explicit offset from 0 shows what the file holds now, wherever the
        // descriptor's own position stands.
        while (bytes.size() < kMostRead && (got = ::pread(d.fd, chunk, sizeof chunk, offset)) > 0) {
            bytes.append(chunk, static_cast<std::size_t>(got));
            offset += got;
        }
        WriteAllTo(reports, "H " + d.name + "\t" + (d.mayWrite ? "w" : "r") + "\t" + Hex(bytes) + "\n");
    }
    WriteAllTo(reports, "D\n");
    ::_exit(0);
}

}  // namespace

MemberWatchingFolder::MemberWatchingFolder(const std::string& folder)
{
    if (::geteuid() != 0) {
        m_reason = "acting as another member needs the superuser's rights";
        return;
    }
    int control[2] = {-1, -1};
    int reports[2] = {-1, -1};
    if (::pipe2(control, O_CLOEXEC) != 0 || ::pipe2(reports, O_CLOEXEC) != 0) {
        m_reason = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(control[1]);
        ::close(reports[0]);
        // Does not return: the child leaves through _exit and so runs none of the test program's
        // exit handlers.
        Watch(folder, control[0], reports[1]);
    }
    ::close(control[0]);
    ::close(reports[1]);
    // Stored before the fork's result is checked, so the destructor closes both ends even when
    // there is no child.
    m_control = control[1];
    m_reports = reports[0];
    if (m_child < 0) {
        m_reason = std::string("no child: ") + std::strerror(errno);
        return;
    }
    while (m_pending.find('\n') == std::string::npos && ReadTried()) {
    }
    // Without a newline the child ended early and this takes whatever he said; an "E " line gives
    // its reason from the third character on.
    const std::string first = m_pending.substr(0, m_pending.find('\n'));
    m_pending.erase(0, std::min(m_pending.size(), first.size() + 1));
    m_watching = first == "R";
    if (!m_watching) {
        m_reason = first.size() > 2 ? first.substr(2) : "the member's child ended before he watched the folder";
    }
}

// The control pipe is closed first: its hang-up ends the child's poll, so the wait below can
// finish even if Stop was not called.
MemberWatchingFolder::~MemberWatchingFolder()
{
    if (m_control >= 0) {
        ::close(m_control);
    }
    if (m_reports >= 0) {
        ::close(m_reports);
    }
    if (m_child > 0) {
        int status = 0;
        while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// Blocks until the child says something and appends one chunk, which may end in the middle of a
// line. False means he closed his end or the read failed.
bool MemberWatchingFolder::ReadTried()
{
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(m_reports, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        m_pending.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

// Names already tried stay in m_tried, so asking for one again returns at once. After Stop the
// answer is false.
bool MemberWatchingFolder::WaitUntilTried(const std::string& name)
{
    if (!m_watching) {
        return false;
    }
    for (;;) {
        // Every whole "T <name>" line said so far is taken in.
        for (std::size_t end = m_pending.find('\n'); end != std::string::npos && m_pending.starts_with("T ");
             end = m_pending.find('\n')) {
            m_tried.push_back(m_pending.substr(2, end - 2));
            m_pending.erase(0, end + 1);
        }
        if (std::find(m_tried.begin(), m_tried.end(), name) != m_tried.end()) {
            return true;
        }
        if (!ReadTried()) {
            return false;
        }
    }
}

std::vector<MemberWatchingFolder::Held> MemberWatchingFolder::Stop()
{
    std::vector<Held> held;
    if (!m_watching) {
        return held;
    }
    // A second Stop then gives an empty list instead of waiting on a finished child.
    m_watching = false;
    WriteAllTo(m_control, "x");
    while (m_pending.find("D\n") == std::string::npos && ReadTried()) {
    }
    std::size_t start = 0;
    for (std::size_t end = m_pending.find('\n', start); end != std::string::npos;
         start = end + 1, end = m_pending.find('\n', start)) {
        const std::string line = m_pending.substr(start, end - start);
        if (line.starts_with("T ")) {
            m_tried.push_back(line.substr(2));
        } else if (line.starts_with("H ")) {
            // "H a", tab, "w", tab, "6869" has its tabs at 3 and 5, giving the name "a", mayWrite
            // true and the bytes "hi".
            const std::size_t tab = line.find('\t');
            const std::size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
            if (second != std::string::npos) {
                held.push_back({line.substr(2, tab - 2), line.substr(tab + 1, second - tab - 1) == "w",
                                FromHex(line.substr(second + 1))});
            }
        }
    }
    m_pending.clear();
    return held;
}

}  // namespace testsupport
