/*
 * Swaps a just-made folder for another one from inside a callback that MadeFolderWatch calls with
 * the parent folder's descriptor and the new name. The constructor publishes a shared state under
 * a global lock; the callback claims it by name prefix, does two renames and records the outcome,
 * which the accessors read under the state's own lock. The callback holds a shared_ptr of its own,
 * so the state outlives an exchange destroyed meanwhile.
 */
#include "tests/support/FreshFolderExchange.h"

#include "tests/support/MadeFolderWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

namespace testsupport {

struct FreshFolderExchange::State {
    std::string prefix;
    std::filesystem::path theirs;
    std::mutex lock;
    bool armed = true;
    std::filesystem::path putAt;
    std::filesystem::path freshNow;
    // Stands until Exchange() replaces it, so an empty text means that both renames were done.
    std::string failure = "no folder whose name starts with the prefix was made";
};

namespace {

std::mutex g_lock;
std::shared_ptr<FreshFolderExchange::State> g_active;  // the exchange alive now, if any

// The exchange waiting for a folder of this name, taken from the waiting ones; null if none.
std::shared_ptr<FreshFolderExchange::State> TakeExchangeFor(std::string_view name)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    // The last part of the name alone is compared: "a/.Demo~x" matches the prefix ".Demo".
    if (!g_active || !std::filesystem::path(name).filename().string().starts_with(g_active->prefix)) {
        return nullptr;
    }
    // Taken while g_lock is held. Exchange() takes the state's lock alone, so the two locks are
    // not taken in opposite orders.
    const std::lock_guard<std::mutex> holdState(g_active->lock);
    if (!g_active->armed) {
        return nullptr;
    }
    // Disarmed before the renames start, so a second matching folder, made by another thread
    // meanwhile, is left as it is.
    g_active->armed = false;
    return g_active;
}

// The path of `name` made relative to the folder held by `folder` (or to the current folder).
std::filesystem::path PathIn(int folder, const std::string& name)
{
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    if (folder == AT_FDCWD) {
        return std::filesystem::current_path() / name;
    }
    // The /proc link of an open descriptor reads as the path of the folder it holds.
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(folder)) / name;
}

void Exchange(FreshFolderExchange::State& state, int folder, const char* name)
{
    const std::string fresh(name);
    // The parent part is kept: "a/.Demo~x" gives "a/.gone", in the same folder.
    const std::string away = std::filesystem::path(fresh).replace_filename(".gone").string();
    std::string failure;
    if (::renameat(folder, fresh.c_str(), folder, away.c_str()) != 0) {
        failure = "renaming the fresh folder away: " + std::string(std::strerror(errno));
    } else if (::renameat(AT_FDCWD, state.theirs.c_str(), folder, fresh.c_str()) != 0) {
        failure = "renaming " + state.theirs.string() + " to the fresh folder's name: " + std::strerror(errno);
    }
    const std::lock_guard<std::mutex> hold(state.lock);
    // Both paths are set even when a rename failed, so Failure() has to be asked before they are
    // relied on.
    state.putAt = PathIn(folder, fresh);
    state.freshNow = PathIn(folder, away);
    state.failure = failure;
}

}  // namespace

FreshFolderExchange::FreshFolderExchange(std::string prefix, std::filesystem::path theirs)
    : m_state(std::make_shared<State>())
{
    m_state->prefix = std::move(prefix);
    m_state->theirs = std::move(theirs);
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        // Published before the watch exists, so the first folder it reports can already be
        // matched.
        g_active = m_state;
    }
    m_watch = std::make_unique<MadeFolderWatch>([](int folder, const char* name) {
        if (const auto exchange = TakeExchangeFor(name)) {
            Exchange(*exchange, folder, name);
        }
    });
}

FreshFolderExchange::~FreshFolderExchange()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    // A later exchange may have taken the place; it stays active then.
    if (g_active == m_state) {
        g_active = nullptr;
    }
}

std::filesystem::path FreshFolderExchange::PutAt() const
{
    const std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->putAt;
}

std::filesystem::path FreshFolderExchange::FreshFolderNow() const
{
    const std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->freshNow;
}

std::string FreshFolderExchange::Failure() const
{
    const std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->failure;
}

}  // namespace testsupport
