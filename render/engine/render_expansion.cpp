#include "render/engine/render_expansion.h"

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"

namespace render::engine {

RenderExpansion::RenderExpansion(document::COrvaneDoc& doc, bool render_2d) : doc_(doc) {
  document::ReferenceExpansion& state = doc.reference_expansion();
  if (!render_2d) state.convert_2d = 0;
  state.keep_packages = 1;
  active_ = doc.BeginReferenceExpansion(0, 1, 0, 0) != 0;
  state.convert_2d = 1;
  state.keep_packages = 0;
}

RenderExpansion::~RenderExpansion() {
  if (active_) doc_.EndReferenceExpansion(1);
}

}  // namespace render::engine
