/*
 * Builds the Qt side of the take-off windows: the tree and list of the master window, the result
 * table, the item dialog's command list and the file dialogs. The dialog models own the data; the
 * widgets copy it in, report selections and label edits back, and send commands to the model's
 * RunCommand. After a command the master frame is rebuilt from the model, with refreshing_ holding
 * back the signals this causes. Layout values are read when a frame is built and written back when
 * it is hidden.
 */
#include "analysis/takeoff/qt/takeoff_widgets.h"

#include <algorithm>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtGui/QShortcut>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "analysis/takeoff/takeoff_item_dialog.h"
#include "commands/layer/qt/attribute_widgets.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"

namespace analysis::takeoff {

namespace {

using D = CTakeOffMasterDlg;

// For text that comes from the models, which is CP932. The literals in this file are UTF-8 and go
// through QString::fromUtf8 instead; mixing up the two would garble Japanese text.
QString Q(std::string_view cp932) { return QString::fromStdString(platform::Cp932ToUtf8(cp932)); }

// Menu text and tool tip (the short name) of each window command.
struct CommandText {
  int id;
  const char* menu;
  const char* tip;
};
constexpr CommandText kCommands[] = {
    {D::kNewMaster, "新規マスター(&N)", "新規マスター"},
    {D::kReadAttributeList, "属性リストから読込(&R)", "属性リスト読込"},
    {D::kWriteAttributeList, "属性リストへ書出(&W)", "属性リスト書出"},
    {D::kImport, "インポート(&I)...", "インポート"},
    {D::kExport, "エクスポート(&E)", "エクスポート"},
    {D::kClose, "閉じる(&C)", "閉じる"},
    {D::kCut, "切り取り(&T)", "切り取り"},
    {D::kCopy, "コピー(&C)", "コピー"},
    {D::kPaste, "貼り付け(&P)", "貼り付け"},
    {D::kSelectAll, "すべて選択(&A)", "すべて選択"},
    {D::kAddCategory, "分類追加(&A)", "分類追加"},
    {D::kRenameCategory, "分類名変更(&C)", "分類名変更"},
    {D::kDeleteCategory, "分類削除(&D)", "分類削除"},
    {D::kAddItem, "アイテム追加(&A)", "アイテム追加"},
    {D::kChangeItem, "アイテム変更(&C)", "アイテム変更"},
    {D::kDeleteItem, "アイテム削除(&D)", "アイテム削除"},
    {D::kChangeAttributes, "属性変更(&C)", "属性変更"},
    {D::kDrawWithItem, "属性作図(&D)", "属性作図"},
    {D::kShowMatches, "集計アイテム確認(&D)", "集計アイテム確認"},
    {D::kCount, "集計実行(&A)", "集計実行"},
};

// An id without a row gets the first entry's text, so an id added to a menu or the tool bar needs
// a row in kCommands too.
const CommandText& TextOf(int id) {
  for (const CommandText& c : kCommands)
    if (c.id == id) return c;
  return kCommands[0];
}

// Menu 497 (separators as 0) and the item popup 499.
const struct {
  const char* title;
  std::vector<int> ids;
} kMenu497[] = {
    {"ファイル(&F)", {D::kNewMaster, 0, D::kReadAttributeList, D::kWriteAttributeList, 0, D::kImport,
                     D::kExport, 0, D::kClose}},
    {"編集(&E)", {D::kCut, D::kCopy, D::kPaste, 0, D::kSelectAll}},
    {"マスター管理(&M)", {D::kAddCategory, D::kRenameCategory, 0, D::kDeleteCategory, 0, D::kAddItem,
                        D::kChangeItem, 0, D::kDeleteItem}},
    {"操作(&O)", {D::kChangeAttributes, D::kDrawWithItem, 0, D::kShowMatches, D::kCount}},
};
// As in the menu bar, 0 marks a separator, so 0 cannot serve as a command id in these tables.
const std::vector<int> kMenu499 = {D::kAddItem,  D::kChangeItem, 0, D::kDeleteItem, 0,
                                   D::kCut,      D::kCopy,       D::kPaste, 0, D::kSelectAll, 0,
                                   D::kChangeAttributes, D::kDrawWithItem, D::kShowMatches};
const std::vector<int> kToolBar332 = {D::kAddCategory, D::kRenameCategory, D::kDeleteCategory, 0,
                                      D::kAddItem, D::kChangeItem, D::kDeleteItem, 0,
                                      D::kCut, D::kCopy, D::kPaste, 0,
                                      D::kChangeAttributes, D::kDrawWithItem, D::kShowMatches,
                                      D::kCount, 0, D::kClose};

// Null tells the dialog kit that this control is not built here; the frame is made only for the
// frame control of a master dialog model.
QWidget* MakeMasterFrame(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CTakeOffMasterDlg*>(&model);
  if (!dialog || control.id != D::kFrame) return nullptr;
  return new TakeOffMasterFrame(*dialog, parent);
}

QWidget* MakeResultList(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CTakeOffResultDlg*>(&model);
  if (!dialog || control.id != CTakeOffResultDlg::kList) return nullptr;
  return new TakeOffResultList(*dialog, parent);
}

// One shared source, set by RegisterTakeOffWidgets and asked again whenever an entry is styled. It
// may be empty, so callers test it before the call.
CommandPictureSource& CommandPictures() {
  static CommandPictureSource pictures;
  return pictures;
}

// The drawing-command list shows each command's button picture before its
// text; an entry whose command has no picture keeps its text alone.
class CommandPictureDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The row number is used as an index into DrawCommandChoices, so the combo box must list the
  // commands in that order and without extra rows before them. The base class runs first because
  // it fills the option that the picture is then added to.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto& choices = DrawCommandChoices();
    if (!CommandPictures() || index.row() < 0 || index.row() >= static_cast<int>(choices.size())) return;
    const QPixmap picture = CommandPictures()(choices[index.row()].id);
    if (picture.isNull()) return;
    option->icon = QIcon(picture);
    option->decorationSize = QSize(16, 16);
    option->features |= QStyleOptionViewItem::HasDecoration;
  }
};

