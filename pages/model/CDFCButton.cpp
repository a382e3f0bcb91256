/*
 * Keeps the button's state rules: which event is active, how one button takes over another's
 * state, and how it enters and leaves lock groups. Delay, latching, lock group and jump page
 * exclude one another, and SetEventKind enforces this by clearing the kinds not chosen. Group
 * membership is held both in the store behind BtnLock() and in the button's own group name, so
 * joining and leaving go through the store. CopyFrom passes on look and event through these rules,
 * while CloneFrom copies field by field for undo.
 */
#include "pages/model/CDFCButton.h"

#include "pages/model/PageStrings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QFont>

#include <algorithm>
#include <mutex>

namespace pages::model {

namespace {

const std::string& Str(int id)
{
    return platform::ui::AppStrings().Get(id);
}

// The face name of the designer's default fonts: the Chinese system face "SimSun".
const std::u16string DefaultFace = u"\u5B8B\u4F53";

}  // namespace

LogFont DefaultButtonFont()
{
    LogFont font;
    font.height = -24;
    font.weight = 400;
    font.charSet = 134;  // the Chinese character set of the default face
    font.SetFaceName(DefaultFace);
    return font;
}

void MapDefaultFontFaces()
{
    // The constructor calls this for each button, so the flag limits the registration to the first
    // one.
    static std::once_flag once;
    std::call_once(once, [] {
        const QString face = QString::fromStdU16String(DefaultFace);
        QFont::insertSubstitutions(face,
                                   {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Zen Hei Sharp"),
                                    QStringLiteral("Noto Sans CJK SC")});
    });
}

CDFCButton::CDFCButton() : m_font(DefaultButtonFont())
{
    MapDefaultFontFaces();
    m_typeCode = TypeButton;
    m_type = "DFCButton";
    m_name = "Button";
    m_text = "Button";
}

CDFCButton::~CDFCButton()
{
    // Joining a group hands the store a pointer to this button, so the store has to drop it before
    // the object is gone.
    BtnLock().ForgetButton(this);
}

std::string CDFCButton::GetBtnType() const
{
    // SetLabel changes the label flag alone, so both flags can be on; the label then wins.
    if (m_label != 0) {
        return "TextBtn";
    }
    if (m_iconButton != 0) {
        return "IconBtn";
    }
    return "NormalBtn";
}

void CDFCButton::SetBtnType(const std::string& type)
{
    if (type == "TextBtn") {
        m_label = 1;
        m_iconButton = 0;
    } else if (type == "IconBtn") {
        m_iconButton = 1;
        m_label = 0;
    }
}

void CDFCButton::SetJoinNumber(int number)
{
    // The cast folds the negative check into the upper bound: -1 becomes 4294967295 and is refused
    // like 65536, while 0 and 65535 pass.
    if (static_cast<unsigned>(number) > MaxJoinNumber) {
        platform::ui::ShowMessageBox(" paramter cross border \r\nerror code: mk_155", Str(IdsAppName),
                                     platform::ui::MbOk);
        return;
    }
    m_joinNumber = number;
    m_jumpPage.clear();
}

void CDFCButton::SetJumpPageChecked(const std::string& page)
{
    m_jumpPage = page;
    if (!m_jumpPage.empty()) {
        SetEventKind(3);
    }
}

void CDFCButton::LeaveLockGroup()
{
    if (!BtnLock().GroupOf(this).empty()) {
        BtnLock().RemoveButton(this);
    }
    // A name the store does not know (set directly) goes as well, so the event stays single.
    m_mutualLockGroup.clear();
}

// Clears the other kinds but does not set the chosen one: the caller stores that value itself,
// before or after the call. Kind 1, for example, drops delay, group and jump page and leaves
// m_autolock as it was. The join number survives kinds 0 to 2.
void CDFCButton::SetEventKind(int kind)
{
    if (kind != 0) {
        m_delayTime = 0;
    }
    if (kind != 1) {
        m_autolock = 0;
    }
    if (kind != 2) {
        LeaveLockGroup();
    }
    if (kind != 3) {
        m_jumpPage.clear();
    } else {
        m_joinNumber = 0;
    }
}

void CDFCButton::SetMutualLockGroup(const std::string& group)
{
    // The two menu texts are tested ahead of group names, so a group named like either of them
    // cannot be joined through here.
    if (group == Str(62004)) {
        LeaveLockGroup();
        return;
    }
    if (group == Str(62006)) {
        IDesignerShell* shell = DesignerShell();
        if (shell != nullptr && shell->RunLockGroupDialog()) {
            BtnLock().AddButton(BtnLock().GetCurrentGroup(), this);
            SetEventKind(2);
        }
        return;
    }
    if (group == m_mutualLockGroup) {
        return;
    }
    BtnLock().AddButton(group, this);
    SetEventKind(2);
}

void CDFCButton::SetAutolock(bool on)
{
    // Switching off touches the flag alone; a delay, group or jump page stays.
    if (on) {
        m_delayTime = 0;
        LeaveLockGroup();
        m_jumpPage.clear();
    }
    m_autolock = on ? 1 : 0;
}

void CDFCButton::CopyFrom(const CDFCControl& other, bool sizesOnly)
{
    CDFCControl::CopyFrom(other, sizesOnly);
    const auto* source = dynamic_cast<const CDFCButton*>(&other);
    if (source == nullptr) {
        return;
    }
    m_borderType = source->m_borderType;
    m_normalColor = source->m_normalColor;
    m_pressColor = source->m_pressColor;
    m_imageStretch = source->m_imageStretch;
    m_normalImage = source->m_normalImage;
    m_pressImage = source->m_pressImage;
    m_iconRect = source->m_iconRect;
    m_textRect = source->m_textRect;
    m_iconImage = source->m_iconImage;
    m_iconAlign = source->m_iconAlign;
    m_icon = source->m_icon;
    m_btnDownUp = source->m_btnDownUp;
    m_btnDown = source->m_btnDown;
    m_iconButton = source->m_iconButton;
    m_label = source->m_label;
    m_font = source->m_font;
    if (!sizesOnly) {
        m_text = source->m_text;
        m_joinNumber = 0;
    }
    // The value is stored first, since SetEventKind spares the field of its own kind and clears
    // the rest. If the source has several events set, the first in this order wins: jump page,
    // delay, latching, group. A source with none leaves this button's event in place.
    if (!source->m_jumpPage.empty()) {
        m_jumpPage = source->m_jumpPage;
        SetEventKind(3);
    } else if (source->m_delayTime > 0) {
        m_delayTime = source->m_delayTime;
        SetEventKind(0);
    } else if (source->m_autolock != 0) {
        m_autolock = 1;
        SetEventKind(1);
    } else if (!source->m_mutualLockGroup.empty()) {
        SetMutualLockGroup(source->m_mutualLockGroup);
    }
}

void CDFCButton::CloneFrom(const CDFCControl& other)
{
    const auto* source = dynamic_cast<const CDFCButton*>(&other);
    if (source == nullptr) {
        return;
    }
    // Plain assignments instead of the setters, because SetJoinNumber would empty the jump page.
    // The base class's copy is not called, so a new field has to be added here by hand to survive
    // undo.
    m_typeCode = source->m_typeCode;
    m_id = source->m_id;
    m_type = source->m_type;
    m_name = source->m_name;
    m_rect = source->m_rect;
    m_designRect = source->m_designRect;
    m_visible = source->m_visible;
    m_enable = source->m_enable;
    m_border = source->m_border;
    m_borderColor = source->m_borderColor;
    m_borderType = source->m_borderType;
    m_selected = source->m_selected;
    m_font = source->m_font;
    m_text = source->m_text;
    m_textColor = source->m_textColor;
    m_pressColor = source->m_pressColor;
    m_normalColor = source->m_normalColor;
    m_normalImage = source->m_normalImage;
    m_pressImage = source->m_pressImage;
    m_iconImage = source->m_iconImage;
    m_joinNumber = source->m_joinNumber;
    m_shadowWidth = source->m_shadowWidth;
    m_textRect = source->m_textRect;
    m_tag = source->m_tag;
    m_autolock = source->m_autolock;
    m_imageStretch = source->m_imageStretch;
    m_delayTime = source->m_delayTime;
    m_label = source->m_label;
    m_jumpPage = source->m_jumpPage;
    // Everything else the project file keeps, so a widget brought back by undo is whole.
    m_backColor = source->m_backColor;
    m_bkImage = source->m_bkImage;
    m_iconRect = source->m_iconRect;
    m_iconAlign = source->m_iconAlign;
    m_icon = source->m_icon;
    m_btnDownUp = source->m_btnDownUp;
    m_btnDown = source->m_btnDown;
    m_iconButton = source->m_iconButton;
    // The store must learn of a group change, so the name is not simply assigned: the old group is
    // left before the new one is joined.
    if (source->m_mutualLockGroup != m_mutualLockGroup) {
        LeaveLockGroup();
        JoinLockGroupOnLoad(source->m_mutualLockGroup, this);
    }
    IDesignerShell* shell = DesignerShell();
    IControlView* active = shell != nullptr ? shell->ActiveView() : nullptr;
    // A restored button may jump to a page closed in the meantime; outside a restore the name is
    // kept unchecked.
    if (active != nullptr && active->IsRestoring() && !PageNameExists(m_jumpPage)) {
        m_jumpPage.clear();
    }
}

bool IsSameFont(const LogFont& a, const LogFont& b)
{
    return a.weight == b.weight && a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
           a.FaceName() == b.FaceName();
}

bool PageNameExists(const std::string& name)
{
    const std::vector<std::string> pages = ListPageNames();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

// Unlike SetMutualLockGroup, this leaves the other event fields alone. CloneFrom uses it too, so
// undo can bring back a button whose group no longer exists.
void JoinLockGroupOnLoad(const std::string& group, CDFCButton* button)
{
    if (!group.empty() && button != nullptr) {
        BtnLock().AddButtonCreatingGroup(group, button);
    }
}

}  // namespace pages::model
