#pragma once

// The run-time progress bar: a bar whose filled part shows Percent of its length; the view
// sets Percent from the pointer while the bar is pressed or dragged. It sends nothing.

#include "pages/player/CDFCControl.h"

#include <optional>

namespace pages::player {

class CDFCProgress : public CDFCControl {
public:
    CDFCProgress();
    ~CDFCProgress() override;

    void Draw(platform::ui::Canvas& canvas) override;
    // The drag flag (the pressed flag) becomes 1. Returns 1.
    int OnPress(unsigned flags, int x, int y) override;
    // The drag flag becomes 0. Returns 1.
    int OnRelease(unsigned flags, int x, int y) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    int IsVertical() const { return m_isVertical; }
    int GetMaxValue() const { return m_maxValue; }
    int GetMinValue() const { return m_minValue; }
    int GetPercent() const { return m_percent; }
    void SetPercent(int percent) { m_percent = percent; }
    int GetJoinNumber() const { return m_joinNumber; }

    // Percent for the point, in 32-bit arithmetic with the product first and the division
    // truncating, neither clamped nor using MinValue: vertical MaxValue × (bottom − y + 2) /
    // (bottom − top − 4), horizontal MaxValue × (x − left + 2) / (right − left − 4). None when
    // that divisor is 0 or less.
    std::optional<int> PercentAt(int x, int y) const;
    // Percent becomes PercentAt(x, y); a bar without a divisor is left unchanged. Returns
    // whether Percent was set.
    bool SetPercentFromPoint(int x, int y);

private:
    int m_isVertical = 0;
    int m_maxValue = 100;
    int m_minValue = 0;
    int m_percent = 20;
    int m_joinNumber = 0;
};

}  // namespace pages::player
