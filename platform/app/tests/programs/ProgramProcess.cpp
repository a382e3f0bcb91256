#include "platform/app/tests/programs/ProgramProcess.h"

#include <QProcess>

namespace programtests {

ProgramRun RunProgram(const QString& program, const QStringList& arguments, bool startCheck, const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The sanitizer build's leak check is for the tests, not for the system libraries Qt loads.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    if (startCheck) {
        environment.insert(QStringLiteral("ROOMCONTROL_START_CHECK"), QStringLiteral("1"));
    } else {
        environment.remove(QStringLiteral("ROOMCONTROL_START_CHECK"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, arguments);
    ProgramRun run;
    // A limit for a program that hangs, not a measure: a start takes a second or two.
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
    } else {
        run.finished = process.exitStatus() == QProcess::NormalExit;
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace programtests
