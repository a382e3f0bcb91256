/*
 * Runs the controller program as a child process and reads what it received from a log file in a
 * temporary folder. The constructor writes the script, forks, and waits for the first output line,
 * which becomes the endpoint. The log methods reread the whole file on each call; between calls
 * only m_skip, a count of bytes to leave out, is kept. The destructor closes the child's input,
 * waits for it to end, then removes the folder.
 */
#include "tests/support/peers/FakeControllerProcess.h"

#include "platform/serial/Event.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace testsupport {

FakeControllerProcess::FakeControllerProcess(const std::string& scriptText, bool tcp)
{
    char folder[] = "/tmp/fake_controller_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return;
    }
    m_folder = folder;
    const std::string scriptPath = m_folder + "/script.txt";
    m_logPath = m_folder + "/received.log";
    std::ofstream(scriptPath) << scriptText;
    // Created empty up front, so a read before the first entry finds a file.
    std::ofstream(m_logPath).close();

    int input[2];
    int output[2];
    // Close-on-exec keeps the child from holding the write end of its own input, which would hide
    // the end of file the destructor causes.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        std::vector<std::string> args = {FAKE_CONTROLLER_PATH, "--log", m_logPath, scriptPath};
        if (tcp) {
            args.insert(args.begin() + 1, "--tcp");
        }
        std::vector<char*> argv;
        // The pointers lead into `args`, so it must be complete before this.
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    // The first line names the endpoint.
    std::string line;
    // One deadline for the whole line, not for each byte.
    const platform::serial::Deadline deadline(10000);
    char c = 0;
    while (!deadline.Passed()) {
        pollfd fd{output[0], POLLIN, 0};
        if (::poll(&fd, 1, deadline.RemainingMs()) <= 0) {
            break;
        }
        if (::read(output[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        line += c;
    }
    ::close(output[0]);
    // After a timeout, an error or an early end `c` is not a line feed, and the endpoint stays
    // empty.
    if (c == '\n') {
        m_endpoint = line;
    }
}

FakeControllerProcess::~FakeControllerProcess()
{
    if (m_input >= 0) {
        ::close(m_input);
    }
    if (m_pid > 0) {
        const platform::serial::Deadline deadline(3000);
        int status = 0;
        // 0 means still running. A child killed after three seconds is waited for as well, so that
        // no zombie stays.
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (deadline.Passed()) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

unsigned FakeControllerProcess::Port() const
{
    // An endpoint that does not start with a number, such as a path, gives 0.
    return static_cast<unsigned>(std::strtoul(m_endpoint.c_str(), nullptr, 10));
}

std::vector<PeerLogEntry> ParseReceivedLog(const std::string& text)
{
    std::vector<PeerLogEntry> entries;
    std::size_t start = 0;
    // Only whole lines: a line without its line feed is still being written.
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        std::istringstream in(text.substr(start, end - start));
        PeerLogEntry entry;
        // From "12 9600 41 42" this takes 12 and 9600 and leaves " 41 42" for HexBytes. A line
        // without both values is left out.
        if (!(in >> entry.timeMs >> entry.rate)) {
            continue;
        }
        std::string rest;
        std::getline(in, rest);
        entry.bytes = HexBytes(rest);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<PeerLogEntry> FakeControllerProcess::Log() const
{
    std::ifstream log(m_logPath, std::ios::binary);
    return ParseReceivedLog(std::string(std::istreambuf_iterator<char>(log), {}));
}

Bytes FakeControllerProcess::AllReceived() const
{
    Bytes all;
    for (const PeerLogEntry& entry : Log()) {
        all.insert(all.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return all;
}

Bytes FakeControllerProcess::Received() const
{
    Bytes all = AllReceived();
    // With 14 bytes in the log and 10 to skip, the last 4 remain. The minimum keeps the erase in
    // range when the log holds fewer than m_skip.
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(m_skip, all.size())));
    return all;
}

bool FakeControllerProcess::WaitForReceived(std::size_t count, int timeoutMs) const
{
    const platform::serial::Deadline deadline(timeoutMs);
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still looks once. Bytes before the last
        // ClearReceived do not count.
        if (Received().size() >= count) {
            return true;
        }
        if (deadline.Passed()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void FakeControllerProcess::WaitForQuiet(int quietMs, int timeoutMs) const
{
    const platform::serial::Deadline deadline(timeoutMs);
    std::size_t last = AllReceived().size();
    // The quiet time starts at the call, so a log that stays silent ends the wait after about
    // `quietMs`. The timeout ends it too, and the caller is not told which it was.
    long long lastChange = platform::serial::MonotonicMs();
    while (!deadline.Passed() && platform::serial::MonotonicMs() - lastChange < quietMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::size_t now = AllReceived().size();
        if (now != last) {
            last = now;
            lastChange = platform::serial::MonotonicMs();
        }
    }
}

void FakeControllerProcess::ClearReceived()
{
    // The log itself stays whole: Log and AllReceived still give the earlier bytes.
    m_skip = AllReceived().size();
}

}  // namespace testsupport
