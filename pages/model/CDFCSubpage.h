#pragma once

// A sub-page: a page-like area that the panel shows floating over a page. Drawn like a page;
// it has a placement on the panel screen (Left, Top) and its size is kept on the screen.

#include "pages/model/CDFCStatic.h"

#include <string>

namespace pages::model {

class CDFCSubpage : public CDFCStatic {
public:
    CDFCSubpage();

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    // The three rectangles, FitFrame, then Visible, Enable, BorderColor, BackColor, BkImage,
    // Border, the picture flag and Grid.
    void CopyFrom(const CDFCControl& other, bool sizesOnly) override;
    void Draw(platform::ui::Canvas& canvas) override;
    void SetTargetImage(const std::string& path) override { m_pageImg = path; }
    void DrawForExport(platform::ui::Canvas& canvas) override;
    Rect FitFrame() override;
    void CloneFrom(const CDFCControl& other) override;
    int WriteXml(platform::xml::XmlElement& parent) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    // Visible, Enable, Width and Height with the screen rules; false for other ids.
    bool ApplySizeProperty(int propertyId, const std::string& value);

    void SetGrid(bool grid) { m_grid = grid; }
    bool HasGrid() const { return m_grid; }
    const std::string& GetPageImg() const { return m_pageImg; }
    // Where the sub-page appears on the panel screen.
    void SetPlacement(const Rect& placement) { m_placement = placement; }
    const Rect& GetPlacement() const { return m_placement; }

private:
    void MovePlacement(int left, int top);

    bool m_grid = false;
    std::string m_pageImg;
    Rect m_placement{0, 0, 0, 0};
};

}  // namespace pages::model
