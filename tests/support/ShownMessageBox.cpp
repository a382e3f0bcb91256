/*
 * Polls for a modal message box from a timer, records its geometry and contents, and dismisses it.
 * ClickOkOnTheShownBox only sets the timer going and returns, so it has to be called before code
 * that blocks on the box, whose event loop then runs the timer. ExpectTheBoxInSight checks the
 * record afterwards, in screen coordinates.
 */
#include "tests/support/ShownMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

// The widget's rectangle on the screen.
QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

}  // namespace

void ClickOkOnTheShownBox(QTimer& look, SeenMessageBox& seen, const QString& tailEnd)
{
    // Shared with the lambda, which runs after this function has returned.
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&look, elapsed, &seen, tailEnd] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Another kind of modal widget casts to null and counts as no box. After ten seconds a box
        // that is still hidden is recorded and dismissed too.
        if ((box == nullptr || !box->isVisible()) && elapsed->elapsed() < 10000) {
            return;
        }
        // Stopped first, so that events handled during the click cannot start a second look.
        look.stop();
        if (box == nullptr) {
            return;
        }
        seen.found = true;
        seen.available = box->screen()->availableGeometry();
        seen.frame = box->frameGeometry();
        seen.head = box->text();
        if (auto* list = box->findChild<QPlainTextEdit*>(); list != nullptr && list->isVisible()) {
            seen.lines = list->toPlainText().split(QLatin1Char('\n'));
            // A range above zero means the text does not fit the view.
            seen.listScrolls = list->verticalScrollBar()->maximum() > 0;
            seen.listScrollsSideways = list->horizontalScrollBar()->maximum() > 0;
        }
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Any text ends with the empty one, so an empty `tailEnd` is ruled out first. Of
            // several matches the last is kept.
            if (!tailEnd.isEmpty() && label->isVisible() && label->text().endsWith(tailEnd)) {
                seen.tail = GlobalRect(*label);
            }
        }
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok != nullptr && ok->isVisible()) {
            seen.ok = GlobalRect(*ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->reject();
        }
    });
    look.start();
}

void ExpectTheBoxInSight(const SeenMessageBox& seen, bool withTail)
{
    // Ends this function only; the calling test goes on.
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.available.contains(seen.frame))
        << "box " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x" << seen.frame.height()
        << ", screen " << seen.available.x() << "," << seen.available.y() << " " << seen.available.width() << "x"
        << seen.available.height();
    if (withTail) {
        EXPECT_FALSE(seen.tail.isEmpty());
        EXPECT_TRUE(seen.available.contains(seen.tail));
        EXPECT_TRUE(seen.frame.contains(seen.tail));
    }
    EXPECT_FALSE(seen.ok.isEmpty());
    EXPECT_TRUE(seen.available.contains(seen.ok));
    EXPECT_TRUE(seen.frame.contains(seen.ok));
}

}  // namespace testsupport
