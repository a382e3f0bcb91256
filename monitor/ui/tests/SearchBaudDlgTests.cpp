// The rate-search dialog, headless.
#include "monitor/ui/CSearchBaudDlg.h"

#include "monitor/link/LinkSink.h"
#include "tests/support/GuiApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using monitor::ui::CSearchBaudDlg;

namespace {

// Stands in for the view and keeps what the dialog posts, in order. Work meant for the owner's
// thread runs at once in the caller, so no event loop is needed for it.
class RecordingSink : public monitor::link::LinkSink {
public:
    void Post(unsigned wParam, std::intptr_t lParam) override { posts.emplace_back(wParam, lParam); }
    void RunOnOwnerThread(std::function<void()> work) override { work(); }
    void StatusChanged() override {}
    std::vector<std::pair<unsigned, std::intptr_t>> posts;
};

class SearchBaudDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        m_parentWindow = std::make_unique<QWidget>();
        // The dialog is centred over this window at the first rate, so the window gets its size
        // and is shown beforehand.
        m_parentWindow->resize(800, 600);
        m_parentWindow->show();
        m_dialog = new CSearchBaudDlg(m_parentWindow.get(), &m_sink);
        m_dialog->Create();
    }

    std::unique_ptr<QWidget> m_parentWindow;
    RecordingSink m_sink;
    CSearchBaudDlg* m_dialog = nullptr;  // owned by m_parentWindow
};

}  // namespace

TEST_F(SearchBaudDlg, CreatedHiddenAndShownByTheFirstRate)
{
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->IsShown());
    m_dialog->ShowSearchRate(9600);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_EQ(m_dialog->StaticControl()->Text(), "Searching at 9600 Baud ...");
    const QPoint centre = m_dialog->geometry().center();
    // Two pixels are allowed because halving odd sizes rounds.
    EXPECT_NEAR(centre.x(), m_parentWindow->geometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), m_parentWindow->geometry().center().y(), 2);

    // Moved off centre first, so that a second centring by the next rate would be noticed.
    m_dialog->move(10, 10);
    m_dialog->ShowSearchRate(14400);
    EXPECT_EQ(m_dialog->StaticControl()->Text(), "Searching at 14400 Baud ...");
    EXPECT_EQ(m_dialog->Rate(), 14400u);
    EXPECT_EQ(m_dialog->pos(), QPoint(10, 10)) << "later rates only repaint";

    m_dialog->HideSearch();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->IsShown());
    // Hiding makes the next rate count as a first one again, so it opens the dialog and does not
    // merely change the text.
    m_dialog->ShowSearchRate(300);
    EXPECT_TRUE(m_dialog->isVisible()) << "shown again after a hide";
}

TEST(SearchBaudDlgPlace, OwnedByTheViewItOpensCentredOverTheMainWindow)
{
    testsupport::EnsureGuiApplication();
    // The main window away from the screen's corner, the view a child below its bar.
    QWidget frame;
    frame.setGeometry(300, 200, 560, 480);
    auto* view = new QWidget(&frame);
    // The view's centre is at 60 + 190 = 250 inside the frame and the frame's own at 240. The 10
    // pixels between them exceed the tolerance of 2, so centring over the view would fail.
    view->setGeometry(0, 60, 560, 380);
    frame.show();
    RecordingSink sink;
    auto* dialog = new CSearchBaudDlg(view, &sink);  // owned by the view
    dialog->Create();
    dialog->ShowSearchRate(9600);
    const QPoint centre = dialog->frameGeometry().center();
    EXPECT_NEAR(centre.x(), frame.frameGeometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), frame.frameGeometry().center().y(), 2);
}

TEST_F(SearchBaudDlg, TextBlinksRedAndBlueEvery200Ms)
{
    EXPECT_EQ(m_dialog->TextColor(), monitor::ui::SearchRed());
    m_dialog->ToggleColor();
    EXPECT_EQ(m_dialog->TextColor(), monitor::ui::SearchBlue());
    // The label must take the new colour along with the dialog, since the label is what draws the
    // text.
    EXPECT_EQ(m_dialog->StaticControl()->Color(), monitor::ui::SearchBlue());
    m_dialog->ToggleColor();
    EXPECT_EQ(m_dialog->TextColor(), monitor::ui::SearchRed());
    // The timer blinks also while the dialog is hidden.
    const QColor before = m_dialog->TextColor();
    QElapsedTimer waited;
    waited.start();
    // The timer fires only while events are processed. The limit of 5 seconds is far above the
    // blink period, so a slow machine does not fail, and a timer that never fires ends the loop.
    while (m_dialog->TextColor() == before && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The loop also ends when time runs out, so the change itself is checked here.
    EXPECT_NE(m_dialog->TextColor(), before);
}

TEST_F(SearchBaudDlg, StopPostsToTheViewAndHides)
{
    m_dialog->ShowSearchRate(9600);
    m_dialog->StopButton()->click();
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(m_sink.posts.size(), 1u);
    EXPECT_EQ(m_sink.posts[0], std::make_pair(monitor::link::kPostStopSearch, std::intptr_t{0}));
    // The dialog hides itself on the click, without waiting for the view to act on the message.
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(SearchBaudDlg, FontIsItalicAndSizedToTheControl)
{
    m_dialog->ShowSearchRate(115200);
    auto* label = m_dialog->StaticControl();
    // The font is worked out from the label's current size, so the label is resized before the
    // font is read: a height of 30 gives 28 pixels.
    label->resize(300, 30);
    const QFont font = label->TextFont();
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.pixelSize(), 28);
    // The text fills about the control's width.
    const int textWidth = QFontMetrics(font).horizontalAdvance(label->Text());
    // The limits are half and one and a half times the width of 300, because the width of the same
    // text varies with the fonts installed.
    EXPECT_GT(textWidth, 150);
    EXPECT_LT(textWidth, 450);
}
