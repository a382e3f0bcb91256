#pragma once

// The button widget of a page: the control a panel user presses. The same class is the text
// label (label flag, "TextBtn") and the icon button ("IconBtn"). It has a released and a
// pressed look (colour or picture each), a border style, a text with its font, an optional
// icon and its event: a join number plus at most one of a delay, latching, a mutual-lock group
// or a jump to another page.

#include "pages/model/CDFCControl.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/LogFont.h"

#include <string>

namespace pages::model {

class CDFCButton : public CDFCControl, public ILockGroupMember {
public:
    // The highest join number the panel's packet carries.
    static constexpr unsigned MaxJoinNumber = 65535;

    CDFCButton();
    ~CDFCButton() override;

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    void CopyFrom(const CDFCControl& other, bool sizesOnly) override;
    void Draw(platform::ui::Canvas& canvas) override;
    bool IsLabel() const override { return m_label != 0; }
    void SetLabel(bool label) override { m_label = label ? 1 : 0; }
    // Above MaxJoinNumber: the message mk_155 and nothing changes; else the number is stored
    // and JumpPage emptied.
    void SetJoinNumber(int number) override;
    int GetJoinNumber() const override { return m_joinNumber; }
    void DrawForExport(platform::ui::Canvas& canvas) override;
    void CloneFrom(const CDFCControl& other) override;
    int WriteXml(platform::xml::XmlElement& parent) override;
    int ReadXml(const platform::xml::XmlElement* element) override;

    // ILockGroupMember
    void SetMutualLockGroupName(const std::string& group) override { m_mutualLockGroup = group; }

    void SetPressColor(platform::ui::WinColor color) { m_pressColor = color; }
    platform::ui::WinColor GetPressColor() const { return m_pressColor; }
    void SetNormalColor(platform::ui::WinColor color) { m_normalColor = color; }
    platform::ui::WinColor GetNormalColor() const { return m_normalColor; }
    void SetBorderType(const std::string& type) { m_borderType = type; }
    const std::string& GetBorderType() const { return m_borderType; }
    void SetNormalImage(const std::string& path) { m_normalImage = path; }
    const std::string& GetNormalImage() const { return m_normalImage; }
    void SetPressImage(const std::string& path) { m_pressImage = path; }
    const std::string& GetPressImage() const { return m_pressImage; }
    void SetImageStretch(bool stretch) { m_imageStretch = stretch; }
    bool GetImageStretch() const { return m_imageStretch; }
    void SetBtnDownUpImage(const std::string& path) { m_btnDownUp = path; }
    const std::string& GetBtnDownUpImage() const { return m_btnDownUp; }
    void SetBtnDownImage(const std::string& path) { m_btnDown = path; }
    const std::string& GetBtnDownImage() const { return m_btnDown; }
    // Stores the page; a page name chooses the jump event (SetEventKind 3).
    void SetJumpPageChecked(const std::string& page);
    const std::string& GetJumpPage() const { return m_jumpPage; }
    void SetJumpPage(const std::string& page) { m_jumpPage = page; }
    void SetTag(const std::string& tag) { m_tag = tag; }
    const std::string& GetTag() const { return m_tag; }
    void SetIconImage(const std::string& path) { m_iconImage = path; }
    const std::string& GetIconImage() const { return m_iconImage; }
    void SetIconAlign(const std::string& align) { m_iconAlign = align; }
    const std::string& GetIconAlign() const { return m_iconAlign; }
    void SetIcon(bool icon) { m_icon = icon; }
    bool GetIcon() const { return m_icon; }
    void SetLogFont(const LogFont& font) { m_font = font; }
    const LogFont& GetLogFont() const { return m_font; }
    void SetDelayTime(int ms) { m_delayTime = ms; }
    int GetDelayTime() const { return m_delayTime; }
    bool GetAutolock() const { return m_autolock != 0; }
    const std::string& GetMutualLockGroup() const { return m_mutualLockGroup; }
    int GetShadowWidth() const { return m_shadowWidth; }
    const Rect& GetIconRect() const { return m_iconRect; }
    const Rect& GetTextRect() const { return m_textRect; }

    // "TextBtn", "IconBtn" or "NormalBtn" from the two flags.
    std::string GetBtnType() const;
    void SetBtnType(const std::string& type);

    // Keeps at most one event after one has been chosen: 0 delay, 1 latching, 2 lock group,
    // 3 jump page (which also zeroes the join number).
    void SetEventKind(int kind);
    // "Empty" (string 62004) leaves the group; "Group Management" (62006) runs the group
    // manager and joins its chosen group on OK; the current group does nothing; any other name
    // joins that group.
    void SetMutualLockGroup(const std::string& group);
    // On: no delay, no group, no jump page first; then the flag.
    void SetAutolock(bool on);

    // The font drawn for the text at the display size: the height scaled by
    // trunc((r + 0.2) * height) with r = display width / design width, unless r is 1 (or the
    // design width is not positive, which counts as 1).
    platform::ui::CanvasFont MakeZoomedFont() const;

    // The drawing steps, on the display rectangle.
    void DrawNormal(platform::ui::Canvas& canvas);
    void DrawPressed(platform::ui::Canvas& canvas);
    void Draw3DShadow(platform::ui::Canvas& canvas);
    // False when the icon could not be read while exporting (the state is then not exported).
    bool DrawContent(platform::ui::Canvas& canvas);
    void DrawJoinNumber(platform::ui::Canvas& canvas);
    // The icon (and text) rectangles for an icon of iw x ih in the display rectangle.
    void LayoutIconOnly(int iw, int ih);
    void LayoutIconAndText(int iw, int ih);

private:
    // False when the picture could not be read (nothing is drawn then).
    bool DrawStatePicture(platform::ui::Canvas& canvas, const std::string& path);
    void ExportState(platform::ui::Canvas& canvas, bool pressed);
    void LeaveLockGroup();
    void ApplyPictureRow(int propertyId, const std::string& value);
    void ApplyJumpPageRow(const std::string& value);
    PropertyItem EventGroup();

    LogFont m_font;
    std::string m_borderType = "3D";
    platform::ui::WinColor m_normalColor = 0x00D1A282;
    platform::ui::WinColor m_pressColor = 0x00B86D3A;
    bool m_imageStretch = true;
    std::string m_normalImage;
    std::string m_pressImage;
    Rect m_iconRect{};
    Rect m_textRect{};
    std::string m_iconImage;
    std::string m_iconAlign;
    bool m_icon = false;
    std::string m_jumpPage;
    int m_joinNumber = 0;
    std::string m_btnDownUp;
    std::string m_btnDown;
    unsigned char m_iconButton = 0;
    unsigned char m_label = 0;
    unsigned char m_autolock = 0;
    int m_delayTime = 0;
    std::string m_mutualLockGroup;
    int m_shadowWidth = 0;
    std::string m_tag;
};

// Weight, italic, underline, strike-out and face name equal; the height is not compared.
bool IsSameFont(const LogFont& a, const LogFont& b);

// The font record of a new button: height -24, weight 400, character set 134, the
// default face, every other field 0.
LogFont DefaultButtonFont();

// True when the text is one of the open page names (exact comparison).
bool PageNameExists(const std::string& name);

// Reading a project: a non-empty group is made when missing and the button entered.
void JoinLockGroupOnLoad(const std::string& group, CDFCButton* button);

// The face the designer's default fonts name, mapped to an installed CJK face so text in it
// draws; the records keep the face text as it is. Safe to call more than once.
void MapDefaultFontFaces();

}  // namespace pages::model
