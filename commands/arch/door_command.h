// DOOR: a door placed into a wall drawn as two face lines. A click on each
// face gives the wall; the live preview opens toward the cursor; the third
// click places the door (and, with the envelope option, cuts the wall open
// between the jambs) as one undo step. Doors follow one another until the
// user steps back.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/arch/door_dialog.h"
#include "commands/arch/door_geometry.h"
#include "commands/arch/door_wall_cut.h"

namespace commands::arch {

class CDoor : public command::CCommand {
 public:
  static constexpr const char* kSection = "Door";
  static constexpr int kPromptFirst = 43380, kPromptSecond = 43381, kPromptDirection = 43382;
  static constexpr int kMessageFull = 43383;

  CDoor();
  ~CDoor() override;

  const char* GetRuntimeClass() const override { return "CDoor"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // Posts the request of the current step.
  void BeginStep();
  // Lays out the door's records for the drawing's units and settings.
  void BuildPreview();

  int step() const { return step_; }
  DoorSettings& settings() { return s_; }
  const DoorRecords& door() const { return door_; }
  bool wall_cut() const { return wall_cut_; }
  const command::InputRequest& request() const { return request_; }
  CDoorDlg& dialog() { return *dialog_; }

 private:
  using Point2d = command::Point2d;

  void Refuse();
  void PlaceDoor(Point2d p3, bool ctrl);
  // Adds the door's records; false when the drawing was full (ended).
  bool AddDoorRecords();
  void ClearPreview();

  DoorSettings s_;
  std::unique_ptr<CDoorDlg> dialog_;
  DoorPick pick_ = DoorPick::kNone;

  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int step_ = 0;
  DoorWall wall_;
  Point2d middle_;
  DoorSizes sizes_;
  double factor_ = 1.0;
  DoorRecords door_;
  bool laid_out_ = false;
  bool undo_due_ = false;
  bool wall_cut_ = false;
};

}  // namespace commands::arch
