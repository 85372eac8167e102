// The option dialogs of the grid-line command on the tabbed frame: dialog
// 193 "通り心" (line style) and dialog 30950 "通り心（寸法線図形）" (figure
// style), each with a size page (421, 30951) and an attribute page (422,
// 30952). Each dialog holds a copy of the command's options and the
// take-from-drawing requests its pages raise, and checks the values before
// it accepts OK.
#pragma once

#include <memory>
#include <vector>

#include "commands/annotation/option_page_kit.h"
#include "commands/annotation/tabbed_option_dialog.h"
#include "commands/arch/street_settings.h"

namespace commands::arch {

enum StreetDialogTemplate : int {
  kStreetDialog = 193,
  kStreetSizePage = 421,
  kStreetAttrPage = 422,
  kStreetFigureDialog = 30950,
  kStreetFigureSizePage = 30951,
  kStreetFigureAttrPage = 30952,
};

enum StreetPageControl : int {
  // Size pages.
  kSpanX = 1025,
  kSpanY = 1026,
  kXNum = 1027,
  kYNum = 1028,
  kXNumCopy = 1258,
  kYNumCopy = 1259,
  kXNumEval = 1262,
  kYNumEval = 1263,
  kRadius = 1034,
  kRadiusZero = 1442,
  kRadiusEval = 1264,
  kRise = 1036,
  kRiseZero = 1443,
  kRiseSign = 1444,
  kRiseEval = 1271,
  kPickRise = 1178,
  kPitchFlag = 1445,
  kPitch = 1219,
  kPitchZero = 1446,
  kPitchEval = 1447,
  kPickPitch = 1217,
  kMagnifyFlag = 1475,
  kMagnify = 1045,
  kMagnifyEval = 1474,
  kMPaint = 1441,
  kMWhite = 1448,
  kPlotsize = 1440,
  kNoAssociate = 1671,
  kFreeTextPos = 1678,
  kTop = 1020,
  kRight = 1022,
  kBottom = 1023,
  kLeft = 1021,
  kTypeX = 1019,
  kTypeLetterX = 1012,
  kTypeNumberX = 1013,
  kTypeNone = 1015,
  // Attribute pages.
  kComma = 1030,
  kMarume = 1024,
  kZero = 1540,
  kDecimal = 1000,
  kDecimalZero = 1257,
  kDecimalSign = 1267,
  kUnit = 1033,
};

// The attribute rows: check box, layer (-1 none), "*", colour, width,
// "図形から" and list button, by group (L, P, T, C).
struct StreetAttributeRow {
  int check, layer, layer_free, color, width, pick, list;
};
inline constexpr StreetAttributeRow kStreetAttributeRows[4] = {
    {1570, 1090, 1448, 176, 1730, 1100, 1450},
    {1571, 1038, 1447, 174, 1731, 1101, 1449},
    {1572, 173, 1446, 175, 1734, 1102, 1445},
    {1754, -1, -1, 1758, 1764, 1756, 1755},
};

// The templates of both dialogs and their four pages.
const std::vector<const ui::DialogTemplate*>& StreetDialogTemplates();

// A page of a grid-line dialog: its copy of the options and its requests.
class StreetPage : public annotation::OptionPage {
 public:
  StreetPage(int template_id, int mode);
  const int mode;
  StreetSettings values;
  StreetRequests requests;

 protected:
  bool ExchangeReal(bool save, int id, double* value, double empty = 0.0);
  // 1 once the page has written its fields.
  int m_bFilled = 0;
};

class StreetSizePage : public StreetPage {
 public:
  explicit StreetSizePage(int mode);
  bool SaveValues() override;
  // The span fields take no input method while "Auto FEP Activate" is on.
  bool InputMethodAllowed(int id) const override;

 protected:
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

class StreetAttrPage : public StreetPage {
 public:
  explicit StreetAttrPage(int mode);
  bool SaveValues() override;
  const layer::AttributeBoxes* boxes(int group) const { return boxes_[group].get(); }

 protected:
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  annotation::AttributeColumnValues GroupValues(int group);
  int groups() const { return mode == kStreetFigureStyle ? 4 : 3; }
  std::unique_ptr<layer::AttributeBoxes> boxes_[4];
};

class StreetDialogBase : public annotation::CTabbedOptionDlg {
 public:
  explicit StreetDialogBase(int mode);
  const int mode;
  StreetSettings values;
  StreetRequests requests;

 protected:
  std::unique_ptr<annotation::OptionPage> MakePage(int index) override;
  void CopyToPage(int index, annotation::OptionPage& page) override;
  void CopyFromPage(int index, const annotation::OptionPage& page) override;
  bool TakeRequests() override;
  int Validate() const override;
};

class CStreetDlg : public StreetDialogBase {
 public:
  CStreetDlg() : StreetDialogBase(kStreetLineStyle) {}
};
class CStreetFigureDlg : public StreetDialogBase {
 public:
  CStreetFigureDlg() : StreetDialogBase(kStreetFigureStyle) {}
};

}  // namespace commands::arch
