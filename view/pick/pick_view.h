// Picking, selection and point snapping of one drawing view: which
// primitive lies under a point, which ones a click, window, crossing, fence
// or attribute selects, and which point a snapped click means.
//
// A PickView works on the view's transform (pick radius, drafter,
// projection, grid) and on the drawing; it owns the ten-entry pick cache
// that callers read after a search. Coordinates are doubles in the view's
// plane: world x and y in the plan view, projected view-plane coordinates
// in the other projections. Answers follow the one search radius: a hit
// counts when it is strictly nearer than the radius, ties go to the lower
// record index or the candidate found first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "command/pick_types.h"

namespace document {
class COrvaneDoc;
}

namespace view {
struct ViewTransform;
}

namespace view::pick {

class PlanPickIndex;

// The rectangle record of the window, crossing and fence selections.
struct SelectRect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int selectMode = 0;  // 0 add, 1 remove, 2 keep only
  int highlight = 0;
};

// The record of the selection by characteristic points.
struct SelectPointsRect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int bothArcEnds = 0, textByPoint = 0, curvePolylines = 0;
  int selectMode = 0;
  int highlight = 0;
};

// Snap modes and kinds.
enum SnapMode : int {
  kSnapFree = 0,
  kSnapEnd = 1,
  kSnapPerpendicular = 2,
  kSnapOnLine = 3,
  kSnapIntersection = 4,
  kSnapMid = 5,
  kSnapCentre = 6,
  kSnapTangent = 7,
  kSnapEndOrIntersection = 8,
  kSnapCustom = 9,
  kSnapSegmentEnd = 10,
  kSnapFacePerpendicular = 11,
  kSnapFaceCentroid = 12,
  kSnapGrid = 13,
  kSnapOrtho = 99,
};

// The centroid of a face (an OBJ_3DPOLY with its face bit, the outer loop
// of an OBJ_3DHOLE, or the member at `offset` of a package); 1, or 0 for a
// record that is no face or a face without area.
int GetFaceCentroid(const PrimitiveRecord* record, int count, double* x, double* y, double* z);

class PickView {
 public:
  PickView(document::COrvaneDoc& doc, ViewTransform& transform, PickSettings& settings,
           SnapState& state);
  ~PickView();
  PickView(const PickView&) = delete;
  PickView& operator=(const PickView&) = delete;

  void set_references(ReferencedDrawings* references) { references_ = references; }
  void set_interaction(PickInteraction* interaction) { interaction_ = interaction; }
  // The corners of an image (from its picture); unset: the record's sizes.
  void set_image_corners(
      std::function<void(const PrimitiveRecord*, int count, double xs[4], double ys[4])> f) {
    image_corners_ = std::move(f);
  }

  // The search under the cursor in the plan view looks at nearby
  // primitives only, through a grid rebuilt when the drawing changes; off,
  // it scans every record (the answers are the same).
  void set_use_index(bool on) { use_index_ = on; }
  // The grid follows the drawing's change stamp; on, it also compares the
  // records before each search, for callers that write through addresses
  // kept from before the previous search without announcing it.
  void set_index_compares_records(bool on) { index_compares_records_ = on; }
  // Full builds of the grid so far.
  int index_builds() const;

  const PickCache& cache() const { return cache_; }
  PickCache& cache() { return cache_; }
  double tolerance() const;
  int snapping() const { return m_bSnapping; }
  document::COrvaneDoc& doc() { return doc_; }
  ViewTransform& transform() { return t_; }

