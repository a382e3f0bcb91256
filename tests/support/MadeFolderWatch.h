#pragma once

// Test programs linked with "--wrap=mkdirat" (target_link_options(... "LINKER:--wrap=mkdirat")) send
// every mkdirat of the program's own code through here: a test can act at the very moment a folder
// has been made, before the program goes on, without any timing. The wrapper is in the object of
// this class in the static test support library, so it is linked only into programs that use it.

#include <functional>
#include <memory>

namespace testsupport {

// While it lives, `watch` is called right after each folder that mkdirat made, on the making
// thread, with the folder that holds it (a descriptor, or AT_FDCWD) and the name as given. The
// watches alive are called in the order they were made; errno is kept as mkdirat left it.
class MadeFolderWatch {
public:
    using Watch = std::function<void(int folder, const char* name)>;

    explicit MadeFolderWatch(Watch watch);
    ~MadeFolderWatch();
    MadeFolderWatch(const MadeFolderWatch&) = delete;
    MadeFolderWatch& operator=(const MadeFolderWatch&) = delete;

private:
    std::shared_ptr<Watch> m_watch;
};

}  // namespace testsupport
