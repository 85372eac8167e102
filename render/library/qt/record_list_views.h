// The icon lists of the light and material property dialogs on Qt: a list
// view in icon mode whose labels and pictures are asked of the list model
// when shown (material icons are made then), a click that makes the item
// current, the popup menu "編集(&E)" with cut, copy, paste and clear, the
// Delete key, dragging an item onto another (move, or copy with Ctrl or
// out of a library) and the scroll while a drag hovers near an edge.
#pragma once

#include <QtWidgets/QListView>

#include <functional>
#include <string>
#include <string_view>

#include "render/library/record_lists.h"

class QAbstractListModel;

namespace render::library {

// What the view needs of a list model (the light or the material one).
struct RecordListAdapter {
  int items = 0;
  int icon_size = 32;
  int small_height = 60;  // below it the drag-scroll zone is a third
  std::function<QString(int)> label;
  std::function<QIcon(int)> icon;
  std::function<void(int)> choose, cut, copy, paste, clear;
  std::function<std::string(int)> build_text;
  std::function<bool(int, std::string_view)> drop;
  std::function<void(int, DropEffect, int)> drag_ended;
  // Items that take a drop (materials: not the base material).
  std::function<bool(int)> takes_drop;
};

class RecordIconView : public QListView {
  Q_OBJECT

 public:
  RecordIconView(RecordListAdapter adapter, QWidget* parent = nullptr);
  // An item's label or icon changed.
  void Redraw(int item);
  // Selects and shows an item.
  void ShowItem(int item);
  int SelectedItem() const;
  // The effect the last drag over the view offered.
  DropEffect last_drop_effect() const { return last_effect_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  DropEffect DragOver(QDropEvent* event);
  RecordListAdapter adapter_;
  QAbstractListModel* model_ = nullptr;
  DropEffect last_effect_ = DropEffect::kNone;
};

// The clipboard of the record lists: record text as CP932 through the
// system clipboard.
RecordClipboard SystemRecordClipboard();
// The views over the two list models.
RecordIconView* MakeLightIconView(LightListModel& model, QWidget* parent);
RecordIconView* MakeMaterialIconView(MaterialListModel& model, QWidget* parent);

}  // namespace render::library
