// The pages of the leader option dialogs: the shape pages 333 (classic
// leaders, ten start marks with a size and an angle) and 30948 (leader
// figures, twelve marks with two sizes), and the text pages 340 and 30949
// (the figure page has no text layer and adds the frame around the text).
// They are built from the value rows, attribute columns, request buttons
// and ticking of option_page_kit.h.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "commands/annotation/leader_settings.h"
#include "commands/annotation/option_page_kit.h"
#include "commands/annotation/tabbed_option_dialog.h"
#include "ui/picture_button.h"

namespace commands::annotation {

enum LeaderDialogTemplate : int {
  kLeaderDialog = 350,
  kLeaderShapePage = 333,
  kLeaderTextPage = 340,
  kLeaderFigureDialog = 30947,
  kLeaderFigureShapePage = 30948,
  kLeaderFigureTextPage = 30949,
};

// Controls of the leader pages.
enum LeaderPageControl : int {
  kLeaderTabs = 1518,
  // Shape pages.
  kLeaderAngleFlag = 124,
  kLeaderAngle = 111,
  kLeaderPickAngle = 115,
  kLeaderLengthFlag = 125,
  kLeaderLength = 113,
  kLeaderPickLength = 116,
  kLeaderBaseAngleFlag = 1441,
  kLeaderBaseAngle = 119,
  kLeaderPickBaseAngle = 120,
  kLeaderArrowFlag = 1203,
  kLeaderFirstMark = 1519,
  kLeaderArrowLength = 114,
  kLeaderArrowLengthEval = 1267,
  kLeaderPickArrowLength = 118,
  kLeaderArrowAngle = 112,
  kLeaderArrowAngleEval = 1266,
  kLeaderPickArrowAngle = 117,
  kLeaderArrowSize1 = 2026,
  kLeaderArrowSize1Eval = 2030,
  kLeaderPickArrowSize1 = 2032,
  kLeaderArrowSize2 = 2027,
  kLeaderArrowSize2Eval = 2031,
  kLeaderPickArrowSize2 = 2033,
  kLeaderGroup = 1042,
  kLeaderGroupNo = 1043,
  kLeaderFreeGroup = 190,
  kLeaderPickGroup = 1005,
  kLeaderGroupCont = 188,
  kLeaderPlotsize = 1440,
  kLeaderAtribL = 1268,
  kLeaderLineLayer = 1090,
  kLeaderLineFreeLayer = 1448,
  kLeaderLineColor = 176,
  kLeaderLineType = 177,
  kLeaderLineWidth = 1732,
  kLeaderListLineAttr = 1450,
  kLeaderPickLineAttr = 1100,
  // Text pages.
  kLeaderText = 1070,
  kLeaderTextFlag = 119,
  kLeaderPickText = 1079,
  kLeaderTextFile = 1073,
  kLeaderTemplate = 1071,
  kLeaderAddTemplate = 1265,
  kLeaderOffsetFlag = 107,
  kLeaderOffset = 1037,
  kLeaderPickOffset = 111,
  kLeaderRiseFlag = 1267,
  kLeaderRise = 1036,
  kLeaderPickRise = 1178,
  kLeaderTextAngleFlag = 3019,
  kLeaderTextAngle = 112,
  kLeaderTextPickAngle = 3026,
  kLeaderTextBaseAngleFlag = 3020,
  kLeaderTextBaseAngle = 120,
  kLeaderTextPickBaseAngle = 121,
  kLeaderOnLine = 1206,
  kLeaderBesideLine = 126,
  kLeaderXOrigin = 2030,
  kLeaderYOrigin = 2028,
  kLeaderAtribT = 1266,
  kLeaderTextLayer = 173,
  kLeaderTextFreeLayer = 1446,
  kLeaderTextColor = 175,
  kLeaderTextWidth = 1734,
  kLeaderListTextAttr = 1445,
  kLeaderPickTextAttr = 1102,
  kLeaderNoFrame = 1207,
  kLeaderRectFrame = 1208,
  kLeaderEllipseFrame = 1209,
  kLeaderMagnify = 1045,
};

// The filter of the text-file chooser.
inline constexpr int kLeaderTextFileFilter = 43288;

// The page templates 333, 340, 30948, 30949.
const ui::DialogTemplate& LeaderPageTemplate(int id);

// The mark pictures (20 x 20) of both shape pages, by bitmap id.
void RegisterLeaderMarkPictures();
// The bitmap of mark `shape` of a mode; 0 outside the mode's marks.
int LeaderMarkBitmap(int mode, int shape);

// A page of a leader dialog: its copy of the option record and its
// requests (all clear when the page object is made).
class LeaderPage : public OptionPage {
 public:
  LeaderPage(int template_id, int mode);
  const int mode;
  LeaderSettings values;
  LeaderRequests requests;
  // The attribute boxes (made when the page opens).
  const layer::AttributeBoxes* attribute_boxes() const { return boxes_.get(); }
  // The ids of the page's attribute boxes, known before it opens.
  layer::AttributeBoxIds attribute_box_ids() const;

