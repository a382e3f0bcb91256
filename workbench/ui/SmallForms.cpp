/*
 * Builds three small dialogs, each laid out entirely in its constructor and shown by its caller.
 * Their widgets are children of the dialog and go with it. Of the buttons, only the about box's OK
 * is connected here.
 */
#include "workbench/ui/SmallForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint turns off the default title bar buttons and no others are requested. Escape
// is still handled by QDialog and would hide the window.
TWaitForm::TWaitForm(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(QStringLiteral("WaitForm"));
    resize(358, 94);
    Label1 = new QLabel(QStringLiteral("Importing IR File ,Please Waiting..."), this);
    Animate = new QProgressBar(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    // No known length: the bar runs as a busy indicator.
    Animate->setRange(0, 0);
    // With an empty range there is no percentage to print.
    Animate->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Animate);
    // Marks only the bar as shown; it appears when the caller shows the dialog.
    Animate->show();
}

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    ProductName = new QLabel(QStringLiteral("Quendral Builder"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    // A changed copy must be set back, as font() does not give access to the label's own font.
    QFont font = ProductName->font();
    font.setBold(true);
    ProductName->setFont(font);
    Version = new QLabel(QStringLiteral("Version ") + QLatin1String(kVersion), this);
    Version->setObjectName(QStringLiteral("Version"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Closing by OK gives the Accepted result, while the window button gives Rejected.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAddSuffixForm::TAddSuffixForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AddSuffixForm"));
    setWindowTitle(QStringLiteral("Enter new signal suffix"));
    resize(259, 100);
    EdtStr = new QLineEdit(QStringLiteral("EdtStr"), this);
    EdtStr->setObjectName(QStringLiteral("EdtStr"));
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // Keeps Enter in the edit from pressing a button.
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
