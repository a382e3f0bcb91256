// fake_controller: a scripted stand-in for the controller, for tests of the programs that
// talk to it as a separate process.
//
//   fake_controller [--tcp] [--log FILE] SCRIPT
//
// Serves the script (tests/support/peers/PeerScript.h) on a pseudo-terminal, or with --tcp on
// 127.0.0.1 at an ephemeral port, and prints the slave's path or the port number on the first
// line of its output. Every chunk it receives is appended to the log file as
// "<ms> <rate> <hex bytes>". It ends when its standard input closes or on SIGTERM.
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

// Appends one log line in a single write where the system allows it, so that a reader of the log
// sees the line whole or not at all (a buffered stream hands a long line over in pieces).
void AppendLine(int fd, const std::string& line)
{
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t wrote = ::write(fd, line.data() + done, line.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: fake_controller [--tcp] [--log FILE] SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool tcp = false;
    std::string logPath;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tcp") {
            tcp = true;
        } else if (arg == "--log" && i + 1 < argc) {
            logPath = argv[++i];
        } else if (scriptPath.empty() && !arg.empty() && arg[0] != '-') {
            scriptPath = arg;
        } else {
            return Usage();
        }
    }
    if (scriptPath.empty()) {
        return Usage();
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        testsupport::PeerScript script = testsupport::PeerScript::FromFile(scriptPath);
        std::unique_ptr<testsupport::PtyPeer> pty;
        std::unique_ptr<testsupport::TcpPeer> net;
        testsupport::ScriptEngine* engine = nullptr;
        if (tcp) {
            net = std::make_unique<testsupport::TcpPeer>(script);
            std::printf("%u\n", net->Port());
            engine = &net->Engine();
        } else {
            pty = std::make_unique<testsupport::PtyPeer>(script);
            std::printf("%s\n", pty->SlavePath().c_str());
            engine = &pty->Engine();
        }
        // Each chunk is logged as it comes in, before the reply to it goes out: a test that has
        // seen the reply finds the chunk in the log.
        const int log = logPath.empty() ? -1 : ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (log >= 0) {
            engine->OnLogged([log](const testsupport::PeerLogEntry& entry) {
                AppendLine(log, std::to_string(entry.timeMs) + " " + std::to_string(entry.rate) + " " +
                                    testsupport::HexText(entry.bytes) + "\n");
            });
        }
        std::fflush(stdout);

        while (g_stop == 0) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&in, 1, 20);
            if (ready > 0) {
                char scratch[256];
                if (::read(STDIN_FILENO, scratch, sizeof scratch) <= 0) {
                    break;
                }
            }
        }
        if (log >= 0) {
            engine->OnLogged({});
            ::close(log);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake_controller: %s\n", error.what());
        return 1;
    }
    return 0;
}
