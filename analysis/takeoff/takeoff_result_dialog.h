// Dialog 30939 "数量集計表": the take-off result, one row per counted item
// (ID, category, name, kind, unit, value) ordered by ID, with the commands
// to draw it as a table (OK), write it to a TXT, CSV or HTML file, copy it
// to the clipboard as tab text, and close (Cancel).
#pragma once

#include <string>
#include <vector>

#include "analysis/takeoff/takeoff_report.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace analysis::takeoff {

// The file dialogs of the take-off windows (installed by the window side;
// without one every choice is cancelled). Paths are UTF-8.
class TakeOffFileDialogs {
 public:
  virtual ~TakeOffFileDialogs() = default;
  // `filter` in the "text|*.ext|...||" form; `folder` where to start.
  virtual bool ChooseSaveFile(const std::string& filter, const std::string& default_extension,
                              const std::string& folder, std::string* path) = 0;
  virtual bool ChooseOpenFile(const std::string& filter, const std::string& default_extension,
                              const std::string& folder, std::string* path) = 0;
};
TakeOffFileDialogs* TheTakeOffFileDialogs();
void SetTakeOffFileDialogs(TakeOffFileDialogs* dialogs);

// The folder part of a chosen path, with its trailing separator.
std::string FolderOfPath(const std::string& path);

class CTakeOffResultDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30939;
  static constexpr int kList = 1669;
  static constexpr int kDrawTable = 33336, kFileOutput = 33335, kCopy = 57634, kClose = 33323;
  static constexpr const char* kReportFilter =
      "ﾀﾌﾞ区切りﾌｧｲﾙ (*.txt)|*.txt|ｶﾝﾏ区切りﾌｧｲﾙ (*.csv)|*.csv|HTMLﾌｧｲﾙ "
      "(*.htm;*.html)|*.htm; *.html|すべてのﾌｧｲﾙ (*.*)|*.*||";
  static const ui::DialogTemplate& Template();

  CTakeOffResultDlg();

  // Set by the count before the dialog is shown.
  TakeOffMasterItemArray masters;
  TakeOffMasterItemArray results;
  std::string category;
  std::string drawing_title;  // CP932; empty without a drawing

  // The rows as the list shows them.
  const std::vector<ResultRow>& rows() const { return rows_; }
  // The list's column widths in pixels ("ResultListColumn00"-"05"); the
  // window side shows them and puts back what the user made of them.
  std::vector<int> column_widths;
  // The window's screen rectangle; the window side keeps it current.
  ui::Rect& kept_rect() { return kept_rect_; }
  // The window goes: the column widths and its rectangle go to the
  // settings, however it was closed.
  void DestroyWindow() override;
  // Writes the report to the path by its extension; false (after the
  // message) when nothing was written.
  bool WriteReport(const std::string& utf8_path);
  // The tab text onto the clipboard; false when the clipboard refused.
  bool CopyToClipboard();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  void Fill();
  void OutputFile();

  std::vector<ResultRow> rows_;
  ui::Rect kept_rect_;
};

}  // namespace analysis::takeoff
