#pragma once
// The page project file "Project.xml" of a project folder: the writer over the page
// documents that the designer holds and the reader that makes the pages and their widgets.

#include "pages/model/CDFCControl.h"
#include "platform/file/FileStamp.h"
#include "platform/xml/XmlElement.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pages::model {

// One page document as the writer sees it: the control list of its view (the page or
// sub-page first, then its widgets) and its modified flag.
class IPageDocument {
public:
    virtual ~IPageDocument() = default;
    virtual std::vector<CDFCControl*> Controls() const = 0;  // not owned: the view's
    virtual void ClearModified() = 0;
};

// The file name inside the project folder.
inline constexpr const char* ProjectFileName = "Project.xml";

// Writes one view's control list under `root`: a page or sub-page (or an object without
// page) under the root, every other widget under the element its page kept while it was
// written just before. Page names in LeftTouch, RightTouch and JumpPage that are not in
// `pageNames` are cleared in the object and written empty.
void WriteProjectControls(const std::vector<CDFCControl*>& controls, platform::xml::XmlElement& root,
                          const std::vector<std::string>& pageNames);

// The bytes of the whole file for the documents, in their order.
std::string ProjectFileText(const std::vector<IPageDocument*>& documents);

// Writes "Project.xml" in the project folder from the documents, in their order. With no
// document nothing is written (an existing file stays) and the result is true. A failed save shows a message naming
// the file, leaves the old file as it was and the documents' modified flags set, and gives
// false; a successful one clears the flags and gives true.
// `written`, when given, receives the text written; `failureNote`, when not empty, follows
// the reason in the failure's message.
bool WriteProjectXml(const std::vector<IPageDocument*>& documents, std::string* written = nullptr,
                     const std::string& failureNote = {});

// How WriteProjectXmlIn ended.
enum class ProjectFileWrite {
    Written,
    Failed,           // the message was shown; nothing changed
    ChangedMeanwhile  // `mayReplace` refused the file found at the last moment; nothing changed, nothing shown
};

// The same, inside the project folder held as `projectFolder` (walked once, by the writer's rule
// for links): "Project.xml" is written there and never by the project's path again, so that a
// project folder that someone exchanges for a link while the pictures are exported cannot steer
// the file into another folder. `mayReplace`, when set, is asked at the last moment with the file to
// be replaced as it is then (see platform::file::WriteOptions). The new file gets the rights of the
// project file opened or last saved here (RememberedProjectFileStamp), as it is then. `rightsNote`,
// when given, receives what to tell the user once where the file system kept narrower rights than
// the file was given (platform::file::RightsNotKeptNote), empty otherwise.
ProjectFileWrite WriteProjectXmlIn(const platform::file::HeldFolder& projectFolder,
                                   const std::vector<IPageDocument*>& documents, std::string* written,
                                   const std::string& failureNote,
                                   const std::function<bool(int folderFd, const std::string& name)>& mayReplace,
                                   std::string* rightsNote = nullptr);

// The exported pictures a project file's text names: the file-name part (after the last "\"
// or "/") of every attribute value of its "TargetImg" elements. Empty for a text that is no
// document.
std::set<std::string> ExportedPicturesNamed(const std::string& projectText);

// One page or sub-page read from the file: its control list, the page first.
struct LoadedPage {
    std::vector<std::unique_ptr<CDFCControl>> controls;  // owned until a view takes them
    bool isSubpage = false;
    std::string name;  // the element's Name
};

// The root header and the pages of a file.
struct LoadedProject {
    std::string name;
    std::string version;
    std::string startForm;
    int deviceIndex = -1;
    std::vector<LoadedPage> pages;
};

// Reads one "Object" or "SubObject" element: its Type decides the class ("DFCForm" a page,
// "DFCSubpage" a sub-page; any other gives an empty control list). The widgets are read
// first, each given the page and the page's element, then the page itself, which goes to
// the front of the list. "Control" elements whose Type names no widget class are passed
// over without a message.
LoadedPage ReadPageElement(const platform::xml::XmlElement& element, IControlView* view);

// Reads a whole document text: the root's four attributes (by name when all four names
// are there, else by position; missing ones read as empty), the screen size from
// DeviceIndex (outside -1..17 the refusal is shown and -1 is used), then every "Object"
// and "SubObject" in file order. The project's name, start page and DeviceIndex become the
// project-wide values (a page read with HomePage "True" names the start page). The lock groups are rebuilt from the buttons read.
// False when the text is not a document with a root element.
bool ReadProjectText(const std::string& text, LoadedProject& project);

// Reads "Project.xml" of the project folder. False when it cannot be read or parsed.
bool ReadProjectXml(LoadedProject& project);

// The project file as the designer read it (its stamp taken before the read) or last wrote it, and
// the bytes read or written (empty: not known).
void RememberProjectFile(const std::string& path, const platform::file::FileStamp& stamp,
                         const std::string& bytes = std::string());
// The bytes of the project folder's file as last read or written here; empty when not known.
std::string RememberedProjectFileBytes();
// Whether the held folder holds as its project file a regular file of the effective user's or of the
// folder's owner (a link is not followed) with the very bytes last read or written here, for the
// project folder path set
// now. When it does, that file becomes the one remembered (its stamp), so that a save does not take
// it for a file changed since: the project's folder put back as a copy of itself holds it.
bool TakeRememberedProjectFileIn(const platform::file::HeldFolder& folder);
// What the file of the project folder was when last read or written here; a stamp that does not
// exist when the designer knows nothing of the project folder's file.
platform::file::FileStamp RememberedProjectFileStamp();

}  // namespace pages::model
