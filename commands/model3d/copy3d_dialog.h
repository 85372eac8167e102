// COPY3D's options ("Copy3D" settings) and its tabbed option dialog: one
// page per copy mode (mouse, series, array, rotation), each a template of
// its own found through ui::LoadDialogTemplate when the dialog opens. The
// tab shown when the dialog closes becomes the copy mode; values move
// between the dialog and a page when the page is filled (opened) and taken
// (left, OK, Cancel, closing). "図面" buttons close the dialog to take a
// spacing, an angle, a layer or a group from the drawing.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// The options of COPY3D, in the order of their keys ("bLayerOnce" is read
// only and kept by the command).
struct Copy3DSettings {
  int nMode = 0;
  int bDrag = 1;
  double OffsetX = 0, OffsetY = 0, OffsetZ = 0;
  int bOffset = 1, bOffsetXCheck = 1, bOffsetYCheck = 1, bOffsetZCheck = 1;
  double IncrementOffsetX = 1, IncrementOffsetY = 1, IncrementOffsetZ = 1;
  int nAxis = 2;
  int bRotate = 0;
  double Angle = 0;
  int bRotateCont = 0;
  double IncrementAngle = 1;
  int Number = 1, IncrementN = 1;
  int NumberX = 1, NumberY = 1, NumberZ = 1;
  int bNumXCheck = 1, bNumYCheck = 1, bNumZCheck = 1;
  int IncrementNX = 1, IncrementNY = 1, IncrementNZ = 1;
  int bMagnify = 0;
  double MagnifyX = 1, MagnifyY = 1, MagnifyZ = 1;
  int bMagnifyCont = 0, bMagXCheck = 0, bMagYCheck = 0, bMagZCheck = 0;
  double IncrementMagnifyX = 1, IncrementMagnifyY = 1, IncrementMagnifyZ = 1;
  int GroupChange = 0, GroupNo = 1, GroupContinue = 0, GroupEach = 0, IncrementGroup = 1;
  int LayerChange = 0, LayerNo = 1, LayerContinue = 0, IncrementLayer = 1;

  // The binding of every key to its member, with the defaults.
  std::vector<draw::SettingBinding> Bindings();
  // The spin steps and the mode: what the dialog hands back even when it
  // is cancelled.
  void TakeStepsAndMode(const Copy3DSettings& from);
  // Values read from the settings brought into range: the mode into 0-3
  // (else 0), the axis into 0-4 (else 2), the layer into 1-255 and the
  // group into 0-65,535 (the nearer end), negative counts to 0.
  void Clamp();
};

// Which value a "図面" button asked for.
enum class Copy3DPick { kNone, kOffsetX, kOffsetY, kOffsetZ, kAngle, kLayer, kGroup };

class CCopy3DDlg : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  static constexpr int kTemplateId = 30891;
  static constexpr int kTabs = 1659;
  static constexpr int kMousePage = 30887, kSeriesPage = 30888, kArrayPage = 30889,
                       kRotatePage = 30890;
  static constexpr int kFirstTabText = 43780;
  // Controls shared by the pages.
  static constexpr int kGroupCheck = 176, kGroupNo = 1042, kGroupFree = 190, kGroupPick = 1005,
                       kGroupCont = 188, kGroupEach = 1447;
  // Mouse page and series page.
  static constexpr int kDrag = 104;
  static constexpr int kRotate = 109, kAxisList = 1669, kAngle = 110, kAngleZero = 1260,
                       kAngleSign = 1261, kAngleEval = 1264, kAnglePick = 112, kRotateCont = 115;
  static constexpr int kMagnify = 119, kMagXCheck = 1305, kMagYCheck = 1306, kMagZCheck = 1545,
                       kMagnifyX = 120, kMagnifyY = 121, kMagnifyZ = 123, kMagXCopy = 1258,
                       kMagYCopy = 1259, kMagZCopy = 1541, kMagXOne = 1312, kMagYOne = 1313,
                       kMagZOne = 1314, kMagXSign = 1256, kMagYSign = 1257, kMagZSign = 1543,
                       kMagXEval = 1262, kMagYEval = 1263, kMagZEval = 1544, kMagXPick = 1308,
                       kMagYPick = 1309, kMagZPick = 1546, kMagnifyCont = 124;
  static constexpr int kLayerChange = 172, kLayerNo = 1098, kLayerFree = 186, kLayerPick = 114,
                       kLayerCont = 185;
  // Series and array pages.
  static constexpr int kOffset = 107, kOffXCheck = 1305, kOffYCheck = 1306, kOffZCheck = 1545,
                       kOffsetX = 106, kOffsetY = 108, kOffsetZ = 1538, kOffXCopy = 1258,
                       kOffYCopy = 1259, kOffZCopy = 1541, kOffXZero = 1254, kOffYZero = 1255,
                       kOffZZero = 1542, kOffXSign = 1256, kOffYSign = 1257, kOffZSign = 1543,
                       kOffXEval = 1262, kOffYEval = 1263, kOffZEval = 1544, kOffXPick = 1308,
                       kOffYPick = 1309, kOffZPick = 1546;
  static constexpr int kNumber = 1099, kNumberOne = 1267, kNumberEval = 1271;
  // Array page.
  static constexpr int kNumXCheck = 1313, kNumYCheck = 1314, kNumZCheck = 1315, kNumberX = 1099,
                       kNumberY = 1100, kNumberZ = 1104, kNumXCopy = 1265, kNumYCopy = 1268,
                       kNumZCopy = 1273, kNumXZero = 1266, kNumYZero = 1269, kNumZZero = 1274,
                       kNumXOne = 1267, kNumYOne = 1270, kNumZOne = 1275, kNumXEval = 1271,
                       kNumYEval = 1272, kNumZEval = 1276, kNumXPick = 1310, kNumYPick = 1311,
                       kNumZPick = 1312;
  // Rotation page.
  static constexpr int kAxisX = 1603, kAxisY = 1604, kAxisZ = 1605, kAxisPlane = 1607,
                       kAxisFree = 1606, kRotAngle = 111, kRotAngleSign = 1659,
                       kRotAngleEval = 1660, kRotAnglePick = 115;

  CCopy3DDlg();
  ~CCopy3DDlg() override;

  // Exchanged with the command.
  Copy3DSettings values;
  Copy3DPick pick = Copy3DPick::kNone;
  document::COrvaneDoc* doc = nullptr;
  std::array<std::string, 256> layer_names;  // UTF-8, 1-255 used
  // The templates of the four pages, in tab order.
  std::array<int, 4> page_templates{kMousePage, kSeriesPage, kArrayPage, kRotatePage};

  // Finds the four page templates; false (nothing changed) when one is
  // missing: the dialog must then not be shown.
  bool LoadPages();
  // The page object of a tab (null before the pages are made).
  ui::DialogModel* page(int index);
  // The pick of a page's "図面" button: the dialog closes with OK.
  void PickFromDrawing(Copy3DPick what);

  // ui::PagedDialog
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override { return page(index); }
  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  class Page;
  void FillPage(int index);
  bool TakeFromPage(int index);

  std::array<const ui::DialogTemplate*, 4> loaded_{};
  std::array<std::unique_ptr<Page>, 4> page_objects_;
  ui::PageSwitcher pages_{*this, kTabs};
};

// The templates of the dialog and its four pages.
const std::vector<const ui::DialogTemplate*>& Copy3DDialogTemplates();

}  // namespace commands::model3d
