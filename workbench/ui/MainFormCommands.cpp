/*
 * Holds the main window's commands and its tool-bar order as two constant arrays and hands each
 * out as a read-only span. The action name ties the two together: a tool-bar entry is the Name of
 * a command row, and that row supplies the caption, shortcut and button name. The window's other
 * code asks for actions by the same text, for example Action("mSaveAS"), so a name changed here
 * has to change in those calls too. Nothing is computed or altered at run time, so there is no
 * order of calls to keep.
 */
#include "workbench/ui/MainFormCommands.h"

namespace {

using M = TCommandMenu;

// The rows are filled by position, in the field order of TCommandSpec. The last two values are
// both bool, Checkable then Inert, so swapping them still compiles: "mToolBar" ends in true, false
// and toggles, while "mPasteSpecial" ends in false, true and does nothing. No row sets both. An &
// in a caption marks the letter after it as the menu mnemonic, as x in "E&xit". Each shortcut that
// is not empty occurs once; Qt treats a sequence shared by two enabled actions in the same context
// as ambiguous and triggers neither. Names are matched as exact text, so their odd spellings and
// capitals count.
constexpr TCommandSpec kCommands[] = {
    // File
    {"StartForm", "S&tart", "Ctrl+T", M::File, nullptr, false, false},
    {"mNew", "&New Program", "Ctrl+N", M::File, "TbNew", false, false},
    {"mOpen", "&Open...", "Ctrl+O", M::File, "TbOpen", false, false},
    {"mSave", "&Save", "Ctrl+S", M::File, "TbSave", false, false},
    {"mSaveAS", "Save AS...", "", M::File, nullptr, false, false},
    {"mImportArchivedProgram", "Import Archived Program", "", M::File, nullptr, false, true},
    {"mCopyProgram", "Copy Program", "", M::File, nullptr, false, true},
    {"mPrintPreview", "Print Preview", "", M::File, nullptr, false, true},
    {"mPageSet", "Page Set", "", M::File, nullptr, false, true},
    {"mPrintDetail", "Print Detail", "", M::File, nullptr, false, true},
    {"mPrintAllSymbols", "Print All Symbols", "", M::File, nullptr, false, true},
    {"mExit", "E&xit", "Alt+F4", M::File, nullptr, false, false},
    // Edit
    {"mCut", "Cut", "Ctrl+X", M::Edit, "TbCut", false, false},
    {"mCopy", "Copy", "Ctrl+C", M::Edit, "TbCopy", false, false},
    {"mPaste", "Paste", "Ctrl+V", M::Edit, "TbPaste", false, false},
    {"mPasteSpecial", "Paste Special", "", M::Edit, nullptr, false, true},
    {"mCopyOutput", "Copy Output", "", M::Edit, nullptr, false, true},
    {"aFindInProgramForm", "Find Symbol in Program...", "Ctrl+F", M::Edit, nullptr, false, false},
    {"mFindNextSymbol", "Find &Next Symbol in Program", "F3", M::Edit, nullptr, false, false},
    {"FindInLibForm", "Find Symbol In Library..", "", M::Edit, nullptr, false, false},
    {"mAutoIncrementLast", "&Auto Increment Last", "F7", M::Edit, nullptr, false, false},
    {"mAutoIncrementFirst", "Auto Increment First", "", M::Edit, nullptr, false, true},
    {"mAutoDecrementLast", "Auto Decrement Last", "", M::Edit, nullptr, false, true},
    {"mAutoDecrementFirst", "Auto Decrement First", "", M::Edit, nullptr, false, true},
    {"mAutoFillBack", "Auto Fill Back", "", M::Edit, nullptr, false, true},
    {"mConnectInputtoOutput", "Connect Input to Output", "", M::Edit, nullptr, false, true},
    {"mAddSuffixOne", "Add Suffix One", "", M::Edit, nullptr, false, true},
    {"mAddSuffixTwo", "Add Suffix Two", "", M::Edit, nullptr, false, true},
    {"mAddSuffixThree", "Add Suffix Three", "", M::Edit, nullptr, false, true},
    {"mAddSuffixFour", "Add Suffix Four", "", M::Edit, nullptr, false, true},
    {"mAddSuffixFive", "Add Suffix Five", "", M::Edit, nullptr, false, true},
    {"PrefereForm", "Pr&eferences..", "", M::Edit, nullptr, false, false},
    // View
    {"mToolBar", "ToolBar", "", M::View, nullptr, true, false},
    {"mStateBar", "StateBar", "", M::View, nullptr, true, false},
    {"mWorldViewForm", "WorldView", "", M::View, "WorldView1", true, false},
    {"mDevicLibrary", "Devic Library", "", M::View, nullptr, true, false},
    {"mSytemTreeView", "Object Inspector", "", M::View, nullptr, true, false},
    {"mSymbolLibrary", "Symbol Library", "Alt+Y", M::View, nullptr, true, false},
    {"mProgramView", "Program View", "Alt+M", M::View, nullptr, true, false},
    {"mCompileResult", "Compile Result", "", M::View, "mCompileResultButton", true, false},
    {"mDetailFont", "Detail Font...", "", M::View, nullptr, false, false},
    {"mExpandAll", "Expand All", "", M::View, nullptr, false, true},
    {"mCollapseAll", "Collapse All", "", M::View, nullptr, false, true},
    {"mExpandCurrentNode", "Expand Current Node", "", M::View, nullptr, false, true},
    {"mCollapseCurrentNode", "Collapse Current Node", "", M::View, nullptr, false, true},
    {"mRefresh", "Refresh", "", M::View, nullptr, false, true},
    {"mSignalTray", "Signal Tray", "", M::View, nullptr, false, true},
    {"mLimitedSymbolMode", "Limited Symbol Mode", "", M::View, nullptr, false, true},
    {"mObjectInspector", "Object Inspector Window", "", M::View, nullptr, false, true},
    // Project
    {"HeaderForm", "Edit Program Head..", "", M::Project, nullptr, false, false},
    {"mConfigureSystem", "Configure &System", "", M::Project, "TbConfige", true, false},
    {"mProgramsystem", "Program system", "", M::Project, "TbProgram", true, false},
    {"mCompileForm", "Convert/Complile", "", M::Project, "TbCompile", false, false},
    {"mTransfer", "Transfer Program", "", M::Project, "TbTrans", false, false},
    {"aCommentOutForm", "Show Commited Out Symbol...", "", M::Project, nullptr, false, false},
    {"mSignListForm", "Display Signal List", "F6", M::Project, nullptr, false, false},
    {"mReloadSymbolFromDisk", "Reload Symbol From Disk", "", M::Project, nullptr, false, true},
    {"mReSynchProgram", "ReSynch Program", "", M::Project, nullptr, false, true},
    {"mRecomputesSignTypes", "Recomputes Sign Types", "", M::Project, nullptr, false, true},
    {"mClearAllWatch", "Clear All Watch", "", M::Project, nullptr, false, true},
    {"mDisplayPower", "Display Power", "", M::Project, nullptr, false, true},
    {"mEditFrontPanel", "Edit Front Panel", "", M::Project, nullptr, false, true},
    {"mNextPanel", "Next Panel", "", M::Project, nullptr, false, true},
    {"mPreviousPanel", "Previous Panel", "", M::Project, nullptr, false, true},
    {"mToggleBoth", "Toggle Both", "", M::Project, nullptr, false, true},
    // Tools
    {"mSeldrun", "&Seldrun", "", M::Tools, "tbtnSeldrun", false, false},
    {"mGorvath", "&Gorvath", "", M::Tools, "TbGorvath", false, false},
    {"ImportIRForm", "Rebuild User And Project DataBases", "", M::Tools, nullptr, false, false},
    {"dxIRLib", "IR Library Manager", "", M::Tools, nullptr, false, false},
    {"PortSetForm", "Communications...", "Alt+C", M::Tools, nullptr, false, false},
    {"mFindIRFromDB", "Find IR From DB", "", M::Tools, nullptr, false, true},
    {"mNetWorkAnalyzer", "NetWork Analyzer", "", M::Tools, nullptr, false, true},
    {"mTestManager", "Test Manager", "", M::Tools, nullptr, false, true},
    // Window
    {"mCloseAllSymbolDetails", "Close All Symbol Details", "", M::Window, "TbCloseAll", false, false},
    {"mCasCade", "&CasCade", "", M::Window, nullptr, false, false},
    {"mTileVertical", "Tile &Vertical", "", M::Window, nullptr, false, false},
    {"mTileHorizontal", "Tile &Horizontal", "", M::Window, nullptr, false, false},
    {"mArrangeIcons", "Arrange Icons", "", M::Window, nullptr, false, true},
    {"mTiletoVirtualWorkSpace", "Tile to Virtual WorkSpace", "", M::Window, nullptr, false, true},
    {"mAutoTileVertical", "Auto Tile Vertical", "", M::Window, nullptr, false, true},
    {"mAutoTileHorizontal", "Auto Tile Horizontal", "", M::Window, nullptr, false, true},
    // Help
    {"mHelpTopic", "Help Topic", "", M::Help, nullptr, false, true},
    {"mWeb", "&Web Search", "", M::Help, nullptr, false, true},
    {"AboutForm", "About", "", M::Help, nullptr, false, false},
    // On the window only.
    {"AddSuffixForm", "Add Suffix with Prompt", "Alt+6", M::None, nullptr, false, false},
    {"AddPrefixForm", "Add Prefix with Prompt", "Shift+Alt+6", M::None, nullptr, false, false},
    {"mDelete", "Delete", "Del", M::None, nullptr, false, false},
};

// Each name here is a row of kCommands with a ButtonName, and each row with a ButtonName is listed
// here, fifteen on both sides; a new button needs both entries. The six nullptr marks split them
// into seven groups, the first being mNew, mOpen and mSave. A nullptr is not an end mark: the
// length comes from the array, so a reader walks the whole span and tests each pointer before
// using it as text.
constexpr const char* kToolBar[] = {
    "mNew",
    "mOpen",
    "mSave",
    nullptr,
    "mCut",
    "mCopy",
    "mPaste",
    nullptr,
    "mCloseAllSymbolDetails",
    nullptr,
    "mConfigureSystem",
    "mProgramsystem",
    nullptr,
    "mCompileForm",
    "mTransfer",
    nullptr,
    "mSeldrun",
    "mGorvath",
    nullptr,
    "mWorldViewForm",
    "mCompileResult",
};

}  // namespace

// The span points into kCommands itself and copies nothing. The array has static storage, so the
// span and the strings its rows point to stay valid for the whole run and a caller may keep them.
// It is constant-initialized, so a call made during start-up already finds it filled.
std::span<const TCommandSpec> MainFormCommands()
{
    // The span takes its length from the array type, so an added row needs no count changed.
    return kCommands;
}

// Both the array elements and the characters are const to the caller, so the order can be read but
// not rearranged. The result has the same lifetime as the command table, and no call to
// MainFormCommands has to come first.
std::span<const char* const> MainToolBarLayout()
{
    // The length is 21 here, separators included, so it is not the number of buttons.
    return kToolBar;
}
