#include "workbench/ui/IRLibWindow.h"

#include "workbench/config/IRLibForm.h"
#include "workbench/ui/DialogSupport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteKey = 46;

}  // namespace

TIRLibWindow::TIRLibWindow(QWidget* owner, TIRLibForm& model) : QDialog(owner), m_Model(model)
{
    setObjectName(QStringLiteral("IRLibForm"));
    setWindowTitle(QStringLiteral("IR Library Manager"));
    resize(360, 320);
    IRListView = new QListWidget(this);
    IRListView->setObjectName(QStringLiteral("IRListView"));
    IRListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Delete1 = new QPushButton(QStringLiteral("Delete"), this);
    Delete1->setObjectName(QStringLiteral("Delete1"));
    ClearAll1 = new QPushButton(QStringLiteral("Clear All"), this);
    ClearAll1->setObjectName(QStringLiteral("ClearAll1"));
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton* button : {Delete1, ClearAll1, BtnClose}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Delete1);
    buttons->addWidget(ClearAll1);
    buttons->addStretch();
    buttons->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(IRListView, 1);
    layout->addLayout(buttons);
    IRListView->installEventFilter(this);
    connect(Delete1, &QPushButton::clicked, this, [this] { Delete1Click(); });
    connect(ClearAll1, &QPushButton::clicked, this, [this] { ClearAll1Click(); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    m_Model.FormCreate();
    ShowItems();
}

void TIRLibWindow::ShowItems()
{
    IRListView->clear();
    for (const TIRLibForm::TItem& item : m_Model.IRListView) {
        auto* row = new QListWidgetItem(ToQ(item.Caption), IRListView);
        row->setData(Qt::UserRole, item.Data);
        row->setSelected(item.Selected);
    }
}

void TIRLibWindow::TakeSelection()
{
    for (int i = 0; i < IRListView->count() && i < static_cast<int>(m_Model.IRListView.size()); ++i) {
        m_Model.IRListView[static_cast<std::size_t>(i)].Selected = IRListView->item(i)->isSelected();
    }
}

void TIRLibWindow::Delete1Click()
{
    TakeSelection();
    m_Model.Delete1Click();
    ShowItems();
}

void TIRLibWindow::ClearAll1Click()
{
    TakeSelection();
    m_Model.ClearAll1Click();
    ShowItems();
}

bool TIRLibWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == IRListView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        TakeSelection();
        m_Model.IRListViewKeyDown(kDeleteKey);
        ShowItems();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
