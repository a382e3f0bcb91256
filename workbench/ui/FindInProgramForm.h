#pragma once

// Finds a program symbol by a text in its number, caption or name: the first match from the
// start (Find) or after the last match (Find Next) is selected in the program tree and its detail
// window opens. The window stays on top, is made once and kept for the run.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFindInProgramForm final : public QDialog {
    Q_OBJECT

public:
    explicit TFindInProgramForm(QWidget* owner);
    ~TFindInProgramForm() override;

    // The one find window of the run, made on first use (owned by the main window).
    static TFindInProgramForm* Instance(QWidget* owner);

    void btnFindClick();
    void btnFindNextClick();
    void lblFindStrChange();
    void Button2Click();
    // Searches the project's symbols from the index on (see the class comment).
    void FindFrom(int start);

    QLineEdit* lblFindStr = nullptr;
    QCheckBox* ckbNumber = nullptr;
    QCheckBox* ckbName = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* Button2 = nullptr;

    // Where the next search starts in the project's symbol list.
    int m_nNext = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The find window once made; null before and after it goes.
extern TFindInProgramForm* FindInProgramForm;
