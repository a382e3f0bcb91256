#pragma once

// A page document: one open page or sub-page of the project, titled with the page's name and
// shown by one design canvas in its own child window of the main frame. The project as a
// whole is written by the frame's save-all, never by the document.

#include "pages/model/ProjectFile.h"
#include "platform/xml/XmlElement.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMdiSubWindow;

namespace pages::designer {

class CPaldrinView;
class CMainFrame;

class CPaldrinDoc : public model::IPageDocument {
public:
    explicit CPaldrinDoc(CMainFrame* frame);
    ~CPaldrinDoc() override;
    CPaldrinDoc(const CPaldrinDoc&) = delete;
    CPaldrinDoc& operator=(const CPaldrinDoc&) = delete;

    // IPageDocument: the canvas's control list; clearing the modified marks of a written page.
    std::vector<model::CDFCControl*> Controls() const override;
    void ClearModified() override;

    // Names a new document: nothing while a project is read; "Subpage<n>" for a new sub-page;
    // otherwise the New Form dialog proposes "Form<n>" (n = control-id counter + 1) and a
    // cancel makes the creation fail.
    bool OnNewDocument();
    // The New Form dialog: the chosen name, or nullopt when cancelled. Without it the
    // proposed name is taken.
    std::function<std::optional<std::string>(const std::string& proposal)> newPageDialog;

    // An empty name changes nothing; any other becomes the title.
    void SetPathName(const std::string& name);
    const std::string& GetTitle() const { return m_title; }

    // Reads one "Object" or "SubObject" element of the project into the canvas and takes the
    // page's name. An element whose Type is neither a page nor a sub-page makes nothing: the
    // message names it and the result is false (the caller then closes the document).
    bool LoadPage(const platform::xml::XmlElement* element);
    const platform::xml::XmlElement* PageElement() const { return m_pageElement; }
    // Fills the canvas from the page element: the widgets first, in file order, then the page
    // itself, which goes to the front of the list. False (and nothing made) for an element
    // that is neither "DFCForm" nor "DFCSubpage".
    bool BuildPageControls(const platform::xml::XmlElement& element);
    // One widget of the page element, by its Type ("DFCLabel" makes a button); null for any
    // other Type, which is passed over without a message.
    std::unique_ptr<model::CDFCControl> CreateControlFromXml(const platform::xml::XmlElement& element,
                                                             model::CDFCControl* page,
                                                             platform::xml::XmlElement* pageElement);

    // Save 57603: the frame's save-all.
    bool OnFileSave();
    // The document's own save (when its window closes): clears the flag, writes nothing.
    bool DoSave();

    bool IsModified() const;
    // Every change of the page sets the flag: the property pane then shows its widget's
    // values again.
    void SetModifiedFlag(bool modified);
    // A page (not a sub-page); known once the canvas has its page control.
    bool IsPage() const;

    CPaldrinView* GetView() const { return m_view; }
    QMdiSubWindow* GetFrame() const { return m_frameWindow; }
    void Attach(CPaldrinView* view, QMdiSubWindow* frameWindow);
    // Fits the child window to the canvas and moves it to (x, y) of the frame's client. A
    // window given its own place goes there the first time and then stays where it is.
    void PlaceFrame(int x, int y);
    void SetWindowPlace(const QPoint& place);

    int m_deviceIndex = -1;

private:
    CMainFrame* m_frame;                                       // not owned
    CPaldrinView* m_view = nullptr;                            // not owned: the child window's
    QMdiSubWindow* m_frameWindow = nullptr;                    // not owned: the frame's MDI area
    const platform::xml::XmlElement* m_pageElement = nullptr;  // not owned: the project's document
    std::string m_title;
    bool m_modified = false;
    std::optional<QPoint> m_windowPlace;  // the place the window still has to take
    bool m_ownPlace = false;              // the window keeps its place when the page fits it
};

}  // namespace pages::designer
