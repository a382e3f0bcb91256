#include "monitor/ui/CSeldrunView.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/link/TransferCodes.h"
#include "monitor/ui/CCommSetDlg.h"
#include "monitor/ui/CMainFrame.h"
#include "monitor/ui/CSearchBaudDlg.h"
#include "monitor/ui/CSeldrunApp.h"
#include "monitor/ui/CSeldrunDoc.h"
#include "monitor/ui/MonitorStrings.h"
#include "monitor/ui/MonitorText.h"
#include "monitor/ui/OwnerDrawn.h"
#include "platform/file/FileReader.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cerrno>

namespace monitor::ui {

using monitor::link::CommDCB;
namespace mb = platform::ui;

namespace {

constexpr int kTextLimit = 65536;
constexpr std::size_t kMaxViewedFile = 16u * 1024u * 1024u;
// The longest unfinished line the line limit's clear carries over.
constexpr std::size_t kMaxCarriedLine = 4096;

const std::string& Str(int number)
{
    return platform::ui::AppStrings().Get(number);
}

std::string WithArgument(const std::string& text, const std::string& argument, const char* marker = "%1")
{
    std::string out = text;
    const std::size_t at = out.find(marker);
    if (at != std::string::npos) {
        out.replace(at, 2, argument);
    }
    return out;
}

// Lines of the bytes: each line break ends one, and bytes after the last one are one more.
std::size_t LineCount(const char* bytes, std::size_t length)
{
    const auto breaks = static_cast<std::size_t>(std::count(bytes, bytes + length, '\n'));
    return breaks + (length > 0 && bytes[length - 1] != '\n' ? 1 : 0);
}

// Two stored link records that differ only in what opening a port writes into the record (the
// event character, the flag bits the port never uses) hold the same settings.
bool SameStoredRecord(const std::string& a, const std::string& b)
{
    std::vector<std::uint8_t> bytesA;
    std::vector<std::uint8_t> bytesB;
    if (!platform::ini::HexToBytes(a, bytesA) || !platform::ini::HexToBytes(b, bytesB)) {
        return a == b;
    }
    CommDCB recordA = RecordFromSettings(bytesA);
    CommDCB recordB = RecordFromSettings(bytesB);
    for (CommDCB* record : {&recordA, &recordB}) {
        record->EvtChar = 0;
        record->Flags &= ~monitor::link::kFlagsClearedAtOpen;
    }
    return RecordBytes(recordA) == RecordBytes(recordB);
}

// "Text(*.x)|*.x|All|*.*||" as a file dialog filter.
QString DialogFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

const char* FilterFor(FileKind kind)
{
    switch (kind) {
        case FileKind::SystemBase:
            return "系统底层文件(*.pgs)|*.pgs|所有文件|*.*||";
        case FileKind::UserProgram:
            return "用户程序文件(*.pgu)|*.pgu|所有文件|*.*||";
        case FileKind::TouchBase:
            return "触屏底层文件(*.tps)|*.tps|所有文件|*.*||";
        case FileKind::Viewing:
            return "二进制文件(*.bin,*.dat)|*.bin;*.dat|所有文件|*.*||";
        case FileKind::Any:
            break;
    }
    return "所有文件|*.*||";
}

int FailureTextNumber(std::uint32_t code)
{
    using namespace monitor::link;
    switch (code) {
        case kFailNotReady:
            return kStrFailNotReady;
        case kFailHandshake:
            return kStrFailHandshake;
        case kFailAborted:
            return kStrFailAborted;
        case kFailTimeout:
            return kStrFailTimeout;
        case kFailWrite:
            return kStrFailWrite;
        case kFailCompletion:
            return kStrFailCompletion;
        case kFailAcknowledge:
            return kStrFailAcknowledge;
        default:
            return kStrFailOther;
    }
}

}  // namespace

CSeldrunView::CSeldrunView(CSeldrunApp* app, CSeldrunDoc* doc, QWidget* parent)
    : QPlainTextEdit(parent), m_app(app), m_doc(doc)
{
    m_sink = std::make_unique<monitor::link::QueuedLinkSink>(
        this, [this](unsigned wParam, std::intptr_t lParam) { OnLinkMessage(wParam, lParam); },
        [this] { UpdateStatus(); });
    m_link = std::make_unique<monitor::link::CNetCommLink>(m_sink.get());
    if (m_app->portList) {
        m_link->SetPortList(m_app->portList);
    }
    QFont font = this->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Light);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, platform::ui::ToQColor(0x646400));
    setPalette(colours);
    m_handOverTimer = new QTimer(this);
    m_handOverTimer->setSingleShot(true);
    m_handOverTimer->setInterval(100);
    connect(m_handOverTimer, &QTimer::timeout, this, [this] { StartHandOvers(); });
    LoadSettings();
}

