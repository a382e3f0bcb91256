#pragma once

// Everything Quendral ships beside its program, as relative paths inside the program's folder:
// the text files (written through the project's XML writer, committed under data/) and the
// pictures (drawn here; laid out by the build).

#include <QImage>

#include <string>
#include <vector>

namespace qdata {

struct TextFile {
    std::string path;  // e.g. "LogicModules/Logic312.CMX"
    std::string bytes;
};

struct Picture {
    std::string path;  // e.g. "Image/212.bmp", "QuarvDB/Host0.bmp"
    QImage image;
};

// Every definition, card, host and library file.
std::vector<TextFile> TextFiles();

// Every picture: one "Image/<n>.bmp" per image number that a library, definition, card, port or
// network object names (and the program tree's own images), one picture per host, and the
// Configure System page's pictures "Image/Host32/<n>.bmp" (HostImageIds). Drawing text needs a Qt
// GUI application.
std::vector<Picture> Pictures();
// The image numbers that get an "Image/<n>.bmp".
std::vector<int> ImageNumbers();

// The transparent colour of the palette pictures (red, green and blue 100).
inline constexpr unsigned kTransparentRgb = 0x646464;

// Writes files below a folder (creating sub-folders); false when a file cannot be written.
bool WriteTextFiles(const std::string& folder, const std::vector<TextFile>& files);
bool WritePictures(const std::string& folder, const std::vector<Picture>& pictures);

}  // namespace qdata
