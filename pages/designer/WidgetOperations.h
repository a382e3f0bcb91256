#pragma once

// The designer's operations on groups of widgets: the widget clipboard (cut, copy and paste
// across pages), deleting selected widgets, and the context of the canvas's right-button menu
// with its button-event and stacking commands. The designer-wide values of the click modes
// (join-number counter, stamp pattern and serial, format-brush store, paste offset) live here
// too. None of the holders owns a widget: each forgets a widget when it is destroyed.

#include "pages/model/CDFCControl.h"

#include <string>
#include <vector>

namespace pages::designer {

class CPaldrinDoc;
class CPaldrinView;

using model::CDFCControl;

// Commands of the right-button menu 333.
enum MenuCommand : int {
    ID_POP_COPY = 32797,
    ID_POP_CUT = 32798,
    ID_POP_PASTE = 32799,
    ID_POP_DELETE = 32800,
    ID_POP_MUTUAL_LOCK = 32895,
    ID_POP_AUTO_LOCK = 32898,
    ID_POP_PREPOSE = 32901,
    ID_POP_POSTPOSE = 32902,
};

inline constexpr int IdsBeyondScreen = 62023;
inline constexpr int IdsDeleteQuestion = 62033;
inline constexpr int IdsSelectBrushSource = 62034;
inline constexpr int IdsStampPreview = 62100;

// The widget clipboard.
class Clone_widgetpro {
public:
    enum Mode { Empty = 0, Copy = 1, Cut = 2 };

    std::vector<CDFCControl*> m_controls;  // not owned: the widgets stay in their page
    bool m_hasContent = false;
    int m_mode = Empty;
    CPaldrinDoc* m_source = nullptr;  // not owned

    void Clear();
    bool Holds(const CDFCControl* control) const;
    // Deletes the widgets from the document's page; empties the clipboard first when it holds
    // any of them. The page is then shown in the property pane and the document marked modified.
    void Delete(CPaldrinDoc* document, const std::vector<CDFCControl*>& widgets);
};

// Pastes one widget into a page or removes one from it.
class Widgetfactory {
public:
    // A copy of the source in the document's page at (x, y), secondary selected, already in
    // the list: named source name + "P" + its new ID, JoinNumber 0. Null, after a box, when
    // that name would make its picture file names too long.
    static CDFCControl* Paste(const CDFCControl* source, CPaldrinDoc* document, int x, int y);
    static void Remove(CPaldrinDoc* document, CDFCControl* control);
};

// The context of the right-button menu and its commands.
class Rmenu_manger {
public:
    CPaldrinDoc* m_document = nullptr;      // not owned
    std::vector<CDFCControl*> m_selection;  // not owned
    int m_x = 0;
    int m_y = 0;

    void SetContext(CPaldrinDoc* document, const std::vector<CDFCControl*>& selection, int x, int y);
    void Clear();
    // Whether the menu opens at all (a selection or clipboard content), and each item's state.
    bool ShouldShow() const;
    bool IsEnabled(int id) const;
    bool AllPlainButtons() const;

    void ApplyAutolock();
    void ApplyMutualLock();
    void BringToFront();
    void SendToBack();

private:
    int FindSelectedIndex() const;
};

// The designer-wide values of the editing commands and click modes.
struct EditState {
    unsigned joinNumberStart = 1;
    std::string stampPattern = "Button";
    unsigned stampSerial = 1;
    bool showRenameWarning = true;
    int pasteOffset = 0;
    CDFCControl* brushSource = nullptr;  // not owned
    bool brushArmed = false;
};

Clone_widgetpro& Clipboard();
Rmenu_manger& RightMenu();
EditState& Edits();

// Forgets the widget wherever the designer keeps it without owning it.
void ForgetControl(const CDFCControl* control);
// Closing a project: the clipboard, the menu context, the brush store, the join-number start
// and the stamp values start afresh (the rename-warning flag and the paste offset stay).
void ResetEditState();

// Cut and copy of the selection of a page; paste of the clipboard into a page at (x, y).
// Errors are raised as model::Iexception.
void CutWidgets(CPaldrinDoc* document, const std::vector<CDFCControl*>& selection);
void CopyWidgets(const std::vector<CDFCControl*>& selection, CPaldrinDoc* document);
void PasteWidgets(CPaldrinDoc* document, int x, int y);

// The stamp texts: the pattern with every "$*$" replaced by the number.
inline constexpr const char* SerialMark = "$*$";
std::string FormatStampText(unsigned number, const std::string& pattern);
// The next text of the stored pattern and serial; the serial advances (99999 wraps to 1).
std::string NextStampText();
bool HasSerialMark(const std::string& text);
// Removes every mark; a non-empty text without one shows mk_157 and stays.
std::string RemoveSerialMark(const std::string& text);

}  // namespace pages::designer