CSeldrunView::~CSeldrunView()
{
    if (m_link) {
        m_link->StopTransfer();
        m_link->StopBaudSearch();
        m_link->Disconnect();
    }
    if (!m_saved) {
        SaveSettings();
    }
    if (m_app != nullptr && m_app->m_pView == this) {
        m_app->m_pView = nullptr;
    }
    m_link.reset();
}

void CSeldrunView::LoadSettings()
{
    m_reg = std::make_unique<platform::ini::SettingsStore>(m_app->SettingsPath(), kSettingsSection,
                                                           [this](const std::string& reason) { ShowInfoText(reason); });
    m_link->SetUserPath(m_reg->ReadString("UserProgPath", ""));
    m_link->SetSysPath(m_reg->ReadString("SysProgPath", ""));
    m_link->SetTouchPath(m_reg->ReadString("TouchProgPath", ""));
    m_record = RecordFromSettings(m_reg->ReadBytes("CommDCB", RecordBytes(CommDCB{})));
    m_remoteHost = m_reg->ReadString("RemoteHost", "192.168.0.1");
    m_link->SetRemoteHost(m_remoteHost);
    m_maxLine = static_cast<int>(std::min<std::uint32_t>(m_reg->ReadDword("MAXLINE", 1000), 1u << 30));
    m_changePgmBaud = m_reg->ReadDword("ChangePGMBaud", 1) != 0 ? 1 : 0;
    std::string portPath = m_reg->ReadString("PortPath", "");
    m_portPath = !portPath.empty() && portPath[0] == '/' ? portPath : std::string();
    m_link->SetPortPath(m_portPath);
    // The link takes the view's record when the window is made.
    for (const auto& entry : SettingsEntries(m_record)) {
        m_storedValues[entry.key] = entry.value;
    }
}

std::vector<platform::ini::IniEntry> CSeldrunView::SettingsEntries(const CommDCB& linkRecord) const
{
    CommDCB record = linkRecord;
    std::string host = m_remoteHost;
    int changePgmBaud = m_changePgmBaud;
    std::string portPath = m_link->GetPortPath();
    if (m_pendingSettings) {
        // Settings chosen during a transfer are what the user set, though not applied yet.
        const SettingsChoice& choice = *m_pendingSettings;
        record = m_record;
        record.Port = static_cast<std::uint8_t>(std::clamp(choice.port, 1, 255));
        record.TcpPort = static_cast<std::uint32_t>(choice.tcpPort);
        record.LinkType = choice.linkType;
        record.BaudRate = static_cast<std::uint32_t>(choice.rate);
        host = choice.host;
        changePgmBaud = choice.rateChange;
        if (choice.linkType != monitor::link::kLinkNetwork) {
            portPath = choice.portPath;
        }
    }
    return {
        {kSettingsSection, "UserProgPath", m_link->GetUserPath()},
        {kSettingsSection, "SysProgPath", m_link->GetSysPath()},
        {kSettingsSection, "TouchProgPath", m_link->GetTouchPath()},
        {kSettingsSection, "RemoteHost", host},
        {kSettingsSection, "CommDCB", platform::ini::BytesToHex(RecordBytes(record))},
        {kSettingsSection, "MAXLINE", std::to_string(static_cast<std::uint32_t>(m_maxLine))},
        {kSettingsSection, "ChangePGMBaud", std::to_string(static_cast<std::uint32_t>(changePgmBaud))},
        {kSettingsSection, "PortPath", portPath},
    };
}

void CSeldrunView::WriteSettingsEntries(const std::vector<platform::ini::IniEntry>& entries, bool remember)
{
    if (!m_reg || entries.empty()) {
        return;
    }
    // All values in one replacement of the file: a save cut short (a kill, a full disk) leaves
    // the previous save whole, never a mix of two.
    const platform::file::FileResult written = platform::ini::IniFile(m_reg->Path()).WriteStrings(entries);
    if (!written) {
        ShowInfoText(written.reason.empty() ? "The settings file could not be written." : written.reason);
        return;
    }
    if (remember) {
        for (const auto& entry : entries) {
            m_storedValues[entry.key] = entry.value;
        }
    }
}

void CSeldrunView::SaveSettings()
{
    if (!m_reg || !m_link) {
        return;
    }
    m_saved = true;
    // Only what this process changed since it read the values (the dialog's since its last OK):
    // another copy of Seldrun may have written the rest.
    CommDCB record;
    m_link->CopySettings(&record);
    std::vector<platform::ini::IniEntry> changed;
    for (const auto& entry : SettingsEntries(record)) {
        const auto stored = m_storedValues.find(entry.key);
        if (stored != m_storedValues.end() &&
            (stored->second == entry.value ||
             (entry.key == "CommDCB" && SameStoredRecord(stored->second, entry.value)))) {
            continue;
        }
        changed.push_back(entry);
    }
    WriteSettingsEntries(changed, false);
}

