// What the read and write dialogs of the MPP and MPW files show and give
// back, and the interface through which opening and saving runs them. The
// dialogs themselves live with the dialog kit (fileio/dialogs); without them
// installed (tests, quiet runs) opening and saving take the values as they
// were filled in, which are the settings' and the scale choice's own.
#pragma once

#include <array>
#include <string>

#include "fileio/old_native_import.h"

namespace fileio {

// The read dialog ("MPP読み込み" 30771, "MPW読み込み" 30769).
struct OldReadDialogValues {
  std::string file_name;  // name and extension of the file, for the caption
  int ank_kanji = 0;      // "半角英数ｶﾅを全角に変換"
  std::array<OldFontRow, kOldFontRows> fonts{};
  // The paper of the drawing the dialog starts from (0 a custom size), and
  // after OK the paper chosen (1 to 16).
  int paper_type = 0;
  int orientation = 0;  // 0 landscape, 1 portrait
  double paper_width = 420.0, paper_height = 297.0;
  // After OK: the scale denominator typed or chosen ("自動" leaves the scale
  // to the drawing's extents).
  std::string scale_text;
};

// The write dialog ("MPP書き込み" 30768, "MPW書き込み" 30770).
struct OldWriteDialogValues {
  // File colour for each drawing colour 0 to 252 and file line type for
  // each drawing line type 0 to 32.
  std::array<int, 253> colors{};
  std::array<int, 33> line_types{};
  int text_width = 0;  // fit character widths to the lines' lengths
  // File units per drawing unit: the largest that fits and the rounded one
  // proposed.
  double largest = 0.0, rounded = 0.0;
  // The scale of the file the drawing came from (drawing units per file
  // unit), when it has one.
  bool has_original = false;
  double original_scale = 0.0;
  // The scale written (drawing units per file unit) as text; filled with the
  // proposal before the dialog runs.
  std::string scale_text;
};

// The paper the read dialog's list starts at for a drawing of paper type 0
// (custom size): the first standard type (1 to 14) whose long side is smaller
// than the paper's longer side, or whose short side is smaller than its
// shorter side, whichever comes first; type 7 (A6) when neither exists.
// *orientation becomes 0 (landscape) when the width is at least the height.
int PaperTypeForCustomSize(double width, double height, int* orientation);

// The scale text the write dialog proposes: 1 / rounded, or the original
// scale when the drawing came from a file whose scale still fits
// (1 / original not greater than the largest).
std::string ProposedScaleText(const OldWriteDialogValues& values);

// A number of the scale edit: `value` formatted as the dialogs show it.
std::string ScaleText(double value);

class OldFormatDialogs {
 public:
  virtual ~OldFormatDialogs() = default;
  // `mpw` selects the MPW dialog. False on Cancel.
  virtual bool RunRead(bool mpw, OldReadDialogValues* values) = 0;
  virtual bool RunWrite(bool mpw, OldWriteDialogValues* values) = 0;
};

// The dialogs opening and saving run (null: none, the values are taken as
// filled in).
void SetOldFormatDialogs(OldFormatDialogs* dialogs);
OldFormatDialogs* GetOldFormatDialogs();

}  // namespace fileio
