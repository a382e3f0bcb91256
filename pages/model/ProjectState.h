#pragma once

// The project-wide state of the page designer that the page model reads: screen size, the
// control-id counter, the project's folders and names, and the designer's drawing switches.
// It belongs to the designer's window thread and is read and written there without locks.

#include "platform/file/HeldFolder.h"
#include "platform/ui/Canvas.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pages::model {

using Rect = platform::ui::CanvasRect;
using Point = platform::ui::CanvasPoint;

struct ProjectState {
    int DeviceIndex = -1;             // entry of the screen-size table; -1 for a custom size
    Rect screenRect{0, 0, 100, 100};  // the panel size of the project
    int controlIdCounter = 0;         // the number behind new widgets' IDs
    std::vector<int> idList;          // the IDs met while a project is read (findbigelement)
    std::string appPath;              // the program's folder, ending in "/"; empty until asked
    std::string projectPath;          // the project's folder, ending in "/"
    std::string imagePath;            // projectPath + "Resouce_img/"
    std::string widgetImagePath;      // projectPath + "Widget_img/"
    std::string projectName;
    std::string startPageName;
    // Which folder the project's folder is: the folder New Project made, or the one the project was
    // opened from (its device and inode), known for the project folder path `knownFolderPath`. A
    // save writes into the folder at that path only while it is still this folder. Empty path:
    // not known.
    std::string knownFolderPath;
    unsigned long long knownFolderDevice = 0;
    unsigned long long knownFolderInode = 0;
    // When that folder was made (nanoseconds since the epoch; 0 where the file system does not
    // tell): a folder made later under the same device and inode (one removed and a copy made in
    // its place, which got the number it had freed) is another folder.
    long long knownFolderBorn = 0;
    // Whose that folder is (its owner when it was remembered, or when a save last found it there):
    // the project's folder put back under another identity is taken as the project's when it is
    // this user's or the user's (a team's project a colleague made, its share mounted again).
    unsigned knownFolderOwner = 0;
    // The same for the project's two picture folders (kPictureFolderNames, in that order), known
    // with the project folder: the ones it held when it was made or opened, or that the program
    // made in it since.
    struct KnownFolder {
        bool known = false;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long born = 0;  // as knownFolderBorn
    };
    KnownFolder knownPictureFolders[2];
    // The pictures the saves of this window put in place in the project's picture folder, by file
    // name, each with the file it put there (its device and inode) and what it held (its size and
    // the digest of its bytes, platform::file::DigestOfBytes; size -1 where they could not be read):
    // where others may write the project folder or the picture folder, a save removes a picture
    // only while its name still names that very file, never because a project file names it. The
    // bytes tell the picture folder again where the project's folder came back under other
    // identities (a copy put back, a share mounted again: TakeProjectFolder).
    struct KnownFile {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = -1;
        unsigned long long digest = 0;
    };
    std::map<std::string, KnownFile> exportedPictureFiles;
    // The same for the pictures chosen for widgets that this window copied into the folder of chosen
    // pictures, or found there with the bytes chosen: only to tell that folder again.
    std::map<std::string, KnownFile> chosenPictureFiles;
    // The pictures of the user's that the project's two picture folders (kPictureFolderNames, in that
    // order) held when this window opened or made the project, known as above by name, size and the
    // digest of their bytes (RememberProjectFolder): only to tell those folders again where the
    // project's folder comes back under other identities, as the pictures above tell them. A save
    // never removes a file for being one of these: they are not what this window put there.
    std::map<std::string, KnownFile> picturesHeldAtOpen[2];
    bool projectOpen = false;
    bool readingProject = false;  // the project pane is reading a project
    bool newSubpage = false;      // the project pane is making a new sub-page
    bool placeNextPageWindowTopLeft = false;
    // Run by ResetProjectGlobals: the holders of further per-project state (the page map of
    // the project reader) empty it here.
    std::vector<std::function<void()>> resetHooks;
};

// The designer's switches that the widgets read while drawing.
struct DesignerState {
    double m_zoom = 0.6;        // the designer's zoom factor
    bool m_exportMode = false;  // a page is being drawn to export its pictures
    bool m_formatBrush = false;
    bool m_joinNumberSetting = false;
    bool m_textStamp = false;
    bool m_joinNumberView = false;     // Foreground preview
    bool m_backgroundPreview = false;  // Background preview
    bool m_zoomAllPages = false;
    bool m_progressWindowUp = false;
    // Pictures of the running export that could not be saved: "file: reason" each. The save
    // that runs the export reports them and empties the list.
    std::vector<std::string> m_exportFailures;
    // While a save runs, the folder it holds open for the exported pictures (its staging folder,
    // or the picture folder itself): the pictures are written inside it, never by the folder's
    // path again. Null otherwise: pictures then go to widgetImagePath. Not owned: the save's.
    const platform::file::HeldFolder* m_exportFolder = nullptr;
    // While a save runs: whether users other than she may reach the picture folder the pictures are
    // exported to (platform::file::OthersMayReachOpened). Where they may not (a project in her own
    // home that no one else may enter), a picture that only its road keeps from others is exported
    // as any other, since the export is as far from them; one whose own mode lets no one else read
    // it is exported for her alone wherever it goes. True otherwise.
    bool m_othersMayReachExport = true;
    // The file names of the pictures the running export wrote into m_exportFolder: the save that
    // runs the export takes them and empties the list.
    std::vector<std::string> m_exportedPictures;
    // Pictures a widget is drawn with that could not be read during the running export: the
    // widget's exported picture of that state is then kept as it was. "picture (widget): reason"
    // each (NoteUnreadablePicture); the save reports them and empties the list.
    std::vector<std::string> m_unreadablePictures;
    // The areas of the page being drawn for export that a picture only the user may read was drawn
    // into (NotePrivatePictureDrawn): an exported picture that takes in any of them is written for
    // her alone. Emptied for each page.
    std::vector<Rect> m_privateAreas;

    // Notes the picture `picture` of the widget `widget` as not read during the running export,
    // with the reason: the file's own (`fileReason`, a link another member made, no regular file)
    // where the file could not be read, else the picture's (`pictureReason`: not a picture, too
    // large to draw).
    void NoteUnreadablePicture(const std::string& picture, const std::string& widget, const std::string& fileReason,
                               const std::string& pictureReason = std::string());
};

ProjectState& Project();
DesignerState& Designer();

}  // namespace pages::model
