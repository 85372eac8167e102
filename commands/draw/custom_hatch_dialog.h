// The option dialog of CUSHATCH: the pattern files of the pattern folder,
// the pattern's size, angle and spacings, the base point, the group number
// and whether the pieces take the current attributes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "commands/draw/custom_hatch_fill.h"
#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// The pattern files of a folder: the extensions "MPZ", "MPX", "MPW",
// "MPP", "MDL", "DWG", "DXF" in any case, sorted by name.
std::vector<std::string> PatternFilesIn(const std::filesystem::path& folder);

class CCusHatchDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 380;
  static constexpr int kPatternList = 1535;
  static constexpr int kHeightCheck = 1614, kHeight = 1617, kWidthCheck = 1607, kWidth = 1610;
  static constexpr int kRotateCheck = 1600, kRotate = 1603;
  static constexpr int kBasePoint = 1615, kActive = 1609, kOrigin = 1628, kPlot = 1738;
  static constexpr GroupRowIds kGroupRow{1616, 1623, 1625, 0, 1627};
  static constexpr int kUpperCheck = 1592, kUpper = 1595, kUnderCheck = 1570, kUnder = 1577,
                       kLeftCheck = 1569, kLeft = 1576, kRightCheck = 1584, kRight = 1588;
  static constexpr int kPatternMessage = 46511;
  static const ui::DialogTemplate& Template();

  CCusHatchDlg();

  CustomHatchOptions values;
  std::filesystem::path folder;
  std::string file_name;  // full path of the chosen pattern (empty: none)
  document::COrvaneDoc* doc = nullptr;

  const std::vector<std::string>& files() const { return files_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  std::vector<std::string> files_;
};

}  // namespace commands::draw
