/*
 * Runs the detail window of a symbol: a scrolling sheet of fields in a sub-window, with one line
 * edit laid over the field being edited. Qt events arrive in eventFilter, which passes keys to
 * KeyDown, mouse events to the PaintBox handlers and frame events to the activating, closing and
 * maximising code. These change the symbol's selection or rows and then ask for a repaint. An open
 * edit remembers its own field; CloseEditor stores it and CancelEditor drops it, so one of them
 * has to run before rows are removed.
 */
#include "workbench/ui/ChildForm.h"

#include "workbench/symbols/CClipboard.h"
#include "workbench/ui/ProgramEditCommands.h"

#include "platform/ui/QtCanvas.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/DrawRoutines.h"
#include "workbench/ui/DetailSheetWidget.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/TFrame5.h"
#include "workbench/ui/WorldViewForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {

// Cuts spaces and tabs at both ends. For " a b" followed by a tab, first is 1 and last is 3, which
// gives the 3 characters "a b". Text of blanks alone becomes empty, which Commit takes as clearing
// the signal.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The shift-state classes the key table distinguishes.
enum class TShiftClass { CtrlAlone, ShiftAlone, AltAlone, Other };

// A letter, or a digit of the main keys: it opens the editor with itself as the text.
bool IsTypingKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt gives the keypad digits the same key codes as the main ones; only the modifier tells them
    // apart. Keypad digits do not open the editor.
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad);
}

// Only a single modifier gets a class of its own. No modifier at all and combinations such as
// Ctrl+Shift both give Other. The keypad modifier is not looked at.
TShiftClass ClassOf(Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool alt = (modifiers & Qt::AltModifier) != 0;
    if (ctrl && !shift && !alt) {
        return TShiftClass::CtrlAlone;
    }
    if (shift && !ctrl && !alt) {
        return TShiftClass::ShiftAlone;
    }
    if (alt && !ctrl && !shift) {
        return TShiftClass::AltAlone;
    }
    return TShiftClass::Other;
}

// The window's content; it tells the window when it starts going, before its children (the sheet,
// the editor) go, so that the window stops handling their events.
class TContentWidget final : public QWidget {
public:
    explicit TContentWidget(std::function<void()> onDestroy) : m_OnDestroy(std::move(onDestroy)) {}
    // This body runs before the QWidget destructor deletes the children, which makes the notice
    // early enough.
    ~TContentWidget() override { m_OnDestroy(); }

private:
    std::function<void()> m_OnDestroy;
};

}  // namespace

// Both public constructors lead to the private one with a pointer. A form without a symbol is a
// valid state, which is why the methods test m_pSymbol for null.
TChildForm::TChildForm(TMainForm& form, CLogicModule_T& symbol) : TChildForm(form, &symbol) {}

TChildForm::TChildForm(TMainForm& form) : TChildForm(form, nullptr) {}

TChildForm::TChildForm(TMainForm& form, CLogicModule_T* symbol) : m_Form(&form), m_pSymbol(symbol)
{
    Build();
}

void TChildForm::Build()
{
    // The callback holds this form's address, so the content must not outlive the form; the
    // destructor deletes the window for that reason.
    m_Content = new TContentWidget([this] { m_TearingDown = true; });
    m_Content->setObjectName(QStringLiteral("ChildForm"));
    m_Content->setAutoFillBackground(true);
    QPalette palette = m_Content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_Content->setPalette(palette);
    m_Layout = new QVBoxLayout(m_Content);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(0);
    m_Sheet = new TDetailSheetWidget(m_pSymbol);
    m_Sheet->setObjectName(QStringLiteral("PaintBox"));
    m_Layout->addWidget(m_Sheet);
    // The watched objects are also kept as plain addresses, by which eventFilter tells its sources
    // apart.
    m_SheetObject = m_Sheet;
    m_ViewportObject = m_Sheet->viewport();
    m_Sheet->installEventFilter(this);
    m_Sheet->viewport()->installEventFilter(this);
    m_Sheet->viewport()->setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held, which is all the drag
    // detection needs.
    m_Sheet->viewport()->setMouseTracking(false);
    // Draws over the finished sheet: while a drop target is set, its cell is painted again in
    // green with the name of the signal it holds, or empty when it has none. The cell takes a
    // third of the sheet's width, less a small gap.
    m_Sheet->SetOverlayPainter([this](platform::ui::Canvas& canvas) {
        if (m_DropTarget == nullptr || m_pSymbol == nullptr) {
            return;
        }
        platform::ui::CanvasPoint origin;
        if (m_pSymbol->GetIOFieldOrigin(m_DropTarget, origin)) {
            const int w = SheetClientWidth() / 3;
            const int h = m_pSymbol->GetRowHeight();
            const std::string name = m_DropTarget->Signal != nullptr ? m_DropTarget->Signal->Name : std::string();
            DrawTextCell(canvas, origin.x, origin.y, origin.x + w - 6, origin.y + h - 2, name,
                         platform::ui::WinColor(0x00FF00), 2);
        }
    });

    // The editor is a child of the viewport, so its position is in visible coordinates: the scroll
    // position has to be subtracted from a field's origin in the sheet.
    m_Editor = new QLineEdit(m_Sheet->viewport());
    m_Editor->setObjectName(QStringLiteral("edtInput"));
    m_Editor->hide();
    m_EditorObject = m_Editor;
    m_Editor->installEventFilter(this);

    m_Window = m_Form->AddDetailWindow(m_Content);
    m_Window->setWindowTitle(QStringLiteral("ChildForm"));
    m_Window->setMinimumWidth(kMinimumWidth);
    m_Window->resize(kInitialWidth, kInitialHeight);
    m_WindowObject = m_Window;
    m_Window->installEventFilter(this);
    connect(m_Window, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                // The old and new states are compared so that each step runs on a real change
                // only. Losing activation stores an open edit.
                const bool wasActive = (oldState & Qt::WindowActive) != 0;
                const bool isActive = (newState & Qt::WindowActive) != 0;
                if (!wasActive && isActive) {
                    FormActivate();
                } else if (wasActive && !isActive) {
                    CloseEditor();
                }
                if ((newState & Qt::WindowMaximized) != 0 && (oldState & Qt::WindowMaximized) == 0) {
                    // The frame's own maximise would cover the whole panel: maximise within the
                    // visible part instead.
                    m_Window->showNormal();
                    // This comes after showNormal, so the geometry Maximize remembers is the
                    // normal one and not that of the whole panel.
                    Maximize();
                } else if ((newState & Qt::WindowMinimized) != 0 && m_Maximized) {
                    // Minimising ends the maximised state. The scroll bars belong to the frame
                    // shared by the detail windows, so they have to come back for the others.
                    m_Maximized = false;
                    SetFrameScrollBarsShown(true);
                }
            });
    // Keeps a maximised window filling the visible part when the frame changes size;
    // FollowViewport does nothing otherwise.
    connect(m_Form->Frame51, &TFrame5::Resized, this, [this] { FollowViewport(); });

    // Creation: registration, the icon of the symbol's picture, the first field of the sheet.
    if (m_pSymbol != nullptr) {
        if (const QImage* image = m_Form->DeviceImageList.Image(m_pSymbol->ImageID)) {
            m_Window->setWindowIcon(QIcon(QPixmap::fromImage(*image)));
        }
        // With nothing current yet, this selects the first input or, when there is none, the first
        // field parameter, symbol parameter or output.
        NextSection();
    }
    BuildPopupMenu();
    UpdatePopupMenu();
}

