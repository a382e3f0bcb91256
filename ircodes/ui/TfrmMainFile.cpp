#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmMain.h"

#include "platform/file/FileStamp.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace ircodes::ui {

using namespace ircodes::model;
namespace mb = platform::ui;

namespace {

constexpr const char* kUntitled = "Untitle.cir";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Background of a function row: aqua for the current row, yellow for a function without code.
QColor RowColor(bool current, const QString& lengthText)
{
    if (current) {
        return QColor(0, 255, 255);
    }
    return lengthText == QLatin1String("0") ? QColor(255, 255, 0) : QColor(255, 255, 255);
}

}  // namespace

void TfrmMain::SetCaption()
{
    setWindowTitle(Q(m_appTitle + " - " + m_fileName));
}

void TfrmMain::SetModified()
{
    m_modified = true;
    Action("mSave")->setEnabled(true);
    Action("sSave")->setEnabled(true);
}

void TfrmMain::ResetMenu()
{
    const std::pair<const char*, const char*> twins[] = {
        {"mNew", "sNew"},
        {"mOpen", "sLoad"},
        {"mSave", "sSave"},
        {"mHeader", "sHeaderDetail"},
        {"mAddFunc", "sNewFunc"},
        {"mDelFunc", "sDelFunc"},
        {"mDetail", "sDetail"},
        {"mLearn", "sLearning"},
        {"mLongIRLearn", "sLongIRLearn"},
        {"mPlay", "sPlay"},
        {"mMoveUP", "sMoveUP"},
        {"mMoveDN", "sMoveDN"},
    };
    for (const auto& [button, item] : twins) {
        Action(item)->setEnabled(Action(button)->isEnabled());
    }
}

void TfrmMain::ShowIRinIRList(int index, int row)
{
    const IRRecord& entry = m_device->Table[static_cast<std::size_t>(index)];
    const QString texts[] = {Q(entry.FuncName), QString::number(entry.IRLength), Q(entry.VerifyCode), Q(entry.crDate)};
    for (int col = 0; col < 4; ++col) {
        QTableWidgetItem* item = m_irList->item(row - 1, col);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            m_irList->setItem(row - 1, col, item);
        }
        item->setText(texts[col]);
    }
}

void TfrmMain::ShowHeard()
{
    m_lbMfgName->setText(Q(m_device->Header.MfgName));
    m_lbDeviceName->setText(Q(m_device->Header.DeviceName));
    m_lbModel->setText(Q(m_device->Header.Model));
    m_lbFuncCount->setText(QString::number(m_device->FuncCount));
    m_lbLastModi->clear();
}

void TfrmMain::ShowDevice()
{
    ShowHeard();
    m_lbLastModi->setText(Q(m_device->Header.LastUpdate));
    const QSignalBlocker block(m_irList);
    m_irList->setRowCount(m_device->FuncCount);
    for (int i = 0; i < m_device->FuncCount; ++i) {
        ShowIRinIRList(i, i + 1);
    }
    for (int row = 1; row <= m_irList->rowCount(); ++row) {
        const QColor color = RowColor(row == m_curRow, m_irList->item(row - 1, 1)->text());
        for (int col = 0; col < 4; ++col) {
            m_irList->item(row - 1, col)->setBackground(color);
            m_irList->item(row - 1, col)->setForeground(Qt::black);
        }
    }
}

void TfrmMain::RepaintGrid()
{
    if (m_device->FuncCount == m_irList->rowCount()) {
        ShowDevice();
    }
}

void TfrmMain::SelectRow(int row)
{
    {
        const QSignalBlocker block(m_irList);
        m_irList->setCurrentCell(row - 1, m_curCol);
    }
    IRListSelectCell(m_curCol, row);
}

void TfrmMain::IRListSelectCell(int col, int row)
{
    if (row < 1) {
        return;
    }
    m_curRow = row;
    m_curCol = col;
    m_curFunc = row - 1;
    UpdateSiml();
    Action("mMoveUP")->setEnabled(row != 1);
    Action("mMoveDN")->setEnabled(row != m_irList->rowCount());
    ShowFunctionsPanel();
    ShowDevice();
    ResetMenu();
}

void TfrmMain::ShowFunctionsPanel()
{
    m_panels[2]->setText(QStringLiteral("Functions %1/%2").arg(m_curFunc + 1).arg(m_device->FuncCount));
}

