/*
 * Routes openat calls through a wrapper that tells registered watches before and after the real
 * call. Watches sit in one locked registry, and the wrapper works on a copy of it. Counting is
 * built on top: a watch compares the last part of each path and raises a shared counter under a
 * separate lock.
 */
#include "tests/support/OpenedFiles.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <utility>
#include <vector>

namespace testsupport {

struct OpenWatch::Calls {
    Before before;
    After after;
};

namespace {

// The watches alive now, and their lock; made on first use, since a watch may be made while the
// test program's statics are made.
struct Registry {
    std::mutex lock;
    std::vector<std::shared_ptr<OpenWatch::Calls>> watches;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::vector<std::shared_ptr<OpenWatch::Calls>> Watches()
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    return registry.watches;
}

std::mutex g_countLock;

}  // namespace

// A path without '/' is returned whole, and one that ends in '/' gives an empty name.
std::string_view OpenedName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1);
}

OpenWatch::OpenWatch(Before before, After after)
    : m_calls(std::make_shared<Calls>(Calls{std::move(before), std::move(after)}))
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    registry.watches.push_back(m_calls);
}

OpenWatch::~OpenWatch()
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    registry.watches.erase(std::remove(registry.watches.begin(), registry.watches.end(), m_calls),
                           registry.watches.end());
}

// The watch comes last because its callback copies the count and the name, which must be set by
// then. It captures copies rather than the object, so a call still running on another thread stays
// valid after the object is gone.
OpenCount::OpenCount(std::string name)
    : m_count(std::make_shared<int>(0)),
      m_name(std::move(name)),
      m_watch([count = m_count, name = m_name](std::string_view path, int) {
          if (OpenedName(path) == name) {
              const std::lock_guard<std::mutex> hold(g_countLock);
              ++*count;
          }
      })
{}

int OpenCount::Count() const
{
    const std::lock_guard<std::mutex> hold(g_countLock);
    return *m_count;
}

}  // namespace testsupport

extern "C" int __real_openat(int folder, const char* path, int flags, ...);
extern "C" int __wrap_openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The mode argument is there only with these flags, and reading an absent one is undefined.
    // O_TMPFILE shares a bit with O_DIRECTORY, so all its bits are compared.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    if (path == nullptr) {
        return __real_openat(folder, path, flags, mode);
    }
    // One copy serves both rounds, so a watch added during the open gets neither call.
    const auto watches = testsupport::Watches();
    for (const auto& watch : watches) {
        if (watch->before) {
            watch->before(path, flags);
        }
    }
    const int opened = __real_openat(folder, path, flags, mode);
    const int error = errno;
    for (const auto& watch : watches) {
        if (watch->after) {
            watch->after(path, flags, opened);
        }
    }
    errno = error;
    return opened;
}
