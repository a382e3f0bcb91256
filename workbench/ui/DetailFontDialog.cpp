/*
 * Builds the font dialog and converts between its two fields and a TProjectFont. SetProjectFont
 * keeps the whole font in m_Font and fills the fields; ProjectFont copies m_Font and replaces only
 * name and size, so the other settings come back unchanged.
 */
#include "workbench/ui/DetailFontDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TDetailFontDialog::TDetailFontDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDlg"));
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    FontName = new QFontComboBox(this);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontSize = new QSpinBox(this);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    // The spin box clamps what it is given: a font of size 0 is shown as 1, and ProjectFont then
    // returns 1.
    FontSize->setRange(1, 72);
    fields->addRow(QStringLiteral("&Font:"), FontName);
    fields->addRow(QStringLiteral("&Size:"), FontSize);
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(QDialogButtonBox::Ok);
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnApply = buttons->addButton(QDialogButtonBox::Apply);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    layout->addWidget(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // The handler is optional, and calling an empty std::function would throw.
        if (OnApply) {
            OnApply();
        }
    });
}

void TDetailFontDialog::SetProjectFont(const TProjectFont& font)
{
    m_Font = font;
    // An empty name stands for the application's font. ProjectFont then returns the family shown
    // in the box, not the empty name.
    FontName->setCurrentFont(
        QFont(font.Name.empty() ? QApplication::font().family() : QString::fromStdString(font.Name)));
    FontSize->setValue(font.Size);
}

TProjectFont TDetailFontDialog::ProjectFont() const
{
    TProjectFont font = m_Font;
    font.Name = FontName->currentFont().family().toStdString();
    font.Size = FontSize->value();
    return font;
}
