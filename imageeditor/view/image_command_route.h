// Where an image view sends the commands it does not run itself: the image
// menu's commands (33000-33050 and the colour commands 32828-32856) and the
// plug-in filters (40100-49999). The image-menu dispatcher and the plug-in
// runner each install one route at start-up; until a route is installed its
// commands' items stay disabled.
#pragma once

#include <optional>

namespace imageeditor {

class CQRXDoc;
class ImageJobView;

class ImageCommandRoute {
 public:
  virtual ~ImageCommandRoute() = default;
  // Whether the command's item is enabled for the document (its table's
  // rule; the view has already refused busy documents).
  virtual bool IsEnabled(int id, const CQRXDoc& doc) const = 0;
  // Runs the command on the document; its job reports to `view`.
  virtual void Run(int id, CQRXDoc& doc, ImageJobView& view) = 0;
  // Esc in the document's window: its running job stops at its next step.
  virtual void CancelJob(const CQRXDoc& doc) {}
};

enum class RoutedCommands { kImageMenu, kPlugins };

// Which route a command id belongs to; none for the view's own commands.
std::optional<RoutedCommands> RoutedCommandsOf(int id);

// Installs (or with null removes) the program's route for those commands.
void InstallImageCommandRoute(RoutedCommands which, ImageCommandRoute* route);
ImageCommandRoute* InstalledImageCommandRoute(RoutedCommands which);

}  // namespace imageeditor
