#pragma once

// The small modal dialogs of the canvas's quick editing: the join-number start
// (CJoinnumber), the text stamp (CTxtstamp), the button text (CButtonTextDlg) and the page
// rename warning (Renawarming). The canvas reaches them through EditDialogHooks, which tests
// replace; by default the hooks run the dialogs below.

#include "pages/model/CDFCButton.h"
#include "pages/model/LogFont.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QMenu;

namespace pages::designer {

class CPaldrinView;

// The join-number start: edit 1012 with digits only. OK and Enter store the number, Escape
// also closes with OK but keeps the stored start.
class CJoinnumber : public QDialog {
    Q_OBJECT
public:
    explicit CJoinnumber(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    void OnOK();
    void OnEscape();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_edit;
};

// The text stamp: pattern (edit 1032), serial number (edit 1016), the button that inserts or
// removes the mark, the preview. Every opening starts the serial at 1.
class CTxtstamp : public QDialog {
    Q_OBJECT
public:
    explicit CTxtstamp(QWidget* parent = nullptr);
    void OnInsertSerial();
    void OnTextChange();
    void OnTextKillFocus();
    void OnNumberChange();
    // False (and the dialog stays) when a check refused the values.
    bool OnOK();

    QLineEdit* PatternEdit() const { return m_pattern; }
    QLineEdit* NumberEdit() const { return m_number; }
    QPushButton* SerialButton() const { return m_serialButton; }
    QLabel* Preview() const { return m_preview; }
    const std::string& Pattern() const { return m_patternValue; }
    unsigned Number() const { return m_numberValue; }

private:
    void UpdateSerialState();
    std::string PreviewPrefix() const;

    QLineEdit* m_pattern;
    QLineEdit* m_number;
    QPushButton* m_serialButton;
    QLabel* m_preview;
    std::string m_patternValue;
    unsigned m_numberValue = 1;
};

// The button's text, font and text colour. Font Setting writes a chosen font to the button at
// once; OK reads the text. An undo point is stored when the font or the text really changes.
class CButtonTextDlg : public QDialog {
    Q_OBJECT
public:
    CButtonTextDlg(model::CDFCButton& button, QWidget* parent = nullptr);
    // The font dialog's result applied: font record and colour.
    void ApplyFontChoice(const model::LogFont& font, platform::ui::WinColor color);
    void OnFontSetting();
    void OnOK();

    QPlainTextEdit* Edit() const { return m_edit; }
    std::string Text() const;
    platform::ui::WinColor Color() const { return m_color; }

    // The font dialog with colour; the chosen font and colour, or false when cancelled.
    std::function<bool(model::LogFont& font, platform::ui::WinColor& color)> chooseFont;

private:
    void ApplyEditFont();

    model::CDFCButton& m_button;
    platform::ui::WinColor m_color;
    QPlainTextEdit* m_edit;
};

// The rename warning with its "do not show again" box.
class Renawarming : public QDialog {
    Q_OBJECT
public:
    Renawarming(bool& showWarning, QWidget* parent = nullptr);
    QCheckBox* DontShow() const { return m_dontShow; }
    void OnOK();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool& m_showWarning;
    QCheckBox* m_dontShow;
};

// Whether a page may be renamed: the warning is shown while its flag is set.
bool ConfirmPageRename(QWidget* parent);

// What the canvas opens; tests put their own answers here.
struct EditDialogHooks {
    // CJoinnumber: true for OK (the start number stored in Edits()).
    std::function<bool(QWidget* parent)> joinNumber;
    // CTxtstamp: true for OK (pattern and serial stored in Edits()).
    std::function<bool(QWidget* parent)> textStamp;
    // CButtonTextDlg for the button: on OK the text and colour to set.
    std::function<bool(QWidget* parent, model::CDFCButton& button, std::string& text, platform::ui::WinColor& color)>
        buttonText;
    // Runs the right-button menu: the id of the chosen item, 0 for none.
    std::function<int(QMenu& menu)> rightMenu;
    // The rename warning (Renawarming) in place of the dialog: true to go on with the rename.
    std::function<bool(QWidget* parent)> renameWarning;
};
EditDialogHooks& EditDialogs();
// The dialogs themselves as the hooks.
void InstallDefaultEditDialogs();

}  // namespace pages::designer
