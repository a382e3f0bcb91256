#pragma once

// The infrared library window: the imported infrared devices of the device library, with Delete,
// Clear All and the Delete key, over the window's model (TIRLibForm). The main window's "IR
// Library Manager" command runs it with no project open and saves afterwards.

#include <QDialog>

class QListWidget;
class QPushButton;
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

    QListWidget* IRListView = nullptr;
    QPushButton* Delete1 = nullptr;
    QPushButton* ClearAll1 = nullptr;
    QPushButton* BtnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list's selection goes to the model's items.
    void TakeSelection();

    TIRLibForm& m_Model;
};
