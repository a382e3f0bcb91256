#pragma once

// The table of touch-panel screen sizes and the project's current screen rectangle.

#include "pages/model/ProjectState.h"

#include <string>
#include <vector>

namespace pages::model {

class CDeviceSize {
public:
    static constexpr int EntryCount = 18;

    // The single instance, made on first use.
    static CDeviceSize& get_instance();

    // The display names (UTF-8): the 16 fixed ones, then the two of the brand once added.
    // Names are display texts only; the sizes come from Rects().
    const std::vector<std::string>& Names() const { return m_names; }
    // The 18 rectangles (0, 0, width, height).
    const std::vector<Rect>& Rects() const { return m_rects; }

    // Adds the names of entries 16 and 17: the brand followed by "A: 800×480" and
    // "B: 800×480". Only the first call adds.
    void AddBrandNames(const std::string& brand);

    // The current screen rectangle becomes the rectangle of entry DeviceIndex. Throws
    // Iexception "the valus is incorrect" for an index below 0 or above 17, changing nothing.
    void update_screensize();

    // A custom size: both above 0 sets the current screen rectangle to (0, 0, width, height);
    // otherwise Iexception "the enter key is illege" and nothing changes.
    void set_screensize(int width, int height);

private:
    CDeviceSize();

    std::vector<std::string> m_names;
    std::vector<Rect> m_rects;
};

}  // namespace pages::model
