#pragma once

// A look at a message box the real Qt dialog shows, the way the user sees it on the screen: for
// tests of where a box stands and what of it is in sight.

#include <QRect>
#include <QString>
#include <QStringList>

class QTimer;

namespace testsupport {

// What a box looked like on the screen when it was found.
struct SeenMessageBox {
    bool found = false;
    QRect available;    // the screen's available geometry
    QRect frame;        // the box's frame
    QString head;       // the box's text
    QStringList lines;  // what its scrolling list holds, one entry a line (none without a list)
    bool listScrolls = false;
    // Whether a line of the list is wider than its area, which then scrolls sideways.
    bool listScrollsSideways = false;
    QRect tail;  // the visible label that ends with the text looked for, empty if none
    QRect ok;    // the OK button, when visible
};

// Through `look`, looks for the modal message box once it is up, records it in `seen` (the label
// ending with `tailEnd` as its tail) and clicks its OK button. Gives up after ten seconds, closing
// any box still open, so that a fault cannot hang the test. `look` and `seen` must outlive the box.
void ClickOkOnTheShownBox(QTimer& look, SeenMessageBox& seen, const QString& tailEnd);

// The box that was seen stands within the screen's available area, and so do its OK button and,
// when `withTail`, its tail, both inside the box.
void ExpectTheBoxInSight(const SeenMessageBox& seen, bool withTail);

}  // namespace testsupport
