// The drawing settings command (PROPERTYD): shows the drawing's settings
// sheet, and between two showings of it runs the origin pick and the
// two-point move of the paper frame.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "command/command.h"
#include "command/paper_move.h"
#include "document/dialogs/drawing_settings.h"
#include "geometry/primitive_record.h"

namespace document {

// PROPERTYD.
class CPropDrawing : public command::CCommand {
 public:
  static constexpr int kCommandId = 33021;

  CPropDrawing();
  ~CPropDrawing() override;
  const char* GetRuntimeClass() const override { return "CPropDrawing"; }
  int Start(command::CommandView* view, COrvaneDoc* document, int mode) override;
  // Ending while the paper frame is moved gives the drawing back the frame
  // switch it had.
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  DrawingSettingsSheet* sheet() { return sheet_.get(); }
  const DrawingSettingsValues& values() const { return values_; }
  bool picking_origin() const { return picking_; }
  bool moving_paper() const { return moving_; }
  int move_step() const { return move_.step(); }
  const std::array<geometry::PrimitiveRecord, 5>& rubber_band() const { return move_.band(); }

 private:
  void Apply();
  void BeginStep();
  void RestoreFrameSwitch();
  void EndMove();

  std::unique_ptr<DrawingSettingsSheet> sheet_;
  // The drawing the sheet was opened on: its working values go back there
  // though another drawing's window came forward meanwhile.
  COrvaneDoc* doc_ = nullptr;
  DrawingSettingsValues values_;
  PropertySetItemArray properties_;
  std::string property_list_text_;
  int paper_origin_upper_left_ = 0;
  bool picking_ = false;
  bool moving_ = false;
  int saved_frame_shown_ = 1;
  PaperMoveSteps move_;
  command::InputRequest request_;
};

}  // namespace document
