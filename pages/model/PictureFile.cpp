#include "pages/model/PictureFile.h"

#include "platform/file/FileReader.h"

#include <QFile>
#include <QImageReader>

#include <unistd.h>

namespace pages::model {

namespace {

// The file opened by the reader, under the path it was opened by: the image reader takes a file's
// format from its name first and its content then, as it does when given the path, while it reads
// only the file opened (a file opened by its descriptor has no name of its own).
class OpenedPictureFile : public QFile {
public:
    explicit OpenedPictureFile(QString path) : m_path(std::move(path)) {}
    QString fileName() const override { return m_path; }

private:
    QString m_path;
};

QImage ReadPicture(const std::string& path, bool asStored, std::string* reason)
{
    if (reason != nullptr) {
        reason->clear();
    }
    int fd = -1;
    if (const platform::file::FileResult opened = platform::file::OpenFileToRead(path, fd); !opened) {
        if (reason != nullptr) {
            *reason = opened.reason;
        }
        return {};
    }
    OpenedPictureFile file(QString::fromStdString(path));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (reason != nullptr) {
            *reason = file.errorString().toStdString();
        }
        return {};
    }
    QImageReader reader(&file);
    if (asStored) {
        reader.setAutoTransform(false);
    }
    return reader.read();
}

}  // namespace

QImage ReadPictureFile(const std::string& path, std::string* reason)
{
    return ReadPicture(path, false, reason);
}

QImage ReadPictureAsStored(const std::string& path, std::string* reason)
{
    return ReadPicture(path, true, reason);
}

QImage ReadPictureToDraw(const std::string& path, std::string* reason)
{
    if (path.empty()) {
        if (reason != nullptr) {
            reason->clear();
        }
        return {};
    }
    QImage image = ReadPictureAsStored(path, reason);
    if (!image.isNull() && image.depth() == 32 && image.format() != QImage::Format_ARGB32 && image.hasAlphaChannel()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    return image;
}

}  // namespace pages::model
