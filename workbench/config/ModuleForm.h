#pragma once

// The module window of a port card or network object as the model sees it: its place, caption,
// icon and visibility, the surface the device paints its ports on, the popup menu of a port and
// the list box that shows the symbols of a port holding several. The window layer shows it and
// reports its events here; every operation runs and is tested without a window.

#include "workbench/config/ObjectMessage.h"
#include "workbench/config/PaintSurface.h"
#include "workbench/config/PopupMenuModel.h"

#include <functional>
#include <string>
#include <vector>

class CBase_T;

namespace platform::ui {
class Canvas;
}  // namespace platform::ui

// The hidden list box of a module window: the captions of the selected port's symbols; the item
// the user picked names the symbol a delete removes. It uses the window's popup menu.
struct TModuleListBox {
    bool Visible = false;
    int Left = 0;
    int Top = 0;
    std::vector<std::string> Items;
    int ItemIndex = -1;  // -1: no item selected
    // The commands of the port whose symbols the list shows, for the menu popped up on the list.
    TMenuItem::ClickHandler MenuHandler;

    void Clear()
    {
        Items.clear();
        ItemIndex = -1;
        MenuHandler = nullptr;
    }
    // Removes the item at the index; the selection goes with it. Nothing for an index out of range.
    void DeleteItem(int index);
};

class TModuleForm {
public:
    // The width of every module window; its height is set by the device.
    static constexpr int kClientWidth = 230;

    // The window of the device, hidden, with the popup menu items "Configure" (tag 0, hidden) and
    // "Delete" (tag 1). The device owns the window and deletes it before it goes itself.
    explicit TModuleForm(CBase_T& device);
    TModuleForm(const TModuleForm&) = delete;
    TModuleForm& operator=(const TModuleForm&) = delete;
    // Tells the window layer (OnDestroyed) so that no widget keeps showing a window that is gone.
    ~TModuleForm();

    CBase_T& Device() const { return *m_pDevice; }

    // ---- what the device sets ----

    int Left = 0;
    int Top = 0;
    // The window's height; the surface follows it.
    void SetHeight(int height);
    int Height() const { return m_Surface.Height(); }
    int Width() const { return m_Surface.Width(); }
    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return m_Caption; }
    // Icon: an image index of the main window's DeviceImageList (-1: none).
    int IconIndex = -1;
    bool Visible() const { return m_Visible; }
    // Shows the window (the window layer is told through the module-window handler) and paints it.
    void Show();
    // Hides the window; it stays until its device deletes it.
    void Close();

    // The surface the device paints on, kept as an image.
    platform::ui::Canvas& Canvas() { return m_Surface.Canvas(); }
    TPaintSurface& Surface() { return m_Surface; }

    TPopupMenu PopupMenu;
    TMenuItem& Configure1() { return PopupMenu.Items[0]; }
    TMenuItem& Delete1() { return PopupMenu.Items[1]; }
    TModuleListBox ListBox;

    // Installs the handler as the click handler of both popup-menu items and pops the menu up at
    // the window's client point (x, y).
    void PopupObjectMenu(int x, int y, TMenuItem::ClickHandler handler);
    // Installs the handler as the click handler of both popup-menu items without popping the menu
    // up (the list box's menu, popped up by the window layer).
    void SetMenuHandler(const TMenuItem::ClickHandler& handler);

    // ---- events the window layer reports ----

    // Paints the window: the button face, then the device paints its frame and ports.
    void FormPaint();
    // A mouse button (0 left, 1 right, 2 middle) pressed at the point: a mouse-down message to the
    // device's module-window handler. The point is kept for a double click. True when handled.
    bool FormMouseDown(int button, int x, int y);
    // A double click: the double-click message at the last mouse-down point.
    bool FormDblClick();
    // A library item (kind, number) dragged over the point: true when the device accepts it.
    bool FormDragOver(int typeId, int moduleId, int x, int y);
    // A library item dropped at the point. True when handled.
    bool FormDragDrop(int typeId, int moduleId, int x, int y);
    // The window became active: its device becomes the project's selected object and shows its
    // properties.
    void FormActivate();
    // The user picked an item of the list box (-1: none).
    void ListBoxClick(int index);
    // The popup menu asked for on the visible list box: the menu of the port it lists, at the
    // window's client point (x, y). Nothing while the list box is hidden.
    void ListBoxPopup(int x, int y);

    // Told whenever what the window shows changes (caption, visibility, list box, drawing).
    std::function<void()> OnChanged;
    // Told once when the window is destroyed.
    std::function<void()> OnDestroyed;

private:
    void Changed() const;

    CBase_T* m_pDevice;
    TPaintSurface m_Surface;
    std::string m_Caption;
    bool m_Visible = false;
    int m_LastX = 0;
    int m_LastY = 0;
};

// The window layer's maker of module-window widgets: told every time a module window is shown, so
// that it can make the widget the first time (a child of the main window's module area) and bring
// it up. Without one, the windows exist in the model only.
using ModuleFormShowHandler = std::function<void(TModuleForm& form)>;
void SetModuleFormShowHandler(ModuleFormShowHandler handler);