bool TfrmMain::SaveToFileName()
{
    m_doc = std::make_unique<platform::xml::XmlDocument>();
    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(m_fileName, error));
    // Only told from the file found after a save that failed: stamped without its bytes, so that a
    // file of any size at the name costs nothing to look at.
    const platform::file::FileStamp before = platform::file::FileStamp::Against(m_fileName, {});
    platform::file::WriteOptions options;
    options.stampWritten = true;
    // The file this window read or wrote there gives the new file its rights: not whatever file a
    // member exchanged in at its name meanwhile.
    if (m_stampPath == m_fileName) {
        options.known = m_fileStamp;
    }
    const platform::file::WriteResult saved = SaveIRDevice(m_fileName, *m_device, *m_doc, options);
    if (!saved) {
        const std::string& reason = saved.reason;
        // The writer's reason tells a link planted in a shared folder from a full disk. A save
        // refused once its new file was renamed into place (another user's entry took its name at
        // that moment) has replaced the file that was there: the box says what became of it.
        const bool replaced =
            existed && before.exists && !(platform::file::FileStamp::Against(m_fileName, before) == before);
        mb::ShowMessageBox("Can not save the file " + m_fileName + " ! " + "\n\n" + reason + "\n" +
                               (!existed   ? "No file was written."
                                : replaced ? "The file on disk was replaced."
                                           : "The file on disk was not changed."),
                           kFileErrorCaption, mb::MbOk | mb::MbIconError);
        return false;
    }
    m_modified = false;
    m_stampPath = m_fileName;
    // The very file written, as the writer stamped it through its own descriptor, never by its
    // name: another member who may write the folder can put a file of his at that name right after
    // the rename, and the next save asks about that file as about any change on disk. Only the
    // bytes written are read to stamp it: no file put at the name is read, of whatever size.
    m_fileStamp = saved.written;
    // A share that kept narrower rights than the file was given: said once for each file.
    if (const std::string note = platform::file::RightsNotKeptNote(m_fileName, saved);
        !note.empty() && m_rightsNotKeptTold != m_fileName) {
        m_rightsNotKeptTold = m_fileName;
        mb::ShowMessageBox(note, "Warning", mb::MbOk | mb::MbIconWarning);
    }
    Action("mSave")->setEnabled(false);
    Action("sSave")->setEnabled(false);
    return true;
}

bool TfrmMain::MayOverwriteChangedFile()
{
    // Only the file this window read or wrote is known; a path chosen in the save dialog was
    // confirmed there.
    if (m_stampPath != m_fileName || !platform::file::ChangedSince(m_fileName, m_fileStamp)) {
        return true;
    }
    const std::string text = "The file\r\n" + m_fileName +
                             "\r\nwas changed on disk since it was opened or saved here (by another program, or by "
                             "Gorvath in another window).\r\nYes: overwrite it with this device (the other change is "
                             "lost)\r\nNo: do not save";
    return mb::ShowMessageBox(text, "Warning", mb::MbYesNo | mb::MbIconWarning | mb::MbDefButton2) == mb::IdYes;
}

bool TfrmMain::mSaveClick()
{
    m_device->Header.SaveDate = FormatIRDate(UIDSource.Clock());
    if (m_fileName == kUntitled || m_fileName.empty()) {
        const std::string path = ChooseSavePath();
        if (path.empty()) {
            return false;
        }
        m_fileName = path;
        SetCaption();
    } else if (!MayOverwriteChangedFile()) {
        return false;
    }
    const bool saved = SaveToFileName();
    ResetMenu();
    return saved;
}

void TfrmMain::sSaveasClick()
{
    const FileCommandScope command(m_fileCommands);
    const std::string path = ChooseSavePath();
    if (path.empty()) {
        return;
    }
    // A copy saved under a new name is a new device. The name, identifier and caption change
    // only once the file is written.
    const std::string oldName = std::exchange(m_fileName, path);
    const std::string oldIRUID = m_device->Header.IRUID;
    m_newIRUID = NewIRUID(UIDSource);
    m_device->Header.IRUID = m_newIRUID;
    if (!SaveToFileName()) {
        m_fileName = oldName;
        m_device->Header.IRUID = oldIRUID;
        return;
    }
    SetCaption();
    ResetMenu();
}

bool TfrmMain::AskSaveBeforeReplacing()
{
    if (!m_isNewFile && !m_modified) {
        return true;
    }
    if (mb::ShowMessageBox("File is not save,save it?", "Warning", mb::MbYesNo | mb::MbIconQuestion) == mb::IdYes) {
        return mSaveClick();
    }
    return true;
}

