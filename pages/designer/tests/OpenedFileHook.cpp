#include "pages/designer/tests/OpenedFileHook.h"

#include "tests/support/OpenedFiles.h"

#include <fcntl.h>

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
    if (testsupport::OpenedName(path) != g_beforeName) {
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

namespace {

// Runs the acts at the opens they wait for, for the whole test program.
const testsupport::OpenWatch g_watch(
    [](std::string_view path, int) {
        if (const std::function<void()> act = TakeBeforeActFor(path)) {
            act();
        }
    },
    [](std::string_view path, int flags, int opened) {
        if (opened >= 0 && (flags & O_DIRECTORY) != 0) {
            if (const std::function<void()> act = TakeAfterFolderActFor(path)) {
                act();
            }
        }
    });

}  // namespace

}  // namespace pages::designer::testing
