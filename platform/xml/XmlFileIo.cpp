/*
 * Reads into a local buffer and swaps it into the caller's string only on success, so no partial
 * content gets out.
 */
#include "platform/xml/XmlFileIo.h"

#include "platform/file/FileReader.h"

namespace platform::xml {

platform::file::FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    std::string read;
    platform::file::FileResult result = platform::file::ReadFileBytes(path, limit, read);
    if (result) {
        bytes.swap(read);
    }
    return result;
}

}  // namespace platform::xml
