/*
 * Builds a dialog with one label and an OK button; the caption serves as both window title and
 * label text, and the dialog owns its widgets.
 */
#include "workbench/ui/PlaceholderForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TPlaceholderForm::TPlaceholderForm(const QString& formName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(caption, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
