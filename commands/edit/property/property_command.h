// PROPERTY (33022, "編集(&E)/図形のプロパティ(&I)"): condenses the selection into
// one page-data block per kind, shows them in the modeless property sheet
// and, on OK, writes every changed field into every selected primitive of
// its kind as one undo step. Then the command ends ("General"/"KeepSel" 1)
// or clears the selection and asks for the next one.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/property/page_data.h"
#include "commands/edit/property/property_sheet.h"

namespace commands::edit::property {

// The "Property" settings.
struct PropertySettings {
  int bChangeDimTextAtr = 0;
  int bKeepRatio = 1;
  std::vector<draw::SettingBinding> Bindings();
};

class CProperty : public command::CCommand {
 public:
  static constexpr int kMessageUndoLost = 51300;

  CProperty();
  ~CProperty() override;

  const char* GetRuntimeClass() const override { return "CProperty"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // Moves the selection to the end of the array and loads the page data;
  // false when the selection cannot be moved (nothing is loaded).
  bool PrepareSelection();
  // Writes the changed fields as one undo step; nothing (no step, the
  // drawing not marked modified) when no field changed.
  void ApplyChanges();

  PropertyPages& pages() { return pages_; }
  CEntityPropertySheet& sheet() { return *sheet_; }
  PropertySettings& settings() { return settings_; }
  int first_selected() const { return first_; }

 private:
  // Prepares the selection of the bound drawing and shows the sheet; a
  // selection of which nothing takes part gets an error beep instead.
  void PrepareAndShow();
  // After the sheet: ends, or clears the selection and asks again.
  void Finish();

  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CEntityPropertySheet> sheet_;
  PropertyPages pages_;
  PropertySettings settings_;
  int first_ = 0;
};

// Puts PROPERTY into the command table and its pages into the sheet.
void RegisterPropertyCommand();

}  // namespace commands::edit::property
