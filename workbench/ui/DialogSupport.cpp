/*
 * Carries out the chores that several dialogs share, reaching the main window through the global
 * MainForm. Where that global is null or of another type, the helpers fall back to a plain modal
 * run or an empty icon.
 */
#include "workbench/ui/DialogSupport.h"

#include "platform/ui/StringTable.h"
#include "workbench/config/ProjectFileStrings.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/MainForm.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>

std::string TrimmedText(const QString& text)
{
    return text.trimmed().toStdString();
}

QString TableText(int number)
{
    return ToQ(platform::ui::AppStrings().Get(number));
}

std::string LibraryText(int number)
{
    return ProjectFileText(number);
}

std::string DeletionQuestion(int stringNumber, const std::string& caption)
{
    std::string text = platform::ui::AppStrings().Get(stringNumber);
    if (!caption.empty()) {
        text += "\n\n" + caption;
    }
    return text;
}

void RepaintDetailForm(const CLogicModule_T* symbol)
{
    if (symbol == nullptr) {
        return;
    }
    // The cast yields null both for a symbol without a window and for a form of another type;
    // neither is repainted.
    if (auto* form = dynamic_cast<TChildForm*>(symbol->DetailForm.get())) {
        form->FormPaint();
    }
}

int RunDialogModal(QDialog& dialog)
{
    if (auto* form = dynamic_cast<TMainForm*>(MainForm)) {
        return form->RunModal(dialog);
    }
    return dialog.exec();
}

void FitDialogToTexts(QWidget& dialog, const QSize& minimum, const QSize& size)
{
    // With minimum 300x100, layout need 320x120 and size 343x95, the minimum becomes 320x120 and
    // the dialog at least 343x120. A dialog that is already larger is not shrunk.
    QSize needed = minimum;
    if (QLayout* layout = dialog.layout()) {
        layout->activate();
        needed = needed.expandedTo(layout->totalMinimumSize());
    }
    dialog.setMinimumSize(needed);
    dialog.resize(dialog.size().expandedTo(size).expandedTo(needed));
}

QIcon DeviceImageIcon(int index)
{
    if (MainForm == nullptr || index < 0) {
        return QIcon();
    }
    if (const QImage* image = MainForm->DeviceImageList.Image(index)) {
        return QIcon(QPixmap::fromImage(*image));
    }
    return QIcon();
}

// True means the key is used up, even if the button is disabled and the click has no effect.
bool ClickForDialogKey(const QKeyEvent& event, QAbstractButton& ok, QAbstractButton& cancel)
{
    if (event.key() == Qt::Key_Escape) {
        cancel.click();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        ok.click();
        return true;
    }
    return false;
}
