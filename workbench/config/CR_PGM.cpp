/*
 * Builds a host from its XML definition and spreads drawing and mouse messages over its cards and
 * network objects. Load lays the cards out in a row, then reads the network objects, whose tree
 * nodes depend on what was set up for the host before. Messages go to the cards first, then to the
 * network objects and last to the host's own picture, and the first taker ends the search. A drop
 * on the picture replaces the whole host, which deletes this object while its own method is still
 * running.
 */
#include "workbench/config/CR_PGM.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/AcceptString.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceFactories.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/MainFormModel.h"

CR_PGM_T::CR_PGM_T() = default;

CR_PGM_T::~CR_PGM_T() = default;

bool CR_PGM_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr || !CRHost_T::Load(doc)) {
        return false;
    }
    // The first slot is placed relative to the picture, and each later one starts at the previous
    // right edge plus the gap. With a left edge of 100, a width of 40 and a gap of 4, the slots
    // span 100 to 140, then 144 to 184.
    TDeviceRect slot{m_PictureRect.left + kFirstSlotLeft, m_PictureRect.top + kFirstSlotTop, 0, 0};
    slot.right = slot.left + m_SlotWidth;
    slot.bottom = slot.top + m_SlotHeight;

    // The host's network node and row must exist before the children are read, because network
    // objects hang their own nodes under them while loading.
    AttachToTrees();

    doc->IntoElem();
    while (doc->FindElem("Object")) {
        // Without a factory, or for an identifier it makes nothing for, the result is null and the
        // element is passed over.
        std::unique_ptr<CInterObject_T> made =
            g_pInterObjectFactory != nullptr ? g_pInterObjectFactory->Create(DeviceAttribInt(*doc, "ID")) : nullptr;
        if (made != nullptr) {
            // The host owns the card from here on; made is empty after the move and only the
            // returned pointer may be used.
            CInterObject_T* card = AddSlotObject(std::move(made));
            // The rectangle is set before the card loads, because an open slot copies it to its
            // plugged card during Load.
            card->SetRect(slot.left, slot.top, slot.right, slot.bottom);
            card->Load(doc);
            // The node of the type 3 card becomes the parent of the network objects' system-tree
            // nodes, so it has to be in place before the "NetObject" loop.
            if (card->GetType() == 3 && g_pHostTreeMgr != nullptr) {
                m_pNetParentNode = g_pHostTreeMgr->AddBlankNode();
                card->SetSysTreeNode(m_pNetParentNode);
            }
        }
        // An element no factory knows still takes its slot.
        slot.left = slot.right + m_SlotGap;
        slot.right = slot.left + m_SlotWidth;
    }
    // The search for "Object" has run to the end of this level. Without the reset, "NetObject"
    // elements that stand before that point would not be found.
    doc->ResetLevelPos();
    while (doc->FindElem("NetObject")) {
        std::unique_ptr<CNetObject_T> made = g_pNetObjFactory != nullptr ? g_pNetObjFactory->Create(0) : nullptr;
        if (made != nullptr) {
            // The object is loaded before it is added, so the host receives it with its attributes
            // already read.
            made->Load(doc);
            AddNetObject(std::move(made));
        }
    }
    doc->OutOfElem();
    return true;
}

void CR_PGM_T::AttachToTrees()
{
    if (g_pHostTreeMgr != nullptr) {
        platform::ui::TreeNode* node = g_pHostTreeMgr->SetRootNode(m_DeviceName);
        SetTreeNode(node);
    }
    if (g_pProject != nullptr) {
        MakeLogicNodeAndRow(*g_pProject);
    }
    MakeNetworkNodeAndRow();
}

// ---- drawing ----

void CR_PGM_T::DrawSlotObjects()
{
    for (std::size_t i = 0; i < m_SlotObjects.size(); ++i) {
        if (m_pCanvas != nullptr) {
            m_SlotObjects[i]->Draw(*m_pCanvas);
        }
        // Paint does not depend on the system panel's canvas, so it is called even when Draw was
        // skipped. The network objects below follow the same pattern, with Paint refreshing their
        // module windows.
        m_SlotObjects[i]->Paint();
    }
}

void CR_PGM_T::DrawNetObjects()
{
    if (m_pCanvas != nullptr) {
        const TPaintSurface* panel = SystemPanel();
        // The area runs from its top left corner to the panel's far edges; without a panel the
        // model's default size is used.
        const int right = panel != nullptr ? panel->Width() : TMainFormModel::kPaintBoxWidth;
        const int bottom = panel != nullptr ? panel->Height() : TMainFormModel::kPaintBoxHeight;
        m_pCanvas->Brush().color = platform::ui::clWindow;
        m_pCanvas->Brush().style = platform::ui::BrushStyle::Solid;
        // The area is cleared before the picture and the objects are drawn, so an object that
        // moved or was deleted leaves no old image behind.
        m_pCanvas->FillRect({m_NetAreaLeft, m_NetAreaTop, right, bottom});
        const TImageList* images = g_pProMgr != nullptr ? g_pProMgr->HostImageList() : nullptr;
        if (images != nullptr) {
            images->Draw(*m_pCanvas, m_NetAreaLeft, m_NetAreaTop, 0);
        }
    }
    for (std::size_t i = 0; i < m_NetObjects.size(); ++i) {
        if (m_pCanvas != nullptr) {
            m_NetObjects[i]->Draw(*m_pCanvas);
        }
        m_NetObjects[i]->Paint();
    }
}

