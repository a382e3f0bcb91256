// The project's part of the project file: the "PROJECT" element with the header, the host and the
// program tree of "Node" groups and placed symbols.

#include "workbench/config/CProject.h"

#include "platform/text/NumberConversion.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/ModuleFiles.h"
#include "workbench/config/ProgramViewsBatch.h"
#include "workbench/config/ProjectFileStrings.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>
#include <string>

namespace {

// Gives the project the module files of its open for as long as the open reads.
class TOpenModuleFiles {
public:
    TOpenModuleFiles(TModuleFolders*& slot, TModuleFolders& files) : m_Slot(slot) { m_Slot = &files; }
    ~TOpenModuleFiles() { m_Slot = nullptr; }
    TOpenModuleFiles(const TOpenModuleFiles&) = delete;
    TOpenModuleFiles& operator=(const TOpenModuleFiles&) = delete;

private:
    TModuleFolders*& m_Slot;
};

// The ports of a card or network object.
void BindKeptSignalsOf(const std::vector<std::unique_ptr<CInterSubObject_T>>& subObjects)
{
    for (const auto& subObject : subObjects) {
        if (auto* port = dynamic_cast<CInterSubCom_T*>(subObject.get())) {
            port->BindKeptSignals();
        }
    }
}

// The devices kept without their module bind their saved signal names, every port's in turn.
void BindKeptDeviceSignals(const CRHost_T& host)
{
    for (const auto& slot : host.SlotObjects()) {
        const auto* open = dynamic_cast<const CRSlotInterObject_T*>(slot.get());
        if (const auto* card = open != nullptr ? dynamic_cast<const CRIOPort_T*>(open->GetInterObject()) : nullptr) {
            BindKeptSignalsOf(card->GetSubObjects());
        }
    }
    for (const auto& netObject : host.NetObjects()) {
        if (const auto* withSlot = dynamic_cast<const CRNetObjectWithSlot_T*>(netObject.get())) {
            BindKeptSignalsOf(withSlot->GetSubObjects());
        }
    }
}

// The file-type marker of the "File" attribute.
constexpr const char* kFileMarker = "TALVERON";

// A style attribute: an integer, a missing or malformed one counting as 0.
bool StyleFlag(const platform::xml::XmlDocument& doc, const char* name)
{
    return platform::text::StrToIntDef(doc.GetAttrib(name), 0) != 0;
}

// The program symbols ("Node" of "Type" 0, in sub-groups too) from the current position on at the
// document's current level.
int CountSymbolNodes(platform::xml::XmlDocument& doc)
{
    int count = 0;
    while (doc.FindElem("Node")) {
        int type = 0;
        if (!platform::text::TryStrToInt(doc.GetAttrib("Type"), type)) {
            break;
        }
        if (type == 0) {
            ++count;
        } else {
            doc.IntoElem();
            count += CountSymbolNodes(doc);
            doc.OutOfElem();
        }
    }
    return count;
}

// The same, leaving the position as it was.
int CountProgramSymbols(platform::xml::XmlDocument& doc)
{
    static const std::string kPosition = "CountProgramSymbols";
    doc.SavePos(kPosition);
    const int count = CountSymbolNodes(doc);
    doc.RestorePos(kPosition);
    return count;
}

// Program symbols between two progress reports.
constexpr int kSymbolsPerReport = 100;

}  // namespace

void CProject_T::SymbolRead()
{
    ++m_SymbolsRead;
    if (m_SymbolsRead % kSymbolsPerReport == 0 || m_SymbolsRead == m_SymbolsToRead) {
        ModelEvents().ProjectReadProgress({TReadProgress::TPhase::Program, m_SymbolsRead, m_SymbolsToRead});
    }
}

unsigned long long CProject_T::NextSerial()
{
    static unsigned long long counter = 0;
    return ++counter;
}