TChildForm::~TChildForm()
{
    // The symbol is going: an open edit is dropped, not stored.
    CancelEditor();
    // Set before the window is deleted, so events sent during its destruction are no longer
    // handled by this form.
    m_TearingDown = true;
    if (m_Form != nullptr) {
        if (m_Maximized) {
            SetFrameScrollBarsShown(true);
        }
        m_Form->ForgetDetailForm(this);
    }
    // Deleting the window takes the content, sheet and editor along. When the window is already
    // gone the pointer is null and the delete does nothing.
    delete m_Window.data();
}

// ---- TDetailFormHandle ----

void TChildForm::SetCaption(const std::string& caption)
{
    if (m_Window != nullptr) {
        // Captions are plain text: the frame never interprets them.
        m_Window->setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    }
}

void TChildForm::Show()
{
    if (m_Window == nullptr) {
        return;
    }
    // Closing the frame (its close button, Close Detail, Close All Symbol Details) hid its
    // content with it; the window kept for the symbol shows its sheet again.
    if (QWidget* content = m_Window->widget(); content != nullptr && content->isHidden()) {
        content->show();
    }
    m_Window->show();
    if (QMdiArea* area = m_Window->mdiArea()) {
        area->setActiveSubWindow(m_Window);
    }
    if (m_Form != nullptr) {
        m_Form->m_EditFocus = 2;
        if (::WorldViewForm != nullptr) {
            ::WorldViewForm->DetailAreaChanged();
        }
    }
    m_Sheet->setFocus(Qt::OtherFocusReason);
}

void TChildForm::RestoreNormal()
{
    // There are two separate maximised states: the form's own within the visible part, kept in
    // m_Maximized, and the one Qt knows. Each is undone by its own call.
    if (m_Maximized) {
        Restore();
    }
    if (m_Window != nullptr && (m_Window->isMaximized() || m_Window->isMinimized())) {
        m_Window->showNormal();
    }
}

void TChildForm::MoveTo(int left, int top)
{
    if (m_Window != nullptr) {
        m_Window->move(left, top);
    }
}

void TChildForm::Close()
{
    // The model closes a window when its symbol goes: an open edit is dropped, not stored. The
    // frame's own close button commits through the editor's loss of focus instead.
    CancelEditor();
    if (m_Window != nullptr) {
        m_Window->close();
    }
}

void TChildForm::HideToolButton(int /*button*/)
{
    // The plain window has no tool buttons.
}

void TChildForm::EditKey(TEditKey key)
{
    if (m_pSymbol == nullptr) {
        return;
    }
    // The edit is stored first, so that Copy and Cut see the new text and a later commit does not
    // write into a field just cleared or pasted over.
    CloseEditor();
    switch (key) {
        case TEditKey::Delete:
            m_pSymbol->ClearSelectedFields();
            break;
        case TEditKey::Copy:
        case TEditKey::Cut:
            // Paste is enabled only when something was really copied.
            if (CopyDetailFields(*m_pSymbol, key == TEditKey::Cut) && m_Form != nullptr) {
                if (QAction* paste = m_Form->Action("mPaste")) {
                    paste->setEnabled(true);
                }
            }
            break;
        case TEditKey::Paste:
            if (g_pClipboard != nullptr && g_pClipboard->Kind == CClipboard_T::KindSymbol) {
                // The new symbol's window opens; this window is left as it is.
                PasteSymbolIntoProject();
                return;
            }
            PasteIntoDetail(*m_pSymbol);
            break;
    }
    FormPaint();
}

