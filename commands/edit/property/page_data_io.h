// Loading the page data from the selection and writing the changed fields
// back: one loader and one writer per kind, run in the sheet's fixed order.
//
// A primitive takes part when it is live, selected and on a layer that is
// not hidden (overlays take part whatever their layer). Loaders walk from
// the first selected primitive, writers the whole array; both stop at the
// used count. Values of damaged records (not finite, or in records the
// primitive does not have) load as mixed and are never written unless the
// user changes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "commands/edit/property/page_data.h"

namespace document {
class COrvaneDoc;
}
namespace geometry {
struct PrimitiveRecord;
}

namespace commands::edit::property {

bool TakesPart(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord& head);

// Clears every block, then runs the loaders from record `first` on.
void LoadPageData(const document::COrvaneDoc& doc, int first, PropertyPages* pages);

struct StoreOptions {
  // Dimension and leader texts follow a changed colour and line width too.
  bool change_dim_text_attributes = false;
};

// Runs the writers in their fixed order over the whole array; the caller has
// opened the undo step and made the selection the primitives to change.
void StorePageData(document::COrvaneDoc* doc, const PropertyPages& pages,
                   const StoreOptions& options);

// The text writer (run by StorePageData): the changed fields, and the
// string when it changed, into every text and numeric text that takes part.
// False when the array could not make room for a longer string: message
// 40523 shown, the texts already written keep their new values, the rest
// stay as they were.
bool StoreTexts(document::COrvaneDoc* doc, const TextPageData& b, std::string_view text);

// Closes the 2D polyline at `index`: only its flag when its ends lie within
// 1e-10, else a copy with a closing line in its attributes replaces it at the
// end of the array (marked created in the current step). The index of the
// closed polyline, `index` when nothing had to change or the array is full,
// 0 when no memory could be had for the copy (message 52003 shown).
int ClosePolyline(document::COrvaneDoc* doc, int index);
// The same for a 3D polyline; ends within 1e-10 are made to meet exactly.
int Close3DPolyline(document::COrvaneDoc* doc, int index);

}  // namespace commands::edit::property
