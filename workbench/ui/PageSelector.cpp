/*
 * Keeps a row of checkable buttons in step with a list of captions and wraps them to the widget's
 * width. Flow does both the measuring and the placing, so the height asked of the layout and the
 * tabs' real places follow the same rule. A click goes through SetActiveIndex and then emits
 * PageSelected, while a change made by code emits nothing.
 */
#include "workbench/ui/PageSelector.h"

#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cstddef>

TPageSelector::TPageSelector(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TPageSelector::SetPages(const std::vector<std::string>& captions, int active)
{
    // Tabs are rebuilt only when the number, order or text of the captions differs; otherwise just
    // the active tab changes.
    bool same = captions.size() == m_Tabs.size();
    for (std::size_t i = 0; same && i < captions.size(); ++i) {
        same = m_Tabs[i]->text() == QString::fromStdString(captions[i]);
    }
    if (!same) {
        for (QToolButton* tab : m_Tabs) {
            // The old tab may be the one whose click led here through PageSelected, so it is
            // deleted later, from the event loop, and hidden until then.
            tab->hide();
            tab->deleteLater();
        }
        m_Tabs.clear();
        for (std::size_t i = 0; i < captions.size(); ++i) {
            auto* tab = new QToolButton(this);
            tab->setText(QString::fromStdString(captions[i]));
            tab->setCheckable(true);
            tab->setAutoRaise(false);
            tab->setFocusPolicy(Qt::NoFocus);
            const int index = static_cast<int>(i);
            // A click on the tab that is down keeps it down; any other tab selects its page.
            connect(tab, &QToolButton::clicked, this, [this, index] {
                // Read before SetActiveIndex overwrites it; the comparison below needs the page
                // that was active before the click.
                const int previous = m_Active;
                SetActiveIndex(index);
                if (index != previous) {
                    emit PageSelected(index);
                }
            });
            tab->show();
            m_Tabs.push_back(tab);
        }
        Flow(width(), true);
        updateGeometry();
    }
    SetActiveIndex(active);
}

void TPageSelector::SetActiveIndex(int index)
{
    m_Active = index >= 0 && index < Count() ? index : -1;
    for (int i = 0; i < Count(); ++i) {
        m_Tabs[static_cast<std::size_t>(i)]->setChecked(i == m_Active);
    }
}

int TPageSelector::ActiveIndex() const
{
    return m_Active;
}

QToolButton* TPageSelector::Tab(int index) const
{
    return index >= 0 && index < Count() ? m_Tabs[static_cast<std::size_t>(index)] : nullptr;
}

int TPageSelector::TabHeight() const
{
    int height = 0;
    for (const QToolButton* tab : m_Tabs) {
        height = std::max(height, tab->sizeHint().height());
    }
    return height;
}

// With widths 50, 60 and 40 and a gap of 2, a width of 120 puts the tabs at 0 and 52, and the
// third, which would end at 154, starts row 2.
int TPageSelector::Flow(int width, bool place) const
{
    if (m_Tabs.empty()) {
        return 0;
    }
    const int tabHeight = TabHeight();
    int rows = 1;
    int x = 0;
    for (QToolButton* tab : m_Tabs) {
        const int tabWidth = tab->sizeHint().width();
        // A tab that does not fit behind others starts the next row; a tab wider than the whole
        // width stands alone in its row.
        if (x > 0 && x + tabWidth > width) {
            ++rows;
            x = 0;
        }
        if (place) {
            tab->setGeometry(x, (rows - 1) * (tabHeight + kGap), tabWidth, tabHeight);
        }
        x += tabWidth + kGap;
    }
    return rows;
}

int TPageSelector::heightForWidth(int width) const
{
    const int rows = RowsFor(width);
    // Every row counts with its gap, the last one too: two rows of height 20 need 44.
    return rows == 0 ? 0 : rows * (TabHeight() + kGap);
}

QSize TPageSelector::sizeHint() const
{
    return {80, heightForWidth(std::max(width(), 1))};
}

QSize TPageSelector::minimumSizeHint() const
{
    return {0, 0};
}

void TPageSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Flow(event->size().width(), true);
    // A new width can change the number of rows, so the layout is asked to fetch the height again,
    // but not when it is already right.
    if (height() != heightForWidth(width())) {
        updateGeometry();
    }
}
