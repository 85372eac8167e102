/*
 * Keeps one process-wide list of template-listing functions behind a mutex and searches them in
 * the order they were declared. This library's own list comes first, so it wins if another list
 * uses the same id.
 */
#include "ui/load_dialog_template.h"

#include <algorithm>
#include <mutex>

namespace ui {
namespace {

struct Declared {
  std::mutex mutex;
  std::vector<DialogTemplateList> lists{&UiDialogTemplates};
};

Declared& Lists() {
  static Declared declared;
  return declared;
}

}  // namespace

void DeclareDialogTemplates(DialogTemplateList list) {
  if (list == nullptr) return;
  Declared& d = Lists();
  const std::lock_guard<std::mutex> lock(d.mutex);
  if (std::find(d.lists.begin(), d.lists.end(), list) == d.lists.end()) d.lists.push_back(list);
}

const DialogTemplate* LoadDialogTemplate(int template_id) {
  Declared& d = Lists();
  std::vector<DialogTemplateList> lists;
  {
    // Only the copy is made under the lock. The listing functions run after it is released, so one
    // that calls DeclareDialogTemplates does not block on this non-recursive mutex.
    const std::lock_guard<std::mutex> lock(d.mutex);
    lists = d.lists;
  }
  // The lists are static tables: a template found is the same object on
  // every call.
  for (DialogTemplateList list : lists)
    for (const DialogTemplate* t : list())
      if (t != nullptr && t->id == template_id) return t;
  return nullptr;
}

std::vector<const DialogTemplate*> LoadDialogTemplates(const std::vector<int>& ids) {
  std::vector<const DialogTemplate*> found;
  found.reserve(ids.size());
  for (int id : ids) {
    const DialogTemplate* t = LoadDialogTemplate(id);
    if (t == nullptr) return {};
    found.push_back(t);
  }
  return found;
}

}  // namespace ui
