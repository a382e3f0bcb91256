#pragma once

// The detail window of a paged device symbol: a 28-pixel toolbar of three page buttons above the
// sheet. Each page shows the fields of one signal type; the page is not saved with the project.

#include "workbench/ui/ChildForm.h"

class QToolBar;
class QAction;

class TChildForm1 final : public TChildForm {
    Q_OBJECT

public:
    static constexpr int kToolBarHeight = 28;

    TChildForm1(TMainForm& form, CLogicModule_T& symbol);

    int DisplayMode() const override { return m_Page; }
    // Hides page button 1, 2 or 3; other numbers do nothing.
    void HideToolButton(int button) override;

    // A page button: an open edit is stored into the field it was opened on, then the page
    // changes and the sheet is drawn again.
    void SelectPage(int page);
    QAction* PageButton(int button) const;
    QToolBar* ToolBar() const { return m_ToolBar; }

private:
    int m_Page = 0;
    QToolBar* m_ToolBar = nullptr;  // owned by the window's content
    QAction* m_PageButtons[3] = {};
};
