/*
 * Shows a Qt file dialog set up from a request of the model and returns the chosen path as bytes.
 * Captions and filters are converted as UTF-8, while paths go through QFile's file name encoding
 * in both directions.
 */
#include "workbench/ui/QtFileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString QtNameFilter(const std::string& filter)
{
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts two at a time: "A|*.a|B|*.b" gives "A (*.a);;B (*.b)". A last part without a
    // partner is dropped, and an empty text has one part and so gives no filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        filters.append(parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> TQtFileChooser::Execute(const TFileDialogRequest& request)
{
    QFileDialog dialog(m_Parent);
    dialog.setAcceptMode(m_Mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The option is a negative one, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.PromptOverwrite);
    dialog.setDefaultSuffix(FromUtf8(request.DefaultExt));
    dialog.setNameFilter(QtNameFilter(request.Filter));
    if (!request.InitialDir.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.InitialDir)));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(dialog.selectedFiles().first());
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}
