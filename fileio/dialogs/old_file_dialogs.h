// The read and write dialogs of the MPP and MPW files: fonts for the read
// texts by colour, paper, scale and direction when a file is opened; colour
// and line-type maps, scale and fitted text widths when one is saved. They
// work on the values of fileio/old_format_dialogs.h and run headless in
// tests; InstallOldFileDialogs makes opening and saving run them.
#pragma once

#include <string>
#include <vector>

#include "fileio/old_format_dialogs.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"
#include "ui/font_combo.h"

namespace fileio {

enum OldFileDialogId : int {
  kMppWriteDialog = 30768,
  kMpwReadDialog = 30769,
  kMpwWriteDialog = 30770,
  kMppReadDialog = 30771,
};

// Control ids of the read dialogs. Font row r has its combo at
// kFontComboFirst + r and its B, I and 0 toggles at the firsts + r; the
// single-byte ("ANK") rows come first, one per file colour, then the
// double-byte ("漢字") rows.
namespace old_read_control {
inline constexpr int kSwatchFirst = 1234;
inline constexpr int kFontComboFirst = 1244;
inline constexpr int kBoldFirst = 1369;
inline constexpr int kItalicFirst = 1389;
inline constexpr int kWidth0First = 1418;
inline constexpr int kPaper = 1488;
inline constexpr int kScale = 157;
inline constexpr int kLandscape = 125;
inline constexpr int kPortrait = 126;
inline constexpr int kAnkKanji = 1330;
}  // namespace old_read_control

namespace old_write_control {
inline constexpr int kDrawingColor = 1323;
inline constexpr int kMppColor = 1326;
inline constexpr int kMpwColor = 1322;
inline constexpr int kDrawingLineType = 1324;
inline constexpr int kMppLineType = 1327;
inline constexpr int kMpwLineType = 1325;
inline constexpr int kScale = 157;
inline constexpr int kLargestLabel = 1477;
inline constexpr int kLargest = 1474;
inline constexpr int kOriginalLabel = 1476;
inline constexpr int kOriginal = 1475;
inline constexpr int kTextWidth = 1328;
}  // namespace old_write_control

// The colours the files know, 1 to 7 (MPP) or 1 to 9 (MPW), as the read
// dialog's swatches show them; black outside.
ui::Rgb OldFileColor(int color);

// "MPP読み込み" (30771) and "MPW読み込み" (30769).
class COldReadDlg : public ui::CCommandDialog {
 public:
  // `fonts` is the application's font list; it must outlive the dialog.
  COldReadDlg(bool mpw, const OldReadDialogValues& values, const std::vector<ui::FontEntry>* fonts);
  // After OK: the rows, the check box, the paper (1 to 16), direction and
  // scale text.
  const OldReadDialogValues& values() const { return values_; }
  int colors() const { return colors_; }
  int rows() const { return 2 * colors_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void ShowRow(int row);

  int colors_;
  OldReadDialogValues values_;
  ui::FontComboLogic font_list_;
  bool showing_ = false;  // the dialog itself sets the toggles
};

// "MPP書き込み" (30768) and "MPW書き込み" (30770).
class COldWriteDlg : public ui::CCommandDialog {
 public:
  COldWriteDlg(bool mpw, const OldWriteDialogValues& values);
  const OldWriteDialogValues& values() const { return values_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void ShowMapped();

  bool mpw_;
  int file_color_id_, file_line_type_id_, file_colors_;
  OldWriteDialogValues values_;
};

class CMppReadDlg : public COldReadDlg {
 public:
  CMppReadDlg(const OldReadDialogValues& values, const std::vector<ui::FontEntry>* fonts)
      : COldReadDlg(false, values, fonts) {}
};
class CMpwReadDlg : public COldReadDlg {
 public:
  CMpwReadDlg(const OldReadDialogValues& values, const std::vector<ui::FontEntry>* fonts)
      : COldReadDlg(true, values, fonts) {}
};
class CMppWriteDlg : public COldWriteDlg {
 public:
  explicit CMppWriteDlg(const OldWriteDialogValues& values) : COldWriteDlg(false, values) {}
};
class CMpwWriteDlg : public COldWriteDlg {
 public:
  explicit CMpwWriteDlg(const OldWriteDialogValues& values) : COldWriteDlg(true, values) {}
};

// Makes opening and saving MPP and MPW files run these dialogs (modal,
// through the dialog kit's runner). `fonts` must outlive the program's run.
void InstallOldFileDialogs(const std::vector<ui::FontEntry>* fonts);

}  // namespace fileio
