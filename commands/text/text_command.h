// TEXT (32805): the command every text is written with. Its option dialog
// is the text entry dialog; after OK the text follows the cursor and each
// click writes one copy (Ctrl-clicks turn it), or two corners give the box
// of a drawing-range text, or two points the run of an evenly spaced text.
// Values the dialog asks for are measured in the drawing and the dialog
// comes back with them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "commands/text/text_placing.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"
#include "text/style_record.h"

class AppStyleDialogHost;

namespace commands::text {

class CTextEntryDlg;

class CText : public TextPlacingCommand {
 public:
  static constexpr int kCommandId = 32805;
  static constexpr int kPromptFitBase = 44040, kPromptFitEnd = 44041;
  static constexpr int kPromptRangeBase = 44042, kPromptRangeEnd = 44043;
  static constexpr int kPromptPosition = 44044;
  static constexpr int kMessageRotationDropped = 44046, kMessageNoText = 44047;
  // What the dialog's menu asks to take from a text of the drawing: its
  // string, rotation, origin, or style, rotation and origin together (its
  // style alone is CTextEntryDlg::kRequestTextStyle).
  static constexpr int kRequestTextFromDrawing = 1079, kRequestTextRotation = 33119,
                       kRequestTextOrigin = 33120, kRequestTextAll = 33121;

  CText();
  ~CText() override;
  const char* GetRuntimeClass() const override { return "CText"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // Records the preview reserves for a text of `bytes` bytes: 5, or
  // bytes / 48 + 4 from 48 bytes on.
  static int PreviewRecords(std::size_t bytes);

  int step() const { return step_; }
  double extra_angle() const { return extra_angle_; }
  double placing_angle() const { return placing_angle_; }
  const ::text::TextStyle& style() const { return style_; }
  const command::InputRequest& request() const { return input_; }
  const geometry::PrimitiveRecord* preview() const {
    return preview_.empty() ? nullptr : preview_.data();
  }
  int preview_count() const { return preview_count_; }
  CTextEntryDlg* dialog() const { return dialog_.get(); }
  // The string the command writes (CP932); commands that produce a text
  // put theirs here before they call this one.
  const std::string& text() const { return text_; }
  void SetText(std::string cp932) { text_ = std::move(cp932); }

 private:
  std::vector<draw::SettingBinding> Settings();
  void BeginStep();
  void BuildPreview();
  bool CreateText() override;
  // With the attribute list switched on: the entries named like the style
  // set the drawing's current attributes (saved first); true when saved.
  bool ApplyAttributeList();
  // Evenly spaced at once, with a style that does not fit by itself: the
  // spacing (fixed width) or the width (fixed spacing) that makes the first
  // line run from A to B goes into the style; the text's position.
  command::Point2d FitNow();
  // The offsets in drawing units, turned by `angle` degrees.
  command::Point2d TurnedOffsets(double angle) const;
  // Text-size units to drawing units: the unit factor, or for an
  // output-size style one over the paper scale.
  double SizeToDrawing() const;
  double DrafterAngle() const;
  bool StyleFlag(int offset) const { return style_.bytes[offset] != 0; }
  void MakeCurrentStyle();
  void ReopenDialog() override;
  // The picked text's string, style, rotation or origin by the request;
  // false when no text is there or it cannot be read.
  bool TakeFromPickedText(command::CommandView* view);
  // Replace mode: the nearest text at `p` gets the command's string; false
  // when there is none or it cannot be read.
  bool ReplacePickedText(command::CommandView* view, command::Point2d p);

  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<CTextEntryDlg> dialog_;
  std::vector<geometry::PrimitiveRecord> preview_;
  int preview_count_ = 0;
  command::InputRequest input_;
  int step_ = 0;
  double size_factor_ = 1.0;
  int request_ = 0;
  int style_index_ = -1;
  ::text::TextStyle style_{};
  double placing_angle_ = 0.0, dialog_angle_ = 0.0, extra_angle_ = 0.0;
  double offset_x_ = 0.0, offset_y_ = 0.0;
  int origin_ = 0;
  int rotate_enabled_ = 1, offset_x_enabled_ = 0, offset_y_enabled_ = 0;
  std::string spare_;
  std::string text_;  // CP932
  std::string prefix_, suffix_;
  int use_attribute_list_ = 0;
};

// Puts TEXT into the application's command table.
void RegisterTextCommand();

}  // namespace commands::text
