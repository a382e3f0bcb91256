/*
 * Provides the designer's single application object, which registers itself when constructed and
 * withdraws on destruction. Program values come from the ini file, while layout and style live in
 * a separate QSettings store that is opened afresh for each access. InitInstance has to run before
 * the version, brand and web address hold anything. Help is started as a watched child process, so
 * its failures can arrive after the call has returned.
 */
#include "pages/designer/CPaldrinApp.h"

#include "pages/designer/DesignerStrings.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/ProjectPaths.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace pages::designer {

namespace {

CPaldrinApp* g_app = nullptr;

constexpr const char* OrganisationName = "RoomControlSuite";
constexpr const char* LayoutApplicationName = "Wispel";

}  // namespace

CPaldrinApp* TheApp()
{
    return g_app;
}

CPaldrinApp::CPaldrinApp(std::string iniPath, QString layoutFile)
    : m_iniFile(std::move(iniPath)), m_layoutFile(std::move(layoutFile))
{
    g_app = this;
}

CPaldrinApp::~CPaldrinApp()
{
    // Only the registered object clears the pointer. If a second instance was constructed later,
    // destroying the first leaves TheApp() pointing at the second.
    if (g_app == this) {
        g_app = nullptr;
    }
}

std::string CPaldrinApp::DefaultIniPath()
{
    // Qt can tell the program's path only once its application object exists. The constructor uses
    // this as its default argument, so the branch depends on which object is created first.
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath().toStdString() + ".ini";
    }
    return model::GetAppPath() + "Wispel.ini";
}

void CPaldrinApp::InitInstance()
{
    m_version = m_iniFile.ReadString("INFO", "Version", "V10.0X");
    m_brand = m_iniFile.ReadString("INFO", "Brand", "Wispel ");
    m_web = m_iniFile.ReadString("INFO", "Web", "");
    // Must follow the Brand read, since it passes on the value just stored.
    model::CDeviceSize::get_instance().AddBrandNames(m_brand);
}

std::unique_ptr<QSettings> CPaldrinApp::LayoutSettings() const
{
    if (!m_layoutFile.isEmpty()) {
        return std::make_unique<QSettings>(m_layoutFile, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QString::fromLatin1(OrganisationName),
                                       QString::fromLatin1(LayoutApplicationName));
}

int CPaldrinApp::ReadLook()
{
    auto settings = LayoutSettings();
    bool ok = false;
    // Text that is no number clears ok, and a number outside 210 to 218, such as 300, fails the
    // range test; both give 215.
    int look = settings->value(QStringLiteral("ApplicationLook"), DefaultLookId).toInt(&ok);
    if (!ok || look < FirstLookId || look > LastLookId) {
        look = DefaultLookId;
    }
    // Tests the stored value, not the corrected one. A stored 212 is returned for this run while
    // the store goes back to 215; a missing key reads as 215 and writes nothing.
    if (settings->value(QStringLiteral("ApplicationLook"), DefaultLookId).toInt() != DefaultLookId) {
        settings->setValue(QStringLiteral("ApplicationLook"), DefaultLookId);
    }
    m_nLook = look;
    return look;
}

void CPaldrinApp::StoreLook(int lookId)
{
    m_nLook = lookId;
    // The temporary QSettings is destroyed at the end of this statement, which writes the change
    // out. The id is not range-checked here; ReadLook does that.
    LayoutSettings()->setValue(QStringLiteral("ApplicationLook"), lookId);
}

std::string CPaldrinApp::WebAddress() const
{
    return m_web;
}

void CPaldrinApp::OpenHelp() const
{
    const std::string path = model::GetAppPath() + "help.pdf";
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::is_regular_file(path, error)) {
        platform::ui::ShowMessageBox(
            (UseChinese() ? "找不到帮助文档：\r\n" : "The help document is missing:\r\n") + path, BoxCaption(),
            platform::ui::MbOk | platform::ui::MbIconWarning);
        return;
    }
    // The desktop's opener ("xdg-open") starts the program the user chose for PDF files and
    // tells by its exit status whether there is one. It may keep running as long as that program
    // does, so it is watched, not waited for.
    const auto cannotShow = [path] {
        // The path is captured by copy because the process handlers call this after OpenHelp has
        // returned.
        platform::ui::ShowMessageBox(
            (UseChinese() ? "无法打开帮助文档：\r\n" : "No program could be started to show the help document:\r\n") +
                path,
            BoxCaption(), platform::ui::MbOk | platform::ui::MbIconWarning);
    };
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        cannotShow();
        return;
    }
    // Not owned by anything: a viewer still open when the designer ends must not be ended with it.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::errorOccurred, process, [process, cannotShow](QProcess::ProcessError error) {
        // QProcess emits no finished signal after a failed start, so the message and the deletion
        // happen here. Other errors, such as a crash, still reach the finished handler, and
        // reporting them here too would show the message twice.
        if (error == QProcess::FailedToStart) {
            cannotShow();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, cannotShow](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             cannotShow();
                         }
                         process->deleteLater();
                     });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Started only after both handlers are connected, so an early failure is not lost. The path is
    // passed as one list item, so spaces in it do not split it.
    process->start(opener, {QString::fromStdString(path)});
}

void CPaldrinApp::OpenWeb() const
{
    const std::string address = WebAddress();
    if (!address.empty()) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
    }
}

void CPaldrinApp::ResetDesignerState()
{
    model::DesignerState& state = model::Designer();
    state.m_zoom = 0.6;
    state.m_joinNumberSetting = false;
    state.m_joinNumberView = false;
    state.m_backgroundPreview = false;
    state.m_exportMode = false;
    state.m_formatBrush = false;
    state.m_textStamp = false;
}

}  // namespace pages::designer
