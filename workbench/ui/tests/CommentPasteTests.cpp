// The program header's comment box takes a paste from the clipboard as typed text, and a paste
// from a clipboard that offers nothing (nothing copied yet in the session, or the program that
// copied has quit) leaves it as it was.

#include "ProgramViewTestFixture.h"

#include "workbench/ui/HeaderForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

namespace uitest {
namespace {

class CommentPasteTest : public ProgramViewTest {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        ProgramViewTest::TearDown();
    }
};

TEST_F(CommentPasteTest, EditProgramHeadCommentSurvivesAnEmptyClipboardAndTakesText)
{
    form->HeaderDialog = std::make_shared<TQtHeaderDialog>(form.get());
    g_pProject->Header.Comment = "old";
    std::vector<std::string> seen;
    form->SetModalRunner([&seen](QDialog& dialog) {
        auto& header = dynamic_cast<THeaderForm&>(dialog);
        dialog.show();
        QTest::mouseClick(header.MemoComment->viewport(), Qt::LeftButton);
        header.MemoComment->moveCursor(QTextCursor::End);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } pastes[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
        for (const auto& paste : pastes) {
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            QTest::keyClick(header.MemoComment, paste.key, paste.modifiers);
            seen.push_back(header.MemoComment->toPlainText().toStdString());
        }
        for (const auto& paste : pastes) {
            QGuiApplication::clipboard()->setText(QStringLiteral(" pasted"));
            QTest::keyClick(header.MemoComment, paste.key, paste.modifiers);
            seen.push_back(header.MemoComment->toPlainText().toStdString());
        }
        dialog.hide();
        return QDialog::Accepted;
    });
    form->Action("HeaderForm")->setEnabled(true);
    form->Action("HeaderForm")->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"old", "old", "old pasted", "old pasted pasted"}));
    EXPECT_EQ(g_pProject->Header.Comment, "old pasted pasted");
}

}  // namespace
}  // namespace uitest
