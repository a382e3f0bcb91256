#pragma once

// The base of every widget of a page in the designer: the page, the sub-page, the button,
// the progress bar, the label family with the video area and the picture. It holds what
// every widget has (identity texts, three rectangles, flags, colours, a background picture),
// the geometry the design canvas uses to paint selections, hit-test, move, resize and zoom,
// and the property-grid side of a widget (IProperty).
//
// The three rectangles, with z the zoom factor of the widget's canvas:
// - design rectangle: position and size in panel pixels, what the project file keeps;
// - display rectangle: where the widget lies on the canvas at the zoom; the mouse works on
//   it, and after every change of it the design rectangle is derived back (UpdateDesignRect);
// - zoomed rectangle: display top-left with the size scaled by z (UpdateZoomedRect).
// Rectangles contain their left and top edge, not their right and bottom edge.

#include "pages/model/DesignerShell.h"
#include "pages/model/ProjectState.h"
#include "pages/model/PropertySheet.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/xml/XmlElement.h"

#include <QImage>

#include <memory>
#include <string>

namespace pages::model {

// The property-grid side of a widget.
class IProperty {
public:
    virtual ~IProperty() = default;
    // Applies a value the user changed in the property pane (id of the item, value as text).
    virtual void OnPropertyChanged(int propertyId, const std::string& value) = 0;
    // Fills the sheet with the widget's groups, from scratch.
    virtual void FillProperties(IPropertySheet& sheet) = 0;
};

// Type codes of the widget classes.
enum ControlTypeCode : int {
    TypeButton = 0,
    TypeStatic = 1,
    TypePicture = 4,
    TypeProgress = 5,
    TypeForm = 9,
    TypeSubpage = 10,
    TypeVideo = 11,
};

// Selection states.
inline constexpr int NotSelected = 0;
inline constexpr int SelectedMarks = 1;    // the primary widget: filled marks
inline constexpr int SelectedHandles = 2;  // further selected: outlined handles

class CDFCControl : public IProperty {
public:
    CDFCControl();
    ~CDFCControl() override;
    CDFCControl(const CDFCControl&) = delete;
    CDFCControl& operator=(const CDFCControl&) = delete;

    // A new, default-constructed widget of the class of the type code: 0, 1 and 12 a button,
    // 4 a picture, 5 a progress bar, 9 a page, 10 a sub-page, 11 a video area, any other a
    // static widget. Each call adds 1 to the control-id counter.
    static std::unique_ptr<CDFCControl> CreateByType(int typeCode);

    // IProperty
    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;

    // Copies the shared properties. sizesOnly: each rectangle keeps its own left and top and
    // takes the other's width and height; otherwise type code, Type, Name, Text, ID,
    // selection state, display and design rectangle are copied. Both ways the flags, colours,
    // background picture and owning page are copied; never the view.
    virtual void CopyFrom(const CDFCControl& other, bool sizesOnly);
    virtual void Draw(platform::ui::Canvas& canvas);
    virtual void SetVisible(bool visible) { m_visible = visible; }

    // Eight filled 6 x 6 marks in RGB(0, 0, 80) at the corners and edge middles.
    void DrawSelection(platform::ui::Canvas& canvas) const;
    // The outlines of the same eight squares with a 1-pixel pen in RGB(0, 0, 70) and the
    // canvas's brush; the canvas's pen comes back afterwards.
    void DrawSizeHandles(platform::ui::Canvas& canvas) const;

    bool HitTest(Point point) const;
    // In the display rectangle but not in it inset by 2 pixels.
    bool HitTestBorder(Point point) const;
    // The handle under the point: 0 left, 1 top, 2 right, 3 bottom middle, 4 top-left,
    // 5 top-right, 6 bottom-right, 7 bottom-left corner (8 x 8 squares, tested in that
    // order); 8 elsewhere inside; -1 outside.
    int HitTestHandle(Point point) const;

