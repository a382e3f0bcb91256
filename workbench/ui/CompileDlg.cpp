/*
 * Builds the fixed compile dialog and lets another thread report into it without touching a
 * widget. ShowLabel, EnableButton and CompileFinished store their change under m_Mutex and call
 * Post, which applies it at once on the dialog's own thread or queues a flush to it. ApplyPending
 * takes everything pending in one step and writes the widgets. It also sets m_Finished, on which
 * closeEvent decides whether a close request may end the dialog.
 */
#include "workbench/ui/CompileDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <utility>

namespace {

QFrame* MakeBevel(QWidget* parent, const char* name, int left, int top, int width, int height, QFrame::Shadow shadow)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(shadow);
    bevel->setGeometry(left, top, width, height);
    return bevel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const char* caption)
{
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A label of fixed size (no automatic size).
QLabel* MakeFixedLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, height);
    // Vertical centring is added here, so callers pass the horizontal part only.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QString ToQString(const std::string& text)
{
    // The text is read as UTF-8. Passing the size keeps a text with an embedded null character
    // whole.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TCompileForm::TCompileForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CompileForm"));
    setWindowTitle(QStringLiteral("Compile"));
    // A dialog frame with a title and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(393, 116);
    // The form takes the system's caption font; the project line keeps its own.
    setFont(QApplication::font("QMdiSubWindowTitleBar"));

    Bevel1 = MakeBevel(this, "Bevel1", 1, 3, 390, 78, QFrame::Raised);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(144, 91, 81, 23);
    Button1->setEnabled(false);
    Button1->setDefault(true);
    // Calls done directly, because reject is overridden to do nothing.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    Bevel2 = MakeBevel(this, "Bevel2", 8, 8, 377, 19, QFrame::Sunken);
    Bevel3 = MakeBevel(this, "Bevel3", 8, 32, 376, 19, QFrame::Sunken);
    Bevel6 = MakeBevel(this, "Bevel6", 8, 57, 121, 19, QFrame::Sunken);
    Bevel7 = MakeBevel(this, "Bevel7", 133, 57, 123, 19, QFrame::Sunken);
    Bevel8 = MakeBevel(this, "Bevel8", 260, 57, 124, 19, QFrame::Sunken);
    Label2 = MakeLabel(this, "Label2", 9, 10, "Project:");
    ProjectName = MakeFixedLabel(this, "ProjectName", 64, 11, 313, 12, Qt::AlignLeft);
    QFont projectFont(QStringLiteral("MS Sans Serif"));
    projectFont.setPixelSize(11);
    ProjectName->setFont(projectFont);
    StatusShow = MakeFixedLabel(this, "StatusShow", 9, 33, 374, 16, Qt::AlignLeft);
    Label4 = MakeLabel(this, "Label4", 9, 60, "Hints:");
    Hints = MakeFixedLabel(this, "Hints", 48, 59, 80, 16, Qt::AlignHCenter);
    Label5 = MakeLabel(this, "Label5", 135, 60, "Warnings:");
    Warnings = MakeFixedLabel(this, "Warnings", 192, 59, 63, 16, Qt::AlignHCenter);
    Label6 = MakeLabel(this, "Label6", 262, 60, "Errors:");
    Errors = MakeFixedLabel(this, "Errors", 304, 59, 78, 16, Qt::AlignHCenter);
    Button1->setFocus();
}

TCompileForm::~TCompileForm() = default;

QLabel* TCompileForm::LabelOf(TCompileLabel label) const
{
    switch (label) {
        case TCompileLabel::ProjectName:
            return ProjectName;
        case TCompileLabel::StatusShow:
            return StatusShow;
        case TCompileLabel::Hints:
            return Hints;
        case TCompileLabel::Warnings:
            return Warnings;
        case TCompileLabel::Errors:
            return Errors;
    }
    // Only a value without a case gets here. ApplyPending uses the result unchecked, so a new
    // TCompileLabel value needs a case above and a larger kLabelCount.
    return nullptr;
}

void TCompileForm::ShowLabel(TCompileLabel label, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The label's numeric value is its slot and must stay below kLabelCount (5). A newer text
        // replaces one not yet applied: "10" followed by "11" before the flush shows only "11".
        m_PendingTexts[static_cast<std::size_t>(label)] = text;
    }
    // Called after the lock is released: on the dialog's thread Post runs ApplyPending at once,
    // which locks the same non-recursive mutex and would deadlock.
    Post();
}

void TCompileForm::EnableButton()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_PendingEnable = true;
    }
    Post();
}

void TCompileForm::CompileFinished()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_PendingFinish = true;
    }
    Post();
}

void TCompileForm::Post()
{
    if (QThread::currentThread() == thread()) {
        ApplyPending();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_FlushPosted) {
            return;  // the flush already on its way takes this change too
        }
        // Set under the lock and before the call is queued, so at most one flush is on its way.
        // ApplyPending clears it in the same locked block that takes the changes; a change stored
        // after that finds it false and posts again, so none is lost.
        m_FlushPosted = true;
    }
    // The dialog is the context object, so Qt runs the call on the dialog's thread and drops it if
    // the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { ApplyPending(); }, Qt::QueuedConnection);
}

void TCompileForm::ApplyPending()
{
    std::array<std::optional<std::string>, kLabelCount> texts;
    bool enable = false;
    bool finish = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapping with the empty local array takes the texts and clears the pending ones
        // together. The widgets are then written outside the lock, so a reporting thread does not
        // wait for them.
        texts.swap(m_PendingTexts);
        enable = std::exchange(m_PendingEnable, false);
        finish = std::exchange(m_PendingFinish, false);
        m_FlushPosted = false;
    }
    if (QThread::currentThread() != thread()) {
        // The counters count flushes, not labels: one flush that carries three texts adds 1.
        ++m_OffThreadWrites;
    } else {
        ++m_GuiWrites;
    }
    for (std::size_t i = 0; i < kLabelCount; ++i) {
        if (texts[i]) {
            LabelOf(static_cast<TCompileLabel>(i))->setText(ToQString(*texts[i]));
        }
    }
    // A finish enables the button by itself, so the dialog can be ended even if EnableButton was
    // not called before.
    if (enable || finish) {
        Button1->setEnabled(true);
    }
    if (finish) {
        Button1->setText(QStringLiteral("OK"));
        // A plain bool written outside the lock, so IsFinished is for the dialog's thread only.
        m_Finished = true;
    }
}

void TCompileForm::reject()
{
    // Neither Escape nor a close request ends the dialog; Button1 does, once the run is over.
}

void TCompileForm::closeEvent(QCloseEvent* event)
{
    if (!m_Finished) {
        event->ignore();
        return;
    }
    // Closed by the window system after the run (the frame's close, Alt+F4): the run is over as
    // when Button1 closes the dialog, so the modal call returns the same OK (1) and the
    // diagnostics are listed; a warning must not go unseen because of how the dialog was closed.
    event->accept();
    done(1);
}

void TCompileForm::keyPressEvent(QKeyEvent* event)
{
    // Escape stops here, before QDialog would turn it into a reject. Other keys go on to QDialog,
    // where Enter clicks the default Button1 only while that is enabled.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
