/*
 * Turns one page element of the project into controls on a canvas, and keeps the page's title,
 * modified state and window position. Loading runs from LoadPage through BuildPageControls to
 * CreateControlFromXml for each child, and the finished list is then handed to the view. Attach
 * must come before LoadPage, which fails without a view. The modified state is shared with the
 * view: either side's mark makes the document modified.
 */
#include "pages/designer/CPaldrinDoc.h"

#include "pages/designer/CChildFrame.h"
#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/model/ProjectState.h"
#include "pages/model/XmlValueForms.h"

#include <QMdiSubWindow>

namespace pages::designer {

CPaldrinDoc::CPaldrinDoc(CMainFrame* frame) : m_frame(frame) {}

CPaldrinDoc::~CPaldrinDoc() = default;

std::vector<model::CDFCControl*> CPaldrinDoc::Controls() const
{
    return m_view != nullptr ? m_view->ControlPointers() : std::vector<model::CDFCControl*>{};
}

void CPaldrinDoc::ClearModified()
{
    // Both marks have to go, because IsModified reports true while either is set.
    m_modified = false;
    if (m_view != nullptr) {
        m_view->SetPageModified(false);
    }
}

void CPaldrinDoc::SetModifiedFlag(bool modified)
{
    m_modified = modified;
    // Only setting the flag refreshes the pane; clearing it changes no widget value.
    if (modified && m_frame != nullptr && m_frame->PropertiesWnd() != nullptr) {
        m_frame->PropertiesWnd()->ScheduleRefresh();
    }
}

bool CPaldrinDoc::OnNewDocument()
{
    model::ProjectState& project = model::Project();
    // No title is set here during a read; LoadPage takes it from the page element.
    if (project.readingProject) {
        return true;
    }
    // The counter is read but not advanced: at 4 the proposals are "Subpage5" and "Form5".
    const std::string number = std::to_string(project.controlIdCounter + 1);
    if (project.newSubpage) {
        SetPathName("Subpage" + number);
        return true;
    }
    const std::string proposal = "Form" + number;
    std::optional<std::string> name = proposal;
    if (newPageDialog) {
        name = newPageDialog(proposal);
    }
    if (!name) {
        return false;
    }
    SetPathName(*name);
    // Reached only by new pages; a new sub-page returned earlier and keeps its device index.
    m_deviceIndex = project.DeviceIndex;
    return true;
}

void CPaldrinDoc::SetPathName(const std::string& name)
{
    if (name.empty()) {
        return;
    }
    // Kept even while there is no window; Attach puts it on the window later.
    m_title = name;
    if (m_frameWindow != nullptr) {
        m_frameWindow->setWindowTitle(QString::fromStdString(name));
    }
}

bool CPaldrinDoc::LoadPage(const platform::xml::XmlElement* element)
{
    // Hidden before the checks, so the window also stays hidden when loading fails; nothing here
    // shows it again.
    if (m_frameWindow != nullptr) {
        m_frameWindow->hide();
    }
    if (element == nullptr || m_view == nullptr) {
        return false;
    }
    const std::string name = model::ReadText(element->FindAttribute("Name"));
    if (!BuildPageControls(*element)) {
        // A canvas always needs its page control: an element of another kind is not opened.
        ShowMessage("The page \"" + name + "\" is neither a page nor a sub-page and is not opened.");
        return false;
    }
    // Remembered only after a successful build. The pointer is borrowed, so the element must
    // outlive its use through PageElement().
    m_pageElement = element;
    SetPathName(name);
    m_view->update();
    return true;
}

bool CPaldrinDoc::BuildPageControls(const platform::xml::XmlElement& element)
{
    const std::string name = model::ReadText(element.FindAttribute("Name"));
    const std::string type = model::ReadText(element.FindAttribute("Type"));
    // Checked before anything is created, so a refusal leaves the view's present controls
    // untouched. Past this point m_view is used without a test: a caller other than LoadPage must
    // have attached a view.
    if (type != "DFCForm" && type != "DFCSubpage") {
        return false;
    }
    // The page control is created first because each widget receives it as its form, yet it reads
    // its own XML only after the widgets have been built.
    std::unique_ptr<model::CDFCControl> page =
        model::CDFCControl::CreateByType(type == "DFCForm" ? model::TypeForm : model::TypeSubpage);
    // The page's element is only read here; the widgets keep it while they read.
    auto* pageElement = const_cast<platform::xml::XmlElement*>(&element);
    std::vector<std::unique_ptr<model::CDFCControl>> controls;
    for (const auto& child : element.children) {
        if (auto control = CreateControlFromXml(*child, page.get(), pageElement)) {
            controls.push_back(std::move(control));
        }
    }
    page->SetForm(page.get());
    page->SetView(m_view);
    page->ReadXml(&element);
    page->SetName(name);
    page->UpdateZoomedRect();
    // Children A and B end up as page, A, B. Moving the unique_ptr does not move the control
    // itself, so the form pointers held by the widgets stay valid.
    controls.insert(controls.begin(), std::move(page));
    m_view->TakeControls(std::move(controls));
    return true;
}

std::unique_ptr<model::CDFCControl> CPaldrinDoc::CreateControlFromXml(const platform::xml::XmlElement& element,
                                                                      model::CDFCControl* page,
                                                                      platform::xml::XmlElement* pageElement)
{
    const std::string type = model::ReadText(element.FindAttribute("Type"));
    // Stays -1 for a Type that matches no branch, which gives null and makes BuildPageControls
    // skip the child.
    int code = -1;
    if (type == "DFCButton" || type == "DFCLabel") {
        code = model::TypeButton;
    } else if (type == "DFCPictrue") {
        code = model::TypePicture;
    } else if (type == "DFCProgress") {
        code = model::TypeProgress;
    } else if (type == "DFCVideo") {
        code = model::TypeVideo;
    }
    if (code < 0) {
        return nullptr;
    }
    std::unique_ptr<model::CDFCControl> control = model::CDFCControl::CreateByType(code);
    // Form, view and page element are set before ReadXml so that they are available while the
    // widget reads. The page element is only lent: it is reset to null before the control is
    // returned.
    control->SetForm(page);
    control->SetView(m_view);
    control->SetXmlNode(pageElement);
    control->ReadXml(&element);
    control->SetName(model::ReadText(element.FindAttribute("Name")));
    control->SetXmlNode(nullptr);
    return control;
}

bool CPaldrinDoc::OnFileSave()
{
    return m_frame != nullptr && m_frame->SaveAll();
}

bool CPaldrinDoc::DoSave()
{
    m_modified = false;
    return true;
}

bool CPaldrinDoc::IsModified() const
{
    return m_modified || (m_view != nullptr && m_view->IsPageModified());
}

bool CPaldrinDoc::IsPage() const
{
    // Without a view or a page control the answer is false, so false alone does not prove a
    // sub-page.
    const model::CDFCControl* page = m_view != nullptr ? m_view->PageControl() : nullptr;
    return page != nullptr && page->GetType() == "DFCForm";
}

void CPaldrinDoc::Attach(CPaldrinView* view, QMdiSubWindow* frameWindow)
{
    m_view = view;
    m_frameWindow = frameWindow;
    // Catches up on a title that was set before the window existed.
    if (m_frameWindow != nullptr && !m_title.empty()) {
        m_frameWindow->setWindowTitle(QString::fromStdString(m_title));
    }
}

void CPaldrinDoc::PlaceFrame(int x, int y)
{
    if (m_frameWindow == nullptr) {
        return;
    }
    // The window is fitted on every call, even when it is not moved afterwards. A plain
    // QMdiSubWindow makes the cast null and gets Qt's own size adjustment.
    if (auto* childFrame = qobject_cast<CChildFrame*>(m_frameWindow)) {
        childFrame->FitToContent();
    } else {
        m_frameWindow->adjustSize();
    }
    // A stored place is relative to (x, y): place (30, 40) with offset (10, 5) moves the window to
    // (40, 45). It is then dropped, and m_ownPlace keeps later calls from moving the window.
    if (m_windowPlace) {
        m_frameWindow->move(*m_windowPlace + QPoint(x, y));
        m_windowPlace.reset();
        return;
    }
    if (!m_ownPlace) {
        m_frameWindow->move(x, y);
    }
}

void CPaldrinDoc::SetWindowPlace(const QPoint& place)
{
    // Stored as well as applied at once, because the next PlaceFrame still has to add its offset.
    // Without a window yet, the stored value is what carries the place over.
    m_windowPlace = place;
    m_ownPlace = true;
    if (m_frameWindow != nullptr) {
        m_frameWindow->move(place);
    }
}

}  // namespace pages::designer
