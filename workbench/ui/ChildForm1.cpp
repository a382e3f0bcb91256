/*
 * Puts a toolbar of three page buttons above the sheet and redraws the sheet when a page is
 * chosen. Pages count from 0 while HideToolButton and PageButton count buttons from 1, so button 2
 * stands for page 1. A click runs SelectPage, which stores the page number that DisplayMode
 * returns and then repaints.
 */
#include "workbench/ui/ChildForm1.h"

#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/DetailSheetWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The page buttons' pictures: the page number on a small sheet.
QIcon PageIcon(int page)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(255, 255, 240));
    painter.drawRect(2, 1, 15, 17);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRect(2, 1, 16, 18), Qt::AlignCenter, QString::number(page + 1));
    return QIcon(pixmap);
}

}  // namespace

TChildForm1::TChildForm1(TMainForm& form, CLogicModule_T& symbol) : TChildForm(form, symbol)
{
    m_ToolBar = new QToolBar;
    m_ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_ToolBar->setFixedHeight(kToolBarHeight);
    m_ToolBar->setIconSize(QSize(20, 20));
    auto* group = new QActionGroup(m_ToolBar);
    group->setExclusive(true);
    for (int page = 0; page < 3; ++page) {
        QAction* button = m_ToolBar->addAction(PageIcon(page), QString());
        button->setObjectName(QStringLiteral("ToolButton%1").arg(page + 1));
        button->setCheckable(true);
        button->setChecked(page == 0);
        group->addAction(button);
        // triggered comes from a user's click and not from setChecked, so the setChecked call in
        // SelectPage does not lead back into SelectPage.
        QObject::connect(button, &QAction::triggered, this, [this, page] { SelectPage(page); });
        m_PageButtons[page] = button;
    }
    // Index 0 puts the toolbar above the sheet, which the base constructor has already placed in
    // this layout.
    ContentLayout()->insertWidget(0, m_ToolBar);
}

void TChildForm1::HideToolButton(int button)
{
    if (button >= 1 && button <= 3) {
        m_PageButtons[button - 1]->setVisible(false);
    }
}

QAction* TChildForm1::PageButton(int button) const
{
    return button >= 1 && button <= 3 ? m_PageButtons[button - 1] : nullptr;
}

void TChildForm1::SelectPage(int page)
{
    // The edit belongs to the page it was opened on.
    CloseEditor();
    m_Page = page;
    // A clicked button is checked already; this is for calls from code, and the exclusive group
    // then unchecks the previous button.
    if (page >= 0 && page < 3 && !m_PageButtons[page]->isChecked()) {
        m_PageButtons[page]->setChecked(true);
    }
    FormPaint();
}
