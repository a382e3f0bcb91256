/*
 * Builds the form's three titled boxes and its button row, and stacks them in one vertical layout.
 * The widgets are parented to the form or to a box inside it, so Qt frees them along with the
 * form. The edit field, result list and buttons stay reachable through members and object names.
 */
#include "workbench/ui/FindInLibForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFindInLibForm::TFindInLibForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FindInLibForm"));
    setWindowTitle(QStringLiteral("Find a Symbol/Module in the Symbol Library"));
    resize(456, 401);

    auto* searchFor = new QGroupBox(QStringLiteral("Search For:"), this);
    EdtName = new QLineEdit(searchFor);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    auto* searchLayout = new QVBoxLayout(searchFor);
    searchLayout->addWidget(EdtName);

    auto* what = new QGroupBox(QStringLiteral("What to Search:"), this);
    auto* whatLayout = new QHBoxLayout(what);
    // No pointer to these boxes is kept; they can be reached only as children of their group box,
    // by caption or order.
    for (const char* caption : {"Name", "Speedkey/File Name", "Hint", "Help"}) {
        whatLayout->addWidget(new QCheckBox(QString::fromLatin1(caption), what));
    }

    auto* results = new QGroupBox(QStringLiteral("Results (Drag Symbols into your Program):"), this);
    ListView1 = new QTreeWidget(results);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The tree widget serves as a flat table of four columns, so the space for expand arrows is
    // removed.
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Hint"), QStringLiteral("SpeedKey/..."), QStringLiteral("Type")});
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(ListView1);

    BtnSearch = new QPushButton(QStringLiteral("Search"), this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    // With auto-default off, Enter in the edit field does not press a button.
    BtnSearch->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSearch);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchFor);
    layout->addWidget(what);
    // The stretch factor gives the results the extra height when the form grows.
    layout->addWidget(results, 1);
    layout->addLayout(buttons);
}
