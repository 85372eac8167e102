// The dialogs of CUSHATCH: the option dialog 380 (the pattern files of the
// pattern folder with a preview of the chosen one, its size and comment,
// the size, angle, spacing, base-point, group and attribute options, a
// pattern taken from any drawing file, another folder, compact and full
// layouts) and dialog 379, which previews one drawing file before it is
// taken as the pattern.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/draw/custom_hatch_fill.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/pattern_preview.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// The pattern files of a folder: the extensions "MPZ", "MPX", "MPW",
// "MPP", "MDL", "DWG", "DXF" in any case, sorted by name.
std::vector<std::string> PatternFilesIn(const std::filesystem::path& folder);

// The file type index (1 "MPZ" ... 7 "DXF") of the first of these that the
// upper-cased extension of `path` contains; 0 for none.
int PatternFileTypeOf(const std::filesystem::path& path);

// The choosers of dialog 380; the window layer installs real ones, tests
// script them. Each returns false when cancelled.
class PatternChoosers {
 public:
  virtual ~PatternChoosers() = default;
  // The drawing-file open dialog that shows comments, started in `folder`
  // with the file type `filter_index` (1-7).
  virtual bool ChooseDrawingFile(const std::filesystem::path& folder, int filter_index,
                                 std::filesystem::path* chosen) {
    return false;
  }
  // Any folder, started in `start`.
  virtual bool ChooseFolder(const std::filesystem::path& start, std::filesystem::path* chosen) {
    return false;
  }
};
// Null puts back the choosers that choose nothing.
void SetPatternChoosers(PatternChoosers* choosers);

// A dialog with a pattern preview: the window layer paints `preview` and
// repaints when told.
class PatternPreviewSource {
 public:
  virtual ~PatternPreviewSource() = default;
  const PatternPreview& preview() const { return preview_; }
  std::function<void()> on_preview_changed;

 protected:
  void PreviewChanged() {
    if (on_preview_changed) on_preview_changed();
  }
  PatternPreview preview_;
};

// Which value a "図面" button asked to measure in the drawing.
enum class CusHatchPick { kNone, kLeft, kRight, kUpper, kUnder, kGroup, kAngle, kHeight, kWidth };

// 379 "カスタムハッチファイルの読込", run modal.
class CCusHatchFileDlg : public ui::DialogModel, public PatternPreviewSource {
 public:
  static constexpr int kTemplateId = 379;
  static constexpr int kPreview = 1531, kFileName = 1530, kHeightText = 1586, kWidthText = 1575,
                       kCommentText = 1623;
  static const ui::DialogTemplate& Template();

  CCusHatchFileDlg();

  std::filesystem::path path;
  int ok = 0;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

// 380 "カスタムハッチ".
class CCusHatchDlg : public ui::CCommandDialog, public PatternPreviewSource {
 public:
  static constexpr int kTemplateId = 380;
  static constexpr int kPatternList = 1535, kPreview = 1549, kCommentText = 1622,
                       kHeightText = 1586, kWidthText = 1575;
  static constexpr int kHeightCheck = 1614, kHeightCopy = 1621, kHeight = 1617, kHeightEval = 1619,
                       kHeightPick = 1620;
  static constexpr int kWidthCheck = 1607, kWidthCopy = 1608, kWidth = 1610, kWidthEval = 1612,
                       kWidthPick = 1613;
  static constexpr int kRotateCheck = 1600, kRotateSign = 1602, kRotateZero = 1601,
                       kRotate = 1603, kRotateEval = 1605, kRotatePick = 1606;
  static constexpr int kPrimitive = 1645, kBasePoint = 1615, kActive = 1609, kOrigin = 1628,
                       kPlot = 1738;
  static constexpr GroupRowIds kGroupRow{1616, 1623, 1625, 1626, 1627};
  static constexpr int kSpacingFrame = 1630;
  static constexpr OffsetRowIds kUpperRow{1592, 1593, 1594, 0, 1595, 1597, 1598};
  static constexpr OffsetRowIds kUnderRow{1570, 1572, 1574, 0, 1577, 1581, 1583};
  static constexpr OffsetRowIds kLeftRow{1569, 1571, 1573, 0, 1576, 1580, 1582};
  static constexpr OffsetRowIds kRightRow{1584, 1585, 1587, 0, 1588, 1590, 1591};
  static constexpr int kUpperCheck = kUpperRow.check, kUpper = kUpperRow.field,
                       kUnderCheck = kUnderRow.check, kUnder = kUnderRow.field,
                       kLeftCheck = kLeftRow.check, kLeft = kLeftRow.field,
                       kRightCheck = kRightRow.check, kRight = kRightRow.field;
  static constexpr int kFromFile = 1542, kFolder = 1599, kLayoutButton = 1003, kSeparator = 1629;
  static constexpr int kCaptionFull = 52150, kCaptionCompact = 52151;
  static constexpr int kPatternMessage = kPatternReadMessage;
  static constexpr const char* kSection = "CusHatch";
  static const ui::DialogTemplate& Template();

  CCusHatchDlg();

  CustomHatchOptions values;
  std::string file_name;  // full path of the chosen pattern (empty: none)
  document::COrvaneDoc* doc = nullptr;
  int free_mode = 1;
  CusHatchPick pick = CusHatchPick::kNone;
  // Spin steps of left, right, lower, upper, angle, width, height.
  std::array<double, 7> steps{1, 1, 1, 1, 1, 1, 1};
  int group_step = 1;

  const std::vector<std::string>& files() const { return files_; }
  const std::filesystem::path& folder() const { return folder_; }
  int file_type() const { return file_type_; }
  bool compact() const { return compact_ != 0; }
  bool outside_file() const { return outside_file_ != 0; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // Fills the list from the folder and chooses the entry of the pattern's
  // name; false (and no pattern) when the folder has none.
  bool RefreshList();
  // Loads the pattern into the preview and shows its texts.
  bool LoadIntoPreview();
  void ShowPatternTexts();
  void PatternChosen();
  void TakeFromFile();
  void ChooseFolder();
  void ApplyLayout();

  std::vector<std::string> files_;
  std::filesystem::path folder_;
  std::string opening_path_;
  int list_index_ = -1;
  int outside_file_ = 0;
  int file_type_ = 1;
  int compact_ = 1;
};

}  // namespace commands::draw
