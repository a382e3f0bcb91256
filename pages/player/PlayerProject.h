#pragma once

// The page project the player shows: read from a "Project.xml" into one program-wide object
// that keeps, for every page and sub-page, a page manager holding its run-time controls.
// Only the root's Name and StartForm, the page and sub-page elements and, of their widgets,
// buttons, progress bars and video areas are read.

#include "pages/player/CDFCControl.h"
#include "platform/xml/XmlElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pages::player {

// Controls in drawing order; the project and the view share them.
using ControlList = std::vector<std::shared_ptr<CDFCControl>>;

class Interface_screenmanager {
public:
    virtual ~Interface_screenmanager() = default;
    // Builds the controls of a page element.
    virtual void Read(const platform::xml::XmlElement& element) = 0;
    // Copies the control list into `controls`.
    virtual void GetControls(ControlList& controls) const = 0;
};

// The controls of one page: the page control first, then its buttons, progress bars and
// video areas in file order.
class Form_screenmanager : public Interface_screenmanager {
public:
    void Read(const platform::xml::XmlElement& element) override;
    void GetControls(ControlList& controls) const override { controls = m_controls; }
    const std::u16string& GetName() const { return m_name; }

protected:
    // Builds the page control of `pageType` with `makePage`, then the widgets on it.
    void ReadPage(const platform::xml::XmlElement& element, const char16_t* pageType,
                  std::shared_ptr<CDFCControl> (*makePage)());

    ControlList m_controls;  // owned together with the view
    std::u16string m_name;
};

// The controls of one sub-page, the sub-page control first.
class Subform_screenmanager : public Form_screenmanager {
public:
    void Read(const platform::xml::XmlElement& element) override;
};

class PlayerProject {
public:
    std::u16string StartForm;
    std::u16string Name;
    // Every page (false) and sub-page (true) name of the file; the first of two equal names.
    std::map<std::u16string, bool> kinds;
    std::map<std::u16string, std::unique_ptr<Interface_screenmanager>> managers;
};

// The program's project.
PlayerProject& GetProject();

// Why a load did not give a project.
enum class LoadStatus {
    Loaded,
    NoPath,         // an empty path: nothing changes, nothing to tell
    Missing,        // no file at the path: nothing changes
    TooLarge,       // the file is larger than the XML size limit
    Unreadable,     // the file cannot be read
    NotWellFormed,  // the text is no well-formed XML
    NoProject,      // no top-level "Project" element
    NoPages,        // "Project" holds no page or sub-page
};

struct LoadResult {
    LoadStatus status = LoadStatus::Loaded;
    std::string reason;  // the reason shown to the user; empty when loaded or for NoPath
    bool Loaded() const { return status == LoadStatus::Loaded; }
};

// Reads the file into the project. A file that exists empties the project (and the lock-group
// registry) first; when it then cannot be read as a project the project stays empty and the
// result says why. An empty path or a missing file leave the project as it was.
LoadResult LoadProject(const std::string& path, PlayerProject& project);
// The message that reports a failed load: "Cannot show the page project "<path>":\r\n<reason>".
std::string LoadFailureMessage(const std::string& path, const LoadResult& result);

// Reads Name and StartForm of the document's top-level "Project" and its pages. NoProject or
// NoPages when the document holds no project or the project no page.
LoadStatus ReadProject(PlayerProject& project, const platform::xml::XmlElement& document);
// Reads every "Object" and "SubObject" child of the project element. False when it has no
// child element at all.
bool ReadPages(PlayerProject& project, const platform::xml::XmlElement& projectElement);
// Empties the project and the lock-group registry. Controls live on while the view holds them.
void ClearProject(PlayerProject& project);

bool ContainsPage(const PlayerProject& project, const std::u16string& name);
// Whether the name is a sub-page; false for an empty name or a name the project does not hold.
bool IsSubPage(const PlayerProject& project, const std::u16string& name);
// The controls of the page or sub-page; empty for an empty or unknown name.
ControlList GetControls(const PlayerProject& project, const std::u16string& name);
std::u16string GetStartForm(const PlayerProject& project);
// The rectangle of the start page's page control; (0, 0, 0, 0) without a start page or when
// it has no controls.
Rect GetStartPageRect(const PlayerProject& project);

}  // namespace pages::player
