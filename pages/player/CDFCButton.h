#pragma once

// The player's button: the only widget that sends anything. It draws an up or a down look
// with colours or pictures, an optional icon and a caption, and turns presses and releases
// into edges by its kind: momentary, toggle (Autolock) or interlock (MutualLockGroup).

#include "pages/player/CDFCControl.h"

#include <cstdint>
#include <string>

namespace pages::player {

class CDFCButton : public CDFCControl {
public:
    CDFCButton();
    ~CDFCButton() override;

    void Draw(platform::ui::Canvas& canvas) override;
    // Marks the button pressed, updates the latch and fires the press edge of a button with
    // neither Autolock nor a MutualLockGroup. Returns 1.
    int OnPress(unsigned flags, int x, int y) override;
    // Marks the button released and, unless it is a latched interlock button, updates the
    // latch, unlatches the group's peers on an odd press count and fires the edge. Returns 1.
    int OnRelease(unsigned flags, int x, int y) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    void SetPressColor(platform::ui::WinColor color) { m_pressColor = color; }
    void SetNormalColor(platform::ui::WinColor color) { m_normalColor = color; }
    void SetBorderType(const std::u16string& type) { m_borderType = type; }
    void SetImageStretch(int stretch) { m_imageStretch = stretch; }
    const std::u16string& GetJumpPage() const { return m_jumpPage; }

    // Down follows the pressed flag and the press count (the latch rules of the kinds).
    void UpdateLatch();
    const std::u16string& GetMutualLockGroup() const { return m_mutualLockGroup; }
    // Stores the group and, when it is not empty and the button has an owning page, registers
    // the button under the page's Name.
    void SetMutualLockGroup(const std::u16string& group);

    platform::ui::WinColor GetNormalColor() const { return m_normalColor; }
    platform::ui::WinColor GetPressColor() const { return m_pressColor; }
    const std::u16string& GetBorderType() const { return m_borderType; }
    int GetImageStretch() const { return m_imageStretch; }
    const std::string& GetNormalImage() const { return m_normalImage; }
    const std::string& GetPressImage() const { return m_pressImage; }
    const std::string& GetIconImage() const { return m_iconImage; }
    int GetJoinNumber() const { return m_joinNumber; }
    void SetJoinNumber(int number) { m_joinNumber = number; }
    int GetAutolock() const { return m_autolock; }
    void SetAutolock(int autolock) { m_autolock = autolock; }
    std::uint8_t IsMultiLine() const { return m_multiLine; }
    int GetPressCount() const { return m_pressCount; }
    std::uint8_t IsDown() const { return m_down; }
    void SetDown(std::uint8_t down) { m_down = down; }
    int GetDelayTime() const { return m_delayTime; }
    const Rect& GetIconRect() const { return m_iconRect; }
    const Rect& GetCaptionRect() const { return m_captionRect; }

private:
    void DrawUp(platform::ui::Canvas& canvas);
    void DrawDown(platform::ui::Canvas& canvas);
    void DrawFacePicture(platform::ui::Canvas& canvas, const std::string& path);
    void DrawCaption(platform::ui::Canvas& canvas);
    void LayoutIconOnly(int iw, int ih);
    void LayoutIconAndText(int iw, int ih);
    void ReadAppearance(const platform::xml::XmlElement& element);
    void ReadStyle(const platform::xml::XmlElement& element);
    void ReadEvent(const platform::xml::XmlElement& element);

    std::u16string m_borderType = u"2D";
    platform::ui::WinColor m_normalColor = 0xD1A282;
    platform::ui::WinColor m_pressColor = 0xB86D3A;
    int m_imageStretch = 1;
    std::string m_normalImage;
    std::string m_pressImage;
    Rect m_iconRect;
    Rect m_captionRect;
    std::string m_iconImage;
    std::u16string m_jumpPage;
    int m_joinNumber = 0;
    std::uint8_t m_multiLine = 0;
    int m_autolock = 0;
    std::u16string m_mutualLockGroup;
    int m_pressCount = 0;
    std::uint8_t m_down = 0;
    int m_delayTime = 0;
};

// -1 multi-line caption; 0 no JoinNumber above 0, or both Autolock and a group; 1 momentary;
// 2 toggle; 3 interlock.
int GetButtonKind(const CDFCButton& button);

// Largest join number an edge can carry. 65536 still reaches the view, which tells the user
// that no packet can carry it.
inline constexpr unsigned MaxJoinNumber = 65536;

// Hands the edge to the active view when the kind is 1 to 3, the join number is at most 65536 and
// the point hits the button or is the marker point (-99, -99).
void FireButtonEvent(CDFCButton& button, std::uint8_t down, int x, int y);

// Unlatches every other latched member of the button's group among the view's lock groups
// (same group text, another Name): each sends its off edge at the marker point; then the
// view repaints.
void ReleaseGroupPeers(CDFCButton& button);

}  // namespace pages::player
