// The folder tree of a light or material library on Qt: the root item and
// the folders below it, filled when expanded; new folder, rename (F2 or
// label editing), delete (Delete, to the trash; Shift+Delete for good) and
// refresh (F5); the menu "新規作成(&N)", "削除(&D)", "名前の変更(&M)" on the
// right button; folders dragged out as a URI list, files and folders
// dropped in moved or (with Ctrl) copied. There is no undo of these file
// operations.
#pragma once

#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <functional>

#include "render/library/folder_tree.h"

namespace render::library {

class FolderTreeWidget : public QTreeWidget {
  Q_OBJECT

 public:
  // `pane`: the library window's list (may be null).
  FolderTreeWidget(LibraryKind kind, const std::filesystem::path& program_folder,
                   const std::filesystem::path& user_folder, FolderPane* pane = nullptr,
                   QWidget* parent = nullptr);
  // Writes the selected folder to "Path".
  ~FolderTreeWidget() override;

  FolderTree& tree() { return tree_; }
  // Asked before a folder is deleted for good (the trash keeps what it is
  // given, so deleting to it asks nothing); by default a question box.
  std::function<bool(const std::filesystem::path&)> confirm_delete;
  QTreeWidgetItem* ItemOf(const FolderNode* node) const;
  FolderNode* NodeOf(const QTreeWidgetItem* item) const;

  void NewFolder();
  void RenameSelected();
  void DeleteSelected(bool for_good);
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Rebuilds the items from the nodes, selecting the tree's selection.
  void Rebuild();
  QTreeWidgetItem* MakeItem(FolderNode* node, QTreeWidgetItem* parent);
  // The item's children anew from its node.
  void Populate(QTreeWidgetItem* item);
  void SetDropHighlight(QTreeWidgetItem* item);

  FolderTree tree_;
  bool building_ = false;
  QTreeWidgetItem* drop_item_ = nullptr;
};

}  // namespace render::library
