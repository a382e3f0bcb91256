#include "platform/xml/XmlFileIo.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace platform::xml {

namespace {

// Paths are byte strings in the file system's own encoding.
QString ToQtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    if (path.empty()) {
        return false;
    }
    const QString qtPath = ToQtPath(path);
    if (!QFileInfo(qtPath).isFile()) {
        return false;
    }
    QFile file(qtPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    if (size < 0 || static_cast<std::size_t>(size) > limit) {
        return false;
    }
    // Read in pieces up to one byte past the limit, so that a file growing past its
    // reported size is still caught, without reserving the whole limit for every file.
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > limit) {
            return false;
        }
    }
    return file.error() == QFileDevice::NoError;
}

}  // namespace platform::xml
