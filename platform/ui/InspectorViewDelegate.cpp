#include "platform/ui/InspectorViewDelegate.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <string>
#include <vector>

namespace platform::ui {

namespace {

// Each editor remembers the cell it edits, so that a late signal of it finds its row
// (or finds that the row has gone).
constexpr char kEditedIndex[] = "inspectorEditedIndex";

QString Text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QStringList Texts(const std::vector<std::string>& items)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) {
        list.append(Text(item));
    }
    return list;
}

}  // namespace

class InspectorViewDelegate::EditorInUse {
public:
    EditorInUse(const InspectorViewDelegate& delegate, QWidget* editor)
        : delegate_(const_cast<InspectorViewDelegate*>(&delegate)), editor_(editor), key_(editor)
    {
        ++delegate.editorsInUse_[key_];
    }
    EditorInUse(const EditorInUse&) = delete;
    EditorInUse& operator=(const EditorInUse&) = delete;
    ~EditorInUse()
    {
        // The delegate goes with its view; a handler that closed the whole window took both.
        if (delegate_.isNull()) {
            return;
        }
        const auto it = delegate_->editorsInUse_.find(key_);
        if (it == delegate_->editorsInUse_.end() || --it->second > 0) {
            return;
        }
        delegate_->editorsInUse_.erase(it);
        if (delegate_->editorsReleased_.erase(key_) > 0 && !editor_.isNull()) {
            // From here, after the editor's code has returned to this event loop.
            editor_->deleteLater();
        }
    }

private:
    QPointer<InspectorViewDelegate> delegate_;
    QPointer<QWidget> editor_;
    const QWidget* key_;
};

InspectorViewDelegate::InspectorViewDelegate(InspectorViewModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{}

InspectorRow* InspectorViewDelegate::RowAt(const QModelIndex& index) const
{
    if (index.column() != InspectorViewModel::ValueColumn) {
        return nullptr;
    }
    return model_.RowOf(index);
}

InspectorRow* InspectorViewDelegate::RowOfEditor(const QWidget* editor) const
{
    if (editor == nullptr) {
        return nullptr;
    }
    const QVariant stored = editor->property(kEditedIndex);
    if (!stored.canConvert<QPersistentModelIndex>()) {
        return nullptr;
    }
    return RowAt(stored.value<QPersistentModelIndex>());
}

bool InspectorViewDelegate::EditsGoneCell(const QWidget* editor) const
{
    if (editor == nullptr) {
        return false;
    }
    const QVariant stored = editor->property(kEditedIndex);
    return stored.canConvert<QPersistentModelIndex>() && !stored.value<QPersistentModelIndex>().isValid();
}

QRect InspectorViewDelegate::HeadingRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const InspectorRow* row = model_.RowOf(index);
    const auto* view = qobject_cast<const QTreeView*>(option.widget);
    if (row == nullptr || !row->IsCategory() || view == nullptr) {
        return option.rect;
    }
    const int left = index.column() == InspectorViewModel::CaptionColumn
                         ? option.rect.left()
                         : view->visualRect(index.siblingAtColumn(InspectorViewModel::CaptionColumn)).left();
    const QHeaderView* header = view->header();
    const int last = header->logicalIndex(header->count() - 1);
    const int right = view->columnViewportPosition(last) + header->sectionSize(last);
    return QRect(left, option.rect.top(), right - left, option.rect.height());
}

void InspectorViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect heading = HeadingRect(option, index);
    if (heading == option.rect) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem spanned(option);
    spanned.rect = heading;
    spanned.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    QStyledItemDelegate::paint(painter, spanned, index.siblingAtColumn(InspectorViewModel::CaptionColumn));
    painter->restore();
}

void InspectorViewDelegate::EditTyped(const QModelIndex& index, const QString& text) const
{
    InspectorRow* row = RowAt(index);
    if (row == nullptr) {
        return;
    }
    if (model_.SourceInspector().SetPendingEdit(row, text.toStdString()) && row->HasPickList()) {
        emit const_cast<InspectorViewDelegate*>(this)->PickChanged(row);
    }
}

QWidget* InspectorViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                             const QModelIndex& index) const
{
    const InspectorRow* row = RowAt(index);
    if (row == nullptr || !InspectorViewModel::IsEditable(*row)) {
        return nullptr;
    }
    const QPersistentModelIndex edited(index);
    QWidget* editor = nullptr;
    if (row->HasPickList()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->setFrame(false);
        combo->addItems(Texts(row->PickItems()));
        // Only the user's picks: setEditorData blocks the signals of its own changes.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, edited](int item) {
            if (item >= 0) {
                const EditorInUse inUse(*this, combo);
                EditTyped(edited, combo->itemText(item));
            }
        });
        editor = combo;
    } else if (const auto range = spinRangeRule_ ? spinRangeRule_(*row) : std::nullopt) {
        auto* spin = new QSpinBox(parent);
        spin->setFrame(false);
        spin->setRange(range->first, range->second);
        // Only the user's changes: setEditorData blocks the signals of its own.
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, edited](int value) {
            const EditorInUse inUse(*this, spin);
            EditTyped(edited, QString::number(value));
        });
        editor = spin;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // textEdited reports the user's changes (typing, pasting, undo), not setText.
        connect(line, &QLineEdit::textEdited, this, [this, line, edited](const QString& text) {
            const EditorInUse inUse(*this, line);
            EditTyped(edited, text);
        });
        editor = line;
    }
    editor->setProperty(kEditedIndex, QVariant::fromValue(edited));
    return editor;
}

void InspectorViewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const InspectorRow* row = RowAt(index);
    if (row == nullptr) {
        return;
    }
    const std::string current = model_.EditText(*row);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quiet(combo);
        const QStringList items = Texts(row->PickItems());
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) {
            shown.append(combo->itemText(i));
        }
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(row->PickIndexOf(current));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool number = false;
        const int value = Text(current).trimmed().toInt(&number);
        if (number && spin->value() != value) {
            const QSignalBlocker quiet(spin);
            spin->setValue(value);
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Leave the text (and the cursor) alone while it already shows what it should.
        const QString text = Text(current);
        if (line->text() != text) {
            line->setText(text);
        }
    }
}

void InspectorViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    // What the user did is the pending edit already. Commit it only when it is still this
    // row's: an edit committed meanwhile (say by the inspector's CommitPendingEdit) must not
    // reach the edited handler a second time. Nothing is committed while the inspector is in
    // the middle of a change (the view moves its current cell off a row that is being
    // deleted and closes its editor): the handler must not run inside a notification, and
    // the row's pending edit goes with the row.
    InspectorRow* row = RowAt(index);
    Inspector& inspector = model_.SourceInspector();
    if (row != nullptr && !model_.IsChanging() && inspector.PendingEditRow() == row) {
        // The view goes on with the editor after this returns (it puts its event filter back).
        const EditorInUse inUse(*this, editor);
        inspector.CommitPendingEdit();
    }
}

void InspectorViewDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor != nullptr && editorsInUse_.count(editor) > 0) {
        editorsReleased_.insert(editor);
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

}  // namespace platform::ui
