#include "platform/xml/XmlFileIo.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace platform::xml {

namespace {

// Paths are byte strings in the file system's own encoding.
QString ToQtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

} // namespace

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
    // Read one byte more than allowed so that a file growing past the reported size
    // is still caught.
    const QByteArray content = file.read(static_cast<qint64>(limit) + 1);
    if (file.error() != QFileDevice::NoError || static_cast<std::size_t>(content.size()) > limit) {
        return false;
    }
    bytes.assign(content.constData(), static_cast<std::size_t>(content.size()));
    return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes)
{
    if (path.empty()) {
        return false;
    }
    QSaveFile file(ToQtPath(path));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace platform::xml
