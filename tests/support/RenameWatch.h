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
// folders (descriptors, or AT_FDCWD) and the names as given. The watches alive are called in the
// order they were made.
class RenameWatch {
public:
    using Before = std::function<void(int oldFolder, const char* oldName, int newFolder, const char* newName)>;

    explicit RenameWatch(Before before);
    ~RenameWatch();
    RenameWatch(const RenameWatch&) = delete;
    RenameWatch& operator=(const RenameWatch&) = delete;

private:
    std::shared_ptr<Before> m_before;
};

// While it lives, `after` is called right after each renameat that succeeded, on the renaming
// thread, before the program goes on, with the same folders and names: another user who gives the
// name to a file of his the moment the program's new file took it. The watches alive are called in
// the order they were made; errno is kept as renameat left it.
class AfterRenameWatch {
public:
    using After = RenameWatch::Before;

    explicit AfterRenameWatch(After after);
    ~AfterRenameWatch();
    AfterRenameWatch(const AfterRenameWatch&) = delete;
    AfterRenameWatch& operator=(const AfterRenameWatch&) = delete;

private:
    std::shared_ptr<After> m_after;
};

}  // namespace testsupport
