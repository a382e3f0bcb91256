/*
 * Runs the project's page tree: menu commands and finished label edits change the tree item, the
 * page document and the project state together. PrepareMenu stores the clicked item's caption and
 * pointer in m_currentName and m_currentItem, and rename, delete and total copy read and clear
 * them, so they rely on a menu prepared just before. A rename passes through edit,
 * OnBeginLabelEdit, the delegate and OnEndLabelEdit, with m_editState telling whether a text may
 * still be applied. The start-page marker works in two steps: append picks a candidate, which
 * opening the menu on a page already does, and Update turns it into the start page.
 */
#include "pages/designer/CViewTree.h"

#include "platform/ui/TreeViewModel.h"

#include "pages/designer/CFileView.h"
#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/EditDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/model/CDFCControl.h"
#include "pages/model/Iexception.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QUrl>

namespace pages::designer {

namespace {

// One line of the menu; an id of 0 stands for a separator and carries no texts.
struct MenuEntry {
    int id;
    const char* english;
    const char* chinese;
};

// The order here is the order on screen. PrepareMenu looks several of these ids up without a null
// check, so an id used there must keep its row.
constexpr MenuEntry MenuEntries[] = {
    {ID_TREE_NEW_PAGE, "New page", "新建 page"},
    {ID_TREE_NEW_SUBPAGE, "New subpage ", "新建 subpage "},
    {0, nullptr, nullptr},
    {ID_TREE_TOTAL_COPY, "Total copy", "整页拷贝"},
    {0, nullptr, nullptr},
    {ID_TREE_RENAME, "Rename", "重命名"},
    {0, nullptr, nullptr},
    {ID_TREE_DELETE, "Delete ", "删除"},
    {0, nullptr, nullptr},
    {ID_TREE_OPEN_IN_EXPLORER, "Open in explore ", "打开资源文件"},
    {ID_TREE_SET_START_FORM, "Set as start form", "设定主页"},
};

void Say(const std::string& text)
{
    platform::ui::ShowMessageBox(text, BoxCaption(), platform::ui::MbOk);
}

// The in-place editor: the edited text goes to the tree's check, never straight to the item.
class LabelDelegate : public QStyledItemDelegate {
public:
    // The tree is both the QObject parent, which deletes the delegate, and the target of the
    // edited text.
    LabelDelegate(CViewTree& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The model is not written here: OnEndLabelEdit sets the caption itself once the text
            // is accepted, so a refused text leaves the item as it was.
            m_tree.OnEndLabelEdit(line->text().toStdString());
        }
    }

private:
    CViewTree& m_tree;
};

}  // namespace

// ---- start-page marker ----

void StartPage_manager::SetRoot(platform::ui::TreeNode* root)
{
    m_root = root;
}

// All checks come before the first assignment, so a failed call reports its error and keeps the
// former candidate.
void StartPage_manager::append(const std::string& name, platform::ui::TreeNode* item)
{
    if (m_pane == nullptr || m_root == nullptr) {
        Say("paramter could not be null , class function would not execute \r\n error code : mk_128");
        Say("class calling error , class need initialze paramters before calling this function \r\n error code: "
            "mk_131");
        return;
    }
    if (name.empty() || item == nullptr) {
        Say("paramter could not be null \r\n error code: mk_129");
        return;
    }
    CPaldrinDoc* document = m_pane->Getdoc_byname(name);
    if (document == nullptr) {
        Say("could not find the speciafied name doc  \r\n error code: mk_130");
        return;
    }
    // Opening the menu on page A and then on page B leaves B as current and A as previous. The
    // very first append has nothing to hand down.
    if (m_currentDoc != nullptr) {
        m_previousDoc = m_currentDoc;
        m_previousItem = m_currentItem;
    }
    m_currentDoc = document;
    m_currentItem = item;
}

platform::ui::TreeNode* StartPage_manager::FindItem(const std::string& name) const
{
    if (name.empty() || m_root == nullptr) {
        return nullptr;
    }
    // Only direct children of the root are compared, by exact caption, and the first match wins.
    for (platform::ui::TreeNode* child = m_root->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->Caption() == name) {
            return child;
        }
    }
    return nullptr;
}

void StartPage_manager::SetBold(platform::ui::TreeNode* item, bool bold)
{
    if (item == nullptr) {
        Say(" paramter could not be null \r\n error code: mk_133");
        return;
    }
    item->SetBold(bold);
}

