/*
 * Connects the button to the property sheet in both directions. FillProperties and EventGroup turn
 * the fields into rows, and OnPropertyChanged takes an edited row back by its number, so a row's
 * number here and its case there must agree. An edit is compared with the stored value, an undo
 * step is pushed if it differs, and then the field is written. Rows whose edit can alter other
 * rows, or be refused or cancelled, end with ShowProperties so that the sheet shows what the
 * button really holds.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/PictureCopy.h"
#include "pages/model/WidgetRows.h"

#include <algorithm>

namespace pages::model {

namespace {

using rows::Label;

// The page names a jump or swipe row offers after "Empty": only "Other..." from 8 page names
// on, else every page name but the own page's.
std::vector<std::string> PageChoices(const std::string& ownPage)
{
    std::vector<std::string> choices{Label(62004)};
    const std::vector<std::string> pages = ListPageNames();
    // The limit has to match the one in ApplyJumpPageRow, which opens the page chooser for this
    // text from 8 pages on and takes it as an ordinary page name below that. The own page counts
    // towards the 8.
    if (pages.size() >= 8) {
        choices.push_back(Label(62007));
    } else {
        for (const std::string& name : NamesExcept(pages, ownPage)) {
            choices.push_back(name);
        }
    }
    return choices;
}

// Callers run this before they write the field, so that the old value is still in place when the
// undo step is taken. An edit that repeats the stored value adds no step.
void PushUndoWhen(CDFCControl& control, bool changed)
{
    if (changed) {
        control.PushUndoOnOwnView();
    }
}

}  // namespace

void CDFCButton::FillProperties(IPropertySheet& sheet)
{
    CDFCControl::FillProperties(sheet);

    PropertyItem style = rows::Group(Label(40001));
    style.children.push_back(rows::List(Label(40002), 20, m_borderType, {"2D", "3D", Label(40015)}));
    // Built as a text row and then turned into a font row, which carries the font and its colour
    // instead of a text value.
    PropertyItem font = rows::Text(Label(40003), 14, std::string());
    font.kind = PropertyKind::Font;
    font.font = m_font;
    font.color = m_textColor;
    font.value.clear();
    font.description = Label(40004);
    style.children.push_back(font);
    PropertyItem text = rows::Text(Label(40005), 15, m_text);
    text.description = m_text;
    style.children.push_back(text);
    style.children.push_back(rows::Color(Label(40006), 16, m_textColor));
    style.children.push_back(rows::Color(Label(40009), 21, m_normalColor));
    style.children.push_back(rows::Color(Label(40010), 22, m_pressColor));
    style.children.push_back(rows::Bool(Label(40011), 23, m_imageStretch));
    // These two entries are commands, not values: ApplyPictureRow clears the picture on the first
    // and opens a file dialog on the second. The row itself shows the stored path.
    const std::vector<std::string> pictureChoices{Label(62004), Label(62005)};
    style.children.push_back(rows::List(Label(40012), 24, m_normalImage, pictureChoices));
    style.children.push_back(rows::List(Label(40058), 25, m_pressImage, pictureChoices));
    style.children.push_back(rows::List(Label(40017), 26, m_iconImage, pictureChoices));
    sheet.AddProperty(style);
    sheet.AddProperty(EventGroup());
}

PropertyItem CDFCButton::EventGroup()
{
    // A jump to a page that is no longer open goes before the row shows it.
    const std::vector<std::string> open = ListDocumentNames();
    // Building the rows can therefore change the button, and no undo step is pushed for it.
    if (!m_jumpPage.empty() && std::find(open.begin(), open.end(), m_jumpPage) == open.end()) {
        m_jumpPage.clear();
    }
    PropertyItem event = rows::Group(Label(40021));
    event.children.push_back(
        rows::List(Label(40022), 29, m_jumpPage, PageChoices(m_form != nullptr ? m_form->GetName() : std::string())));
    event.children.push_back(rows::Spin(Label(40023), 32, m_joinNumber, 0, static_cast<int>(MaxJoinNumber)));
    event.children.push_back(rows::Spin(Label(40024), 33, m_delayTime, 0, 99999999));
    event.children.push_back(rows::Bool(Label(40025), 34, m_autolock != 0));
    std::vector<std::string> groups{Label(62004), Label(62006)};
    for (const std::string& name : BtnLock().GetGroupNames()) {
        groups.push_back(name);
    }
    event.children.push_back(rows::List(Label(40026), 35, m_mutualLockGroup, std::move(groups)));
    // A label keeps its event values and still shows them, but the rows cannot be edited.
    if (m_label != 0) {
        for (PropertyItem& item : event.children) {
            item.enabled = false;
        }
    }
    return event;
}

void CDFCButton::OnPropertyChanged(int propertyId, const std::string& value)
{
    CDFCControl::OnPropertyChanged(propertyId, value);
    switch (propertyId) {
        case 15:
            PushUndoWhen(*this, value != m_text);
            m_text = value;
            break;
        case 16:
        case 21:
        case 22: {
            platform::ui::WinColor& target =
                propertyId == 16 ? m_textColor : (propertyId == 21 ? m_normalColor : m_pressColor);
            const platform::ui::WinColor color = rows::ReadColor(value);
            PushUndoWhen(*this, color != target);
            target = color;
            break;
        }
        case 20:
            // One step covers both changes, as choosing "Transparent" also clears the text below.
            PushUndoWhen(*this, value != m_borderType);
            if (value == "Transparent") {
                m_text.clear();
                ShowProperties();
            }
            m_borderType = value;
            break;
        case 23: {
            const bool stretch = value == "True";
            PushUndoWhen(*this, stretch != m_imageStretch);
            m_imageStretch = stretch;
            break;
        }
        case 24:
        case 25:
        case 26:
            ApplyPictureRow(propertyId, value);
            break;
        case 29:
            ApplyJumpPageRow(value);
            break;
        case 32: {
            const long long number = rows::ReadInteger(value);
            PushUndoWhen(*this, number != m_joinNumber);
            // Numbers outside the int range become -1, which SetJoinNumber refuses with its
            // message. A plain cast could wrap into the valid range: 4294967301 would turn into 5.
            SetJoinNumber(number < 0 || number > 0x7FFFFFFF ? -1 : static_cast<int>(number));
            ShowProperties();
            break;
        }
        case 33: {
            // Clamped so that the cast to int below cannot overflow: 5000000000 is stored as
            // 2147483647.
            const long long ms = std::clamp<long long>(rows::ReadInteger(value), -0x7FFFFFFF, 0x7FFFFFFF);
            PushUndoWhen(*this, ms != m_delayTime);
            // A delay of 0 is no event, so it leaves latching, a lock group or a jump page in
            // place.
            if (ms > 0) {
                SetEventKind(0);
            }
            m_delayTime = static_cast<int>(ms);
            ShowProperties();
            break;
        }
        case 34: {
            const bool on = value == "True";
            PushUndoWhen(*this, on != (m_autolock != 0));
            SetAutolock(on);
            ShowProperties();
            break;
        }
        case 35:
            // This row marks the page modified instead of pushing an undo step, and does so before
            // the setter finds out whether anything changes.
            MarkOwnViewModified();
            SetMutualLockGroup(value);
            ShowProperties();
            break;
        default:
            break;
    }
}

void CDFCButton::ApplyPictureRow(int propertyId, const std::string& value)
{
    // A reference to the field itself, so the code below serves all three rows; an id other than
    // 24 or 25 means the icon.
    std::string& stored = propertyId == 24 ? m_normalImage : (propertyId == 25 ? m_pressImage : m_iconImage);
    if (value == Label(62004)) {
        PushUndoWhen(*this, !stored.empty());
        stored.clear();
    } else if (value == Label(62005)) {
        IDesignerShell* shell = DesignerShell();
        const std::optional<std::string> chosen =
            shell != nullptr ? shell->ChooseOpenFile(stored, "Image Files(*.png;*.jpg)|*.png;*jpg|All Files(*.*)|*.*||")
                             : std::nullopt;
        if (chosen && !chosen->empty()) {
            // The button refers to the copy, not to the file the user picked. If the copy fails,
            // the old path stays.
            if (const std::optional<std::string> copy = CopyIntoPictureFolder(*chosen)) {
                PushUndoWhen(*this, *copy != stored);
                stored = *copy;
            }
        }
    }
    ShowProperties();
}

void CDFCButton::ApplyJumpPageRow(const std::string& value)
{
    std::string page = value;
    if (value == Label(62007) && ListPageNames().size() >= 8) {
        // Starting from the current page makes a cancelled chooser harmless: the page equals the
        // stored one, so no undo step is pushed and the jump stays.
        page = m_jumpPage;
        if (IDesignerShell* shell = DesignerShell()) {
            const std::string own = m_form != nullptr ? m_form->GetName() : std::string();
            if (const std::optional<std::string> chosen = shell->ChoosePage(NamesExcept(ListPageNames(), own))) {
                page = *chosen;
            }
        }
    }
    // "Empty" is a display text and must not be stored as a page name; an empty string stands for
    // no jump.
    if (page == Label(62004)) {
        page.clear();
    }
    PushUndoWhen(*this, page != m_jumpPage);
    SetJumpPageChecked(page);
    ShowProperties();
}

}  // namespace pages::model
