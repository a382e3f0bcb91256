/*
 * Shows a model's items as an icon list and hands the user's delete commands to that model. The
 * list widget holds only a copy: each command first writes the selection back with TakeSelection,
 * then calls the model, then rebuilds the rows with ShowItems. Rows and model items are matched by
 * index alone, so both must keep the same order between two calls of ShowItems. The popup menu and
 * the Delete key take the same three steps.
 */
#include "workbench/ui/IRLibWindow.h"

#include "workbench/config/IRLibForm.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/IRLibraryWait.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The key number the model's key handler is given; Qt::Key_Delete has another value, so it can't
// be passed on as it is.
constexpr int kDeleteKey = 46;

// The four lines of the warning, as the memo holds them.
constexpr const char* kWarningLines[] = {
    "If you cannot make sure that the module can be ",
    "deleted, kindly please not to operate on it.The ",
    "deletion of IR module may cause that the former ",
    "used module project cannot be opened.",
};

// The picture of every item: a remote control sending infrared.
QIcon DeviceIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(90, 90, 100));
    painter.drawRoundedRect(QRectF(10.5, 11.5, 12, 19), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 40, 40));
    painter.drawEllipse(QPointF(16.5, 15), 2, 2);
    painter.setBrush(QColor(230, 230, 230));
    // Six keys on the body: left edges at 13 and 18, tops at 19.5, 23 and 26.5, so the lowest ends
    // at 28.5, above the body's lower edge at 30.5.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            painter.drawRect(QRectF(13 + column * 5, 19.5 + row * 3.5, 2.5, 2));
        }
    }
    painter.setPen(QPen(QColor(200, 30, 30), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Two arcs of radius 3 and 6 around the point (16.5, 10). Qt counts arc angles in sixteenths
    // of a degree, so each starts at 45 degrees and spans 90, opening upwards.
    for (int wave = 0; wave < 2; ++wave) {
        const qreal r = 3 + wave * 3;
        painter.drawArc(QRectF(16.5 - r, 10 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    return QIcon(picture);
}

}  // namespace

// The model is held by reference and also gets a callback here, so it must outlive the window.
TIRLibWindow::TIRLibWindow(QWidget* owner, TIRLibForm& model) : QDialog(owner), m_Model(model)
{
    setObjectName(QStringLiteral("IRLibForm"));
    setWindowTitle(QStringLiteral("IR Library Manager"));
    resize(420, 360);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Warning"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setFrameShape(QFrame::NoFrame);
    QStringList lines;
    for (const char* line : kWarningLines) {
        lines << QString::fromLatin1(line);
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // Room for five lines and 8 pixels more, while the text has four, which leaves space for the
    // document's margins.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5 + 8);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(Memo1);

    IRListView = new QListWidget(this);
    IRListView->setObjectName(QStringLiteral("IRListView"));
    IRListView->setViewMode(QListView::IconMode);
    IRListView->setIconSize(QSize(32, 32));
    IRListView->setResizeMode(QListView::Adjust);
    IRListView->setMovement(QListView::Static);
    IRListView->setWordWrap(true);
    IRListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IRListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Makes the list emit customContextMenuRequested, which opens PopupMenu below.
    IRListView->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    Delete1 = PopupMenu->addAction(QStringLiteral("Delete"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    ClearAll1 = PopupMenu->addAction(QStringLiteral("Clear All"));
    ClearAll1->setObjectName(QStringLiteral("ClearAll1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(IRListView, 1);
    IRListView->installEventFilter(this);
    connect(Delete1, &QAction::triggered, this, [this] { Delete1Click(); });
    connect(ClearAll1, &QAction::triggered, this, [this] { ClearAll1Click(); });
    // A scrolling view reports the position in its viewport's coordinates, so the viewport has to
    // map it to the screen.
    connect(IRListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(IRListView->viewport()->mapToGlobal(at)); });
    // The save after the window waits above the window's owner while another Quendral changes the
    // library.
    m_Model.OnLockBusy = IRLibraryWaiter(owner);
    // The model is set up before the first listing, since ShowItems copies just what the model
    // holds at that moment.
    m_Model.FormCreate();
    ShowItems();
}

void TIRLibWindow::ShowItems()
{
    const QIcon icon = DeviceIcon();
    IRListView->clear();
    for (const TIRLibForm::TItem& item : m_Model.IRListView) {
        // Giving the list as parent appends the row and makes the list its owner, so clear() above
        // deletes the old rows. The row must be in the list before setSelected, which has no
        // effect on a loose item.
        auto* row = new QListWidgetItem(icon, ToQ(item.Caption), IRListView);
        row->setData(Qt::UserRole, item.Data);
        row->setSelected(item.Selected);
    }
}

void TIRLibWindow::TakeSelection()
{
    // Stops at the shorter of the two lists, so neither index can run over. Rows that are not
    // selected also clear their item's flag.
    for (int i = 0; i < IRListView->count() && i < static_cast<int>(m_Model.IRListView.size()); ++i) {
        m_Model.IRListView[static_cast<std::size_t>(i)].Selected = IRListView->item(i)->isSelected();
    }
}

void TIRLibWindow::Delete1Click()
{
    // The model acts on its own Selected flags, which know nothing of clicks in the widget until
    // they are copied.
    TakeSelection();
    m_Model.Delete1Click();
    ShowItems();
}

void TIRLibWindow::ClearAll1Click()
{
    TakeSelection();
    m_Model.ClearAll1Click();
    ShowItems();
}

bool TIRLibWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the list is watched, so Delete is caught just while the list has the focus; returning
    // true keeps the key from the list itself.
    if (watched == IRListView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        TakeSelection();
        m_Model.IRListViewKeyDown(kDeleteKey);
        ShowItems();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
