// The image editor's save-as dialog: the 28 save formats as filters, and a
// strip with the chosen format's sub-types (compression or variant).
#pragma once

#include <string>

#include <QtWidgets/QFileDialog>

#include "platform/settings_store.h"

class QComboBox;

class CFileSaveAsDlg : public QFileDialog {
  Q_OBJECT

 public:
  // `name` is the suggestion; it gets the preselected format's extension.
  CFileSaveAsDlg(platform::Profile& profile, const std::string& name, QWidget* parent = nullptr);

  int format() const { return format_; }  // 1..28
  int sub_type() const;
  void SelectFormat(int number);
  QComboBox* sub_type_list() const { return sub_types_; }
  // After OK: the chosen name with the format's extension (a typed
  // extension of up to three characters stays); the folder, format and
  // sub-type remembered. Empty when cancelled.
  std::string TakeResult(const std::string& chosen);

 private:
  void FillSubTypes();

  platform::Profile* profile_;
  QStringList filters_;
  int format_ = 1;
  QComboBox* sub_types_;
};
