#pragma once

// A dialog that stands in for a form whose own window is built elsewhere: it carries the form's
// name (as its object name) and caption, and closes with OK (result 1) or Escape (result 0).

#include <QDialog>

class TPlaceholderForm final : public QDialog {
    Q_OBJECT

public:
    TPlaceholderForm(const QString& formName, const QString& caption, QWidget* parent);
};
