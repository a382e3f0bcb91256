#pragma once

// A Qt item model over a Tree: one column, one row per node, following every change of
// the tree. A QTreeView shows the nodes' captions with their images.

#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeViewHierarchyModel.h"

#include <QColor>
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

    // The colour of every caption (an invalid colour: the view's own); redraws every node.
    void SetTextColor(const QColor& color);
    const QColor& TextColor() const { return textColor_; }
    // Whether captions may be edited in place (off for a new model). The edited text never
    // reaches the node through the model: the view's delegate decides what is applied.
    void SetCaptionsEditable(bool editable) { editable_ = editable; }

    // FontRole: bold for a bold node. ForegroundRole: the text colour when one is set.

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
    QColor textColor_;
    bool editable_ = false;
};

}  // namespace platform::ui
