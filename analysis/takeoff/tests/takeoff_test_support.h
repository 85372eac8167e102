// What the take-off tests share: CP932 literals, small master items, a
// clipboard in memory and scripted file dialogs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/takeoff/takeoff_item.h"
#include "analysis/takeoff/takeoff_result_dialog.h"
#include "platform/testing/memory_clipboard_text.h"
#include "platform/cp932.h"

namespace analysis::takeoff::testing {

inline std::string Sj(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// A counting item of the category with the name and ID.
inline TakeOffMasterItem Item(std::string category, std::string name, std::string id = "") {
  TakeOffMasterItem item;
  item.category = std::move(category);
  item.name = std::move(name);
  item.id = std::move(id);
  item.count_kind = kCountPieces;
  return item;
}

using MemoryClipboard = platform::testing::MemoryClipboardText;

// File dialogs that answer `answer` (empty: cancelled) while the object
// lives, remembering the folders they started in.
class ScriptedFiles : public TakeOffFileDialogs {
 public:
  ScriptedFiles() { SetTakeOffFileDialogs(this); }
  ~ScriptedFiles() override { SetTakeOffFileDialogs(nullptr); }
  bool ChooseSaveFile(const std::string&, const std::string&, const std::string& folder,
                      std::string* path) override {
    return Answer(folder, path);
  }
  bool ChooseOpenFile(const std::string&, const std::string&, const std::string& folder,
                      std::string* path) override {
    return Answer(folder, path);
  }
  std::string answer;
  std::vector<std::string> folders;

 private:
  bool Answer(const std::string& folder, std::string* path) {
    folders.push_back(folder);
    if (answer.empty()) return false;
    *path = answer;
    return true;
  }
};

}  // namespace analysis::takeoff::testing