void CSeldrunView::SaveDialogSettings()
{
    CommDCB record;
    m_link->CopySettings(&record);
    std::vector<platform::ini::IniEntry> entries;
    for (const auto& entry : SettingsEntries(record)) {
        if (entry.key == "CommDCB" || entry.key == "RemoteHost" || entry.key == "ChangePGMBaud" ||
            entry.key == "PortPath") {
            entries.push_back(entry);
        }
    }
    WriteSettingsEntries(entries, true);
}

void CSeldrunView::ShowInfoText(const std::string& text)
{
    mb::ShowMessageBox(text, Str(kStrInfoCaption), mb::MbIconInformation);
}

void CSeldrunView::OnCreate()
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    if (m_app->m_pView == nullptr) {
        m_app->m_pView = this;
    }
    if (!m_link->IsConnected()) {
        m_link->ApplySettings(&m_record);
        m_link->SetRemoteHost(m_remoteHost);
        m_link->SetNotifyTarget(m_sink.get());
        m_link->OpenComPort(1);
    }
    if (m_searchDlg == nullptr) {
        m_searchDlg = new CSearchBaudDlg(this, m_sink.get());
        m_searchDlg->Create();
    }
    RedisplayBuffer();
}

void CSeldrunView::OnInitialUpdate()
{
    UpdateStatus();
    const std::string path = m_doc->PathName();
    if (path.empty()) {
        return;
    }
    m_link->SetTargetFlag(m_app->m_targetFlag);
    // The file given at the start is the one opened then.
    DownloadFile(path, 0, std::move(m_app->m_startFile));
}

int CSeldrunView::VisualLineCount() const
{
    int lines = 0;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays the block out when it is not yet
        lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    }
    return std::max(1, lines);
}

