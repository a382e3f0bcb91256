#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace platform::ui {
class Canvas;
}

// An image list of the main window (host pictures, device icons): pictures by index. The window
// layer fills it; the model draws from it.
class TImageList {
public:
    TImageList();
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;
    ~TImageList();

    // Fills the list from the numbered pictures of a folder ("<n>.bmp", as the program folder's
    // "Image/" holds them): picture n at index n, up to the highest number there is, an empty
    // picture for a number without a file. Pixels of the transparent colour (0xRRGGBB) become
    // transparent. What the list held before goes. Returns the count.
    int LoadNumbered(const std::string& folder, std::uint32_t transparentRgb);
    // Appends a copy of the picture; returns its index.
    int Add(const QImage& image);
    void Clear();
    int Count() const;
    // Picture `index`; null for an index that is not in the list.
    const QImage* Image(int index) const;

    // Draws picture `index` with its top-left corner at (x, y); nothing for an index that is not
    // in the list.
    void Draw(platform::ui::Canvas& canvas, int x, int y, int index) const;

private:
    std::vector<std::unique_ptr<QImage>> m_Images;
};
