// The Qt side of the JWC option sheets: their pages in a tab widget with the
// pictures of colours and line types, and the file dialog of the setting
// files.
#pragma once

#include <filesystem>
#include <functional>

#include <QtGui/QPixmap>

#include "exchange/jwc/jwc_sheets.h"

class QWidget;

namespace exchange::jwc {

// The picture of a line-pattern kind (0 solid, 1-4 the patterns; null for
// others), as the program draws it.
using LinePatternPictureSource = std::function<QPixmap(int pattern_kind)>;

// Puts the sheets' pages in tabs with their pictures: swatches of the JWC
// and drawing colours, and with `line_pictures` the pattern pictures of the
// line-type lists and rows.
void InstallQtJwcSheets(LinePatternPictureSource line_pictures = {});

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
