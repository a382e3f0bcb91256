#pragma once

// A page as the player shows it (element "Object") and a sub-page (element "SubObject"): they
// read their element, draw background, frame and grid, and own the position of the widgets
// placed on them. Reading a page chooses the screen scale from its size.

#include "pages/player/CDFCStatic.h"

namespace pages::player {

class CDFCForm : public CDFCStatic {
public:
    CDFCForm();
    ~CDFCForm() override;

    void Draw(platform::ui::Canvas& canvas) override;
    int ReadXml(const platform::xml::XmlElement* element) override;
    int IsHomePage() const override { return m_homePage; }

    int HasGrid() const { return m_grid; }
    const std::u16string& GetLeftTouch() const { return m_leftTouch; }
    const std::u16string& GetRightTouch() const { return m_rightTouch; }

private:
    int m_homePage = 0;
    int m_grid = 0;
    std::u16string m_leftTouch;
    std::u16string m_rightTouch;
};

class CDFCSubpage : public CDFCStatic {
public:
    CDFCSubpage();
    ~CDFCSubpage() override;

    void Draw(platform::ui::Canvas& canvas) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    int HasGrid() const { return m_grid; }

private:
    int m_grid = 0;
};

// The screen scale for a page whose larger side is `largerSide`: 960 / side above 1200 or
// below 640, else the current scale. A side of 0 or less keeps the current scale.
double ScaleForPageSide(int largerSide, double current);

}  // namespace pages::player
