#include "render/engine/render_expansion.h"

#include "document/orvane_doc.h"
#include "render/engine/render_engine.h"

namespace render::engine {

std::unique_ptr<document::COrvaneDoc> MakeRenderDrawing(const document::COrvaneDoc& doc,
                                                        bool render_2d) {
  return doc.MakeExpandedDrawing(1, render_2d ? 1 : 0, 1);
}

RenderDrawingScope::RenderDrawingScope(RenderEngine& engine) : engine_(engine) {
  if (engine.reads_own_copy() && !engine.copied_records_released()) {
    ready_ = true;
    return;
  }
  ready_ = made_here_ = engine.UseDrawingCopy();
}

RenderDrawingScope::~RenderDrawingScope() {
  if (made_here_) engine_.DropDrawingCopy();
}

bool RenderEngine::UseDrawingCopy() {
  // A copy in place is made anew from its drawing.
  document::COrvaneDoc* source = reads_own_copy() ? copied_from_ : document;
  if (source == nullptr) return false;
  std::unique_ptr<document::COrvaneDoc> copy = MakeRenderDrawing(*source, render_2d != 0);
  if (copy == nullptr) return false;
  copied_from_ = source;
  copied_records_ = source->used_count();
  copy_records_released_ = false;
  own_copy_ = std::move(copy);
  document = own_copy_.get();
  return true;
}

void RenderEngine::DropDrawingCopy() {
  if (!reads_own_copy()) return;
  document = copied_from_;
  copied_from_ = nullptr;
  copied_records_ = 0;
  copy_records_released_ = false;
  own_copy_.reset();
}

void RenderEngine::ReleaseCopiedRecords() {
  if (!reads_own_copy() || copy_records_released_) return;
  // The copy's tables (materials, colours, background) stay for the trace;
  // its records' block becomes the room the packed grid is laid in, behind
  // the scene's table that the build laid there.
  DropPackedCells();
  spent_records_ = own_copy_->TakeRecords();
  if (!table_in_place_)
    packed_room_.Reset(spent_records_.data(), static_cast<std::size_t>(spent_records_.capacity()) *
                                                  sizeof(geometry::PrimitiveRecord));
  copy_records_released_ = true;
}

}  // namespace render::engine