    void SetSelected(int state) { m_selected = state; }
    int IsSelected() const { return m_selected; }

    // Moves the edges of the handle to the point; an edge moves only when at least 6 pixels
    // stay to the opposite edge. UpdateDesignRect follows in every case.
    void ResizeTo(Point point, int handle);
    // Offsets the display rectangle by to - from, then UpdateDesignRect.
    void MoveBy(Point from, Point to);

    int GetTypeCode() const { return m_typeCode; }
    const std::string& GetType() const { return m_type; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetID(const std::string& id) { m_id = id; }
    const std::string& GetID() const { return m_id; }
    // ID becomes the control-id counter in decimal (the counter itself does not change).
    std::string MakeID();
    void SetForm(CDFCControl* page) { m_form = page; }
    CDFCControl* GetForm() const { return m_form; }
    void SetView(IControlView* view) { m_view = view; }
    IControlView* GetView() const { return m_view; }
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    bool IsVisible() const { return m_visible; }
    void SetEnable(bool enable) { m_enable = enable; }
    bool IsEnable() const { return m_enable; }
    virtual bool IsLabel() const { return false; }
    virtual void SetLabel(bool /*label*/) {}

    // The display rectangle, then UpdateDesignRect.
    void SetRect(int left, int top, int right, int bottom);
    void SetDesignRect(int left, int top, int right, int bottom);
    void UpdateDesignRect();
    const Rect& GetRect() const { return m_rect; }
    const Rect& GetDesignRect() const { return m_designRect; }
    const Rect& GetStoredZoomedRect() const { return m_zoomedRect; }
    // (L, T, L + trunc(z W), T + trunc(z H)) when z < 1, else the display rectangle.
    Rect GetZoomedRect() const;
    void MoveTo(int x, int y);
    void MoveDesignTo(int x, int y);
    void SetSize(int width, int height);
    void SetDesignSize(int width, int height);

    void SetBorder(bool border) { m_border = border; }
    bool HasBorder() const { return m_border; }
    void SetBorderColor(platform::ui::WinColor color) { m_borderColor = color; }
    platform::ui::WinColor GetBorderColor() const { return m_borderColor; }
    void SetTextColor(platform::ui::WinColor color) { m_textColor = color; }
    platform::ui::WinColor GetTextColor() const { return m_textColor; }
    void SetBackColor(platform::ui::WinColor color) { m_backColor = color; }
    platform::ui::WinColor GetBackColor() const { return m_backColor; }
    void SetBkImage(const std::string& path) { m_bkImage = path; }
    const std::string& GetBkImage() const { return m_bkImage; }
    virtual void SetJoinNumber(int /*number*/) {}
    virtual int GetJoinNumber() const { return 0; }

    // Object, Location, Size and Appearance groups without Border and BorderColor.
    void FillObjectGroup(IPropertySheet& sheet);
    // The groups with fixed English labels and no colour row.
    void FillCommonGroups(IPropertySheet& sheet);
    // Object, Size (Width and Height disabled when pageFlag) and Style of a page or sub-page.
    void FillNameGroup(IPropertySheet& sheet, bool pageFlag);

    // Premultiplies a 32-bit picture in place: blue, green and red become value * alpha / 255,
    // truncated; alpha stays. Any other picture is left alone.
    static void PremultiplyAlpha(QImage& image);
    // While exporting: saves the design-rectangle area of the canvas as
    // "<Type>_<Name>_<ID>.png" in the widget picture folder and records it (SetTargetImage).
    void ExportImages(const platform::ui::Canvas& canvas);
    virtual void SetTargetImage(const std::string& /*path*/) {}
    virtual void ClearHomePage() {}

    // "" for "", else ".\" + the file name (the text after the last "\" or "/").
    static std::string MakeImagePath(const std::string& path);
    // "" for ""; an absolute path (holding ":" or starting with "/") unchanged; else the
    // file name after the last "\" or "/" in the project's picture folder. A name without
    // any folder shows "path change failed" and gives "".
    static std::string ChangeImagePath(const std::string& path);

    // Display from design: each coordinate trunc(z * design + 0.5) when z < 1, else the
    // design rectangle itself.
    void ApplyZoom();
    // Stores the zoomed rectangle: the size scaled by the canvas zoom while the designer's
    // zoom is below 1, else the display rectangle.
    void UpdateZoomedRect();
    // Hands the widget to the property pane.
    void ShowProperties();
    // Stores an undo point on the canvas the widget lies on, which is not always the active
    // one (a page just made is active while the pane may still show another page's widget);
    // a widget without a canvas stores it on the active canvas.
    void PushUndoOnOwnView();
    // Marks the widget's canvas (else the active one) modified without an undo point.
    void MarkOwnViewModified();
    // The file-open dialog for a picture; the chosen path, or the current one when cancelled.
    std::string ChooseImageFile(const std::string& currentPath) const;
    virtual void DrawForExport(platform::ui::Canvas& /*canvas*/) {}
    virtual Rect FitFrame() { return {}; }
    virtual void CloneFrom(const CDFCControl& /*other*/) {}

    // The zoom factor of the widget's canvas; 1 without a canvas.
    double GetZoom() const;
    // The zoom factor drawing uses: 1 while pictures are exported (they are taken at panel
    // size whatever the canvas shows), else GetZoom().
    double DrawingZoom() const;

    // Page project file. WriteXml of the base writes Name, Type, ID and the design
    // rectangle onto `parent` itself; the widget classes create their own element under
    // `parent`, a page or sub-page its element under the root. ReadXml reads the object
    // from its own element. Both return 0 (a page given no element reads -1).
    virtual int WriteXml(platform::xml::XmlElement& parent);
    virtual int ReadXml(const platform::xml::XmlElement* element);
    // The element kept by the object: a page's own element (set while it is written), a
    // widget's page element. Not owned: the document being written or read.
    virtual void SetXmlNode(platform::xml::XmlElement* node) { m_xmlNode = node; }
    platform::xml::XmlElement* GetXmlNode() const { return m_xmlNode; }

    const std::string& GetChosenPageName() const { return m_chosenPageName; }
    void SetChosenPageName(const std::string& name) { m_chosenPageName = name; }

protected:
    int m_typeCode = TypeStatic;
    std::string m_type = "DFCControl";
    std::string m_name = "IDC_CONTROL";
    std::string m_text = "Control";
    std::string m_id;
    int m_selected = NotSelected;
    IControlView* m_view = nullptr;  // not owned: the canvas
    CDFCControl* m_form = nullptr;   // not owned: the page the widget lies on
    Rect m_rect{0, 0, 100, 100};
    Rect m_zoomedRect{0, 0, 100, 100};
    Rect m_designRect{0, 0, 100, 100};
    bool m_visible = true;
    bool m_enable = true;
    bool m_border = true;
    platform::ui::WinColor m_borderColor = 0;
    platform::ui::WinColor m_textColor = 0;
    platform::ui::WinColor m_backColor;
    std::string m_bkImage;
    std::string m_chosenPageName;
    platform::xml::XmlElement* m_xmlNode = nullptr;  // not owned: see SetXmlNode

    // Reads Name, Type (not applied), ID (joining the control-id pool), and the rectangle:
    // the design rectangle for a widget. Width and Height are held to 1..8000.
    void ReadBaseAttributes(const platform::xml::XmlElement& element, bool displayRect);
    // Writes the seven base attributes onto `element` from the rectangle given.
    void WriteBaseAttributes(platform::xml::XmlElement& element, const Rect& rect) const;

private:
    // The page whose display rectangle bounds X, Y, Width and Height: the first control of
    // the canvas; null without one.
    const CDFCControl* BoundingPage() const;
};

}  // namespace pages::model
