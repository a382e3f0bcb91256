#pragma once

// The property pane "Properties": the grid of the widget last selected on a canvas. The
// widget fills the grid itself (its property sheet); every edit goes back to the widget as
// its property id and the value text, except the font item, which the pane applies. Each
// edit marks the active page document modified.

#include "pages/model/LogFont.h"
#include "pages/model/PropertySheet.h"
#include "platform/ui/Colors.h"
#include "platform/ui/InspectorRows.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QLabel;

namespace platform::ui {
class InspectorView;
}

namespace pages::model {
class CDFCControl;
}

namespace pages::designer {

class CMainFrame;

// The property id of the font item.
inline constexpr int FontPropertyId = 14;

class CPropertiesWnd : public QWidget {
    Q_OBJECT
public:
    explicit CPropertiesWnd(CMainFrame& frame, QWidget* parent = nullptr);
    ~CPropertiesWnd() override;

    // With a widget: it becomes the shown widget and fills the grid. With null: the grid is
    // emptied and the widget shown before stays remembered.
    void SetObject(model::CDFCControl* control);
    model::CDFCControl* ShownObject() const { return m_pObject; }

    platform::ui::Inspector& Grid() { return m_inspector; }
    platform::ui::InspectorView* GridView() const { return m_view; }
    QLabel* DescriptionArea() const { return m_description; }

    // The row of the first item with that label, or null.
    platform::ui::InspectorRow* FindRow(const std::string& label) const;
    // The property of a row as the widget described it.
    const model::PropertyItem* ItemOf(const platform::ui::InspectorRow* row) const;
    // Whether a row's value differs from the one the widget filled in (shown bold).
    bool IsModifiedRow(const platform::ui::InspectorRow* row) const;

    // An edit of a row's value, as the grid reports it.
    void Edit(platform::ui::InspectorRow* row, const std::string& text);
    // The font item took a font and colour.
    void ApplyFont(const model::LogFont& font, platform::ui::WinColor color);
    // The shown widget changed (on the canvas, in a dialog, through another row): its rows
    // show its values again. The grid is refilled only when the widget's rows differ.
    void RefreshValues();
    // RefreshValues once the running operation is over (several changes: one refresh).
    void ScheduleRefresh();

    // The dialogs the grid opens; tests put their own answers here.
    std::function<std::optional<platform::ui::WinColor>(platform::ui::WinColor current)> chooseColor;
    std::function<std::optional<std::string>()> chooseFile;
    std::function<bool(model::LogFont& font, platform::ui::WinColor& color)> chooseFont;

private:
    void AddItem(platform::ui::InspectorRow* parent, const model::PropertyItem& item);
    void OnRowEdited(platform::ui::InspectorRow& row);
    void ShowDescription();

    CMainFrame& m_frame;
    platform::ui::Inspector m_inspector;
    platform::ui::InspectorView* m_view = nullptr;  // owned (Qt parent)
    QLabel* m_description = nullptr;                // owned (Qt parent)
    model::CDFCControl* m_pObject = nullptr;        // not owned: the canvas's widget
    std::map<const platform::ui::InspectorRow*, model::PropertyItem> m_items;
    bool m_filling = false;
    bool m_editing = false;
    bool m_refill = false;
    bool m_refreshQueued = false;
    model::CDFCControl* m_refillObject = nullptr;  // not owned
};

}  // namespace pages::designer