// ---- placement ----

bool TChildForm::IsShowing() const
{
    return m_Window != nullptr && !m_Window->isHidden();
}

TDetailFormBounds TChildForm::SavedBounds() const
{
    // Without a window the bounds keep their defaults. A maximised window reports its remembered
    // normal geometry, so the size of the visible part is not saved as its own.
    TDetailFormBounds bounds;
    if (m_Window == nullptr) {
        return bounds;
    }
    // The frame's place in the panel: the panel scrolls with the detail area, so this is the
    // place in the area's client coordinates plus its scroll position.
    const QRect geometry = m_Maximized ? m_NormalGeometry : m_Window->geometry();
    bounds.Top = geometry.top();
    bounds.Left = geometry.left();
    bounds.Width = geometry.width();
    bounds.Height = geometry.height();
    return bounds;
}

void TChildForm::ApplySavedBounds(const TDetailFormBounds& bounds)
{
    if (m_Window == nullptr) {
        return;
    }
    // A saved width below the minimum is raised to it; height and position are taken as they are.
    m_Window->resize(std::max(bounds.Width, kMinimumWidth), bounds.Height);
    m_Window->move(bounds.Left, bounds.Top);
    // Only a window saved visible is restored; it comes back shown.
    m_Window->show();
}

// ---- sheet ----

int TChildForm::SheetClientWidth() const
{
    return m_Sheet != nullptr ? m_Sheet->SheetClientWidth() : 0;
}

platform::ui::Canvas& TChildForm::SheetCanvas()
{
    if (m_Sheet != nullptr) {
        return m_Sheet->SheetCanvas();
    }
    // The method must return a reference even when there is no sheet, so drawing goes to an image
    // of one pixel and is lost. The canvas draws on that image, which is therefore kept as a
    // member beside it. Both are made once, on first need.
    if (m_FallbackCanvas == nullptr) {
        m_FallbackImage = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        m_FallbackCanvas = std::make_unique<platform::ui::QtCanvas>(*m_FallbackImage);
    }
    return *m_FallbackCanvas;
}

void TChildForm::SetSheetHeight(int height)
{
    if (m_Sheet != nullptr) {
        m_Sheet->SetSheetHeight(height);
    }
}

// Only asks for a repaint; Qt paints later and merges several requests into one.
void TChildForm::FormPaint()
{
    if (m_Sheet != nullptr) {
        m_Sheet->viewport()->update();
    }
}

// ---- scrolling ----

int TChildForm::ScrollPositionShowing(int position, int clientHeight, int p, int y)
{
    // Finds the nearest scroll position that shows a row at y with height p. With position 0,
    // client height 100, p 25 and y 90, the row ends at 115 and the result is 15. With position 60
    // and y 40 the row starts above the view and the result is 40. A row already in view leaves
    // the position as it is.
    if (clientHeight + position < y + p) {
        return y + p - clientHeight;
    }
    if (position > y) {
        return y;
    }
    return position;
}

int TChildForm::ScrollPosition() const
{
    return m_Sheet != nullptr ? m_Sheet->verticalScrollBar()->value() : 0;
}

int TChildForm::ClientHeight() const
{
    return m_Sheet != nullptr ? m_Sheet->viewport()->height() : 0;
}

// The distance from one row to the next: the row height plus a gap of 5. Without a symbol it is 0,
// so scrolling by it does not move the sheet.
int TChildForm::Pitch() const
{
    return m_pSymbol != nullptr ? m_pSymbol->GetRowHeight() + 5 : 0;
}

void TChildForm::ScrollTo(int position)
{
    if (m_Sheet == nullptr) {
        return;
    }
    if (m_pSymbol != nullptr) {
        // The range follows the sheet as it is now, even before it was painted again.
        m_Sheet->SetSheetHeight(m_pSymbol->GetDetailHeight() + 10);
    }
    QScrollBar* bar = m_Sheet->verticalScrollBar();
    // Callers may pass positions outside the range, such as a negative one from Page Up or 100
    // past the end from Ctrl+End; they are brought to the nearest limit here.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    // The editor does not scroll with the drawn rows and has to be moved after them.
    FollowEditedField();
}

void TChildForm::FollowEditedField()
{
    platform::ui::CanvasPoint origin;
    // EditedFieldOrigin stands last because it fills origin, which is only used when all tests
    // pass. A field that has no place in the sheet leaves the editor where it is.
    if (!m_EditorOpen || m_Editor == nullptr || m_pSymbol == nullptr || !EditedFieldOrigin(origin)) {
        return;
    }
    // The width is a third of the sheet less 10, but at least 1: a sheet 300 wide gives 90, and
    // one 20 wide would give -4 and gets 1. OpenEditor uses the same formula, so the two must be
    // changed together.
    m_Editor->setGeometry(origin.x, origin.y - ScrollPosition(), std::max(1, SheetClientWidth() / 3 - 10),
                          m_pSymbol->GetRowHeight());
}

