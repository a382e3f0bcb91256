/*
 * Builds the small modal dialogs of the page editor: the starting join number, the text stamp, the
 * text and font of a button, and the warning before a page is renamed. The join number, the stamp
 * and the warning's switch are kept in the shared Edits() state and so outlast their dialogs,
 * whereas the button dialog hands text and colour to its caller and writes the font straight to
 * the button. EditDialogs() holds the replaceable functions that open them;
 * InstallDefaultEditDialogs sets the standard ones, and ConfirmPageRename falls back to its own
 * dialog when no function is set.
 */
#include "pages/designer/EditDialogs.h"

#include "pages/designer/DesignerStrings.h"
#include "pages/designer/FontChoice.h"
#include "pages/designer/ReadableText.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/model/DesignerShell.h"
#include "pages/model/ProjectPaths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/PlainTextBox.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace pages::designer {

namespace {

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The colour value holds red in its lowest byte, then green, then blue: 0x00FF8000 gives red 0,
// green 128 and blue 255.
QColor ToQColor(platform::ui::WinColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Reverses ToQColor; the alpha of the QColor is dropped.
platform::ui::WinColor FromQColor(const QColor& color)
{
    return static_cast<platform::ui::WinColor>(color.red()) |
           (static_cast<platform::ui::WinColor>(color.green()) << 8) |
           (static_cast<platform::ui::WinColor>(color.blue()) << 16);
}

// The height is a separate argument so that a caller can pass a scaled one while the record stays
// unchanged.
QFont ToQFont(const model::LogFont& record, int height)
{
    QFont font(QString::fromStdU16String(record.FaceName()));
    // Negative heights count by their size, so -16 gives 16 pixels. A height of 0 becomes 1,
    // because Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(1, std::abs(height)));
    // Weights collapse to two steps: 700 and above is bold, while 600, for example, is shown as
    // normal.
    font.setWeight(record.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

}  // namespace

// ---- CJoinnumber ----

CJoinnumber::CJoinnumber(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(Utf8("设置Joinnumber"));
    m_edit->setObjectName(QStringLiteral("1012"));
    m_edit->setAlignment(Qt::AlignCenter);
    // The validator limits what can be typed, but the field may still be left empty.
    m_edit->setValidator(new QIntValidator(0, 2147483647, m_edit));
    m_edit->setText(QString::number(Edits().joinNumberStart));
    auto* ok = new QPushButton(Utf8("确定"), this);
    connect(ok, &QPushButton::clicked, this, &CJoinnumber::OnOK);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(Utf8("设置："), this));
    layout->addWidget(m_edit);
    layout->addWidget(ok);
}

void CJoinnumber::OnOK()
{
    // An empty field converts to 0, which is then stored as the start.
    Edits().joinNumberStart = m_edit->text().toUInt();
    done(QDialog::Accepted);
}

void CJoinnumber::OnEscape()
{
    // Escape leaves the stored number as it was and ends with the same result code as the OK
    // button.
    done(QDialog::Accepted);
}

void CJoinnumber::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape are handled here, so the default key handling of QDialog, where Escape
    // rejects, does not see them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        OnEscape();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- CTxtstamp ----

CTxtstamp::CTxtstamp(QWidget* parent)
    : QDialog(parent),
      m_pattern(new QLineEdit(this)),
      m_number(new QLineEdit(this)),
      m_serialButton(new QPushButton(this)),
      m_preview(new QLabel(this))
{
    const bool chinese = UseChinese();
    setWindowTitle(QStringLiteral("Text Stamp"));
    // Five characters match the upper limit of 99999.
    m_number->setMaxLength(5);
    m_number->setValidator(new QIntValidator(0, 99999, m_number));
    m_number->setAlignment(Qt::AlignCenter);
    m_pattern->setMaxLength(25);
    m_pattern->setAlignment(Qt::AlignCenter);
    m_preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Every opening starts at 1.
    Edits().stampSerial = 1;
    // m_numberValue and m_patternValue hold the last accepted input; the handlers fall back on
    // them when a field is empty or out of range.
    m_numberValue = 1;
    m_patternValue = Edits().stampPattern;
    m_pattern->setText(Utf8(m_patternValue));
    m_number->setText(QStringLiteral("1"));

    auto* group = new QGroupBox(Utf8(chinese ? "文本输入" : "Text input "), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_pattern, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Utf8(chinese ? "序列化" : "Serialize"), group), 1, 0);
    grid->addWidget(m_number, 1, 1);
    grid->addWidget(m_serialButton, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The accepted signal goes through OnOK first, so input that fails a check leaves the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OnOK()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    // Frame 1037: the stamp picture beside the program, scaled into it; nothing when missing.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("1037"));
    picture->setFixedSize(64, 64);
    const QPixmap stamp(QString::fromStdString(model::GetAppPath() + "image/stamp.png"));
    if (!stamp.isNull()) {
        picture->setPixmap(stamp.scaled(picture->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    top->addWidget(picture);
    layout->addLayout(top);
    layout->addWidget(new QLabel(Utf8(chinese ? "预览区" : "Preview "), this));
    layout->addWidget(m_preview);
    layout->addWidget(new QLabel(
        Utf8(chinese ? "注：“$*$” 为序列化特征码" : "Notice:“$*$”is the symbol code for serialization "), this));
    layout->addWidget(buttons);
    connect(m_serialButton, &QPushButton::clicked, this, &CTxtstamp::OnInsertSerial);
    // textEdited is sent only for the user's own edits, so the setText calls inside the handlers
    // do not call them again.
    connect(m_pattern, &QLineEdit::textEdited, this, &CTxtstamp::OnTextChange);
    connect(m_pattern, &QLineEdit::editingFinished, this, &CTxtstamp::OnTextKillFocus);
    connect(m_number, &QLineEdit::textEdited, this, &CTxtstamp::OnNumberChange);
    // Sets the first button label, number state and preview from the stored pattern, after the
    // widgets have their texts.
    UpdateSerialState();
}

std::string CTxtstamp::PreviewPrefix() const
{
    return platform::ui::AppStrings().Get(IdsStampPreview);
}

void CTxtstamp::UpdateSerialState()
{
    // The number matters only while the pattern contains the serial mark, so the field is disabled
    // without it and the button switches between inserting and removing.
    const bool marked = m_patternValue.find(SerialMark) != std::string::npos;
    m_serialButton->setText(Utf8(marked ? "取消序列化" : "插入序列号"));
    m_number->setEnabled(marked);
    m_preview->setText(Utf8(PreviewPrefix() + FormatStampText(m_numberValue, m_patternValue)));
}

// Works as a toggle: an existing mark is removed, otherwise one is added at the end of the
// pattern, wherever the cursor stands.
void CTxtstamp::OnInsertSerial()
{
    if (HasSerialMark(m_patternValue)) {
        m_patternValue = RemoveSerialMark(m_patternValue);
    } else {
        m_patternValue += SerialMark;
    }
    m_pattern->setText(Utf8(m_patternValue));
    // setText sends no textEdited signal, so button, number field and preview have to be refreshed
    // by hand.
    UpdateSerialState();
    m_pattern->setFocus();
}

void CTxtstamp::OnTextChange()
{
    const std::string text = m_pattern->text().toStdString();
    // An emptied field does not overwrite m_patternValue, which keeps the last non-empty pattern
    // for OnTextKillFocus to restore.
    if (text.empty()) {
        m_preview->setText(Utf8("预览:\r\n"));
        return;
    }
    m_patternValue = text;
    UpdateSerialState();
}

void CTxtstamp::OnTextKillFocus()
{
    // Reached when the field loses the focus or Return is pressed in it.
    if (m_pattern->text().isEmpty()) {
        m_pattern->setText(Utf8(m_patternValue));
    }
}

void CTxtstamp::OnNumberChange()
{
    // An empty field converts to 0 and so counts as out of range: deleting the only digit of "7"
    // shows the message and puts 7 back.
    const long long typed = m_number->text().toLongLong();
    if (typed < 1 || typed > 99999) {
        ShowMessage("序列号越界， 请输入 1-99999以内的整数 \r\n error code: mk_148");
    } else {
        m_numberValue = static_cast<unsigned>(typed);
        m_preview->setText(Utf8("预览:\r\n\t" + FormatStampText(m_numberValue, m_patternValue)));
    }
    // The accepted number is written back in both cases, which also turns "007" into "7".
    m_number->setText(QString::number(m_numberValue));
}

bool CTxtstamp::OnOK()
{
    // The field itself is read, because m_patternValue still holds the older pattern when the
    // field is empty.
    const std::string pattern = m_pattern->text().toStdString();
    if (pattern.empty()) {
        ShowMessage(" 文本输入不能为空\r\n error code: mk_144");
        return false;
    }
    if (m_number->text().toLongLong() > 99999) {
        ShowMessage("序列号越界， 请输入 1-99999以内的整数 \r\n error code: mk_145");
        return false;
    }
    m_patternValue = pattern;
    Edits().stampPattern = m_patternValue;
    // The stored serial is m_numberValue, which only ever takes values from 1 to 99999, and not
    // the raw text of the field.
    Edits().stampSerial = m_numberValue;
    return true;
}

// ---- CButtonTextDlg ----

CButtonTextDlg::CButtonTextDlg(model::CDFCButton& button, QWidget* parent)
    : QDialog(parent), m_button(button), m_color(button.GetTextColor()), m_edit(new platform::ui::PlainTextBox(this))
{
    const bool chinese = UseChinese();
    setWindowTitle(Utf8(chinese ? "文字设置" : "Text Setting"));
    m_edit->setPlainText(Utf8(button.GetText()));
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* font = new QPushButton(Utf8(chinese ? "字体设置" : "Font Setting"), this);
    connect(font, &QPushButton::clicked, this, &CButtonTextDlg::OnFontSetting);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CButtonTextDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(font);
    layout->addWidget(buttons);
    ApplyEditFont();
    // The font choice is a replaceable function. It changes record and color only when it returns
    // true, so cancelling leaves both as they came in.
    chooseFont = [this](model::LogFont& record, platform::ui::WinColor& color) {
        // The font dialog and a colour choice in one small dialog.
        QDialog dialog(this);
        dialog.setWindowTitle(Utf8(UseChinese() ? "字体设置" : "Font Setting"));
        auto* fonts = new QFontDialog(DialogStartFont(record, record.height), &dialog);
        // The font dialog is embedded as a plain widget: its own buttons are off because the outer
        // box has them, and a native dialog could not be placed inside the layout.
        fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        // What the dialog shows, which may be the machine's substitute for the record's face.
        const QFont shown = fonts->currentFont();
        QColor chosen = ToQColor(color);
        auto* colorButton = new QPushButton(QStringLiteral("Color..."), &dialog);
        // The handler captures locals by reference. That holds because clicks arrive only while
        // exec below is running.
        connect(colorButton, &QPushButton::clicked, &dialog, [&] {
            const QColor picked = QColorDialog::getColor(chosen, &dialog);
            // A cancelled colour dialog returns an invalid colour, and the earlier choice then
            // stays.
            if (picked.isValid()) {
                chosen = picked;
            }
        });
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(fonts);
        layout->addWidget(colorButton);
        layout->addWidget(box);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        // The font shown at the start goes along with the final one, so that a mere substitute for
        // a missing face can be told from a real choice.
        record = ApplyDialogFont(record, shown, fonts->currentFont());
        color = FromQColor(chosen);
        return true;
    };
}

std::string CButtonTextDlg::Text() const
{
    return m_edit->toPlainText().toStdString();
}

void CButtonTextDlg::ApplyEditFont()
{
    const model::LogFont& record = m_button.GetLogFont();
    int height = record.height;
    const int designWidth = m_button.GetDesignRect().Width();
    // The ratio of current to design width shows how far the button is scaled; without a design
    // width it counts as unscaled.
    const double r = designWidth > 0 ? static_cast<double>(m_button.GetRect().Width()) / designWidth : 1.0;
    if (std::fabs(r - 1.0) >= 0.000001) {
        // With a design width of 100, a width of 150 and a height of -16, r is 1.5 and the height
        // becomes (1.5 + 0.2) * -16 = -27.2, cut to -27 and shown as 27 pixels. Unscaled buttons
        // skip this and keep 16.
        height = static_cast<int>((r + 0.2) * height);
    }
    m_edit->setFont(ToQFont(record, height));
    // The button's text colour, as long as it reads on the edit's background (the skin's).
    QPalette palette = QApplication::palette(m_edit);
    // Only the edit's palette gets the readable colour; m_color keeps the chosen one.
    palette.setColor(QPalette::Text, ReadableTextColor(ToQColor(m_color), palette));
    m_edit->setPalette(palette);
}

void CButtonTextDlg::ApplyFontChoice(const model::LogFont& font, platform::ui::WinColor color)
{
    const model::LogFont& current = m_button.GetLogFont();
    // The undo step is recorded before the button changes, and only when height, font or colour
    // really differ.
    if (font.height != current.height || !model::IsSameFont(font, current) || color != m_color) {
        model::PushUndoOnActiveView();
    }
    // The font stays on the button even when the text dialog is then cancelled.
    m_button.SetLogFont(font);
    // The colour stays in the dialog and is not set on the button here; the caller of the hook
    // receives it after OK.
    m_color = color;
    ApplyEditFont();
}

void CButtonTextDlg::OnFontSetting()
{
    // Works on copies, so a cancelled choice touches neither the button nor the dialog.
    model::LogFont font = m_button.GetLogFont();
    platform::ui::WinColor color = m_color;
    if (chooseFont && chooseFont(font, color)) {
        ApplyFontChoice(font, color);
    }
}

void CButtonTextDlg::OnOK()
{
    // The text is not written to the button here but handed out by the hook after accept, so the
    // undo step still captures the old text.
    if (Text() != m_button.GetText()) {
        model::PushUndoOnActiveView();
    }
    accept();
}

// ---- Renawarming ----

Renawarming::Renawarming(bool& showWarning, QWidget* parent)
    : QDialog(parent), m_showWarning(showWarning), m_dontShow(new QCheckBox(Utf8("不再弹出提示信息"), this))
{
    setWindowTitle(QStringLiteral("Rename"));
    auto* text = new QLabel(Utf8("修改页面名称后，可能会使部分JumpPage设置失效！\n\n请选择是否继续？"), this);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Utf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Utf8("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &Renawarming::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The left margin of 72 leaves room for the picture that paintEvent draws: 12 pixels of space,
    // 48 of picture and 12 more.
    layout->setContentsMargins(72, 12, 12, 12);
    layout->addWidget(text);
    layout->addWidget(m_dontShow);
    layout->addWidget(buttons);
}

void Renawarming::OnOK()
{
    // The tick counts only together with OK; after a cancel the warning keeps appearing.
    if (m_dontShow->isChecked()) {
        m_showWarning = false;
    }
    accept();
}

void Renawarming::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The picture is read again at each repaint; when the file is missing, the text simply stands
    // alone.
    QImage picture(QString::fromStdString(model::GetAppPath() + "image/Warning.png"));
    if (picture.isNull()) {
        return;
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(this);
    painter.drawImage(QRect(12, 12, 48, 48), picture);
}

bool ConfirmPageRename(QWidget* parent)
{
    // This is a reference into the shared state, so a tick in the dialog switches the warning off
    // for later renames, which then pass at once.
    bool& show = Edits().showRenameWarning;
    if (!show) {
        return true;
    }
    // An installed function replaces the dialog, but it is asked only while the warning is
    // switched on.
    if (EditDialogs().renameWarning) {
        return EditDialogs().renameWarning(parent);
    }
    Renawarming dialog(show, parent);
    return dialog.exec() == QDialog::Accepted;
}

// ---- hooks ----

EditDialogHooks& EditDialogs()
{
    // Created on first use and shared by all callers, so a function set through the returned
    // reference stays in force.
    static EditDialogHooks hooks;
    return hooks;
}

// Sets the standard dialogs and replaces whatever was in these entries. renameWarning is left
// alone, and rightMenu is emptied.
void InstallDefaultEditDialogs()
{
    EditDialogHooks& hooks = EditDialogs();
    hooks.joinNumber = [](QWidget* parent) {
        CJoinnumber dialog(parent);
        return dialog.exec() == QDialog::Accepted;
    };
    hooks.textStamp = [](QWidget* parent) {
        CTxtstamp dialog(parent);
        return dialog.exec() == QDialog::Accepted;
    };
    hooks.buttonText = [](QWidget* parent, model::CDFCButton& button, std::string& text,
                          platform::ui::WinColor& color) {
        CButtonTextDlg dialog(button, parent);
        // Text and colour are passed on only after OK; a font chosen in the dialog is on the
        // button by then in either case.
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        text = dialog.Text();
        color = dialog.Color();
        return true;
    };
    hooks.rightMenu = nullptr;
}

}  // namespace pages::designer
