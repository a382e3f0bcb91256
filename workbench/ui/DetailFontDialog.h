#pragma once

// The detail windows' font dialog: the family and the size (no style choice), with Apply, OK and
// Cancel. Apply hands the chosen font to its handler at once; the caller decides what OK and
// Cancel do with it.

#include "workbench/config/CProject.h"

#include <QDialog>

#include <functional>

class QFontComboBox;
class QPushButton;
class QSpinBox;

class TDetailFontDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TDetailFontDialog(QWidget* parent = nullptr);

    // The dialog shows the font (its style is kept as it is).
    void SetProjectFont(const TProjectFont& font);
    // The font the dialog shows now.
    TProjectFont ProjectFont() const;
    // Runs on each press of Apply.
    std::function<void()> OnApply;

    QFontComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;

private:
    TProjectFont m_Font;
};
