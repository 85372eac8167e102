/*
 * Shows a list of records as icons and turns clicks, keys, the popup menu and drags into calls of
 * the functions in a RecordListAdapter. The view keeps no records: the item model reads labels and
 * icons through the adapter, and the two Make functions at the end bind the adapter to a light or
 * material list model, which has to outlive the view. Drags run through DragOver, which works out
 * the effect, scrolls and selects the target; dropEvent then hands the text to that target, and
 * startDrag reports the outcome once the drag is over.
 */
#include "render/library/qt/record_list_views.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <array>
#include <optional>

#include "render/library/qt/record_drag_data.h"
#include "render/preview/qt/preview_painting.h"

namespace render::library {

namespace {

// The labels and pictures are asked for when the view shows an item.
class RecordListModel : public QAbstractListModel {
 public:
  explicit RecordListModel(const RecordListAdapter& adapter, QObject* parent)
      : QAbstractListModel(parent), adapter_(adapter) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : adapter_.items; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= adapter_.items) return {};
    if (role == Qt::DisplayRole) return adapter_.label(index.row());
    if (role == Qt::DecorationRole) return adapter_.icon(index.row());
    return {};
  }
  // Every item is marked as a drop target here; DragOver asks takes_drop and turns single items
  // away.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  }
  void Changed(int row) { emit dataChanged(index(row), index(row)); }

 private:
  const RecordListAdapter& adapter_;
};

Qt::DropAction ActionOf(DropEffect effect) {
  switch (effect) {
    case DropEffect::kCopy: return Qt::CopyAction;
    case DropEffect::kMove: return Qt::MoveAction;
    default: return Qt::IgnoreAction;
  }
}

QIcon IconOf(const ui::Picture& picture) {
  return QIcon(QPixmap::fromImage(preview::PictureToImage(picture)));
}

}  // namespace

RecordIconView::RecordIconView(RecordListAdapter adapter, QWidget* parent)
    : QListView(parent), adapter_(std::move(adapter)) {
  // The parameter was moved from in the initializer, so the model has to get the member adapter_.
  model_ = new RecordListModel(adapter_, this);
  setModel(model_);
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setIconSize(QSize(adapter_.icon_size, adapter_.icon_size));
  // The cell leaves room around the icon for the label: an icon of 32 gives 96 by 60, one of 64
  // gives 128 by 92.
  setGridSize(QSize(adapter_.icon_size + 64, adapter_.icon_size + 28));
  setWordWrap(true);
  // setMovement(Static) switches dragging and the viewport's drops off, so these calls have to
  // come after it.
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setMinimumSize(200, adapter_.icon_size + 48);
}

void RecordIconView::Redraw(int item) {
  if (item >= 0 && item < adapter_.items) static_cast<RecordListModel*>(model_)->Changed(item);
}

// Does not call choose, so code can move the selection without it counting as a choice of the
// user. An item out of range is ignored.
void RecordIconView::ShowItem(int item) {
  if (item < 0 || item >= adapter_.items) return;
  const QModelIndex index = model_->index(item);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index, QAbstractItemView::PositionAtTop);
}

int RecordIconView::SelectedItem() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() : -1;
}

// The base class moves the current item first; choose then gets the item that was pressed, or the
// current one again if the press hit no item.
void RecordIconView::mousePressEvent(QMouseEvent* event) {
  QListView::mousePressEvent(event);
  const int item = SelectedItem();
  if (item >= 0 && adapter_.choose) adapter_.choose(item);
}