  // ===== Picking.
  int PickEntityAt(double x, double y, int stateFilter, int lockFilter, int checkTolerance,
                   int startIndex, int memberFlag, int editFilter);
  int PickEntityAll(double x, double y, int stateFilter, int lockFilter, int checkTolerance,
                    int startIndex);
  int PickEntityEx(const PickFilter& filter);
  int FindNearestEntity(std::uint32_t typeMask, double x, double y, int stateFilter,
                        int lockFilter, int checkTolerance, int startIndex,
                        std::uint32_t expandMask);
  int PickLine(double x, double y, int stateFilter, int lockFilter, int checkTolerance,
               int startIndex, std::uint32_t expandMask);
  int PickText(double x, double y, int stateFilter, int lockFilter, int checkTolerance,
               int startIndex, std::uint32_t expandMask);
  int PickPackage(double x, double y, int stateFilter, int lockFilter, int checkTolerance,
                  int startIndex, std::uint32_t expandMask);
  int CollectPickCandidates(double x, double y, int stateFilter, int lockFilter, int startIndex,
                            int editFilter);
  // The distance rule of one primitive (`count` records readable); 1 hit.
  int HitTestPrimitive(const PrimitiveRecord* record, int count, double x, double y,
                       double* distance, int topIndex, int subBase, int* subIndex);
  int PickPolylineSegment(const PrimitiveRecord* polyline, int count, double x, double y,
                          double* distance, int* segmentOffset);
  void ResetPickCache() { cache_.Reset(); }
  int InsertPickCandidate(int index, double distance, int sub, const PrimitiveRecord* record,
                          int count) {
    return cache_.Insert(index, distance, sub, record, count);
  }

  // ===== Selection.
  int SelectAtPoint(double x, double y, int selectMode, int highlight);
  int SelectWindow(const SelectRect& r) { return SelectByRect(r, 0); }
  int SelectCrossing(const SelectRect& r) { return SelectByRect(r, 1); }
  int SelectTouching(const SelectRect& r) { return SelectByRect(r, 2); }
  int SelectInRectEx(const SelectPointsRect& r);
  int SelectSameAttribute(int kind, double x, double y, int selectMode, int highlight);
  int SelectByAttribute(int kind, int value, int selectMode, int highlight, std::uint32_t rgb);
  int SelectSameGroup(double x, double y, int m, int h) { return SelectSameAttribute(1, x, y, m, h); }
  int SelectSameLayer(double x, double y, int m, int h) { return SelectSameAttribute(3, x, y, m, h); }
  int SelectSameColor(double x, double y, int m, int h) { return SelectSameAttribute(4, x, y, m, h); }
  int SelectSameLineType(double x, double y, int m, int h) {
    return SelectSameAttribute(5, x, y, m, h);
  }
  int SelectSameWidth(double x, double y, int m, int h) { return SelectSameAttribute(6, x, y, m, h); }
  int SelectSameType(double x, double y, int m, int h) { return SelectSameAttribute(7, x, y, m, h); }
  int SelectSameMaterial(double x, double y, int m, int h) {
    return SelectSameAttribute(9, x, y, m, h);
  }
  // The selection of "SelectType" 1-11 at a point or over a rectangle
  // (the point is the first corner); 0 for another type.
  int SelectByType(int selectType, const SelectRect& r);
  int RectHitTest(int mode, const PrimitiveRecord* record, int count, double x1, double y1,
                  double x2, double y2, int force);
  int RecordPointsInRect(const PrimitiveRecord* record, int count, double x1, double y1,
                         double x2, double y2, int bothArcEnds, int textByPoint,
                         int curvePolylines);
  int IsPointInViewRect(double x, double y, double z, double x1, double y1, double x2,
                        double y2) const;

  // ===== Snapping.
  int SnapPoint(double x, double y, double* ox, double* oy, double* oz, int skipPaperFrame,
                int allowAlt);
  int SnapByMode(double x, double y, double* ox, double* oy, double* oz);
  int SnapEndPointAll(double x, double y, double* ox, double* oy, double* oz);
  int SnapPerpendicular(double x, double y, double* ox, double* oy, double* oz);
  int SnapOnLine(double x, double y, double* ox, double* oy, double* oz);
  int SnapIntersection(double x, double y, double* ox, double* oy, double* oz);
  int SnapMidPoint(double x, double y, double* ox, double* oy, double* oz);
  int SnapCentre(double x, double y, double* ox, double* oy, double* oz);
  int SnapTangent(double x, double y, double* ox, double* oy, double* oz);
  int SnapEndOrIntersection(double x, double y, double* ox, double* oy, double* oz);
  int SnapCustom(double x, double y, double* ox, double* oy, double* oz);
  int SnapSegmentEnd(double x, double y, double* ox, double* oy, double* oz);
  int SnapFacePerpendicular(double x, double y, double* ox, double* oy, double* oz);
  int SnapFaceCentroid(double x, double y, double* ox, double* oy, double* oz);
  int SnapToGrid(double x, double y, double* ox, double* oy, double* oz);
  int SnapToPaperFrame(double x, double y, double* ox, double* oy, double* oz);
  int ConstrainCursorPoint(double x, double y, double* ox, double* oy, double* oz);
  int ConfirmPickedEntities(int count);

