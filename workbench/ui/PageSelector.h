#pragma once

// The page selector of a library palette: one button-style tab per page, laid out left to right
// and wrapping into as many rows as the width needs (a tab bar would scroll instead). Exactly one
// tab is down, the active page's.

#include <QWidget>

#include <string>
#include <vector>

class QToolButton;

class TPageSelector final : public QWidget {
    Q_OBJECT

public:
    explicit TPageSelector(QWidget* parent = nullptr);

    // One tab per caption, in order; the tab at `active` is down (-1: none).
    void SetPages(const std::vector<std::string>& captions, int active);
    // Puts the tab at `index` down without telling anyone (-1 or out of range: none).
    void SetActiveIndex(int index);
    int ActiveIndex() const;

    int Count() const { return static_cast<int>(m_Tabs.size()); }
    // The tab at `index`; null out of range.
    QToolButton* Tab(int index) const;
    // The number of rows the tabs take at the present width.
    int RowCount() const { return RowsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose the page at `index` (it was not the active one).
    void PageSelected(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kGap = 2;

    // Places the tabs for the width (when `place`) and gives the number of rows they take.
    int Flow(int width, bool place) const;
    int RowsFor(int width) const { return Flow(width, false); }
    int TabHeight() const;

    std::vector<QToolButton*> m_Tabs;  // not owned: this widget's children
    int m_Active = -1;
};