void RecordIconView::keyPressEvent(QKeyEvent* event) {
  const int item = SelectedItem();
  if (item >= 0) {
    // Delete goes on to the base class after clearing, while cut, copy and paste return. For copy
    // this matters: the base class would put the item's label on the clipboard in place of the
    // record text.
    if (event->key() == Qt::Key_Delete && adapter_.clear) adapter_.clear(item);
    if (event->matches(QKeySequence::Cut) && adapter_.cut) return adapter_.cut(item);
    if (event->matches(QKeySequence::Copy) && adapter_.copy) return adapter_.copy(item);
    if (event->matches(QKeySequence::Paste) && adapter_.paste) return adapter_.paste(item);
  }
  QListView::keyPressEvent(event);
  const int now = SelectedItem();
  // Calls choose just when the key moved the current item: going from 3 to 4 calls choose(4), a
  // key that leaves 3 current calls nothing.
  if (now != item && now >= 0 && adapter_.choose) adapter_.choose(now);
}

void RecordIconView::contextMenuEvent(QContextMenuEvent* event) {
  // A right click on an item makes it current before the menu opens; one on empty space keeps the
  // current item and opens the menu for that.
  const QModelIndex index = indexAt(event->pos());
  if (index.isValid()) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (adapter_.choose) adapter_.choose(index.row());
  }
  const int item = SelectedItem();
  if (item < 0) return;
  QMenu menu(this);
  QMenu* edit = menu.addMenu(QStringLiteral("編集(&E)"));
  QAction* cut = edit->addAction(QStringLiteral("切り取り(&T)\tCtrl+X"));
  QAction* copy = edit->addAction(QStringLiteral("コピー(&C)\tCtrl+C"));
  QAction* paste = edit->addAction(QStringLiteral("貼り付け(&P)\tCtrl+V"));
  edit->addSeparator();
  QAction* clear = edit->addAction(QStringLiteral("クリア(&L)"));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  paste->setEnabled(data && data->hasText());
  // exec() returns null when the menu is dismissed, which equals none of the four actions.
  QAction* chosen = edit->exec(event->globalPos());
  if (chosen == cut && adapter_.cut) adapter_.cut(item);
  if (chosen == copy && adapter_.copy) adapter_.copy(item);
  if (chosen == paste && adapter_.paste) adapter_.paste(item);
  if (chosen == clear && adapter_.clear) adapter_.clear(item);
}

void RecordIconView::startDrag(Qt::DropActions) {
  // Taken before exec(), because a drop on this same view selects the target item. exec() blocks
  // until the drag is over, so adapter_.drop has run by then: dragging item 2 onto item 5 as a
  // move ends in drag_ended(2, kMove, 5).
  const int source = SelectedItem();
  if (source < 0 || !adapter_.build_text) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(MakeRecordTextData(adapter_.build_text(source)));
  const QVariant icon = model_->data(model_->index(source), Qt::DecorationRole);
  if (icon.canConvert<QIcon>())
    drag->setPixmap(icon.value<QIcon>().pixmap(adapter_.icon_size, adapter_.icon_size));
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  const DropEffect effect = action == Qt::MoveAction   ? DropEffect::kMove
                            : action == Qt::CopyAction ? DropEffect::kCopy
                                                       : DropEffect::kNone;
  if (adapter_.drag_ended) adapter_.drag_ended(source, effect, SelectedItem());
}

DropEffect RecordIconView::DragOver(QDropEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  const bool on_item = index.isValid() && (!adapter_.takes_drop || adapter_.takes_drop(index.row()));
  const QMimeData* data = event->mimeData();
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  last_effect_ = RecordDropEffect(data && data->hasText(), HasLibraryMarker(data), ctrl, on_item);
  // Near the top or bottom edge the list scrolls by an eighth of a row.
  const int row_height = gridSize().height() > 0 ? gridSize().height() : adapter_.icon_size;
  const int step = DragScrollStep(pos.y(), viewport()->height(), row_height, adapter_.small_height);
  // Runs before the effect is checked, so the list scrolls near an edge even over an item that
  // refuses the drop.
  if (step) verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
  if (last_effect_ == DropEffect::kNone) {
    event->ignore();
    return last_effect_;
  }
  // dropEvent reads the target back through SelectedItem(), so this selection is what carries it
  // there.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  event->setDropAction(ActionOf(last_effect_));
  event->accept();
  return last_effect_;
}

