// The Text Setting dialog that a double click on a button opens takes a paste from the clipboard
// as typed text, and a paste from a clipboard that offers nothing (nothing copied yet in the
// session, or the program that copied has quit) leaves its text as it was.

#include "pages/designer/EditDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace pages::designer::testing {

namespace {

class TextBoxPasteTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        ResetEditState();
        InstallDefaultEditDialogs();
        OpenFixture();
        view = Activate(0);
    }

    void TearDown() override
    {
        EditDialogs() = EditDialogHooks{};
        QGuiApplication::clipboard()->clear();
        ResetEditState();
        DesignerTest::TearDown();
    }

    // Runs `drive` on the Text Setting dialog once it is open.
    static void WhenDialogOpens(const std::function<void(CButtonTextDlg&)>& drive)
    {
        QTimer::singleShot(0, [drive] {
            auto* dialog = dynamic_cast<CButtonTextDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                WhenDialogOpens(drive);
                return;
            }
            drive(*dialog);
        });
    }

    CPaldrinView* view = nullptr;
    testsupport::MessageBoxScript boxes;
};

TEST_F(TextBoxPasteTest, TheButtonTextSurvivesAnEmptyClipboardAndTakesText)
{
    Control(3).SetText("Far");
    std::vector<std::string> seen;
    WhenDialogOpens([&seen](CButtonTextDlg& dialog) {
        QPlainTextEdit* edit = dialog.Edit();
        QTest::mouseClick(edit->viewport(), Qt::LeftButton);
        edit->moveCursor(QTextCursor::End);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } pastes[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
        for (const auto& paste : pastes) {
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            QTest::keyClick(edit, paste.key, paste.modifiers);
            seen.push_back(edit->toPlainText().toStdString());
        }
        for (const auto& paste : pastes) {
            QGuiApplication::clipboard()->setText(QStringLiteral(" side"));
            QTest::keyClick(edit, paste.key, paste.modifiers);
            seen.push_back(edit->toPlainText().toStdString());
        }
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(310, 190));
    EXPECT_EQ(seen, (std::vector<std::string>{"Far", "Far", "Far side", "Far side side"}));
    EXPECT_EQ(Control(3).GetText(), "Far side side");
}

}  // namespace

}  // namespace pages::designer::testing