void TChildForm::ScrollBy(int delta)
{
    ScrollTo(ScrollPosition() + delta);
}

bool TChildForm::ScrollToCurrentField()
{
    platform::ui::CanvasPoint origin;
    // Without a symbol or a current field there is nothing to show, and the sheet stays where it
    // is.
    if (m_pSymbol == nullptr || !m_pSymbol->GetCurrentFieldOrigin(origin)) {
        return true;
    }
    ScrollTo(ScrollPositionShowing(ScrollPosition(), ClientHeight(), Pitch(), origin.y));
    return true;
}

// ---- keyboard ----

void TChildForm::NextSection()
{
    // Moves to the first field of the next section in a fixed ring: inputs, field parameters,
    // symbol parameters, outputs and back to inputs. Sections without a field are passed over.
    CLogicModule_T* s = m_pSymbol;
    if (s == nullptr) {
        return;
    }
    CIO_T* firstInput = s->GetFirstInput();
    CIO_T* firstOutput = s->GetFirstOutput();
    CData_T* firstIOParameter = s->GetFirstIOParameter();
    CData_T* firstLogicParameter = s->GetFirstLogicParameter();

    struct Candidate {
        CIO_T* io = nullptr;
        CData_T* parameter = nullptr;
    };
    const Candidate input{firstInput, nullptr};
    const Candidate output{firstOutput, nullptr};
    const Candidate ioParameter{nullptr, firstIOParameter};
    const Candidate logicParameter{nullptr, firstLogicParameter};

    // Lists the other sections in ring order, starting after the current one. The current section
    // is not in the list, so a symbol with a single filled section keeps its selection.
    std::vector<Candidate> order;
    if (s->CurrentIO != nullptr) {
        if (s->CurrentIO->IsInput()) {
            order = {ioParameter, logicParameter, output};
        } else {
            order = {input, ioParameter, logicParameter};
        }
    } else if (s->CurrentParameter != nullptr) {
        // A parameter with an Owner belongs to an input or output; one without belongs to the
        // symbol itself.
        if (s->CurrentParameter->Owner != nullptr) {
            order = {logicParameter, output, input};
        } else {
            order = {output, input, ioParameter};
        }
    } else {
        order = {input, ioParameter, logicParameter, output};
    }
    for (const Candidate& candidate : order) {
        // Both pointers are null when the section has no field to offer.
        if (candidate.io == nullptr && candidate.parameter == nullptr) {
            continue;
        }
        const bool targetIsIO = candidate.io != nullptr;
        if (s->CurrentIO != nullptr) {
            s->ClearIOSelection();
            // The code tests CurrentIO before CurrentParameter, so CurrentIO has to be null before
            // a parameter can count as the current field. When the kind stays the same, the
            // pointer is left to the select call.
            if (!targetIsIO) {
                s->CurrentIO = nullptr;
            }
        } else if (s->CurrentParameter != nullptr) {
            s->ClearParameterSelection();
            if (targetIsIO) {
                s->CurrentParameter = nullptr;
            }
        }
        if (targetIsIO) {
            s->SelectIO(candidate.io);
        } else {
            s->SelectParameter(candidate.parameter);
        }
        return;
    }
}

void TChildForm::SelectHomeOrEnd(bool home)
{
    // KeyDown has already checked the symbol before it calls this, so there is no null test here.
    CLogicModule_T* s = m_pSymbol;
    if (s->CurrentIO != nullptr) {
        // Home and End stay within the section of the current field. As that field belongs to the
        // section, a first and a last field exist there.
        const bool input = s->CurrentIO->IsInput();
        CIO_T* target =
            input ? (home ? s->GetFirstInput() : s->GetLastInput()) : (home ? s->GetFirstOutput() : s->GetLastOutput());
        s->ClearIOSelection();
        s->SelectIO(target);
    } else if (s->CurrentParameter != nullptr) {
        const bool ofField = s->CurrentParameter->Owner != nullptr;
        CData_T* target = ofField ? (home ? s->GetFirstIOParameter() : s->GetLastIOParameter())
                                  : (home ? s->GetFirstLogicParameter() : s->GetLastLogicParameter());
        s->ClearParameterSelection();
        s->SelectParameter(target);
    } else {
        return;
    }
    ScrollToCurrentField();
}