void CSeldrunView::AppendText(const QString& text)
{
    if (!text.isEmpty()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        TrimToLimit();
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CSeldrunView::TrimToLimit()
{
    // The display keeps the last 65536 characters; in hexadecimal whole groups of four.
    int excess = document()->characterCount() - 1 - kTextLimit;
    if (m_hex && excess > 0) {
        excess = (excess + 3) / 4 * 4;
    }
    if (excess > 0) {
        QTextCursor head(document());
        head.setPosition(excess, QTextCursor::KeepAnchor);
        head.removeSelectedText();
    }
}

void CSeldrunView::AppendReceived()
{
    if (VisualLineCount() > m_maxLine) {
        // The line still arriving is carried over, so that the display and the buffer go on
        // from a line's start and a save holds whole lines. A line too long for that is
        // dropped, and the buffer then begins in its middle.
        const std::vector<char>& data = m_doc->Buffer().Data();
        const auto lastBreak = std::find(data.rbegin(), data.rend(), '\n');
        const std::size_t from = static_cast<std::size_t>(data.rend() - lastBreak);
        const bool tailStartsLine = lastBreak != data.rend() || !m_startsMidLine;
        const std::vector<char> unfinished(data.begin() + static_cast<std::ptrdiff_t>(from), data.end());
        const bool carry = !unfinished.empty() && unfinished.size() <= kMaxCarriedLine && tailStartsLine;
        ClearMonitor();
        m_linesDropped = true;
        m_startsMidLine = !unfinished.empty() && !carry;
        if (carry) {
            m_doc->Buffer().Append(unfinished.data(), unfinished.size());
            AppendText(m_hex ? FormatHex(unfinished.data(), unfinished.size())
                             : m_decoder.Decode(unfinished.data(), unfinished.size()));
        }
    }
    char buffer[1024];
    const int count = std::clamp(m_link->ReadAvailable(buffer, sizeof buffer), 0, static_cast<int>(sizeof buffer));
    m_doc->Buffer().Append(buffer, static_cast<std::size_t>(count));
    const std::size_t length = static_cast<std::size_t>(count);
    AppendText(m_hex ? FormatHex(buffer, length) : m_decoder.Decode(buffer, length));
    m_link->SignalReady();
}

void CSeldrunView::RedisplayBuffer()
{
    // Only the bytes whose text the display keeps are formatted: a buffer of megabytes would
    // otherwise become many times its size in text before the display cut it.
    const auto& data = m_doc->Buffer().Data();
    QString text;
    if (m_hex) {
        // Four characters a byte: the last 16384 bytes fill the display.
        const std::size_t shown = std::min<std::size_t>(data.size(), kTextLimit / 4);
        const std::size_t from = data.size() - shown;
        text = FormatHex(data.data() + from, shown);
        m_redisplayedBytes = shown;
    } else {
        // The text of the buffer ends at its first zero byte. A byte gives at most one character
        // (a lone CR none), so the bytes before that end are taken from a window that grows
        // until it gives the display's characters or reaches the start.
        const char* begin = data.data();
        const auto* zero = data.empty() ? nullptr : static_cast<const char*>(std::memchr(begin, 0, data.size()));
        const std::size_t end = zero != nullptr ? static_cast<std::size_t>(zero - begin) : data.size();
        std::size_t window = 2 * static_cast<std::size_t>(kTextLimit);
        for (;;) {
            const std::size_t from = end > window ? end - window : 0;
            TextDecoder decoder;
            text = decoder.Decode(begin + from, end - from);
            m_redisplayedBytes = end - from;
            if (from == 0 || text.size() > kTextLimit) {
                break;
            }
            window *= 2;
        }
        if (text.size() > kTextLimit) {
            // The start of a window may cut a character in two: only whole characters of its end
            // are shown.
            text = text.right(kTextLimit);
        }
    }
    setPlainText(text);
    m_decoder.Reset();
    TrimToLimit();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CSeldrunView::ClearMonitor()
{
    clear();
    m_doc->Buffer().Clear();
    m_decoder.Reset();
    m_linesDropped = false;
    m_startsMidLine = false;
}

void CSeldrunView::ToggleHex()
{
    m_hex = !m_hex;
    RedisplayBuffer();
}

void CSeldrunView::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (text.isEmpty() && !enter) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (!m_link->IsConnected()) {
        return;
    }
    const std::string bytes = enter ? std::string("\r\n") : platform::text::Utf8ToAnsi(text.toStdString());
    if (bytes.empty()) {
        return;
    }
    auto send = [this, bytes] {
        if (m_link->IsConnected()) {
            m_link->SendEscapedString(bytes.c_str());
        }
    };
    if (!WaitForIdleLine(send)) {
        send();
    }
}

void CSeldrunView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const int id : {kCmdHex, kCmdClear}) {
        QAction* action = menu.addAction(QString::fromStdString(Str(id)));
        const auto state = MenuItemStateFor(id, CurrentLinkState());
        action->setCheckable(id == kCmdHex);
        action->setChecked(state && state->checked);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    menu.exec(event->globalPos());
}

LinkState CSeldrunView::CurrentLinkState() const
{
    LinkState state;
    state.connected = m_link->IsConnected() != 0;
    state.network = m_link->IsNetwork();
    state.downloading = m_link->IsDownloading() != 0;
    state.searching = m_link->IsBaudSearching() != 0;
    state.hex = m_hex;
    state.statusBarVisible = m_app->m_pStatusBar == nullptr || m_app->m_pStatusBar->isVisible();
    return state;
}

int CSeldrunView::OnLinkMessage(unsigned wParam, std::intptr_t lParam)
{
    switch (ReactionFor(wParam)) {
        case LinkReaction::AppendBytes:
            AppendReceived();
            break;
        case LinkReaction::SignalReady:
            m_link->SignalReady();
            break;
        case LinkReaction::TransferDone: {
            UpdateStatus();
            m_link->RearmSocketRead();
            ApplyPendingSettings();
            if (m_app->m_pStatusPane != nullptr) {
                m_app->m_pStatusPane->setText(QString::fromStdString(
                    WithArgument(Str(kStrDownloadComplete), std::to_string(static_cast<std::uint32_t>(lParam)))));
            }
            break;
        }
        case LinkReaction::SearchRate:
            if (m_ignoreSearchPosts) {
                break;
            }
            m_searchDlg->ShowSearchRate(static_cast<std::uint32_t>(lParam));
            UpdateStatus();
            break;
        case LinkReaction::StopSearch:
            m_link->StopBaudSearch();
            UpdateStatus();
            break;
        case LinkReaction::SearchFailed:
            if (m_ignoreSearchPosts) {
                break;
            }
            mb::ShowMessageBox(Str(kStrSearchNoRate), Str(kStrInfoCaption), mb::MbIconInformation);
            m_searchDlg->HideSearch();
            UpdateStatus();
            break;
        case LinkReaction::SearchFound:
            if (m_ignoreSearchPosts) {
                break;
            }
            m_searchDlg->HideSearch();
            UpdateStatus();
            m_record.BaudRate = static_cast<std::uint32_t>(lParam);
            m_link->ResendLastCommand();
            break;
        case LinkReaction::TransferBegins:
            UpdateStatus();
            break;
        case LinkReaction::Stage:
            ShowStage(static_cast<std::uint32_t>(lParam));
            break;
        case LinkReaction::TransferFailed:
            m_link->RearmSocketRead();
            if (m_app->m_pStatusPane != nullptr) {
                m_app->m_pStatusPane->clear();
            }
            UpdateStatus();
            ShowTransferFailure(static_cast<std::uint32_t>(lParam));
            ApplyPendingSettings();
            break;
        case LinkReaction::Progress:
            if (m_app->m_pProgress != nullptr) {
                m_app->m_pProgress->show();
                m_app->m_pProgress->SetPos(ProgressPosition(wParam));
            }
            break;
        case LinkReaction::Nothing:
            break;
    }
    return 1;
}

void CSeldrunView::ShowTransferFailure(std::uint32_t code)
{
    std::string text = WithArgument(Str(FailureTextNumber(code)), QString::number(code, 16).toUpper().toStdString());
    const std::string detail = m_link->TransferFailureText();
    if (!detail.empty()) {
        text += "\n" + detail;
    }
    // What left the line or the socket: bytes still in its output queue did not go.
    text += "\n" + WithArgument(Str(kStrBytesSent), std::to_string(m_link->TransferDelivered()));
    switch (m_link->LastTransferKind()) {
        case monitor::link::CCommLink::TransferKind::Program:
            text += "\n" + Str(kStrNotConfirmed);
            break;
        case monitor::link::CCommLink::TransferKind::TouchFile:
            text += "\n" + Str(kStrTouchNotConfirmed);
            break;
        case monitor::link::CCommLink::TransferKind::RawFile:
            text += "\n" + Str(kStrFileNotConfirmed);
            break;
    }
    if (m_app->m_pStatusPane != nullptr) {
        m_app->m_pStatusPane->setText(QString::fromStdString(m_link->GetStatusText()));
    }
    mb::ShowMessageBox(text, Str(kStrInfoCaption), mb::MbIconWarning);
}

void CSeldrunView::ShowStage(std::uint32_t code)
{
    if (m_app->m_pStatusPane == nullptr) {
        return;
    }
    QString text;
    if (code == monitor::link::kStageStart) {
        text = QStringLiteral("Start ...");
    } else if (code == monitor::link::kStageCheckVersion) {
        text = QStringLiteral("Check Version ...");
    } else if (code == monitor::link::kStageData) {
        text = QStringLiteral("Starting Download Data ...");
        const auto stop = m_app->m_buttons.find(kIdStop);
        if (stop != m_app->m_buttons.end()) {
            stop->second->EnableButton(1);
        }
    }
    m_app->m_pStatusPane->setText(text);
}

void CSeldrunView::UpdateStatus()
{
    if (m_app == nullptr || m_app->m_pMainFrame == nullptr) {
        return;
    }
    m_link->BuildStatusText();
    const BarState bar = BarStateFor(CurrentLinkState());
    auto button = [this](int id) -> CBitmapButtonEx* {
        const auto found = m_app->m_buttons.find(id);
        return found != m_app->m_buttons.end() ? found->second : nullptr;
    };
    if (CBitmapButtonEx* connect = button(kIdConnect)) {
        connect->SetCheck(bar.connectChecked ? 1 : 0);
        connect->SetControlId(bar.connectId);
    }
    if (CBitmapButtonEx* stop = button(kIdStop)) {
        stop->EnableButton(bar.stop ? 1 : 0);
    }
    for (const int id : {kIdUserDownload, kIdUserDownloadFast, kIdSysDownload, kIdSysDownloadFast}) {
        if (CBitmapButtonEx* download = button(id)) {
            download->EnableButton(bar.downloads ? 1 : 0);
        }
    }
    if (CBitmapButtonEx* touch = button(kIdTouchDownload)) {
        touch->EnableButton(bar.touch ? 1 : 0);
    }
    if (CBitmapButtonEx* command3 = button(kIdCommand3)) {
        command3->EnableButton(bar.command3 ? 1 : 0);
    }
    if (bar.resetProgress && m_app->m_pProgress != nullptr) {
        m_app->m_pProgress->hide();
        m_app->m_pProgress->SetPos(0);
    }
    if (m_app->m_pStatusPane != nullptr) {
        m_app->m_pStatusPane->setText(QString::fromStdString(m_link->GetStatusText()));
    }
    // The menu items' keys act at once, without a menu opened first.
    m_app->m_pMainFrame->UpdateMenuItems();
}

int CSeldrunView::ToggleConnection()
{
    if (m_link->IsBaudSearching()) {
        // The search owns the line: the disconnect ends it first, and the line stays closed.
        // What the search posted before it ended is passed over, up to this call queued behind.
        m_ignoreSearchPosts = true;
        m_link->Disconnect();
        m_searchDlg->HideSearch();
        QMetaObject::invokeMethod(
            this, [this] { m_ignoreSearchPosts = false; }, Qt::QueuedConnection);
        UpdateStatus();
        return 1;
    }
    if (m_link->IsConnected()) {
        m_link->Disconnect();
        UpdateStatus();
        return 1;
    }
    const int result = m_link->OpenComPort(1);
    UpdateStatus();
    return result;
}

std::string CSeldrunView::PickFile(FileKind kind)
{
    const std::string filter = FilterFor(kind);
    if (filePicker) {
        return filePicker(kind, filter);
    }
    return QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(m_app->m_initialName),
                                        DialogFilter(filter))
        .toStdString();
}

