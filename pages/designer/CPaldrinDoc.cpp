#include "pages/designer/CPaldrinDoc.h"

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/model/ProjectState.h"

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
    m_modified = false;
    if (m_view != nullptr) {
        m_view->SetPageModified(false);
    }
}

bool CPaldrinDoc::OnNewDocument()
{
    model::ProjectState& project = model::Project();
    if (project.readingProject) {
        return true;
    }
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
    m_deviceIndex = project.DeviceIndex;
    return true;
}

void CPaldrinDoc::SetPathName(const std::string& name)
{
    if (name.empty()) {
        return;
    }
    m_title = name;
    if (m_frameWindow != nullptr) {
        m_frameWindow->setWindowTitle(QString::fromStdString(name));
    }
}

bool CPaldrinDoc::LoadPage(const platform::xml::XmlElement* element)
{
    if (m_frameWindow != nullptr) {
        m_frameWindow->hide();
    }
    if (element == nullptr || m_view == nullptr) {
        return false;
    }
    m_pageElement = element;
    model::LoadedPage page = model::ReadPageElement(*element, m_view);
    if (page.controls.empty()) {
        // A canvas always needs its page control: an element of another kind is not opened.
        ShowMessage("The page \"" + page.name + "\" is neither a page nor a sub-page and is not opened.");
        m_pageElement = nullptr;
        return false;
    }
    m_view->TakeControls(std::move(page.controls));
    SetPathName(page.name);
    m_view->update();
    return true;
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
    const model::CDFCControl* page = m_view != nullptr ? m_view->PageControl() : nullptr;
    return page != nullptr && page->GetType() == "DFCForm";
}

void CPaldrinDoc::Attach(CPaldrinView* view, QMdiSubWindow* frameWindow)
{
    m_view = view;
    m_frameWindow = frameWindow;
    if (m_frameWindow != nullptr && !m_title.empty()) {
        m_frameWindow->setWindowTitle(QString::fromStdString(m_title));
    }
}

void CPaldrinDoc::PlaceFrame(int x, int y)
{
    if (m_frameWindow == nullptr) {
        return;
    }
    m_frameWindow->adjustSize();
    m_frameWindow->move(x, y);
}

}  // namespace pages::designer
