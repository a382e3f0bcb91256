/*
 * Builds a small wait window from a label above a progress bar; the opener shows and closes it.
 */
#include "workbench/ui/WaitForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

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
    // A busy bar has no percentage to print.
    Animate->setTextVisible(false);
    // Made on the dialog, the layout resizes both children with it; the bar moves only while
    // events are processed.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Animate);
    Animate->show();
}
