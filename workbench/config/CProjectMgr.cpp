/*
 * Sets up and tears down the workbench's global objects, and runs the compile command, the list of
 * compile messages and the dialogs opened by name. Start loads the strings and calls the window
 * maker before it opens a project, because opening relies on the objects Init makes; Shutdown
 * deletes them again. The window layer and the compiler plug in through stored callbacks, and a
 * command whose callback was not set does nothing. Changes to the message list and the compiling
 * state are announced through ModelEvents().
 */
#include "workbench/config/CProjectMgr.h"

#include "platform/file/FolderWalk.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CTreeMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceFactories.h"
#include "workbench/config/LibraryTreeStrings.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/config/ProjectFileStrings.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralStrings.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

CProjectMgr_T* g_pProMgr = nullptr;

// These pointers are null before Init and again after Shutdown, and g_pHostTreeMgr also stays null
// when Init runs without a main window, so code that may run at such times checks them first.
CTreeMgr_T* g_pDevLibTreeMgr = nullptr;
CTreeMgr_T* g_pSymLibTreeMgr = nullptr;
CHostTreeMgr_T* g_pHostTreeMgr = nullptr;
CControlFactory_T* g_pControlFactory = nullptr;
CNetObjFactory_T* g_pNetObjFactory = nullptr;
CInterObjectFactory_T* g_pInterObjectFactory = nullptr;
CInterSubObjectFactory_T* g_pInterSubObjectFactory = nullptr;

CProjectMgr_T::CProjectMgr_T() = default;

CProjectMgr_T::~CProjectMgr_T()
{
    // Listeners are told if messages are left, so ModelEvents() must still be usable when the
    // manager is destroyed.
    ClearErrors();
}

void CProjectMgr_T::SetMainWindowMaker(std::function<void()> maker)
{
    m_MainWindowMaker = std::move(maker);
}

void CProjectMgr_T::Start(const std::string& firstParameter)
{
    // The strings come first because the window maker and the messages below may need them. Init
    // loads them as well, so it also works without Start.
    LoadQuendralStrings();
    LoadConfigStrings();
    if (m_MainWindowMaker) {
        m_MainWindowMaker();
    }
    if (firstParameter.empty()) {
        // The option manager exists only once Init has run; without it no start dialog is shown.
        if (g_pOptionMgr != nullptr && g_pOptionMgr->GetStartRun()) {
            ShowFormByName("StartForm");
        }
        return;
    }
    // A path relative to the folder the program was started in is made absolute now: the caption,
    // the recent files and the name the project is saved under then do not depend on that folder.
    // One from another user's folder that he may have moved since it was entered is not opened: the
    // box of a project that cannot be read says why. A current folder the system cannot name
    // (removed) leaves the path as typed, and the open says the file is not there.
    std::string absolute;
    const platform::file::FileResult made = platform::file::AbsolutePathFromHere(firstParameter, absolute);
    // Error 0 marks a refusal that carries its own reason, and that ends the start. A failure with
    // a system error number goes on with the path as typed.
    if (!made && made.error == 0) {
        ShowErrorText(ProjectFileText(kStrFileTypeError) + "\n\n" + firstParameter + ": " + made.reason);
        return;
    }
    // Normalizing works on the text alone, without looking at the disk: "/work/a/../b" becomes
    // "/work/b".
    const std::string path = made ? std::filesystem::path(absolute).lexically_normal().string() : firstParameter;
    if (MainForm != nullptr) {
        MainForm->OpenFile(path);
    } else {
        OpenProject(path);
    }
}

bool CProjectMgr_T::Init()
{
    LoadQuendralStrings();
    LoadConfigStrings();
    // A missing library only turns the result false. The remaining objects are still made, so the
    // program can run without that library.
    bool result = true;

    g_pOptionMgr = new COptionMgr_T;
    g_pFileMgr = new CFileMgr_T;
    g_pControlFactory = new CControlFactory_T;
    g_pNetObjFactory = new CNetObjFactory_T;
    g_pInterObjectFactory = new CInterObjectFactory_T;
    g_pInterSubObjectFactory = new CInterSubObjectFactory_T;

    LoadLibraryTreeStrings();
    // Without a main window the tree and page control are passed as null.
    if (!MakeLibraryTreeMgr(g_pDevLibTreeMgr, "DevLib.txt", kStrDeviceLibraryMissing,
                            MainForm != nullptr ? &MainForm->DevLibTree : nullptr,
                            MainForm != nullptr ? &MainForm->DevLibPageControl : nullptr)) {
        result = false;
    }
    if (!MakeLibraryTreeMgr(g_pSymLibTreeMgr, "SymLibTree.txt", kStrSymbolLibraryMissing,
                            MainForm != nullptr ? &MainForm->SymLibTree : nullptr,
                            MainForm != nullptr ? &MainForm->SymLibPageControl : nullptr)) {
        result = false;
    }
    if (MainForm != nullptr && MainForm->ProViewTree.First() != nullptr) {
        MainForm->ProViewTree.First()->SetCaption(platform::ui::AppStrings().Get(kStrOstrabelModules));
    }

    LoadIRLibrary(DataFolder() + "IRLib.txt");
    // LoadIRLibrary returns nothing; a null document is the sign that it failed.
    if (m_pIRLibDoc == nullptr) {
        result = false;
    }

    // These helpers are built on the main window's own controls, so they are made only when it
    // exists, and the controls must outlive them.
    if (MainForm != nullptr) {
        g_pHostTreeMgr = new CHostTreeMgr_T(MainForm->SysTree);
        g_pProgramTreeMgr = new CProgramTreeMgr_T(MainForm->ProViewTree);
        g_pProgramInspectorMgr = new CProgramInspectorMgr_T(MainForm->dxInspectorProView);
        m_pHostImageList = &MainForm->Host32bmpImageList;
        ModelEvents().AutoSaveChanged(g_pOptionMgr->GetAutoSave(), g_pOptionMgr->GetAutoSavePeriod());
    }
    return result;
}

