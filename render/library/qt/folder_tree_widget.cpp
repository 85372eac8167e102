/*
 * Shows the folders held by tree_ as Qt items and turns mouse, keyboard and drag events into calls
 * on it. tree_ does the work on the folders; the items are then made again from its nodes, by
 * Populate below one folder or by Rebuild for the whole tree. An item carries the address of its
 * node, so the items must be rebuilt whenever the nodes are read again. building_ is set around
 * item changes whose signals must not be taken for the user's own actions.
 */
#include "render/library/qt/folder_tree_widget.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>

namespace render::library {

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
}  // namespace

FolderTreeWidget::FolderTreeWidget(LibraryKind kind, const std::filesystem::path& program_folder,
                                   const std::filesystem::path& user_folder, FolderPane* pane,
                                   QWidget* parent)
    : QTreeWidget(parent), tree_(kind, program_folder, user_folder) {
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setAutoScroll(false);  // the drag scrolls by items itself
  tree_.pane = pane;
  tree_.move_to_trash = [](const std::filesystem::path& path, std::string* error) {
    if (QFile::moveToTrash(QString::fromStdString(path.string()))) return true;
    *error = QApplication::translate("FolderTreeWidget", "The folder could not be moved to the trash.")
                 .toStdString();
    return false;
  };
  confirm_delete = [this](const std::filesystem::path& path) {
    return QMessageBox::question(this, QString(),
                                 QStringLiteral("「%1」を完全に削除しますか?").arg(
                                     QString::fromStdString(path.string()))) == QMessageBox::Yes;
  };
  tree_.Open();
  tree_.Select(tree_.root());
  Rebuild();

  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (building_) return;
    FolderNode* node = NodeOf(item);
    // Subfolders are read when their parent is first expanded; a filled node already has its child
    // items and needs nothing more.
    if (!node || node->filled) return;
    tree_.Fill(node);
    Populate(item);
  });
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (building_ || !item) return;
    tree_.Select(NodeOf(item));
  });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (building_) return;
    FolderNode* node = NodeOf(item);
    if (!node) return;
    // itemChanged also fires for changes other than an edited label, so an unchanged text ends
    // here. After Rename the label is set from node->name, which covers both a rename that was
    // accepted and one that was refused.
    const std::string text = item->text(0).toStdString();
    if (text == node->name) return;
    const bool renamed = tree_.Rename(node, text);
    building_ = true;
    item->setText(0, Q(node->name));  // the old label back when refused
    building_ = false;
    if (renamed && item->parent()) item->parent()->sortChildren(0, Qt::AscendingOrder);
  });
}

FolderTreeWidget::~FolderTreeWidget() { tree_.Close(); }

// The address is stored as a plain integer and nothing checks it: the result may be used only
// while tree_ still owns that node. A null item gives null.
FolderNode* FolderTreeWidget::NodeOf(const QTreeWidgetItem* item) const {
  return item ? reinterpret_cast<FolderNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* FolderTreeWidget::ItemOf(const FolderNode* node) const {
  for (QTreeWidgetItemIterator it(const_cast<FolderTreeWidget*>(this)); *it; ++it)
    if (NodeOf(*it) == node) return *it;
  return nullptr;
}

QTreeWidgetItem* FolderTreeWidget::MakeItem(FolderNode* node, QTreeWidgetItem* parent) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, Q(node->name));
  item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
  item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
  if (node->parent) flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;  // never the root
  item->setFlags(flags);
  // A folder whose children are not read yet still shows the expander if has_children is set;
  // without it the user could not open the folder and so trigger the reading.
  item->setChildIndicatorPolicy(node->has_children ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  for (const auto& child : node->children) MakeItem(child.get(), item);
  if (node->filled && !node->children.empty()) item->setExpanded(true);
  return item;
}

