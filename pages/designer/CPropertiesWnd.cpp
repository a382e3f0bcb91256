#include "pages/designer/CPropertiesWnd.h"

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/FontChoice.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCControl.h"
#include "pages/model/WidgetRows.h"
#include "pages/model/XmlValueForms.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewDelegate.h"
#include "platform/ui/InspectorViewModel.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdlib>

namespace pages::designer {

namespace {

QColor ToQColor(platform::ui::WinColor color)
{
    return QColor(platform::ui::RedOf(color), platform::ui::GreenOf(color), platform::ui::BlueOf(color));
}

// A whole decimal number (an optional sign and digits only).
bool ReadWhole(const std::string& text, long long& value)
{
    if (text.empty() || text.size() > 18) {
        return false;
    }
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) {
        return false;
    }
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') {
            return false;
        }
    }
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

// The font item as a person reads it: the face name and the size in points, the height
// being in pixels of a 96-dot-per-inch screen ("宋体, 18").
std::string FontRowText(const model::LogFont& font)
{
    std::string text = QString::fromStdU16String(font.FaceName()).toStdString();
    if (font.height != 0) {
        const long long pixels = std::llabs(static_cast<long long>(font.height));
        text += (text.empty() ? "" : ", ") + std::to_string((pixels * 72 + 48) / 96);
    }
    return text;
}

// The value text, choices and lock of a row for its item.
void ShowItem(platform::ui::InspectorRow& row, const model::PropertyItem& item)
{
    using model::PropertyKind;
    const bool heading = item.kind == PropertyKind::Group && item.value.empty();
    row.SetCategory(heading);
    if (!heading) {
        std::string value = item.value;
        if (item.kind == PropertyKind::Font && item.font) {
            value = FontRowText(*item.font);
        }
        row.SetValue(value);
    }
    switch (item.kind) {
        case PropertyKind::Bool:
            row.SetPickItems({"True", "False"});
            break;
        case PropertyKind::List:
            row.SetPickItems(item.choices);
            break;
        case PropertyKind::Color: {
            std::vector<std::string> choices{item.value};
            if (!item.autoText.empty()) {
                choices.push_back(item.autoText);
            }
            choices.push_back(item.otherText.empty() ? std::string("Other...") : item.otherText);
            row.SetPickItems(choices);
            break;
        }
        default:
            break;
    }
    if (row.HasPickList()) {
        row.SetPickItemIndex(row.PickIndexOf(row.Value()));
    }
    // The compound rows ("x, y") are edited through their sub-items; the font item and file
    // rows through their dialogs.
    const bool compound = item.kind == PropertyKind::Group && !item.value.empty();
    row.SetReadOnly(!item.enabled || compound || item.kind == PropertyKind::Font ||
                    (item.kind == PropertyKind::File && !item.allowEdit));
}

// The items of a sheet in grid order (depth first).
void Flatten(const std::vector<model::PropertyItem>& items, std::vector<const model::PropertyItem*>& into)
{
    for (const model::PropertyItem& item : items) {
        into.push_back(&item);
        Flatten(item.children, into);
    }
}

}  // namespace

CPropertiesWnd::CPropertiesWnd(CMainFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    m_view = new platform::ui::InspectorView(m_inspector, this);
    m_view->Model().SetBoldValueRule([this](const platform::ui::InspectorRow& row) { return IsModifiedRow(&row); });
    // Number rows are edited with a spin box held to their range.
    m_view->Delegate().SetSpinRangeRule(
        [this](const platform::ui::InspectorRow& row) -> std::optional<std::pair<int, int>> {
            const model::PropertyItem* item = ItemOf(&row);
            if (item == nullptr || item->kind != model::PropertyKind::Spin) {
                return std::nullopt;
            }
            return std::make_pair(item->spinMin, item->spinMax);
        });
    m_view->header()->hide();
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_description);
    setFocusProxy(m_view);
    m_inspector.SetEditedHandler([this](platform::ui::InspectorRow& row) { OnRowEdited(row); });
    connect(m_view, &platform::ui::InspectorView::PickChanged, this,
            [this](platform::ui::InspectorRow*) { m_inspector.CommitPendingEdit(); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        platform::ui::InspectorRow* row = m_view->RowAt(index);
        const model::PropertyItem* item = ItemOf(row);
        if (item == nullptr || !item->enabled || m_pObject == nullptr) {
            return;
        }
        if (item->kind == model::PropertyKind::Font) {
            model::LogFont font = item->font.value_or(model::LogFont{});
            platform::ui::WinColor color = item->color;
            if (chooseFont && chooseFont(font, color)) {
                ApplyFont(font, color);
            }
        } else if (item->kind == model::PropertyKind::File && chooseFile) {
            if (std::optional<std::string> path = chooseFile()) {
                Edit(row, *path);
            }
        }
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowDescription(); });

    chooseColor = [this](platform::ui::WinColor current) -> std::optional<platform::ui::WinColor> {
        const QColor chosen = QColorDialog::getColor(ToQColor(current), this);
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return platform::ui::RgbColor(chosen.red(), chosen.green(), chosen.blue());
    };
    chooseFile = [this]() -> std::optional<std::string> {
        const QString path = QFileDialog::getOpenFileName(this);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path.toStdString();
    };
    chooseFont = [this](model::LogFont& font, platform::ui::WinColor& color) {
        QFontDialog dialog(this);
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        dialog.setCurrentFont(DialogStartFont(font, font.height));
        // What the dialog shows, which may be the machine's substitute for the record's face.
        const QFont shown = dialog.currentFont();
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        font = ApplyDialogFont(font, shown, dialog.selectedFont());
        const QColor picked = QColorDialog::getColor(ToQColor(color), this);
        if (picked.isValid()) {
            color = platform::ui::RgbColor(picked.red(), picked.green(), picked.blue());
        }
        return true;
    };
}

