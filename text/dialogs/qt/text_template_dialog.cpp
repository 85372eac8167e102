/*
 * Lets the user pick lines of text from template files: a folder tree on the left chooses a file,
 * its lines fill the list on the right, and OK hands the selected lines back. A TemplateTree holds
 * the folder nodes and changes the disk; the tree widget mirrors it, each item keeping the address
 * of its node. Folder commands and drops change the TemplateTree first and then rebuild the items
 * concerned. The flag building_ keeps the signal handlers quiet while items are made or selected
 * by code. Settings are loaded before the widgets are built and saved in done().
 */
#include "text/dialogs/qt/text_template_dialog.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace text {

namespace fs = std::filesystem;

namespace {

// Holds the address of a TemplateTree::Item as void*. The tree owns the node, so items must be
// rebuilt whenever nodes may have been replaced.
constexpr int kNodeRole = Qt::UserRole + 1;
// Item data of the picker's folder and file items.
constexpr int kFolderData = 16, kFileData = 32;

// fromStdString reads UTF-8, so the path's bytes are taken as UTF-8.
QString FromPath(const fs::path& path) { return QString::fromStdString(path.string()); }

// The four pictures of the tree: closed and open folder, file and the
// chosen file.
QPixmap Picture(bool file, bool open) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QColor(80, 80, 80));
  if (file) {
    p.setBrush(open ? QColor(255, 255, 190) : QColor(Qt::white));
    p.drawRect(3, 1, 10, 13);
    // Three text lines, at y = 4, 7 and 10.
    for (int y = 4; y <= 11; y += 3) p.drawLine(5, y, 11, y);
  } else {
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(1, 3, 6, 3);
    p.setBrush(open ? QColor(255, 230, 140) : QColor(235, 190, 70));
    p.drawRect(1, 5, 14, 9);
  }
  // The painter would otherwise outlive the making of the return value and still be active on the
  // pixmap.
  p.end();
  return picture;
}

// A file's picture changes when it is the chosen one; a folder's when open.
QIcon Icon(bool file, bool open) {
  QIcon icon(Picture(file, open));
  // The view switches to this picture by itself when the item is selected. Folders have no such
  // second picture; the expand and collapse handlers replace their icon.
  if (file) icon.addPixmap(Picture(true, true), QIcon::Selected);
  return icon;
}

}  // namespace

// The folder tree: label editing, the folder keys, and drags that carry
// paths as "text/uri-list".
class TemplateTreeWidget : public QTreeWidget {
 public:
  // Runs while the dialog is still being constructed, so it may only keep the reference and not
  // call into the dialog.
  explicit TemplateTreeWidget(CTextTemplateDlg& dialog) : QTreeWidget(&dialog), dialog_(dialog) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Clicks and double-clicks start no label edit; RenameSelected() and NewFolder() start it
    // through editItem().
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
  }

  DragHover& hover() { return hover_; }

 protected:
  // Keys handled here return without reaching the base class, so F2 goes through RenameSelected(),
  // which refuses nodes other than plain folders.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Delete: dialog_.DeleteSelected(event->modifiers() & Qt::ShiftModifier); return;
      case Qt::Key_F2: dialog_.RenameSelected(); return;
      case Qt::Key_F5: dialog_.RefreshTree(); return;
      default: QTreeWidget::keyPressEvent(event);
    }
  }

  QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }

  // Paths are worked out from the nodes when the drag starts; items without a node are left out.
  // Qt takes ownership of the returned object.
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    QList<QUrl> urls;
    for (QTreeWidgetItem* item : items)
      if (const TemplateTree::Item* node = dialog_.NodeOf(item))
        urls << QUrl::fromLocalFile(FromPath(dialog_.tree().ItemPath(node)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
  }

  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

  // A new drag must not inherit the hover state of the one before. This is a first filter; whether
  // there are local paths to drop is decided in dropEvent().
  void dragEnterEvent(QDragEnterEvent* event) override {
    hover_.Reset();
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) {
      event->acceptProposedAction();
    } else {
      event->ignore();
    }
  }

  // The base class handler is not called, so opening folders under the pointer, scrolling at the
  // edges and choosing the action are all done here. Expanding an item fires itemExpanded, which
  // reads the folder if its items are not there yet.
  void dragMoveEvent(QDragMoveEvent* event) override {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (hover_.Over(item) && item) item->setExpanded(true);
    if (!item || !(event->mimeData()->hasUrls() || event->mimeData()->hasText())) {
      event->ignore();
      return;
    }
    // The first and last visible items scroll the tree by one.
    if (item == itemAt(viewport()->rect().topLeft() + QPoint(1, 1))) scrollToItem(itemAbove(item));
    // At the end of the tree itemBelow() gives null, for which scrollToItem() does nothing.
    if (item == itemAt(viewport()->rect().bottomLeft() + QPoint(1, -1)))
      scrollToItem(itemBelow(item));
    // The action follows Ctrl rather than the source's proposal, hence accept() and not
    // acceptProposedAction(), which would put the proposed action back.
    event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  }

  // Takes local files only; with none left, or when nothing could be dropped, the event is ignored
  // so that the source sees no finished move. A successful DropPaths() rebuilds the tree and
  // deletes `target`, which must not be used after it.
  void dropEvent(QDropEvent* event) override {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    std::vector<fs::path> paths;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    const bool copy = (event->modifiers() & Qt::ControlModifier) != 0;
    if (paths.empty() || !dialog_.DropPaths(paths, target, copy)) {
      event->ignore();
      return;
    }
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  }

 private:
  CTextTemplateDlg& dialog_;
  DragHover hover_;
};

