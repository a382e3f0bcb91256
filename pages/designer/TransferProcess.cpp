/*
 * Runs one outside program without blocking: Start launches it beside a timer, and the process and
 * timer signals fill in a single outcome that Finish hands to the callback. A normal end, a failed
 * start and a time-out can each arrive, so the finished flag lets only the first one report. Stop
 * sets that same flag, which silences the callback for good.
 */
#include "pages/designer/TransferProcess.h"

#include <utility>

namespace pages::designer {

namespace {

// Keeps the head of the stream and drops the rest: with 65530 bytes held, a chunk of 20 adds only
// 6.
void AppendBounded(std::string& text, const QByteArray& bytes)
{
    const auto room = static_cast<qsizetype>(kMaxToolOutput) - static_cast<qsizetype>(text.size());
    if (room > 0) {
        text.append(bytes.constData(), static_cast<std::size_t>(std::min(room, bytes.size())));
    }
}

// Trailing blanks and line ends are skipped first, so "one\r\ntwo \r\n" gives "two"; text made
// only of them gives an empty string.
std::string LastLine(const std::string& text)
{
    std::size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos) {
        return {};
    }
    const std::size_t start = text.find_last_of("\r\n", end);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return text.substr(from, end + 1 - from);
}

}  // namespace

std::string ToolOutcome::Reason(const std::string& what) const
{
    if (!started) {
        return what + " could not be started: " + startError;
    }
    if (timedOut) {
        return what + " did not finish in time and was stopped";
    }
    // Error output wins; standard output is consulted only when it has no usable line.
    std::string line = LastLine(errors);
    if (line.empty()) {
        line = LastLine(output);
    }
    if (crashed) {
        return what + " ended abnormally" + (line.empty() ? std::string() : ": " + line);
    }
    if (!line.empty()) {
        return line;
    }
    return what + " failed with exit code " + std::to_string(exitCode);
}

ToolRun::ToolRun(QString program, QStringList arguments, QString workingFolder, QProcessEnvironment environment,
                 int timeoutMs, std::function<void(const ToolOutcome&)> done, QObject* parent)
    : QObject(parent), m_done(std::move(done)), m_timeoutMs(timeoutMs)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(workingFolder);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_timeout.setSingleShot(true);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ToolRun::ReadOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ToolRun::ReadOutput);
    connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        ReadOutput();
        m_outcome.exitCode = exitCode;
        m_outcome.crashed = status != QProcess::NormalExit;
        Finish();
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            m_outcome.started = false;
            m_outcome.startError = m_process.errorString().toStdString();
            Finish();
        }
    });
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_finished) {
            return;
        }
        m_outcome.timedOut = true;
        // Disconnected before the kill, or the finished signal raised during the wait would report
        // the killed program as crashed.
        m_process.disconnect(this);
        m_process.kill();
        m_process.waitForFinished(5000);
        Finish();
    });
}

ToolRun::~ToolRun()
{
    Stop();
}

void ToolRun::Start()
{
    // Set before the launch, because a failed start may be signalled from inside start() and must
    // be able to reset it. The timer also runs first, so that Finish can stop it.
    m_outcome.started = true;
    m_timeout.start(m_timeoutMs);
    m_process.start();
}

void ToolRun::Stop()
{
    // Raised first so that no later path reaches the callback. The wait can hold the caller for up
    // to five seconds.
    m_finished = true;
    m_timeout.stop();
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void ToolRun::ReadOutput()
{
    AppendBounded(m_outcome.output, m_process.readAllStandardOutput());
    AppendBounded(m_outcome.errors, m_process.readAllStandardError());
}

void ToolRun::Finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_timeout.stop();
    // The callback may delete this object: take what it needs first.
    auto done = std::move(m_done);
    const ToolOutcome outcome = m_outcome;
    if (done) {
        done(outcome);
    }
}

}  // namespace pages::designer
