// FLOOR: a floor slab. The corners of a polygon are clicked one after
// another; the popup menu of the right button steps back, starts again or
// finishes; the polygon is extruded along the work-plane normal by a fixed
// thickness or up to a further point, and stored as one package of faces
// turned outwards. Undo while corners are being entered takes back the last
// corner only.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/arch/solid_dialogs.h"
#include "geometry/primitive_record.h"

namespace commands::arch {

class CFloor : public command::CCommand {
 public:
  static constexpr const char* kSection = "Floor";
  static constexpr int kPromptFirst = 43620, kPromptNext = 43621, kPromptTop = 43622,
                       kMenu = 43623, kMessageMemory = 52003;
  // The items of the popup menu (separators count).
  enum MenuItem { kMenuContinue = 0, kMenuBack = 1, kMenuRestart = 3, kMenuFinish = 5 };
  // The point arrays start with room for this many entries and grow by it.
  static constexpr int kPointBlock = 100;

  CFloor();
  ~CFloor() override;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;
  void BeginStep();

  int step() const { return step_; }
  int point_count() const { return count_; }
  int capacity() const { return static_cast<int>(points_.size()); }
  const SolidSettings& settings() const { return settings_; }
  const command::InputRequest& request() const { return request_; }
  const std::vector<geometry::PrimitiveRecord>& outline() const { return outline_; }
  CFloorDlg& dialog() { return *dialog_; }

 private:
  // The thickness in drawing units: at step 2 and when building, from the
  // top point unless it is fixed; before, the fixed one or 0.
  double Thickness(bool with_top) const;
  command::Point3d TopOf(command::Point3d p, double thickness) const;
  void BuildRubberBand();
  void BuildOutlinePreview();
  void DrawOutlinePreview(bool on);
  void RemoveLastPoint();
  void Restart();
  void Finish();
  void OnMenuChoice(int choice);
  // Makes room for the next points; false when the arrays cannot grow (the
  // command has ended with its message).
  bool EnsureRoom();
  // Builds and adds the slab; false when the drawing could not take it.
  bool BuildFloor();
  // The slab after the last point: a new polygon begins, or the command
  // ends with its message.
  void BuildAndRestart();

  SolidSettings settings_;
  std::unique_ptr<CFloorDlg> dialog_;
  SolidPick pick_ = SolidPick::kNone;
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  // The polygon; the entry after the last point is the cursor (or the first
  // point again once the polygon is closed).
  std::vector<command::Point3d> points_;
  int count_ = 0;
  command::Point3d top_;
  command::InputRequest request_;
  std::vector<geometry::PrimitiveRecord> band_;
  std::vector<geometry::PrimitiveRecord> outline_;
};

}  // namespace commands::arch
