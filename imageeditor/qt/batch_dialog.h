// The batch conversion dialog: a multiple-selection open dialog with the
// output type and sub-type, the output folder, a button that selects every
// file of the folder, and a check box that suppresses messages during the run.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>

#include "imageeditor/open_image.h"
#include "platform/settings_store.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPushButton;

namespace imageeditor {

class CBatchDlg : public QDialog {
  Q_OBJECT

 public:
  CBatchDlg(const FormatRegistry& registry, platform::Profile& settings, QWidget* parent = nullptr);

  // Set before the dialog runs.
  void SetFilterIndex(int index);  // 1 for "すべてのﾌｧｲﾙ"
  void SetInitialFolder(const QString& folder);
  void SetOutputFolder(const QString& folder);
  void SetOutputTypeIndex(int zero_based);
  // Opens the format settings on a page (the main frame's routine).
  void SetOptionsHandler(std::function<void(int page)> handler) { options_handler_ = std::move(handler); }

  // Read after the dialog (valid after OK and Cancel alike).
  bool select_all() const { return select_all_; }
  bool suppress_messages() const { return suppress_messages_; }
  int output_type() const { return output_type_; }  // 1 to 28
  int sub_type() const { return sub_type_; }
  const QString& type_key() const { return type_key_; }
  const QString& output_folder() const { return output_folder_; }
  const QString& pattern() const { return pattern_; }
  QStringList selected_files() const;
  int filter_index() const;
  QString current_folder() const;

  // The parts tests drive.
  QComboBox* type_list() const { return type_list_; }
  QComboBox* sub_type_list() const { return sub_type_list_; }
  QPushButton* options_button() const { return options_button_; }
  QLineEdit* output_folder_edit() const { return output_folder_edit_; }
  QFileDialog* file_dialog() const { return file_dialog_; }

  void FillSubTypes();
  void OnSelectAll();
  void OnOptions();
  void OnBrowse();

 protected:
  void done(int result) override;

 private:
  const FormatRegistry& registry_;
  platform::Profile& settings_;
  QFileDialog* file_dialog_;
  QComboBox* type_list_;
  QComboBox* sub_type_list_;
  QPushButton* options_button_;
  QLineEdit* output_folder_edit_;
  QCheckBox* suppress_box_;
  std::function<void(int)> options_handler_;
  bool select_all_ = false;
  bool suppress_messages_ = false;
  int output_type_ = 1;
  int sub_type_ = 0;
  QString type_key_;
  QString output_folder_;
  QString pattern_;
};

}  // namespace imageeditor
