// The drawing's expanded copy for the length of one scene: symbol and
// overlay references on visible layers expanded into their contents,
// packages kept with their headers (their mapping frames) and their
// members' own layers (material by layer), the render tables carried with
// the lights and materials of the referenced drawings. The real records
// are back when it ends.
#pragma once

namespace document {
class COrvaneDoc;
}

namespace render::engine {

class RenderExpansion {
 public:
  // `render_2d`: "Render"/"bRender2D"; without it 2D primitives stay out.
  RenderExpansion(document::COrvaneDoc& doc, bool render_2d);
  ~RenderExpansion();
  RenderExpansion(const RenderExpansion&) = delete;
  RenderExpansion& operator=(const RenderExpansion&) = delete;
  // False when the copy could not be made (or one was already in place):
  // the scene is then built from the drawing's own records.
  bool active() const { return active_; }

 private:
  document::COrvaneDoc& doc_;
  bool active_ = false;
};

}  // namespace render::engine