// ---- messages ----

bool CR_PGM_T::HandleMessage(ObjectMessage_T& message)
{
    // These two are handled apart because they also change the objects that were not hit: a click
    // clears their selection and a move clears their highlight.
    switch (message.Msg) {
        case OM_MOUSEDOWN:
            return MouseDown(message);
        case OM_MOUSEMOVE:
            return HoverHighlight(message);
        default:
            break;
    }
    for (std::size_t i = 0; i < m_SlotObjects.size(); ++i) {
        if (m_SlotObjects[i]->HandleMessage(message)) {
            return true;
        }
    }
    for (std::size_t i = 0; i < m_NetObjects.size(); ++i) {
        if (m_NetObjects[i]->HandleMessage(message)) {
            return true;
        }
    }
    // The picture is tried last, so a drop that a card or network object took never replaces the
    // host. Nothing but the return may follow ReplaceHost, as no member can be used by then.
    if (message.Msg == OM_DRAGDROP && HitPicture(message.X, message.Y)) {
        ReplaceHost(message);  // may delete this host
        return true;
    }
    if (message.Msg == OM_DRAGOVER && HitPicture(message.X, message.Y)) {
        CheckAccept(message);
        return true;
    }
    return false;
}

bool CR_PGM_T::MouseDown(const ObjectMessage_T& message)
{
    // The objects take a message they may change, while the caller's is const. One copy serves the
    // whole search, so a change made by one object is seen by the next.
    ObjectMessage_T offered = message;
    const bool rightButton = message.Param == OM_RIGHT_BUTTON;

    // Cards, from the last to the first.
    for (std::size_t i = m_SlotObjects.size(); i-- > 0;) {
        CInterObject_T* card = m_SlotObjects[i].get();
        if (!card->HandleMessage(offered)) {
            // Cards are deselected as the search passes them. When one is hit, those with higher
            // indices are already clear, and only the lower ones and the network objects remain to
            // be done.
            card->SetSelected(false);
            continue;
        }
        // The type 3 card takes the click without becoming selected. The lower cards and the
        // network objects keep the selection state they had.
        if (card->GetType() == 3) {
            return true;
        }
        card->SetSelected(true);
        for (std::size_t j = 0; j < i; ++j) {
            m_SlotObjects[j]->SetSelected(false);
        }
        for (const std::unique_ptr<CNetObject_T>& netObject : m_NetObjects) {
            netObject->SetSelected(false);
        }
        // Only an open slot with a card in it is repainted and offers a menu here. The menu's
        // command goes to the slot, which stays in place when its card is unplugged.
        const auto* slot = dynamic_cast<const CRSlotInterObject_T*>(card);
        if (card->GetID() == 1 && slot != nullptr && slot->HasInterObject()) {
            Paint();
            if (rightButton && g_pProject != nullptr) {
                g_pProject->ShowHostPopupMenu(message.X, message.Y,
                                              [card](const TMenuItem& sender) { card->MenuCommand(sender); });
            }
        }
        return true;
    }

    // Network objects, from the first to the last.
    for (std::size_t i = 0; i < m_NetObjects.size(); ++i) {
        CNetObject_T* netObject = m_NetObjects[i].get();
        if (!netObject->HandleMessage(offered)) {
            netObject->SetSelected(false);
            continue;
        }
        netObject->SetSelected(true);
        // The cards and the earlier network objects were deselected on the way here, so only the
        // later ones are left.
        for (std::size_t j = i + 1; j < m_NetObjects.size(); ++j) {
            m_NetObjects[j]->SetSelected(false);
        }
        Paint();
        // The object is selected before its menu shows, so that a command of the menu finds it so.
        if (g_pProject != nullptr) {
            g_pProject->SetSelectedObject(netObject);
        }
        netObject->ShowProperties();
        if (rightButton && g_pProject != nullptr) {
            g_pProject->ShowHostPopupMenu(message.X, message.Y,
                                          [netObject](const TMenuItem& sender) { netObject->MenuCommand(sender); });
        }
        return true;
    }

    // A click outside everything still has an effect: by now all cards and network objects are
    // deselected, although the result is false.
    if (!HitPicture(message.X, message.Y)) {
        return false;
    }
    if (g_pProject != nullptr) {
        g_pProject->SetSelectedObject(this);
    }
    ShowProperties();
    if (rightButton && g_pProject != nullptr) {
        // The handler captures nothing and looks the project up when a command is chosen, so it
        // holds no pointer to this host.
        g_pProject->ShowHostPopupMenu(message.X, message.Y, [](const TMenuItem& sender) {
            if (g_pProject != nullptr) {
                g_pProject->HostMenuClick(sender);
            }
        });
    }
    return true;
}

