/*
 * Keeps pictures in a vector of owned QImages whose position is the picture's index. LoadNumbered
 * rebuilds the vector from a folder, so file numbers become indexes, while Add appends behind
 * them. Draw looks its picture up through Image, which does the range check.
 */
#include "workbench/config/ImageList.h"

#include "platform/ui/Canvas.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

TImageList::TImageList() = default;

TImageList::~TImageList() = default;

int TImageList::LoadNumbered(const std::string& folder, std::uint32_t transparentRgb)
{
    m_Images.clear();
    std::map<int, std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        const std::string stem = path.stem().string();
        // At most six digits keep std::stoi in range; the extension must be lower-case.
        if (path.extension() != ".bmp" || stem.empty() || stem.size() > 6 ||
            !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            continue;
        }
        // The map sorts by number, and emplace keeps the first path found when two names give one
        // number, as 7.bmp and 007.bmp do.
        files.emplace(std::stoi(stem), path);
    }
    if (files.empty()) {
        return 0;
    }
    // Given full alpha because the comparison below covers all 32 bits of an ARGB pixel.
    const QRgb transparent = 0xFF000000u | (transparentRgb & 0x00FFFFFFu);
    // Files 0 and 3 give four slots; each gets an empty QImage, so the store below can dereference
    // its slot and gaps stay drawable as nothing.
    m_Images.resize(static_cast<std::size_t>(files.rbegin()->first) + 1);
    for (auto& image : m_Images) {
        image = std::make_unique<QImage>();
    }
    for (const auto& [number, path] : files) {
        QImage picture;
        if (!picture.load(QFile::decodeName(QByteArray::fromStdString(path.string())))) {
            continue;
        }
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (line[x] == transparent) {
                    line[x] = 0;
                }
            }
        }
        *m_Images[static_cast<std::size_t>(number)] = std::move(picture);
    }
    return Count();
}

int TImageList::Add(const QImage& image)
{
    m_Images.push_back(std::make_unique<QImage>(image));
    return Count() - 1;
}

void TImageList::Clear()
{
    m_Images.clear();
}

int TImageList::Count() const
{
    return static_cast<int>(m_Images.size());
}

const QImage* TImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? m_Images[static_cast<std::size_t>(index)].get() : nullptr;
}

void TImageList::Draw(platform::ui::Canvas& canvas, int x, int y, int index) const
{
    const QImage* image = Image(index);
    if (image != nullptr && !image->isNull()) {
        canvas.Draw(x, y, *image);
    }
}
