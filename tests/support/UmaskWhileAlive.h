#pragma once

// A test that works under a user's umask (002 for a user with a group of her own, 022, 077).

#include <sys/stat.h>
#include <sys/types.h>

namespace testsupport {

// The process's umask is `mask` while it lives, and the one before after.
class UmaskWhileAlive {
public:
    explicit UmaskWhileAlive(mode_t mask) : m_before(::umask(mask)) {}
    ~UmaskWhileAlive() { ::umask(m_before); }
    UmaskWhileAlive(const UmaskWhileAlive&) = delete;
    UmaskWhileAlive& operator=(const UmaskWhileAlive&) = delete;

private:
    mode_t m_before;
};

}  // namespace testsupport