void StartPage_manager::ClearAllBold()
{
    if (m_root == nullptr) {
        Say(" parents knot is empty \r\nerror code: MK_300");
        return;
    }
    for (platform::ui::TreeNode* child = m_root->FirstChild(); child != nullptr; child = child->NextSibling()) {
        child->SetBold(false);
    }
}

void StartPage_manager::Update()
{
    if (m_pane == nullptr || m_root == nullptr) {
        Say("paramter could not be null , class function would not execute \r\n error code : mk_128");
        Say("class calling error , class need initialze paramters before calling this function \r\n error code: "
            "mk_131");
        return;
    }
    // Without an earlier successful append there is no candidate, and the project's start page
    // stays unchanged.
    if (m_currentDoc == nullptr) {
        Say(" append function must be called before\r\n error code: mk_134 ");
        return;
    }
    model::Project().startPageName = m_currentDoc->GetTitle();
    // Every page loses its mark, so that exactly one page is bold.
    ClearAllBold();
    SetBold(m_currentItem, true);
    // The old flags are cleared on the pages before the chosen one gets its own below; in the
    // reverse order this loop would wipe the new flag as well.
    for (const auto& document : m_pane->Frame().DocumentList()) {
        if (document->IsPage() && document->GetView() != nullptr) {
            if (model::CDFCControl* page = document->GetView()->PageControl()) {
                page->ClearHomePage();
            }
        }
    }
    if (m_currentDoc->GetView() != nullptr) {
        m_currentDoc->GetView()->SetHomePage();
    }
}

void StartPage_manager::Mark(const std::string& name)
{
    append(name, FindItem(name));
    // A failed append keeps the older candidate, so the title is compared before Update. With A as
    // candidate and no item for B, Mark("B") stops here instead of making A the start page again.
    if (m_currentDoc != nullptr && m_currentDoc->GetTitle() == name) {
        Update();
    }
}

void StartPage_manager::Unmark(const std::string& name)
{
    if (m_pane == nullptr || m_root == nullptr) {
        Say("paramter could not be null , class function would not execute \r\n error code : mk_128");
        Say("class calling error , class need initialze paramters before calling this function \r\n error code: "
            "mk_131");
        return;
    }
    // Only the bold mark goes; the candidate and the project's startPageName are not touched here.
    // A name without an item ends in the message of SetBold.
    SetBold(FindItem(name), false);
}

// ---- the tree ----

CViewTree::CViewTree(CFileView& pane, QWidget* parent) : QTreeView(parent), m_pane(pane)
{
    // A view does not take ownership of its delegate, so the delegate is given the tree as its
    // parent.
    setItemDelegate(new LabelDelegate(*this));
    // These triggers only say what may start an edit; the override of edit decides when the rename
    // question is asked.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_menu = new QMenu(this);
    // The language is read once, so the menu keeps its texts for the life of the tree.
    const bool chinese = UseChinese();
    for (const MenuEntry& entry : MenuEntries) {
        if (entry.id == 0) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(QString::fromUtf8(chinese ? entry.chinese : entry.english));
        // The command id travels with the action; contextMenuEvent reads it back for RunCommand
        // and MenuAction searches by it.
        action->setData(entry.id);
    }
}

