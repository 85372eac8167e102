// numtext (33001): writes a number as a numeric text that keeps its value.
// The option dialog gives the number, the style with its numeric settings,
// the angle, the offsets and the base point; then the number follows the
// cursor and each click writes one copy (Ctrl-clicks turn it), or two
// points give its direction first, or two corners the box it is written
// into. The text size dialog can stand in for the option dialog to set the
// style; values either dialog asks for are measured in the drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "commands/text/text_placing.h"
#include "geometry/primitive_record.h"
#include "text/style_record.h"

class AppStyleDialogHost;

namespace text {
class CTextSizeDlg;
}

namespace commands::text {

class CTextNumDlg;

class CTextNum : public TextPlacingCommand {
 public:
  static constexpr int kCommandId = 33001;
  static constexpr int kMessageNoText = 44048, kMessageRotationDropped = 44046;

  CTextNum();
  ~CTextNum() override;
  const char* GetRuntimeClass() const override { return "CTextNum"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  int step() const { return step_; }
  double angle() const { return angle_; }
  const ::text::TextStyle& style() const { return style_; }
  const std::string& text() const { return text_; }  // CP932
  const geometry::PrimitiveRecord* preview() const {
    return preview_.empty() ? nullptr : preview_.data();
  }
  CTextNumDlg* dialog() const { return dialog_.get(); }
  ::text::CTextSizeDlg* size_dialog() const { return size_dialog_.get(); }
  bool size_dialog_shown() const { return size_dialog_shown_; }

 private:
  void BeginStep();
  void BuildPreview();
  bool CreateText() override;
  // The placing point: A plus the offsets (output millimetres) turned by
  // the angle; the angle with the drafter's.
  command::Point2d PlacingPoint(double* angle) const;
  double BaseValue() const;
  double DrafterAngle() const;
  void ReopenDialog() override;
  bool TakeFromPickedText(command::CommandView* view);

  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<CTextNumDlg> dialog_;
  std::unique_ptr<::text::CTextSizeDlg> size_dialog_;
  std::vector<geometry::PrimitiveRecord> preview_;
  int preview_count_ = 0;
  command::InputRequest input_;
  int step_ = 0;
  double unit_factor_ = 1.0;
  bool size_dialog_shown_ = false;
  int pick_mode_ = 0;
  int pick_request_ = 0;
  int style_index_ = -1;
  ::text::TextStyle style_{};
  double angle_ = 0.0, snapped_angle_ = 0.0;
  int origin_ = 0;
  int numeric_angle_ = 1;
  double offset_x_ = 0.0, offset_y_ = 0.0;
  int offset_x_on_ = 0, offset_y_on_ = 0;
  std::string text_;
  double number_ = 0.0;
};

// Puts numtext into the application's command table.
void RegisterNumericTextCommand();

}  // namespace commands::text