int CSeldrunView::DownloadFile(const std::string& path, int isSystem,
                               std::unique_ptr<monitor::link::HeldProgramFile> held)
{
    if (path.empty()) {
        return 1;
    }
    if (isSystem) {
        m_link->SetSysPath(path);
        ShowDownloadStarting(path);
        m_link->DownloadSystemFile();
    } else {
        // The file she is asked about is opened now and held: another member who renames a file
        // to its name while the question stands gets nothing of it sent. One that cannot be opened
        // is asked about as before, and its reason given after the answer.
        if (held == nullptr || held->Path() != path) {
            held = std::make_unique<monitor::link::HeldProgramFile>(path);
        }
        // A program named by its identity (handed over by Quendral) whose name leads to another
        // file now would not be sent at any answer: she is told so at once, not asked first.
        if (held->NotTheFileNamed()) {
            ReportNothingSent(WithFileAndReason(Str(kStrFileNotSent), path, held->Refusal()), true);
            return 1;
        }
        const int answer = mb::ShowMessageBox(WithArgument(Str(kStrDownloadQuestion), path), Str(kStrDownloadCaption),
                                              mb::MbYesNoCancel | mb::MbIconQuestion | mb::MbDefButton2);
        if (answer != mb::IdYes && answer != mb::IdNo) {
            return 1;
        }
        m_link->SetUserPath(path);
        ShowDownloadStarting(path);
        m_link->DownloadUserFile(answer == mb::IdYes ? 1 : 0, held.get());
    }
    UpdateStatus();
    if (!m_link->IsDownloading()) {
        if (m_link->BusyAtStart()) {
            ReportNothingSent(Str(kStrLineBusy), true);
        } else if (!m_link->FileRefusedAtStart().empty()) {
            ReportFileRefused(path);
        } else if (m_link->ProbeUnansweredAtStart()) {
            ReportProbeUnanswered();
        } else if (m_link->LineClosedAtStart()) {
            ReportNothingSent(Str(kStrLineNotOpen), true);
        } else if (m_link->AnnouncementRefusedAtStart()) {
            ReportNothingSent(Str(kStrAnnouncementRefused), true);
        }
    }
    return 1;
}