QAction* CViewTree::MenuAction(int id) const
{
    for (QAction* action : m_menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

bool CViewTree::IsFixedName(const std::string& text) const
{
    // The test goes by caption and not by position in the tree. The project name is read at each
    // call, so a changed project name takes effect at once.
    return text == "Page" || text == "Subpage" || text == model::Project().projectName;
}

platform::ui::TreeNode* CViewTree::SelectedItem() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.data(platform::ui::TreeViewModel::NodeRole).value<platform::ui::TreeNode*>()
                           : nullptr;
}

void CViewTree::SelectItem(platform::ui::TreeNode* item)
{
    // An item the model does not know gives an invalid index, and the selection then stays where
    // it was.
    const QModelIndex index = m_pane.Model().IndexOf(item);
    if (index.isValid()) {
        setCurrentIndex(index);
    }
}

QMenu* CViewTree::PrepareMenu(platform::ui::TreeNode* item)
{
    if (item == nullptr) {
        return nullptr;
    }
    // The item becomes the current one before the menu shows, because OnRename later edits the
    // current index.
    SelectItem(item);
    // The one menu object serves every item, so the disabled states left by the previous item have
    // to be undone first.
    for (QAction* action : m_menu->actions()) {
        action->setEnabled(true);
    }
    const std::string& text = item->Caption();
    if (IsFixedName(text)) {
        // For the project item and the two folders, only creating a page and opening the project
        // folder remain enabled.
        for (int id :
             {ID_TREE_NEW_SUBPAGE, ID_TREE_TOTAL_COPY, ID_TREE_RENAME, ID_TREE_DELETE, ID_TREE_SET_START_FORM}) {
            MenuAction(id)->setEnabled(false);
        }
        // Forgetting the former page keeps a later command from acting on an item that was not
        // clicked.
        m_currentName.clear();
        m_currentItem = nullptr;
        return m_menu;
    }
    if (text.empty()) {
        Say("parameter could not be null \r\nerror code: mk_192");
        return nullptr;
    }
    m_currentName = text;
    m_currentItem = item;
    MenuAction(ID_TREE_NEW_SUBPAGE)->setEnabled(false);
    const platform::ui::TreeNode* parentItem = item->Parent();
    // Items below the "Subpage" folder cannot become the start page, so they are not offered as
    // candidate either.
    if (parentItem != nullptr && parentItem->Caption() == "Subpage") {
        MenuAction(ID_TREE_SET_START_FORM)->setEnabled(false);
    } else {
        // Opening the menu already makes this page the candidate, without any visible change.
        // OnSetStartForm passes no name and relies on this step.
        m_pane.StartPage().append(text, item);
    }
    return m_menu;
}

void CViewTree::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    platform::ui::TreeNode* item =
        index.isValid() ? index.data(platform::ui::TreeViewModel::NodeRole).value<platform::ui::TreeNode*>() : nullptr;
    // A click beside the items gives a null item, for which PrepareMenu returns no menu.
    QMenu* menu = PrepareMenu(item);
    if (menu == nullptr) {
        return;
    }
    // exec blocks until the menu closes and returns null when it is dismissed without a choice.
    // The menu opens 15 pixels right of and below the pointer.
    QAction* chosen = menu->exec(event->globalPos() + QPoint(15, 15));
    if (chosen != nullptr && chosen->isEnabled()) {
        RunCommand(chosen->data().toInt());
    }
}

void CViewTree::RunCommand(int id)
{
    switch (id) {
        case ID_TREE_NEW_PAGE:
            m_pane.NewPage();
            break;
        case ID_TREE_NEW_SUBPAGE:
            m_pane.NewSubpage();
            break;
        case ID_TREE_TOTAL_COPY:
            OnTotalCopy();
            break;
        case ID_TREE_RENAME:
            OnRename();
            break;
        case ID_TREE_DELETE:
            OnDelete();
            break;
        case ID_TREE_OPEN_IN_EXPLORER:
            OnOpenInExplorer();
            break;
        case ID_TREE_SET_START_FORM:
            OnSetStartForm();
            break;
        default:
            break;
    }
}

void CViewTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    OnDblClk(SelectedItem());
}

void CViewTree::OnDblClk(platform::ui::TreeNode* item)
{
    // The project item and the folders stand for no page, so the base class's handling of the
    // double click is all that happens for them.
    if (item == nullptr || IsFixedName(item->Caption())) {
        return;
    }
    // Documents are found by the item's caption, so caption and document name have to change
    // together, as OnEndLabelEdit does.
    CPaldrinDoc* document = m_pane.Getdoc_byname(item->Caption());
    if (document == nullptr) {
        Say("system error , could not find the doc in the doc list\r\nerror code: mk_153");
        return;
    }
    m_pane.ActivatePage(document);
}

bool CViewTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Qt asks here for every trigger, also those the tree has not enabled (the current item
    // changing, a double click, any key). A rename begins only where the label editor really
    // opens now: F2 and the menu's "Rename" (EditKeyPressed), and the click on the selected
    // item once the double-click time has passed without a second click (Qt then asks with
    // AllEditTriggers). The click itself only arms that delay.
    const bool opensNow = trigger == QAbstractItemView::AllEditTriggers ||
                          (trigger == QAbstractItemView::EditKeyPressed && (editTriggers() & trigger) != 0);
    // An editor already open on the item only takes the focus again.
    const bool editing = state() == QAbstractItemView::EditingState && index == currentIndex();
    platform::ui::TreeNode* item =
        index.isValid() ? index.data(platform::ui::TreeViewModel::NodeRole).value<platform::ui::TreeNode*>() : nullptr;
    if (trigger == QAbstractItemView::SelectedClicked && (item == nullptr || IsFixedName(item->Caption()))) {
        // The project item and the two folders are never renamed: no delay is armed for them.
        return false;
    }
    // These requests skip the rename question and go to the base class, which decides by the
    // enabled triggers whether anything happens.
    if (!opensNow || editing) {
        return QTreeView::edit(index, trigger, event);
    }
    // The question comes before the editor exists, so a refusal simply leaves the label closed.
    if (item == nullptr || !OnBeginLabelEdit(item)) {
        return false;
    }
    return QTreeView::edit(index, trigger, event);
}

