#include "tests/support/PipeWatch.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace testsupport {
namespace {

// Whether a thread of this program other than the calling one waits in an open (the watch's
// writer waiting for a reader of the pipe): its current system call, as the system shows it.
bool AnotherThreadWaitsInAnOpen()
{
    const std::string self = std::to_string(::syscall(SYS_gettid));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) {
            continue;
        }
        long call = -1;
        std::ifstream state(task.path() / "syscall");
        if (state >> call && (call == SYS_openat
#ifdef SYS_open
                              || call == SYS_open
#endif
                              )) {
            return true;
        }
    }
    return false;
}

class PipeWatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno); }

    TempDataFolder folder;
    const std::string pipe = folder.PathOf("pipe");
};

// A look at the pipe that opens it without waiting and closes it at once reads nothing and lets
// no writer through; the watch tells it all the same, every time, however far the watch's own
// writer has come by then. A watch that nothing opens tells nothing, every time: its own opens
// are never taken for another's.
TEST_F(PipeWatchTest, TellsEveryOpenThatClosesAtOnceAndNothingElse)
{
    constexpr int kRounds = 2000;
    int untold = 0;
    int toldWithoutAnOpen = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            PipeWatch watch(pipe);
            const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0) << std::strerror(errno);
            ::close(reader);
            untold += watch.Stop() ? 0 : 1;
        }
        PipeWatch idle(pipe);
        toldWithoutAnOpen += idle.Stop() ? 1 : 0;
    }
    EXPECT_EQ(untold, 0) << "of " << kRounds << " opens";
    EXPECT_EQ(toldWithoutAnOpen, 0) << "of " << kRounds << " watches nothing opened";
}

// The other ways a step may open the pipe to read it: one that waits for a writer is let go with
// nothing read, and one that still holds the pipe open when the watch ends is told as well.
TEST_F(PipeWatchTest, TellsAReaderThatWaitedAndOneThatStillHoldsThePipe)
{
    // Each step answers what it still holds open (-1: nothing), closed once the watch ended.
    const struct {
        const char* what;
        std::function<int()> step;
    } cases[] = {
        {"a read that waits for a writer",
         [&] {
             const int reader = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
             EXPECT_GE(reader, 0) << std::strerror(errno);
             char byte = 0;
             EXPECT_EQ(::read(reader, &byte, 1), 0) << "the read ends with nothing";
             ::close(reader);
             return -1;
         }},
        {"a reader still open when the watch ends",
         [&] {
             const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             EXPECT_GE(reader, 0) << std::strerror(errno);
             return reader;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PipeWatch watch(pipe);
        int held = -1;
        {
            const EndsWithin ends(c.what, 60);
            held = c.step();
        }
        EXPECT_TRUE(watch.Stop());
        if (held >= 0) {
            ::close(held);
        }
    }
}

// The pipe's name goes while the watch's writer waits on it (removed, or renamed): the watch
// still ends, instead of waiting for good for a reader that can no longer find the pipe.
TEST_F(PipeWatchTest, EndsWhenThePipesNameIsGoneMeanwhile)
{
    const struct {
        const char* what;
        std::function<int()> takeAway;
    } cases[] = {
        {"removed", [&] { return ::unlink(pipe.c_str()); }},
        {"renamed", [&] { return ::rename(pipe.c_str(), (pipe + ".moved").c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(pipe + ".moved");
        std::filesystem::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
        PipeWatch watch(pipe);
        {
            // Its writer waits for a reader before the name goes.
            const EndsWithin ends("the watch's writer's wait for a reader", 60);
            while (!AnotherThreadWaitsInAnOpen()) {
                ::sched_yield();
            }
        }
        ASSERT_EQ(c.takeAway(), 0) << std::strerror(errno);
        const EndsWithin ends(std::string("the watch's end once the pipe was ") + c.what, 60);
        EXPECT_FALSE(watch.Stop());
    }
}

}  // namespace
}  // namespace testsupport
