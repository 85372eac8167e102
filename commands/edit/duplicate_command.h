// PARALLEL: copies of a figure beside it at given distances, or the figure
// moved by such a distance. A line is translated perpendicular to itself
// towards the side pointed at; points, texts, polylines and blocks are
// translated in a direction derived from the side point; circles, arcs and
// ellipses get concentric copies; along a circular baseline the copies are
// rotated about its centre. Four step machines: pick (copy or move), two
// points, baseline, and baseline with two points. All copies made for one
// figure are one undo step. PARALLEL3D derives from it and replaces the
// directions in plan by offsets in space (the protected hooks below).
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/edit/duplicate_dialog.h"
#include "commands/edit/duplicate_geometry.h"
#include "commands/edit/edit_kit.h"
#include "geometry/record_buffer.h"

namespace commands::edit {

class CDuplicate : public command::CCommand {
 public:
  static constexpr int kPromptPick = 46160, kPromptBaseline = 46161, kPromptLineOnBaseline = 46162,
                       kPromptDirection = 46163, kPromptFirst = 46164, kPromptSecond = 46165;
  static constexpr int kMessageFull = 46166, kMessageNumber = 46167;
  // Copy manners.
  enum Manner { kTranslate = 0, kConcentric = 1, kRotate = 2 };

  explicit CDuplicate(int template_id = CDuplicateDlg::kTemplateId);
  ~CDuplicate() override;

  const char* GetRuntimeClass() const override { return "CDuplicate"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  DuplicateSettings& settings() { return s_; }
  CDuplicateDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }

  // The figure picked at a point from record `start` on: its type, or 0
  // when nothing pickable is there. *member is the record offset from
  // *index of the polyline member or container member under the point. A
  // block reference, a symbol, and with `whole` a package or face with
  // holes are taken as a whole (the command's container); otherwise the
  // member of a package or face under the point is the figure.
  int PickFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                 int layer_filter, int start, bool whole, bool cycle, int* index, int* member,
                 int depth = 0);
  // The one-record 3D line of the two-point segment with the current
  // attributes, shown as the rubber band's record.
  void SetPreviewLine3D();

 protected:
  // How a copy answer ended: copies made (or nothing to copy), the answer
  // refused (the step is asked again after a beep), or the command ended
  // because the drawing was full.
  enum class Outcome { kDone, kRefused, kEnded };
  static Outcome Done(bool going_on) { return going_on ? Outcome::kDone : Outcome::kEnded; }
  // The unit vector in plan at `angle` radians.
  static command::Point3d Heading(double angle) {
    command::Point3d h{0, 0, 0};
    HeadingOf(angle, &h.x, &h.y);
    return h;
  }

  bool IsMove() const { return s_.Type == 1; }
  // One member of a polyline is copied alone (copy method only).
  bool ElementMode() const { return s_.Simple && s_.Type == 0; }
  // Where the rubber band of a step runs from: nowhere, the first reference
  // point, or both reference points.
  enum class Band { kNone, kFromReference, kFromBoth };
  // Posts the next request: a point or a pick (3D kinds outside the plan
  // view), its band, the two-point segment as its record, the prompt.
  void Post(int kind, int prompt, Band band, bool preview);
  bool IsTwoPoints() const { return s_.Type == 2; }
  std::uint32_t FigureMask() const;
  int LayerFilter() const { return IsMove() && !s_.Block ? 1 : 3; }
  void BackToDialogOrEnd();
  // The line, arc or circle the baseline modes measure along (a member of a
  // 3D polyline baseline), and whether it is straight.
  const geometry::PrimitiveRecord* BaselineElement() const;
  bool LineBaseline() const;
  void ResetPick();
  bool FigureGone() const;
  void Restart();

  void BeginPickStep();
  void BeginTwoPointStep();
  void BeginBaselineStep();
  void BeginBaselineTwoPointStep();
  void OnPickPoint(command::CommandView* view);
  void OnTwoPointPoint(command::CommandView* view);
  void OnBaselinePoint(command::CommandView* view);
  void OnBaselineTwoPointPoint(command::CommandView* view);

