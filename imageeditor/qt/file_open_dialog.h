// The image editor's open dialog: every format of the registry as a filter,
// the size and colours of the file under the cursor, and "参照(&B)", which
// ends the dialog with its folder for the thumbnail browser.
#pragma once

#include <QtWidgets/QFileDialog>

#include "imageeditor/open_image.h"
#include "platform/settings_store.h"

class QLabel;
class QPushButton;

class CFileOpenDlg : public QFileDialog {
  Q_OBJECT

 public:
  CFileOpenDlg(const imageeditor::FormatRegistry& registry, platform::Profile& profile,
               QWidget* parent = nullptr);

  // After OK: the folder and filter are remembered and the open entry
  // number (filter index - 1) returned; -1 when cancelled.
  int TakeResult();
  bool browse() const { return browse_; }
  QString chosen_path() const;
  int filter_index() const;  // 1 all files, n + 1 registry entry n
  void OnFileNameChange(const QString& path);
  QString size_text() const;
  QString colour_text() const;
  QPushButton* detail_button() const { return detail_; }

 private:
  const imageeditor::FormatRegistry* registry_;
  platform::Profile* profile_;
  QStringList filters_;
  bool browse_ = false;
  QLabel* size_;
  QLabel* colours_;
  QPushButton* detail_;
};
