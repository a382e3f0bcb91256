#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// Message-box flags and results, with the numeric values the programs were written
// against (the model passes and compares plain numbers such as 16, 36 and 6).

// Button sets (low four bits).
inline constexpr unsigned MbOk = 0x0;
inline constexpr unsigned MbOkCancel = 0x1;
inline constexpr unsigned MbAbortRetryIgnore = 0x2;
inline constexpr unsigned MbYesNoCancel = 0x3;
inline constexpr unsigned MbYesNo = 0x4;
inline constexpr unsigned MbRetryCancel = 0x5;
// Yes and Cancel: a question whose only way back is Cancel (no "No" that would mean something else).
inline constexpr unsigned MbYesCancel = 0x6;
inline constexpr unsigned MbTypeMask = 0xF;

// Icons.
inline constexpr unsigned MbIconHand = 0x10;
inline constexpr unsigned MbIconError = 0x10;
inline constexpr unsigned MbIconStop = 0x10;
inline constexpr unsigned MbIconQuestion = 0x20;
inline constexpr unsigned MbIconExclamation = 0x30;
inline constexpr unsigned MbIconWarning = 0x30;
inline constexpr unsigned MbIconAsterisk = 0x40;
inline constexpr unsigned MbIconInformation = 0x40;
inline constexpr unsigned MbIconMask = 0xF0;

// Which button is the default one (the first when none is named).
inline constexpr unsigned MbDefButton1 = 0x000;
inline constexpr unsigned MbDefButton2 = 0x100;
inline constexpr unsigned MbDefButton3 = 0x200;
inline constexpr unsigned MbDefMask = 0xF00;

// Results: the button that was pressed.
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

enum class MessageBoxIcon { None, Error, Question, Warning, Information };

// What a set of flags asks for, independent of any toolkit.
struct MessageBoxLayout {
    std::vector<int> buttons;  // result codes, in the order the buttons are shown
    int defaultButton = IdOk;  // result of Enter
    int escapeButton = IdOk;   // result of Escape or of closing the box
    MessageBoxIcon icon = MessageBoxIcon::None;

    bool HasButton(int id) const;
};

// Buttons, default, escape and icon for the flags. An unknown button set is shown as a
// single OK button; a default-button bit naming a button the set lacks selects the first.
// Escape answers Cancel when the box has one, else No, else the only button (OK), and
// Abort for Abort/Retry/Ignore.
MessageBoxLayout MessageBoxLayoutFor(unsigned flags);

// One way of showing message boxes: the Qt dialog, a test script, a probe...
class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;

    // Shows the box and returns the pressed button (IdOk, IdYes, ...).
    virtual int Show(const std::string& text, const std::string& caption, unsigned flags) = 0;

    // Shows a box that lists lines between a head and a tail (see ShowMessageBoxWithList). By
    // default the box is shown as the one text JoinMessageBoxList makes of them with `lineBreak`,
    // so that a handler that does not lay out lists sees the same text a plain box of them would
    // have.
    virtual int ShowList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                         const std::string& caption, unsigned flags, const std::string& lineBreak);

    // True when Show must run on the GUI thread; calls from other threads are then carried
    // there and wait for the answer. A handler that touches no widget and is thread-safe
    // (a test script) returns false and is called on the caller's thread.
    virtual bool RunsOnGuiThread() const { return true; }
};

// Shows a message box through the installed handler and returns the pressed button. Text
// and caption are UTF-8. Without an installed handler the widget handler (the Qt dialog, see
// SetWidgetMessageBoxHandler) is used when a QApplication exists; otherwise nothing is shown,
// the box is written to stderr and the default button is returned. Callable from any thread; a worker thread waits while the GUI
// thread shows the box, so the GUI thread must not block waiting for that worker.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);

// The line break between the parts of a list box's one text: CR LF, as most boxes of the programs
// write their lines. A box whose text has always used plain line feeds passes "\n" instead, so
// that its text stays what it was.
inline constexpr const char* kMessageBoxLineBreak = "\r\n";

// A box that lists lines, one an item (pictures that could not be saved, say), between a head and
// a tail that follows the list (empty: none). The Qt dialog shows the lines in a scrolling area of
// bounded height, so that however many there are the box stays within the screen and its tail and
// buttons can be seen. Otherwise as ShowMessageBox with the text JoinMessageBoxList gives.
int ShowMessageBoxWithList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                           const std::string& caption, unsigned flags,
                           const std::string& lineBreak = kMessageBoxLineBreak);

// The one text of such a box: the head, each line after a line break, and the tail after a line
// break unless it is empty.
std::string JoinMessageBoxList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                               const std::string& lineBreak = kMessageBoxLineBreak);

// The handler ShowMessageBox uses without an installed one while a QApplication exists. The
// widget layer sets the Qt dialog here (UseQtMessageBoxes in MessageBoxQt.h), so this library
// links no widgets; until it is set such boxes are written to stderr.
void SetWidgetMessageBoxHandler(std::shared_ptr<MessageBoxHandler> handler);

// What a box does that is shown while no handler is installed, in a test. With a reporter set,
// such a box is shown to nobody: the reporter gets "unexpected message box [caption]: text" at
// once and the box answers its escape button (Cancel, else No, else OK). The test programs set
// one that fails the running test, so that a box the test did not script fails it with the
// box's text instead of waiting headless for an answer that never comes. An empty reporter (the
// programs' case) shows the box as described at ShowMessageBox. Returns the reporter set before.
using UnscriptedBoxReporter = std::function<void(const std::string& message)>;
UnscriptedBoxReporter SetUnscriptedMessageBoxReporter(UnscriptedBoxReporter reporter);

// Restores the handler that was installed before, when it goes out of scope.
class [[nodiscard]] MessageBoxHandlerGuard {
public:
    MessageBoxHandlerGuard() = default;
    explicit MessageBoxHandlerGuard(std::shared_ptr<MessageBoxHandler> previous);
    MessageBoxHandlerGuard(MessageBoxHandlerGuard&& other) noexcept;
    MessageBoxHandlerGuard& operator=(MessageBoxHandlerGuard&& other) noexcept;
    MessageBoxHandlerGuard(const MessageBoxHandlerGuard&) = delete;
    MessageBoxHandlerGuard& operator=(const MessageBoxHandlerGuard&) = delete;
    ~MessageBoxHandlerGuard();

    // Puts the previous handler back now instead of at destruction.
    void Restore();

private:
    std::shared_ptr<MessageBoxHandler> m_previous;
    bool m_active = false;
};

// Installs a handler (null: back to the built-in behaviour) until the guard goes away.
MessageBoxHandlerGuard InstallMessageBoxHandler(std::shared_ptr<MessageBoxHandler> handler);

// The installed handler, or null when the built-in behaviour is in use.
std::shared_ptr<MessageBoxHandler> CurrentMessageBoxHandler();

}  // namespace platform::ui
