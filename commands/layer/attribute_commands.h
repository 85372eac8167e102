// The commands of the "属性(&A)" menu that set the drawing's current
// attributes or edit the tables behind them: ATRBSET (by dialog), ATRBACT
// (from a picked primitive), ATRBLIST (from an attribute set), LAYERSET and
// LTYPESET (the layer and line-type tables). None of them changes a
// primitive or opens an undo step.
#pragma once

#include <memory>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/attribute_list.h"
#include "commands/layer/layer_settings.h"
#include "commands/layer/line_types.h"

namespace document {
struct CurrentAttributes;
}

namespace commands::layer {

// The command ids of the menu items.
enum AttributeCommandId : int {
  kAtrbSetId = 32832,
  kAtrbActiveId = 32833,
  kLayerSetId = 32836,
  kLineTypeSetId = 32840,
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
};

// Puts the commands into the application's command table under their
// keywords (ATRBSET, ATRBACT, ATRBLIST, LAYERSET, LTYPESET).
void RegisterLayerCommands();

}  // namespace commands::layer