bool CViewTree::OnBeginLabelEdit(platform::ui::TreeNode* item)
{
    // State 1 is set first and each refusal below turns it into 2, which makes OnEndLabelEdit
    // ignore any text.
    m_editState = 1;
    m_editItem = item;
    // The old caption is kept because the document is still registered under it when the new text
    // arrives.
    m_oldLabel = item != nullptr ? item->Caption() : std::string();
    if (item == nullptr || IsFixedName(m_oldLabel)) {
        m_editState = 2;
        return false;
    }
    if (!ConfirmPageRename(this)) {
        m_editState = 2;
        return false;
    }
    return true;
}

// Applies an edited label. An unchanged name skips the duplicate check, is set again and counts as
// applied; an empty, taken or reserved name returns false and leaves both item and document alone.
bool CViewTree::OnEndLabelEdit(const std::string& edited)
{
    if (m_editState != 1 || m_editItem == nullptr) {
        return false;
    }
    // The permission is used up before the checks, so a second commit of the same edit does
    // nothing, whether the first was accepted or not.
    m_editState = 0;
    std::string text = edited;
    // Only trailing blanks go: "Home  " becomes "Home", while leading blanks stay. The cast is
    // needed because isspace is undefined for negative values, which bytes of UTF-8 text can have
    // where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    if (text.empty()) {
        return false;
    }
    // Another page or sub-page of that name, by its window title or its page's own name.
    if (text != m_oldLabel && m_pane.PageNameTaken(text, m_pane.Getdoc_byname(m_oldLabel))) {
        Say("could not repeat the name in the list");
        return false;
    }
    // A page called "Page", "Subpage" or like the project would be taken for a fixed item by
    // IsFixedName, and its menu would no longer offer renaming or deleting.
    if (IsFixedName(text)) {
        Say("could not repeat the name of the parents node");
        return false;
    }
    m_editItem->SetCaption(text);
    try {
        m_pane.Setdoc_name(m_oldLabel, text);
    } catch (const model::Iexception& error) {
        error.Show();
    }
    return true;
}

void CViewTree::EndLabelEdit()
{
    if (state() != QAbstractItemView::EditingState || m_editItem == nullptr) {
        return;
    }
    const QModelIndex index = m_pane.Model().IndexOf(m_editItem);
    // Committing runs the delegate and OnEndLabelEdit, which may show a message box, so the editor
    // could be gone afterwards. The QPointer turns null in that case.
    QPointer<QWidget> editor = index.isValid() ? indexWidget(index) : nullptr;
    if (editor == nullptr) {
        return;
    }
    commitData(editor);
    if (editor != nullptr) {
        // commitData alone leaves the editor open. NoHint closes it without moving on to another
        // item.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CViewTree::OnRename()
{
    m_oldLabel = m_currentName;
    m_currentName.clear();
    m_currentItem = nullptr;
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        // EditKeyPressed is among the enabled triggers, so this takes the same path as F2, with
        // the question and the checks. It acts on the current index that PrepareMenu selected.
        edit(index, QAbstractItemView::EditKeyPressed, nullptr);
    }
}

void CViewTree::OnDelete()
{
    CMainFrame& frame = m_pane.Frame();
    // This count only picks the wording of the question; wasOnly is worked out afresh after the
    // answer and decides whether the project closes.
    const bool last = frame.DocumentList().size() == 1;
    // Name and item are copied and the members cleared before the box opens, so a cancelled
    // deletion leaves no target behind either.
    const std::string name = m_currentName;
    platform::ui::TreeNode* item = m_currentItem;
    m_currentName.clear();
    m_currentItem = nullptr;
    const int answer =
        platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(last ? IdsDeleteLastPage : IdsDeletePage),
                                     "delete object", platform::ui::MbOkCancel | platform::ui::MbIconExclamation);
    if (answer != platform::ui::IdOk) {
        return;
    }
    CPaldrinDoc* document = m_pane.Getdoc_byname(name);
    const bool wasOnly = document != nullptr && frame.DocumentList().size() == 1;
    // The view has to be asked while the document still exists; a deleted start page leaves the
    // project without a start page name.
    if (document != nullptr && document->GetView() != nullptr && document->GetView()->IsHomePage()) {
        model::Project().startPageName.clear();
    }
    if (item != nullptr) {
        StartPage_manager& marker = m_pane.StartPage();
        // The marker holds plain pointers to the item and its document. They are dropped before
        // both are destroyed, otherwise a later append or Update would use dangling pointers.
        if (marker.m_currentItem == item) {
            marker.m_currentItem = nullptr;
            marker.m_currentDoc = nullptr;
        }
        if (marker.m_previousItem == item) {
            marker.m_previousItem = nullptr;
            marker.m_previousDoc = nullptr;
        }
        m_pane.Tree().Delete(item);
    }
    if (document != nullptr) {
        // The page's widgets go through the destroyed-widget notification with the view.
        frame.ShowProperties(nullptr);
        frame.ClosePageDocument(document);
    }
    // Closing the project waits until the page's own document is closed.
    if (wasOnly) {
        frame.CloseProject();
    }
    frame.ShowProperties(nullptr);
    // The deleted page can no longer carry the modified mark, so the first remaining document's
    // view receives it.
    if (!frame.DocumentList().empty() && frame.DocumentList().front()->GetView() != nullptr) {
        frame.DocumentList().front()->GetView()->SetModified();
    }
}

