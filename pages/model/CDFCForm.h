#pragma once

// The page of a project in the designer: the first control of its canvas, with its background
// (colour or picture), a design grid, a border, the start-page mark, the two pages a swipe
// opens in the player and the name of the picture it exports at save time.

#include "pages/model/CDFCStatic.h"

#include <string>

namespace pages::model {

class CDFCForm : public CDFCStatic {
public:
    CDFCForm();

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    // Visible, Enable, BorderColor, BackColor, BkImage, Border, the picture flag and Grid.
    void CopyFrom(const CDFCControl& other, bool sizesOnly) override;
    void Draw(platform::ui::Canvas& canvas) override;
    void SetTargetImage(const std::string& path) override { m_pageImg = path; }
    void ClearHomePage() override { m_homePage = false; }
    void DrawForExport(platform::ui::Canvas& canvas) override;
    Rect FitFrame() override;
    void CloneFrom(const CDFCControl& other) override;
    int WriteXml(platform::xml::XmlElement& parent) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    void SetHomePage(bool home) { m_homePage = home; }
    bool IsHomePage() const { return m_homePage; }
    void SetGrid(bool grid) { m_grid = grid; }
    bool HasGrid() const { return m_grid; }
    const std::string& GetPageImg() const { return m_pageImg; }
    void SetLeftTouch(const std::string& page) { m_leftTouch = page; }
    const std::string& GetLeftTouch() const { return m_leftTouch; }
    void SetRightTouch(const std::string& page) { m_rightTouch = page; }
    const std::string& GetRightTouch() const { return m_rightTouch; }

    // Makes this page the project's start page through the page tree's marker.
    void SetAsHomePage();
    // Asks (62024); on OK the project has no start page and this page is no longer it.
    void CancelHomePage();
    // Empties each swipe target that names no open document.
    void ClearMissingJumpTargets();

private:
    void ApplyTouchRow(std::string& target, const std::string& value);

    bool m_homePage = false;
    bool m_grid = false;
    std::string m_pageImg;
    std::string m_leftTouch;
    std::string m_rightTouch;
};

// True when the name is one of the open page names (exact comparison).
bool IsExistingPageName(const std::string& name);

}  // namespace pages::model
