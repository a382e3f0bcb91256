#pragma once

// A Qt item model over a Tree: one column, one row per node, following every change of
// the tree. A QTreeView shows the nodes' captions with their images.

#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeViewHierarchyModel.h"

#include <QIcon>
#include <QList>

#include <functional>

namespace platform::ui {

class TreeViewModel final : public TreeViewHierarchyModel<TreeNode> {
    Q_OBJECT

public:
    // data(NodeRole) gives the node as a TreeNode*.
    static constexpr int NodeRole = Qt::UserRole;

    // The image of an image-list position; a null icon for none.
    using ImageProvider = std::function<QIcon(int index)>;

    // The tree must outlive the model.
    explicit TreeViewModel(Tree& tree, QObject* parent = nullptr);

    Tree& SourceTree() const { return tree_; }

    // The node's index (column 0); invalid for null or a node of another tree.
    QModelIndex IndexOf(const TreeNode* node) const;

    // The images the nodes' image indexes point into. Either a list (an index outside it
    // means no image) or a provider asked for each index. Replacing them redraws every node.
    void SetImages(QList<QIcon> images);
    void SetImageProvider(ImageProvider provider);

    // DisplayRole: the caption (its bytes read as UTF-8). DecorationRole: the node's image,
    // drawn with its selected image while the node is selected (see TreeViewNodeIcon);
    // nothing when the image index gives no image. NodeRole: the node.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

private:
    QIcon Image(int index) const;

    Tree& tree_;
    ImageProvider images_;
};

}  // namespace platform::ui