void CViewTree::OnTotalCopy()
{
    const std::string name = m_currentName;
    platform::ui::TreeNode* item = m_currentItem;
    m_currentName.clear();
    m_currentItem = nullptr;
    CPaldrinDoc* source = m_pane.Getdoc_byname(name);
    // The parent folder decides the kind of the copy: below "Subpage" it becomes a sub-page,
    // anywhere else a page.
    const bool subpage = item != nullptr && item->Parent() != nullptr && item->Parent()->Caption() == "Subpage";
    CPaldrinDoc* target = subpage ? m_pane.NewSubpage() : m_pane.NewPage();
    if (source == nullptr || target == nullptr || source->GetView() == nullptr || target->GetView() == nullptr) {
        // No new page was made (or no source): nothing is copied, no page is overwritten.
        Say("paramter could not be null!!!\r\nerror code: mk_150");
        return;
    }
    CPaldrinView* from = source->GetView();
    CPaldrinView* to = target->GetView();
    const double zoom = from->Zoom();
    // A zoom of 0.5 is carried over. One of 1.5 only brings up the message: the new page keeps its
    // own zoom and the copying goes on.
    if (zoom >= 0.0 && zoom <= 1.0) {
        to->SetZoom(zoom);
    } else {
        Say("输入参数不能操作允许最大值\r\nerror code: mk_120");
    }
    model::CDFCControl* toPage = to->PageControl();
    model::CDFCControl* fromPage = from->PageControl();
    if (toPage != nullptr && fromPage != nullptr) {
        toPage->FitFrame();
        toPage->CopyFrom(*fromPage, false);
    }
    const auto& controls = from->Controls();
    // Index 0 is left out, as the page's own control has been copied above through CopyFrom.
    for (size_t i = 1; i < controls.size(); ++i) {
        model::CDFCControl* widget = controls[i].get();
        // ApplyZoom runs before GetRect, so the position given to Paste is the one valid after it.
        widget->ApplyZoom();
        const model::Rect rect = widget->GetRect();
        // The try sits inside the loop, so a widget that cannot be pasted shows its error and the
        // remaining ones are still copied.
        try {
            Widgetfactory::Paste(widget, target, rect.left, rect.top);
        } catch (const model::Iexception& error) {
            error.Show();
        }
    }
    to->DeselectAll();
    to->update();
}

// Takes the candidate that PrepareMenu appended; without one, Update only shows its message. The
// modified mark goes to the active canvas, which need not be the page that was clicked.
void CViewTree::OnSetStartForm()
{
    if (CPaldrinView* canvas = m_pane.Frame().ActiveCanvas()) {
        canvas->SetModified();
    }
    m_pane.StartPage().Update();
}

void CViewTree::OnOpenInExplorer()
{
    const std::string folder = model::Project().projectPath;
    // The folder is that of the project, whichever item was clicked; with an empty path nothing
    // opens.
    if (!folder.empty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
    }
}

}  // namespace pages::designer
