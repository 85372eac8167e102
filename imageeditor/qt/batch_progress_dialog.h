// The modeless progress window of a batch conversion: the log list and the
// buttons "OK", "中止(&A)" and "ﾛｸﾞの保存(&S)...".
#pragma once

#include <QtWidgets/QDialog>

#include "imageeditor/batch_conversion.h"
#include "platform/settings_store.h"

class QListWidget;
class QPushButton;

namespace imageeditor {

class CBatchProgressDlg : public QDialog, public BatchLog {
  Q_OBJECT

 public:
  CBatchProgressDlg(platform::Profile& settings, QWidget* owner);

  // BatchLog.
  void AddLogLine(const std::string& text) override;
  void SetTitle(const std::string& text) override;
  bool AbortRequested() override;  // lets pending clicks through first
  void Finish() override;

  bool done_pressed() const { return done_; }
  std::vector<std::string> LogLines() const;
  // Asks for a file and writes the log; 200 is reported when it cannot.
  void OnWriteLog();
  // Writes the log to `path` and remembers its folder.
  Status WriteLog(const std::string& path);

  QListWidget* log_list() const { return log_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* abort_button() const { return abort_; }
  QPushButton* save_button() const { return save_; }

 private:
  platform::Profile& settings_;
  QListWidget* log_;
  QPushButton* ok_;
  QPushButton* abort_;
  QPushButton* save_;
  bool done_ = false;
  bool abort_requested_ = false;
};

}  // namespace imageeditor
