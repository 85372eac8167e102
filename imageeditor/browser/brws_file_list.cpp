/*
 * Keeps distinct paths and sends them to the trash from the front, taking each off the list only
 * after its move succeeded, so that IsDone can tell the caller afterwards which files went.
 */
#include "imageeditor/browser/brws_file_list.h"

#include <algorithm>

#include "platform/user_services.h"

namespace imageeditor {

bool CBrwsFileList::Add(const std::string& path, const std::string& text) {
  if (!IsDone(path)) return false;
  items_.push_back({path, text});
  return true;
}

bool CBrwsFileList::IsDone(const std::string& path) const {
  return std::none_of(items_.begin(), items_.end(), [&](const Item& i) { return i.path == path; });
}

bool CBrwsFileList::DeleteFiles(bool confirm, const TrashServices& services) {
  if (items_.empty()) return true;
  if (confirm) {
    std::string question = kAskTrashSelected;
    if (items_.size() == 1) {
      question = kAskTrashOne;
      question.replace(question.find("%s"), 2, items_.front().path);
    }
    if (platform::UserServices().MessageBox(question, "", platform::kMbYesNo | platform::kMbIconQuestion) !=
        platform::kIdYes)
      return false;
  }
  if (!services.move_to_trash) {
    ReportError(kCannotDelete);
    return false;
  }
  const auto text = [&](const std::string& t) {
    // The status text follows the question: a deletion without one shows none.
    if (confirm && services.status_text) services.status_text(t);
  };
  text(kDeletingFiles);
  const std::size_t count = items_.size();
  std::size_t done = 0;
  while (!items_.empty()) {
    // Reported before the move, so four files give 0, 25, 50 and 75 and never 100.
    if (confirm && services.progress) services.progress(static_cast<int>(done * 100 / count));
    if (services.cancelled && services.cancelled()) {
      text(std::string());
      return false;
    }
    // Leaves the loop rather than the method, so that the status text is still ended. The result
    // is then true although entries remain.
    if (Failed(services.move_to_trash(items_.front().path))) break;
    items_.erase(items_.begin());
    ++done;
  }
  text(std::string());
  return true;
}

}  // namespace imageeditor
