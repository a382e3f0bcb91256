#pragma once

#include "ircodes/model/IRRecord.h"
#include "ircodes/model/IRUID.h"
#include "ircodes/ui/HeldFunction.h"

#include "platform/file/FileStamp.h"
#include "platform/serial/ChunkReader.h"
#include "platform/xml/XmlDocument.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QTableWidget;
class QDialog;
class QToolBar;

namespace ircodes::ui {

class TfrmAbout;
class TfrmHeader;
class TfrmIRDetail;
class TfrmIRRecord;

// Gorvath's main window: the header and the function table of one infrared device file, the
// file commands, and the serial link to the infrared learner with its test send.
class TfrmMain : public QMainWindow {
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // What the file dialogs answer; tests replace them. An empty path means Cancel.
    std::function<std::string()> ChooseOpenPath;
    std::function<std::string()> ChooseSavePath;
    // Where identifiers and today's date come from.
    model::IRUIDSource UIDSource;
    // Shows a dialog modally; tests show it without blocking instead.
    std::function<void(QDialog&)> RunModal;
    // The next learn request is the long one.
    bool LongLearn = false;

    // ---- file commands ----
    void mNewClick();
    void mOpenClick();
    // True when the file was written.
    bool mSaveClick();
    void sSaveasClick();
    void mHeaderClick();
    void mDetailClick();
    void IRListDblClick();
    void mAboutClick();
    void mAddFuncClick();
    void mDelFuncClick();
    void mMoveUPClick();
    void mMoveDNClick();
    // Row 1 and below; row 0 (the titles) is ignored.
    void IRListSelectCell(int col, int row);
    // The close question; true when the window may close.
    bool FormCloseQuery();

    // ---- serial link ----
    void mOpenComClick();
    // The open line hung up (the learner unplugged): the window shows the closed state and the
    // panel says the port was lost.
    void PortLost();
    // Port number 1 to 4, or a typed path.
    void ChoosePort(int number);
    void ChoosePortPath(const std::string& path);
    void ChooseSpeed(unsigned rate);
    void mLearnClick();
    void mLongIRLearnClick();
    void SendLearnCode();
    void mPlayClick();
    void SendEMLUCode();
    void RS232ReceiveData(const QByteArray& chunk);
    void WaitTimerTimer();
    void LearnTimerTimer();
    void EmlTimerTimer();

    // ---- what the learning dialog does to the table ----
    const model::IRRecord& CurrentFunction() const;
    // Stores the last learned code into the function it was learned for and its grid row. When
    // that function is no longer the current one of the same device, nothing is stored: the
    // question is asked again for the function the code now goes to (or the code is dropped)
    // and false is returned.
    bool StoreLearnedCode();
    // The next function becomes current (the grid's highlight moves with it).
    void MoveToNextFunction();
    void RepaintGrid();

