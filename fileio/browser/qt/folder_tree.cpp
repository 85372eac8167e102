/*
 * Feeds a folder tree view whose levels are read from disk only when needed. The constructor adds
 * the top rows; each row carries its path and a flag telling whether its subfolders have been
 * listed. The view's fetchMore and the path search in IndexOf both go through Fill, which lists a
 * folder once and sets that flag, so expanding by hand and jumping to a path share the same rows.
 */
#include "fileio/browser/qt/folder_tree.h"

#include <QtCore/QDir>

namespace fileio::browser {
namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kFilledRole = Qt::UserRole + 2;

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

FolderTreeModel::FolderTreeModel(const std::filesystem::path& home, QObject* parent)
    : QStandardItemModel(parent) {
  AddFolder(invisibleRootItem(), QStringLiteral("/"), "/");
  const std::filesystem::path normal = home.lexically_normal();
  // An empty, relative or "/" home adds no second top.
  if (!home.empty() && normal != "/" && normal.is_absolute()) {
    std::filesystem::path shown = normal;
    // "/home/u/" normalizes with an empty last name; its parent path is "/home/u", so the row
    // shows no trailing slash.
    if (!shown.has_filename()) shown = shown.parent_path();
    AddFolder(invisibleRootItem(), Q(shown), shown);
  }
}

QStandardItem* FolderTreeModel::AddFolder(QStandardItem* parent, const QString& text,
                                          const std::filesystem::path& path) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(Q(path), kPathRole);
  item->setData(false, kFilledRole);
  parent->appendRow(item);
  return item;
}

void FolderTreeModel::Fill(QStandardItem* item) {
  if (!item || item->data(kFilledRole).toBool()) return;
  // Set before the rows go in, since appendRow signals the view, which may ask canFetchMore again.
  item->setData(true, kFilledRole);
  const std::filesystem::path folder = item->data(kPathRole).toString().toStdString();
  // An unreadable folder simply has no subfolders.
  QDir dir(Q(folder));
  const QStringList names =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) AddFolder(item, name, folder / name.toStdString());
}

std::filesystem::path FolderTreeModel::PathOf(const QModelIndex& index) const {
  return index.isValid() ? std::filesystem::path(index.data(kPathRole).toString().toStdString())
                         : std::filesystem::path();
}

QModelIndex FolderTreeModel::IndexOf(const std::filesystem::path& folder, bool* whole) {
  if (whole) *whole = false;
  const std::filesystem::path wanted = folder.lexically_normal();
  // The top with the longest matching path.
  QStandardItem* item = nullptr;
  std::filesystem::path rest;
  std::size_t best = 0;
  for (int row = 0; row < invisibleRootItem()->rowCount(); ++row) {
    QStandardItem* top = invisibleRootItem()->child(row);
    const std::filesystem::path top_path = top->data(kPathRole).toString().toStdString();
    const std::filesystem::path relative = wanted.lexically_relative(top_path);
    // An empty result means no relation, as with a relative folder; a leading ".." means the
    // folder lies outside this top.
    if (relative.empty() || *relative.begin() == "..") continue;
    const std::size_t length = top_path.string().size();
    // For "/home/u/x" both "/" (length 1) and "/home/u" (length 7) match; the longer wins, leaving
    // "x" to walk.
    if (!item || length > best) {
      item = top;
      rest = relative;
      best = length;
    }
  }
  if (!item) return {};
  for (const std::filesystem::path& name : rest) {
    // The top itself yields ".", and a trailing slash yields an empty last name.
    if (name == "." || name.empty()) continue;
    Fill(item);
    QStandardItem* next = nullptr;
    for (int row = 0; row < item->rowCount() && !next; ++row)
      if (item->child(row)->text().toStdString() == name.string()) next = item->child(row);
    // The deepest folder found is returned, with whole left false.
    if (!next) return item->index();
    item = next;
  }
  if (whole) *whole = true;
  return item->index();
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  const QStandardItem* item = itemFromIndex(parent);
  // A folder not yet listed shows its expander until it is.
  if (item && !item->data(kFilledRole).toBool()) return true;
  return QStandardItemModel::hasChildren(parent);
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
  const QStandardItem* item = itemFromIndex(parent);
  // The invalid root index has no item, so the tops are never fetched.
  return item && !item->data(kFilledRole).toBool();
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) { Fill(itemFromIndex(parent)); }

}  // namespace fileio::browser