void CProjectMgr_T::Shutdown()
{
    // The project goes first, while the factories and managers its destructor may reach still
    // exist. Each pointer is nulled after its delete, so the null checks elsewhere hold and a
    // second Shutdown deletes nothing twice.
    delete g_pProject;
    g_pProject = nullptr;
    delete g_pControlFactory;
    g_pControlFactory = nullptr;
    delete g_pNetObjFactory;
    g_pNetObjFactory = nullptr;
    delete g_pInterObjectFactory;
    g_pInterObjectFactory = nullptr;
    delete g_pInterSubObjectFactory;
    g_pInterSubObjectFactory = nullptr;
    delete g_pFileMgr;
    g_pFileMgr = nullptr;
    delete g_pOptionMgr;
    g_pOptionMgr = nullptr;
    delete g_pDevLibTreeMgr;
    g_pDevLibTreeMgr = nullptr;
    delete g_pSymLibTreeMgr;
    g_pSymLibTreeMgr = nullptr;
    delete g_pHostTreeMgr;
    g_pHostTreeMgr = nullptr;
    delete g_pProgramTreeMgr;
    g_pProgramTreeMgr = nullptr;
    delete g_pProgramInspectorMgr;
    g_pProgramInspectorMgr = nullptr;
    m_pIRLibDoc.reset();
    // The image list belongs to the main window, so the pointer is dropped and not deleted.
    m_pHostImageList = nullptr;
}

// ---- compile ----

void CProjectMgr_T::ClearErrors()
{
    if (m_ErrorList.empty()) {
        return;
    }
    // The listeners let go of the records before they go.
    std::vector<TErrors*> records;
    // After the swap m_ErrorList is empty while `records` still holds the pointers. With three
    // messages, listeners are shown an empty list first, and only then are the three deleted.
    records.swap(m_ErrorList);
    ModelEvents().ErrorListChanged(m_ErrorList);
    for (TErrors* error : records) {
        delete error;
    }
}

// Ownership passes with the pointers: ClearErrors deletes them later, so a caller must neither
// delete a record nor add the same one twice. An empty batch raises no event.
void CProjectMgr_T::AddErrors(const std::vector<TErrors*>& records)
{
    if (records.empty()) {
        return;
    }
    m_ErrorList.insert(m_ErrorList.end(), records.begin(), records.end());
    ModelEvents().ErrorListChanged(m_ErrorList);
}

void CProjectMgr_T::SetCompileRunner(std::function<void()> runner)
{
    m_CompileRunner = std::move(runner);
}

void CProjectMgr_T::Compile()
{
    // The old messages go even when the command then stops early, for example because the user
    // declines to save.
    ClearErrors();
    if (g_pProject == nullptr) {
        return;
    }
    // Only a project without a path is asked about here; one with a path goes on to the runner
    // even with unsaved changes.
    if (g_pProject->GetFileName().empty()) {
        const int answer = platform::ui::ShowMessageBox(AppText(kStrAskSaveProgram), AppText(kStrConfirmation),
                                                        platform::ui::MbYesNo | platform::ui::MbIconInformation);
        if (answer != platform::ui::IdYes) {
            return;
        }
        if (MainForm != nullptr) {
            MainForm->mSaveExecute();
        }
        // Checked again because the save dialog may have been cancelled, which leaves the path
        // empty, and because the save command runs code that could replace the project.
        if (g_pProject == nullptr || g_pProject->GetFileName().empty()) {
            return;
        }
    }
    if (!m_CompileRunner) {
        return;
    }
    // A scope guard: the flag falls and the listeners are told however the runner ends, by return
    // or by exception. The flag changes before each event, so a listener that calls IsCompiling()
    // gets the same answer as the event gives.
    struct CompilingFlag {
        bool& flag;
        explicit CompilingFlag(bool& f) : flag(f)
        {
            flag = true;
            ModelEvents().CompilingChanged(true);
        }
        ~CompilingFlag()
        {
            flag = false;
            ModelEvents().CompilingChanged(false);
        }
    } compiling(m_Compiling);
    // The runner must not return before the compile is over, since the flag falls as soon as it
    // does.
    m_CompileRunner();
}

