/*
 * Turns an infrared device into a "Module" XML document and back. Reading walks the document's
 * cursor into a heap copy and replaces the caller's device only when the file is accepted. Writing
 * builds the same layout, so an attribute changed on one side must change on the other. Reading
 * puts the file's date into Header.LastUpdate, while writing takes it from Header.SaveDate, which
 * the caller has to set beforehand.
 */
#include "ircodes/model/IRDeviceFile.h"

#include "platform/text/NumberConversion.h"
#include "platform/text/PlainName.h"

#include <memory>

namespace ircodes::model {

using platform::xml::XmlDocument;

namespace {

// Fills the device step by step and can leave it half filled on a refusal, so it must be given a
// copy. functionsInFile is set only for TooManyFunctions.
IRReadResult ReadInto(XmlDocument& doc, IRDevice& device, int& functionsInFile)
{
    if (!doc.FindElem("Module")) {
        return IRReadResult::NotIRFile;
    }
    if (doc.GetAttrib("VER") != kIRFileVersion) {
        return IRReadResult::UnsupportedFormat;
    }
    IRHeaderInfo& header = device.Header;
    header.MfgName = doc.GetAttrib("MFG_NAME");
    header.DeviceName = doc.GetAttrib("DEVICE");
    header.Model = doc.GetAttrib("MODEL");
    int funcQty = 0;
    if (!platform::text::TryStrToInt(doc.GetAttrib("FUNC_QTY"), funcQty) || funcQty < 1) {
        return IRReadResult::NotIRFile;
    }
    // A count above the table's size is refused once the functions are counted: a file that
    // really holds more functions than the table is told apart from a broken count.
    const bool countTooLarge = funcQty > kIRTableSize;
    header.FuncQty = funcQty;
    header.LastUpdate = doc.GetAttrib("LASTUPDATE");
    header.Common = doc.GetAttrib("COMMON");
    header.IRUID = doc.GetAttrib("IRUID");
    if (!platform::text::IsPlainIRUID(header.IRUID)) {
        return IRReadResult::NotIRFile;
    }
    // The file's own count decides, not the functions found: FUNC_QTY 5 with three functions gives
    // FuncCount 5, and entries 3 and 4 stay "None".
    device.FuncCount = funcQty;

    // Each IntoElem steps onto the child just found, so the order of these calls matters. A file
    // without a function list is still accepted when its count is in range; its functions then
    // stay empty.
    if (!doc.FindChildElem("IOS") || !doc.IntoElem() || !doc.FindChildElem("Inputs") || !doc.IntoElem()) {
        return countTooLarge ? IRReadResult::NotIRFile : IRReadResult::Read;
    }
    // An "IO" without "Parameter" takes no entry: its count and date land in the entry that the
    // next "IO" fills. Past the table's end they go to a scratch entry; such functions are only
    // counted.
    int k = 0;
    IRRecord scratch;
    while (doc.FindChildElem("IO")) {
        // k counts the filled entries, so k = 200 means the 201st function, which goes to scratch
        // instead of past the array.
        IRRecord& entry = k < kIRTableSize ? device.Table[static_cast<std::size_t>(k)] : scratch;
        int length = 0;
        if (!platform::text::TryStrToInt(doc.GetChildAttrib("MaxCount"), length)) {
            return IRReadResult::NotIRFile;
        }
        entry.IRLength = length;
        entry.crDate = doc.GetChildAttrib("crDate");
        // The cursor must enter the "IO" to see its children and leave it again below, or the next
        // search for "IO" would run one level too deep.
        doc.IntoElem();
        if (doc.FindChildElem("Parameter")) {
            entry.FuncName = doc.GetChildAttrib("DefaultValue");
            entry.VerifyCode = doc.GetChildAttrib("MinValue");
            entry.IRData = doc.GetChildAttrib("MaxValue");
            ++k;
        }
        doc.OutOfElem();
    }
    // Comes before the countTooLarge answer: FUNC_QTY 250 with 250 functions gives
    // TooManyFunctions and the number 250, while FUNC_QTY 250 with 10 functions gives NotIRFile.
    if (k > kIRTableSize) {
        functionsInFile = k;
        return IRReadResult::TooManyFunctions;
    }
    return countTooLarge ? IRReadResult::NotIRFile : IRReadResult::Read;
}

}  // namespace

IRReadResult ReadIRDevice(const std::string& path, IRDevice& device, XmlDocument& doc, int* functionsInFile,
                          std::string* unreadable)
{
    // The outcome is not tested here: a failed load leaves no "Module" to find, so ReadInto
    // answers NotIRFile.
    doc.Load(path, platform::xml::kMaxDefinitionFileBytes, unreadable);
    // The table is large; the copy lives on the heap.
    auto parsed = std::make_unique<IRDevice>();
    parsed->Header = device.Header;
    parsed->Table.fill(EmptyIRFunction());
    int counted = 0;
    const IRReadResult result = ReadInto(doc, *parsed, counted);
    // Gets 0 for every result but TooManyFunctions.
    if (functionsInFile != nullptr) {
        *functionsInFile = counted;
    }
    if (result == IRReadResult::Read) {
        parsed->Header.SaveDate = device.Header.SaveDate;
        device = *parsed;
    }
    return result;
}

std::string TooManyFunctionsMessage(int functionsInFile)
{
    // kNotIRFileMessage ends in a space, so the next sentence can follow directly.
    return std::string(kNotIRFileMessage) + "The file holds " + std::to_string(functionsInFile) +
           " functions; Gorvath holds at most " + std::to_string(kIRTableSize) + ".";
}

IRReadResult ReadIRDevice(const std::string& path, IRDevice& device)
{
    XmlDocument doc;
    return ReadIRDevice(path, device, doc);
}

void BuildIRDocument(const IRDevice& device, XmlDocument& doc)
{
    const IRHeaderInfo& header = device.Header;
    doc.SetDeclaration(false);
    doc.AddElem("Module");
    doc.SetAttrib("ID", "4");
    doc.SetAttrib("IRUID", header.IRUID);
    doc.SetAttrib("Caption", header.MfgName + "[" + header.Model + "]");
    doc.SetAttrib("ImageID", "14");
    doc.SetAttrib("VER", kIRFileVersion);
    doc.SetAttrib("MFG_NAME", header.MfgName);
    doc.SetAttrib("DEVICE", header.DeviceName);
    doc.SetAttrib("MODEL", header.Model);
    // Taken from FuncCount, not from Header.FuncQty, which only records the count last read.
    doc.SetAttrib("FUNC_QTY", device.FuncCount);
    doc.SetAttrib("COMMON", header.Common);
    doc.SetAttrib("LASTUPDATE", header.SaveDate);
    doc.IntoElem();
    doc.AddElem("IOS");
    doc.IntoElem();
    doc.AddElem("Inputs");
    doc.IntoElem();
    for (int i = 0; i < device.FuncCount && i < kIRTableSize; ++i) {
        const IRRecord& entry = device.Table[static_cast<std::size_t>(i)];
        doc.AddElem("IO");
        doc.SetAttrib("StartPos", i);
        doc.SetAttrib("SignalType", "0");
        doc.SetAttrib("IsActiveIO", "0");
        doc.SetAttrib("ActiveType", "0");
        doc.SetAttrib("BaseStr", "");
        doc.SetAttrib("MaxCount", entry.IRLength);
        doc.SetAttrib("crDate", entry.crDate);
        doc.AddChildElem("Parameter");
        doc.SetChildAttrib("DataType", "2");
        doc.SetChildAttrib("Unit", "");
        // These three general attributes carry the checksum, the code words and the function name;
        // ReadInto takes them back from the same places.
        doc.SetChildAttrib("MinValue", entry.VerifyCode);
        doc.SetChildAttrib("MaxValue", entry.IRData);
        doc.SetChildAttrib("DefaultValue", entry.FuncName);
        doc.SetChildAttrib("IsCanBeNull", "0");
        doc.SetChildAttrib("BaseStr", "");
        doc.SetChildAttrib("IsCanBeEdit", "0");
    }
    doc.ResetPos();
}

platform::file::WriteResult SaveIRDevice(const std::string& path, const IRDevice& device, XmlDocument& doc,
                                         const platform::file::WriteOptions& options)
{
    BuildIRDocument(device, doc);
    return doc.SaveWith(path, options);
}

bool SaveIRDevice(const std::string& path, const IRDevice& device)
{
    XmlDocument doc;
    return SaveIRDevice(path, device, doc, {}).ok;
}

void ResetIRDevice(IRDevice& device)
{
    device.Header.MfgName.clear();
    device.Header.DeviceName.clear();
    device.Header.Model.clear();
    device.Header.Common.clear();
    device.Table.fill(EmptyIRFunction());
    // One function rather than none, since ReadInto refuses a count below 1.
    device.FuncCount = 1;
}

}  // namespace ircodes::model