bool CProject_T::SaveXml(platform::xml::XmlOutput* doc) const
{
    if (doc == nullptr) {
        return false;
    }
    doc->SetDocToDeclaration();
    doc->AddElem("PROJECT");
    doc->SetAttrib("File", kFileMarker);
    doc->SetAttrib("ProName", m_FileName);
    doc->SetAttrib("SysName", Header.SysName);
    doc->SetAttrib("Dealer", Header.Dealer);
    doc->SetAttrib("System", Header.System);
    doc->SetAttrib("LastModifyTime", Header.LastModifyTime);
    doc->SetAttrib("Compiler", Header.Compiler);
    doc->SetAttrib("OPS", Header.OPS);
    doc->SetAttrib("Comment", Header.Comment);
    doc->SetAttrib("FontName", Font.Name);
    doc->SetAttrib("FontSize", Font.Size);
    doc->SetAttrib("isBold", Font.Bold ? 1 : 0);
    doc->SetAttrib("isItalic", Font.Italic ? 1 : 0);
    // Last, so that the attributes before it stand as older files have them; readers look it up
    // by name.
    doc->SetAttrib("Programmer", Header.Programmer);
    if (CRHost_T* host = GetHost()) {
        doc->IntoElem();
        host->Save(doc);
        SaveProgramTree(doc, host->GetLogicNode());
        doc->OutOfElem();
    }
    return true;
}

void CProject_T::SaveProgramTree(platform::xml::XmlOutput* doc, const platform::ui::TreeNode* node) const
{
    if (doc == nullptr || node == nullptr) {
        return;
    }
    if (node == GetLogicNode()) {
        for (int i = 0; i < node->Count(); ++i) {
            SaveProgramTree(doc, node->Child(i));
        }
    } else if (IsGroupNode(node)) {
        doc->AddElem("Node");
        doc->SetAttrib("Type", 1);
        doc->SetAttrib("Caption", node->Caption());
        doc->IntoElem();
        for (int i = 0; i < node->Count(); ++i) {
            SaveProgramTree(doc, node->Child(i));
        }
        doc->OutOfElem();
    } else if (IsSymbolNode(node)) {
        if (const CLogicModule_T* symbol = node->DataAs<CLogicModule_T>()) {
            doc->AddElem("Node");
            doc->SetAttrib("Type", 0);
            doc->IntoElem();
            symbol->SaveToProject(*doc);
            doc->OutOfElem();
        }
    }
}

