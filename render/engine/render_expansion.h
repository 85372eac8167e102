// The drawing a rendering reads: a drawing of its own holding the expanded
// copy of the user's drawing, symbol and overlay references on visible
// layers expanded into their contents, packages kept with their headers
// (their mapping frames) and their members' own layers (material by layer),
// the render tables carried with the lights and materials of the
// referenced drawings. It is made on the thread that owns the drawing
// before the render thread starts; the rendering then reads nothing the
// user goes on changing and changes nothing of the drawing.
#pragma once

#include <memory>

namespace document {
class COrvaneDoc;
}

namespace render::engine {

// `render_2d`: "Render"/"bRender2D"; without it 2D primitives stay out.
// Null when the copy cannot be made (or the drawing's own expanded copy is
// in place for other 3D work).
std::unique_ptr<document::COrvaneDoc> MakeRenderDrawing(const document::COrvaneDoc& doc,
                                                        bool render_2d);

class RenderEngine;

// The engine's own copy of its drawing for the length of one rendering: a
// copy made beforehand is read as it is; without one (or with one whose
// records an earlier rendering gave back), one is made here and dropped at
// the end.
class RenderDrawingScope {
 public:
  explicit RenderDrawingScope(RenderEngine& engine);
  ~RenderDrawingScope();
  RenderDrawingScope(const RenderDrawingScope&) = delete;
  RenderDrawingScope& operator=(const RenderDrawingScope&) = delete;
  // False when there was no copy and none could be made: nothing renders.
  bool ready() const { return ready_; }

 private:
  RenderEngine& engine_;
  bool ready_ = false, made_here_ = false;
};

}  // namespace render::engine