void TChildForm::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_pSymbol == nullptr) {
        FormPaint();
        return;
    }
    CLogicModule_T* s = m_pSymbol;
    const int p = Pitch();
    // Each class has its own key table, so the same key can differ by modifier: Up moves the
    // current field, Shift+Up extends the selection and Ctrl+Up only scrolls.
    switch (ClassOf(modifiers)) {
        case TShiftClass::CtrlAlone:
            switch (key) {
                case Qt::Key_Up:
                    ScrollBy(-p);
                    break;
                case Qt::Key_Down:
                    ScrollBy(p);
                    break;
                case Qt::Key_Home:
                    ScrollTo(0);
                    break;
                case Qt::Key_End:
                    // Deliberately past the end; ScrollTo limits it to the last position.
                    ScrollTo(s->GetDetailHeight() + 100);
                    break;
                default:
                    break;
            }
            break;
        case TShiftClass::ShiftAlone:
            if (key == Qt::Key_Up) {
                s->ExtendSelectionUp();
                ScrollToCurrentField();
            } else if (key == Qt::Key_Down) {
                s->ExtendSelectionDown();
                ScrollToCurrentField();
            } else if (IsTypingKey(key, modifiers)) {
                // A name typed with a capital first letter keeps that letter.
                OpenEditorWith(key);
            }
            break;
        case TShiftClass::AltAlone:
            // These change the sheet's rows: an open edit goes into its own field first.
            if (key == Qt::Key_Equal) {
                CloseEditor();
                s->InsertFields(1);
                ScrollToCurrentField();
            } else if (key == Qt::Key_Minus) {
                CloseEditor();
                s->RemoveFields(1);
                ScrollToCurrentField();
            }
            break;
        case TShiftClass::Other: {
            // Letters and main digits are taken before the key table, so they start an edit and do
            // not reach the switch below.
            if (IsTypingKey(key, modifiers)) {
                OpenEditorWith(key);
                break;
            }
            switch (key) {
                case Qt::Key_Left:
                    s->MoveCurrentLeft();
                    break;
                case Qt::Key_Right:
                    s->MoveCurrentRight();
                    break;
                case Qt::Key_Up:
                    s->MoveCurrentUp();
                    ScrollToCurrentField();
                    break;
                case Qt::Key_Down:
                    s->MoveCurrentDown();
                    ScrollToCurrentField();
                    break;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    OpenEditor();
                    break;
                case Qt::Key_Delete:
                    s->ClearSelectedFields();
                    break;
                case Qt::Key_Backslash:
                    NextSection();
                    ScrollToCurrentField();
                    break;
                case Qt::Key_PageUp:
                    // A page is the visible height less one row, so one row stays in sight as a
                    // link: 300 high with a pitch of 25 scrolls by 275.
                    ScrollBy(-(ClientHeight() - p));
                    break;
                case Qt::Key_PageDown:
                    ScrollBy(ClientHeight() - p);
                    break;
                case Qt::Key_Home:
                    SelectHomeOrEnd(true);
                    break;
                case Qt::Key_End:
                    SelectHomeOrEnd(false);
                    break;
                case Qt::Key_F7:
                    s->FillFromPrevious();
                    break;
                default:
                    break;
            }
            break;
        }
    }
    // Runs after every key of a form with a symbol, whichever branch was taken, because selection,
    // rows or text may have changed and the popup menu depends on them.
    FormPaint();
    UpdatePopupMenu();
}

// ---- the editor ----

void TChildForm::OpenEditorWith(int key)
{
    // OpenEditor loads the field's present text; the key then replaces it and the cursor goes
    // behind it, so typing continues from there. When the editor could not be opened the key is
    // dropped.
    if (OpenEditor()) {
        m_Editor->setText(QString(QChar(key)));
        m_Editor->setCursorPosition(1);
        // The key is the user's typing, which setText does not count as such.
        m_Editor->setModified(true);
    }
}

bool TChildForm::HoldsTypedText() const
{
    // QLineEdit clears its modified flag on setText, so an editor that was opened but not typed in
    // counts as holding nothing.
    return m_EditorOpen && m_Editor != nullptr && m_Editor->isModified();
}

bool TChildForm::OpenEditor()
{
    CLogicModule_T* s = m_pSymbol;
    if (s == nullptr || m_Editor == nullptr) {
        return false;
    }
    // Only a field's parameter with a description that forbids editing is refused. The symbol's
    // own parameters and those without a description can be opened.
    if (s->CurrentParameter != nullptr && s->CurrentParameter->Owner != nullptr &&
        s->CurrentParameter->Description != nullptr && !s->CurrentParameter->Description->IsCanBeEdit) {
        return false;
    }
    platform::ui::CanvasPoint origin;
    if (!s->GetCurrentFieldOrigin(origin)) {
        CloseEditor();
        return false;
    }
    // An earlier edit is stored into its own field here, before its remembered field and text are
    // overwritten.
    CloseEditor();
    // The edit belongs to this field, whatever becomes current while it is open.
    m_EditedIO = s->CurrentIO;
    // At most one of the two is set, and the input or output wins. Commit and EditedFieldOrigin
    // rely on the same order.
    m_EditedParameter = s->CurrentIO != nullptr ? nullptr : s->CurrentParameter;
    const platform::ui::CanvasFont font = TDetailSheetWidget::DetailFont(s);
    QFont editorFont(QString::fromStdString(font.name));
    // A size of 0 or less keeps the default size of the font; Qt does not accept such point sizes.
    if (font.size > 0) {
        editorFont.setPointSize(font.size);
    }
    m_Editor->setFont(editorFont);
    // Placed here directly because FollowEditedField acts only on an editor already marked as
    // open, which happens further down.
    m_Editor->setGeometry(origin.x, origin.y - ScrollPosition(), std::max(1, SheetClientWidth() / 3 - 10),
                          s->GetRowHeight());
    m_Editor->setText(QString::fromStdString(s->GetCurrentFieldText()));
    m_Editor->show();
    m_Editor->setFocus(Qt::OtherFocusReason);
    m_EditorOpen = true;
    return true;
}

void TChildForm::CancelEditor()
{
    // The state is cleared before hiding. Hiding a focused editor sends FocusOut, which calls
    // CloseEditor; with the flag already down, that call only hides and stores nothing.
    m_EditorOpen = false;
    m_EditedIO = nullptr;
    m_EditedParameter = nullptr;
    if (m_Editor != nullptr) {
        m_Editor->hide();
    }
}

