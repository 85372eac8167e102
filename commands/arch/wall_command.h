// WALL: double-line walls. The centre figure of a wall is given by points
// (single walls of a line or an arc), as a chain of lines and arcs held as
// temporary figures in the drawing (continuous), or by picking a line, arc,
// circle or polyline already drawn (with the connected chain found
// automatically, if asked); optionally it is first offset to the side the
// user points at. The outline builders make the edges; each wall is one
// undo step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/arch/wall_dialog.h"
#include "commands/arch/wall_outline.h"
#include "commands/arch/wall_settings.h"
#include "commands/draw/draw_kit.h"

namespace commands::arch {

class CWLine : public command::CCommand {
 public:
  static constexpr const char* kSection = "Wline";
  static constexpr const char* kAtrSection = "Atr";
  static constexpr int kPromptStart = 43220, kPromptNext = 43221, kPromptDirection = 43222,
                       kPromptPick = 43223;
  static constexpr int kMessageFull = 43224, kMessageThick = 43225,
                       kMessageInterval = 43226, kMenuText = 43227;
  // Items of the continuous method's menu, separators counted.
  enum MenuItem {
    kMenuContinue = 0,
    kMenuTangentArc = 1,
    kMenuThreePointArc = 2,
    kMenuLine = 3,
    kMenuBack = 4,
    kMenuRestart = 6,
    kMenuFinish = 8
  };
  // The figure types a pick finds: lines, circles, arcs and polylines.
  static constexpr std::uint32_t kPickMask = 270;

  CWLine();
  ~CWLine() override;

  const char* GetRuntimeClass() const override { return "CWLine"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  // Posts the request of the current step.
  void BeginStep();

  int step() const { return step_; }
  const WallSettings& settings() const { return s_; }
  bool interval_on() const { return interval_on_; }
  int source_count() const { return outline_.source.count(); }
  int figure_kind() const { return figure_kind_; }
  // 1: picks find unselected figures, 2: selected ones (a selection at start).
  int selection_filter() const { return selection_filter_; }
  const command::InputRequest& request() const { return request_; }
  WallOutline& outline() { return outline_; }
  CWLineDlg& dialog() { return *dialog_; }

 private:
  using Point2d = command::Point2d;

  // What the settings make of a wall in this drawing (lengths times the
  // length factor); the preview never cleans up junctions.
  WallShape Shape(bool preview) const;
  void ApplyRules();
  void ResetInput();
  void Refuse();
  void Fail();
  double Factor() const;

  // Temporary source figures in the drawing.
  bool AddTemporary(const geometry::PrimitiveRecord* records, int count);
  void RemoveTemporary();
  void RemoveSourceRecords(int first, int count);

  // Builds the wall for real (one undo step) or for the preview.
  enum class Builder { kSegment, kArc, kChain, kAny };
  bool Build(Builder builder, int reference, bool preview);
  // Adds the built wall; the next wall starts.
  void AddWall(bool pick);

  void FirstPoint(command::CommandView* view, Point2d p);
  void OnBack();
  void OnSinglePoint(Point2d p);
  void OnChainPoint(Point2d p);
  void OnPickPoint(command::CommandView* view, Point2d p);
  void OnMenuChoice(int choice);
  void FinishChain();
  void StepBack();
  bool AppendChainElement(const geometry::PrimitiveRecord* records, int count);
  bool ArcFits(double radius) const;
  geometry::PrimitiveRecord LineFrom(Point2d a, Point2d b) const;
  int ArcRecords(double cx, double cy, double r, double sdeg, double edeg, bool clockwise,
                 geometry::PrimitiveRecord* out) const;
  bool GetChainEndTangent();
  void MakeTangentArcPreview(Point2d start, Point2d tangent, Point2d end);
  void MakeArcPreview(Point2d a, Point2d b, Point2d through);
  void PreparePreviewBuffers();
  void SetPreview(int count);
  // The source offset towards p (on a copy first, so a refused offset
  // leaves everything as it was); false when it fails.
  bool OffsetSourceTowards(Point2d p, int reference);
  void BuildPickedWall();
  bool DirectionStep() const;
  // Undo and redo would work under the input: refused while it holds.
  bool InputHoldsTheDrawing() const;

  WallSettings s_;
  WallChecks saved_;
  bool interval_on_ = false;
  std::unique_ptr<CWLineDlg> dialog_;
  WallPick pick_ = WallPick::kNone;

  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int step_ = 0;
  int figure_kind_ = 0;  // 0 line, 1 arc
  int three_point_ = 0;
  bool clockwise_ = false;
  int selection_filter_ = 1;
  int saved_strict_ = 1;
  bool strict_held_ = false;

  WallOutline outline_;
  geometry::RecordBuffer preview_;
  int preview_count_ = 0;
  int source_index_ = -1;
  int temporary_records_ = 0;
  std::vector<int> chain_indices_;
  int picked_element_ = -1;
  int picked_link_ = -1;
  int reference_ = 0;
  std::uint8_t fill_ = 0;
  std::uint32_t fill_rgb_ = 0;
  Point2d points_[3];
  Point2d chain_start_, direction_anchor_;
  Point2d tangent_point_, tangent_dir_;
};

}  // namespace commands::arch
