#pragma once

// A test that stands in a folder as a user's shell does: the process's current folder, and PWD as
// the shell keeps it (the path the user typed to get there, which need not be where the folder
// stands now).

#include <optional>
#include <string>

namespace testsupport {

// While it lives, the process stands in the folder `folder` with PWD set to `pwd` (unset when
// there is none); at its end it stands where it stood before, with the PWD it had, also when a
// failed assertion ends the test early. Entered() is false when the folder could not be entered
// (nothing is changed then).
class StandingIn {
public:
    StandingIn(const std::string& folder, const std::optional<std::string>& pwd);
    ~StandingIn();
    StandingIn(const StandingIn&) = delete;
    StandingIn& operator=(const StandingIn&) = delete;

    bool Entered() const { return m_entered; }

private:
    int m_before = -1;  // the folder stood in before, held open
    std::optional<std::string> m_pwdBefore;
    bool m_entered = false;
};

// What another member does with a folder of his own: renames `from` to `to` as that user (nobody
// when the tests run as root). "" when it worked, else why not.
std::string RenameAsNobody(const std::string& from, const std::string& to);

}  // namespace testsupport