void TChildForm::CloseEditor()
{
    if (m_Editor == nullptr) {
        return;
    }
    if (!m_EditorOpen) {
        m_Editor->hide();
        return;
    }
    // Closed before the commit: a warning box that takes the focus does not commit again.
    m_EditorOpen = false;
    // The field is copied and the members cleared before the commit, so a nested call finds no
    // edit left to store.
    CIO_T* io = m_EditedIO;
    CData_T* parameter = m_EditedParameter;
    m_EditedIO = nullptr;
    m_EditedParameter = nullptr;
    const std::string text = Trimmed(m_Editor->text().toStdString());
    // Read before hiding, because a hidden widget loses the focus.
    const bool hadFocus = m_Editor->hasFocus();
    m_Editor->hide();
    // Gives the keyboard back to the sheet, so the arrow keys go on working there. When the focus
    // had already moved elsewhere, it is not pulled back.
    if (hadFocus && m_Sheet != nullptr) {
        m_Sheet->setFocus(Qt::OtherFocusReason);
    }
    Commit(io, parameter, text);
    FormPaint();
}

// Gives the place of the field being edited, which need not be the current one: a click or a key
// may have moved the selection meanwhile. It gives false when no field is being edited.
bool TChildForm::EditedFieldOrigin(platform::ui::CanvasPoint& origin) const
{
    if (m_pSymbol == nullptr) {
        return false;
    }
    if (m_EditedIO != nullptr) {
        return m_pSymbol->GetIOFieldOrigin(m_EditedIO, origin);
    }
    if (m_EditedParameter != nullptr) {
        return m_pSymbol->GetParameterFieldOrigin(m_EditedParameter, origin);
    }
    return false;
}