// Static, because SetTakeOffFileDialogs is handed a bare pointer to it, which must stay valid
// after the installing call returns.
QtTakeOffFileDialogs& FileDialogs() {
  static QtTakeOffFileDialogs dialogs;
  return dialogs;
}

}  // namespace

// Must run before the dialogs are built, since the factories are asked while the controls are
// being made. The picture source is stored first, because the item dialog's factory decides by it
// whether to make its own combo box.
void RegisterTakeOffWidgets(CommandPictureSource pictures) {
  CommandPictures() = std::move(pictures);
  ui::DialogWidget::SetPictureFactory(D::kTemplateId, MakeMasterFrame);
  ui::DialogWidget::SetPictureFactory(CTakeOffResultDlg::kTemplateId, MakeResultList);
  // The item dialog's widgets are the kit's own; its fill colour box is where
  // the "C" and "L" buttons get the colour dialogs.
  ui::DialogWidget::SetPictureFactory(
      CTakeOffItemDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* item = dynamic_cast<CTakeOffItemDlg*>(&model);
        // Choosers already set are left in place. This branch makes no widget, so the fill control
        // still falls through to null and is built by the kit.
        if (item && control.id == CTakeOffItemDlg::kFill && !item->boxes().choose_system_color)
          commands::layer::UseQtColorChoosers(item->boxes());
        if (item && control.id == CTakeOffItemDlg::kDrawCommand && CommandPictures()) {
          auto* combo = new QComboBox(parent);
          // A view does not take ownership of its delegate, so the combo box is made its parent
          // and deletes it.
          combo->setItemDelegate(new CommandPictureDelegate(combo));
          combo->setIconSize(QSize(16, 16));
          return combo;
        }
        return nullptr;
      });
}

void InstallQtTakeOffFileDialogs() { SetTakeOffFileDialogs(&FileDialogs()); }

