#pragma once

// The root of the player's run-time widgets: a widget knows its place on the screen (already
// multiplied by the screen scale), draws itself, answers whether a point hits it, reacts to a
// press and a release, and reads itself from its element of the page project file. These are
// not the designer's widgets: no property grid, no selection, no zoom, no writing.
//
// Widgets are made by the page managers of the loaded project and held through shared
// pointers: the project and the view both hold them, and a widget goes when the last of them
// lets go. Lock groups only observe them.

#include "pages/model/LogFont.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/xml/XmlElement.h"

#include <QImage>

#include <memory>
#include <string>

namespace pages::player {

using Rect = platform::ui::CanvasRect;

// The font record a widget starts with: the system's default GUI font.
model::LogFont DefaultGuiFont();

class CDFCControl : public std::enable_shared_from_this<CDFCControl> {
public:
    CDFCControl();
    virtual ~CDFCControl();
    CDFCControl(const CDFCControl&) = delete;
    CDFCControl& operator=(const CDFCControl&) = delete;

    // When visible: with Border a rectangle in the canvas's pen and brush, without one the
    // rectangle filled with the button face colour.
    virtual void Draw(platform::ui::Canvas& canvas);
    virtual void SetVisible(int visible) { m_visible = visible; }
    // Non-zero when left <= x < right and top <= y < bottom.
    virtual int HitTest(int x, int y) const;
    virtual int OnPress(unsigned flags, int x, int y);
    virtual int OnRelease(unsigned flags, int x, int y);
    virtual int OnPointerReserved(unsigned flags, int x, int y);

    const std::u16string& GetType() const { return m_type; }
    void SetName(const std::u16string& name) { m_name = name; }
    const std::u16string& GetName() const { return m_name; }
    void SetText(const std::u16string& text) { m_text = text; }
    const std::u16string& GetText() const { return m_text; }
    int IsVisible() const { return m_visible; }
    void SetEnable(int enable) { m_enable = enable; }
    int IsEnable() const { return m_enable; }

    void SetRect(int left, int top, int right, int bottom);
    const Rect& GetRect() const { return m_rect; }
    // left = t(x s), top = t(y s); the size stays.
    void MoveToScaled(int x, int y);
    // left = the owning page's left + t(x s), top likewise; the size stays. Nothing without
    // an owning page.
    void MoveToScaledInPage(int x, int y);
    // right = left + t(w s), bottom = top + t(h s), each size held to 0..8000.
    void SetSizeScaled(int width, int height);

    void SetBorder(int border) { m_border = border; }
    int HasBorder() const { return m_border; }
    void SetBorderColor(platform::ui::WinColor color) { m_borderColor = color; }
    platform::ui::WinColor GetBorderColor() const { return m_borderColor; }
    void SetTextColor(platform::ui::WinColor color) { m_textColor = color; }
    platform::ui::WinColor GetTextColor() const { return m_textColor; }
    void SetBackColor(platform::ui::WinColor color) { m_backColor = color; }
    platform::ui::WinColor GetBackColor() const { return m_backColor; }
    const model::LogFont& GetFont() const { return m_font; }
    void SetBkImage(const std::string& path) { m_bkImage = path; }
    const std::string& GetBkImage() const { return m_bkImage; }
    // The owning page or sub-page (not owned); set before ReadXml, as positions are relative
    // to its rectangle.
    void SetForm(CDFCControl* form) { m_form = form; }
    CDFCControl* GetForm() const { return m_form; }
    int GetID() const { return m_id; }
    int IsPressed() const { return m_pressed; }
    void SetPressed(int pressed) { m_pressed = pressed; }

    // Reads Name, Height and Width, Y and X, ID and Type of the element. 0, or -1 without an
    // element.
    virtual int ReadXml(const platform::xml::XmlElement* element);
    virtual int IsHomePage() const { return 0; }

    // Blue, green and red of a 32-bit picture become value * alpha / 255; others stay.
    static void PremultiplyAlpha(QImage& image);

protected:
    std::u16string m_type = u"DFCControl";
    std::u16string m_name = u"IDC_CONTROL";
    std::u16string m_text = u"Control";
    int m_visible = 1;
    int m_enable = 1;
    Rect m_rect{0, 0, 80, 40};
    int m_border = 1;
    platform::ui::WinColor m_borderColor = 0;
    platform::ui::WinColor m_textColor = 0;
    platform::ui::WinColor m_backColor;
    std::string m_bkImage;
    model::LogFont m_font;
    CDFCControl* m_form = nullptr;  // not owned: the page control of the same manager
    int m_pressed = 0;
    int m_id = 0;
};

// Drawing helpers shared by the widget classes.
Rect Inset(const Rect& rect, int by);
void FillColor(platform::ui::Canvas& canvas, const Rect& rect, platform::ui::WinColor color);

}  // namespace pages::player
