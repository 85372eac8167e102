// The window services of a drawing view that option commands ask for
// through the coded service event: the view's ring of previous views and
// the frame window around the view. The windowed program installs them;
// without them those services answer "nothing bound".
#pragma once

namespace command {
class CommandView;
}

namespace command::optcmd {

class OptionCommandViewWindow {
 public:
  virtual ~OptionCommandViewWindow() = default;
  // Saves the view as shown into its ring of previous views.
  virtual void PushViewHistory(CommandView& view) = 0;
  // Moves the ring's position back by `steps` (below the first slot it
  // becomes the last, past the last the first) and shows the entry before
  // it; false, nothing changed, when that entry was never saved.
  virtual bool StepViewHistoryBack(CommandView& view, int steps) = 0;
  // Shows the frame window of the view.
  virtual void ShowFrame(CommandView& view) = 0;
  // Moves the view's frame window to (0, 0) and sizes it so that the view's
  // client area is `width` x `height` pixels, whatever its borders.
  virtual void SizeClientArea(CommandView& view, int width, int height) = 0;
};

// The installed services (null when there are none).
OptionCommandViewWindow* TheOptionCommandViewWindow();
void SetOptionCommandViewWindow(OptionCommandViewWindow* window);

}  // namespace command::optcmd
