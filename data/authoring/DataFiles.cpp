/*
 * Gathers the generated definitions, hosts, cards and libraries into one list of relative paths
 * with their bytes, and writes such lists below a folder. TextFiles builds its text in memory; the
 * disk is touched by the two write functions, which create sub-folders as they go. ImageNumbers
 * walks the symbols, devices and libraries to find which numbered pictures must exist, so a new
 * image number in one of their records is picked up without a change here.
 */
#include "data/authoring/DataFiles.h"

#include "data/authoring/Devices.h"
#include "data/authoring/Libraries.h"
#include "data/authoring/SymbolDefinitions.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace qdata {

std::vector<TextFile> TextFiles()
{
    std::vector<TextFile> files;
    for (const auto* list : {&ProgramSymbols(), &DeviceSymbols()}) {
        for (const SymbolDef& s : *list) {
            files.push_back({DefinitionPath(s), DefinitionText(s)});
        }
    }
    for (const HostDef& h : Hosts()) {
        files.push_back({HostPath(h), HostText(h)});
    }
    for (const CardFile& c : Cards()) {
        files.push_back({CardPath(c), CardText(c)});
    }
    files.push_back({NetObjectLibraryPath(), NetObjectLibraryText()});
    files.push_back({"QuarvDB/DevLib.txt", LibraryText(DeviceLibrary())});
    files.push_back({"QuarvDB/SymLibTree.txt", LibraryText(SymbolLibrary())});
    files.push_back({"QuarvDB/IRLib.txt", IRLibraryText()});
    for (const IRDeviceDef& d : IRDevices()) {
        files.push_back({IRDevicePath(d), IRDeviceText(d)});
    }
    return files;
}

std::vector<int> ImageNumbers()
{
    // The set drops repeats, as a symbol and its library item name the same image, and gives the
    // result in ascending order.
    std::set<int> numbers;
    // The program tree's and the device trees' own images.
    for (int i = 0; i < 60; ++i) {
        numbers.insert(i);
    }
    for (const auto* list : {&ProgramSymbols(), &DeviceSymbols()}) {
        for (const SymbolDef& s : *list) {
            numbers.insert(s.imageId);
        }
    }
    for (const int id : DeviceImageIds()) {
        numbers.insert(id);
    }
    for (const auto& library : {DeviceLibrary(), SymbolLibrary()}) {
        for (const LibraryRecord& r : library) {
            numbers.insert(r.imageId);
            numbers.insert(r.selectedImageId);
        }
    }
    return {numbers.begin(), numbers.end()};
}

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code error;
    // The error code keeps this from throwing; if the folder is still missing, opening the file
    // fails and the result is false.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that shows up only then still reaches the test
    // below.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool WriteTextFiles(const std::string& folder, const std::vector<TextFile>& files)
{
    bool ok = true;
    for (const TextFile& f : files) {
        // The write stands before && so that one failed file does not keep the later ones from
        // being written.
        ok = WriteBytes(std::filesystem::path(folder) / f.path, f.bytes) && ok;
    }
    return ok;
}

bool WritePictures(const std::string& folder, const std::vector<Picture>& pictures)
{
    bool ok = true;
    for (const Picture& p : pictures) {
        const std::filesystem::path path = std::filesystem::path(folder) / p.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        ok = p.image.save(QString::fromStdString(path.string()), "BMP") && ok;
    }
    return ok;
}

}  // namespace qdata
