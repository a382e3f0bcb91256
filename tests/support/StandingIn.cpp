/*
 * Changes the process's current folder and PWD for the length of an object's life, and renames
 * files through RunWithoutRootRights. Both settings belong to the whole process, so objects that
 * overlap must end in reverse order.
 */
#include "tests/support/StandingIn.h"

#include "tests/support/AsNobody.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace testsupport {

StandingIn::StandingIn(const std::string& folder, const std::optional<std::string>& pwd)
{
    // O_PATH holds the folder without needing the right to read it.
    m_before = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (const char* const before = std::getenv("PWD")) {
        // Copied, since a later setenv may invalidate what getenv returned.
        m_pwdBefore = before;
    }
    if (m_before < 0 || ::chdir(folder.c_str()) != 0) {
        return;
    }
    // Set only once chdir worked; otherwise the destructor restores nothing.
    m_entered = true;
    if (pwd) {
        ::setenv("PWD", pwd->c_str(), 1);
    } else {
        ::unsetenv("PWD");
    }
}

StandingIn::~StandingIn()
{
    if (m_entered) {
        // Back by the folder held, not by its path: the tests move folders around.
        (void)::fchdir(m_before);
        if (m_pwdBefore) {
            ::setenv("PWD", m_pwdBefore->c_str(), 1);
        } else {
            ::unsetenv("PWD");
        }
    }
    if (m_before >= 0) {
        ::close(m_before);
    }
}

std::string RenameAsNobody(const std::string& from, const std::string& to)
{
    return RunWithoutRootRights([&]() -> std::string {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return "cannot move " + from + ": " + std::strerror(errno);
        }
        return {};
    });
}

}  // namespace testsupport
