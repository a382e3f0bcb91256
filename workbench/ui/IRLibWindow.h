#pragma once

// The infrared library window: a warning panel above the imported infrared devices of the device
// library, shown as 32 x 32 icons, with a popup menu (Delete, Clear All) and the Delete key, over
// the window's model (TIRLibForm). The main window's "IR Library Manager" command runs it with no
// project open and saves afterwards.

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class TIRLibForm;

class TIRLibWindow final : public QDialog {
    Q_OBJECT

public:
    // The model stays the caller's; the window lists it at once.
    TIRLibWindow(QWidget* owner, TIRLibForm& model);

    // The list shows the model's items again.
    void ShowItems();
    void Delete1Click();
    void ClearAll1Click();

    // The header panel: removing a module can keep projects that use it from opening.
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* IRListView = nullptr;
    // The list's popup menu and its items.
    QMenu* PopupMenu = nullptr;
    QAction* Delete1 = nullptr;
    QAction* ClearAll1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list's selection goes to the model's items.
    void TakeSelection();

    TIRLibForm& m_Model;
};
