// DOOR: a door placed into a wall drawn as two face lines (swing,
// double-acting, folding, double folding doors or a bare opening), with
// the steps, preview, picks and wall cut of CWallOpeningCommand.
#pragma once

#include <memory>

#include "commands/arch/door_dialog.h"
#include "commands/arch/door_geometry.h"
#include "commands/arch/wall_opening_command.h"

namespace commands::arch {

class CDoor : public CWallOpeningCommand {
 public:
  static constexpr const char* kSection = "Door";
  static constexpr int kPromptFirst = 43380, kPromptSecond = 43381, kPromptDirection = 43382;
  static constexpr int kMessageFull = 43383;

  CDoor();
  ~CDoor() override;

  const char* GetRuntimeClass() const override { return "CDoor"; }
  DoorSettings& settings() { return s_; }
  CDoorDlg& dialog() { return *dialog_; }

 protected:
  WallOpeningSettings& common() override { return s_; }
  std::vector<draw::SettingBinding> Bindings() override { return s_.Bindings(); }
  CWallOpeningDlg& OptionDialog() override { return *dialog_; }
  void CopyToDialog() override { dialog_->values = s_; }
  void CopyFromDialog() override { s_ = dialog_->values; }
  void UpdateSizes(double factor) override { sizes_ = SizesOf(s_, factor); }
  bool LayOut(const document::COrvaneDoc* doc) override { return LayOutDoor(s_, doc, &door_); }
  bool Build(Point2d cursor, bool ctrl) override;
  // The closing line (record 0) only for a closed door.
  int FirstRecord() const override { return s_.Lead ? 0 : 1; }
  MeasuredValue MeasuredTarget(DoorPick pick) override;

 private:
  DoorSettings s_;
  DoorSizes sizes_;
  std::unique_ptr<CDoorDlg> dialog_;
};

}  // namespace commands::arch
