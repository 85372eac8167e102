// ADCOUNT (33320 "数量集計(&F)..."): counts the selection against the
// drawing's master items and shows the result dialog; from there the
// result is drawn as a ruled table of texts and lines, with the text style
// of the text size dialog, at a point the user gives while the table's
// outline follows the cursor.
#pragma once

#include <memory>
#include <vector>

#include "analysis/takeoff/takeoff_report.h"
#include "analysis/takeoff/takeoff_result_dialog.h"
#include "command/command.h"
#include "geometry/primitive_record.h"
#include "text/text_style.h"

class AppStyleDialogHost;
namespace text {
class CTextSizeDlg;
}

namespace analysis::takeoff {

class CAddingCount : public command::CCommand {
 public:
  static constexpr int kCommandId = 33320;
  static constexpr int kSizeDialogId = 189;
  static constexpr int kPromptPosition = 44044;  // "文字の位置を指示"

  CAddingCount();
  ~CAddingCount() override;

  const char* GetRuntimeClass() const override { return "CAddingCount"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // Counts the document's selection into the result dialog.
  void CountQuantities();
  // Draws the laid-out table with its top-left corner at (x, y): 0, or -1
  // when nothing was added.
  int DrawTable(double x, double y);

  CTakeOffResultDlg& result_dialog() { return result_dialog_; }
  text::CTextSizeDlg* size_dialog() { return size_dialog_.get(); }
  const TakeOffTable& table() const { return table_; }
  const command::InputRequest& request() const { return request_; }
  int dialog_id() const { return dialog_id_; }

 private:
  void LoadMasters();
  void LayoutTable();
  void BuildOutline();
  void AskTablePosition();

  CTakeOffResultDlg result_dialog_;
  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<text::CTextSizeDlg> size_dialog_;
  int dialog_id_ = CTakeOffResultDlg::kTemplateId;
  int style_index_ = -1;
  int pick_ = 0;  // the text size dialog's pick request in progress
  document::TextStyle style_{};
  double scale_ = 1.0;
  command::InputRequest request_;
  std::vector<geometry::PrimitiveRecord> outline_;
  TakeOffTable table_;
};

}  // namespace analysis::takeoff
