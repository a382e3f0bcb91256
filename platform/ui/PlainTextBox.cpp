/*
 * Puts one check before the base class's paste and drop handling, in the query as well as in the
 * insertion.
 */
#include "platform/ui/PlainTextBox.h"

#include <QMimeData>

namespace platform::ui {

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainTextBox::OffersData(const QMimeData* source)
{
    return source != nullptr && !source->formats().isEmpty();
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return OffersData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    // Does not rely on canInsertFromMimeData having been asked first.
    if (!OffersData(source)) {
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace platform::ui
