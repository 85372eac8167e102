/*
 * Runs the window of counted rows. Opening it reads the column widths and place from the settings
 * and turns the results into text rows, and the copy and report commands both work from those
 * rows, not from the results. Drawing the table and closing end the window as OK and Cancel, which
 * leaves what follows to the code that opened it. Widths and place go back to the settings when
 * the window is destroyed. The file dialogs are reached through one shared pointer that may be
 * null.
 */
#include "analysis/takeoff/takeoff_result_dialog.h"

#include <filesystem>

#include "analysis/takeoff/takeoff_settings.h"
#include "command/command_app.h"
#include "platform/clipboard.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace analysis::takeoff {

namespace {

// Held without ownership, so the installer must keep the object alive or set null before it goes.
TakeOffFileDialogs* g_file_dialogs = nullptr;

}  // namespace

TakeOffFileDialogs* TheTakeOffFileDialogs() { return g_file_dialogs; }
void SetTakeOffFileDialogs(TakeOffFileDialogs* dialogs) { g_file_dialogs = dialogs; }

std::string FolderOfPath(const std::string& path) {
  // "plans/r.txt" gives "plans/", and a bare "r.txt" gives an empty text.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const ui::DialogTemplate& CTakeOffResultDlg::Template() {
  using K = ui::ControlKind;
  // Built once at the first call, so the returned reference stays valid for every later dialog.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "数量集計表";
    t.controls = {
        {K::Button, kDrawTable, "表作図(&T)", "一覧表を図面内に作図する"},
        {K::Button, kFileOutput, "ファイル出力(&E)...", "CSV,HTML,XLSﾌｧｲﾙなどへ出力する",
         ui::kControlSameRow},
        {K::Button, kCopy, "クリップボードにコピー(&C)",
         "選択範囲をコピーしてクリップボードに保存", ui::kControlSameRow},
        {K::Button, kClose, "閉じる(&C)", "集計マスター管理を閉じる", ui::kControlSameRow},
        // The six-column list is drawn by the window side.
        {K::Picture, kList, "", "ID, 分類, 名前, 種別, 単位, 集計値", 0, 80, 16},
    };
    return t;
  }();
  return t;
}

// window_rect points into this object, so what is written through it is what DestroyWindow saves.
CTakeOffResultDlg::CTakeOffResultDlg() : ui::CCommandDialog(Template()) { window_rect = &kept_rect_; }

void CTakeOffResultDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  // The defaults come first because the loader takes the number of columns from the vector and
  // keeps its value where nothing is stored.
  column_widths = {50, 150, 200, 50, 50, 80};
  LoadColumnWidths("ResultListColumn", &column_widths);
  LoadWindowRect("ResultDialog", &kept_rect_);
  Fill();
}

void CTakeOffResultDlg::DestroyWindow() {
  // Asked before the base call ends the window; a repeated call then saves nothing.
  const bool had_window = window_exists();
  // Hiding the window lets the window side put back the widths and place.
  ui::CCommandDialog::DestroyWindow();
  if (!had_window) return;
  SaveColumnWidths("ResultListColumn", column_widths);
  if (!kept_rect_.IsEmpty()) SaveWindowRect("ResultDialog", kept_rect_);
}

void CTakeOffResultDlg::Fill() { rows_ = ResultRows(results); }

void CTakeOffResultDlg::OnCommand(int id) {
  switch (id) {
    case kDrawTable: OnOK(); return;
    case kClose: OnCancel(); return;
    case kFileOutput: OutputFile(); return;
    case kCopy: CopyToClipboard(); return;
    default: ui::CCommandDialog::OnCommand(id);
  }
}

bool CTakeOffResultDlg::CopyToClipboard() {
  return platform::WriteClipboardText(ResultTabText(rows_));
}

bool CTakeOffResultDlg::WriteReport(const std::string& utf8_path) {
  const std::filesystem::path path(utf8_path);
  switch (WriteResultReport(path, rows_, drawing_title)) {
    case ReportWrite::Ok: return true;
    case ReportWrite::NotWritten: return false;
    case ReportWrite::Excel:
      platform::UserServices().MessageBox("Microsoft Excelのファイルに書き出せるかな？", "",
                                          platform::kMbOk);
      return false;
    case ReportWrite::Failed:
      platform::UserServices().MessageBox(
          "ファイル " + utf8_path + " を書き込めませんでした.", "",
          platform::kMbOk | platform::kMbIconExclamation);
      return false;
  }
  return false;
}

void CTakeOffResultDlg::OutputFile() {
  TakeOffFileDialogs* dialogs = TheTakeOffFileDialogs();
  platform::Profile* settings = TakeOffSettings();
  std::string folder = settings ? settings->GetString(kTakeOffSection, "SavePath", "") : "";
  std::string path;
  if (!dialogs || !dialogs->ChooseSaveFile(kReportFilter, "txt", folder, &path)) return;
  WriteReport(path);
  // The folder is remembered even when the write failed. A cancelled choice has already returned
  // and leaves the setting alone.
  if (settings) settings->WriteString(kTakeOffSection, "SavePath", FolderOfPath(path));
}

}  // namespace analysis::takeoff
