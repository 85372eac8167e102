// PAINT: fills the closed region around a clicked point. The user selects
// the lines, circles and arcs that bound the regions, then clicks inside a
// region near its boundary; the smallest closed outline around the point is
// added as a closed polyline with the fill colour (or, inside an uncut
// circle, as a filled copy of the circle), one undo step per click. The
// selected primitives are not changed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/paint_dialog.h"
#include "commands/draw/paint_region.h"

namespace commands::layer {
class CAttribListDlg;
}

namespace commands::draw {

// The values of settings section "Paint".
struct PaintValues {
  int confirm = 0;
  double search_scope = PaintRegion::kDefaultTolerance;
  int layer = 1, color = 1, ltype = 1, width = 1, group = 1, fill_color = 0, fill_rgb = 0,
      material = 1;
  // Apply layer, colour, line type, width, group, material to the fill.
  std::array<int, 6> flags{};
  int group_cont = 0, layer_cont = 0;
};

class CPaintPoly : public command::CCommand {
 public:
  static constexpr int kCommandId = 33018;
  static constexpr const char* kSection = "Paint";
  static constexpr int kPromptFillPoint = 45240, kMessageNoStart = 45242, kPromptConfirm = 45245;

  CPaintPoly();
  ~CPaintPoly() override;

  const char* GetRuntimeClass() const override { return "CPaintPoly"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  // The drawing undoes and redoes as ever; the pieces found before may
  // no longer be its figures, so they are given up.
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  // The search and fill at the stored pick point: 1 when a fill was added
  // and kept.
  int FillAt(command::CommandView* view);

  const PaintValues& values() const { return values_; }
  const PaintRegion& region() const { return region_; }
  const std::vector<LoopEntry>& loop() const { return loop_; }
  int layer_counter() const { return layer_counter_; }
  int group_counter() const { return group_counter_; }
  CPaintDlg& dialog() { return *dialog_; }
  commands::layer::CAttribListDlg& attribute_list() { return *list_; }

 private:
  std::vector<SettingBinding> Settings();
  std::vector<SettingBinding> EndSettings();
  void RequestFillPoint();
  void FreeLists();
  bool HasSelection() const;
  // Adds the loop as a filled polyline, or the circle piece as a filled
  // circle; one undo step. The new index, or -1.
  int AddFillPolyline();
  int FillCircle(int piece);
  // With "Confirm": a right button takes the fill back. False then.
  bool ConfirmFill();

  std::unique_ptr<CPaintDlg> dialog_;
  std::unique_ptr<commands::layer::CAttribListDlg> list_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  PaintValues values_;
  PaintRegion region_;
  std::vector<LoopEntry> loop_;
  command::Point2d point_;
  int selected_count_ = 0;
  int first_ = -1, end_ = -1;
  bool pick_pending_ = false, list_pending_ = false;
  int layer_counter_ = 1, group_counter_ = 1;
};

}  // namespace commands::draw
