// The suite's plain-text box: a paste or a drop of data that offers nothing leaves it as it was;
// anything else is pasted as in any plain text box.

#include "platform/ui/PlainTextBox.h"

#include "tests/support/GuiApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::ui::PlainTextBox;

struct PasteKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Both paste tests run through this table, so a shortcut added here is covered by each of them.
const PasteKey kPasteKeys[] = {
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
};

class PlainTextBoxTest : public ::testing::Test {
protected:
    // The application has to exist before the box, as Qt cannot create a widget without one. The
    // cursor is moved because setPlainText leaves it at the start, and the events are handled so
    // that showing and focus take effect before keys are sent.
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        box = std::make_unique<PlainTextBox>();
        box->setPlainText(QStringLiteral("kept"));
        box->moveCursor(QTextCursor::End);
        box->show();
        box->setFocus();
        QApplication::processEvents();
    }
    // The clipboard outlives the fixture; clearing it keeps one test's data out of the next.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Sends the events straight to the viewport, which is where a scrolling text widget receives
    // drags. The data stays the caller's and has to live until this returns.
    void Drop(QMimeData* data)
    {
        // A drag enters the box, moves over it and is let go there.
        const QPoint at = box->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
    }

    std::unique_ptr<PlainTextBox> box;
};

TEST_F(PlainTextBoxTest, APasteFromAClipboardThatOffersNothingLeavesTheBoxAsItWas)
{
    for (const PasteKey& paste : kPasteKeys) {
        SCOPED_TRACE(paste.name);
        // What the clipboard holds when nothing was copied: data without a single format.
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        // Makes sure the clipboard really hands out an object with no formats; otherwise the key
        // press would test a different case.
        ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
        ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
        QTest::keyClick(box.get(), paste.key, paste.modifiers);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("kept"));
        // Four is the length of "kept": the cursor is still at the end where SetUp put it.
        EXPECT_EQ(box->textCursor().position(), 4);
    }
}

TEST_F(PlainTextBoxTest, TextOnTheClipboardIsPastedAtTheCursor)
{
    for (const PasteKey& paste : kPasteKeys) {
        SCOPED_TRACE(paste.name);
        // The box is shared by both shortcuts, so the first one's paste has to be undone before
        // the second.
        box->setPlainText(QStringLiteral("kept"));
        box->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(QStringLiteral(" and pasted\nline"));
        QTest::keyClick(box.get(), paste.key, paste.modifiers);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("kept and pasted\nline"));
    }
}

TEST_F(PlainTextBoxTest, ADropOfDataThatOffersNothingChangesNothingAndTextIsDropped)
{
    EXPECT_FALSE(PlainTextBox::OffersData(nullptr));
    QMimeData empty;
    EXPECT_FALSE(PlainTextBox::OffersData(&empty));
    // The empty drop comes first, while the box still holds exactly "kept".
    Drop(&empty);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("kept"));

    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    EXPECT_TRUE(PlainTextBox::OffersData(&text));
    Drop(&text);
    // Only containment is checked, since where the text lands depends on the drop point and the
    // box's size.
    EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("dropped"))) << box->toPlainText().toStdString();
}

}  // namespace
