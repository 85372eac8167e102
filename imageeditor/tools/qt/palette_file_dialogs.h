// The file dialogs of "ﾊﾟﾚｯﾄの交換(&L)..." and "ﾊﾟﾚｯﾄの保存(&S)...": our own
// (non-native) dialogs, the load dialog with its choice of how the palette
// is applied below the standard controls.
#pragma once

#include <optional>

#include <QtWidgets/QFileDialog>

#include "imageeditor/tools/colour_commands.h"

namespace imageeditor {

class CLoadPalDlg : public QFileDialog {
  Q_OBJECT

 public:
  enum : int { kTemplate = 186, kNearest = 1076, kDiffusion = 1077, kKeepIndices = 1078 };
  // Method and folder from the settings ("PalLoadMethod", "PaletteDirectory").
  CLoadPalDlg(QWidget* parent, const platform::Profile& settings);
  int method() const { return method_; }

 private:
  int method_ = 0;
};

class CSavePalDlg : public QFileDialog {
  Q_OBJECT

 public:
  enum : int { kTemplate = 30760 };
  // Filter ("PalSaveType": 1 text palette, 2 RIFF palette) and folder.
  CSavePalDlg(QWidget* parent, const platform::Profile& settings);
  int filter_index() const;
};

// Run the dialogs; none when cancelled.
std::optional<PaletteFileChoice> AskPaletteLoad(QWidget* parent, const platform::Profile& settings);
std::optional<PaletteFileChoice> AskPaletteSave(QWidget* parent, const platform::Profile& settings);

}  // namespace imageeditor
