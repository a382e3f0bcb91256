#include "workbench/ui/AboutForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    ProductName = new QLabel(QStringLiteral("Quendral Builder"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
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
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
