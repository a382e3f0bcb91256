#pragma once

// The open and save dialogs of the main window: Qt file dialogs behind the model's TFileChooser.

#include "workbench/config/MainFormDialogs.h"

#include <QString>

class QWidget;

// "description|pattern" as a Qt name filter "description (pattern)"; several pairs become several
// filters separated by ";;". An empty text gives an empty filter.
QString QtNameFilter(const std::string& filter);

class TQtFileChooser final : public TFileChooser {
public:
    enum class Mode { Open, Save };

    TQtFileChooser(QWidget* parent, Mode mode) : m_Parent(parent), m_Mode(mode) {}

    // Shows a modal file dialog; the chosen path, or nothing when it was cancelled.
    std::optional<std::string> Execute(const TFileDialogRequest& request) override;

private:
    QWidget* m_Parent;
    Mode m_Mode;
};
