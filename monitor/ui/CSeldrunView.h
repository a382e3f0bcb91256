#pragma once

#include "monitor/link/CNetCommLink.h"
#include "monitor/link/QueuedLinkSink.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorText.h"
#include "platform/ini/SettingsStore.h"

#include <QPlainTextEdit>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace monitor::ui {

class CCommSetDlg;
class CSearchBaudDlg;
class CSeldrunApp;
class CSeldrunDoc;

enum class FileKind { SystemBase, UserProgram, TouchBase, Any, Viewing };

// The monitor view: what the controller sends, in hexadecimal or as text, and what the user
// types sent to it. It owns the link, the settings record the settings dialog edits, and the
// settings it loads at construction and saves at destruction.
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
    int DownloadFile(const std::string& path, int isSystem);
    std::string PickFile(FileKind kind);
    int ToggleConnection();
    void UpdateStatus();
    void ShowStage(std::uint32_t code);
    void OnSettings();
    // A file handed over by a second instance.
    int OnHandOver(const std::string& path, int targetFlag);

    LinkState CurrentLinkState() const;
    monitor::link::CNetCommLink& Link() { return *m_link; }
    const monitor::link::CommDCB& Record() const { return m_record; }
    const std::string& RemoteHost() const { return m_remoteHost; }
    const std::string& PortPath() const { return m_portPath; }
    int MaxLine() const { return m_maxLine; }
    int ChangePgmBaud() const { return m_changePgmBaud; }
    CSearchBaudDlg* SearchDialog() const { return m_searchDlg; }

    // Writes the settings (also done at destruction).
    void SaveSettings();

    // Hooks for the dialogs (tests answer them): the file chosen (empty: cancelled), and the
    // settings dialog run (true: OK).
    std::function<std::string(FileKind kind, const std::string& filter)> filePicker;
    std::function<bool(CCommSetDlg& dialog)> runSettingsDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LoadSettings();
    void ShowInfoText(const std::string& text);
    void AppendText(const QString& text);
    // Cuts the display to its last 65536 characters.
    void TrimToLimit();
    void ShowTransferFailure(std::uint32_t code);
    // A download whose probe had no answer: nothing was sent.
    void ReportProbeUnanswered();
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
};

}  // namespace monitor::ui