  // ===== Points of one primitive (the member at `offset` of a compound).
  int NearestPointOnEntity(const PrimitiveRecord* record, int count, int offset, double x,
                           double y, double* ox, double* oy, double* oz, int circleStep);
  int MidPointOfRecord(const PrimitiveRecord* record, int count, int offset, double x, double y,
                       double* ox, double* oy, double* oz);
  int PerpendicularFootOfRecord(const PrimitiveRecord* record, int count, int offset, double x,
                                double y, double* ox, double* oy, double* oz);
  int CentreOfRecord(const PrimitiveRecord* record, int count, int offset, double x, double y,
                     double* ox, double* oy, double* oz);
  int TangentPointOfRecord(const PrimitiveRecord* record, int count, int offset, double x,
                           double y, double* ox, double* oy, double* oz);
  int SegmentEndOfRecord(const PrimitiveRecord* record, int count, int offset, double x,
                         double y, double* ox, double* oy, double* oz);
  int FacePerpendicularFoot(const PrimitiveRecord* record, int count, int offset, double* ox,
                            double* oy, double* oz);
  // Offers the characteristic points of the primitive at `index` of the
  // run; replaces the best on a strictly smaller squared distance.
  int CollectEndPoints(const PrimitiveRecord* records, int count, int index, double x, double y,
                       double* ox, double* oy, double* oz, double* best, int* bestIndex);
  int IntersectPicked2D(double x, double y, double* ox, double* oy, double* oz);
  int IntersectPicked3D(double x, double y, double* ox, double* oy, double* oz);

  // Squared distance in cursor coordinates from (x, y) to a world point;
  // false when a perspective view does not show the point.
  bool ProjectedDistance2(double wx, double wy, double wz, double x, double y, double* d2,
                          bool volume_test = true) const;

 private:
  struct Sink;
  enum class ScanKind { kCollect, kEx, kNearest };

  int Scan(const PickFilter& f, ScanKind kind);
  // The candidate search of Scan through the grid; false when the grid
  // does not serve this search (the caller scans linearly).
  bool IndexedCollect(const PickFilter& f);
  // The same for the searches that expand compounds and references: the
  // primitives that can rank among the ten nearest are found through the
  // grid and then scanned in record order; false when not served.
  bool IndexedScan(const PickFilter& f, ScanKind kind);
  // The scan of one primitive; true when the scan ends at it (a text or
  // embedded item hit without strict distances).
  bool ScanPrimitive(const PrimitiveRecord* recs, int n, int i, const PickFilter& f,
                     ScanKind kind, bool strict);
  // The grid, brought up to date; null where it does not serve (another
  // projection, the grid switched off, no records).
  PlanPickIndex* PlanIndex();
  // The primitives whose end points can lie within the radius, in record
  // order; false when the grid does not serve.
  bool EndPointCandidates(double x, double y, std::vector<int>* heads);
  // The primitives whose rectangle test can pass for this rectangle (fence
  // ends for a fence), in record order; false when the grid does not serve.
  bool RectCandidates(double x1, double y1, double x2, double y2, std::vector<int>* heads);
  int Answer(int checkTolerance) const;
  bool PassesEditFilter(const PrimitiveRecord& r, int editFilter) const;
  void ExpandPackage(const PrimitiveRecord* recs, int head, int bound, std::uint32_t mask,
                     std::uint32_t expand, const Sink& sink, int depth);
  void ExpandPolyline(const PrimitiveRecord* recs, int head, int bound, std::uint32_t mask,
                      const Sink& sink);
  void Expand3DLines(const PrimitiveRecord* recs, int head, int bound, std::uint32_t mask,
                     const Sink& sink);
  void ExpandReference(const PrimitiveRecord* ref, int count, int ref_index, bool overlay,
                       std::uint32_t mask, std::uint32_t expand, const Sink* outer,
                       int outer_sub, int depth);
  void CacheHit(const Sink& sink, int own_index, double d, const PrimitiveRecord* rec,
                int count);
  bool ReferenceMemberShown(const PrimitiveRecord* ref, int count, bool overlay,
                            const document::COrvaneDoc& drawing, int layer) const;
  // The placed records of a referenced drawing; empty when unavailable or
  // already being expanded (a reference to itself).
  bool FetchPlaced(const PrimitiveRecord* ref, int count, bool overlay,
                   std::vector<PrimitiveRecord>* placed, const document::COrvaneDoc** drawing);

