#include "pages/designer/tests/OpenedFileHook.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string_view>
#include <utility>

namespace pages::designer::testing {

namespace {

std::mutex g_lock;
std::string g_beforeName;
std::function<void()> g_before;
std::string g_afterFolderName;
std::function<void()> g_afterFolder;

// The act to run before an open of `path`, taken out of the hook; empty when none is waiting for it.
std::function<void()> TakeBeforeActFor(std::string_view path)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (!g_before) {
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) != g_beforeName) {
        return nullptr;
    }
    g_beforeName.clear();
    return std::exchange(g_before, nullptr);
}

// The act to run once the folder `path` was opened, taken out of the hook; empty when none waits.
std::function<void()> TakeAfterFolderActFor(std::string_view path)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (!g_afterFolder || path != g_afterFolderName) {
        return nullptr;
    }
    g_afterFolderName.clear();
    return std::exchange(g_afterFolder, nullptr);
}

}  // namespace

void BeforeNextOpenOf(std::string name, std::function<void()> act)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_beforeName = std::move(name);
    g_before = std::move(act);
}

void AfterNextFolderOpenOf(std::string name, std::function<void()> act)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_afterFolderName = std::move(name);
    g_afterFolder = std::move(act);
}

bool FolderOpenActWaiting()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    return static_cast<bool>(g_afterFolder);
}

void ForgetOpenActs()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_before = nullptr;
    g_afterFolder = nullptr;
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
        if (const std::function<void()> act = pages::designer::testing::TakeBeforeActFor(path)) {
            act();
        }
    }
    const int opened = __real_openat(folder, path, flags, mode);
    if (opened >= 0 && path != nullptr && (flags & O_DIRECTORY) != 0) {
        if (const std::function<void()> act = pages::designer::testing::TakeAfterFolderActFor(path)) {
            const int error = errno;
            act();
            errno = error;
        }
    }
    return opened;
}
