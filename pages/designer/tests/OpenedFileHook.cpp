#include "pages/designer/tests/OpenedFileHook.h"

#include <fcntl.h>

#include <cstdarg>
#include <mutex>
#include <string_view>
#include <utility>

namespace pages::designer::testing {

namespace {

std::mutex g_lock;
std::string g_name;
std::function<void()> g_act;

// The act to run for an open of `path`, taken out of the hook; empty when none is waiting for it.
std::function<void()> TakeActFor(std::string_view path)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (!g_act) {
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) != g_name) {
        return nullptr;
    }
    g_name.clear();
    return std::exchange(g_act, nullptr);
}

}  // namespace

void BeforeNextOpenOf(std::string name, std::function<void()> act)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_name = std::move(name);
    g_act = std::move(act);
}

}  // namespace pages::designer::testing

extern "C" int __real_openat(int folder, const char* path, int flags, ...);
extern "C" int __wrap_openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    if (path != nullptr) {
        if (const std::function<void()> act = pages::designer::testing::TakeActFor(path)) {
            act();
        }
    }
    return __real_openat(folder, path, flags, mode);
}
