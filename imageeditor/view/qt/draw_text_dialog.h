// The text tool's dialog "ﾃｷｽﾄ ﾂｰﾙ" (template 203): a font choice (face,
// style, size, strike-out, underline, sample) with the text to place, its
// alignment, smoothing and whether it becomes a floating selection. Qt's
// own font dialog takes no extra controls, so this is a dialog of its own.
#pragma once

#include <QtWidgets/QDialog>

#include "imageeditor/draw_text_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;

namespace platform {
class Profile;
}

class CDrawTextDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids, kept as the widgets' object names.
  enum : int {
    kFace = 1136, kStyle = 1137, kSize = 1138, kStrikeOut = 1040, kUnderline = 1041,
    kLeft = 1143, kCentre = 1144, kRight = 1145, kAntiAlias = 1146, kFloating = 1213,
    kText = 200, kHelp = 57670,
  };
  enum : int { kTemplate = 203 };

  explicit CDrawTextDlg(const imageeditor::DrawTextSettings& settings, QWidget* parent = nullptr);

  // What the controls hold now (read back after OK or Cancel alike).
  imageeditor::DrawTextSettings settings() const;
  bool strike_out() const;

 private:
  void UpdateSample();

  QFontComboBox* face_;
  QComboBox* style_;
  QComboBox* size_;
  QCheckBox* strike_out_;
  QCheckBox* underline_;
  QLabel* sample_;
  QButtonGroup* alignment_;
  QCheckBox* anti_alias_;
  QCheckBox* floating_;
  QPlainTextEdit* text_;
  int initial_size_ = 24;
};

// The text tool's asking: the dialog filled from section "AddText"; after
// OK all nine values are written back and returned in `chosen`. Cancel
// changes nothing and returns false.
bool AskDrawText(QWidget* parent, platform::Profile& profile,
                 imageeditor::DrawTextSettings* chosen);

// Points shown in the size list for a logical height, and back (96 pixels
// to the inch; the dialog hands back character heights, negative).
int DrawTextPoints(int logical_height);
int DrawTextLogicalHeight(int points);
