/*
 * Runs a callable in a forked process and carries its text back over a pipe: the child writes the
 * answer and leaves, while the parent reads to the end of the pipe and then collects the exit
 * status. Reading has to come before waiting, because an answer larger than the pipe's capacity
 * would block the child in write while the parent waited for it.
 */
#include "tests/support/ForkedChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace testsupport {

void ReadUntilTheEnd(int fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        into.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string RunInForkedChild(const std::function<std::string()>& action)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    // Stdio text still buffered here would be copied into the child and printed a second time by
    // the child's own flush.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string answer = action();
        const char* data = answer.data();
        std::size_t left = answer.size();
        while (left > 0) {
            const ssize_t written = ::write(pipeFds[1], data, left);
            if (written <= 0) {
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::close(pipeFds[1]);
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    // The read ends once no write end is open, which is why the parent closed its own copy first.
    ReadUntilTheEnd(pipeFds[0], answer);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child ended abnormally (status " + std::to_string(status) + ") after: " + answer;
    }
    return answer;
}

}  // namespace testsupport