void CSeldrunView::ShowDownloadStarting(const std::string& path)
{
    // The start waits for the controller's answers to the probe and the announcement on this
    // thread, several seconds on a slow controller: the status line is painted at once, so that
    // it does not go on showing the outcome of the download before.
    if (m_app->m_pStatusPane != nullptr) {
        m_app->m_pStatusPane->setText(QString::fromStdString(WithArgument(Str(kStrDownloadStarting), path)));
        m_app->m_pStatusPane->repaint();
    }
}

void CSeldrunView::ReportFileRefused(const std::string& path)
{
    // The status line says so too: it said before the read that the download is starting.
    ReportNothingSent(WithFileAndReason(Str(kStrFileNotSent), path, m_link->FileRefusedAtStart()), true);
}

void CSeldrunView::ReportProbeUnanswered()
{
    // A network probe has said so in its own box already.
    ReportNothingSent(Str(kStrProbeUnanswered), !m_link->IsNetwork());
}

void CSeldrunView::ReportNothingSent(const std::string& text, bool box)
{
    // The download ended before anything of it was sent: said in the status line, and in a box
    // as a failed transfer is.
    if (m_app->m_pStatusPane != nullptr) {
        m_app->m_pStatusPane->setText(QString::fromStdString(text));
    }
    if (box) {
        mb::ShowMessageBox(text, Str(kStrInfoCaption), mb::MbIconWarning);
    }
}