bool CProject_T::LoadXml(platform::xml::XmlDocument& doc, std::vector<TReadResult>& leftOut)
{
    Header.SysName = doc.GetAttrib("SysName");
    Header.Dealer = doc.GetAttrib("Dealer");
    Header.Programmer = doc.GetAttrib("Programmer");
    Header.System = doc.GetAttrib("System");
    Header.LastModifyTime = doc.GetAttrib("LastModifyTime");
    Header.Compiler = doc.GetAttrib("Compiler");
    Header.OPS = doc.GetAttrib("OPS");
    Header.Comment = doc.GetAttrib("Comment");
    Font.Name = doc.GetAttrib("FontName");
    int size = 0;
    if (!platform::text::TryStrToInt(doc.GetAttrib("FontSize"), size)) {
        return false;
    }
    Font.Size = size;
    const bool bold = StyleFlag(doc, "isBold");
    const bool italic = StyleFlag(doc, "isItalic");
    if (bold && italic) {
        Font.Bold = true;
        Font.Italic = true;
    } else if (italic) {
        Font.Bold = false;
        Font.Italic = true;
    } else if (bold) {
        Font.Bold = true;
        Font.Italic = false;
    }

    doc.IntoElem();
    bool loaded = true;
    if (doc.FindElem("CONTROL")) {
        // The views follow the whole load as one change; the program is numbered once at its end.
        const TProgramViewsBatch batch(true);
        // Every module file (of the program's symbols and of the devices' symbols) is read once for
        // the whole open, in its module folder walked once and held until the open ends.
        TModuleFolders moduleFiles;
        const TOpenModuleFiles openModules(m_OpenModules, moduleFiles);
        ModelEvents().ProjectReadProgress({TReadProgress::TPhase::System, 0, 0});
        AddObject(1, 0);
        CRHost_T* host = GetHost();
        loaded = host != nullptr && host->Load(&doc);
        if (loaded) {
            m_SymbolsRead = 0;
            m_SymbolsToRead = CountProgramSymbols(doc);
            ModelEvents().ProjectReadProgress({TReadProgress::TPhase::Program, 0, m_SymbolsToRead});
            loaded = LoadProgramTree(doc, host->GetLogicNode(), host->GetLogicRow(), leftOut);
        }
        if (loaded) {
            BindKeptDeviceSignals(*host);
            // So do the inputs and outputs a symbol keeps for positions its module no longer has.
            for (const LogicModule_vector* symbols : {&DeviceModules, &LogicModules}) {
                for (CLogicModule_T* symbol : *symbols) {
                    if (symbol != nullptr) {
                        symbol->BindKeptFields();
                    }
                }
            }
        }
        if (loaded) {
            // The renumbering and the views' reset at the end of the batch come next.
            ModelEvents().ProjectReadProgress({TReadProgress::TPhase::Views, m_SymbolsRead, m_SymbolsToRead});
        }
    }
    doc.OutOfElem();
    if (!loaded) {
        return false;
    }
    // Symbols whose window was open when the project was saved show it again.
    for (CLogicModule_T* symbol : LogicModules) {
        if (symbol != nullptr && symbol->DetailForm != nullptr) {
            symbol->DetailForm->Show();
        }
    }
    return true;
}

bool CProject_T::LoadProgramTree(platform::xml::XmlDocument& doc, platform::ui::TreeNode* parentNode,
                                 platform::ui::InspectorRow* parentRow, std::vector<TReadResult>& leftOut)
{
    while (doc.FindElem("Node")) {
        int type = 0;
        if (!platform::text::TryStrToInt(doc.GetAttrib("Type"), type)) {
            return false;
        }
        if (type == 0) {
            doc.IntoElem();
            if (doc.FindElem("Moudle")) {
                // The type code names a definition file: only a number may build that name.
                int id = 0;
                const std::string idText = doc.GetAttrib("ID");
                const std::string typeCode =
                    platform::text::TryStrToInt(idText, id) && id >= 0 ? std::to_string(id) : std::string();
                TReadResult failure;
                if (CLogicModule_T* symbol = ReadLogicModule(typeCode, failure)) {
                    if (symbol->LoadFromProject(doc)) {
                        AddLogicModule(symbol, parentNode, nullptr, parentRow, nullptr);
                    } else {
                        // A symbol whose placed state cannot be read is left out whole rather
                        // than kept half restored.
                        leftOut.push_back(TReadResult::Failure(TReadResult::TKind::Broken, std::string(),
                                                               "the placed state of type " + typeCode));
                        delete symbol;
                    }
                } else {
                    leftOut.push_back(std::move(failure));
                }
            }
            doc.OutOfElem();
            SymbolRead();
        } else {
            const std::string caption = doc.GetAttrib("Caption");
            platform::ui::TreeNode* node =
                g_pProgramTreeMgr != nullptr ? g_pProgramTreeMgr->AddGroupNode(parentNode, caption) : nullptr;
            platform::ui::InspectorRow* row = g_pProgramInspectorMgr != nullptr
                                                  ? g_pProgramInspectorMgr->AddCategoryRow(parentRow, caption)
                                                  : nullptr;
            if (node != nullptr) {
                node->SetGroupMarker();
            }
            doc.IntoElem();
            const bool read = LoadProgramTree(doc, node, row, leftOut);
            doc.OutOfElem();
            if (!read) {
                return false;
            }
        }
    }
    return true;
}
