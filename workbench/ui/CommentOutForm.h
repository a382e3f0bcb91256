#pragma once

// Lists every commented-out symbol of the project, device symbols first, and turns the comment-out
// off for the chosen ones or for all. Its opener frees it when it closes; the global
// CommentOutForm then goes back to null.

#include <QDialog>

#include <string>

class CLogicModule_T;
class QPushButton;
class QTreeWidget;

class TCommentOutForm final : public QDialog {
    Q_OBJECT

public:
    explicit TCommentOutForm(QWidget* owner);
    ~TCommentOutForm() override;

    // Makes the dialog (the global CommentOutForm), shows it modally and frees it.
    static int Execute(QWidget* owner);

    // The "Number" text of a symbol (see the list's rules).
    static std::string NumberText(const CLogicModule_T& symbol);

    void FormCreate();
    void BtnUnComClick();
    void BtnUnComAllClick();
    void btnOkClick();

    QTreeWidget* lsvSymbols = nullptr;
    QPushButton* BtnUnCom = nullptr;
    QPushButton* BtnUnComAll = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The commented-out list while it is open; null otherwise.
extern TCommentOutForm* CommentOutForm;