bool CSeldrunView::OnCommand(int id)
{
    if (RefusedWhileTransferring(id) && WaitForIdleLine([this, id] { OnCommand(id); })) {
        return true;
    }
    if (m_link->IsDownloading() && RefusedWhileTransferring(id)) {
        ShowInfoText(Str(kStrTransferRunning));
        return true;
    }
    const int controllerCommand = ControllerCommandFor(id);
    if (controllerCommand >= 0) {
        m_link->SendCommand(controllerCommand, 0);
        return true;
    }
    switch (id) {
        case kIdUserDownload:
        case kIdUserDownloadFast:
        case kIdSysDownload:
        case kIdSysDownloadFast: {
            const bool system = id == kIdSysDownload || id == kIdSysDownloadFast;
            const std::string path = PickFile(system ? FileKind::SystemBase : FileKind::UserProgram);
            if (path.empty()) {
                return true;
            }
            m_link->SetTargetFlag(id == kIdUserDownloadFast || id == kIdSysDownloadFast ? 1 : 0);
            DownloadFile(path, system ? 1 : 0);
            return true;
        }
        case kIdTouchDownload: {
            const std::string path = PickFile(FileKind::TouchBase);
            if (!path.empty()) {
                m_link->SetTargetFlag(0);
                m_link->SetTouchPath(path);
                m_link->DownloadTouchFile(nullptr);
                UpdateStatus();
                if (!m_link->IsDownloading() && m_link->BusyAtStart()) {
                    ReportNothingSent(Str(kStrLineBusy), true);
                } else if (!m_link->IsDownloading() && !m_link->FileRefusedAtStart().empty()) {
                    ReportFileRefused(path);
                }
            }
            return true;
        }
        case kIdStop:
            m_link->StopTransfer();
            if (const auto stop = m_app->m_buttons.find(kIdStop); stop != m_app->m_buttons.end()) {
                stop->second->EnableButton(0);
            }
            return true;
        case kIdConnect:
        case kIdDisconnect:
            ToggleConnection();
            return true;
        case kCmdSearch:
            m_link->StartBaudSearch(0);
            UpdateStatus();
            return true;
        case kCmdRawSend: {
            const std::string path = PickFile(FileKind::Any);
            if (!path.empty()) {
                m_link->SetTargetFlag(0);
                m_link->SendRawFile(path.c_str());
                if (!m_link->IsDownloading() && m_link->BusyAtStart()) {
                    ReportNothingSent(Str(kStrLineBusy), true);
                } else if (!m_link->IsDownloading() && !m_link->FileRefusedAtStart().empty()) {
                    ReportFileRefused(path);
                }
            }
            return true;
        }
        case kCmdClear:
            ClearMonitor();
            return true;
        case kCmdHex:
            ToggleHex();
            return true;
        case kCmdSettings:
            OnSettings();
            return true;
        case kCmdOpen:
            OpenForViewing();
            return true;
        case kCmdSaveAs:
            SaveBufferAs();
            return true;
        default:
            return false;
    }
}

void CSeldrunView::OpenForViewing()
{
    const std::string path = PickFile(FileKind::Viewing);
    if (path.empty()) {
        return;
    }
    // Read by the file layer's rule for links, a regular file only: a named pipe would hold the
    // window until some program writes into it, a device would never end.
    std::string bytes;
    if (const platform::file::FileResult read = platform::file::ReadFileBytes(path, kMaxViewedFile, bytes); !read) {
        ShowInfoText(read.error == EFBIG ? Str(kStrViewTooLarge)
                                         : WithFileAndReason(Str(kStrOpenFailed), path, read.reason));
        return;
    }
    m_doc->Buffer().Clear();
    m_doc->Buffer().Append(bytes.data(), bytes.size());
    m_linesDropped = false;
    m_startsMidLine = false;
    RedisplayBuffer();
}

void CSeldrunView::SaveBufferAs()
{
    const QString path =
        filePicker ? QString::fromStdString(filePicker(FileKind::Any, "save")) : QFileDialog::getSaveFileName(this);
    if (path.isEmpty()) {
        return;
    }
    // A buffer that begins in the middle of a line is saved from the next line's start.
    const std::vector<char>& data = m_doc->Buffer().Data();
    std::size_t from = 0;
    if (m_startsMidLine) {
        const auto lineBreak = std::find(data.begin(), data.end(), '\n');
        from = lineBreak == data.end() ? data.size() : static_cast<std::size_t>(lineBreak - data.begin()) + 1;
    }
    std::string reason;
    if (!m_doc->Save(path.toStdString(), reason, from)) {
        ShowInfoText(WithArgument(Str(kStrSaveFailed), reason));
        return;
    }
    // The file holds what the display still holds: the status line says how much, and whether
    // the line limit had already cleared older lines away.
    const std::size_t lines = LineCount(data.data() + from, data.size() - from);
    std::string text = WithArgument(WithArgument(Str(kStrLinesSaved), std::to_string(lines)), path.toStdString(), "%2");
    if (m_linesDropped) {
        text += " " + WithArgument(Str(kStrOlderLinesLeft), std::to_string(static_cast<std::uint32_t>(m_maxLine)));
    }
    if (m_app->m_pStatusPane != nullptr) {
        m_app->m_pStatusPane->setText(QString::fromStdString(text));
    }
}

int CSeldrunView::OnHandOver(const std::string& path, int targetFlag,
                             std::optional<monitor::link::ProgramIdentity> identity)
{
    m_waiting.push_back({true, [this, path, targetFlag, identity] { StartHandOver(path, targetFlag, identity); }});
    StartHandOvers();
    return 1;
}

std::size_t CSeldrunView::WaitingHandOvers() const
{
    return static_cast<std::size_t>(
        std::count_if(m_waiting.begin(), m_waiting.end(), [](const Waiting& waiting) { return waiting.handOver; }));
}

bool CSeldrunView::WaitForIdleLine(std::function<void()> action)
{
    if (!m_link->ExchangeUnderWay()) {
        return false;
    }
    // The link waits for the controller and lets the window's events run meanwhile: a command
    // sent now would go between the other's question and its answer.
    m_waiting.push_back({false, std::move(action)});
    m_handOverTimer->start();
    return true;
}