namespace {

// The lists can hold null for empty positions, so a null entry is refused first; otherwise it
// would match such a gap and count as found.
template <class T>
bool Lists(const std::vector<T*>& list, const T* entry)
{
    return entry != nullptr && std::find(list.begin(), list.end(), entry) != list.end();
}

// Whether the field or parameter is still one of the symbol's: a command of another window may
// have removed it while the editor was open.
bool HoldsField(const CLogicModule_T& symbol, const CIO_T* io)
{
    // Only addresses are compared and io itself is not read, so the question can also be asked
    // about a field that has been deleted.
    return Lists(symbol.Inputs, io) || Lists(symbol.Outputs, io);
}

// Looks through the symbol's own parameters and then those of each input and output, skipping
// empty positions.
bool HoldsParameter(const CLogicModule_T& symbol, const CData_T* parameter)
{
    if (Lists(symbol.Parameters, parameter)) {
        return true;
    }
    for (const IO_vector* fields : {&symbol.Inputs, &symbol.Outputs}) {
        for (const CIO_T* field : *fields) {
            if (field != nullptr && Lists(field->Parameters, parameter)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void TChildForm::Commit(CIO_T* io, CData_T* parameter, const std::string& text)
{
    CLogicModule_T* s = m_pSymbol;
    if (s == nullptr) {
        return;
    }
    // An empty text unbinds the field. GetTreeCaption is called for its effect, since the symbol
    // may now be incomplete. A field without a signal stays as it is and the project is not
    // marked.
    auto storeName = [s, &text](CIO_T* io) {
        if (text.empty()) {
            if (io->Signal != nullptr) {
                io->DisconnectSignal();
                s->GetTreeCaption();
                if (s->Project != nullptr) {
                    s->Project->SetModified(true);
                }
            }
        } else {
            ApplySignalName(s, io, text);
        }
    };
    // The text goes into the field the editor was opened on; a field that left the symbol in the
    // meantime takes nothing.
    if (io != nullptr) {
        if (HoldsField(*s, io)) {
            storeName(io);
        }
    } else if (parameter != nullptr) {
        if (HoldsParameter(*s, parameter)) {
            // Unlike a signal name, an empty parameter text gets no special treatment here and is
            // passed on like any other.
            ApplyParameterText(s, parameter, text);
        }
    }
}

// ---- mouse ----

void TChildForm::PaintBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
{
    if (m_Form != nullptr) {
        m_Form->m_EditFocus = 2;
    }
    if (button == Qt::LeftButton) {
        m_bLeftDown = true;
    }
    CLogicModule_T* s = m_pSymbol;
    if (s == nullptr) {
        return;
    }
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    // A press on another field stores the open edit into the field it was opened on first.
    const QRect editorAt = m_Editor->geometry();
    // The click is in visible coordinates while the symbol works in sheet coordinates: y 30 at
    // scroll position 100 is looked up as 130.
    const bool hit = s->SelectAtPoint(at.x(), at.y() + ScrollPosition(), shift, ctrl);
    if (hit) {
        platform::ui::CanvasPoint origin;
        // The press has already changed the current field, so an editor lying elsewhere belongs to
        // another field. A press on the edited field itself leaves the edit open.
        if (m_Editor->isVisible() && s->GetCurrentFieldOrigin(origin) &&
            (editorAt.left() != origin.x || editorAt.top() != origin.y - ScrollPosition())) {
            CloseEditor();
        }
        FormPaint();
        ScrollToCurrentField();
        m_bFieldHit = true;
        // Each press on a field starts the count of moves again, on which the drag depends.
        m_nMoveCount = 0;
        // A press with Shift or Ctrl works on a multiple selection. The flag keeps the following
        // moves from starting a drag and the release from reducing the selection to one field.
        if (s->CurrentIO != nullptr) {
            m_bModifierPress = shift || ctrl;
        }
    } else {
        m_bFieldHit = false;
        CloseEditor();
        // A left press beside the fields reduces the selection to the current field. Other buttons
        // leave the selection alone.
        if (button == Qt::LeftButton) {
            s->ClearSelection();
            if (s->CurrentIO != nullptr) {
                s->SelectIO(s->CurrentIO);
            } else if (s->CurrentParameter != nullptr) {
                s->SelectParameter(s->CurrentParameter);
            }
            FormPaint();
        }
    }
    UpdatePopupMenu();
}

void TChildForm::PaintBoxMouseMove(QPoint /*at*/)
{
    // A drag needs a left press that hit a field, without modifiers, while an input or output is
    // current; parameters are not dragged.
    if (!m_bLeftDown || !m_bFieldHit || m_bModifierPress || m_pSymbol == nullptr || m_pSymbol->CurrentIO == nullptr) {
        return;
    }
    // The first six moves only raise the count from 0 to 6 and the seventh starts the drag, so a
    // slight shake during a click does not. The flag is set before the call, so moves that arrive
    // during it do not start a second drag.
    if (m_nMoveCount > 5 && !m_bDragging) {
        m_bDragging = true;
        StartSignalDrag();
    } else {
        ++m_nMoveCount;
    }
}

void TChildForm::ReduceToCurrentIO()
{
    CLogicModule_T* s = m_pSymbol;
    if (s == nullptr || s->CurrentIO == nullptr) {
        return;
    }
    // Kept in a local variable, so the field to select again does not depend on what clearing does
    // to CurrentIO.
    CIO_T* current = s->CurrentIO;
    s->ClearIOSelection();
    s->SelectIO(current);
    FormPaint();
    ScrollToCurrentField();
}

void TChildForm::PaintBoxMouseUp(Qt::MouseButton button)
{
    // Reducing a selection waits for the release, when it is known that the press was a plain
    // click and not the start of a drag.
    if (m_bFieldHit && m_pSymbol != nullptr && m_pSymbol->CurrentIO != nullptr && button == Qt::LeftButton &&
        !m_bDragging && !m_bModifierPress) {
        ReduceToCurrentIO();
    }
    m_bModifierPress = false;
    m_bLeftDown = false;
}

void TChildForm::PaintBoxDblClick()
{
    // Qt sends the double click in place of the second press, so this flag still tells what the
    // first press hit.
    if (m_bFieldHit) {
        OpenEditor();
    } else {
        CloseEditor();
    }
}

// ---- window life ----

void TChildForm::FormActivate()
{
    if (m_Form == nullptr) {
        return;
    }
    // The maximised state passes to the window activated now. The main window may already have
    // taken this window as the active one, so the maximised window is looked up among all.
    for (TDetailFormHandle* handle : m_Form->m_DetailForms) {
        // The list holds handles by their interface, so the cast picks out the windows of this
        // type.
        auto* other = dynamic_cast<TChildForm*>(handle);
        if (other != nullptr && other != this && other->IsMaximized()) {
            // Restore comes first because it shows the frame's scroll bars and Maximize hides
            // them; the other way round they would stay visible beside a maximised window.
            other->Restore();
            Maximize();
            break;
        }
    }
    m_Form->SetActiveDetailForm(this);
}

void TChildForm::FormClose()
{
    // Closing the frame stores an open edit, in contrast to Close, which has already dropped it
    // when the symbol goes.
    CloseEditor();
    if (m_Maximized) {
        // Back to the normal place before the window is hidden, so that a later Show starts from
        // there and the frame's scroll bars serve the other windows again.
        m_Maximized = false;
        if (m_Window != nullptr) {
            m_Window->setGeometry(m_NormalGeometry);
        }
        SetFrameScrollBarsShown(true);
    }
    if (m_Form != nullptr) {
        // Another window may already be the active one and must stay registered.
        if (m_Form->m_pActiveDetailForm == this) {
            m_Form->m_pActiveDetailForm = nullptr;
        }
        if (::WorldViewForm != nullptr) {
            ::WorldViewForm->DetailAreaChanged();
        }
    }
}

// ---- maximised within the visible part ----

void TChildForm::SetFrameScrollBarsShown(bool shown)
{
    // The bars belong to the frame and not to this window, so whoever hides them for a maximised
    // window must show them again when that state ends.
    if (m_Form == nullptr || m_Form->Frame51 == nullptr) {
        return;
    }
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_Form->Frame51->setHorizontalScrollBarPolicy(policy);
    m_Form->Frame51->setVerticalScrollBarPolicy(policy);
}

void TChildForm::FollowViewport()
{
    if (!m_Maximized || m_Window == nullptr || m_Form == nullptr || m_Form->Frame51 == nullptr) {
        return;
    }
    TFrame5* frame = m_Form->Frame51;
    // The window lives on the scrolled panel, so its top left corner is the scroll position: with
    // the frame scrolled to 200, 100 and 800 by 600 visible, it is placed at 200, 100 with that
    // size.
    m_Window->setGeometry(frame->HorzScrollPos(), frame->VertScrollPos(), frame->ClientWidth(), frame->ClientHeight());
}

void TChildForm::Maximize()
{
    // A second call must not run on, as it would remember the maximised geometry as the normal
    // one.
    if (m_Maximized || m_Window == nullptr) {
        return;
    }
    m_NormalGeometry = m_Window->geometry();
    m_Maximized = true;
    // Hidden before FollowViewport measures the frame, so the space the bars took is part of the
    // size.
    SetFrameScrollBarsShown(false);
    FollowViewport();
}

void TChildForm::Restore()
{
    if (!m_Maximized) {
        return;
    }
    // Cleared before the bars return: showing them can resize the frame, and FollowViewport would
    // otherwise stretch the window again.
    m_Maximized = false;
    if (m_Window != nullptr) {
        m_Window->setGeometry(m_NormalGeometry);
    }
    SetFrameScrollBarsShown(true);
}

// ---- events ----

bool TChildForm::eventFilter(QObject* watched, QEvent* event)
{
    // While the content is being destroyed, the sheet and editor may be partly gone and are not
    // touched any more.
    if (m_TearingDown) {
        return false;
    }
    if (watched == m_EditorObject) {
        if (event->type() == QEvent::ShortcutOverride) {
            // Ctrl+Del is the menu's Delete Symbol, also while the editor is open: the editor does
            // not claim it for itself. Ctrl+A stays the editor's: it selects the text being
            // typed, so that what is typed next replaces it in the same field (the menu's Select
            // All Signals would end the edit and make the last signal current).
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is left out of the comparison, so the keypad's Del counts as well.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::ControlModifier && key->key() == Qt::Key_Delete) {
                // An ignored override tells Qt that the editor does not want the key, so it is
                // handled as a shortcut. Returning true keeps the editor from claiming it after
                // all.
                event->ignore();
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The text is stored before the current field moves on. Returning true keeps the
                // key from the line edit.
                CloseEditor();
                if (m_pSymbol != nullptr) {
                    m_pSymbol->MoveCurrentDown();
                }
                FormPaint();
                return true;
            }
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                CloseEditor();
                // The sheet scrolls only when the move succeeded; at the end of a list it stays
                // still.
                if (m_pSymbol != nullptr &&
                    (key == Qt::Key_Up ? m_pSymbol->MoveCurrentUp() : m_pSymbol->MoveCurrentDown())) {
                    ScrollToCurrentField();
                }
                FormPaint();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A popup menu borrows the focus without ending the edit.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                CloseEditor();
            }
        }
        // All other events go to the line edit as usual, including the FocusOut just handled.
        return false;
    }
    if (watched == m_SheetObject) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab and Backtab are left to Qt, which uses them to move the focus.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                return false;
            }
            KeyDown(key->key(), key->modifiers());
            // Every other key press ends here, even one without a meaning, so the scroll area does
            // not also react to the arrow and page keys.
            return true;
        }
        return false;
    }
    if (watched == m_ViewportObject) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // When the editor has the focus, taking it away stores the edit through FocusOut
                // before the press changes the selection.
                m_Sheet->setFocus(Qt::MouseFocusReason);
                PaintBoxMouseDown(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
                return true;
            }
            case QEvent::MouseMove:
                PaintBoxMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
                return true;
            case QEvent::MouseButtonRelease:
                PaintBoxMouseUp(static_cast<QMouseEvent*>(event)->button());
                return true;
            case QEvent::MouseButtonDblClick:
                PaintBoxDblClick();
                return true;
            case QEvent::Resize:
                // The columns follow the width: the open editor stays over its field.
                FollowEditedField();
                return false;
            case QEvent::Wheel: {
                // One row pitch per notch (120 units of angle).
                const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
                // Turning the wheel towards the user gives a negative angle and scrolls down: -240
                // is -2 notches and moves the sheet by two pitches.
                ScrollBy(-notches * Pitch());
                FormPaint();
                return true;
            }
            default:
                // What is left includes the drag and drop events of the viewport; the result
                // decides whether Qt goes on with the event.
                return HandleDragEvent(event);
        }
    }
    if (watched == m_WindowObject) {
        switch (event->type()) {
            case QEvent::Close:
                // Not consumed: the window still has to receive the event to close itself.
                FormClose();
                break;
            case QEvent::MouseButtonDblClick:
                // The position is relative to the window, so a point above the content's top edge
                // lies in the title bar. Consuming the event keeps the frame from maximising
                // itself over the whole panel.
                if (m_Content != nullptr && static_cast<QMouseEvent*>(event)->position().y() < m_Content->y()) {
                    // The caption's double click toggles the maximised state within the visible part.
                    if (m_Maximized) {
                        Restore();
                    } else {
                        Maximize();
                    }
                    return true;
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
                // A maximised window cannot be dragged by its caption.
                if (m_Maximized && m_Content != nullptr &&
                    static_cast<QMouseEvent*>(event)->position().y() < m_Content->y()) {
                    // The press is kept from the frame, which would otherwise activate the window
                    // itself, so that is done here by hand.
                    if (event->type() == QEvent::MouseButtonPress && m_Window->mdiArea() != nullptr) {
                        m_Window->mdiArea()->setActiveSubWindow(m_Window);
                    }
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}