 protected:
  // A real field: an empty text reads as `empty`, a text that is not a
  // finite number is refused with the framework's message.
  bool ExchangeReal(bool save, int id, double* value, double empty = 0.0);
  void OpenAttributeColumn(const AttributeColumn& column, const AttributeColumnValues& values);
  void OnLeaveControl(int id) override;

  std::unique_ptr<layer::AttributeBoxes> boxes_;
  // 1 once the page has written its fields; ticking waits for it.
  int m_bFilled = 0;
};

// The shape page of both dialogs.
class LeaderShapePage : public LeaderPage {
 public:
  explicit LeaderShapePage(int mode);
  std::array<ui::CPictureButton, kLastFigureMark + 1> m_MarkButtons;
  // The button held down (1-based: the mark shape + 1) and the one before.
  int SelectedMark = 1;
  int PreviousMark = 0;
  // The mark buttons show their pictures (false: plain disabled buttons).
  bool m_bMarkPictures = true;
  int mark_count() const { return mode == kFigureLeaderMode ? kLastFigureMark + 1 : kLastClassicMark + 1; }

  // Holds button k (1-based) down and releases the one held before.
  void SelectMark(int k);
  void UpdateArrowControls();
  void UpdateMarkControls();
  bool SaveValues() override;

 protected:
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  std::span<const ValueRow> Rows() const;
  AttributeColumnValues ColumnValues();
};

class CLeaderShapePage : public LeaderShapePage {
 public:
  CLeaderShapePage() : LeaderShapePage(kClassicLeaderMode) {}
};
class CLeaderFigureShapePage : public LeaderShapePage {
 public:
  CLeaderFigureShapePage() : LeaderShapePage(kFigureLeaderMode) {}
};

// The text page of both dialogs.
class LeaderTextPage : public LeaderPage {
 public:
  explicit LeaderTextPage(int mode);

  void UpdateTextControls();
  void UpdateOriginControls();
  void UpdateFrameControls();
  void OnTemplateButton();
  void OnTextFileButton();
  // Reads a text file into Text in blocks of 256 bytes, up to its first
  // zero byte; `reads` counts the reads made. A file that cannot be opened
  // keeps the text, beeps and says so; false then.
  bool LoadTextFromFile(const std::string& path, int* reads = nullptr);
  // The parts of the edit's text before and after its selection (CP932).
  void SplitAtSelection(std::string* prefix, std::string* suffix) const;
  bool SaveValues() override;

 protected:
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  AttributeColumnValues ColumnValues();
  // The text edit shows Text with all of it selected, and takes the focus.
  void ShowText(bool select_all);
  // Runs a modal chooser with the main frame disabled.
  template <typename Run>
  auto WithFrameDisabled(Run run);
};

class CLeaderTextPage : public LeaderTextPage {
 public:
  CLeaderTextPage() : LeaderTextPage(kClassicLeaderMode) {}
};
class CLeaderFigureTextPage : public LeaderTextPage {
 public:
  CLeaderFigureTextPage() : LeaderTextPage(kFigureLeaderMode) {}
};

}  // namespace commands::annotation