  // Whether the direction prompt of the pick flow asks for a point (else
  // for a pick).
  virtual bool DirectionIsPoint() const;
  // The input kind of the direction prompt along a straight baseline.
  virtual int BaselineDirectionKind() const { return command::kKindSelect; }
  // The ends in space of a line (at its elevation), 3D line, camera or light.
  static void LineEnds(const geometry::PrimitiveRecord* r, command::Point3d* a,
                       command::Point3d* b);
  // A light that the light table marks as standing for its position alone.
  bool LightAtPosition(const geometry::PrimitiveRecord* r) const;
  // The records a copy of the held figure starts from: the picked member of
  // a polyline alone in element mode, else the whole figure with a block
  // reference's package behind it.
  geometry::RecordBuffer HeldRecords() const;
  // Two entered points that make no segment: the plan compares x and y.
  virtual bool SamePoint(command::Point3d a, command::Point3d b) const;
  // The direction copies take along a straight baseline, from the answer
  // to the direction prompt; false refuses the answer.
  virtual bool TakeBaselineDirection(const geometry::PrimitiveRecord* base);

  // Takes the figure under the click as the held figure; false after a
  // beep.
  bool TakeFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask);
  bool TakeBaseline(command::CommandView* view, command::Point2d p, command::Point3d world);
  // Binds the command to the view clicked at the first step and its drawing.
  void TakeView(command::CommandView* view);
  // The first (and for curves the second) reference point of the held figure.
  // `pick` is where the click picked (the view's plane outside the plan
  // view), `world` the clicked drawing point.
  virtual void GetReferencePoint(command::Point2d pick, command::Point3d world);
  // Side code of a point in the plane of the view against the held figure
  // (1 left or inside, 2 right or outside), 0 when it cannot be decided.
  int GetSide(command::Point2d in_view) const;
  // Side of a point in the plane of the view against a line element.
  int SideOfLineInView(const geometry::PrimitiveRecord* line, command::Point2d in_view) const;
  // Copies of the held figure by its kind, in the given direction for lines.
  virtual Outcome CopyHeld(command::Point2d side_point, int side);
  bool CopyHeldAlongBaseline(command::Point2d side_point);
  // Copies of the two-point segment seg_a_-seg_b_ (a and b in plan) as
  // lines; side 0 copies along the baseline direction.
  virtual Outcome CopySegment(command::Point2d a, command::Point2d b, int side);
  bool CopySegmentAlongBaseline(command::Point2d a, command::Point2d b, int side);
  // The series of copies of the template: true when done, false after a
  // data-full end. `direction` is the unit vector of translated copies,
  // `centre` the centre of rotated ones.
  bool MakeCopies(const geometry::RecordBuffer& figure, int held, int partner, Manner manner,
                  command::Point3d direction, const std::vector<double>& values,
                  command::Point2d centre);
  bool Distances(std::vector<double>* distances, int* copy_count);
  // Redraws the held figures (baseline, figure, their containers) in their
  // normal look (on) or erases them.
  void DrawHeld(bool on);
  // Highlights what the copy goes by: the whole figure, the picked member
  // of a container, or in element mode the picked polyline member.
  void HighlightHeld();
  void AbortDataFull();

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CDuplicateDlg> dialog_;
  DuplicateSettings s_;
  command::InputRequest request_;
  int step_ = 0;
  bool measuring_ = false;
  int copy_count_ = 1;
  // The held figure: its index and type, the picked member (record offset,
  // 0 none), a block's package, and the baseline.
  int figure_ = -1, figure_type_ = 0, member_ = 0, container_ = -1, package_ = -1;
  int baseline_ = -1, baseline_type_ = 0, baseline_member_ = 0;
  // Unit direction of copies along a straight baseline.
  command::Point3d baseline_direction_;
  command::Point3d first_ref_, second_ref_;
  command::Point3d seg_a_, seg_b_;
  double text_angle_ = 0;
  PickCycler cycler_;
  geometry::PrimitiveRecord preview_[2] = {};
};

}  // namespace commands::edit