void TfrmMain::mNewClick()
{
    const FileCommandScope command(m_fileCommands);
    if (!AskSaveBeforeReplacing()) {
        return;
    }
    m_doc = std::make_unique<platform::xml::XmlDocument>();
    m_fileName = kUntitled;
    m_newIRUID = NewIRUID(UIDSource);
    ResetIRDevice(*m_device);
    DeviceReplaced();
    ShowDevice();
    // The new device's only function is the current one.
    SelectRow(1);
    SetCaption();
    m_modified = false;
    m_isNewFile = true;
    RunModal(*m_header);
}

QLabel* TfrmMain::HeaderLabel(int index) const
{
    QLabel* const labels[] = {m_lbMfgName, m_lbDeviceName, m_lbModel, m_lbFuncCount, m_lbLastModi};
    return labels[index];
}

void TfrmMain::HeaderAccepted(const QString& lastModify)
{
    m_lbMfgName->setText(Q(m_device->Header.MfgName));
    m_lbDeviceName->setText(Q(m_device->Header.DeviceName));
    m_lbModel->setText(Q(m_device->Header.Model));
    m_irList->show();
    m_modified = true;
    for (const char* name : {"mNew", "mOpen", "mSave", "mHeader", "mAddFunc", "mDelFunc", "mDetail"}) {
        Action(name)->setEnabled(true);
    }
    if (m_isNewFile) {
        m_device->Header.IRUID = m_newIRUID;
        m_isNewFile = false;
        SelectRow(1);
    }
    m_lbLastModi->setText(lastModify);
    EnableLearning();
    ResetMenu();
}

void TfrmMain::DropNewFile()
{
    m_doc.reset();
    DeviceReplaced();
    m_fileName.clear();
    m_isNewFile = false;
    m_modified = false;
    m_irList->hide();
    Action("sSaveas")->setEnabled(false);
    for (const char* name : {"mSave", "mHeader", "mAddFunc", "mDelFunc", "mDetail", "mLearn", "mLongIRLearn"}) {
        Action(name)->setEnabled(false);
    }
    SetCaption();
    ResetMenu();
}

void TfrmMain::mHeaderClick()
{
    RunModal(*m_header);
}

bool TfrmMain::RaiseOpenDetail()
{
    // The one detail window stays on the function it was opened on: it is not turned into another
    // function's window, or a new function's, with that function's name in it.
    if (!m_detail->isVisible()) {
        return false;
    }
    m_detail->raise();
    m_detail->activateWindow();
    return true;
}

void TfrmMain::mDetailClick()
{
    if (RaiseOpenDetail()) {
        return;
    }
    m_detail->AddMode = false;
    m_detail->show();
    m_detail->raise();
}

void TfrmMain::IRListDblClick()
{
    if (RaiseOpenDetail()) {
        return;
    }
    m_detail->AddMode = false;
    RunModal(*m_detail);
}

void TfrmMain::mAboutClick()
{
    RunModal(*m_about);
}

void TfrmMain::DetailAccepted(bool addMode, const std::string& name, int index, unsigned device)
{
    if (device != m_deviceSerial) {
        // The device the dialog was opened on has been replaced: its function is not in this one.
        return;
    }
    if (addMode) {
        IRRecord& entry = m_device->Table[static_cast<std::size_t>(m_device->FuncCount)];
        entry = EmptyIRFunction();
        entry.FuncName = name;
        ++m_device->FuncCount;
        ShowFunctionsPanel();
    } else {
        if (index < 0 || index >= m_device->FuncCount) {
            return;
        }
        m_device->Table[static_cast<std::size_t>(index)].FuncName = name;
    }
    SetModified();
    ShowDevice();
    m_lbLastModi->setText(Q(m_device->Header.LastUpdate));
}

