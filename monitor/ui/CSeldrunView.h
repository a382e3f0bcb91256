#pragma once

#include "monitor/link/CNetCommLink.h"
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/QueuedLinkSink.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorText.h"
#include "platform/ini/SettingsStore.h"

#include <QPlainTextEdit>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace monitor::ui {

class CCommSetDlg;
class CSearchBaudDlg;
class CSeldrunApp;
class CSeldrunDoc;

enum class FileKind { SystemBase, UserProgram, TouchBase, Any, Viewing };

// The monitor view: what the controller sends, in hexadecimal or as text, and what the user
// types sent to it. It owns the link, the settings record the settings dialog edits, and the
// settings it loads at construction. It writes the connection settings when the settings
// dialog's OK is pressed and, at destruction, the values this process changed (another copy
// of Seldrun may have written the others meanwhile).
class CSeldrunView : public QPlainTextEdit {
public:
    CSeldrunView(CSeldrunApp* app, CSeldrunDoc* doc, QWidget* parent);
    ~CSeldrunView() override;

    // Window creation: opens the link, creates the search dialog, shows the buffer.
    void OnCreate();
    // Sets the link's target flag from the command line and downloads the document's path.
    void OnInitialUpdate();

    // Display.
    void RedisplayBuffer();
    void ClearMonitor();
    void ToggleHex();
    void AppendReceived();
    bool IsHex() const { return m_hex; }
    // Lines as shown (a wrapped line counts once per row).
    int VisualLineCount() const;
    // Bytes of the buffer the last RedisplayBuffer formatted.
    std::size_t RedisplayedBytes() const { return m_redisplayedBytes; }

    // Link messages, commands, status.
    int OnLinkMessage(unsigned wParam, std::intptr_t lParam);
    // A menu or bar command; false when the view does not handle it.
    bool OnCommand(int id);
    // Downloads `path` (a user program after the question). A user program is held open from
    // before the question on (`held`: one held already, from the start), and what is sent are the
    // bytes of that very file, only while its name still leads to it unchanged.
    int DownloadFile(const std::string& path, int isSystem,
                     std::unique_ptr<monitor::link::HeldProgramFile> held = nullptr);
    std::string PickFile(FileKind kind);
    int ToggleConnection();
    void UpdateStatus();
    void ShowStage(std::uint32_t code);
    void OnSettings();
    // A file handed over by a second instance. Its download waits while a dialog of the
    // program is open, an exchange with the controller is under way or a rate search runs, and
    // starts once none is.
    // With `identity`, only the file of that identity at the path is sent.
    int OnHandOver(const std::string& path, int targetFlag,
                   std::optional<monitor::link::ProgramIdentity> identity = std::nullopt);
    // Hand-overs waiting for a dialog to close or for the line to be idle.
    std::size_t WaitingHandOvers() const;
    // True while settings chosen during a transfer wait for its end.
    bool SettingsPending() const { return m_pendingSettings.has_value(); }

    LinkState CurrentLinkState() const;
    monitor::link::CNetCommLink& Link() { return *m_link; }
    const monitor::link::CommDCB& Record() const { return m_record; }
    const std::string& RemoteHost() const { return m_remoteHost; }
    const std::string& PortPath() const { return m_portPath; }
    int MaxLine() const { return m_maxLine; }
    int ChangePgmBaud() const { return m_changePgmBaud; }
    CSearchBaudDlg* SearchDialog() const { return m_searchDlg; }

    // Writes the settings this process changed since it read them (those of the settings dialog
    // since its last OK); also done at destruction.
    void SaveSettings();

    // Hooks for the dialogs (tests answer them): the file chosen (empty: cancelled), and the
    // settings dialog run (true: OK).
    std::function<std::string(FileKind kind, const std::string& filter)> filePicker;
    std::function<bool(CCommSetDlg& dialog)> runSettingsDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What the settings dialog's OK chose.
    struct SettingsChoice {
        int port = 1;
        int rate = 9600;
        int rateChange = 0;
        std::string host;
        int tcpPort = 0;
        std::uint8_t linkType = 0;
        std::string portPath;
    };
    // Applies a choice to the view's record and the link, reconnecting it.
    void ApplySettingsChoice(const SettingsChoice& choice);
    // Settings chosen during a transfer, once it has ended.
    void ApplyPendingSettings();
    // The values as they would be written now, with the link's record given: a pending choice
    // stands in for the values the dialog sets.
    std::vector<platform::ini::IniEntry> SettingsEntries(const monitor::link::CommDCB& linkRecord) const;
    // Writes the entries given in one replacement of the file; with `remember` they become the
    // values later saves compare with.
    void WriteSettingsEntries(const std::vector<platform::ini::IniEntry>& entries, bool remember);
    // Writes the values the settings dialog sets.
    void SaveDialogSettings();
    // Runs what waits for the line (hand-overs, commands given during an exchange) in order,
    // as long as nothing holds it back.
    void StartHandOvers();
    // Runs `action` once no exchange with the controller is under way: at once when none is.
    // True when it was held back.
    bool WaitForIdleLine(std::function<void()> action);
    int StartHandOver(const std::string& path, int targetFlag, std::optional<monitor::link::ProgramIdentity> identity);
    void LoadSettings();
    void ShowInfoText(const std::string& text);
    void AppendText(const QString& text);
    // Cuts the display to its last 65536 characters.
    void TrimToLimit();
    void ShowTransferFailure(std::uint32_t code);
    // Says in the status line, painted at once, that the download of `path` is starting.
    void ShowDownloadStarting(const std::string& path);
    // A download whose probe had no answer: nothing was sent.
    void ReportProbeUnanswered();
    // A download that ended before anything of it was sent, for the reason given.
    void ReportNothingSent(const std::string& text, bool box);
    // A start that could not read its file `path` (FileRefusedAtStart): nothing was sent.
    void ReportFileRefused(const std::string& path);
    void SaveBufferAs();
    void OpenForViewing();

    CSeldrunApp* m_app;  // not owned
    CSeldrunDoc* m_doc;  // not owned: the frame's
    std::unique_ptr<monitor::link::QueuedLinkSink> m_sink;
    std::unique_ptr<monitor::link::CNetCommLink> m_link;
    std::string m_remoteHost;
    std::string m_portPath;
    int m_changePgmBaud = 1;
    int m_maxLine = 1000;
    std::unique_ptr<platform::ini::SettingsStore> m_reg;
    monitor::link::CommDCB m_record;
    CSearchBaudDlg* m_searchDlg = nullptr;  // owned by the view (Qt parent)
    bool m_hex = false;
    bool m_saved = false;
    TextDecoder m_decoder;
    std::size_t m_redisplayedBytes = 0;
    // Set when the line limit cleared the display since the user last cleared or replaced it.
    bool m_linesDropped = false;
    // Set when the buffer begins in the middle of a line: the line limit cleared the display
    // while a line too long to carry over was arriving.
    bool m_startsMidLine = false;
    // Stale search notifications, posted before a disconnect ended the search, are passed over.
    bool m_ignoreSearchPosts = false;
    std::optional<SettingsChoice> m_pendingSettings;
    // Hand-overs and commands waiting for the line, in the order they came.
    struct Waiting {
        bool handOver = false;
        std::function<void()> run;
    };
    std::deque<Waiting> m_waiting;
    bool m_startingHandOver = false;
    QTimer* m_handOverTimer = nullptr;  // owned by the view (Qt parent)
    // Each setting's text as this process read it, or wrote it at the settings dialog's OK.
    std::map<std::string, std::string> m_storedValues;
};

}  // namespace monitor::ui
