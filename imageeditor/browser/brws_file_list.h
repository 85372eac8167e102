// The files the browser deletes: each path once, sent to the desktop's
// trash after one question, and what is left in the list afterwards are
// exactly the files not handled, so the caller drops only the thumbnails
// of files that went.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "imageeditor/engine_status.h"

namespace imageeditor {

constexpr const char* kAskTrashOne = "'%s' をごみ箱に送りますか?";  // 63519
constexpr const char* kAskTrashSelected =
    "選択したｻﾑﾈｲﾙに関連付けられているﾌｧｲﾙをすべてごみ箱に送りますか?";  // 63520
constexpr const char* kDeletingFiles = "ﾌｧｲﾙを削除しています";  // 63505

struct TrashServices {
  // Moves one file to the trash: 0, or 204 when it cannot.
  std::function<Status(const std::string& path)> move_to_trash;
  // True once Esc was pressed (checked before each file).
  std::function<bool()> cancelled;
  // Status text and progress while deleting with the question; an empty
  // text ends.
  std::function<void(const std::string& text)> status_text;
  std::function<void(int percent)> progress;
};

class CBrwsFileList {
 public:
  // False when the path is listed already (paths compare exactly, as the
  // file system compares them).
  bool Add(const std::string& path, const std::string& text = {});
  // The file was handled: it is no longer listed.
  bool IsDone(const std::string& path) const;
  int size() const { return static_cast<int>(items_.size()); }

  // Sends the listed files to the trash in order. False when the question
  // was declined, Esc stopped it, or no trash can be reached (204 reported,
  // nothing deleted: files are never removed past the trash). A file that
  // cannot be moved ends the walk: it and the later ones stay listed.
  bool DeleteFiles(bool confirm, const TrashServices& services);

 private:
  struct Item {
    std::string path;
    std::string text;
  };
  std::vector<Item> items_;
};

}  // namespace imageeditor