namespace {

// The program's own file dialog, as every other file dialog of it: the
// desktop's would not take the drawing's file types in either case.
bool RunTakeOffFileDialog(QFileDialog::AcceptMode mode, const std::string& filter,
                          const std::string& default_extension, const std::string& folder,
                          std::string* path) {
  QFileDialog dialog(nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(mode);
  // Saving must allow a name that does not exist yet, while opening requires an existing file.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
  dialog.setNameFilters(ui::QtNameFilters(filter, /*both_cases=*/true));
  dialog.setDefaultSuffix(QString::fromStdString(default_extension));
  // On cancel the function returns before the path is written, so the caller's string keeps its
  // former value.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = dialog.selectedFiles().front().toStdString();
  return true;
}

}  // namespace

bool QtTakeOffFileDialogs::ChooseSaveFile(const std::string& filter,
                                          const std::string& default_extension,
                                          const std::string& folder, std::string* path) {
  return RunTakeOffFileDialog(QFileDialog::AcceptSave, filter, default_extension, folder, path);
}

bool QtTakeOffFileDialogs::ChooseOpenFile(const std::string& filter,
                                          const std::string& default_extension,
                                          const std::string& folder, std::string* path) {
  return RunTakeOffFileDialog(QFileDialog::AcceptOpen, filter, default_extension, folder, path);
}

// Builds the menus, tool bar, tree and list, connects them, and fills them last through Refresh.
// The dialog is held by reference and must outlive the frame.
TakeOffMasterFrame::TakeOffMasterFrame(CTakeOffMasterDlg& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menus = new QMenuBar(this);
  for (const auto& popup : kMenu497) {
    QMenu* menu = menus->addMenu(QString::fromUtf8(popup.title));
    for (int id : popup.ids) {
      if (!id) {
        menu->addSeparator();
        continue;
      }
      // The id is captured by value: the loop variable is gone by the time the action is
      // triggered.
      menu->addAction(QString::fromUtf8(TextOf(id).menu), this, [this, id] { Command(id); });
    }
  }
  layout->setMenuBar(menus);
  auto* tools = new QToolBar(this);
  tools->setObjectName("toolbar332");
  for (int id : kToolBar332) {
    if (!id) {
      tools->addSeparator();
      continue;
    }
    QAction* action = tools->addAction(QString::fromUtf8(TextOf(id).tip), this, [this, id] { Command(id); });
    action->setToolTip(QString::fromUtf8(TextOf(id).tip));
  }
  layout->addWidget(tools);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split_ = split;
  tree_ = new QTreeWidget(split);
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  list_ = new QTableWidget(split);
  // RefreshList places the texts of RowTexts by position, so captions, row texts and this count
  // have to agree.
  list_->setColumnCount(11);
  QStringList captions;
  for (const std::string& c : ItemListCaptions()) captions << Q(c);
  list_->setHorizontalHeaderLabels(captions);
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The kept widths may be fewer than the columns, or none at all; columns without one keep Qt's
  // default width.
  for (int c = 0; c < list_->columnCount() && c < static_cast<int>(dialog_.column_widths.size()); ++c)
    list_->setColumnWidth(c, dialog_.column_widths[c]);
  split->setSizes({dialog_.tree_width, dialog_.list_width});
  layout->addWidget(split, 1);

  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { OnTreeSelection(); });
  // Qt sends itemChanged for changes made in code as well, such as the text and data set by
  // RefreshTree, which is why OnLabelEdited looks at refreshing_ first.
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { OnLabelEdited(item); });
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { OnListSelection(); });
  // The pane is set by hand because the model goes by active_pane; Command changes it only if the
  // tree or the list has the focus.
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    dialog_.active_pane = CTakeOffMasterDlg::Pane::List;
    Command(D::kChangeItem);
  });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    dialog_.active_pane = CTakeOffMasterDlg::Pane::List;
    QMenu menu(this);
    menu.setTitle(QString::fromUtf8("アイテムメニュー"));
    for (int id : kMenu499) {
      if (!id) {
        menu.addSeparator();
        continue;
      }
      menu.addAction(QString::fromUtf8(TextOf(id).menu), this, [this, id] { Command(id); });
    }
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
  // WidgetShortcut limits a key to the widget that has the focus. That lets Delete mean an item in
  // the list and a category in the tree, and leaves it to the text editor while a label is being
  // edited.
  auto key = [this](QWidget* on, QKeySequence sequence, int id, CTakeOffMasterDlg::Pane pane) {
    auto* shortcut = new QShortcut(sequence, on, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id, pane] {
      dialog_.active_pane = pane;
      Command(id);
    });
  };
  key(list_, QKeySequence::Copy, D::kCopy, CTakeOffMasterDlg::Pane::List);
  key(list_, QKeySequence::Cut, D::kCut, CTakeOffMasterDlg::Pane::List);
  key(list_, QKeySequence::Paste, D::kPaste, CTakeOffMasterDlg::Pane::List);
  key(list_, QKeySequence(Qt::Key_Delete), D::kDeleteItem, CTakeOffMasterDlg::Pane::List);
  key(list_, QKeySequence(Qt::Key_F2), D::kChangeItem, CTakeOffMasterDlg::Pane::List);
  key(tree_, QKeySequence(Qt::Key_Delete), D::kDeleteCategory, CTakeOffMasterDlg::Pane::Tree);
  Refresh();
}

void TakeOffMasterFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  // A window without a size of its own opens at most two thirds of the
  // screen wide, narrower than the row of tool buttons, whose last ones
  // went behind the tool bar's overflow arrow. The first opening (no kept
  // rectangle) makes room for the whole row, within the screen's work
  // area; the user's own size is kept from then on.
  QWidget* shown = window();
  const ui::Rect* kept = dialog_.window_rect;
  // Nothing is adjusted if the frame is itself the window, if a usable rectangle was kept, or if
  // the screen is unknown.
  if (shown == this || (kept && !kept->IsEmpty()) || !shown->screen()) return;
  const QRect work = shown->screen()->availableGeometry();
  const int frame_extra = shown->frameGeometry().width() - shown->width();
  // The width grows to the size hint but not past the work area less the window's borders. With a
  // width of 800, a hint of 1100 and 16 for borders, a 1280 wide area gives 1100 and a 1024 wide
  // one 1008.
  const int width = std::min(std::max(shown->width(), shown->sizeHint().width()), work.width() - frame_extra);
  if (width <= shown->width()) return;
  shown->resize(width, shown->height());
  // Still wholly on the screen.
  const QRect frame = shown->frameGeometry();
  // Moves the window left by whatever sticks out on the right: a right edge at 1300 against 1279
  // takes 21 off x.
  int x = shown->x();
  if (frame.right() > work.right()) x -= frame.right() - work.right();
  // Done second so that the left edge wins: if the first shift went too far, the window comes back
  // to the work area's left side.
  if (frame.left() + (x - shown->x()) < work.left()) x += work.left() - (frame.left() + (x - shown->x()));
  if (x != shown->x()) shown->move(x, shown->y());
}

// Stores the column widths, pane widths and window rectangle in the model when the window goes
// away, since the widgets that hold them may not be there at the next opening.
void TakeOffMasterFrame::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  dialog_.column_widths.resize(list_->columnCount());
  for (int c = 0; c < list_->columnCount(); ++c) dialog_.column_widths[c] = list_->columnWidth(c);
  const QList<int> sizes = split_->sizes();
  // The splitter reports one size per pane; the two are written only if both are there.
  if (sizes.size() == 2) {
    dialog_.tree_width = sizes[0];
    dialog_.list_width = sizes[1];
  }
  // Left plus width is used for the right edge because QRect::right() is one less: left 100 and
  // width 800 give 900, not 899. A frame that is its own window passes an empty rectangle.
  const QRect g = window()->geometry();
  dialog_.SaveLayout(window() != this ? ui::Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}
                                      : ui::Rect{});
}

// Common path of menus, tool bar, shortcuts and double click. With the focus in neither pane,
// active_pane stays as it was last set, for example by the context menu.
void TakeOffMasterFrame::Command(int id) {
  // The pane that has the focus is the active one.
  if (tree_->hasFocus()) dialog_.active_pane = CTakeOffMasterDlg::Pane::Tree;
  if (list_->hasFocus()) dialog_.active_pane = CTakeOffMasterDlg::Pane::List;
  // Renaming does not go to the model here: it opens the label's editor, and OnLabelEdited passes
  // on the new text. The root has no parent and cannot be renamed.
  if (id == D::kRenameCategory) {
    if (QTreeWidgetItem* item = tree_->currentItem(); item && item->parent()) tree_->editItem(item);
    return;
  }
  // A command may close the window: it runs after the event that asked.
  QPointer<TakeOffMasterFrame> self(this);
  CTakeOffMasterDlg* dialog = &dialog_;
  QTimer::singleShot(0, [self, dialog, id] {
    dialog->RunCommand(id);
    if (self) self->Refresh();
  });
}

// Refilling the widgets sets off the same signals as the user's clicks. Without the flag,
// OnListSelection would clear selected_rows while RefreshList is still looping over it, and
// OnTreeSelection would select nodes in the model.
void TakeOffMasterFrame::Refresh() {
  refreshing_ = true;
  RefreshTree();
  RefreshList();
  refreshing_ = false;
}

void TakeOffMasterFrame::RefreshTree() {
  tree_->clear();
  const auto& nodes = dialog_.nodes();
  // Holds the tree item of each node by index. A node's parent must come before it in nodes(), as
  // its item is looked up here while the child is being made.
  std::vector<QTreeWidgetItem*> items(nodes.size(), nullptr);
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    QTreeWidgetItem* item = nodes[i].parent < 0 ? new QTreeWidgetItem(tree_)
                                                : new QTreeWidgetItem(items[nodes[i].parent]);
    item->setText(0, Q(nodes[i].label));
    // The node index is how OnTreeSelection and OnLabelEdited find the model's node again. It
    // holds until the nodes change, after which the tree has to be rebuilt.
    item->setData(0, Qt::UserRole, i);
    // Nodes without a parent stay read-only, matching the test in Command.
    if (nodes[i].parent >= 0) item->setFlags(item->flags() | Qt::ItemIsEditable);
    items[i] = item;
  }
  tree_->expandAll();
  // A selected node outside the list is passed over, leaving no current item set.
  if (dialog_.selected_node() >= 0 && dialog_.selected_node() < static_cast<int>(items.size()))
    tree_->setCurrentItem(items[dialog_.selected_node()]);
}