CPropertiesWnd::~CPropertiesWnd()
{
    m_inspector.SetEditedHandler(nullptr);
}

void CPropertiesWnd::SetObject(model::CDFCControl* control)
{
    if (m_editing) {
        // A widget that shows itself again while it applies an edit: the grid is refilled once
        // the edit is done, never under the row being edited.
        m_refill = true;
        m_refillObject = control;
        return;
    }
    m_filling = true;
    // An editor that has the focus goes with its rows: the focus stays in the grid, as after
    // Enter, rather than passing on to the next widget, which may be another page's canvas
    // (that page would become the active one, and the next command would work on it).
    if (QWidget* focus = QApplication::focusWidget();
        focus != nullptr && focus != m_view && m_view->isAncestorOf(focus)) {
        m_view->setFocus(Qt::OtherFocusReason);
    }
    m_inspector.CancelPendingEdit();
    m_inspector.Clear();
    m_items.clear();
    m_description->clear();
    if (control != nullptr) {
        m_pObject = control;
        model::PropertySheet sheet;
        control->FillProperties(sheet);
        for (const model::PropertyItem& item : sheet.Items()) {
            AddItem(nullptr, item);
        }
    }
    m_filling = false;
}

void CPropertiesWnd::AddItem(platform::ui::InspectorRow* parent, const model::PropertyItem& item)
{
    platform::ui::InspectorRow* row = m_inspector.AddRow(parent, item.label);
    if (row == nullptr) {
        return;
    }
    ShowItem(*row, item);
    m_items[row] = item;
    for (const model::PropertyItem& child : item.children) {
        AddItem(row, child);
    }
}

void CPropertiesWnd::RefreshValues()
{
    m_refreshQueued = false;
    // Only while the grid shows a widget that is still alive, and never under an edit.
    if (m_pObject == nullptr || m_pObject != m_frame.ShownControl() || m_inspector.RowAt(0) == nullptr || m_editing ||
        m_filling) {
        return;
    }
    model::PropertySheet sheet;
    m_pObject->FillProperties(sheet);
    std::vector<const model::PropertyItem*> items;
    Flatten(sheet.Items(), items);
    std::vector<platform::ui::InspectorRow*> rows;
    for (int i = 0; m_inspector.RowAt(i) != nullptr; ++i) {
        rows.push_back(m_inspector.RowAt(i));
    }
    bool sameRows = rows.size() == items.size();
    for (size_t i = 0; sameRows && i < rows.size(); ++i) {
        const model::PropertyItem* shown = ItemOf(rows[i]);
        sameRows = shown != nullptr && shown->label == items[i]->label && shown->kind == items[i]->kind &&
                   shown->dataId == items[i]->dataId;
    }
    if (!sameRows) {
        SetObject(m_pObject);
        return;
    }
    // The same rows: only the values change, so the grid keeps its scroll place and current row.
    m_filling = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_inspector.PendingEditRow()) {
            continue;
        }
        ShowItem(*rows[i], *items[i]);
        m_items[rows[i]] = *items[i];
    }
    m_filling = false;
}

void CPropertiesWnd::ScheduleRefresh()
{
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { RefreshValues(); }, Qt::QueuedConnection);
}

platform::ui::InspectorRow* CPropertiesWnd::FindRow(const std::string& label) const
{
    for (const auto& [row, item] : m_items) {
        if (item.label == label) {
            // The first in grid order.
            for (int i = 0;; ++i) {
                platform::ui::InspectorRow* candidate = m_inspector.RowAt(i);
                if (candidate == nullptr) {
                    return nullptr;
                }
                const auto it = m_items.find(candidate);
                if (it != m_items.end() && it->second.label == label) {
                    return candidate;
                }
            }
        }
    }
    return nullptr;
}

const model::PropertyItem* CPropertiesWnd::ItemOf(const platform::ui::InspectorRow* row) const
{
    const auto it = m_items.find(row);
    return it != m_items.end() ? &it->second : nullptr;
}

