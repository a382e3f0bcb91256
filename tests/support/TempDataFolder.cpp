/*
 * Makes a uniquely named folder with mkdtemp and deletes it with its contents at the end. Every
 * relative path goes through Resolve, which throws for one that is absolute or has a ".." part,
 * before any file is touched. A failed write fails the test and throws, while a file that cannot
 * be opened for reading fails it and gives an empty text.
 */
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

TempDataFolder::TempDataFolder()
{
    std::string pattern = (fs::temp_directory_path() / "suite-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so `pattern` then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder");
    m_root = pattern;
}

TempDataFolder::~TempDataFolder()
{
    // With an error code, a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

fs::path TempDataFolder::Resolve(std::string_view relative) const
{
    const fs::path path(relative);
    if (path.is_absolute())
        throw std::invalid_argument("TempDataFolder: absolute path " + std::string(relative));
    // Compares whole parts: "a/../b" is refused although it stays inside, "a..b" is allowed.
    for (const fs::path& part : path)
        if (part == "..")
            throw std::invalid_argument("TempDataFolder: path leaves the folder: " + std::string(relative));
    // Joining an empty path would add a trailing slash to the root.
    return relative.empty() ? m_root : m_root / path;
}

std::string TempDataFolder::PathOf(std::string_view relative) const
{
    return Resolve(relative).string();
}

std::string TempDataFolder::WriteFile(std::string_view relative, std::string_view bytes) const
{
    const fs::path path = Resolve(relative);
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees a write that fails only then.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
        throw std::runtime_error("cannot write " + path.string());
    }
    return path.string();
}

std::string TempDataFolder::MakeFolder(std::string_view relative) const
{
    const fs::path path = Resolve(relative);
    fs::create_directories(path);
    return path.string();
}

std::string TempDataFolder::ReadFile(std::string_view relative) const
{
    const fs::path path = Resolve(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDataFolder::Exists(std::string_view relative) const
{
    std::error_code ignored;
    return fs::exists(Resolve(relative), ignored);
}

}  // namespace testsupport
