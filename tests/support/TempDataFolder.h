#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh temporary folder for one test, removed with everything in it when the object
// goes away. Relative paths use '/' and must stay inside the folder (no absolute paths,
// no "..").
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The folder itself, absolute.
    const std::filesystem::path& Root() const { return m_root; }

    // Absolute path of a relative path inside the folder (as text, the way the programs
    // hold paths). An empty relative path gives the folder itself.
    std::string PathOf(std::string_view relative) const;

    // Writes the bytes to the file, creating the folders on the way and replacing an older
    // file. Returns the absolute path. Fails the test (and throws) when the file cannot be
    // written.
    std::string WriteFile(std::string_view relative, std::string_view bytes) const;

    // Creates a (possibly nested) sub-folder and returns its absolute path.
    std::string MakeFolder(std::string_view relative) const;

    // The file's bytes; fails the test and returns an empty text when it cannot be read.
    std::string ReadFile(std::string_view relative) const;

    bool Exists(std::string_view relative) const;

private:
    std::filesystem::path Resolve(std::string_view relative) const;

    std::filesystem::path m_root;
};

}  // namespace testsupport
