// TEDIT: changes texts already in a drawing. One command behind seven menu
// items (start modes 0-6): the edit mode dialog (0), modify (1), split (2),
// merge (3), line split (4), line merge (5) and edit in package (6). Modify
// gives the selected texts (and the value texts of selected dimensions and
// leaders) or one picked text a new string, numeric texts a new value;
// edit in package changes a text inside a dimension or leader package.
// Split cuts a text at a clicked character boundary and drags one piece
// away, merge joins one text into another, line split makes one text of
// each line and line merge one text of the selected ones.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/text_edit_dialogs.h"
#include "commands/text/text_hit_test.h"
#include "geometry/primitive_record.h"
#include "text/style_record.h"

namespace commands::text {

class CNumEditDlg;

class CTextEdit : public command::CCommand {
 public:
  static constexpr int kCommandId = 32810;
  // Dialog ids the option dialog request shows.
  static constexpr int kModifyDialog = CTextModifyDlg::kTemplateId;
  static constexpr int kNumericDialog = 30729;
  static constexpr int kModeDialog = CTextEditModeDlg::kTemplateId;
  // Messages and prompts.
  static constexpr int kAskDelete = 44220, kPromptModify = 44222;
  static constexpr int kPromptSplitPosition = 44225, kPromptSplitDirection = 44226;
  static constexpr int kPromptMergeWhat = 44230, kPromptMergeInto = 44231;
  static constexpr int kNumericRefused = 44235, kAskConfirm = 44236;
  static constexpr int kPromptPosition = 44044;
  // Edit modes ("EditOperation"); the start mode is the edit mode + 1.
  enum EditMode : int {
    kModify = 0, kSplit = 1, kMerge = 2, kLineSplit = 3, kLineMerge = 4, kInPackage = 5
  };

  CTextEdit();
  ~CTextEdit() override;
  const char* GetRuntimeClass() const override { return "CTextEdit"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  // Sets up and posts the request of the current step.
  void BeginStep();

  // The first text the selection offers: its dialog id and string (or
  // value) into the command; 1 found, 0 not.
  int FindFirstSelectedText();
  // The new string (text) into the selected texts and the value texts of
  // selected dimension and leader packages, or into the picked text.
  void ModifyText();
  // The new value into the selected (or the picked) numeric texts.
  void ModifyNumericText();
  // The new string into the picked text inside its package.
  void ModifyTextInPackage();

  // ----- Split and merge.
  // The split position of the text at `index` at point *p (moved onto the
  // boundary), -1 without one; *hit the first byte of the hit character.
  int CharIndexAtPoint(int index, command::Point2d* p, int* hit);
  // Splits text index 1 after the second click; `direction` is the angle
  // of the drag in degrees. 0 done, 1 the text cannot be read.
  int SplitText(double direction);
  void BuildDragPreview();
  // 1 placed, 0 failed.
  int PlaceMovedText();
  // 0 done (also when taken back), -1 failed.
  int MergeTexts();
  int SplitSelectedLines(document::COrvaneDoc* doc);
  // 0 the merged string is ready, -1 nothing to merge.
  int MergeSelectedLines();
  int PlaceMergedText();

  // ----- State, for the tests and the dialogs' owners.
  int step() const { return step_; }
  int dialog_id() const { return dialog_id_; }
  int edit_mode() const { return edit_mode_; }
  int start_mode() const { return start_mode_; }
  const std::string& text() const { return text_; }  // CP932
  double numeric_value() const { return numeric_value_; }
  double angle() const { return angle_; }
  bool undo_pending() const { return pending_.Pending(); }
  const geometry::PrimitiveRecord* preview() const {
    return preview_.empty() ? nullptr : preview_.data();
  }
  CTextEditModeDlg* mode_dialog() { return &mode_dialog_; }
  CTextModifyDlg* modify_dialog() { return &modify_dialog_; }
  CNumEditDlg* numeric_dialog() { return numeric_dialog_.get(); }

 private:
  bool UseSelection() const { return use_selection_ != 0; }
  void Go(int step);
  void OpenDialog(int id);
  // Back to the edit mode dialog when started by it, else End.
  void BackToModeDialogOrEnd();
  // After a modify or numeric modify: End (IdleSel and KeepSel), the next
  // selection, or the next pick.
  void AfterModify();
  void ClearSelectionAndAskAgain();
  // Runs the edit mode chosen in the dialog or given by the start.
  void RunEditMode();
  void RunLineOperation();
  // Deletes the selected plain texts or the picked text, in a new step.
  void DeleteTexts();
  int PickTextAt(command::CommandView* view, command::Point2d p) const;
  void OnPointModify(command::CommandView* view, command::Point2d p);
  void OnPointPackage(command::CommandView* view, command::Point2d p);
  void OnPointSplit(command::CommandView* view, command::Point2d p);
  void OnPointMerge(command::CommandView* view, command::Point2d p);
  void OnPointLineMerge(command::CommandView* view, command::Point2d p);
  // Replaces one numeric text by the numeric value (or its formatted text).
  bool ReplaceNumericText(int index);
  // Whether the numeric dialog's answer leaves the numeric text at `index` as
  // it is (its value kept, not changed to a plain text).
  bool NumericTextKept(int index) const;
  // The split or merge step taken back; the counts move as Undo does.
  void UndoPendingStep();
  // Asks 44236 when confirm is on; the right button takes the step back.
  void ConfirmPendingStep();
  void RestoreSnap();
  double DrafterAngle() const;
  void TurnByCtrl(bool back);
  void SetHeaderFromCopy();
  HitTestContext HitContext() const;

  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::vector<geometry::PrimitiveRecord> preview_;
  int preview_count_ = 0;
  command::InputRequest input_;
  int saved_snap_mode_ = 0;
  bool snap_saved_ = false;
  CTextEditModeDlg mode_dialog_;
  CTextModifyDlg modify_dialog_;
  std::unique_ptr<CNumEditDlg> numeric_dialog_;
  int dialog_id_ = 0;
  int step_ = 0;
  int pick_request_ = 0;
  std::string text_, before_caret_, after_caret_;  // CP932
  double numeric_value_ = 0.0;
  double shown_value_ = 0.0;  // the value the numeric dialog opened with, in its unit
  int change_to_text_ = 0;
  ::text::TextStyle style_{};
  int start_mode_ = 0;
  int edit_mode_ = 0;
  int confirm_ = 0;
  command::Point2d a_, b_;
  int text1_ = -1, text2_ = -1;
  std::string piece_before_, piece_after_;
  double angle_ = 0.0, snapped_angle_ = 0.0;
  std::uint16_t alignment_ = 0;
  double box_height_ = 0.0, box_width_ = 0.0;
  double preview_scale_ = 1.0;
  // The split or merge step that may still be taken back.
  edit::OwnUndoStep pending_;
  int use_selection_ = 1;
  geometry::PrimitiveRecord header_copy_{};
};

// Puts TEDIT into the application's command table.
void RegisterTextEditCommand();

}  // namespace commands::text
