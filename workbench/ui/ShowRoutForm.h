#pragma once

// The routing view of one signal: the outputs that drive it and the inputs bound to it, each with
// its symbol's location, name and a prompt text; a jump to any of them in its symbol's detail
// window. Installed as the main window's routing-view opener; the opener frees it when it closes
// (the global ShowRoutForm then goes back to null), and its closing also closes the signal list.

#include <QDialog>

#include <string>

class CIO_T;
class CSignal_T;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TShowRoutForm final : public QDialog {
    Q_OBJECT

public:
    TShowRoutForm(QWidget* owner, CIO_T* origin, CSignal_T* signal);
    ~TShowRoutForm() override;

    // Makes the dialog (the global ShowRoutForm), shows it modally and frees it.
    static int Execute(QWidget* owner, CSignal_T* signal, CIO_T* origin);

    // The three columns of an input or output (driver: an output of the signal).
    static std::string LocationText(const CIO_T& io);
    static std::string NameText(const CIO_T& io);
    static std::string PromptText(const CIO_T& io, bool driver);

    void Fill();
    // Selects the input/output in its symbol's detail window (and in the program tree when
    // ckbShowDetail is on); nothing for null.
    void GotoIO(CIO_T* io);

    void DrivingListViewClick();
    void DrivingListViewDblClick();
    void SignalListViewClick();
    void SignalListViewDblClick();
    void btnGotoClick();
    void btnOpenAllClick();
    void btnCloseClick();

    // The input/output of a list item.
    static CIO_T* IOOf(const QTreeWidgetItem* item);

    QTreeWidget* DrivingListView = nullptr;
    QTreeWidget* SignalListView = nullptr;
    QCheckBox* ckbShowDetail = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btnGoto = nullptr;
    QPushButton* btnOpenAll = nullptr;
    QPushButton* btnClose = nullptr;

    CSignal_T* m_pSignal = nullptr;
    CIO_T* m_pTarget = nullptr;
    CIO_T* m_pOrigin = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void ListClick(QTreeWidget* list);
    void ListDblClick(QTreeWidget* list);
};

// The routing view while it is open; null otherwise.
extern TShowRoutForm* ShowRoutForm;
