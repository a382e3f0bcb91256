/*
 * Fills a list once with the project's signals in name order, then searches it and opens the
 * routing view for the selected row. Rows carry raw signal pointers, and row numbers are the
 * common currency: SearchFrom tests them one by one through Matches and leaves the hit in
 * m_nFound, from which Find Next goes on. The type boxes narrow the search only; they do not hide
 * rows. Execute owns the dialog and keeps the global SignListForm valid while it runs.
 */
#include "workbench/ui/SignListForm.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/UiStrings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TSignListForm* SignListForm = nullptr;

TSignListForm::TSignListForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SignListForm"));
    resize(341, 352);

    auto* GroupBox1 = new QGroupBox(QStringLiteral("Find a Signal"), this);
    edtCaption = new QLineEdit(GroupBox1);
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    auto* whatLabel = new QLabel(QStringLiteral("What to"), GroupBox1);
    whatLabel->setBuddy(edtCaption);
    btnFindFirst = new QPushButton(QStringLiteral("Find First"), GroupBox1);
    btnFindFirst->setObjectName(QStringLiteral("btnFindFirst"));
    btnFindNext = new QPushButton(QStringLiteral("Find Next(F3)"), GroupBox1);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    auto* findLayout = new QGridLayout(GroupBox1);
    findLayout->addWidget(whatLabel, 0, 0);
    findLayout->addWidget(edtCaption, 1, 0, 1, 2);
    findLayout->addWidget(btnFindFirst, 2, 0);
    findLayout->addWidget(btnFindNext, 2, 1);

    auto* GroupBox2 = new QGroupBox(QStringLiteral("Show Signals of Type:"), this);
    const auto check = [GroupBox2](const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), GroupBox2);
        box->setObjectName(QLatin1String(name));
        // Boxes start ticked, so a first search is not narrowed by type.
        box->setChecked(true);
        return box;
    };
    ckbDigital = check("ckbDigital", "Digital");
    ckbAnalog = check("ckbAnalog", "Analog");
    ckbSrial = check("ckbSrial", "Serial");
    ckbWatche = check("ckbWatche", "Watched");
    ckbUnWatche = check("ckbUnWatche", "Un-Watched");
    auto* typeLayout = new QGridLayout(GroupBox2);
    typeLayout->addWidget(ckbDigital, 0, 0);
    typeLayout->addWidget(ckbAnalog, 0, 1);
    typeLayout->addWidget(ckbSrial, 0, 2);
    typeLayout->addWidget(ckbWatche, 1, 0);
    typeLayout->addWidget(ckbUnWatche, 1, 1);

    lblTotal = new QLabel(QStringLiteral("Total Signals:"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lsvSignals = new QListWidget(this);
    lsvSignals->setObjectName(QStringLiteral("lsvSignals"));
    lsvSignals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvSignals->setMinimumHeight(140);
    BtnDetail = new QPushButton(QStringLiteral("Details (F2)"), this);
    BtnDetail->setObjectName(QStringLiteral("BtnDetail"));
    BtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // No button may take Enter by itself; in the edit, Enter is given to Find First by
    // eventFilter.
    for (QPushButton* button : {btnFindFirst, btnFindNext, BtnDetail, BtnClose}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDetail);
    buttons->addStretch();
    buttons->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(lblTotal);
    layout->addWidget(lsvSignals, 1);
    layout->addLayout(buttons);

    // The filter sees keys before the edit does, which is how Enter can start a search without
    // going on to the dialog.
    edtCaption->installEventFilter(this);
    connect(edtCaption, &QLineEdit::textChanged, this, [this] { edtCaptionChange(); });
    connect(btnFindFirst, &QPushButton::clicked, this, [this] { btnFindFirstClick(); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { btnFindNextClick(); });
    connect(lsvSignals, &QListWidget::itemDoubleClicked, this, [this] { lsvSignalsDblClick(); });
    connect(BtnDetail, &QPushButton::clicked, this, [this] { BtnDetailClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
    // Runs last, as it fills the list and label made above.
    FormCreate();
}

TSignListForm::~TSignListForm()
{
    // Leaves the global alone if another instance has taken it.
    if (SignListForm == this) {
        SignListForm = nullptr;
    }
}

int TSignListForm::Execute(QWidget* owner)
{
    auto* form = new TSignListForm(owner);
    SignListForm = form;
    const int result = RunDialogModal(*form);
    delete form;
    return result;
}

// The known types are 0 to 3, and Matches has a switch over the same values; a new type needs a
// case in both, or it shows no picture and is never found.
int TSignListForm::TypeImage(int signalType)
{
    switch (signalType) {
        case 0:
            return 30;
        case 1:
            return 22;
        case 2:
            return 35;
        case 3:
            return 36;
        default:
            return -1;
    }
}

void TSignListForm::FormCreate()
{
    setWindowTitle(TableText(kStrSignalListCaption));
    lsvSignals->clear();
    m_nFound = 0;
    // Without a project the list stays empty and the total label keeps its bare caption.
    if (g_pProject == nullptr) {
        return;
    }
    // Shown in name order (letters compared without regard to case, as the program tree does).
    std::vector<CSignal_T*> listed;
    for (CSignal_T* signal : g_pProject->Signals) {
        // Nulls are left out before sorting, since the comparison reads both names; the total
        // therefore counts only real entries.
        if (signal != nullptr) {
            listed.push_back(signal);
        }
    }
    // Stable, so signals whose names compare equal stay in project order.
    std::stable_sort(listed.begin(), listed.end(), [](const CSignal_T* a, const CSignal_T* b) {
        return platform::ui::CompareCaptions(a->Name, b->Name) < 0;
    });
    for (CSignal_T* signal : listed) {
        // Appends to the list, so row numbers follow the sorted order, and the list owns the item.
        auto* item = new QListWidgetItem(ToQ(signal->Name), lsvSignals);
        const int image = TypeImage(signal->Type);
        item->setIcon(DeviceImageIcon(image));
        item->setData(kImageIndexRole, image);
        item->setData(kObjectRole, QVariant::fromValue(static_cast<void*>(signal)));
    }
    lblTotal->setText(QStringLiteral("Total Signals:") + QString::number(listed.size()));
}

CSignal_T* TSignListForm::SignalAt(int index) const
{
    // QListWidget returns null for a row outside the list, so a bad index gives a null signal.
    const QListWidgetItem* item = lsvSignals->item(index);
    return item != nullptr ? static_cast<CSignal_T*>(item->data(kObjectRole).value<void*>()) : nullptr;
}

bool TSignListForm::Matches(int index, const std::string& text) const
{
    const CSignal_T* signal = SignalAt(index);
    // The null test comes first because it also guards the item read after it. The search is for a
    // part of the name and minds case, unlike the sorting: "lamp" does not find "Hall Lamp".
    if (signal == nullptr || FromQ(lsvSignals->item(index)->text()).find(text) == std::string::npos) {
        return false;
    }
    switch (signal->Type) {
        case 0:
            return ckbDigital->isChecked();
        case 1:
            return ckbAnalog->isChecked();
        case 2:
            return ckbSrial->isChecked();
        case 3:
            // Type 3 has no box of its own, so the name alone decides.
            return true;
        default:
            return false;
    }
}

// Runs from start to the end of the list without wrapping; the wrap happens in btnFindNextClick.
// After a miss m_nFound is set to the row count, so the next Find Next begins at the top.
void TSignListForm::SearchFrom(int start)
{
    const std::string text = TrimmedText(edtCaption->text());
    const int count = lsvSignals->count();
    for (int k = std::max(start, 0); k < count; ++k) {
        if (Matches(k, text)) {
            // Also selects the row, which BtnDetailClick requires.
            lsvSignals->setCurrentRow(k);
            lsvSignals->setFocus();
            m_nFound = k;
            return;
        }
    }
    ShowQuendralWarning(kStrNoSignalFound);
    m_nFound = count;
}

void TSignListForm::btnFindFirstClick()
{
    // An empty text is part of every name and would simply hit the first row of a ticked type, so
    // it is refused.
    if (TrimmedText(edtCaption->text()).empty()) {
        ShowQuendralWarning(kStrAskSignalText);
        return;
    }
    SearchFrom(0);
}

void TSignListForm::btnFindNextClick()
{
    if (TrimmedText(edtCaption->text()).empty()) {
        ShowQuendralWarning(kStrAskSignalText);
        return;
    }
    int next = m_nFound + 1;
    // With 10 rows, a hit in row 9 gives next 10, and a miss (m_nFound 10) gives 11; both are past
    // the end and start again at row 0.
    if (next < 0 || next >= lsvSignals->count()) {
        next = 0;
    }
    SearchFrom(next);
}

void TSignListForm::edtCaptionChange()
{
    // The old position belonged to the old text, so Find Next must not go on from there.
    m_nFound = 0;
}

void TSignListForm::lsvSignalsDblClick()
{
    // Goes through the button so that both ways share one handler.
    BtnDetail->click();
}

void TSignListForm::BtnDetailClick()
{
    const QListWidgetItem* item = lsvSignals->currentItem();
    // A current row that is not selected does not count as a choice.
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    if (auto* form = dynamic_cast<TMainForm*>(MainForm)) {
        // No field is the starting point here, hence the null origin. Closing the routing view
        // also rejects this list, so nothing after the call relies on the list still being open.
        form->ShowRouting(SignalAt(lsvSignals->row(item)), nullptr);
    }
}

void TSignListForm::BtnCloseClick()
{
    reject();
}

void TSignListForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
    } else if (event->key() == Qt::Key_F3) {
        // F3 arrives here when the focused widget leaves it unhandled, so it works from the edit
        // as well as after a hit has moved the focus to the list.
        btnFindNext->click();
    } else {
        QDialog::keyPressEvent(event);
    }
}

bool TSignListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCaption && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key and the keypad one as different keys. Returning true ends
        // the handling, so neither the edit nor the dialog sees the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnFindFirst->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
