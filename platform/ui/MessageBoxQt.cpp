#include "platform/ui/MessageBoxQt.h"

#include <QAbstractButton>
#include <QApplication>

namespace platform::ui {

namespace {

QMessageBox::Icon ToQtIcon(MessageBoxIcon icon)
{
    switch (icon) {
        case MessageBoxIcon::Error:
            return QMessageBox::Critical;
        case MessageBoxIcon::Question:
            return QMessageBox::Question;
        case MessageBoxIcon::Warning:
            return QMessageBox::Warning;
        case MessageBoxIcon::Information:
            return QMessageBox::Information;
        case MessageBoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QString ToDisplayText(const std::string& text)
{
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

// The buttons by the result each gives.
struct ButtonPair {
    int id;
    QMessageBox::StandardButton button;
};
constexpr ButtonPair kButtons[] = {
    {IdOk, QMessageBox::Ok},       {IdCancel, QMessageBox::Cancel}, {IdAbort, QMessageBox::Abort},
    {IdRetry, QMessageBox::Retry}, {IdIgnore, QMessageBox::Ignore}, {IdYes, QMessageBox::Yes},
    {IdNo, QMessageBox::No},
};

}  // namespace

QMessageBox::StandardButton ToQtButton(int id)
{
    for (const ButtonPair& pair : kButtons) {
        if (pair.id == id) {
            return pair.button;
        }
    }
    return QMessageBox::NoButton;
}

int FromQtButton(QMessageBox::StandardButton button)
{
    for (const ButtonPair& pair : kButtons) {
        if (pair.button == button) {
            return pair.id;
        }
    }
    return 0;
}

QtMessageBoxSetup QtMessageBoxSetupFor(unsigned flags)
{
    const MessageBoxLayout layout = MessageBoxLayoutFor(flags);
    QtMessageBoxSetup setup;
    for (int id : layout.buttons) {
        setup.buttons |= ToQtButton(id);
    }
    setup.defaultButton = ToQtButton(layout.defaultButton);
    setup.escapeButton = ToQtButton(layout.escapeButton);
    setup.icon = ToQtIcon(layout.icon);
    return setup;
}

int QtMessageBoxHandler::Show(const std::string& text, const std::string& caption, unsigned flags)
{
    const QtMessageBoxSetup setup = QtMessageBoxSetupFor(flags);
    QMessageBox box(setup.icon, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    ToDisplayText(text), setup.buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(setup.defaultButton);
    box.setEscapeButton(setup.escapeButton);
    box.exec();

    // Closing the box by other means than a button counts as Escape.
    const int answer = FromQtButton(box.standardButton(box.clickedButton()));
    return answer != 0 ? answer : FromQtButton(setup.escapeButton);
}

void UseQtMessageBoxes()
{
    SetWidgetMessageBoxHandler(std::make_shared<QtMessageBoxHandler>());
}

}  // namespace platform::ui
