/*
 * Loads a push button from XML and turns presses and releases into on and off edges for the active
 * view. The reading methods fill in the looks, join number and latch settings; OnPress and
 * OnRelease then run UpdateLatch, which derives m_down from m_pressCount and those settings. Edges
 * leave through FireButtonEvent, which GetButtonKind can veto. A button in a mutual lock group
 * also switches its latched peers off through ReleaseGroupPeers before its own edge goes out.
 */
#include "pages/player/CDFCButton.h"

#include "pages/model/Base64.h"
#include "pages/player/ButtonView.h"
#include "pages/player/PlayerState.h"
#include "pages/player/ReadForms.h"

namespace pages::player {

CDFCButton::CDFCButton()
{
    m_type = u"DFCButton";
    m_name = u"Button";
    m_text = u"Button";
}

CDFCButton::~CDFCButton() = default;

int CDFCButton::ReadXml(const platform::xml::XmlElement* element)
{
    if (CDFCControl::ReadXml(element) != 0) {
        return -1;
    }
    for (const auto& child : element->children) {
        if (child->name == "Appearance") {
            ReadAppearance(*child);
        } else if (child->name == "Style") {
            ReadStyle(*child);
        } else if (child->name == "Event") {
            ReadEvent(*child);
        }
    }
    return 0;
}

void CDFCButton::ReadAppearance(const platform::xml::XmlElement& element)
{
    m_visible = ReadFlagValue(element, "Visible");
    m_enable = ReadFlagValue(element, "Enable");
    m_border = ReadFlagValue(element, "Border");
    m_borderColor = ReadColorValue(element, "BorderColor");
    m_borderType = ReadText16(element, "BorderType");
    // BtnType (label, icon button) is not looked at: everything written as a button is one.
}

namespace {

// The font record of a Font value: used only when the base64 text decodes to one whole record.
std::optional<model::LogFont> DecodeFont(const std::string& value)
{
    int length = 0;
    const auto bytes = model::unbase64(value, length);
    if (!bytes || bytes->size() != model::LogFont::PackedSize) {
        return std::nullopt;
    }
    return model::LogFont::Unpack(bytes->data(), bytes->size());
}

}  // namespace

void CDFCButton::ReadStyle(const platform::xml::XmlElement& element)
{
    // A missing or malformed font leaves m_font as it was. The height is scaled to the screen
    // first, then reduced by 5, so the 5 is not scaled.
    if (auto font = DecodeFont(ReadBytes(element, "Font"))) {
        font->height = ScalePosition(font->height, GetScreenScale()) - 5;
        m_font = *font;
    }
    m_text = ReadText16(element, "Text");
    // A line break in the text has an effect beyond layout: GetButtonKind returns -1 for a
    // multi-line button, so it sends no edges.
    if (m_text.find(u"\r\n") != std::u16string::npos) {
        m_multiLine = 1;
    }
    m_textColor = ReadColorValue(element, "TextColor");
    m_normalColor = ReadColorValue(element, "NormalColor");
    m_pressColor = ReadColorValue(element, "PressColor");
    m_imageStretch = ReadFlagValue(element, "ImageStretch");
    const auto readPicture = [&](const char* name, std::string& path) {
        const std::string value = ReadBytes(element, name);
        if (!value.empty()) {
            path = ProjectPicturePath(value);
        }
    };
    readPicture("NormalImage", m_normalImage);
    readPicture("PressImage", m_pressImage);
    readPicture("IconImage", m_iconImage);
}

void CDFCButton::ReadEvent(const platform::xml::XmlElement& element)
{
    m_jumpPage = ReadText16(element, "JumpPage");
    m_joinNumber = ReadNumber(element, "JoinNumber");
    m_delayTime = ReadNumber(element, "DelayTime");
    m_autolock = ReadFlagValue(element, "Autolock");
    SetMutualLockGroup(ReadText16(element, "MutualLockGroup"));
}

void CDFCButton::SetMutualLockGroup(const std::u16string& group)
{
    m_mutualLockGroup = group;
    // Without a form there is no name to register under, so the group is then only stored.
    if (!group.empty() && m_form != nullptr) {
        RegisterLockGroupButton(m_form->GetName(), group, this);
    }
}

// Press and release both come here, but only a press counts. With autolock alone, the first press
// and release give count 1 and m_down 1, the second give count 2 and m_down 0. A plain button is
// down only while held; a grouped one without autolock keeps its state during the press.
void CDFCButton::UpdateLatch()
{
    const bool grouped = !m_mutualLockGroup.empty();
    if (m_pressed == 1) {
        ++m_pressCount;
        if (m_autolock) {
            m_down = 0;
        } else if (!grouped) {
            m_down = 1;
        }
        return;
    }
    m_down = (m_pressCount % 2 != 0 && (m_autolock || grouped)) ? 1 : 0;
}

int CDFCButton::OnPress(unsigned /*flags*/, int x, int y)
{
    m_pressed = 1;
    UpdateLatch();
    // Latching buttons send nothing yet, as their new state is settled on release.
    if (!m_autolock && m_mutualLockGroup.empty()) {
        FireButtonEvent(*this, m_down, x, y);
    }
    return 1;
}

int CDFCButton::OnRelease(unsigned /*flags*/, int x, int y)
{
    m_pressed = 0;
    const bool grouped = !m_mutualLockGroup.empty();
    // A group member that is already on stays on: pressing it again neither unlatches it nor sends
    // an edge.
    if (grouped && m_down) {
        return 1;
    }
    UpdateLatch();
    if (m_pressCount % 2 != 0 && grouped) {
        ReleaseGroupPeers(*this);
        m_pressCount = 0;
    }
    FireButtonEvent(*this, m_down, x, y);
    return 1;
}

// Kinds 1 (plain), 2 (autolock) and 3 (grouped) send edges; 0 and -1 do not. Autolock combined
// with a group gives 0.
int GetButtonKind(const CDFCButton& button)
{
    if (button.IsMultiLine()) {
        return -1;
    }
    const bool autolock = button.GetAutolock() != 0;
    const bool grouped = !button.GetMutualLockGroup().empty();
    if (button.GetJoinNumber() <= 0 || (autolock && grouped)) {
        return 0;
    }
    if (autolock) {
        return 2;
    }
    return grouped ? 3 : 1;
}

void FireButtonEvent(CDFCButton& button, std::uint8_t down, int x, int y)
{
    const int kind = GetButtonKind(button);
    // Kinds 1 to 3 imply a positive join number, so the cast cannot wrap a negative one.
    if (kind < 1 || kind > 3 || static_cast<unsigned>(button.GetJoinNumber()) > MaxJoinNumber) {
        return;
    }
    // The point (-99, -99) skips the hit test, for edges that no pointer caused.
    if (!button.HitTest(x, y) && !(x == -99 && y == -99)) {
        return;
    }
    if (IButtonView* view = GetActiveView()) {
        view->OnButtonEvent(down, button);
    }
}

void ReleaseGroupPeers(CDFCButton& button)
{
    IButtonView* view = GetActiveView();
    if (view == nullptr) {
        return;
    }
    // The members are gathered first: an edge may lead the view to change its groups.
    std::vector<std::shared_ptr<CDFCButton>> members;
    for (const auto& group : view->GetLockGroups()) {
        for (auto& member : group->GetButtons()) {
            members.push_back(std::move(member));
        }
    }
    for (const auto& peer : members) {
        // The button itself is told apart by name, not by address.
        if (peer->GetMutualLockGroup() == button.GetMutualLockGroup() && peer->GetName() != button.GetName() &&
            peer->IsDown()) {
            peer->SetDown(0);
            FireButtonEvent(*peer, 0, -99, -99);
        }
    }
    view->InvalidateView();
}

}  // namespace pages::player
