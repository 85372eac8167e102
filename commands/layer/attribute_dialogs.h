// The attribute dialogs on the shared boxes: attribute setting (408, the
// dialog of ATRBSET, with the attribute-list button), the attributes taken
// from a picked figure (420, the dialog of ATRBACT), the attributes of an
// inserted file (361, with a check box per attribute) and the attribute
// change (146, the dialog of ACHANGE).
#pragma once

#include <array>
#include <vector>

#include "commands/layer/attribute_boxes.h"
#include "ui/command_dialog.h"

namespace commands::layer {

enum AttributeDialogTemplate : int {
  kAttribSetTemplate = 408,
  kAttribActiveTemplate = 420,
  kInsertFileAttribTemplate = 361,
  kAtrChgTemplate = 146,
};

// Control ids of 408 and 420.
enum AttributeDialogControl : int {
  kAtrLayerBox = 1030, kAtrLayerSpin = 1006, kAtrLayerFree = 186,
  kAtrColorBox = 1031, kAtrColorSpin = 1007,
  kAtrLineTypeBox = 1032, kAtrLineTypeSpin = 1008,
  kAtrWidthBox = 1033, kAtrWidthSpin = 1003,
  kAtrGroupEdit = 1034, kAtrGroupSpin = 1004, kAtrGroupFree = 190,
  kAtrFillBox = 178, kAtrFillSpin = 1009, kAtrFillSystem = 1516, kAtrFillList = 1517,
  kAtrMaterialBox = 1035, kAtrMaterialSpin = 1005, kAtrMaterialFree = 191,
  kAtrListButton = 185,
};

// Control ids of 361.
enum InsertFileAttribControl : int {
  kInsLayerCheck = 178, kInsLayerBox = 172,
  kInsColorCheck = 179, kInsColorBox = 173,
  kInsLineTypeCheck = 180, kInsLineTypeBox = 174,
  kInsWidthCheck = 181, kInsWidthBox = 175,
  kInsGroupCheck = 182, kInsGroupEdit = 176,
  kInsGroupEach = 1447,
  kInsFillCheck = 196, kInsFillBox = 195,
  kInsMaterialCheck = 183, kInsMaterialBox = 1646,
};

const ui::DialogTemplate& AttribSetTemplate();
const ui::DialogTemplate& AttribActiveTemplate();
const ui::DialogTemplate& InsertFileAttribTemplate();
// The check box and value rows of 361, which other placing dialogs show as
// their attribute section.
std::vector<ui::ControlDecl> InsertFileAttribRows();
const ui::DialogTemplate& AtrChgTemplate();

// Control ids of 146 beyond those it shares with 361 (its boxes, check
// boxes and "*" buttons).
enum AtrChgControl : int {
  kChgLayerCont = 185,
  kChgGroupCont = 188,
  kChgFromFigure = 184,
  kChgActiveRef = 187,
  kChgAttributeList = 1118,
  kChgCheckAll = 197,
};

// The shared behaviour: the owner fills `boxes` (tables, values, document,
// and for 361 the steps), opens the dialog and, after OK, reads the values.
class CAttributeDialog : public ui::CCommandDialog {
 public:
  AttributeBoxes boxes;
  const AttributeValues& values() const { return boxes.values; }

 protected:
  CAttributeDialog(const ui::DialogTemplate& dialog_template, AttributeBoxIds ids);
  void OnInitDialog() override;
  // OK (also when the application closes the dialog with OK) takes the
  // values; a refused group keeps the dialog open.
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  bool TakeValues();
  bool refused_ = false;
  // Steps in and out of "AttribDialog" (408 only here).
  virtual bool KeepsSteps() const { return false; }
  // Whether the group's range is checked on OK.
  virtual bool ChecksGroup() const { return true; }
  virtual bool MaterialFromList() const { return false; }
  virtual bool TakeChecks() { return true; }
};

// 408 "属性設定".
class CAttribSetDlg : public CAttributeDialog {
 public:
  CAttribSetDlg();
  // Set by "属性ﾘｽﾄ(&Z)": the owner goes to the attribute list instead of
  // writing the values.
  bool attribute_list = false;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  bool KeepsSteps() const override { return true; }
};

// 420 "属性指定": steps of 1 always.
class CAttribActiveDlg : public CAttributeDialog {
 public:
  CAttribActiveDlg();

 protected:
  void OnInitDialog() override;
};

// 361 "ﾌｧｲﾙの挿入": which attributes the inserted primitives get.
class CInsertFileAttribDlg : public CAttributeDialog {
 public:
  CInsertFileAttribDlg();
  // Apply the layer, colour, line type, width, group, fill colour, material.
  std::array<bool, kAttributeBoxCount> flags{};
  // Each group of the inserted primitives gets its own free group.
  bool group_each = false;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  bool ChecksGroup() const override { return flags[kBoxGroup]; }
  bool MaterialFromList() const override { return true; }
  bool TakeChecks() override;
  // A dialog that holds the rows of 361 among controls of its own.
  explicit CInsertFileAttribDlg(const ui::DialogTemplate& dialog_template);

 private:
  void Tick(int kind);
};

// 146 "属性変更": which attributes the attribute change gives, with layer
// and group continuation, and the ways to fill the values in.
class CAtrChgDlg : public CAttributeDialog {
 public:
  CAtrChgDlg();
  std::array<bool, kAttributeBoxCount> flags{};
  bool layer_continue = false, group_continue = false;
  // Set by "図形から" and "属性ﾘｽﾄ" (both close as OK).
  bool pick = false, list = false;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  bool KeepsSteps() const override { return true; }
  bool ChecksGroup() const override { return flags[kBoxGroup] && !pick && !list; }
  bool TakeChecks() override;
  // A dialog with the controls of 146 among controls of its own.
  explicit CAtrChgDlg(const ui::DialogTemplate& dialog_template);

 private:
  void ShowCurrentAttributes();
  bool check_all_toggle_ = true;
  bool quiet_ = false;  // filling in values ticks nothing
};

}  // namespace commands::layer
