/*
 * Counts how often entries of a given name are opened. The wrapped openat hands each non-null path
 * to CountOpenOf, which raises every living count whose name equals the last part of the path, and
 * then makes the real call. Counts join a shared list when built and leave it when destroyed; one
 * lock guards the list and the numbers.
 */
#include "workbench/config/tests/OpenedFileCount.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace configtest {

namespace {

std::mutex g_lock;
std::vector<TOpenCount*> g_counts;  // not owned: the counts alive now

}  // namespace

TOpenCount::TOpenCount(std::string name) : m_Name(std::move(name))
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_counts.push_back(this);
}

TOpenCount::~TOpenCount()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_counts.erase(std::remove(g_counts.begin(), g_counts.end(), this), g_counts.end());
}

int TOpenCount::Count() const
{
    const std::lock_guard<std::mutex> hold(g_lock);
    return m_Count;
}

void CountOpenOf(const char* path)
{
    const std::string_view opened(path);
    const std::size_t slash = opened.find_last_of('/');
    // "/a/b.ini" gives "b.ini"; a path without a slash is taken whole.
    const std::string_view name = opened.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const std::lock_guard<std::mutex> hold(g_lock);
    for (TOpenCount* count : g_counts) {
        if (count->m_Name == name) {
            ++count->m_Count;
        }
    }
}

}  // namespace configtest

extern "C" int __real_openat(int folder, const char* path, int flags, ...);
extern "C" int __wrap_openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The mode argument exists only with these flags, and reading it otherwise is undefined.
    // O_TMPFILE shares a bit with O_DIRECTORY, so all its bits are compared; a plain folder open
    // must not match.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    if (path != nullptr) {
        configtest::CountOpenOf(path);
    }
    return __real_openat(folder, path, flags, mode);
}
