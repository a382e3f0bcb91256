#pragma once

// Test programs linked with "--wrap=renameat" (target_link_options(... "LINKER:--wrap=renameat"))
// send every renameat of the program's own code through here: a test can act at the very moment
// the writer puts a file in place, right before the rename or right after it, without any timing.
// The wrapper is in the object of this class in the static test support library, so it is linked
// only into programs that use it.

#include <functional>
#include <memory>

namespace testsupport {

// While it lives, `before` is called right before each renameat, on the renaming thread, with the
// folders (descriptors, or AT_FDCWD) and the names as given, and `after` (when given) right after
// each renameat that succeeded, before the program goes on; errno is kept as renameat left it. The
// watches alive are called in the order they were made.
class RenameWatch {
public:
    using Before = std::function<void(int oldFolder, const char* oldName, int newFolder, const char* newName)>;
    using After = Before;

    explicit RenameWatch(Before before, After after = nullptr);
    ~RenameWatch();
    RenameWatch(const RenameWatch&) = delete;
    RenameWatch& operator=(const RenameWatch&) = delete;

    struct Steps {
        Before before;
        After after;
    };

private:
    std::shared_ptr<Steps> m_steps;
};

}  // namespace testsupport
