// The referenced drawings of picking and snapping, taken from the
// application's symbol and overlay caches.
#pragma once

#include "command/pick_types.h"

namespace document {
class DocumentReferences;
class LinkedFileCaches;
}  // namespace document

namespace view::pick {

class LinkedFileDrawings : public ReferencedDrawings {
 public:
  // `references` finds the files of the drawing's references; `caches`
  // holds the opened drawings (null: none can be had).
  LinkedFileDrawings(document::DocumentReferences& references, document::LinkedFileCaches* caches)
      : references_(references), caches_(caches) {}

  const document::COrvaneDoc* Symbol(const PrimitiveRecord* reference, int count) override;
  const document::COrvaneDoc* Overlay(const PrimitiveRecord* reference, int count) override;

 private:
  const document::COrvaneDoc* Fetch(const PrimitiveRecord* reference, int count, bool symbol);

  document::DocumentReferences& references_;
  document::LinkedFileCaches* caches_;
};

}  // namespace view::pick
