#pragma once

// Small helpers the workbench's dialogs share: texts between the model and Qt, the string table,
// repainting a symbol's detail window and opening a dialog modally through the main window.

#include <QIcon>
#include <QString>

#include <string>

class CLogicModule_T;
class QAbstractButton;
class QDialog;
class QKeyEvent;
class QSize;
class QWidget;

// The model's texts are UTF-8.
inline QString ToQ(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string FromQ(const QString& text)
{
    return text.toStdString();
}
// The text without leading and trailing blanks.
std::string TrimmedText(const QString& text);

// A text of the program's string table.
QString TableText(int number);
// A text of the project-file and infrared-library strings (added to the table on first use).
std::string LibraryText(int number);
// The numbers of LibraryText the dialogs use.
inline constexpr int kStrLibrarySelectDir = 141;
inline constexpr int kStrLibraryCloseProject = 143;

// A deletion question: the question of the string table followed, on a line of its own, by the
// caption of the item it is about.
std::string DeletionQuestion(int stringNumber, const std::string& caption);

// Repaints the symbol's detail window when it has one.
void RepaintDetailForm(const CLogicModule_T* symbol);

// A dialog laid out for a size in pixels shows its whole texts at the desktop's font: its minimum
// is what its layout needs, never below `minimum`, and it is made at least as large as `size` and
// that minimum.
void FitDialogToTexts(QWidget& dialog, const QSize& minimum, const QSize& size);

// Shows the dialog modally through the main window's modal runner (exec without a main window).
int RunDialogModal(QDialog& dialog);

// The keys of the dialogs with an OK and a Cancel button: Escape clicks Cancel, Enter and Return
// click OK. False for any other key, which the dialog handles as usual.
bool ClickForDialogKey(const QKeyEvent& event, QAbstractButton& ok, QAbstractButton& cancel);

// The picture of the main window's DeviceImageList at the index; an empty icon for none.
QIcon DeviceImageIcon(int index);

// The item data role under which the dialogs' lists keep an item's image index.
inline constexpr int kImageIndexRole = 0x0101;
// ... and its model object.
inline constexpr int kObjectRole = 0x0102;
