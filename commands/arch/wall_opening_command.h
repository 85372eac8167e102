// What DOOR and DOORSL share: a click on each face of a wall drawn as two
// face lines gives the wall; the live preview follows the cursor; the third
// click places the symbol (and, with the envelope option, cuts the wall
// open between the jambs) as one undo step; symbols follow one another
// until the user steps back. The option dialog's pick buttons take a
// distance, an angle, a group number or a group's attributes from the
// drawing. Each command supplies its settings, dialog and geometry.
#pragma once

#include <vector>

#include "command/command.h"
#include "commands/arch/door_dialog.h"
#include "commands/arch/door_geometry.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"

namespace commands::arch {

class CWallOpeningCommand : public command::CCommand {
 public:
  // The command's own texts: its settings section, the prompts of its three
  // steps and the message of a full drawing.
  struct Texts {
    const char* section;
    int prompt_first, prompt_second, prompt_direction;
    int message_full;
  };

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // Posts the request of the current step.
  void BeginStep();
  // Lays out the records for the drawing's units and settings.
  void BuildPreview();

  int step() const { return step_; }
  const DoorRecords& door() const { return door_; }
  bool wall_cut() const { return wall_cut_; }
  const command::InputRequest& request() const { return request_; }

 protected:
  using Point2d = command::Point2d;
  explicit CWallOpeningCommand(Texts texts) : texts_(texts) {}

  // What each command supplies.
  virtual WallOpeningSettings& common() = 0;
  virtual std::vector<draw::SettingBinding> Bindings() = 0;
  // The option dialog, filled from the settings before it is shown and
  // read back after OK.
  virtual CWallOpeningDlg& OptionDialog() = 0;
  virtual void CopyToDialog() = 0;
  virtual void CopyFromDialog() = 0;
  // The lengths for the drawing's unit factor.
  virtual void UpdateSizes(double factor) = 0;
  // door_ laid out for the settings and the drawing's current attributes; false when it does not fit.
  virtual bool LayOut(const document::COrvaneDoc* doc) = 0;
  // door_'s coordinates for a cursor position; false at the wall's middle.
  virtual bool Build(Point2d cursor, bool ctrl) = 0;
  // The first record that is added to the drawing.
  virtual int FirstRecord() const = 0;
  // The member a distance or angle pick fills, with the switch that
  // General "bEditCheck" ticks (null for none); value null when the pick
  // is not a measurement.
  struct MeasuredValue {
    draw::Measure measure = draw::Measure::kNone;
    double* value = nullptr;
    int* flag = nullptr;
  };
  virtual MeasuredValue MeasuredTarget(DoorPick pick) = 0;
  // The same, with the shared offset.
  MeasuredValue TargetOf(DoorPick pick);

  DoorWall wall_;
  DoorRecords door_;

 private:
  void Refuse();
  void PlaceDoor(Point2d p3, bool ctrl);
  // Adds the records; false when the drawing was full (ended).
  bool AddDoorRecords();
  void ClearPreview();

  Texts texts_;
  DoorPick pick_ = DoorPick::kNone;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int step_ = 0;
  Point2d middle_;
  double factor_ = 1.0;
  bool laid_out_ = false;
  bool undo_due_ = false;
  bool wall_cut_ = false;
};

}  // namespace commands::arch