void FolderTreeWidget::Populate(QTreeWidgetItem* item) {
  FolderNode* node = NodeOf(item);
  if (!node) return;
  // building_ is a plain flag, not a counter, and is cleared at the end, so Populate must not be
  // called from inside another block that relies on it. The old child items are deleted, and
  // pointers to them become invalid.
  building_ = true;
  const bool expanded = item->isExpanded();
  qDeleteAll(item->takeChildren());
  for (const auto& child : node->children) MakeItem(child.get(), item);
  item->setChildIndicatorPolicy(node->has_children ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  item->setExpanded(expanded || !node->children.empty());
  building_ = false;
}

void FolderTreeWidget::Rebuild() {
  building_ = true;
  // Cleared first because clear() deletes the item it points to.
  drop_item_ = nullptr;
  clear();
  MakeItem(tree_.root(), nullptr);
  if (QTreeWidgetItem* selected = ItemOf(tree_.selected())) setCurrentItem(selected);
  building_ = false;
}

void FolderTreeWidget::NewFolder() {
  QTreeWidgetItem* parent = ItemOf(tree_.selected());
  FolderNode* made = tree_.NewFolder();
  if (!parent || !made) return;
  Populate(parent);
  parent->setExpanded(true);
  if (QTreeWidgetItem* item = ItemOf(made)) {
    // building_ is not set here, so the currentItemChanged handler also selects the new node in
    // tree_. The edited label then comes back through itemChanged, which renames the folder.
    setCurrentItem(item);
    editItem(item);
  }
}

void FolderTreeWidget::RenameSelected() {
  QTreeWidgetItem* item = ItemOf(tree_.selected());
  if (item && NodeOf(item)->parent) editItem(item);
}

void FolderTreeWidget::DeleteSelected(bool for_good) {
  FolderNode* node = tree_.selected();
  QTreeWidgetItem* item = ItemOf(node);
  if (!item || !node->parent) return;
  if (for_good && confirm_delete && !confirm_delete(tree_.PathOf(node))) return;
  QTreeWidgetItem* parent = item->parent();
  if (!tree_.Delete(node, for_good)) return;
  // Deleting the current item makes Qt choose another one; the flag keeps that choice from
  // reaching tree_. The parent is then selected in tree_ directly, because setCurrentItem sends no
  // signal if Qt has already made the parent current.
  building_ = true;
  if (drop_item_ == item) drop_item_ = nullptr;
  delete item;
  building_ = false;
  tree_.Select(NodeOf(parent));
  setCurrentItem(parent);
}

void FolderTreeWidget::Refresh() {
  tree_.Refresh();
  Rebuild();
}

void FolderTreeWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Delete: DeleteSelected(event->modifiers() & Qt::ShiftModifier); return;
    case Qt::Key_F2: RenameSelected(); return;
    case Qt::Key_F5: Refresh(); return;
    default: QTreeWidget::keyPressEvent(event);
  }
}

void FolderTreeWidget::contextMenuEvent(QContextMenuEvent* event) {
  QTreeWidgetItem* item = itemAt(event->pos());
  if (!item) return;
  // The menu actions work on the selected folder, so the clicked one must become current before
  // the menu opens.
  setCurrentItem(item);
  QMenu menu(this);
  menu.addAction(QStringLiteral("新規作成(&N)"), this, &FolderTreeWidget::NewFolder);
  menu.addAction(QStringLiteral("削除(&D)"), this, [this] {
    // Shift is read when the entry is chosen, not when the menu opens.
    DeleteSelected(QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  menu.addAction(QStringLiteral("名前の変更(&M)"), this, &FolderTreeWidget::RenameSelected);
  menu.exec(event->globalPos());
}

void FolderTreeWidget::startDrag(Qt::DropActions) {
  QTreeWidgetItem* item = currentItem();
  FolderNode* node = NodeOf(item);
  if (!node || !node->parent) return;
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(tree_.PathOf(node).string()))});
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // exec returns only after the drop, when item and node may no longer exist; neither is used
  // below this line.
  const Qt::DropAction done = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  // The folder may have gone (a drop into this tree may even have read its
  // nodes anew): the tree is read again, keeping the selection.
  if (done != Qt::IgnoreAction) Refresh();
}

void FolderTreeWidget::SetDropHighlight(QTreeWidgetItem* item) {
  if (drop_item_ == item) return;
  // setBackground raises itemChanged, which the flag keeps away from the rename handler.
  building_ = true;
  if (drop_item_) drop_item_->setBackground(0, QBrush());
  drop_item_ = item;
  if (item) item->setBackground(0, palette().highlight());
  building_ = false;
}

void FolderTreeWidget::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!data || (!data->hasUrls() && !data->hasText())) {
    event->ignore();
    return;
  }
  tree_.DragEnter();
  event->acceptProposedAction();
}

void FolderTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint at = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(at);
  FolderNode* node = NodeOf(item);
  if (tree_.DragHover(node) && item) {
    tree_.Fill(node);
    // Only an item without children is populated, so no item, the highlighted one included, is
    // deleted during the drag.
    if (item->childCount() == 0) Populate(item);
    item->setExpanded(true);
  }
  SetDropHighlight(item);
  if (item) {
    // The items above and below the visible ones come into view.
    if (QTreeWidgetItem* above = itemAbove(item); above && visualItemRect(above).top() < 0)
      scrollToItem(above);
    if (QTreeWidgetItem* below = itemBelow(item);
        below && visualItemRect(below).bottom() > viewport()->height())
      scrollToItem(below);
  }
  // Tested this late so that moving over an empty area still removes the highlight and is reported
  // to DragHover.
  if (!item) {
    event->ignore();
    return;
  }
  event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void FolderTreeWidget::dragLeaveEvent(QDragLeaveEvent*) { SetDropHighlight(nullptr); }

void FolderTreeWidget::dropEvent(QDropEvent* event) {
  // The highlighted item goes before the one under the pointer, because scrolling in dragMoveEvent
  // can bring a different item there. It is read before the next line clears drop_item_.
  QTreeWidgetItem* item = drop_item_ ? drop_item_ : itemAt(event->position().toPoint());
  SetDropHighlight(nullptr);
  FolderNode* node = NodeOf(item);
  const QMimeData* data = event->mimeData();
  std::vector<std::filesystem::path> files;
  if (data && data->hasUrls())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
  if (!node || files.empty()) {
    event->ignore();  // text alone is not a file operation
    return;
  }
  const bool copy = event->modifiers() & Qt::ControlModifier;
  tree_.DropFiles(node, files, copy);
  Populate(item);
  event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

}  // namespace render::library