bool CPropertiesWnd::IsModifiedRow(const platform::ui::InspectorRow* row) const
{
    const model::PropertyItem* item = ItemOf(row);
    return item != nullptr && row != nullptr && !row->IsCategory() && item->kind != model::PropertyKind::Font &&
           row->Value() != item->value;
}

void CPropertiesWnd::Edit(platform::ui::InspectorRow* row, const std::string& text)
{
    if (row == nullptr) {
        return;
    }
    row->SetValue(text);
    OnRowEdited(*row);
}

void CPropertiesWnd::OnRowEdited(platform::ui::InspectorRow& edited)
{
    if (m_filling) {
        return;
    }
    const model::PropertyItem* editedItem = ItemOf(&edited);
    if (editedItem == nullptr) {
        return;
    }
    // A colour row's "Default" and "Other..." become the colour itself.
    if (editedItem->kind == model::PropertyKind::Color) {
        if (!editedItem->autoText.empty() && edited.Value() == editedItem->autoText) {
            edited.SetValue(model::ColorText(editedItem->autoColor));
        } else if (edited.Value() == (editedItem->otherText.empty() ? "Other..." : editedItem->otherText)) {
            std::optional<platform::ui::WinColor> chosen;
            if (chooseColor) {
                chosen = chooseColor(editedItem->color);
            }
            if (!chosen) {
                edited.SetValue(editedItem->value);
                return;
            }
            edited.SetValue(model::ColorText(*chosen));
        }
    }
    // A spin row takes whole numbers of its range only.
    if (editedItem->kind == model::PropertyKind::Spin) {
        long long number = 0;
        if (!ReadWhole(edited.Value(), number) || number < editedItem->spinMin || number > editedItem->spinMax) {
            edited.SetValue(editedItem->value);
            return;
        }
        edited.SetValue(std::to_string(number));
    }
    // The item directly inside its top-level group carries the property id.
    platform::ui::InspectorRow* row = &edited;
    while (row->Parent() != nullptr && row->Parent()->Parent() != nullptr) {
        row = row->Parent();
    }
    if (row != &edited) {
        // A compound row's value is its sub-items' values.
        std::string joined;
        for (platform::ui::InspectorRow* child = row->FirstChild(); child != nullptr; child = child->NextSibling()) {
            joined += (joined.empty() ? "" : ", ") + child->Value();
        }
        row->SetValue(joined);
    }
    const model::PropertyItem* item = ItemOf(row);
    if (m_pObject != nullptr && item != nullptr) {
        const int dataId = item->dataId;
        const std::string value = row->Value();
        m_editing = true;
        m_refill = false;
        m_pObject->OnPropertyChanged(dataId, value);
        m_editing = false;
        // A widget's place on the canvas follows the position and size just stored at once,
        // not at its next paint: a command given right after the edit (a toolbar button that
        // lines the selected widgets up) works from it. A page keeps its own rectangle.
        if (m_pObject->GetType() != "DFCForm" && m_pObject->GetType() != "DFCSubpage") {
            m_pObject->ApplyZoom();
        }
        if (CPaldrinView* canvas = m_frame.ActiveCanvas()) {
            canvas->update();
        }
        if (m_refill) {
            m_refill = false;
            model::CDFCControl* control = m_refillObject;
            QMetaObject::invokeMethod(
                this, [this, control] { SetObject(control); }, Qt::QueuedConnection);
        }
    }
    m_frame.OnPropertyEdited();
}

void CPropertiesWnd::ApplyFont(const model::LogFont& font, platform::ui::WinColor color)
{
    if (m_pObject != nullptr) {
        auto* button = dynamic_cast<model::CDFCButton*>(m_pObject);
        const bool fontChanged = button != nullptr && !(button->GetLogFont() == font);
        if (fontChanged || color != m_pObject->GetTextColor()) {
            if (CPaldrinView* canvas = m_frame.ActiveCanvas()) {
                canvas->PushUndo();
            }
        }
        if (button != nullptr) {
            button->SetLogFont(font);
        }
        m_pObject->SetTextColor(color);
        if (CPaldrinView* canvas = m_frame.ActiveCanvas()) {
            canvas->update();
        }
    }
    m_frame.OnPropertyEdited();
    // The colour shows in the Text Color row as well.
    RefreshValues();
}

void CPropertiesWnd::ShowDescription()
{
    const model::PropertyItem* item = ItemOf(m_view->RowAt(m_view->currentIndex()));
    if (item == nullptr) {
        m_description->clear();
        return;
    }
    m_description->setText(QStringLiteral("<b>%1</b><br>%2")
                               .arg(QString::fromStdString(item->label).toHtmlEscaped(),
                                    QString::fromStdString(item->description).toHtmlEscaped()));
}

}  // namespace pages::designer
