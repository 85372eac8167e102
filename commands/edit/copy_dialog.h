// COPY's options ("Copy" settings) and its tabbed option dialog: one page
// per copy mode (drag, series, array, rotate). The tab shown when the
// dialog is confirmed becomes the copy mode; values edited on one page
// survive switching to another and back. "図面" buttons close the dialog to
// take a distance, an angle, a layer or a group from the drawing.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "commands/draw/draw_kit.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The options of COPY, in the order of their keys.
struct CopySettings {
  int nMode = 0;
  int bDrag = 1, bClipRect = 0, bClipPoly = 0;
  double OffsetX = 0, OffsetY = 0;
  int bOffset = 1, bOffsetXCheck = 1, bOffsetYCheck = 1;
  double IncrementOffsetX = 1, IncrementOffsetY = 1;
  int bRotate = 0;
  double Angle = 0;
  int bRotateCont = 0;
  double IncrementAngle = 1;
  int Number = 1, IncrementN = 1;
  int NumberX = 1, NumberY = 1, bNumXCheck = 1, bNumYCheck = 1, IncrementNX = 1, IncrementNY = 1;
  int bMagnify = 0;
  double MagnifyX = 1, MagnifyY = 1;
  int bMagnifyCont = 0, bMagXCheck = 0, bMagYCheck = 0;
  double IncrementMagnifyX = 1, IncrementMagnifyY = 1;
  int GroupChange = 0, GroupNo = 1, GroupContinue = 0, GroupEach = 0, IncrementGroup = 1;
  int LayerChange = 0, LayerNo = 1, LayerContinue = 0, IncrementLayer = 1;
  int bFDAngle2Point = 0;

  bool clip() const { return bClipRect != 0 || bClipPoly != 0; }
  // The binding of every key to its member, with the defaults.
  std::vector<draw::SettingBinding> Bindings();
  // Brings values read from the settings or typed into range: the mode
  // into 0-3 (else 0), the layer into 1-255 and the group into 0-65,535
  // (the nearer end), negative counts to 0.
  void Clamp();
};

// Which value a "図面" button asked for.
enum class CopyPick { kNone, kDistanceX, kDistanceY, kAngle, kLayer, kGroup };

class CCopyDlg : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  static constexpr int kTemplateId = 30892;
  static constexpr int kTabs = 1659;
  static constexpr int kMousePage = 30893, kSeriesPage = 30894, kArrayPage = 30895,
                       kRotatePage = 30896;
  static constexpr int kFirstTabText = 45055;
  // Controls of the pages.
  static constexpr int kDrag = 104, kClipRect = 105, kClipPoly = 111, kClipPolyRotate = 112;
  static constexpr int kGroupCheck = 176, kGroupNo = 1042, kGroupFree = 190, kGroupPick = 1005,
                       kGroupCont = 188, kGroupEach = 1447;
  // Page 30893.
  static constexpr int kRotate = 109, kAngle = 110, kAngleZero = 1260, kAngleSign = 1261,
                       kAngleEval = 1264, kAnglePick = 112, kRotateCont = 115;
  static constexpr int kMagnify = 119, kMagX = 1305, kMagXCopy = 1258, kMagXOne = 1312,
                       kMagXSign = 1256, kMagXEval = 1262, kMagnifyX = 120, kMagnifyCont = 124;
  static constexpr int kMagY = 1306, kMagYCopy = 1259, kMagYOne = 1313, kMagYSign = 1257,
                       kMagYEval = 1263, kMagnifyY = 121;
  static constexpr int kLayerChange = 172, kLayerNo = 1098, kLayerFree = 186, kLayerPick = 114,
                       kLayerCont = 185;
  // Pages 30894 and 30895.
  static constexpr int kOffset = 107, kOffsetXCheck = 1305, kOffXCopy = 1258, kOffXZero = 1254,
                       kOffXSign = 1256, kOffsetX = 106, kOffXEval = 1262, kOffXPick = 1308;
  static constexpr int kOffsetYCheck = 1306, kOffYCopy = 1259, kOffYZero = 1255,
                       kOffYSign = 1257, kOffsetY = 108, kOffYEval = 1263, kOffYPick = 1309;
  static constexpr int kNumber = 1099, kNumberOne = 1267, kNumberEval = 1271;
  static constexpr int kNumXCheck = 1313, kNumXCopy = 1265, kNumXZero = 1266, kNumXOne = 1267,
                       kNumXEval = 1271, kNumberX = 1099;
  static constexpr int kNumYCheck = 1314, kNumYCopy = 1268, kNumYZero = 1269, kNumYOne = 1270,
                       kNumYEval = 1272, kNumberY = 1100;
  // Page 30896.
  static constexpr int kRotAngleSign = 1659, kRotAngleEval = 1660, kRotAngle = 111,
                       kRotAnglePick = 115;

  CCopyDlg();
  ~CCopyDlg() override;

  // Exchanged with the command.
  CopySettings values;
  CopyPick pick = CopyPick::kNone;
  document::COrvaneDoc* doc = nullptr;
  std::array<std::string, 256> layer_names;  // UTF-8, 1-255 used

  ui::DialogModel& page(int index);
  // The pick of a page's "図面" button: the dialog closes with OK.
  void PickFromDrawing(CopyPick what);

  // ui::PagedDialog
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override {
    return index >= 0 && index < 4 ? &page(index) : nullptr;
  }
  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  class Page;
  void EnterPage(int index);
  bool LeavePage(int index);

  std::array<std::unique_ptr<Page>, 4> pages_objects_;
  ui::PageSwitcher pages_{*this, kTabs};
};

}  // namespace commands::edit
