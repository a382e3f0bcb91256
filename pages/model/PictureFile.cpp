#include "pages/model/PictureFile.h"

#include "pages/model/ProjectState.h"

#include "platform/file/FileReader.h"
#include "platform/file/OtherUsers.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

// Why the image reader gave no picture from the opened file, in plain words: its own words
// ("Unable to read image data") are the same whether the bytes are no picture, a picture too
// large for it to make, or a damaged one. The file's header is read again to tell them apart.
std::string WhyNoPicture(QFile& file)
{
    if (!file.seek(0)) {
        return "The picture could not be read";
    }
    QImageReader header(&file);
    const QSize size = header.size();
    if (!size.isValid()) {
        return "Not a picture";
    }
    // The reader refuses to make a picture of more bytes than its allocation limit (in
    // megabytes), counted at the picture's own bit depth; 32 bits where its header does not say.
    const QImage::Format format = header.imageFormat();
    // The header's width and height are the file's own: compared as a count of pixels against the
    // pixels the limit allows, which cannot overflow whatever the header says.
    const unsigned long long bitsPerPixel =
        format == QImage::Format_Invalid
            ? 32
            : std::max(1U, static_cast<unsigned>(QImage::toPixelFormat(format).bitsPerPixel()));
    const unsigned long long limitBytes = static_cast<unsigned long long>(std::max(QImageReader::allocationLimit(), 0))
                                          << 20;
    const unsigned long long pixels =
        static_cast<unsigned long long>(size.width()) * static_cast<unsigned long long>(size.height());
    if (limitBytes > 0 && pixels > limitBytes * 8 / bitsPerPixel) {
        return "Too large to draw (" + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
               " pixels)";
    }
    return "The picture is damaged or incomplete";
}

QImage ReadPicture(const std::string& path, bool asStored, std::string* reason, std::string* pictureReason,
                   bool* onlyTheUsers)
{
    if (onlyTheUsers != nullptr) {
        *onlyTheUsers = false;
    }
    if (reason != nullptr) {
        reason->clear();
    }
    if (pictureReason != nullptr) {
        pictureReason->clear();
    }
    const auto refuse = [reason](const std::string& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return QImage();
    };
    int fd = -1;
    if (const platform::file::FileResult opened = platform::file::OpenFileToRead(path, fd); !opened) {
        return refuse(opened.reason);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(platform::file::FileResult::FromErrno(error).reason);
    }
    if (onlyTheUsers != nullptr) {
        // Judged on the file opened, where it really stands: whatever links or folders the path
        // went through, and wherever the file's folders were moved since.
        // A picture whose road alone keeps it from others counts only where others may reach the
        // exported pictures (DesignerState::m_othersMayReachExport).
        *onlyTheUsers = platform::file::OnlyTheUserMayReadWhereItGoes(fd, Designer().m_othersMayReachExport);
    }
    if (static_cast<unsigned long long>(status.st_size) > MaxPictureFileBytes) {
        ::close(fd);
        return refuse(platform::file::FileResult::FromErrno(EFBIG).reason);
    }
    OpenedPictureFile file(QString::fromStdString(path));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString().toStdString());
    }
    QImageReader reader(&file);
    if (asStored) {
        reader.setAutoTransform(false);
    }
    QImage picture = reader.read();
    if (picture.isNull() && pictureReason != nullptr) {
        *pictureReason = WhyNoPicture(file);
    }
    return picture;
}

}  // namespace

QImage ReadPictureFile(const std::string& path, std::string* reason, std::string* pictureReason, bool* onlyTheUsers)
{
    return ReadPicture(path, false, reason, pictureReason, onlyTheUsers);
}

QImage ReadPictureAsStored(const std::string& path, std::string* reason, std::string* pictureReason, bool* onlyTheUsers)
{
    return ReadPicture(path, true, reason, pictureReason, onlyTheUsers);
}

QImage ReadPictureToDraw(const std::string& path, std::string* reason, std::string* pictureReason, bool* onlyTheUsers)
{
    if (onlyTheUsers != nullptr) {
        *onlyTheUsers = false;
    }
    if (path.empty()) {
        if (reason != nullptr) {
            reason->clear();
        }
        if (pictureReason != nullptr) {
            pictureReason->clear();
        }
        return {};
    }
    QImage image = ReadPictureAsStored(path, reason, pictureReason, onlyTheUsers);
    if (!image.isNull() && image.depth() == 32 && image.format() != QImage::Format_ARGB32 && image.hasAlphaChannel()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    return image;
}

}  // namespace pages::model
