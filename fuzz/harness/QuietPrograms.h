#pragma once

// What the program readers need around them in a fuzz run, made once per process: an
// application object (text is measured with fonts; no display is used), message boxes
// answered with their Escape button without a window, and a scratch folder of its own that
// goes again at exit.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzharness {

void EnsureQuietApplication();

// The scratch folder, ending in "/".
const std::string& ScratchFolder();

void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string GetFile(const std::string& path);

}  // namespace fuzzharness
