#pragma once

#include "platform/ui/MessageBox.h"

#include <QMessageBox>

namespace platform::ui {

// The Qt dialog for a set of message-box flags.
struct QtMessageBoxSetup {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

QtMessageBoxSetup QtMessageBoxSetupFor(unsigned flags);

// Result code (IdOk, IdYes, ...) <-> Qt standard button; unknown values give
// QMessageBox::NoButton and 0.
QMessageBox::StandardButton ToQtButton(int id);
int FromQtButton(QMessageBox::StandardButton button);

// Shows a modal QMessageBox over the active window. Needs a QApplication and the GUI
// thread (ShowMessageBox carries calls from other threads there). Text is shown as plain
// text, never as markup; CR LF line breaks become line breaks. A box with a list shows the
// head as its text, then the lines in a read-only scrolling area (object name
// "messageBoxList") of at most a third of the screen's available height, a line wider than the
// area wrapped in it (never scrolled sideways), then the tail (a label named "messageBoxTail"),
// then the buttons; line breaks that end the head or start the tail are not shown, the list
// stands between them.
class QtMessageBoxHandler : public MessageBoxHandler {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
    int ShowList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                 const std::string& caption, unsigned flags, const std::string& lineBreak) override;
};

// Makes the Qt dialog the box ShowMessageBox shows when no handler is installed and a
// QApplication exists. Programs with windows call it once at start-up.
void UseQtMessageBoxes();

}  // namespace platform::ui
