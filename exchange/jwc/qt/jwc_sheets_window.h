// The Qt side of the JWC option sheets: their pages in a tab widget, and the
// file dialog of the setting files.
#pragma once

#include <filesystem>

#include "exchange/jwc/jwc_sheets.h"

class QWidget;

namespace exchange::jwc {

void InstallQtJwcSheets();

// The system's file dialog for setting files ("ini"; saving asks before
// replacing a file).
class QtJwcSettingFileChooser : public JwcSettingFileChooser {
 public:
  explicit QtJwcSettingFileChooser(QWidget* parent) : parent_(parent) {}
  bool ChooseSettingFile(bool for_saving, std::filesystem::path* path) override;

 private:
  QWidget* parent_;
};

}  // namespace exchange::jwc