// The order matters: the settings give the template root and the column and splitter sizes, and
// the handlers are connected before BuildTree(), which silences them through building_.
CTextTemplateDlg::CTextTemplateDlg(QWidget* parent, std::string section)
    : QDialog(parent), section_(std::move(section)) {
  setWindowTitle(QStringLiteral("文字テンプレート"));
  setSizeGripEnabled(true);
  settings_.Load(platform::AppProfile(), section_);
  tree_ = std::make_unique<TemplateTree>(TemplateRoot(settings_));
  // Gives the tree its way to delete: the trash by default, remove_all for good. With the
  // error_code overload a failure comes back as false instead of an exception, and a path that is
  // already gone counts as success.
  tree_->set_remover([](const fs::path& path, bool for_good) {
    if (!for_good) return QFile::moveToTrash(FromPath(path));
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
  });

  auto* layout = new QVBoxLayout(this);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  tree_view_ = new TemplateTreeWidget(*this);
  list_view_ = new QTreeWidget(this);
  list_view_->setRootIsDecorated(false);
  list_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_view_->setHeaderLabels({QStringLiteral("文字列"), QStringLiteral("備考")});
  list_view_->setColumnWidth(0, settings_.column_caption);
  list_view_->setColumnWidth(1, settings_.column_text);
  // A stored width of 0 means a hidden second column; SaveSettings() writes 0 for it, so the state
  // survives a restart.
  list_view_->setColumnHidden(1, settings_.column_text <= 0);
  splitter_->addWidget(tree_view_);
  splitter_->addWidget(list_view_);
  splitter_->setSizes({settings_.tree_width, settings_.list_width});
  layout->addWidget(splitter_, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_view_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(tree_view_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { OnTreeSelection(item); });
  // Folders are filled when first opened. The count test also catches a node that is filled but
  // whose items were thrown away, as after a rename: 0 items against 3 children makes them again.
  connect(tree_view_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    TemplateTree::Item* node = NodeOf(item);
    if (!node || building_) return;
    item->setIcon(0, Icon(false, true));
    if (!node->filled || item->childCount() != static_cast<int>(node->children.size())) {
      tree_->Expand(node);
      AddChildren(item, node);
    }
  });
  connect(tree_view_, &QTreeWidget::itemCollapsed, this,
          [](QTreeWidgetItem* item) { item->setIcon(0, Icon(false, false)); });
  // Fires for icon changes too, such as those of the expand and collapse handlers; they leave at
  // the comparison of the labels. Only a label that differs from the node's is a rename.
  connect(tree_view_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    TemplateTree::Item* node = NodeOf(item);
    if (!node || building_) return;
    const std::string label = item->text(0).toStdString();
    if (label == node->label) return;
    if (!tree_->Rename(node, label)) {
      // A refused name (a path, ".", "..", a name taken) keeps the old one.
      platform::ErrorBeep();
      // Writing the old label back fires itemChanged again; the flag makes that nested call return
      // at once.
      building_ = true;
      item->setText(0, QString::fromStdString(node->label));
      building_ = false;
      return;
    }
    // takeChildren() hands the items over, so they are deleted here. The indicator stays, and the
    // next expansion builds them from the renamed folder's nodes.
    qDeleteAll(item->takeChildren());
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  });
  connect(tree_view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTreeWidgetItem* item = tree_view_->itemAt(at);
    const TemplateTree::Item* node = NodeOf(item);
    if (!node || node->kind == TemplateTree::Kind::kFile) return;
    // The menu commands act on tree_->selected(), which follows the current item through
    // OnTreeSelection(), so the clicked item is made current first.
    tree_view_->setCurrentItem(item);
    QMenu menu(this);
    menu.addAction(QStringLiteral("新規作成(&N)"), this, [this] { NewFolder(); });
    menu.addAction(QStringLiteral("削除(&D)"), this, [this] {
      // Shift is read when the entry is chosen, not when the menu opens.
      DeleteSelected(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    menu.addAction(QStringLiteral("名前の変更(&M)"), this, [this] { RenameSelected(); });
    menu.exec(tree_view_->viewport()->mapToGlobal(at));
  });

  tree_->ResetAndSelect(settings_.current_dir);
  BuildTree();
  // Sizes of 0 and negative positions leave the placement to Qt.
  if (settings_.width > 0 && settings_.height > 0) resize(settings_.width, settings_.height);
  if (settings_.x >= 0 && settings_.y >= 0) move(settings_.x, settings_.y);
}

CTextTemplateDlg::~CTextTemplateDlg() = default;

// Defined here because the conversion to QTreeWidget needs the full TemplateTreeWidget class,
// which the header only declares.
QTreeWidget* CTextTemplateDlg::tree_view() const { return tree_view_; }

// Null for a null item and for one without a stored node, so handlers can pass on what Qt gives
// them unchecked.
TemplateTree::Item* CTextTemplateDlg::NodeOf(QTreeWidgetItem* item) const {
  return item ? static_cast<TemplateTree::Item*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

// Walks the whole view. A node inside a folder that was not opened yet has no item and gives null.
QTreeWidgetItem* CTextTemplateDlg::ItemOf(const TemplateTree::Item* node) const {
  for (QTreeWidgetItemIterator it(tree_view_); *it; ++it)
    if (NodeOf(*it) == node) return *it;
  return nullptr;
}

// Replaces all items below `parent_item` with new ones for the node's children, going down into
// folders already read. Pointers to the old items are invalid afterwards. The earlier value of
// building_ is restored, not false: called from BuildTree() or from itself, it must leave the
// caller silenced.
void CTextTemplateDlg::AddChildren(QTreeWidgetItem* parent_item, TemplateTree::Item* parent) {
  const bool was_building = building_;
  building_ = true;
  qDeleteAll(parent_item->takeChildren());
  for (auto& child : parent->children) {
    auto* item = new QTreeWidgetItem(parent_item, {QString::fromStdString(child->label)});
    const bool file = child->kind == TemplateTree::Kind::kFile;
    item->setData(0, kNodeRole, QVariant::fromValue<void*>(child.get()));
    item->setData(0, Qt::UserRole, file ? kFileData : kFolderData);
    item->setIcon(0, Icon(file, false));
    Qt::ItemFlags flags = item->flags() | Qt::ItemIsDragEnabled;
    // New items are not editable by default, so files refuse a label edit.
    if (!file) flags |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    item->setFlags(flags);
    // An unread folder shows the indicator because its content is unknown; without it the user
    // could not open the folder and so have it read.
    if (!file && (!child->filled || child->has_children))
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (child->filled) AddChildren(item, child.get());
  }
  if (parent->filled && parent->children.empty())
    parent_item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
  building_ = was_building;
}

// Deletes all items and mirrors the TemplateTree anew. The root gets no editable flag, so its
// label cannot be changed.
void CTextTemplateDlg::BuildTree() {
  building_ = true;
  tree_view_->clear();
  TemplateTree::Item* root = tree_->root();
  auto* item = new QTreeWidgetItem(tree_view_, {QString::fromStdString(root->label)});
  item->setData(0, kNodeRole, QVariant::fromValue<void*>(root));
  item->setIcon(0, Icon(false, true));
  item->setFlags(item->flags() | Qt::ItemIsDropEnabled);
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  AddChildren(item, root);
  // Opens the folders that are already read. The expand handler returns at building_, so no items
  // are replaced under the running iterator.
  for (QTreeWidgetItemIterator it(tree_view_); *it; ++it)
    if (TemplateTree::Item* node = NodeOf(*it); node && node->filled && !node->children.empty())
      (*it)->setExpanded(true);
  // SelectNode() leaves building_ false whatever it was before, so it comes last, when building is
  // over.
  building_ = false;
  SelectNode(tree_->selected());
}

// Makes a node current from code: tree, view and settings agree afterwards, but the list is not
// filled. A node without an item changes nothing.
void CTextTemplateDlg::SelectNode(TemplateTree::Item* node) {
  QTreeWidgetItem* item = ItemOf(node);
  if (!item) return;
  // The list stays empty at opening: only a later choice fills it.
  building_ = true;
  tree_view_->setCurrentItem(item);
  building_ = false;
  tree_->Select(node);
  const fs::path path = tree_->ItemPath(node);
  settings_.current_dir = path.string() + "/";
  settings_.current_file = node->kind == TemplateTree::Kind::kFile ? path.string() : std::string();
}

// The user's counterpart of SelectNode(). For a folder a/b, current_dir becomes "a/b/" and
// current_file empty, so FillList() then empties the list.
void CTextTemplateDlg::OnTreeSelection(QTreeWidgetItem* item) {
  if (building_) return;
  TemplateTree::Item* node = NodeOf(item);
  if (!node) return;
  tree_->Select(node);
  const fs::path path = tree_->ItemPath(node);
  settings_.current_dir = path.string() + "/";
  settings_.current_file = node->kind == TemplateTree::Kind::kFile ? path.string() : std::string();
  if (!list_view_->hasFocus()) FillList();
}

// Adds one item per line, so that a row number is also an index into lines_; accept() relies on
// this. lines_ keeps the CP932 bytes and only the display is converted.
void CTextTemplateDlg::FillList() {
  list_view_->clear();
  lines_.clear();
  if (!settings_.current_file.empty()) lines_ = ReadTemplateFile(settings_.current_file);
  for (const TemplateLine& line : lines_) {
    new QTreeWidgetItem(list_view_, {QString::fromStdString(platform::Cp932ToUtf8(line.caption)),
                                     QString::fromStdString(platform::Cp932ToUtf8(line.text))});
  }
  // The saved index may come from a longer file; out of range, or -1, it selects nothing.
  if (settings_.select_index >= 0 && settings_.select_index < list_view_->topLevelItemCount()) {
    QTreeWidgetItem* chosen = list_view_->topLevelItem(settings_.select_index);
    // Explicit: held modifier keys must not turn the choice into a toggle.
    list_view_->setCurrentItem(chosen, 0,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Keeps up to five lines visible above the choice: index 12 puts row 7 at the top, index 3
    // puts row 0 there.
    list_view_->scrollToItem(list_view_->topLevelItem(std::max(0, settings_.select_index - 5)),
                             QAbstractItemView::PositionAtTop);
  }
}

// Makes the folder in the TemplateTree, rebuilds the parent's items so that the new node gets one,
// and opens its label for editing. The name typed arrives in the itemChanged handler as a normal
// rename.
void CTextTemplateDlg::NewFolder() {
  TemplateTree::Item* parent = tree_->selected();
  if (!parent || parent->kind == TemplateTree::Kind::kFile) return;
  TemplateTree::Item* made = tree_->NewFolder();
  if (!made) return platform::ErrorBeep();
  QTreeWidgetItem* parent_item = ItemOf(parent);
  AddChildren(parent_item, parent);
  // The children were just added; the expand handler need not look at them again.
  building_ = true;
  parent_item->setExpanded(true);
  building_ = false;
  QTreeWidgetItem* item = ItemOf(made);
  tree_view_->setCurrentItem(item);
  tree_view_->editItem(item);
}

void CTextTemplateDlg::DeleteSelected(bool for_good) {
  TemplateTree::Item* node = tree_->selected();
  if (!node) return;
  if (for_good) {
    // No shell asks here: the permanent delete asks first.
    const std::string question =
        "「" + tree_->ItemPath(node).string() + "」を完全に削除しますか？\n元に戻すことはできません。";
    if (platform::UserServices().MessageBox(question, {}, platform::kMbYesNo | platform::kMbIconQuestion) !=
        platform::kIdYes)
      return;
  }
  // Read before Delete(), after which `node` may no longer exist.
  TemplateTree::Item* parent = node->parent;
  if (!tree_->Delete(node, for_good)) return platform::ErrorBeep();
  if (!parent) return BuildTree();
  // Removing the current item makes Qt move on to another one; AddChildren() silences that signal,
  // and the selection is then taken from the TemplateTree.
  AddChildren(ItemOf(parent), parent);
  SelectNode(tree_->selected());
}

void CTextTemplateDlg::RenameSelected() {
  const TemplateTree::Item* node = tree_->selected();
  if (!node || node->kind != TemplateTree::Kind::kFolder) return;
  tree_view_->editItem(ItemOf(node));
}

// With no current item in the view the tree's selection is cleared first, so Refresh() does not
// work from an old one.
void CTextTemplateDlg::RefreshTree() {
  if (!NodeOf(tree_view_->currentItem())) tree_->Select(nullptr);
  tree_->Refresh();
  BuildTree();
}

bool CTextTemplateDlg::DropPaths(const std::vector<fs::path>& paths, QTreeWidgetItem* target,
                                 bool copy) {
  TemplateTree::Item* folder = NodeOf(target);
  if (!folder) return false;
  bool any = false;
  // Drop() stands left of || so that it runs for each path, even after one has succeeded. If the
  // second of three paths is refused, the other two are still moved and the result is true.
  for (const fs::path& path : paths) any = tree_->Drop(path, folder, copy) || any;
  if (!any) return false;
  // The tree shows both ends of the move again.
  TemplateTree::Item* selected = tree_->selected();
  // The path is taken from the old nodes before the reset replaces them. If the drop left nothing
  // selected, the target folder is selected.
  tree_->ResetAndSelect(tree_->ItemPath(selected ? selected : folder));
  BuildTree();
  return true;
}

// The text must be ready before QDialog::accept(), which closes the dialog through done().
void CTextTemplateDlg::accept() {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list_view_->selectedItems())
    rows.push_back(list_view_->indexOfTopLevelItem(item));
  TemplateText = GetSelectedText(lines_, rows);
  QDialog::accept();
}

// OK, cancel and closing the window all end here, so the settings are saved in each case, while
// the widgets still have their sizes.
void CTextTemplateDlg::done(int result) {
  SaveSettings();
  QDialog::done(result);
}

void CTextTemplateDlg::SaveSettings() {
  const QList<int> sizes = splitter_->sizes();
  if (sizes.size() == 2) settings_.tree_width = sizes[0], settings_.list_width = sizes[1];
  settings_.column_caption = list_view_->columnWidth(0);
  settings_.column_text = list_view_->isColumnHidden(1) ? 0 : list_view_->columnWidth(1);
  // The topmost selected row is saved: rows 7, 3 and 5 give 3, no selection gives -1.
  int first = -1;
  for (QTreeWidgetItem* item : list_view_->selectedItems()) {
    const int row = list_view_->indexOfTopLevelItem(item);
    if (first < 0 || row < first) first = row;
  }
  settings_.select_index = first;
  // move() counts the window frame in and resize() does not, so the position comes from the frame
  // and the size from the widget. Mixing them would shift or grow the window at each opening.
  const QRect frame = frameGeometry();
  settings_.x = frame.x(), settings_.y = frame.y();
  settings_.width = width(), settings_.height = height();
  settings_.Save(platform::AppProfile(), section_);
}

void InstallQtTemplatePicker() {
  // The caller's text is written only after OK; cancelled, it stays as it was.
  InstalledTemplatePicker() = [](const std::string& section, std::string* text) {
    CTextTemplateDlg dialog(QApplication::activeWindow(), section);
    if (dialog.exec() != QDialog::Accepted) return false;
    *text = dialog.TemplateText;
    return true;
  };
}

}  // namespace text
