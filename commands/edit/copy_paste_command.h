// COPYPASTE: carries figures between drawings through drawing files in a
// folder. Copy mode writes the selection, its base point at the origin, as
// a small drawing named freely or "__" and a six-digit number; paste mode
// places every figure of such a file at each clicked point, dragged under
// the cursor as a preview, with rotation, scale and attribute changes, one
// undo step per paste. With the number and serial options every copy
// writes, and every paste reads, the next number.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/edit/copy_paste_dialog.h"
#include "commands/edit/copy_paste_files.h"
#include "geometry/record_buffer.h"

namespace commands::edit {

class CCopyPaste : public command::CCommand {
 public:
  static constexpr int kCommandId = 33128;
  static constexpr int kPromptBase = 45282, kPromptPaste = 45283;
  static constexpr int kMessageNoNumber = 45288, kMessageNegativeNumber = 45289,
                       kMessageNoName = 45290, kMessageOverwrite = 45296,
                       kMessageNoFolder = 45297, kMessageFolderMissing = 45298;

  CCopyPaste();
  ~CCopyPaste() override;

  const char* GetRuntimeClass() const override { return "CCopyPaste"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  const CopyPasteSettings& settings() const { return s_; }
  long long counter() const { return counter_; }
  int step() const { return step_; }
  double ctrl_angle() const { return ctrl_angle_; }
  const geometry::RecordBuffer& preview() const { return preview_; }
  const PasteSource& source() const { return source_; }
  CCopyPasteDlg& dialog() { return *dialog_; }

 private:
  // The checks of a confirmed dialog; false when it must come back.
  bool OptionsUsable();
  void BackToDialog();
  void FreeSource();
  void CopyAt(command::Point2d base);
  void PasteAt(command::Point2d at, command::CommandView* view);
  void BuildPreview();
  void DrawPasted(document::COrvaneDoc& doc, int first);

  std::unique_ptr<CCopyPasteDlg> dialog_;
  CopyPasteSettings s_;
  long long counter_ = 0;  // lives as long as the program
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  PasteSource source_;
  geometry::RecordBuffer preview_;
  command::Point2d preview_at_;
  // What the preview was built for: the drawing's entry-scale ratio, the
  // view's drafter switch and angle.
  double snapshot_ratio_ = 1, snapshot_drafter_angle_ = 0;
  bool snapshot_drafter_ = false;
  double ctrl_angle_ = 0;
  int first_pasted_ = -1;
  std::vector<std::uint8_t> used_groups_;
};

}  // namespace commands::edit
