#pragma once

// What the page model needs of the designer around it, as narrow interfaces: the design
// canvas a widget lies on, and the shell that knows the active canvas, the property pane, the
// document list and the file chooser. The designer installs its shell at start-up; tests
// install fakes. Without a shell nothing is pushed, shown or chosen.

#include <optional>
#include <string>
#include <vector>

namespace pages::model {

class CDFCControl;

// A design canvas: its zoom factor and its control list (the page at the front).
class IControlView {
public:
    virtual ~IControlView() = default;
    virtual double Zoom() const = 0;
    // The first control of the list: the page or sub-page being edited; null when empty.
    virtual CDFCControl* PageControl() const = 0;
    // Stores an undo point of the canvas's page.
    virtual void PushUndo() = 0;
    // True while an undo point is copied back into existing widgets.
    virtual bool IsRestoring() const { return false; }
    // Moves and sizes the canvas's child frame (a page window) on the designer's desktop.
    virtual void MoveFrame(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    // Marks the canvas's document modified without an undo point.
    virtual void SetModified() {}
};

// One entry of the designer's list of open documents.
struct DocumentEntry {
    std::string title;
    bool isPage = false;  // a page; otherwise a sub-page
};

class IDesignerShell {
public:
    virtual ~IDesignerShell() = default;
    // The canvas of the active page window, or null.
    virtual IControlView* ActiveView() = 0;
    // Shows the widget in the property pane, which then calls its FillProperties.
    virtual void ShowProperties(CDFCControl* control) = 0;
    // The open page and sub-page documents, in the list's order.
    virtual std::vector<DocumentEntry> Documents() const = 0;
    // The file-open dialog: the chosen path, or nullopt when cancelled. The filter is in the
    // "Text|pattern|Text|pattern||" form.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& initialPath, const std::string& filter) = 0;
    // The lock-group manager, modal; true when it ends with OK (its chosen group is then the
    // lock-group store's current group).
    virtual bool RunLockGroupDialog() { return false; }
    // The page-selection dialog over the names; the chosen name, or nullopt when cancelled.
    virtual std::optional<std::string> ChoosePage(const std::vector<std::string>& /*names*/) { return std::nullopt; }
    // The page tree's start-page marker: the page becomes the one start page (its item bold,
    // every other page's HomePage cleared), or its item loses the mark.
    virtual void MarkStartPage(CDFCControl* /*page*/) {}
    virtual void UnmarkStartPage(const std::string& /*pageName*/) {}
};

// The installed shell (not owned), or null.
IDesignerShell* DesignerShell();
void SetDesignerShell(IDesignerShell* shell);

// PushUndo on the active canvas, when there is one.
void PushUndoOnActiveView();

// The titles of all open documents, in the list's order.
std::vector<std::string> ListDocumentNames();
// The titles of the open pages (not sub-pages), in the list's order.
std::vector<std::string> ListPageNames();
// The names without the given one (compared exactly): what a page chooser offers.
std::vector<std::string> NamesExcept(const std::vector<std::string>& names, const std::string& own);

// False for an empty path; otherwise whether a file or folder of that path exists.
bool FileExists(const std::string& path);

}  // namespace pages::model
