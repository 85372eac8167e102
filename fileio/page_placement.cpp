#include "fileio/page_placement.h"

#include <cmath>

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "fileio/document_file.h"
#include "fileio/native_header.h"

namespace fileio {

void CentrePaperOnExtents(document::COrvaneDoc* doc) {
  document::PageSettings& page = doc->page_settings();
  const double* e = doc->extents();
  const double scale = page.drawing_scale > 0 ? page.drawing_scale : 1.0;
  page.paper_origin_x = (e[0] + e[3]) / 2 - page.paper_width / scale / 2;
  page.paper_origin_y = (e[1] + e[4]) / 2 + page.paper_height / scale / 2;
  document::UpdatePaperFrame(*doc);
}

void PutPageIntoState(const document::COrvaneDoc& doc, DrawingFileState* state) {
  CopyPageIntoSettings(doc.page_settings(), &state->settings);
}

void CopyPageIntoSettings(const document::PageSettings& page, DrawingSettings* s) {
  s->scale = page.drawing_scale;
  s->paper = page.paper_size_index;
  s->orientation = page.paper_orientation;
  s->paper_width = page.paper_width;
  s->paper_height = page.paper_height;
  s->paper_left = page.paper_origin_x;
  s->paper_top = page.paper_origin_y;
  s->origin_x = page.origin_x;
  s->origin_y = page.origin_y;
  s->origin_mark_shown = page.origin_mark;
  // The unit number stays unless the page's factor names another unit.
  if (page.length_unit_factor != UnitFactor(s->unit)) {
    for (int unit = 0; unit <= 6; ++unit) {  // the unit table's numbers
      if (UnitFactor(unit) == page.length_unit_factor) {
        s->unit = unit;
        s->unit_factor = page.length_unit_factor;
      }
    }
  }
  s->entry_scale_factor = page.annotation_ratio;
  s->entry_scale_units = s->unit_factor != 0 ? page.annotation_ratio / s->unit_factor : 1.0;
}

void TakePageFromSettings(const DrawingSettings& s, document::COrvaneDoc* doc) {
  document::PageSettings& page = doc->page_settings();
  // A damaged or foreign header's scale of nothing keeps the page usable.
  page.drawing_scale = s.scale > 0 && std::isfinite(s.scale) ? s.scale : 1.0;
  page.paper_size_index = s.paper;
  page.paper_orientation = s.orientation;
  page.paper_width = s.paper_width;
  page.paper_height = s.paper_height;
  page.paper_origin_x = s.paper_left;
  page.paper_origin_y = s.paper_top;
  page.origin_x = s.origin_x;
  page.origin_y = s.origin_y;
  page.origin_mark = s.origin_mark_shown;
  page.length_unit_factor = UnitFactor(s.unit);
  // The entry scale the drawing was saved with; lengths typed into it are
  // in its unit, so the unit ratio follows from both.
  const double entry = s.entry_scale_factor;
  document::SetAnnotationScale(*doc, std::isfinite(entry) && entry > 0 ? entry : 1.0);
  document::UpdatePaperFrame(*doc);
}

}  // namespace fileio
