#pragma once

// Running an outside program for the transfer dialog (adb, the packer): started directly with
// an argument list, never through a shell, watched without blocking the window, and stopped
// when it runs past its time-out.

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>

namespace pages::designer {

struct ToolOutcome {
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
    std::string output;  // standard output, at most kMaxToolOutput bytes
    std::string errors;  // standard error, at most kMaxToolOutput bytes
    std::string startError;

    bool Succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
    // One line saying why the run failed: the program's last line of error output (or of its
    // output), else the exit code, the time-out or the reason it could not start.
    std::string Reason(const std::string& what) const;
};

inline constexpr qsizetype kMaxToolOutput = 64 * 1024;

// One run of one program. `done` is called once, on the GUI thread, when the program has
// ended, could not start, or was stopped at the time-out. Destroying the object stops the
// program and never calls `done`.
class ToolRun : public QObject {
    Q_OBJECT
public:
    ToolRun(QString program, QStringList arguments, QString workingFolder, QProcessEnvironment environment,
            int timeoutMs, std::function<void(const ToolOutcome&)> done, QObject* parent = nullptr);
    ~ToolRun() override;

    void Start();
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    // Stops the program; `done` is not called.
    void Stop();

private:
    void ReadOutput();
    void Finish();

    QProcess m_process;
    QTimer m_timeout;
    std::function<void(const ToolOutcome&)> m_done;
    ToolOutcome m_outcome;
    int m_timeoutMs;
    bool m_finished = false;
};

}  // namespace pages::designer
