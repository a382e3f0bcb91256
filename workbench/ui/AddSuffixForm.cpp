/*
 * Lays out a line edit above an OK and a Cancel button and sets their starting texts. The
 * constructor connects nothing.
 */
#include "workbench/ui/AddSuffixForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddSuffixForm::TAddSuffixForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AddSuffixForm"));
    setWindowTitle(QStringLiteral("Enter new signal suffix"));
    resize(259, 100);
    EdtStr = new QLineEdit(QStringLiteral("EdtStr"), this);
    EdtStr->setObjectName(QStringLiteral("EdtStr"));
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // With auto-default off on both buttons, Enter in the edit does not press either of them.
    BtnOK->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EdtStr);
    layout->addLayout(buttons);
}