// ---- dialogs by name ----

void CProjectMgr_T::SetFormOpener(const std::string& formName, FormOpener opener)
{
    // Registering a name again replaces its earlier opener.
    m_FormOpeners[formName] = std::move(opener);
}

void CProjectMgr_T::ShowFormByName(const std::string& name)
{
    const auto open = [this](const std::string& formName) {
        // find, unlike operator[], adds no entry for an unknown name, and the second test keeps an
        // empty opener from being called, which would throw.
        const auto it = m_FormOpeners.find(formName);
        if (it != m_FormOpeners.end() && it->second) {
            it->second();
        }
    };
    if (name == "StartForm") {
        open(name);
    } else if (name == "HeaderForm") {
        if (g_pProject != nullptr) {
            g_pProject->EditHeader();
        }
    } else if (name == "mCompileForm") {
        // Compile checks for a project too, but only after clearing the messages; this test leaves
        // them alone when there is no project.
        if (g_pProject != nullptr) {
            Compile();
        }
    } else if (name == "ImportIRForm") {
        open(name);
    } else if (name == "PrefereForm") {
        if (g_pOptionMgr != nullptr) {
            g_pOptionMgr->ShowPreferences();
        }
    } else if (name == "FindInProgramForm" || name == "FindInLibForm" || name == "CommentOutForm" ||
               name == "SignListForm" || name == "AboutForm" || name == "mWorldViewForm") {
        open(name);
    } else if (name == "AddSuffixForm" || name == "AddPrefixForm") {
        // Both names use the opener registered as "AddSuffixForm"; one registered as
        // "AddPrefixForm" is not called from here.
        open("AddSuffixForm");
    }
}

void CProjectMgr_T::ShowKeptFields() const
{
    if (g_pProject == nullptr) {
        return;
    }
    // One line a device and one a binding it keeps, a blank line between two devices: a module
    // used on many ports can keep many bindings, so the box lists them in its scrolling area and
    // its last sentence and OK stay in sight.
    std::vector<std::string> lines;
    // Adds one symbol's block to `lines`; a symbol that keeps nothing adds nothing, so an empty
    // list at the end means there is no box to show.
    const auto describe = [&lines](const CLogicModule_T* symbol) {
        if (symbol == nullptr || symbol->KeptFields().empty()) {
            return;
        }
        std::string device = symbol->TreeNode != nullptr ? symbol->TreeNode->Caption() : std::string();
        // Without a tree caption the name is built from the symbol: Caption "Timer" and Name "T1"
        // give "Timer : T1", and an empty Name gives "Timer" alone.
        if (device.empty()) {
            device = symbol->Name.empty() ? symbol->Caption : symbol->Caption + " : " + symbol->Name;
        }
        // The blank line goes in before every block but the first, so the list neither starts nor
        // ends with one.
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back(device);
        for (const CLogicModule_T::TKeptField& kept : symbol->KeptFields()) {
            // An input at position 3 with first value "5" and no signal reads "input 3 (5): no
            // signal", indented under its device.
            std::string line = std::string(kept.IsInput ? "    input " : "    output ") + std::to_string(kept.Pos);
            if (!kept.FirstValue().empty()) {
                line += " (" + kept.FirstValue() + ")";
            }
            const std::string signal = kept.SignalName();
            line += signal.empty() ? std::string(": no signal") : ": signal " + signal;
            lines.push_back(std::move(line));
        }
    };
    // Device modules are listed before the program's logic modules, each group in the project's
    // own order.
    for (const CLogicModule_T* symbol : g_pProject->DeviceModules) {
        describe(symbol);
    }
    for (const CLogicModule_T* symbol : g_pProject->LogicModules) {
        describe(symbol);
    }
    if (lines.empty()) {
        return;
    }
    // The box's text has always broken its lines with plain line feeds and set the list apart
    // by a blank line on each side; a handler that shows the one text still gets it so.
    platform::ui::ShowMessageBoxWithList(
        "The module of these devices no longer has a function at these positions (a new version of "
        "the module has fewer):\n",
        lines,
        "\nTheir bindings are kept in the project file as they were read until you delete or replace the "
        "device; they are not compiled.",
        AppText(kStrOpen), platform::ui::MbOk | platform::ui::MbIconWarning, "\n");
}
