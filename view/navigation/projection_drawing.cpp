/*
 * Builds a plan drawing out of ready-made records and fits scale and paper to them.
 * FillProjectionDrawing copies the tables and adds the records, then hands over to
 * FitProjectionDrawing, which needs them in place because it works from the drawing's extents.
 */
#include "view/navigation/projection_drawing.h"

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "document/references.h"
#include "geometry/record_transform.h"
#include "view/navigation/view_menu.h"

namespace view::navigation {

bool FillProjectionDrawing(const document::COrvaneDoc& source,
                           const std::vector<geometry::PrimitiveRecord>& records,
                           bool from_perspective, document::COrvaneDoc* drawing) {
  document::CopyDisplayTablesFrom(*drawing, source);
  drawing->ShowAllLayers(1, 0);
  drawing->LockAllLayers(0, 0);
  if (records.empty()) return false;
  const int first = drawing->AddPrimitive(static_cast<int>(records.size()), records.data());
  if (first < 0) return false;

  FitProjectionDrawing(drawing, from_perspective, 0);
  drawing->SetModifiedFlag(true);
  return true;
}

void FitProjectionDrawing(document::COrvaneDoc* drawing, bool from_perspective, int fit_flag) {
  drawing->CalcExtents(0);
  document::PageSettings& page = drawing->page_settings();
  // This pointer is read again after the second CalcExtents below, so it must keep pointing at the
  // drawing's own extents.
  const double* e = drawing->extents();
  if (from_perspective) {
    const double t = PerspectivePlanScale(page.paper_width, page.paper_height,
                                          page.drawing_scale, e[3] - e[0], e[4] - e[1]);
    if (t > 0) {
      geometry::ScalePrimitives(drawing->records(), drawing->used_count(), (e[0] + e[3]) / 2,
                                (e[1] + e[4]) / 2, 0, t, t, 1, 0);
      drawing->CalcExtents(0);
    }
  }
  document::FitScaleToPaper(*drawing, fit_flag);
  const double cx = (e[0] + e[3]) / 2, cy = (e[1] + e[4]) / 2;
  // Dividing by the scale turns paper size into drawing units, and the origin is the top left
  // corner: 420 wide at scale 0.5 covers 840, so a centre of 500 gives 80.
  page.paper_origin_x = cx - page.paper_width / page.drawing_scale / 2;
  page.paper_origin_y = cy + page.paper_height / page.drawing_scale / 2;
  document::UpdatePaperFrame(*drawing);
}

}  // namespace view::navigation
