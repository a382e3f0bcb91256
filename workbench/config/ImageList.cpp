#include "workbench/config/ImageList.h"

#include "platform/ui/Canvas.h"

#include <QImage>

TImageList::TImageList() = default;

TImageList::~TImageList() = default;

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
