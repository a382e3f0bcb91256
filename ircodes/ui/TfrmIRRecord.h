#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ircodes::ui {

class TfrmMain;

// The learning dialog: names the function being learned, shows what the learner reports on two
// message lines, and offers OK, whose meaning follows the run (OKState).
class TfrmIRRecord : public QDialog {
public:
    enum TOKState { Idle = 0, Retry = 1, Store = 2, LearnNext = 3, AskOverwrite = 4 };

    explicit TfrmIRRecord(TfrmMain& owner);

    int OKState = Idle;

    QLabel* lbFuncName = nullptr;
    QLabel* LearnMsg = nullptr;
    QLabel* Msg2 = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

    // Sets a message line's text and colour.
    static void SetLine(QLabel* line, const QString& text, const QColor& color);
    static void SetLine(QLabel* line, const QString& text);

    void FormShow();
    void btOKClick();
    void btCancelClick();
    // A reply of the learner enables OK: it takes the focus, so that Return does what OK does.
    void OfferOK();
    // The learner's line hung up: the dialog says so, stops waiting and offers only Cancel.
    void LineLost(const QString& portName);

    // Cancel, Escape and the close box: stop waiting and close.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TfrmMain& m_owner;
};

}  // namespace ircodes::ui
