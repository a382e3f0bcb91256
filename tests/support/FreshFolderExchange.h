#pragma once

// What another member of a team may do in a folder the team may write, at the moment a program
// has just made a folder there and before it opens it: he renames the fresh folder away and puts
// a folder of the user's beside it under its name (`mv .Demo.QVZ~Ab12Cd .gone; mv docs
// .Demo.QVZ~Ab12Cd`). A test plays him without any timing.
//
// Test programs that use it are linked with "--wrap=mkdirat" (target_link_options(... PRIVATE
// "LINKER:--wrap=mkdirat")): every mkdirat of the program's own code then comes through
// MadeFolderWatch.h; a program that uses it without the option never sees a folder made, and
// Failure() says so.

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class MadeFolderWatch;

// While it lives, the next folder made whose name starts with `prefix` is, right after mkdirat
// made it, renamed to ".gone" beside it, and the folder `theirs` (a path) is renamed to its name.
// Once only: folders made after it (another name tried) are left as they are. One exchange at a
// time in a program.
class FreshFolderExchange {
public:
    FreshFolderExchange(std::string prefix, std::filesystem::path theirs);
    ~FreshFolderExchange();
    FreshFolderExchange(const FreshFolderExchange&) = delete;
    FreshFolderExchange& operator=(const FreshFolderExchange&) = delete;

    // Where `theirs` was put: the path of the fresh folder's name; empty while none was made.
    std::filesystem::path PutAt() const;
    // The fresh folder's path after it was renamed away (".gone" beside PutAt()).
    std::filesystem::path FreshFolderNow() const;
    // "" once both renames were done; else why not (no such folder made yet, or a rename's error).
    std::string Failure() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<MadeFolderWatch> m_watch;
};

}  // namespace testsupport