void TakeOffMasterFrame::RefreshList() {
  // Deletes the old cells, which the table owns, as it will own the new ones; the row count is
  // then set to the model's.
  list_->clearContents();
  list_->setRowCount(static_cast<int>(dialog_.rows().size()));
  for (int r = 0; r < static_cast<int>(dialog_.rows().size()); ++r) {
    const std::vector<std::string> texts = dialog_.RowTexts(r);
    for (int c = 0; c < static_cast<int>(texts.size()); ++c)
      list_->setItem(r, c, new QTableWidgetItem(Q(texts[c])));
  }
  for (int r : dialog_.selected_rows) list_->selectRow(r);
}

// Refreshes the list only. Rebuilding the tree here would delete its items while it is still
// reporting the selection.
void TakeOffMasterFrame::OnTreeSelection() {
  if (refreshing_) return;
  dialog_.active_pane = CTakeOffMasterDlg::Pane::Tree;
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  dialog_.SelectNode(item->data(0, Qt::UserRole).toInt());
  refreshing_ = true;
  RefreshList();
  refreshing_ = false;
}

// The refresh at the end is put off to the event loop because it deletes the tree's items, and
// this one is still in use by the signal being handled.
void TakeOffMasterFrame::OnLabelEdited(QTreeWidgetItem* item) {
  if (refreshing_ || !item) return;
  const int node = item->data(0, Qt::UserRole).toInt();
  std::string label;
  // Text with characters that CP932 lacks cannot be stored in the model and is passed on as an
  // empty name.
  if (!platform::TryUtf8ToCp932(item->text(0).toStdString(), &label)) label.clear();
  dialog_.RenameCategory(node, label);
  // The tree shows what the model holds (a refused label goes back).
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

// Replaces the model's row list with the present selection, in the order Qt hands it over, which
// need not be from top to bottom.
void TakeOffMasterFrame::OnListSelection() {
  if (refreshing_) return;
  dialog_.active_pane = CTakeOffMasterDlg::Pane::List;
  dialog_.selected_rows.clear();
  for (const QModelIndex& index : list_->selectionModel()->selectedRows())
    dialog_.selected_rows.push_back(index.row());
}

}  // namespace analysis::takeoff

namespace analysis::takeoff {

// Filled once, here: nothing in this class refreshes the table, so the dialog's rows must be
// complete before it is built.
TakeOffResultList::TakeOffResultList(CTakeOffResultDlg& dialog, QWidget* parent)
    : QTableWidget(parent), dialog_(dialog) {
  setObjectName("resultList");
  const ResultRow captions = ResultCaptions();
  setColumnCount(kResultColumns);
  QStringList labels;
  for (const std::string& caption : captions) labels << Q(caption);
  setHorizontalHeaderLabels(labels);
  verticalHeader()->hide();
  // Header clicks and sorting are off, so the table keeps the order of the model's rows.
  horizontalHeader()->setSectionsClickable(false);
  setSortingEnabled(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < kResultColumns && c < static_cast<int>(dialog_.column_widths.size()); ++c)
    setColumnWidth(c, dialog_.column_widths[c]);
  const std::vector<ResultRow>& rows = dialog_.rows();
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kResultColumns; ++c) {
      auto* cell = new QTableWidgetItem(Q(rows[r][c]));
      // The last column is set flush right; the others keep the default alignment.
      if (c == kResultColumns - 1) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      setItem(r, c, cell);
    }
  }
  // Works while the table has the focus. The copying is left to the dialog, so the table's row
  // selection is not passed along.
  auto* copy = new QShortcut(QKeySequence::Copy, this, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { dialog_.CopyToClipboard(); });
}

// Keeps widths and position in the model for a later opening. The rectangle is stored only if the
// table sits inside another window, otherwise the one kept before remains.
void TakeOffResultList::hideEvent(QHideEvent* event) {
  QTableWidget::hideEvent(event);
  dialog_.column_widths.resize(kResultColumns);
  for (int c = 0; c < kResultColumns; ++c) dialog_.column_widths[c] = columnWidth(c);
  const QWidget* top = window();
  if (top != this) {
    const QRect g = top->geometry();
    dialog_.kept_rect() = ui::Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
}

}  // namespace analysis::takeoff
