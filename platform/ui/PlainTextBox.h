#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace platform::ui {

// The suite's editable plain-text box. A paste or a drop takes what the data offers, as a plain
// text box does; data that offers nothing (no data at all, or data without a single format, as
// the clipboard holds when nothing was copied or the program that copied has quit) is ignored,
// and the box stays as it was. The toolkit's own paste reads the first format of such data
// without looking whether there is one.
class PlainTextBox : public QPlainTextEdit {
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

    // Whether `source` offers anything at all to paste or drop.
    static bool OffersData(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace platform::ui
