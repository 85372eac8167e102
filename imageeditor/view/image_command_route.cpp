/*
 * Sorts command ids into two groups and keeps one route pointer for each, which stays null until a
 * route is installed.
 */
#include "imageeditor/view/image_command_route.h"

namespace imageeditor {

namespace {

// Returns a reference so that installing can assign through it; the pointer is not owned, so a
// route must outlive its installation.
ImageCommandRoute*& Slot(RoutedCommands which) {
  static ImageCommandRoute* image_menu = nullptr;
  static ImageCommandRoute* plugins = nullptr;
  return which == RoutedCommands::kImageMenu ? image_menu : plugins;
}

}  // namespace

std::optional<RoutedCommands> RoutedCommandsOf(int id) {
  if ((id >= 33000 && id <= 33050) || (id >= 32828 && id <= 32856))
    return RoutedCommands::kImageMenu;
  if (id >= 40100 && id <= 49999) return RoutedCommands::kPlugins;
  return std::nullopt;
}

void InstallImageCommandRoute(RoutedCommands which, ImageCommandRoute* route) {
  Slot(which) = route;
}

ImageCommandRoute* InstalledImageCommandRoute(RoutedCommands which) { return Slot(which); }

}  // namespace imageeditor
