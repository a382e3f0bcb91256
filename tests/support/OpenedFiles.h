#pragma once

// Test programs linked with "--wrap=openat" (target_link_options(... "LINKER:--wrap=openat")) send
// every openat of the program's own code through here first: a test can count the files and
// folders opened (each walk of a path opens every folder on the way, each read opens its file), or
// act at the very moment one is opened, without waiting on any timing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

// The last part of a path opened ("Demo.QVZ" of "/srv/team/Demo.QVZ").
std::string_view OpenedName(std::string_view path);

// While it lives, `before` is called on the opening thread just before each openat, with the path as
// given and the flags, and `after` right after it with what it gave (the descriptor, or -1). The calls
// are made outside any lock, so that they may open files themselves.
class OpenWatch {
public:
    using Before = std::function<void(std::string_view path, int flags)>;
    using After = std::function<void(std::string_view path, int flags, int opened)>;

    explicit OpenWatch(Before before, After after = nullptr);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    struct Calls;

private:
    std::shared_ptr<Calls> m_calls;
};

// While it lives, counts the openat calls for an entry named `name` (the last part of the path
// opened), made on any thread, whether the entry could be opened or not.
class OpenCount {
public:
    explicit OpenCount(std::string name);
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

    int Count() const;

private:
    std::shared_ptr<int> m_count;  // shared with the watch's calls, which may outlive a test's stack
    std::string m_name;
    OpenWatch m_watch;
};

}  // namespace testsupport
