// Clipping one primitive of a drawing by a closed polygon, for a copy or a
// cut through a window, and the treatments of texts at a clip boundary.
//
// Lines, circles, arcs, ellipses and elliptic arcs are split at the
// polygon's edges and the pieces inside are handed over; every other kind is
// handed over whole when it lies wholly inside and left alone when it
// crosses the edge. In cut mode the drawing changes in the same pass, inside
// the undo step the caller opened: pieces outside go back into the drawing
// as new primitives, what was handed over is deleted, and texts linked to it
// become independent.
//
// Records handed over (appended to the caller's buffer) have the selection
// bit and both undo levels cleared; pieces also have link number 0.
// A polygon is n points closed by repeating the first.
#pragma once

#include "geometry/record_buffer.h"

namespace document {

class COrvaneDoc;
class ClipView;
class CutJournal;

// Clips the primitive at `index` into `out`. Before the primitive is treated
// the buffer is grown so that 2N + 16 records are free behind its count (N
// the primitive's record count). False when the view, its drawing or the
// buffer is missing or memory runs out; then the buffer holds what it held
// before and, in cut mode, the drawing is as it was.
bool ClipRecordByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                         geometry::RecordBuffer* out, bool cut);

// A text (or numeric text) at a polygon or circle boundary. A text whose
// frame crosses the boundary is replaced by an independent copy (link
// number 0). Otherwise, unless keep_whole, a text inside (side 0) or outside
// (side 1) is removed. Other records and indexes beyond the drawing are left
// alone.
void ClipTextByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                       int side, int keep_whole);
void ClipTextByCircle(ClipView* view, int index, double cx, double cy, double r, int side,
                      int keep_whole);

// The outline of a kind without curve geometry: 5 closed points for texts,
// block references and embedded-item rectangles, 2 for 3D lines, cameras
// and lights (in plan), 0 for other kinds.
int GetRecordOutline(ClipView* view, int index, double x[5], double y[5]);

// The partner of a generated polyline (its curve) or of a generated package
// (its block reference, dimension or leader), or -1.
int FindLinkedRecord(const COrvaneDoc& doc, int index);
// Only polylines and packages have partners: FindLinkedRecord finds none for
// any other kind, so a walk over many figures asks it only for these.
inline bool MayHavePartner(const geometry::PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_POLYLINE || r.type() == geometry::OBJ_PACKAGE;
}
// Erases and deletes that partner (undo level 1); its index, or -1.
int EraseLinkedRecord(COrvaneDoc& doc, int index);

namespace internal {
// The clipper with the caller's journal: on failure nothing is taken back,
// the caller rolls the journal back.
bool ClipRecordByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                         geometry::RecordBuffer* out, bool cut, CutJournal* journal);
bool ClipTextByPolygon(ClipView* view, int index, const double* px, const double* py, int n,
                       int side, int keep_whole, CutJournal* journal);
}  // namespace internal

}  // namespace document
