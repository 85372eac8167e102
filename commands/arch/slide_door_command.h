// DOORSL: sliding doors placed into a wall drawn as two face lines (one
// panel outside the wall with its trace, two, three on three tracks, three
// with the middle one inside, four in two pairs, or a bare opening), with
// the steps, preview, picks and wall cut of CWallOpeningCommand.
#pragma once

#include <memory>

#include "commands/arch/slide_door_dialog.h"
#include "commands/arch/slide_door_geometry.h"
#include "commands/arch/wall_opening_command.h"

namespace commands::arch {

class CSlideDoor : public CWallOpeningCommand {
 public:
  static constexpr const char* kSection = "SlideDoor";
  static constexpr int kPromptFirst = 43400, kPromptSecond = 43401, kPromptDirection = 43402;
  static constexpr int kMessageFull = 43403;

  CSlideDoor();
  ~CSlideDoor() override;

  const char* GetRuntimeClass() const override { return "CSlideDoor"; }
  SlideDoorSettings& settings() { return s_; }
  CSlideDoorDlg& dialog() { return *dialog_; }

 protected:
  WallOpeningSettings& common() override { return s_; }
  std::vector<draw::SettingBinding> Bindings() override { return s_.Bindings(); }
  CWallOpeningDlg& OptionDialog() override { return *dialog_; }
  void CopyToDialog() override { dialog_->values = s_; }
  void CopyFromDialog() override { s_ = dialog_->values; }
  void UpdateSizes(double factor) override { sizes_ = SizesOf(s_, factor); }
  bool LayOut(const document::COrvaneDoc* doc) override { return LayOutDoor(s_, doc, &door_); }
  bool Build(Point2d cursor, bool ctrl) override;
  // The line across a bare opening is only shown.
  int FirstRecord() const override { return s_.Type == kSlideOpening ? 1 : 0; }
  MeasuredValue MeasuredTarget(DoorPick pick) override;

 private:
  SlideDoorSettings s_;
  SlideDoorSizes sizes_;
  std::unique_ptr<CSlideDoorDlg> dialog_;
};

}  // namespace commands::arch
