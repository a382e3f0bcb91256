/*
 * Fixes the label's size before loading its picture, so a picture that fails to load leaves the
 * dialog's layout unchanged.
 */
#include "pages/designer/ProgramPicture.h"

#include "pages/model/ProjectPaths.h"

#include <QPixmap>

namespace pages::designer {

QLabel* ProgramPictureLabel(const char* fileName, QSize size, const char* controlName, QWidget* parent)
{
    // Qt deletes the label together with its parent.
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(controlName));
    label->setFixedSize(size);
    const QPixmap picture(QString::fromStdString(model::GetAppPath() + "image/" + fileName));
    if (!picture.isNull()) {
        label->setPixmap(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return label;
}

}  // namespace pages::designer
