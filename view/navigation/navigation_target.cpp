/*
 * Finds the navigation side of a command view, by cast first and then in a map filled by scoped
 * bindings. A view that is itself a target therefore ignores its binding.
 */
#include "view/navigation/navigation_target.h"

#include <map>

namespace view::navigation {

namespace {
std::map<command::CommandView*, NavigationTarget*>& Bindings() {
  // Built on first use, so bindings made during static initialisation also find a ready map.
  static std::map<command::CommandView*, NavigationTarget*> bindings;
  return bindings;
}
}  // namespace

NavigationTarget* NavigationOf(command::CommandView* view) {
  if (!view) return nullptr;
  if (auto* target = dynamic_cast<NavigationTarget*>(view)) return target;
  auto it = Bindings().find(view);
  return it == Bindings().end() ? nullptr : it->second;
}

ScopedNavigationBinding::ScopedNavigationBinding(command::CommandView* view,
                                                 NavigationTarget* target)
    : view_(view) {
  Bindings()[view] = target;
}

ScopedNavigationBinding::~ScopedNavigationBinding() { Bindings().erase(view_); }

}  // namespace view::navigation
