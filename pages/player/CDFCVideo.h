#pragma once

// The run-time video area: a placeholder rectangle showing a picture from the player's own
// "image/" folder, or its BackColor. Presses do nothing.

#include "pages/player/CDFCStatic.h"

namespace pages::player {

class CDFCVideo : public CDFCStatic {
public:
    CDFCVideo();
    ~CDFCVideo() override;

    void Draw(platform::ui::Canvas& canvas) override;
    int ReadXml(const platform::xml::XmlElement* element) override;
};

}  // namespace pages::player
