/*
 * Starts a child with posix_spawnp and turns its end into an exit code or a reason. The two public
 * functions differ in the file actions they prepare and in what runs between start and wait: one
 * sends the output to /dev/null, the other drains a pipe. SpawnAndWait destroys the file actions,
 * so its callers must not.
 */
#include "tests/support/RunProgram.h"

#include "tests/support/ForkedChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

extern char** environ;

namespace testsupport {

namespace {

// Starts the program `arguments[0]` (looked up in PATH) with the file actions `actions`, and waits
// for it after `whileRunning`: its exit code, or -1 with `why` set.
int SpawnAndWait(const std::vector<std::string>& arguments, posix_spawn_file_actions_t& actions,
                 const std::function<void()>& whileRunning, std::string& why)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error number is the result of the call, not left in errno.
    const int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        why = arguments[0] + " cannot be run: " + std::strerror(error);
        return -1;
    }
    // Runs before the wait, since a child that filled an unread pipe would block and never exit.
    whileRunning();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            why = std::string("waitpid: ") + std::strerror(errno);
            return -1;
        }
    }
    // An exit with 3 gives 3; death by a signal gives -1 and a reason.
    if (!WIFEXITED(status)) {
        why = arguments[0] + " did not exit";
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, std::string& why)
{
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    return SpawnAndWait(
        arguments, actions, [] {}, why);
}

int RunProgramIn(const std::vector<std::string>& arguments, const std::string& folder, std::string& output,
                 std::string& why)
{
    int pipeFds[2];
    // The child keeps just the copies made as its standard output and error, as dup2 leaves
    // close-on-exec off on them.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    const int code = SpawnAndWait(
        arguments, actions,
        [&] {
            ::close(pipeFds[1]);
            // The read can reach its end only once this process's write end is closed too. The -1
            // keeps the code below from closing it twice.
            pipeFds[1] = -1;
            ReadUntilTheEnd(pipeFds[0], output);
        },
        why);
    // Still open when the start failed, as the callback never ran then.
    if (pipeFds[1] >= 0) {
        ::close(pipeFds[1]);
    }
    ::close(pipeFds[0]);
    return code;
}

}  // namespace testsupport
