// BLOCK and BINSERT. BLOCK names a block in its dialog (416), takes the
// selection and a base point, and makes the selection the block's
// definition, new or replacing one; it asks for the next block until the
// dialog is cancelled. BINSERT chooses a block of the drawing, or the
// contents of a drawing file, in the placement dialog (415) and places it
// at each click while the block's box follows the cursor: as a reference
// with its generated package, or as the block's own primitives with the
// attribute overrides (after a file's contents the attribute dialog 361
// stands between two placements).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/edit/package_commands.h"
#include "commands/layer/blocks/block_list_dialogs.h"
#include "commands/layer/blocks/block_place_dialog.h"
#include "commands/layer/blocks/block_placement.h"
#include "fileio/block_files.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::layer {

// 416 "ブロックの登録".
class CBlockRegistDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 416;
  static constexpr int kName = 1036, kKeep = 1037;
  static constexpr int kMaxNameChars = 32;

  CBlockRegistDlg();
  document::COrvaneDoc* doc = nullptr;
  std::string name;  // Shift-JIS
  bool keep_figures = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

class CBLRegist : public command::CCommand {
 public:
  static constexpr int kCommandId = 32961;
  static constexpr int kPromptBase = 45140, kMessageReplace = 45141,
                       kMessageNotRegistered = 45142, kMessageMixed = 45143;

  CBLRegist();
  ~CBLRegist() override;

  const char* GetRuntimeClass() const override { return "CBLRegist"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep();

  // The name as the block is stored under it (Shift-JIS, at most 31 bytes
  // cut at a whole character).
  const std::string& name() const { return name_; }
  CBlockRegistDlg& dialog() { return *dialog_; }

 private:
  // The replace question, then the base point.
  void AskReplaceThenBase();
  void Register(command::Point3d base);
  void ClearSelectionOrEnd();

  std::unique_ptr<CBlockRegistDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  std::string name_;
  bool keep_figures_ = false;
};

// What BINSERT, BLIST and SINSERT share: the insertion point asked while
// the box of what is placed follows the cursor (rebuilt when the
// entry-scale ratio or the drafter changed), Ctrl clicks turning the box by
// "CtrlRAngle" without placing, a right click going back to the dialog.
class CBlockPlacingCommand : public command::CCommand {
 public:
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  const std::string& name() const { return name_; }
  double ctrl_turn() const { return ctrl_turn_; }
  const geometry::RecordBuffer& drag_box() const { return drag_box_; }

 protected:
  // The definition placed and its records; by default the drawing's block
  // of the name.
  virtual const document::BlockDefinition* Definition(const geometry::PrimitiveRecord** records,
                                                      int* count) const;
  virtual BlockPlacement Placement() const { return {}; }
  virtual bool Is3D() const { return false; }
  virtual void PlaceAt(command::Point3d at) = 0;
  // A right click without Ctrl.
  virtual void BackToDialog() { RequestOptionDialog(); }
  virtual int Prompt() const;
  // The start of a placing command: without a view or a drawing the error
  // beep and false; otherwise the base start, and both kept.
  bool StartPlacing(command::CommandView* view, document::COrvaneDoc* document, int mode);
  // The box of the definition at the box's point.
  virtual void BuildDragBox();

  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  std::string name_;  // Shift-JIS, kept from one run to the next
  double ctrl_turn_ = 0;
  // What the drag box was built for.
  geometry::RecordBuffer drag_box_;
  command::Point3d box_at_;
  double box_ratio_ = 1, box_drafter_angle_ = 0;
  bool box_drafter_ = false;
};

class CBLInsert : public CBlockPlacingCommand {
 public:
  static constexpr int kCommandId = 32962;
  static constexpr int kPromptInsert = 45160;

  CBLInsert();
  ~CBLInsert() override;

  const char* GetRuntimeClass() const override { return "CBLInsert"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  const BlockInsertSettings& settings() const { return s_; }
  const BlockChoice& choice() const { return choice_; }
  bool attribute_dialog_pending() const { return attribute_pending_; }
  CBlockPlaceDlg& place_dialog() { return *place_dialog_; }
  CInsertFileAttribDlg& attribute_dialog() { return *attribute_dialog_; }

 protected:
  // The file's contents or the drawing's block.
  const document::BlockDefinition* Definition(const geometry::PrimitiveRecord** records,
                                              int* count) const override;
  BlockPlacement Placement() const override;
  bool Is3D() const override { return is_3d_; }
  void PlaceAt(command::Point3d at) override;
  void BackToDialog() override;

 private:
  void ApplyOverrides(int first);
  void ReleaseFileBlock();

  std::unique_ptr<CBlockPlaceDlg> place_dialog_;
  std::unique_ptr<CInsertFileAttribDlg> attribute_dialog_;
  BlockChoice choice_;
  BlockInsertSettings s_;
  bool from_file_ = false;
  fileio::FileBlock file_block_;
  bool is_3d_ = false;
  bool attribute_pending_ = false;
  int first_placed_ = -1;
  std::vector<std::uint8_t> used_groups_;
};

// BLIST: the block list (30743); after "配置" the list's current block is
// placed as a reference at each click, at scale 1 times the entry-scale
// ratio, turned by the Ctrl turns and the drafter angle; a right click
// goes back to the list, OK or Cancel in the list ends the command.
class CBLList : public CBlockPlacingCommand {
 public:
  static constexpr int kCommandId = 32964;

  CBLList();
  ~CBLList() override;

  const char* GetRuntimeClass() const override { return "CBLList"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  CBlockListDlg& list_dialog() { return *dialog_; }

 protected:
  BlockPlacement Placement() const override;
  bool Is3D() const override;
  void PlaceAt(command::Point3d at) override;

 private:
  std::unique_ptr<CBlockListDlg> dialog_;
};

// BEXPLODE: the selected block references are replaced by the members of
// their generated packages, as primitives of their own, created and
// selected, in one undo step per pass (the explode command's block pass).
class CBLExplode : public edit::CSelectionPassCommand {
 public:
  static constexpr int kCommandId = 32963;
  const char* GetRuntimeClass() const override { return "CBLExplode"; }

 protected:
  int RunPass() override;
  bool ContinuesAfterStartPass() const override { return true; }
};

// Puts BLOCK, BINSERT, BLIST, BEXPLODE and the symbol commands (SINSERT,
// SEXPLODE) into the command table.
void RegisterBlockCommands();

}  // namespace commands::layer
