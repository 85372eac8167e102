// The commands of the "属性(&A)" menu that set the drawing's current
// attributes or edit the tables behind them: ATRBSET (by dialog), ATRBACT
// (from a picked primitive), ATRBLIST (from an attribute set), LAYERSET,
// COLORSET, LTYPESET and WIDTHSET (the layer, colour, line-type and width
// tables), and AIMPORT (tables from another drawing file). None of
// them changes a primitive or opens an undo step.
#pragma once

#include <memory>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/attribute_list.h"
#include "commands/layer/layer_settings.h"
#include "commands/layer/line_types.h"
#include "commands/layer/line_width_table.h"
#include "ui/color_table.h"

namespace document {
struct CurrentAttributes;
}

namespace commands::layer {

// The command ids of the menu items.
enum AttributeCommandId : int {
  kAtrbSetId = 32832,
  kAtrbActiveId = 32833,
  kAtrChangeId = 32834,
  kLayerSetId = 32836,
  kColorSetId = 32837,
  kLineTypeSetId = 32840,
  kWidthSetId = 32841,
  kAtrbListId = 33020,
};

// Carries the attribute-setting dialog's values through a visit to the
// attribute list and back.
struct AttributeSetHandover {
  bool pending = false;
  AttributeValues values;
};
AttributeSetHandover& TheAttributeSetHandover();

// The drawing's current attributes as dialog values and back (material and
// widths by their low bytes).
AttributeValues ValuesOf(const document::CurrentAttributes& current);
void WriteValues(const AttributeValues& values, document::CurrentAttributes* current);

// The values of a primitive: layer and group of the record, the rest of the
// package member `member` when it is one (else the record), the fill of a
// closed circle or polyline (else none, with `fill_rgb` kept).
AttributeValues ValuesOfPrimitive(const document::COrvaneDoc& doc, int index, int member,
                                  std::uint32_t fill_rgb);

class CAttribSet : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CAttribSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CAttribSetDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CAttribSetDlg> dialog_;
  // The drawing the dialog was opened on, whose values it shows: the
  // values go back there though another drawing's window came forward.
  document::COrvaneDoc* doc_ = nullptr;
};

class CAttribActive : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CAttribActive"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  // The primitive picked before a start with mode 1 (the middle button).
  void SetPicked(int index, int member) {
    picked_ = index;
    member_ = member;
  }
  CAttribActiveDlg* dialog() { return dialog_.get(); }

 private:
  void BeginStep();
  std::unique_ptr<CAttribActiveDlg> dialog_;
  command::InputRequest request_;
  int mode_ = 0;
  // The drawing picked in (the one started on until a pick).
  document::COrvaneDoc* target_ = nullptr;
  int picked_ = -1;
  int member_ = -1;
};

class CAttribList : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CAttribList"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CAttribListDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CAttribListDlg> dialog_;
};

class CLayerSet : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CLayerSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CLayerSettingDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CLayerSettingDlg> dialog_;
  document::COrvaneDoc* doc_ = nullptr;  // the drawing the dialog shows
};

class CLTypeSet : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CLTypeSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CLineTypeDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CLineTypeDlg> dialog_;
  document::COrvaneDoc* doc_ = nullptr;  // the drawing the dialog shows
};

class CWidthSet : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CWidthSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CLineWidthTableDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CLineWidthTableDlg> dialog_;
  document::COrvaneDoc* doc_ = nullptr;  // the drawing the dialog shows
};

// The display colours the colour-table dialog hands back, applied to the
// application's settings: the background, highlight and paper-frame colours
// made palette-relative, the highlight turned black or white by the
// background's luminance when it would vanish on it, the cursor colour
// likewise. Returns true when the background changed.
struct DisplayColorSettings {
  std::uint32_t back = 0, highlight = 0, frame = 0, cursor = 0;
  int use_document_frame = 0;
};
int BackgroundLuminance(std::uint32_t color);  // 0.299 R + 0.587 G + 0.114 B, truncated
bool ApplyDisplayColors(const std::array<std::uint32_t, 3>& dialog_colors, int use_document_frame,
                        DisplayColorSettings* settings);

class CColorSet : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CColorSet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  ui::ColorTableDialog* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<ui::ColorTableDialog> dialog_;
  document::COrvaneDoc* doc_ = nullptr;  // the drawing the dialog shows
};

// ACHANGE: the ticked attributes of its dialog into every selected
// primitive, one undo step per application, with layer and group
// continuation; values from the dialog, a picked primitive, the current
// attributes or an attribute set.
class CAtrChg : public command::CCommand {
 public:
  CAtrChg();
  ~CAtrChg() override;
  const char* GetRuntimeClass() const override { return "CAtrChg"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  CAtrChgDlg* dialog() { return dialog_.get(); }
  CAttribListDlg* list_dialog() { return list_.get(); }
  int working_layer() const { return working_layer_; }
  int working_group() const { return working_group_; }

 private:
  void LoadSettings();
  void SaveSettings() const;
  void ApplyToSelection();
  // After an application: end (with "KeepSel") or ask for the next selection.
  void AfterApply();

  std::unique_ptr<CAtrChgDlg> dialog_;
  std::unique_ptr<CAttribListDlg> list_;
  document::COrvaneDoc* target_ = nullptr;
  AttributeValues values_;
  std::array<bool, kAttributeBoxCount> flags_{};
  bool layer_continue_ = false, group_continue_ = false;
  bool pick_ = false, list_open_ = false;
  int working_layer_ = 1, working_group_ = 1;
};

// Puts the commands into the application's command table under their
// keywords (ATRBSET, ATRBACT, ACHANGE, ATRBLIST, LAYERSET, COLORSET,
// LTYPESET, WIDTHSET, AIMPORT) and the layer commands of layer_commands.h.
void RegisterLayerCommands();

}  // namespace commands::layer