void TfrmMain::mOpenClick()
{
    const FileCommandScope command(m_fileCommands);
    const std::string path = ChooseOpenPath();
    if (path.empty()) {
        return;
    }
    if (!AskSaveBeforeReplacing()) {
        return;
    }
    auto doc = std::make_unique<platform::xml::XmlDocument>();
    // The file as it was before it was read: a change made while it was read counts as a change
    // made since.
    const platform::file::FileStamp stamp =
        platform::file::FileStamp::BeforeReading(path, platform::xml::kMaxDefinitionFileBytes);
    int functionsInFile = 0;
    std::string unreadable;
    switch (ReadIRDevice(path, *m_device, *doc, &functionsInFile, &unreadable)) {
        case IRReadResult::Read:
            break;
        case IRReadResult::TooManyFunctions:
            mb::ShowMessageBox(TooManyFunctionsMessage(functionsInFile), kFileErrorCaption, mb::MbOk | mb::MbIconError);
            return;
        case IRReadResult::NotIRFile:
            // A file that could not be read at all is named with the reader's reason (a link another
            // user made in a shared folder is not followed).
            mb::ShowMessageBox(unreadable.empty() ? std::string(kNotIRFileMessage)
                                                  : kNotIRFileMessage + ("\n\n" + path + ": " + unreadable),
                               kFileErrorCaption, mb::MbOk | mb::MbIconError);
            return;
        case IRReadResult::UnsupportedFormat:
            mb::ShowMessageBox(kUnsupportedFormatMessage, kFileErrorCaption, mb::MbOk | mb::MbIconError);
            return;
    }
    DeviceReplaced();
    m_doc = std::move(doc);
    m_fileName = path;
    m_stampPath = path;
    m_fileStamp = stamp;
    m_isNewFile = false;
    m_modified = false;
    Action("mSave")->setEnabled(false);
    m_curRow = 1;
    m_curFunc = 0;
    ShowDevice();
    m_irList->show();
    Action("sSaveas")->setEnabled(true);
    for (const char* name : {"mHeader", "mAddFunc", "mDelFunc", "mDetail"}) {
        Action(name)->setEnabled(true);
    }
    SetCaption();
    EnableLearning();
    SelectRow(1);
}

void TfrmMain::mAddFuncClick()
{
    if (m_device->FuncCount >= kIRTableSize) {
        mb::ShowMessageBox("No space for new functions!", "Warring", mb::MbOk | mb::MbIconWarning);
        return;
    }
    if (RaiseOpenDetail()) {
        return;
    }
    m_detail->AddMode = true;
    RunModal(*m_detail);
}

void TfrmMain::mDelFuncClick()
{
    if (m_device->FuncCount <= 1) {
        return;
    }
    if (mb::ShowMessageBox("Ensure remove this IR function?", "Warning", mb::MbYesNo | mb::MbIconQuestion) !=
        mb::IdYes) {
        return;
    }
    auto& table = m_device->Table;
    for (int i = m_curFunc; i + 1 < m_device->FuncCount; ++i) {
        table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i + 1)];
    }
    --m_device->FuncCount;
    HeldFunctionsFollowRemove(m_curFunc);
    // After removing the last row the new last function becomes current.
    const int row = std::min(m_curRow, m_device->FuncCount);
    SetModified();
    ShowDevice();
    SelectRow(row);
}

void TfrmMain::HeldFunctionsFollowRemove(int removed)
{
    m_learnedFor.FollowRemove(m_deviceSerial, removed);
    m_emlFor.FollowRemove(m_deviceSerial, removed);
    m_detail->FollowRemove(m_deviceSerial, removed);
}

void TfrmMain::HeldFunctionsFollowSwap(int a, int b)
{
    m_learnedFor.FollowSwap(m_deviceSerial, a, b);
    m_emlFor.FollowSwap(m_deviceSerial, a, b);
    m_detail->FollowSwap(m_deviceSerial, a, b);
}

void TfrmMain::mMoveUPClick()
{
    if (m_curFunc < 1 || m_curFunc >= m_device->FuncCount) {
        return;
    }
    std::swap(m_device->Table[static_cast<std::size_t>(m_curFunc)],
              m_device->Table[static_cast<std::size_t>(m_curFunc - 1)]);
    HeldFunctionsFollowSwap(m_curFunc, m_curFunc - 1);
    SetModified();
    SelectRow(m_curRow - 1);
}

void TfrmMain::mMoveDNClick()
{
    if (m_curFunc < 0 || m_curFunc + 1 >= m_device->FuncCount) {
        return;
    }
    std::swap(m_device->Table[static_cast<std::size_t>(m_curFunc)],
              m_device->Table[static_cast<std::size_t>(m_curFunc + 1)]);
    HeldFunctionsFollowSwap(m_curFunc, m_curFunc + 1);
    SetModified();
    SelectRow(m_curRow + 1);
}

bool TfrmMain::FormCloseQuery()
{
    if (!m_modified) {
        return true;
    }
    switch (mb::ShowMessageBox("Save to file before closing?", "Warning", mb::MbYesNoCancel | mb::MbIconQuestion)) {
        case mb::IdYes:
            // A cancelled or failed save keeps the window open.
            return mSaveClick();
        case mb::IdNo:
            return true;
        default:
            return false;
    }
}

}  // namespace ircodes::ui
