#pragma once

// The progress bar widget: a horizontal or vertical bar whose filled part shows a value the
// controller drives through the join number. The designer draws it with the fixed fill
// Percent and exports a full and an empty bar picture that the player composes. The bar's
// ElapsedColor is the base's text colour, its BackgrundColor the base's background colour.

#include "pages/model/CDFCControl.h"

#include <string>

namespace pages::model {

class CDFCProgress : public CDFCControl {
public:
    CDFCProgress();

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    void CopyFrom(const CDFCControl& other, bool sizesOnly) override;
    void Draw(platform::ui::Canvas& canvas) override;
    void SetJoinNumber(int number) override { m_joinNumber = number; }
    int GetJoinNumber() const override { return m_joinNumber; }
    void DrawForExport(platform::ui::Canvas& canvas) override;
    void CloneFrom(const CDFCControl& other) override;
    int WriteXml(platform::xml::XmlElement& parent) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    void SetForeImage(const std::string& path) { m_processFore = path; }
    const std::string& GetForeImage() const { return m_processFore; }
    void SetBackImage(const std::string& path) { m_processBack = path; }
    const std::string& GetBackImage() const { return m_processBack; }

    void SetVertical(bool vertical) { m_isVertical = vertical; }
    bool IsVertical() const { return m_isVertical; }
    void SetMaxValue(int value) { m_maxValue = value; }
    int GetMaxValue() const { return m_maxValue; }
    void SetMinValue(int value) { m_minValue = value; }
    int GetMinValue() const { return m_minValue; }
    void SetPercent(int value) { m_percent = value; }
    int GetPercent() const { return m_percent; }
    platform::ui::WinColor GetElapsedColor() const { return m_textColor; }
    platform::ui::WinColor GetBackgrundColor() const { return m_backColor; }

    // The bar on the display rectangle (the design rectangle while exporting).
    void DrawBar(platform::ui::Canvas& canvas);
    void DrawJoinNumber(platform::ui::Canvas& canvas);
    // The overlay's font: the default face, weight 700, height trunc((r + 0.2) * -24) with
    // r = display width / design width (1 when the design width is not positive).
    platform::ui::CanvasFont MakeOverlayFont() const;

private:
    void ExportState(platform::ui::Canvas& canvas, bool full);

    bool m_isVertical = false;
    int m_maxValue = 100;
    int m_minValue = 0;
    int m_percent = 20;
    int m_joinNumber = 0;
    std::string m_processFore;
    std::string m_processBack;
};

}  // namespace pages::model
