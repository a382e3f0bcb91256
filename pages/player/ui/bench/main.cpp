// tobrel_bench: how much the player adds to what the machine must do anyway.
//
// 1. Press to packet: the time from delivering a press to the real view until the kernel
//    received the first datagram at a UDP listener on 127.0.0.1 (the listener's receive stamp,
//    so the listener thread's wake-up is not counted), against the same time for a bare send (a
//    POCO datagram socket opened, nine bytes sent, closed). Minimum and median of each, and their
//    ratios. Target: the median at most 3x.
// 2. Page display: showing a page of 300 buttons and bars with ShowPage and painting the view,
//    against painting the same controls straight onto a QImage of the same size. Target: at
//    most 1.5x.
// Prints the figures and their ratios; the exit status does not depend on them.

#include "pages/player/CommandPacket.h"
#include "pages/player/PlayerProject.h"
#include "pages/player/PlayerSettings.h"
#include "pages/player/tests/UdpListener.h"
#include "pages/player/ui/CMainFrame.h"
#include "pages/player/ui/CTobrelView.h"
#include "platform/ui/QtCanvas.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace pages::player;

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Minimum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double Ratio(double value, double reference)
{
    return reference > 0 ? value / reference : 0.0;
}

using StampClock = testing::UdpListener::Clock;

// Microseconds from `start` until the kernel received datagram `index` at the listener; a
// datagram that never came counts as nothing (it is left out).
bool ReceiveDelay(const testing::UdpListener& listener, std::size_t index, StampClock::time_point start,
                  std::vector<double>& into)
{
    if (!listener.WaitFor(index + 1)) {
        return false;
    }
    const auto datagrams = listener.Datagrams();
    into.push_back(std::chrono::duration<double, std::micro>(datagrams.at(index).at - start).count());
    return true;
}

