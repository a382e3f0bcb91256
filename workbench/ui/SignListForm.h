#pragma once

// The signal list: every signal of the project, sorted by name, with a picture by signal type; a
// find by a part of the name (limited to the ticked types) and the routing view of the chosen
// signal. Its opener frees it when it closes; the global SignListForm then goes back to null.

#include <QDialog>

class CSignal_T;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TSignListForm final : public QDialog {
    Q_OBJECT

public:
    explicit TSignListForm(QWidget* owner);
    ~TSignListForm() override;

    // Makes the dialog (the global SignListForm), shows it modally and frees it.
    static int Execute(QWidget* owner);

    // The picture of a signal type in DeviceImageList; -1 for none.
    static int TypeImage(int signalType);

    void FormCreate();
    void btnFindFirstClick();
    void btnFindNextClick();
    void edtCaptionChange();
    void lsvSignalsDblClick();
    void BtnDetailClick();
    void BtnCloseClick();

    // The signal of a list item.
    CSignal_T* SignalAt(int index) const;

    QLineEdit* edtCaption = nullptr;
    QPushButton* btnFindFirst = nullptr;
    QPushButton* btnFindNext = nullptr;
    QCheckBox* ckbDigital = nullptr;
    QCheckBox* ckbAnalog = nullptr;
    QCheckBox* ckbSrial = nullptr;
    QCheckBox* ckbWatche = nullptr;
    QCheckBox* ckbUnWatche = nullptr;
    QLabel* lblTotal = nullptr;
    QListWidget* lsvSignals = nullptr;
    QPushButton* BtnDetail = nullptr;
    QPushButton* BtnClose = nullptr;

    // The index of the item found last.
    int m_nFound = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SearchFrom(int start);
    bool Matches(int index, const std::string& text) const;
};

// The signal list while it is open; null otherwise.
extern TSignListForm* SignListForm;