void CSeldrunView::StartHandOvers()
{
    // One at a time: a hand-over that arrives while another asks its question waits for it.
    if (m_startingHandOver) {
        return;
    }
    while (!m_waiting.empty()) {
        const bool handOver = m_waiting.front().handOver;
        // A dialog is open (the settings, a file dialog, a question): the download would run
        // under it, and the dialog's end could cut it. An exchange with the controller waits
        // for its answer: a hand-over's exchange would take that answer, or lose its own. A
        // rate search owns the serial line. What waits goes once none of them holds it back.
        if (QApplication::activeModalWidget() != nullptr || m_link->ExchangeUnderWay() ||
            (handOver && m_link->IsBaudSearching())) {
            m_handOverTimer->start();
            return;
        }
        const std::function<void()> run = std::move(m_waiting.front().run);
        m_waiting.pop_front();
        m_startingHandOver = true;
        run();
        m_startingHandOver = false;
    }
}

int CSeldrunView::StartHandOver(const std::string& path, int targetFlag,
                                std::optional<monitor::link::ProgramIdentity> identity)
{
    if (m_link->IsDownloading()) {
        ShowInfoText(Str(kStrTransferRunning));
        return 0;
    }
    m_link->SetTargetFlag(targetFlag);
    DownloadFile(path, 0, std::make_unique<monitor::link::HeldProgramFile>(path, identity));
    m_doc->SetPathName(path);
    return 1;
}

void CSeldrunView::OnSettings()
{
    CCommSetDlg dialog(this);
    dialog.SetValues(m_record.Port, static_cast<int>(m_record.BaudRate), m_changePgmBaud, m_remoteHost,
                     static_cast<int>(m_record.TcpPort), m_record.LinkType);
    dialog.SetPortPath(m_portPath);
    const bool ok = runSettingsDialog ? runSettingsDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok) {
        return;
    }
    SettingsChoice choice;
    dialog.GetValues(choice.port, choice.rate, choice.rateChange, choice.host, choice.tcpPort, choice.linkType);
    choice.portPath = dialog.PortPath();
    if (m_link->IsDownloading()) {
        // A transfer began while the dialog was open: reconnecting now would cut it. The new
        // settings wait for its end.
        m_pendingSettings = choice;
        SaveDialogSettings();
        ShowInfoText(Str(kStrSettingsAfterTransfer));
        return;
    }
    ApplySettingsChoice(choice);
    SaveDialogSettings();
}

void CSeldrunView::ApplyPendingSettings()
{
    if (!m_pendingSettings) {
        return;
    }
    // The transfer posted its end: its thread is joined before the line changes.
    m_link->StopTransfer();
    const SettingsChoice choice = *m_pendingSettings;
    m_pendingSettings.reset();
    ApplySettingsChoice(choice);
    SaveDialogSettings();
}

void CSeldrunView::ApplySettingsChoice(const SettingsChoice& choice)
{
    const int port = choice.port;
    const int rate = choice.rate;
    const int tcpPort = choice.tcpPort;
    const std::uint8_t linkType = choice.linkType;
    const std::string& portPath = choice.portPath;
    const std::uint8_t oldPort = m_record.Port;
    const std::string oldPortPath = m_portPath;
    const bool linkWasNetwork = m_link->IsNetwork();
    m_record.Port = static_cast<std::uint8_t>(std::clamp(port, 1, 255));
    m_record.TcpPort = static_cast<std::uint32_t>(tcpPort);
    m_record.LinkType = linkType;
    m_changePgmBaud = choice.rateChange;
    m_remoteHost = choice.host;

    if (linkType == monitor::link::kLinkNetwork) {
        // The controller is not asked to change its serial rate over the network: the rate is
        // only kept for a later serial link.
        m_record.BaudRate = static_cast<std::uint32_t>(rate);
        m_link->Disconnect();
        m_link->ApplySettings(&m_record);
        m_link->SetRemoteHost(m_remoteHost);
        ToggleConnection();
        return;
    }
    const bool portChanged = m_record.Port != oldPort || portPath != oldPortPath;
    m_portPath = portPath;
    m_link->SetPortPath(m_portPath);
    if (portChanged) {
        m_link->ApplySettings(&m_record);
        if (!ToggleConnection() || !m_link->IsConnected()) {
            m_record.Port = oldPort;
            m_portPath = oldPortPath;
            m_link->SetPortPath(m_portPath);
            m_link->ApplySettings(&m_record);
            UpdateStatus();
            return;
        }
    }
    const auto newRate = static_cast<std::uint32_t>(rate);
    if (m_changePgmBaud && newRate != m_record.BaudRate && !linkWasNetwork) {
        if (m_link->ChangeBaud(newRate)) {
            m_record.BaudRate = newRate;
        }
    } else {
        m_record.BaudRate = newRate;
    }
    m_link->Disconnect();
    m_link->ApplySettings(&m_record);
    ToggleConnection();
}

}  // namespace monitor::ui
