// TRIM: the envelope clean-up of walls drawn as double lines. The lines in
// or crossing a picked rectangle are cut where they cross each other inside
// it, so that the outlines of crossing or meeting walls run into each
// other: the simple mode drops the pieces inside the junction by the parity
// of the crossings along each line; the advanced mode merges collinear
// lines, extends lines to meet and keeps spans by the scores of their
// meeting points (plan views only). Lines cut only lines of their own group
// (same layer, colour and/or line type by the options). One undo step per
// rectangle.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// "Trim"/"modeFlag": 1 same layer, 2 same colour, 4 same line type, plus 10
// for the simple mode. Values outside 0-7 and 10-17 count as 0.
int ValidTrimMode(int mode_flag);

// Dialog 30953 "包絡".
class CTrimDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30953;
  static constexpr int kAdvanced = 3027, kSimple = 3028, kSameLayer = 1671,
                       kSameColor = 1672, kSameLType = 1673;
  static const ui::DialogTemplate& Template();

  CTrimDlg();
  int mode_flag = 0;

 protected:
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

class CTrim : public command::CCommand {
 public:
  static constexpr int kPromptFirst = 46120, kPromptSecond = 46121, kMessageMemory = 46122,
                       kMessageTooMany = 46123;
  static constexpr int kMaxCrossings = 256;

  CTrim();
  ~CTrim() override;

  const char* GetRuntimeClass() const override { return "CTrim"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;

  int mode_flag() const { return mode_flag_; }
  int step() const { return step_; }
  CTrimDlg& dialog() { return *dialog_; }

 private:
  void BeginStep();
  // The clean-up of the rectangle; false when the command has ended.
  bool Envelope(double x1, double y1, double x2, double y2);

  std::unique_ptr<CTrimDlg> dialog_;
  command::InputRequest request_;
  int mode_flag_ = 0;
  int step_ = 0;
  command::Point2d corner_;
  HeldDrawing held_;
};

}  // namespace commands::edit
