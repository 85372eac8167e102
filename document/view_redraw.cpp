/*
 * Holds one program-wide redraw callback and passes it the document to redraw, if one is
 * installed.
 */
#include "document/view_redraw.h"

#include <utility>

namespace document {
namespace {

ViewRedrawer& Redrawer() {
  static ViewRedrawer redrawer;
  return redrawer;
}

}  // namespace

void SetViewRedrawer(ViewRedrawer redrawer) { Redrawer() = std::move(redrawer); }

void RedrawViewsOf(COrvaneDoc& doc) {
  if (Redrawer()) Redrawer()(doc);
}

}  // namespace document
