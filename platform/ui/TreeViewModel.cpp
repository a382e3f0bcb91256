/*
 * Answers a view's questions about tree nodes from the live nodes, keeping no copy of captions or
 * image indexes. An index is turned into its node, and the role picks what is read from it. Images
 * come through one provider function, which a fixed list is wrapped into as well; replacing it
 * announces a decoration change, so views ask again and get icons from the new provider.
 */
#include "platform/ui/TreeViewModel.h"

#include <QFont>

#include "platform/ui/TreeViewIcon.h"

#include <QString>

#include <utility>

namespace platform::ui {

TreeViewModel::TreeViewModel(Tree& tree, QObject* parent) : TreeViewHierarchyModel<TreeNode>(tree, parent), tree_(tree)
{}

QModelIndex TreeViewModel::IndexOf(const TreeNode* node) const
{
    if (node == nullptr || &node->OwnerTree() != &tree_) {
        return {};
    }
    return IndexOfNode(node, 0);
}

void TreeViewModel::SetImages(QList<QIcon> images)
{
    SetImageProvider([images = std::move(images)](int index) {
        return index >= 0 && index < images.size() ? images.at(index) : QIcon();
    });
}

void TreeViewModel::SetImageProvider(ImageProvider provider)
{
    images_ = std::move(provider);
    AllNodesChanged({Qt::DecorationRole});
}

QIcon TreeViewModel::Image(int index) const
{
    // Calling an empty std::function throws, so a model that has been given no provider must stop
    // here. A provider is thus not asked for negative indexes.
    if (index < 0 || !images_) {
        return QIcon();
    }
    return images_(index);
}

QVariant TreeViewModel::data(const QModelIndex& index, int role) const
{
    TreeNode* node = NodeOf(index);
    if (node == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(node->Caption().data(), static_cast<qsizetype>(node->Caption().size()));
        case Qt::DecorationRole: {
            const QIcon icon = TreeViewNodeIcon(Image(node->ImageIndex()), Image(node->SelectedIndex()));
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case Qt::EditRole:
            return QString::fromUtf8(node->Caption().data(), static_cast<qsizetype>(node->Caption().size()));
        case Qt::FontRole: {
            if (!node->IsBold()) {
                return {};
            }
            // Bold is all that is set, so Qt's standard delegate can take family and size from the
            // view's font.
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::ForegroundRole:
            return textColor_.isValid() ? QVariant(textColor_) : QVariant();
        case NodeRole:
            return QVariant::fromValue(node);
        default:
            return {};
    }
}

Qt::ItemFlags TreeViewModel::flags(const QModelIndex& index) const
{
    if (NodeOf(index) == nullptr) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void TreeViewModel::SetTextColor(const QColor& color)
{
    textColor_ = color;
    if (rowCount() > 0) {
        emit layoutChanged();
    }
}

int TreeViewModel::columnCount(const QModelIndex& parent) const
{
    // Rows have children under column 0 alone, as Qt expects of tree models.
    return parent.isValid() && parent.column() != 0 ? 0 : 1;
}

}  // namespace platform::ui