bool CR_PGM_T::HoverHighlight(const ObjectMessage_T& message)
{
    const auto redraw = [this](CInterObject_T& card) {
        if (m_pCanvas != nullptr) {
            card.Draw(*m_pCanvas);
        }
    };
    for (std::size_t i = m_SlotObjects.size(); i-- > 0;) {
        CInterObject_T* card = m_SlotObjects[i].get();
        if (!card->HitTest(message.X, message.Y)) {
            // Only a card that was lit is redrawn, so moving the mouse over other places costs no
            // drawing.
            if (card->IsHighlighted()) {
                card->SetHighlight(false);
                redraw(*card);
            }
            continue;
        }
        // While the mouse stays on the same card nothing is redrawn; without this exit each move
        // would redraw that card and all lower ones.
        if (card->IsHighlighted()) {
            return true;
        }
        card->SetHighlight(true);
        redraw(*card);
        // The cards above this index were cleared by the search, so this loop finishes the rest
        // and leaves one highlight at most.
        for (std::size_t j = 0; j < i; ++j) {
            m_SlotObjects[j]->SetHighlight(false);
            redraw(*m_SlotObjects[j]);
        }
        return true;
    }
    return false;
}

void CR_PGM_T::CheckAccept(ObjectMessage_T& message)
{
    ApplyAcceptString(m_AcceptStr, message);
}

bool CR_PGM_T::CheckAcceptNet(ObjectMessage_T& message)
{
    return AcceptStringAccepts(m_AcceptNetStr, message.Data, message.Param);
}

void CR_PGM_T::ApplyProperties(const TDeviceRowValues& values)
{
    m_DeviceName = values.Get(TDeviceRow::Name);
}

namespace {

std::string Counted(std::size_t count, const char* one, const char* many)
{
    // Only 1 takes the singular: 0 gives "0 cards" and 1 gives "1 card".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string CR_PGM_T::ReplaceQuestion(const CProject_T* project) const
{
    const std::string question = AppText(kStrReplace) + m_DeviceName;
    std::size_t cards = 0;
    for (const auto& object : m_SlotObjects) {
        // An open slot counts only when it holds a card. One filled slot, two empty ones, a fixed
        // port card and the network connector together count as 2.
        if (const auto* slot = dynamic_cast<const CRSlotInterObject_T*>(object.get())) {
            cards += slot->HasInterObject() ? 1 : 0;
        } else if (object->GetType() != 3) {  // the network connector is part of every host
            ++cards;
        }
    }
    const std::size_t symbolCount = project != nullptr ? project->LogicModules.size() : 0;
    const std::size_t signalCount = project != nullptr ? project->Signals.size() : 0;
    // With nothing to lose the plain question goes back unchanged. ReplaceHost compares the text
    // with that same question to choose its buttons, so the two expressions must stay identical.
    if (cards == 0 && m_NetObjects.empty() && symbolCount == 0 && signalCount == 0) {
        return question;
    }
    return question + "\n\nThe new controller starts an empty project. These are removed for good:\n" +
           Counted(cards, "card", "cards") + " (with their port devices)\n" +
           Counted(m_NetObjects.size(), "network object", "network objects") + "\n" +
           "the logic program: " + Counted(symbolCount, "symbol", "symbols") + " and " +
           Counted(signalCount, "signal", "signals");
}

void CR_PGM_T::ReplaceHost(ObjectMessage_T& message)
{
    CProject_T* project = g_pProject;
    const std::string question = ReplaceQuestion(project);
    // A question that erases work defaults to Cancel; the plain question of an empty project
    // stays as it always was.
    const unsigned buttons = question == AppText(kStrReplace) + m_DeviceName
                                 ? platform::ui::MbYesNo | platform::ui::MbIconQuestion
                                 : platform::ui::MbYesCancel | platform::ui::MbDefButton2 | platform::ui::MbIconWarning;
    const int answer = platform::ui::ShowMessageBox(question, AppText(kStrConfigurationManager), buttons);
    // Any answer but Yes keeps the host, and so does a missing project.
    if (answer != platform::ui::IdYes || project == nullptr) {
        return;
    }
    // The number is copied out of the message and the document is a local, so neither depends on
    // this host once it is deleted.
    const int definition = message.Param;
    platform::xml::XmlDocument doc;
    // The definition is read before anything is cleared, so if this fails the present project
    // stays untouched.
    if (!CProject_T::ReadHostDefinition(definition, doc)) {
        ShowErrorText(AppText(kStrHostFileMissing));
        return;
    }
    // Clearing the project deletes this host; from here on only locals are used.
    project->Clear();
    project->SetModified(true);
    project->MakeHostFromDefinition(doc);
}
