// Snapping, selection and picking of one drawing view: the picking
// subsystem over the view's transform and drawing, with the application's
// current settings, offered to the view's input handling.
#pragma once

#include <functional>
#include <memory>

#include "command/command_picks.h"
#include "view/input/input_services.h"
#include "command/pick_types.h"

namespace document {
class COrvaneDoc;
}

namespace view {

class ViewHost;
struct ViewTransform;

namespace pick {
class PickView;
}

class DrawingViewPicking : public input::SnapService,
                           public input::SelectionService,
                           public command::CommandPicks {
 public:
  DrawingViewPicking(ViewHost& host, document::COrvaneDoc& doc, ViewTransform& transform);
  ~DrawingViewPicking() override;

  // --- input::SnapService
  bool SnapPoint(command::Point3d in, command::Point3d* out, int* kind) override;
  bool ConstrainCursorPoint(command::Point3d in, command::Point3d* out) override;
  // --- input::SelectionService: the selectors in the order of "SelectType"
  // 1 to 11.
  int Select(input::Selector selector, command::Point2d p1, command::Point2d p2, int mode,
             int highlight) override;

  // The primitive under a point (-1 none); `member` gets the package member
  // that was hit.
  int PickEntityAt(double x, double y, int* member);

  // --- command::CommandPicks
  int FindNearestEntity(std::uint32_t type_mask, command::Point2d p, int state_filter,
                        int layer_filter) override;
  std::vector<Hit> NearestHits() const override;
  int PickEntity(command::Point2d p, int* member) override { return PickEntityAt(p.x, p.y, member); }
  int PickText(command::Point2d p) override;
  int PickPackage(command::Point2d p) override;
  int PickPolylineSegment(const geometry::PrimitiveRecord* polyline, double x, double y,
                          double* distance, int* offset) override;
  int PickEntityEx(const Filter& filter) override;
  int PickEntityAll(command::Point2d p, int state_filter, int lock_filter, int check_tolerance,
                    int start_index) override;
  int ScanNearestEntity(std::uint32_t first, command::Point2d p, int state_filter, int lock_filter,
                        int check_tolerance, int start_index, std::uint32_t expand_mask) override;
  double PickTolerance() const override;
  void ResetPickCache() override;
  int HitTestPrimitive(const geometry::PrimitiveRecord* record, int available, command::Point2d p,
                       double* distance, int* member) override;
  bool NearestPointOnEntity(const geometry::PrimitiveRecord* record, int available, int member,
                            command::Point2d p, command::Point3d* foot) override;
  bool RectHitTest(int mode, const geometry::PrimitiveRecord* record, int available,
                   command::Point2d a, command::Point2d b) override;
  void SelectByAttribute(int kind, int value, bool select, bool redraw) override;
  bool SelectCrossing(command::Point2d a, command::Point2d b, bool redraw) override;
  // Whether the drawing shows its paper frame (the frame snaps only then);
  // unset: not shown.
  std::function<bool()> paper_frame_shown;
  // The drawing's point perpendicular snaps start from (CHANGELP sets it).
  void SetLastReferencePoint(command::Point3d p);
  command::Point3d LastReferencePoint() const;

  pick::PickView& pick() { return *pick_; }

 private:
  // Takes the application's settings as they are now.
  void Refresh();

  ViewHost& host_;
  document::COrvaneDoc& doc_;
  ViewTransform& transform_;
  pick::PickSettings settings_;
  pick::SnapState state_;
  std::unique_ptr<pick::PickView> pick_;
  // The drawings that symbol and overlay references of the drawing show,
  // so that a click or a window finds a reference by what it shows.
  std::unique_ptr<pick::ReferencedDrawings> references_;
};

}  // namespace view
