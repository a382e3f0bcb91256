// The transfer dialog the main frame opens (one that deletes itself once closed) with real message
// boxes, each running its own event loop as it waits for OK: a failure that comes while a box is
// up is told after that box, and the dialog goes only once every box is answered.

#include "pages/designer/Filetransfer.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/SpinUntil.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pages::designer::testing {
namespace {

// The real Qt boxes, through the message-box service: each is recorded with the number of boxes
// still open beneath it when it came up.
class RecordedQtBoxes : public platform::ui::MessageBoxHandler {
public:
    struct Shown {
        std::string text;
        int openBeneath = 0;
    };

    int Show(const std::string& text, const std::string& caption, unsigned flags) override
    {
        shown.push_back({text, m_open});
        ++m_open;
        const int answer = m_qt.Show(text, caption, flags);
        --m_open;
        return answer;
    }

    std::vector<Shown> shown;

private:
    platform::ui::QtMessageBoxHandler m_qt;
    int m_open = 0;
};

// A TCP port of 127.0.0.1 held bound and not listening: a connection to it is refused, and no
// other test can take it meanwhile.
class RefusingPort {
public:
    RefusingPort() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class TransferBoxesTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        folder.MakeFolder("settings");
        // A device online whose forward succeeds.
        WriteProgram("bin/adb",
                     "#!/bin/sh\n"
                     "case \"$1\" in\n"
                     "devices) printf 'List of devices attached\\nemulator-5554\\tdevice\\n\\n';;\n"
                     "esac\n");
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(folder.PathOf("bin")) + ":" + m_oldPath);
        InstallTransferCommand(*frame, app->IniFile());
    }
    void TearDown() override
    {
        DesignerTest::TearDown();
        qputenv("PATH", m_oldPath);
    }

    void WriteProgram(const std::string& relative, const std::string& text)
    {
        const std::string path = folder.WriteFile(relative, text);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

private:
    QByteArray m_oldPath;
};

// The packer fails (a picture of the project it cannot read) while the box about the panel's port,
// on which nothing answers, is still up. That box is answered first, then the packer's failure is
// told, and the dialog closes and goes only after that; Wispel runs on with the project open and
// its unsaved edit kept.
TEST_F(TransferBoxesTest, APackerFailingWhileTheFrameBoxIsUpIsToldAfterItAndTheDialogGoesOnlyThen)
{
    RefusingPort panel;
    ASSERT_NE(panel.Port(), 0);
    ASSERT_TRUE(app->IniFile().WriteStrings({{"Transfer", "LocalPort", std::to_string(panel.Port())}}));
    OpenFixture();
    const std::string projectFile = ProjectXml();
    Control(3).SetRect(310, 185, 370, 245);
    Document(0)->SetModifiedFlag(true);
    // The tool folder beside the program, with a packer that fails at once.
    model::Project().appPath = folder.MakeFolder("app") + "/";
    folder.MakeFolder("app/tool");
    WriteProgram("app/tool/Morvask",
                 "#!/bin/sh\necho 'cannot read Widget_img/DFCButton_Big_2.png: Permission denied' >&2\nexit 1\n");

    auto boxes = std::make_shared<RecordedQtBoxes>();
    const platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(boxes);
    QPointer<Filetransfer> dialog;
    std::vector<bool> dialogThereAtAnswer;
    QElapsedTimer waited;
    waited.start();
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // The first box stays up until the packer has ended, so that its end is handled inside
        // that box's loop.
        if (boxes->shown.size() == 1 && dialog != nullptr && dialog->Busy() && waited.elapsed() < 20000) {
            return;
        }
        dialogThereAtAnswer.push_back(dialog != nullptr);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answerer.start();

    frame->OnTransfer();
    dialog = FindTransferWindow(*frame);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return boxes->shown.size() >= 2 && dialog == nullptr; }, 30000))
        << boxes->shown.size();
    answerer.stop();

    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[0].text, "Connection refused");
    EXPECT_EQ(boxes->shown[1].text,
              "zip package process failed!!!\r\n Dailog is going to close!!!  \r\n"
              "error code: mk_190\r\ncannot read Widget_img/DFCButton_Big_2.png: "
              "Permission denied");
    // One after the other, never one over the other, and the dialog still there at each answer.
    EXPECT_EQ(boxes->shown[0].openBeneath, 0);
    EXPECT_EQ(boxes->shown[1].openBeneath, 0);
    EXPECT_EQ(dialogThereAtAnswer, (std::vector<bool>{true, true}));

    EXPECT_FALSE(frame->transferWindowOpen());
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(frame->DocumentList().size(), 2u);
    EXPECT_TRUE(Document(0)->IsModified());
    EXPECT_EQ(Control(3).GetRect(), R(310, 185, 370, 245));
    EXPECT_EQ(ProjectXml(), projectFile);
    EXPECT_FALSE(folder.Exists("app/tool/Init.ini"));
}

}  // namespace
}  // namespace pages::designer::testing
