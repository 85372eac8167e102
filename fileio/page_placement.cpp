#include "fileio/page_placement.h"

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "fileio/document_file.h"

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
  const document::PageSettings& page = doc.page_settings();
  DrawingSettings& s = state->settings;
  s.scale = page.drawing_scale;
  s.paper = page.paper_size_index;
  s.orientation = page.paper_orientation;
  s.paper_width = page.paper_width;
  s.paper_height = page.paper_height;
  s.paper_left = page.paper_origin_x;
  s.paper_top = page.paper_origin_y;
}

}  // namespace fileio
