// ADMASTER (33319 "数量集計マスター管理(&M)..."): edits the drawing's
// master items in the master window and the item dialog, and carries out
// the window's commands that act on the drawing: giving the selection an
// item's attributes (one undo step), drawing with them, showing what an
// item matches, importing another drawing's masters and running the count.
// The master list is written into the drawing when the command ends and
// before the count or a drawing command runs.
#pragma once

#include <memory>
#include <string>

#include "analysis/takeoff/takeoff_item_dialog.h"
#include "analysis/takeoff/takeoff_master_dialog.h"
#include "command/command.h"

namespace commands::layer {
class CAttribListDlg;
}

namespace analysis::takeoff {

class CAddingMaster : public command::CCommand {
 public:
  static constexpr int kCommandId = 33319;
  static constexpr int kMessageUndoLost = 51300, kMessageConfirm = 47028,
                       kMessageReadFailed = 47081;

  CAddingMaster();
  ~CAddingMaster() override;

  const char* GetRuntimeClass() const override { return "CAddingMaster"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // The drawing's masters into the window, and back.
  void LoadMasters();
  void SaveMasters();
  // Gives the selected primitives the attributes and flags in use.
  void ApplyAttributes();
  // Appends the masters of the drawing at the path (not the one being
  // edited); message 47081 when it cannot be read.
  void ImportFromMpzFile(const std::string& utf8_path);

  CTakeOffMasterDlg& master_dialog() { return master_; }
  CTakeOffItemDlg& item_dialog() { return item_; }
  commands::layer::CAttribListDlg* list_dialog() { return list_.get(); }
  int dialog_id() const { return dialog_id_; }

  // The attribute values (layer, colour, line type, width, group, fill
  // colour, fill RGB, material) and the seven match flags in use.
  struct Attributes {
    int layer = 1, color = 1, line_type = 1, width = 1, group = 1, fill_color = 0, fill_rgb = 0,
        material = 1;
    // Layer, colour, line type, width, group, fill colour, material.
    int flags[7] = {};
  };
  const Attributes& attributes() const { return values_; }

 private:
  void ReadSettings();
  void WriteSettings();
  void TakeItemAttributes(const TakeOffMasterItem& item);
  void OnWindowClosed();
  void OnItemDialogClosed(int result);
  void OnAttributeListClosed(int result);
  void ShowMatches(const TakeOffMasterItem& item);
  void DrawWithItem(const TakeOffMasterItem& item);

  CTakeOffMasterDlg master_;
  CTakeOffItemDlg item_;
  std::unique_ptr<commands::layer::CAttribListDlg> list_;
  bool list_shown_ = false;  // the attribute list is the dialog on show
  int dialog_id_ = CTakeOffMasterDlg::kTemplateId;
  int changed_item_ = -1;
  Attributes values_;
  int group_cont_ = 0, layer_cont_ = 0;
  int pick_ = 0;
};

// ADMASTER and ADCOUNT into the program's command table.
void RegisterTakeOffCommands();

}  // namespace analysis::takeoff