// Runs the event loop until the condition holds or 10 s have passed.
bool SpinUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void SendMouse(QWidget* view, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Arial, 9 points, as the designer writes a button's font.
const std::string kFont =
    "9P///wAAAAAAAAAAAAAAAJABAAAAAACGAAAAAEEAcgBpAGEAbAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

std::string ButtonXml(int i, int x, int y)
{
    return "<Control Name=\"B" + std::to_string(i) + "\" Type=\"DFCButton\" X=\"" + std::to_string(x) + "\" Y=\"" +
           std::to_string(y) + "\" Width=\"60\" Height=\"30\"><Appearance Visible=\"True\" Enable=\"True\" " +
           "Border=\"True\" BorderColor=\"#000080\" BorderType=\"3D\" BtnType=\"Button\"/><Style Font=\"" + kFont +
           "\" Text=\"Key " + std::to_string(i) +
           "\" TextColor=\"#000000\" NormalColor=\"#d1a282\" PressColor=\"#b86d3a\"/>" + "<Event JoinNumber=\"" +
           std::to_string(i + 1) + "\"/></Control>";
}

std::string BarXml(int i, int x, int y)
{
    return "<Control Name=\"P" + std::to_string(i) + "\" Type=\"DFCProgress\" X=\"" + std::to_string(x) + "\" Y=\"" +
           std::to_string(y) +
           "\" Width=\"60\" Height=\"12\"><Appearance Visible=\"True\" Enable=\"True\" Border=\"True\" "
           "BorderColor=\"#000080\"/><Style IsVertical=\"False\" BackgrundColor=\"#ffffff\" "
           "ElapsedColor=\"#00a000\" MaxValue=\"100\" MinValue=\"0\" Percent=\"" +
           std::to_string(i % 100) + "\"/></Control>";
}

// "One": a button for the press figure. "Many": 150 buttons and 150 bars on 1024 x 768.
std::string ProjectXml()
{
    std::string xml =
        "<Project Name=\"Bench\" StartForm=\"One\">"
        "<Object Name=\"One\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">"
        "<Style BackColor=\"#ffffff\"/>" +
        ButtonXml(0, 10, 10) +
        "</Object><Object Name=\"Many\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"1024\" "
        "Height=\"768\"><Style BackColor=\"#ffffff\"/>";
    for (int i = 0; i < 150; ++i) {
        const int column = i % 15;
        const int row = i / 15;
        xml += ButtonXml(i, 4 + column * 68, 4 + row * 74);
        xml += BarXml(i, 4 + column * 68, 40 + row * 74);
    }
    return xml + "</Object></Project>";
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const std::string projectPath = folder.filePath(QStringLiteral("Project.xml")).toStdString();
    std::ofstream(projectPath, std::ios::binary) << ProjectXml();

    testing::UdpListener listener;
    PlayerSettings& settings = GetSettings();
    settings.mode = 1;
    settings.host = "127.0.0.1";
    settings.port = listener.Port();
    constexpr int kPresses = 300;

    // Bare sends.
    std::vector<double> bare;
    const Poco::Net::SocketAddress destination("127.0.0.1", static_cast<Poco::UInt16>(listener.Port()));
    const unsigned char nine[9] = {0xAA, 0x09, 0x01, 0x29, 0x09, 0x28, 0x05, 0x69, 0x55};
    for (int i = 0; i < kPresses; ++i) {
        const std::size_t before = listener.Count();
        const StampClock::time_point start = StampClock::now();
        Poco::Net::DatagramSocket socket(Poco::Net::SocketAddress::IPv4);
        socket.sendTo(nine, 9, destination, 0);
        socket.close();
        ReceiveDelay(listener, before, start, bare);
    }

    // Presses on the real view.
    ui::CMainFrame frame;
    ui::CTobrelView* view = frame.GetView();
    view->LoadProjectReporting(projectPath);
    view->ShowPage(u"One");
    frame.FitToPage(800, 480);
    frame.show();
    SpinUntil([&] { return view->isVisible(); });
    std::vector<double> presses;
    for (int i = 0; i < kPresses; ++i) {
        const std::size_t before = listener.Count();
        const StampClock::time_point start = StampClock::now();
        SendMouse(view, QEvent::MouseButtonPress, {40, 20});
        ReceiveDelay(listener, before, start, presses);
        SendMouse(view, QEvent::MouseButtonRelease, {40, 20});
        SpinUntil([&] { return !view->IsBusy() && listener.Count() >= before + 2; });
    }
    std::printf("press to first datagram received (kernel stamp), %zu of %d presses: minimum %.1f us, median %.1f us\n",
                presses.size(), kPresses, Minimum(presses), Median(presses));
    std::printf("bare send to datagram received (kernel stamp), %zu of %d sends: minimum %.1f us, median %.1f us\n",
                bare.size(), kPresses, Minimum(bare), Median(bare));
    std::printf("press against bare send: minimum ratio %.2f, median ratio %.2f (target: median <= 3)\n",
                Ratio(Minimum(presses), Minimum(bare)), Ratio(Median(presses), Median(bare)));

    // Showing and painting the large page.
    frame.FitToPage(1024, 768);
    SpinUntil([&] { return view->size() == QSize(1024, 768); });
    const ControlList controls = GetControls(GetProject(), u"Many");
    constexpr int kPaints = 60;
    std::vector<double> shown;
    std::vector<double> straight;
    for (int i = 0; i < kPaints; ++i) {
        view->ShowPage(u"One");
        QElapsedTimer timer;
        timer.start();
        view->ShowPage(u"Many");
        view->repaint();
        shown.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        QImage image(view->size(), QImage::Format_RGB32);
        timer.restart();
        {
            platform::ui::QtCanvas canvas(image);
            for (const auto& control : controls) {
                control->Draw(canvas);
            }
        }
        straight.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double shownMedian = Median(shown);
    const double straightMedian = Median(straight);
    std::printf(
        "page of %zu controls shown and painted: median %.3f ms; painted on a picture: median %.3f ms; "
        "ratio %.2f (target <= 1.5)\n",
        controls.size() - 1, shownMedian, straightMedian, straightMedian > 0 ? shownMedian / straightMedian : 0.0);
    return 0;
}
