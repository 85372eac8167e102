// The program around the drawing views, as a view reaches it: the settings
// its window reads, the painters and input partners it is given, and the
// few things it asks of the program (its main frame, the running command,
// the references to reload). The application implements it and installs
// itself with SetViewHost for the widgets that are made without a view
// (thumbnails, file previews); a drawing view is handed its host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "command/pick_types.h"

namespace command {
class CCommand;
class CommandFrame;
}  // namespace command
namespace document {
class COrvaneDoc;
class LinkedFileCaches;
}  // namespace document

namespace view {

class Canvas;
class FilePreview;
class PrimitivePainter;
struct ViewTransform;
struct DrawingTables;
struct GridSources;
namespace input {
class ViewInputApp;
class ViewInputFrame;
}  // namespace input

// The application's settings a drawing view's window reads, taken afresh
// each time they are asked for (colours are palette colour values).
struct WindowSettings {
  // The paper and scale a new view starts with.
  double PaperSizeX = 594.0, PaperSizeY = 420.0, PlotScale = 0.01;
  int SearchDot = 30;
  std::uint32_t BackColor = 0, CursorColor = 0, HighlightColor = 0, GridColor = 0;
  int nUse3d = 1, Mode3D = 0;
  double DefLightVx = 0, DefLightVy = 0, DefLightVz = 1;
  // The kinds that may be edited and are shown, as "3D Mode" gives them.
  int edit2d = 1, edit3d = 1, view2d = 1, view3d = 1;
  int SnapMode = 0;
  // The hit tests' own settings.
  pick::PickSettings pick;
};

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  virtual WindowSettings ViewWindowSettings() const = 0;
  // A new view chose the "3D Mode" its drawing asks for.
  virtual void SetMode3D(int mode) = 0;
  // A full repaint first reloads what changed on disk, for each kind whose
  // update setting asks for it (each hook may be empty).
  virtual void ReloadChangedReferences(const std::function<void()>& overlays,
                                       const std::function<void()>& symbols,
                                       const std::function<void()>& images) = 0;
  // The pens of the drawing colours, made again for the drawing painted next.
  virtual void RemakeColorPens() = 0;
  // The caches symbols and overlays read their drawings from.
  virtual document::LinkedFileCaches* LinkedFiles() = 0;
  // The grid's unit factor, extent and 3D settings for a drawing.
  virtual GridSources GridSourcesOf(const document::COrvaneDoc& doc) const = 0;
  virtual std::unique_ptr<PrimitivePainter> MakePainter(const ViewTransform& transform,
                                                        const DrawingTables& tables) = 0;
  virtual void PaintPreview(const FilePreview& preview, Canvas& canvas, int width,
                            int height) = 0;
  // The input partners of a view without a command line of its own.
  virtual std::unique_ptr<input::ViewInputApp> MakeInputApp() = 0;
  virtual std::unique_ptr<input::ViewInputFrame> MakeInputFrame() = 0;
  // The main frame, or null when the program has no main window.
  virtual command::CommandFrame* ViewFrame() = 0;
  virtual command::CCommand* RunningCommand() const = 0;
};

// The program's host, null before it has started and after it has gone.
ViewHost* TheViewHost();
void SetViewHost(ViewHost* host);

}  // namespace view
