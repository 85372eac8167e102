// The folders of the browser's tree: "/" and the home folder on top, each
// folder's subfolders listed only when it is first expanded (or a path is
// looked up through it), sorted by name without regard to case. Hidden
// folders are not listed.
#pragma once

#include <QtGui/QStandardItemModel>

#include <filesystem>

namespace fileio::browser {

class FolderTreeModel : public QStandardItemModel {
 public:
  // `home` is the folder shown under "/" at the top (none when empty or
  // "/" itself).
  FolderTreeModel(const std::filesystem::path& home, QObject* parent = nullptr);

  std::filesystem::path PathOf(const QModelIndex& index) const;
  // The item of `folder`, found from the top whose path is the longest
  // prefix of it and going down one name at a time; where a name is not
  // found, the deepest folder matched so far (with `*whole` false). An
  // invalid index when no top is a prefix.
  QModelIndex IndexOf(const std::filesystem::path& folder, bool* whole = nullptr);

  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  QStandardItem* AddFolder(QStandardItem* parent, const QString& text,
                           const std::filesystem::path& path);
  void Fill(QStandardItem* item);
};

}  // namespace fileio::browser
