/*
 * Keeps the state of a device's module window and turns window events into messages for the
 * device. Mouse and drag events go to the device's HandleFormMessage, while painting fills the
 * background and leaves the rest to the device. Changes go out through OnChanged, and showing goes
 * through a handler shared by all module windows, so the code also works when neither is set.
 */
#include "workbench/config/ModuleForm.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CProject.h"

namespace {

ModuleFormShowHandler& ShowHandler()
{
    static ModuleFormShowHandler handler;
    return handler;
}

}  // namespace

void SetModuleFormShowHandler(ModuleFormShowHandler handler)
{
    ShowHandler() = std::move(handler);
}

void TModuleListBox::DeleteItem(int index)
{
    if (index < 0 || index >= static_cast<int>(Items.size())) {
        return;
    }
    Items.erase(Items.begin() + index);
    ItemIndex = -1;
}

TModuleForm::TModuleForm(CBase_T& device) : m_pDevice(&device), m_Surface(kClientWidth, 0)
{
    PopupMenu.Items.push_back(TMenuItem{"Configure", 0, false, {}});
    PopupMenu.Items.push_back(TMenuItem{"Delete", 1, true, {}});
    // Changes the surface reports go out the same way as caption and visibility changes. The
    // handler captures `this`, which stays right because the form cannot be copied.
    m_Surface.SetChangedHandler([this] { Changed(); });
}

TModuleForm::~TModuleForm()
{
    m_Surface.SetChangedHandler(nullptr);
    if (OnDestroyed) {
        // Moved to a local first, so a callback that clears or replaces OnDestroyed does not
        // destroy the function that is running.
        const std::function<void()> destroyed = std::move(OnDestroyed);
        OnDestroyed = nullptr;
        destroyed();
    }
}

void TModuleForm::Changed() const
{
    if (OnChanged) {
        OnChanged();
    }
}

void TModuleForm::SetHeight(int height)
{
    m_Surface.SetHeight(height);
}

void TModuleForm::SetCaption(const std::string& caption)
{
    if (m_Caption != caption) {
        m_Caption = caption;
        Changed();
    }
}

void TModuleForm::Show()
{
    // Set before the handler runs, so the window layer already finds the form visible; the
    // painting comes after the handler has had its chance to make the widget.
    m_Visible = true;
    if (ShowHandler()) {
        ShowHandler()(*this);
    }
    FormPaint();
}

void TModuleForm::Close()
{
    m_Visible = false;
    Changed();
}

void TModuleForm::SetMenuHandler(const TMenuItem::ClickHandler& handler)
{
    for (TMenuItem& item : PopupMenu.Items) {
        // Both items share one handler, which gets the clicked item and tells the commands apart
        // by it.
        item.OnClick = handler;
    }
}

void TModuleForm::PopupObjectMenu(int x, int y, TMenuItem::ClickHandler handler)
{
    SetMenuHandler(handler);
    PopupMenu.Popup(x, y);
}

void TModuleForm::FormPaint()
{
    platform::ui::Canvas& canvas = m_Surface.Canvas();
    canvas.Brush().color = platform::ui::clBtnFace;
    canvas.Brush().style = platform::ui::BrushStyle::Solid;
    // The fill covers the whole surface and so wipes the last drawing; it has to come before the
    // device paints.
    canvas.FillRect({0, 0, m_Surface.Width(), m_Surface.Height()});
    m_pDevice->Paint();
}

bool TModuleForm::FormMouseDown(int button, int x, int y)
{
    // A double click arrives without a position, so it uses this one: after a press at (40, 60)
    // its message carries 40 and 60. Before any press it is (0, 0).
    m_LastX = x;
    m_LastY = y;
    ObjectMessage_T message{0, OM_MOUSEDOWN, x, y, button};
    return m_pDevice->HandleFormMessage(message);
}

bool TModuleForm::FormDblClick()
{
    ObjectMessage_T message{0, OM_DBLCLICK, m_LastX, m_LastY, 0};
    return m_pDevice->HandleFormMessage(message);
}

bool TModuleForm::FormDragOver(int typeId, int moduleId, int x, int y)
{
    ObjectMessage_T message{typeId, OM_DRAGOVER, x, y, moduleId};
    m_pDevice->HandleFormMessage(message);
    // The device answers in message.Data; the return value of HandleFormMessage is not used here.
    return message.Data == OM_ACCEPT;
}

bool TModuleForm::FormDragDrop(int typeId, int moduleId, int x, int y)
{
    ObjectMessage_T message{typeId, OM_DRAGDROP, x, y, moduleId};
    return m_pDevice->HandleFormMessage(message);
}

void TModuleForm::FormActivate()
{
    if (g_pProject != nullptr) {
        g_pProject->SetSelectedObject(m_pDevice);
    }
    m_pDevice->ShowProperties();
}

void TModuleForm::ListBoxClick(int index)
{
    // An index outside the list becomes -1: with three items, 2 is kept and 3 selects nothing.
    ListBox.ItemIndex = index >= 0 && index < static_cast<int>(ListBox.Items.size()) ? index : -1;
    Changed();
}

void TModuleForm::ListBoxPopup(int x, int y)
{
    if (ListBox.Visible && ListBox.MenuHandler) {
        PopupObjectMenu(x, y, ListBox.MenuHandler);
    }
}
