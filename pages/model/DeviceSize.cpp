/*
 * Holds the screen-size table and writes the chosen size into Project().screenRect, either from
 * the table by DeviceIndex or from a given width and height. Names and rectangles are two lists
 * matched by position, so an entry must sit at the same index in both.
 */
#include "pages/model/DeviceSize.h"

#include "pages/model/Iexception.h"

namespace pages::model {

// Literals are split after \x97 because a hex escape swallows every hex digit that follows, so the
// 640 would join it. The bytes C3 97 are the UTF-8 multiplication sign. There are 16 names but 18
// rectangles; the last two get their names from AddBrandNames.
CDeviceSize::CDeviceSize()
    : m_names{
          "iPhone4: 960\xC3\x97"
          "640,    3.5inch",
          "iPhone5\xEF\xBC\x9A"
          "1136\xC3\x97"
          "640,   4inch",
          "iPad Mini: 2048x1536,7.85inch",
          "iPad 2: 1024x768,    9.7inch",
          "iPad 3: 2048x1536,   9.7inch",
          "----:     432x240,    3.4inch",
          "FWVGA slider:\t854x480,  3.7inch",
          "WVGA:    800x480,     3.4inch",
          "WVGA:\t   800x480,     4.0inch",
          "720p:\t   1280x720,    4.7inch",
          "WXGA:\t   1280x720,    4.7inch",
          "WVGA:\t   800x480,     5.1inch",
          "FWVGA:   854x480,     5.4inch",
          "WSVGA(Tablet): 1024x600, 7.0inch",
          "WXGA(Tablet):  800x1208, 10.1inch",
          "andirod pad:   1920x1200 , ",
      },
      m_rects{
          {0, 0, 960, 640},   {0, 0, 1136, 640}, {0, 0, 2048, 1536}, {0, 0, 1024, 768},  {0, 0, 2048, 1536},
          {0, 0, 432, 240},   {0, 0, 854, 480},  {0, 0, 800, 480},   {0, 0, 800, 480},   {0, 0, 1280, 720},
          {0, 0, 1280, 720},  {0, 0, 800, 480},  {0, 0, 854, 480},   {0, 0, 1024, 600},  {0, 0, 800, 1208},
          {0, 0, 1920, 1200}, {0, 0, 800, 480},  {0, 0, 800, 480},
      }
{}

CDeviceSize& CDeviceSize::get_instance()
{
    static CDeviceSize instance;
    return instance;
}

void CDeviceSize::AddBrandNames(const std::string& brand)
{
    // A size of 16 means no brand has been added; afterwards it is 18 and later calls return here.
    // The new names land at 16 and 17, matching the last two 800 by 480 rectangles.
    if (m_names.size() != 16) {
        return;
    }
    m_names.push_back(brand +
                      "A: 800\xC3\x97"
                      "480");
    m_names.push_back(brand +
                      "B: 800\xC3\x97"
                      "480");
}

void CDeviceSize::update_screensize()
{
    const int index = Project().DeviceIndex;
    // An index past the table is refused like a negative one rather than read out of bounds.
    if (index < 0 || index >= static_cast<int>(m_rects.size())) {
        throw Iexception("the valus is incorrect", "CDeviceSize::update_screensize()");
    }
    Project().screenRect = m_rects[static_cast<size_t>(index)];
}

void CDeviceSize::set_screensize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        throw Iexception("the enter key is illege", "Cdevice::set_screensize(int width, int height)");
    }
    Project().screenRect = {0, 0, width, height};
}

}  // namespace pages::model