  int HitTest(const PrimitiveRecord* r, int count, double x, double y, double* d, int* sub,
              bool in_reference, int depth);
  bool HitSegment(double x1, double y1, double z1, double x2, double y2, double z2, bool solid,
                  double px, double py, double* d) const;
  bool HitArc(double cx, double cy, double r, double sdeg, double edeg, double h, double px,
              double py, double* d) const;
  bool HitText(const PrimitiveRecord* r, int count, double px, double py, double* d) const;
  bool HitBoxEdges(const double box[6], bool three_d, const double* m, double px, double py,
                   double* d) const;
  bool HitPolylineMembers(const PrimitiveRecord* r, int count, double px, double py, double* d,
                          int* sub) const;
  bool Hit3DLineMembers(const PrimitiveRecord* r, int count, bool every_record, double px,
                        double py, double* d, int* sub) const;
  bool HitPoints3D(const std::vector<double>& pts, bool closed, double px, double py, double* d,
                   int* seg) const;
  int SelectByRect(const SelectRect& r, int mode);
  // One pass of a rectangle selection over the eligible primitives.
  // `candidates` (record order), when given, holds every primitive that
  // can match; the others are judged not matching without a test.
  int SelectMatching(int selectMode, int highlight,
                     const std::function<bool(const PrimitiveRecord&, int)>& matches,
                     const std::vector<int>* candidates = nullptr);
  void SetLinkedPartner(int index, int on, int highlight);
  void ChangeSelection(int index, int select, int highlight, bool count_it);
  bool SelectionEligible(const PrimitiveRecord& r, int selectMode) const;
  int ResolveCandidate(int entry, std::vector<PrimitiveRecord>* storage,
                       const PrimitiveRecord** rec, int* count, int* offset);
  bool LightPositionOnly(int number) const;
  void ImageCorners(const PrimitiveRecord* r, int count, double xs[4], double ys[4]) const;
  // The ends of the 3D segment of a primitive nearest to the cursor (its
  // own ends for a 3D line, else the nearest segment of its 3D outline).
  bool Nearest3DSegment(const PrimitiveRecord* r, int count, double x, double y, double a[3],
                        double b[3]) const;
  int CollectReferenceEndPoints(const PrimitiveRecord* ref, int count, bool overlay, double x,
                                double y, double* ox, double* oy, double* oz, double* best,
                                int* bestIndex, int ref_index);

  document::COrvaneDoc& doc_;
  ViewTransform& t_;
  PickSettings& s_;
  SnapState& state_;
  ReferencedDrawings* references_ = nullptr;
  PickInteraction* interaction_ = nullptr;
  std::function<void(const PrimitiveRecord*, int, double*, double*)> image_corners_;
  PickCache cache_;
  int m_bSnapping = 0;
  // Referenced drawings being expanded now, so that a reference to itself
  // is skipped instead of recursing without end.
  std::vector<const document::COrvaneDoc*> expanding_;
  // The drawing whose records a test reads (a referenced one while its
  // members are tested), and whether that is a symbol's.
  const document::COrvaneDoc* drawing_ = nullptr;
  bool outer_is_symbol_ = false;
  // The cursor of the running search, and whether it ended at a text.
  double t_x_ = 0, t_y_ = 0;
  bool early_stop_ = false;
  int early_index_ = -1;
  // Hits offered to the cache so far (tells which primitives gave any).
  long long offered_ = 0;
  bool use_index_ = true;
  bool index_compares_records_ = false;
  std::unique_ptr<PlanPickIndex> index_;
};

}  // namespace view::pick
