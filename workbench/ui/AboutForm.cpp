/*
 * Builds a small dialog with a bold product name, a version line and an OK button that accepts it.
 * All controls are children of the dialog and are deleted with it. The size is fitted last, when
 * the texts are set and the title can be measured.
 */
#include "workbench/ui/AboutForm.h"

#include "workbench/ui/DialogSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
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
    // Wide enough for the whole caption in the title bar beside its icon and buttons (five
    // title-bar heights and a margin), not only for the labels.
    QStyleOptionTitleBar option;
    // Gives the style this widget's state to measure the title bar for.
    option.initFrom(this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    // With a title bar 24 pixels high, 5 * 24 + 32 = 152 pixels are added to the width of the
    // title text. The minimum height of 0 leaves the height to the labels.
    FitDialogToTexts(*this, QSize(caption.horizontalAdvance(windowTitle()) + 5 * titleBar + 32, 0), QSize());
}