    // ---- what the header and detail dialogs do ----
    bool IsNewFile() const { return m_isNewFile; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    void HeaderAccepted(const QString& lastModify);
    void DropNewFile();
    // Adds a function, or renames the function `index` (the one the detail dialog was opened on),
    // in the device `device` (DeviceSerial() when the dialog was opened): a device that has been
    // replaced since gets nothing.
    void DetailAccepted(bool addMode, const std::string& name, int index, unsigned device);
    // Counts the devices this window has held (New, Open, a new file dropped).
    unsigned DeviceSerial() const { return m_deviceSerial; }

    // ---- state, read by tests ----
    TfrmHeader& HeaderDialog() { return *m_header; }
    TfrmIRDetail& DetailDialog() { return *m_detail; }
    TfrmAbout& AboutBox() { return *m_about; }
    QLabel* HeaderLabel(int index) const;
    TfrmIRRecord& IRRecordDialog() { return *m_irRecord; }
    int LearnedCount() const { return m_learnedCount; }
    const model::IRDevice& Device() const { return *m_device; }
    model::IRDevice& MutableDevice() { return *m_device; }
    const std::string& FileName() const { return m_fileName; }
    const std::string& AppTitle() const { return m_appTitle; }
    bool Modified() const { return m_modified; }
    int CurFunc() const { return m_curFunc; }
    QTableWidget* IRList() const { return m_irList; }
    QLabel* StatusPanel(int index) const { return m_panels[index]; }
    QAction* Action(const char* name) const;
    QTimer& WaitTimer() { return m_waitTimer; }
    QTimer& LearnTimer() { return m_learnTimer; }
    QTimer& EmlTimer() { return m_emlTimer; }
    platform::serial::ChunkReader& Link() { return m_link; }
    // A learn the learner started waits for the learning dialog to open.
    bool LearnPending() const { return m_learnPending; }
    QTimer& PendingLearnTimer() { return m_pendingLearnTimer; }
    std::string PortName() const { return m_portName; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildCentral();
    void BuildStatusBar();
    void ShowDevice();
    void ShowIRinIRList(int index, int row);
    void ShowHeard();
    void ResetMenu();
    void SetCaption();
    void SetModified();
    void SelectRow(int row);
    void ShowLinkPanel();
    // Unchecks the open command and disables what needs an open line.
    void ShowLinkClosed();
    // Asks whether to save a changed document; false when the command must stop.
    bool AskSaveBeforeReplacing();
    bool SaveToFileName();
    std::string PortPathFor(const std::string& name) const;
    // Learning needs an open link and a document (new or opened).
    void EnableLearning();
    // Siml follows the current row: enabled when its function has a code, the link is open and
    // no test send is waiting for the learner.
    void UpdateSiml();
    void ShowFunctionsPanel();
    // Another dialog of this window is open (or any modal box): a learn the learner starts waits.
    bool AnotherDialogOpen() const;
    // Opens the learning dialog that a learner's learning reply asked for, once no other dialog
    // is open.
    void OpenPendingLearn();
    void CancelPendingLearn();
    // Puts the question for the learned code waiting for OK into the learning dialog: the
    // function it was learned for, by its name now, made the current one again. When that
    // function's device or row has gone, the code is offered for the current function; with no
    // file open it is dropped, and the dialog says so.
    void OfferLearnedCode();
    // A file is open (read, or new with its header confirmed) and its functions are in the grid.
    bool FileShown() const;
    // A file is open and the current row is one of its functions: a learned code has somewhere
    // to go.
    bool HasFunctionToStoreInto() const;
    // The learned code waiting for OK still goes to the current function of the same device.
    bool LearnedCodeStands() const;
    // The window holds another device (New, Open, a new file dropped): a detail window open on a
    // function of the old one closes.
    void DeviceReplaced();
    // The file was changed on disk since this window read or wrote it: asks whether to overwrite
    // it (No, the default, keeps it). True when the save may go on.
    bool MayOverwriteChangedFile();
    // Function `removed` was removed, or functions a and b changed places: the learned code
    // waiting for OK, the test send waiting for the go-ahead and a detail window left open keep
    // their function.
    void HeldFunctionsFollowRemove(int removed);
    void HeldFunctionsFollowSwap(int a, int b);
    // A detail window is open already: it is brought to the front on its function, and true.
    bool RaiseOpenDetail();

    std::unique_ptr<model::IRDevice> m_device;
    std::unique_ptr<platform::xml::XmlDocument> m_doc;
    std::string m_fileName;
    // The file as this window last read or wrote it.
    std::string m_stampPath;
    platform::file::FileStamp m_fileStamp;
    // The file whose rights the file system did not keep, once a box has told it.
    std::string m_rightsNotKeptTold;
    std::string m_appTitle;
    std::string m_newIRUID;
    bool m_isNewFile = false;
    bool m_modified = false;
    int m_curFunc = 0;
    int m_curRow = 1;
    int m_curCol = 0;

    QTableWidget* m_irList = nullptr;
    QLabel* m_lbMfgName = nullptr;
    QLabel* m_lbDeviceName = nullptr;
    QLabel* m_lbModel = nullptr;
    QLabel* m_lbFuncCount = nullptr;
    QLabel* m_lbLastModi = nullptr;
    QLabel* m_panels[5] = {};
    QToolBar* m_toolBar = nullptr;
    QActionGroup* m_portGroup = nullptr;
    QActionGroup* m_speedGroup = nullptr;

    platform::serial::ChunkReader m_link;
    std::string m_portName = "COM1";
    std::string m_openPortName;
    bool m_portLost = false;  // the line hung up while open; cleared by the next open or choice
    unsigned m_rate = 115200;
    bool m_emlWaiting = false;
    // The function whose test send was asked for, by the device it belongs to; its frame follows
    // the learner's go-ahead. Not held: none asked for yet, the go-ahead sends the current row.
    using TestSendFor = HeldFunction;
    TestSendFor m_emlFor;
    bool m_learnPending = false;
    QTimer m_pendingLearnTimer;
    // A file command (New, Open, Save as, closing) is under way: it may ask, read a file or
    // replace the device, so a learn the learner starts meanwhile waits until it has ended.
    int m_fileCommands = 0;
    struct FileCommandScope {
        explicit FileCommandScope(int& depth) : m_depth(depth) { ++m_depth; }
        ~FileCommandScope() { --m_depth; }
        FileCommandScope(const FileCommandScope&) = delete;
        FileCommandScope& operator=(const FileCommandScope&) = delete;
        int& m_depth;
    };
    // Counts the devices this window has held; a learned code belongs to one of them.
    unsigned m_deviceSerial = 0;
    // The learned code that waits for OK and the function it was learned for.
    using LearnedFor = HeldFunction;
    LearnedFor m_learnedFor;
    TfrmIRRecord* m_irRecord = nullptr;  // the dialogs are owned by the window (children)
    TfrmHeader* m_header = nullptr;
    TfrmIRDetail* m_detail = nullptr;
    TfrmAbout* m_about = nullptr;
    int m_learnedCount = 0;
    uint16_t m_learnedSum = 0;
    uint16_t m_learnedVerify = 0;
    std::string m_learnedData;

    QTimer m_waitTimer;
    QTimer m_learnTimer;
    QTimer m_emlTimer;
    int m_waitTicks = 0;
    int m_learnTicks = 0;
    int m_emlTicks = 0;
};

}  // namespace ircodes::ui