void RecordIconView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() && event->mimeData()->hasText())
    event->acceptProposedAction();
  else
    event->ignore();
  DragOver(event);
}

void RecordIconView::dragMoveEvent(QDragMoveEvent* event) { DragOver(event); }

void RecordIconView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void RecordIconView::dropEvent(QDropEvent* event) {
  // Works the effect out again at release, so a Ctrl key pressed since the last move still counts.
  const DropEffect effect = DragOver(event);
  if (effect == DropEffect::kNone) return;
  const std::optional<std::string> text = RecordTextOf(event->mimeData());
  const int item = SelectedItem();
  if (text && item >= 0 && adapter_.drop) adapter_.drop(item, *text);
  event->setDropAction(ActionOf(effect));
  event->accept();
}

RecordClipboard SystemRecordClipboard() {
  return {[]() -> std::optional<std::string> { return RecordTextOf(QGuiApplication::clipboard()->mimeData()); },
          [](const std::string& text) { QGuiApplication::clipboard()->setMimeData(MakeRecordTextData(text)); }};
}

RecordIconView* MakeLightIconView(LightListModel& model, QWidget* parent) {
  // Built on the first call and shared by later views; QPixmap needs a running QGuiApplication, so
  // this cannot be a constant at namespace level.
  static const std::array<QIcon, 3> kIcons = [] {
    std::array<QIcon, 3> icons;
    for (int i = 0; i < 3; ++i) icons[i] = IconOf(LightKindPicture(i));
    return icons;
  }();
  RecordListAdapter a;
  a.items = LightListModel::kItems;
  a.icon_size = 32;
  a.small_height = 60;
  a.label = [&model](int i) { return QString::fromStdString(model.Label(i)); };
  a.icon = [&model](int i) {
    const int icon = model.Icon(i);
    return icon >= 0 ? kIcons[icon] : QIcon();
  };
  a.choose = [&model](int i) {
    // make_current is tested when the click comes, so it can be set after the view is made.
    if (model.make_current) model.make_current(i);
  };
  a.cut = [&model](int i) { model.Cut(i); };
  a.copy = [&model](int i) { model.Copy(i); };
  a.paste = [&model](int i) { model.Paste(i); };
  a.clear = [&model](int i) { model.Clear(i); };
  a.build_text = [&model](int i) { return model.BuildText(i); };
  a.drop = [&model](int i, std::string_view text) { return model.Drop(i, text); };
  a.drag_ended = [&model](int source, DropEffect effect, int now) { model.DragEnded(source, effect, now); };
  // A clipboard the model already has is kept; the test looks at read alone.
  if (!model.clipboard.read) model.clipboard = SystemRecordClipboard();
  return new RecordIconView(std::move(a), parent);
}

RecordIconView* MakeMaterialIconView(MaterialListModel& model, QWidget* parent) {
  RecordListAdapter a;
  a.items = MaterialListModel::kItems;
  a.icon_size = 64;
  a.small_height = 40;
  a.label = [&model](int i) { return QString::fromStdString(model.Label(i)); };
  a.icon = [&model](int i) { return IconOf(model.Icon(i)); };
  a.choose = [&model](int i) {
    if (model.make_current) model.make_current(i);
  };
  a.cut = [&model](int i) { model.Cut(i); };
  a.copy = [&model](int i) { model.Copy(i); };
  a.paste = [&model](int i) { model.Paste(i); };
  a.clear = [&model](int i) { model.Clear(i); };
  a.build_text = [&model](int i) { return model.BuildText(i); };
  a.drop = [&model](int i, std::string_view text) { return model.Drop(i, text); };
  a.drag_ended = [&model](int source, DropEffect effect, int now) { model.DragEnded(source, effect, now); };
  // Item 0 refuses drops, the rest take them. This covers drags; a paste goes straight to the
  // model.
  a.takes_drop = [](int i) { return i >= 1; };
  if (!model.clipboard.read) model.clipboard = SystemRecordClipboard();
  return new RecordIconView(std::move(a), parent);
}

}  // namespace render::library
