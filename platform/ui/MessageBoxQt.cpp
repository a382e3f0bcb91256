#include "platform/ui/MessageBoxQt.h"

#include "platform/ui/OnScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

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

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The message box, moved once it is placed so that its frame lies on the screen's available
// area: centred over a window near the screen's edge, the box is kept inside by its client area
// only, and its frame would stand over the edge.
class OnScreenMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        KeepFrameOnScreen(*this);
    }
};

// Shows the box modally and returns the pressed button.
int RunBox(QMessageBox& box, const QtMessageBoxSetup& setup)
{
    box.setDefaultButton(setup.defaultButton);
    box.setEscapeButton(setup.escapeButton);
    box.exec();

    // Closing the box by other means than a button counts as Escape.
    const int answer = FromQtButton(box.standardButton(box.clickedButton()));
    return answer != 0 ? answer : FromQtButton(setup.escapeButton);
}

// The head or the tail of a list box as its label shows it: the line breaks that end the head or
// start the tail part them from the lines in the box's one text, and the list's own frame does
// that in the laid-out box.
QString HeadText(const std::string& head)
{
    QString text = ToDisplayText(head);
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

QString TailText(const std::string& tail)
{
    QString text = ToDisplayText(tail);
    qsizetype breaks = 0;
    while (breaks < text.size() && text[breaks] == QLatin1Char('\n')) {
        ++breaks;
    }
    return text.mid(breaks);
}

// The rows `line` takes in the list, wrapped as the list wraps it at `width` pixels.
int WrappedRows(const QString& line, const QFont& font, int width)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int rows = 0;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        ++rows;
    }
    layout.endLayout();
    return std::max(rows, 1);
}

// Puts the lines, in a read-only scrolling area, and the tail under the box's text, above its
// buttons. A line wider than the area (a long path with its reason) wraps in it, so that it is
// read whole without scrolling sideways. The area is as tall as the wrapped lines up to a third
// of the screen's available height, so that the box fits on the screen however many lines there
// are. False when the box is not laid out as expected (its text, buttons and grid not found);
// nothing is changed then.
bool AddList(QMessageBox& box, const std::vector<std::string>& lines, const std::string& tail)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int textIndex = grid != nullptr && text != nullptr ? grid->indexOf(text) : -1;
    if (textIndex < 0 || buttons == nullptr || grid->indexOf(buttons) < 0) {
        return false;
    }
    int textRow = 0;
    int textColumn = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(textIndex, &textRow, &textColumn, &rowSpan, &columnSpan);
    grid->removeWidget(buttons);
    int row = grid->rowCount();

    if (!lines.empty()) {
        auto* list = new QPlainTextEdit(&box);
        list->setObjectName(QStringLiteral("messageBoxList"));
        list->setReadOnly(true);
        list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        list->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QStringList shown;
        int widest = 0;
        const QFontMetrics metrics(list->font());
        for (const std::string& line : lines) {
            shown.push_back(ToDisplayText(line));
            widest = std::max(widest, metrics.horizontalAdvance(shown.back()));
        }
        list->setPlainText(shown.join(QLatin1Char('\n')));

        const QRect available = box.screen()->availableGeometry();
        const int frame = 2 * list->frameWidth() + 2 * static_cast<int>(list->document()->documentMargin());
        const int scrollBar = list->verticalScrollBar()->sizeHint().width();
        const int width = std::min(widest + frame + scrollBar, available.width() / 2);
        // The lines as they wrap at the area's narrowest, beside the scroll bar; a wider area
        // wraps them in no more rows.
        const int textWidth = std::max(width - frame - scrollBar, 1);
        int rows = 0;
        for (const QString& line : shown) {
            rows += WrappedRows(line, list->font(), textWidth);
        }
        // Room for the pixel the area keeps free under its last line before it counts that line
        // as shown whole.
        const int allLines = rows * metrics.lineSpacing() + frame + 1;
        list->setFixedHeight(std::min(allLines, available.height() / 3));
        list->setMinimumWidth(width);
        grid->addWidget(list, row++, textColumn, 1, 1);
    }
    if (!tail.empty()) {
        auto* label = new QLabel(TailText(tail), &box);
        label->setObjectName(QStringLiteral("messageBoxTail"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(static_cast<Qt::TextInteractionFlags>(
            box.style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, &box)));
        grid->addWidget(label, row++, textColumn, 1, 1);
    }
    grid->addWidget(buttons, row, 0, 1, grid->columnCount());
    return true;
}

}  // namespace

int QtMessageBoxHandler::Show(const std::string& text, const std::string& caption, unsigned flags)
{
    const QtMessageBoxSetup setup = QtMessageBoxSetupFor(flags);
    OnScreenMessageBox box(setup.icon, FromUtf8(caption), ToDisplayText(text), setup.buttons,
                           QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return RunBox(box, setup);
}

int QtMessageBoxHandler::ShowList(const std::string& head, const std::vector<std::string>& lines,
                                  const std::string& tail, const std::string& caption, unsigned flags,
                                  const std::string& lineBreak)
{
    const QtMessageBoxSetup setup = QtMessageBoxSetupFor(flags);
    OnScreenMessageBox box(setup.icon, FromUtf8(caption), HeadText(head), setup.buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (!AddList(box, lines, tail)) {
        box.setText(ToDisplayText(JoinMessageBoxList(head, lines, tail, lineBreak)));
    }
    return RunBox(box, setup);
}

void UseQtMessageBoxes()
{
    SetWidgetMessageBoxHandler(std::make_shared<QtMessageBoxHandler>());
}

}  // namespace platform::ui
