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

}  // namespace

QMessageBox::StandardButton ToQtButton(int id)
{
    switch (id) {
        case IdOk:
            return QMessageBox::Ok;
        case IdCancel:
            return QMessageBox::Cancel;
        case IdAbort:
            return QMessageBox::Abort;
        case IdRetry:
            return QMessageBox::Retry;
        case IdIgnore:
            return QMessageBox::Ignore;
        case IdYes:
            return QMessageBox::Yes;
        case IdNo:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}

int FromQtButton(QMessageBox::StandardButton button)
{
    switch (button) {
        case QMessageBox::Ok:
            return IdOk;
        case QMessageBox::Cancel:
            return IdCancel;
        case QMessageBox::Abort:
            return IdAbort;
        case QMessageBox::Retry:
            return IdRetry;
        case QMessageBox::Ignore:
            return IdIgnore;
        case QMessageBox::Yes:
            return IdYes;
        case QMessageBox::No:
            return IdNo;
        default:
            return 0;
    }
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
