// The header dialog's "Common" box takes a paste from the clipboard as typed text, and a paste
// from a clipboard that offers nothing (nothing copied yet in the session, or the program that
// copied has quit) leaves it as it was.

#include "GorvathWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

namespace gorvathtest {
namespace {

TEST(CommentBoxTest, NewHeaderCommonSurvivesAnEmptyClipboardAndTakesText)
{
    GorvathWindow window;
    window.Click("mNew");
    ircodes::ui::TfrmHeader& header = window.form->HeaderDialog();
    ASSERT_TRUE(header.isVisible());
    GorvathWindow::Type(header.edMfgName, "Maker");
    GorvathWindow::Type(header.edDeviceName, "TV");
    GorvathWindow::Type(header.edModel, "M1");
    QTest::mouseClick(header.meCommon->viewport(), Qt::LeftButton);
    QTest::keyClicks(header.meCommon, QStringLiteral("note"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } pastes[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
    std::vector<std::string> seen;
    for (const auto& paste : pastes) {
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(header.meCommon, paste.key, paste.modifiers);
        seen.push_back(header.meCommon->toPlainText().toStdString());
    }
    for (const auto& paste : pastes) {
        QGuiApplication::clipboard()->setText(QStringLiteral(" pasted"));
        QTest::keyClick(header.meCommon, paste.key, paste.modifiers);
        seen.push_back(header.meCommon->toPlainText().toStdString());
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"note", "note", "note pasted", "note pasted pasted"}));
    GorvathWindow::ClickOk(header);
    EXPECT_FALSE(header.isVisible());
    EXPECT_EQ(window.form->Device().Header.Common, "note pasted pasted");
}

}  // namespace
}  // namespace gorvathtest
