/*
 * Builds the shape and text pages of the leader options, each in a classic and a figure form, and
 * moves LeaderSettings between its fields and the controls. The mode of a page picks its template,
 * mark rows and attribute column. The row tables drive template building, filling and saving, so
 * their order is shared by all three. OnInitDialog fills the controls with m_bFilled at 0, which
 * tells the change handlers that no user is typing, and SaveValues reads them back. Buttons a page
 * does not serve itself go through its requests. The pictures on the mark buttons are drawn here
 * too.
 */
#include "commands/annotation/leader_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "commands/draw/option_dialog.h"
#include "commands/text/text_editor_dialog.h"
#include "platform/cp932.h"
#include "platform/user_services.h"
#include "text/dialogs/text_templates.h"
#include "ui/command_dialog.h"
#include "ui/picture.h"
#include "ui/spin.h"

namespace commands::annotation {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using S = LeaderSettings;
using R = LeaderRequests;
constexpr unsigned kRow = ui::kControlSameRow;
constexpr int kLengthTemplates = 1, kAngleTemplates = 2;

constexpr draw::GroupRowIds kGroupRow{kLeaderGroup, kLeaderGroupNo, kLeaderFreeGroup,
                                      kLeaderPickGroup, kLeaderGroupCont};

// ----- Shape pages
// The angle, length and rotation rows, then the two mark rows.
constexpr ValueRow kClassicShapeRows[] = {
    {kLeaderAngleFlag, "引出角度(&A)", 1258, 1263, kLeaderAngle, 1262, kLeaderPickAngle, kAngleTemplates, false},
    {kLeaderLengthFlag, "水平線長さ(&H)", 1259, 0, kLeaderLength, 1264, kLeaderPickLength, kLengthTemplates, true},
    {kLeaderBaseAngleFlag, "回転角度(&D)", 1731, 1734, kLeaderBaseAngle, 1730, kLeaderPickBaseAngle, kAngleTemplates, false},
    {-1, "ｻｲｽﾞ(&I)", 0, 0, kLeaderArrowLength, kLeaderArrowLengthEval, kLeaderPickArrowLength, kLengthTemplates, true},
    {-1, "角度(&K)", 0, 0, kLeaderArrowAngle, kLeaderArrowAngleEval, kLeaderPickArrowAngle, kAngleTemplates, true},
};
// Has the same order as the classic table, but the last two rows hold two lengths, ArrowSize1 and
// ArrowSize2, instead of a length and an angle. Rows with -1 in the first place have no switch of
// their own; the arrow switch governs them.
constexpr ValueRow kFigureShapeRows[] = {
    {kLeaderAngleFlag, "引出角度(&A)", 1258, 1263, kLeaderAngle, 1262, kLeaderPickAngle, kAngleTemplates, false},
    {kLeaderLengthFlag, "水平線長さ(&H)", 1259, 0, kLeaderLength, 1264, kLeaderPickLength, kLengthTemplates, true},
    {kLeaderBaseAngleFlag, "回転角角度(&D)", 1731, 1734, kLeaderBaseAngle, 1730, kLeaderPickBaseAngle, kAngleTemplates, false},
    {-1, "ｻｲｽﾞ1(&I)", 0, 0, kLeaderArrowSize1, kLeaderArrowSize1Eval, kLeaderPickArrowSize1, kLengthTemplates, true},
    {-1, "ｻｲｽﾞ2(&K)", 0, 0, kLeaderArrowSize2, kLeaderArrowSize2Eval, kLeaderPickArrowSize2, kLengthTemplates, true},
};
// Index of the first of the two mark rows. ShapeTemplate splits the tables here, and ExchangeData
// and the enabling code address the mark rows as this index and the next, so a row added before
// them must move this number.
constexpr int kFirstMarkRow = 3;

// Ties each button to the request member it stands for. The table covers both forms of the page,
// so it names the buttons of the classic and the figure mark rows together.
constexpr RequestButton<R> kShapeRequests[] = {
    {kLeaderPickAngle, &R::PickAngle},
    {kLeaderPickLength, &R::PickLength},
    {kLeaderPickBaseAngle, &R::PickBaseAngle},
    {kLeaderPickArrowLength, &R::PickArrowLength},
    {kLeaderPickArrowAngle, &R::PickArrowAngle},
    {kLeaderPickArrowSize1, &R::PickArrowSize1},
    {kLeaderPickArrowSize2, &R::PickArrowSize2},
    {kLeaderPickLineAttr, &R::PickLineAttr},
    {kLeaderPickGroup, &R::PickGroup},
    {kLeaderListLineAttr, &R::ListLineAttr},
};

// Pairs each field with the switch it belongs to, for TickOnUserEdit in OnControlChanged.
constexpr TickRule kShapeTicks[] = {
    {kLeaderAngle, kLeaderAngleFlag},       {kLeaderLength, kLeaderLengthFlag},
    {kLeaderBaseAngle, kLeaderBaseAngleFlag}, {kLeaderGroupNo, kLeaderGroup},
    {kLeaderGroupCont, kLeaderGroup, true},
};

const AttributeColumn kLineColumn = {
    kLeaderAtribL, "線分属性(&B)", kLeaderListLineAttr, kLeaderPickLineAttr,
    ColumnBoxes(kLeaderLineLayer, kLeaderLineFreeLayer, kLeaderLineColor, kLeaderLineType, kLeaderLineWidth)};

// Lays out the page in order: the general rows, the mark group with its pictures and its own two
// rows, then group, paper size and line attributes. Controls marked kRow continue the row of the
// control before them.
ui::DialogTemplate ShapeTemplate(int id) {
  const bool figure = id == kLeaderFigureShapePage;
  const std::span<const ValueRow> rows = figure ? std::span<const ValueRow>(kFigureShapeRows)
                                                : std::span<const ValueRow>(kClassicShapeRows);
  ui::DialogTemplate t{id, "図形", {}};
  auto& c = t.controls;
  AddValueRows(&c, rows.first(kFirstMarkRow));
  c.push_back({ControlKind::GroupBegin, -1, "始点記号", ""});
  c.push_back({ControlKind::CheckBox, kLeaderArrowFlag, "矢印(&S)", "draw a mark at the start point"});
  const int marks = figure ? kLastFigureMark + 1 : kLastClassicMark + 1;
  const int per_row = figure ? 6 : 5;
  for (int k = 0; k < marks; ++k) {
    // Every per_row-th picture starts a new row: with 6 per row, marks 0 to 5 share the first row
    // and mark 6 opens the second. The ids run on from kLeaderFirstMark without gaps, which
    // OnCommand needs to turn an id back into a mark number.
    const unsigned flags = ui::kControlOwnerDrawn | (k % per_row == 0 ? 0u : kRow);
    c.push_back({ControlKind::Picture, kLeaderFirstMark + k, "", "mark shape", flags});
  }
  AddValueRows(&c, rows.subspan(kFirstMarkRow));
  c.push_back({ControlKind::GroupEnd, -1, "", ""});
  draw::AddGroupRow(&c, kGroupRow);
  c.push_back({ControlKind::CheckBox, kLeaderPlotsize, "出力サイズ指定(&O)", "sizes are paper sizes"});
  AddAttributeColumns(&c, std::span<const AttributeColumn>(&kLineColumn, 1));
  return t;
}

// ----- Text pages
constexpr ValueRow kTextRows[] = {
    {kLeaderOffsetFlag, "ｵﾌｾｯﾄ &X", 1262, 1263, kLeaderOffset, 1268, kLeaderPickOffset, kLengthTemplates, false},
    {kLeaderRiseFlag, "ｵﾌｾｯﾄ &Y", 1260, 1261, kLeaderRise, 1271, kLeaderPickRise, kLengthTemplates, false},
    {kLeaderTextAngleFlag, "引出角(&A)", 3021, 1269, kLeaderTextAngle, 1264, kLeaderTextPickAngle, kAngleTemplates, false},
    {kLeaderTextBaseAngleFlag, "回転角(&D)", 3022, 1736, kLeaderTextBaseAngle, 3025, kLeaderTextPickBaseAngle, kAngleTemplates, false},
};

// The last two buttons ask for the same PickAngle and PickBaseAngle as the shape page, under
// control ids of their own.
constexpr RequestButton<R> kTextRequests[] = {
    {kLeaderPickOffset, &R::PickOffset},
    {kLeaderPickRise, &R::PickRise},
    {kLeaderPickText, &R::PickText},
    {kLeaderPickTextAttr, &R::PickTextAttr},
    {kLeaderListTextAttr, &R::ListTextAttr},
    {kLeaderTextPickAngle, &R::PickAngle},
    {kLeaderTextPickBaseAngle, &R::PickBaseAngle},
};

constexpr TickRule kTextTicks[] = {
    {kLeaderOffset, kLeaderOffsetFlag},
    {kLeaderRise, kLeaderRiseFlag},
    {kLeaderTextAngle, kLeaderTextAngleFlag},
    {kLeaderTextBaseAngle, kLeaderTextBaseAngleFlag},
};

const AttributeColumn kClassicTextColumn = {
    kLeaderAtribT, "文字属性(&B)", kLeaderListTextAttr, kLeaderPickTextAttr,
    ColumnBoxes(kLeaderTextLayer, kLeaderTextFreeLayer, kLeaderTextColor, -1, kLeaderTextWidth)};
// The figure form has no layer boxes, marked by -1; ColumnValues gives null pointers for the same
// places, and the two must be kept in step.
const AttributeColumn kFigureTextColumn = {
    kLeaderAtribT, "文字属性(&B)", kLeaderListTextAttr, kLeaderPickTextAttr,
    ColumnBoxes(-1, -1, kLeaderTextColor, -1, kLeaderTextWidth)};

// The controls that follow "文字列(&M)" on the figure page.
constexpr int kFigureTextControls[] = {kLeaderText, kLeaderTemplate, kLeaderTextFile,
                                       kLeaderPickText, kLeaderAddTemplate};

// The position in the list is the stored XOrigin, and LeaderTextAlignment and PlaceLeaderText
// switch on that number: 0 automatic, 1 left, 2 centre, 3 right. Reordering the items would change
// the meaning of stored settings.
const std::vector<std::string>& XOriginItems() {
  static const std::vector<std::string> items = {"自動", "左", "中央", "右"};
  return items;
}
// Here too the position is the stored value: 0 top, 1 middle, 2 bottom.
const std::vector<std::string>& YOriginItems() {
  static const std::vector<std::string> items = {"上", "中", "下"};
  return items;
}

// Both forms share the text, offset, angle and origin controls; the figure form adds the frame
// choice and the aspect ratio. The origin lists stay empty here and get their items in
// OnInitDialog.
ui::DialogTemplate TextTemplate(int id) {
  const bool figure = id == kLeaderFigureTextPage;
  ui::DialogTemplate t{id, "文字", {}};
  auto& c = t.controls;
  c.push_back({ControlKind::CheckBox, kLeaderTextFlag, "文字列(&M)", "the leader has a text"});
  c.push_back({ControlKind::Button, kLeaderPickText, "図面文字列(&P)", "take a text of the drawing", kRow});
  c.push_back({ControlKind::Button, kLeaderTextFile, "ﾃｷｽﾄﾌｧｲﾙ(&F)", "read the text from a file", kRow});
  c.push_back({ControlKind::Button, kLeaderTemplate, "ﾃﾝﾌﾟﾚｰﾄ(&T)", "pick a text template", kRow});
  c.push_back({ControlKind::CheckBox, kLeaderAddTemplate, "ﾃﾝﾌﾟﾚｰﾄ追加選択(&U)",
               "a picked template goes in at the caret", kRow});
  c.push_back({ControlKind::MultiEdit, kLeaderText, "", "the leader text", 0, 40, 4});
  AddValueRows(&c, kTextRows);
  c.push_back({ControlKind::GroupBegin, -1, "記入位置", ""});
  c.push_back({ControlKind::Radio, kLeaderOnLine, "線の上(&1)", "the text stands on the line"});
  c.push_back({ControlKind::Radio, kLeaderBesideLine, "線の横(&2)", "the text stands beyond the line", kRow});
  c.push_back({ControlKind::GroupEnd, -1, "", ""});
  c.push_back({ControlKind::Label, -1, "横原点(&H)", ""});
  c.push_back({ControlKind::ComboBox, kLeaderXOrigin, "", "horizontal origin", kRow, 8});
  c.push_back({ControlKind::Label, -1, "縦原点(&G)", "", kRow});
  c.push_back({ControlKind::ComboBox, kLeaderYOrigin, "", "vertical origin", kRow, 8});
  if (figure) {
    c.push_back({ControlKind::GroupBegin, -1, "文字囲み", ""});
    c.push_back({ControlKind::Radio, kLeaderRectFrame, "矩形(&R)", "a rectangle around the text"});
    c.push_back({ControlKind::Radio, kLeaderEllipseFrame, "楕円(&E)", "an ellipse around the text", kRow});
    c.push_back({ControlKind::Radio, kLeaderNoFrame, "なし(&N)", "no frame", kRow});
    c.push_back({ControlKind::Label, -1, "縦横比(&Q)", ""});
    c.push_back({ControlKind::Edit, kLeaderMagnify, "", "aspect ratio of the ellipse", kRow, 8});
    c.push_back({ControlKind::GroupEnd, -1, "", ""});
  }
  AddAttributeColumns(&c, std::span<const AttributeColumn>(figure ? &kFigureTextColumn : &kClassicTextColumn, 1));
  return t;
}

// ----- Mark pictures
enum class MarkFigure {
  kTriangleCrossed, kTriangle, kTriangleFilled, kHalfTriangle, kHalfTriangleFilled,
  kCircleCrossed, kCircle, kCircleFilled, kTwoStrokes, kStroke,
  kDiamondCrossed, kDiamond, kDiamondFilled, kCrossStroke, kWave,
};
using M = MarkFigure;
// Indexed by the mark shape counted from 0, in parallel with the bitmap numbers below: the entry
// at one index draws the picture registered under the number at the same index.
constexpr MarkFigure kClassicMarks[] = {M::kTriangleCrossed, M::kTriangle, M::kTriangleFilled,
                                        M::kHalfTriangle, M::kHalfTriangleFilled, M::kCircleCrossed,
                                        M::kCircle, M::kCircleFilled, M::kTwoStrokes, M::kStroke};
constexpr int kClassicMarkBitmaps[] = {373, 402, 403, 407, 409, 404, 405, 406, 506, 507};
// The order differs from the classic marks: shape 3 is a half triangle there and a diamond here. A
// shape number therefore means nothing without its mode.
constexpr MarkFigure kFigureMarks[] = {M::kTriangleCrossed, M::kTriangle, M::kTriangleFilled,
                                       M::kDiamondCrossed, M::kDiamond, M::kDiamondFilled,
                                       M::kCircleCrossed, M::kCircle, M::kCircleFilled,
                                       M::kTwoStrokes, M::kCrossStroke, M::kWave};
constexpr int kFigureMarkBitmaps[] = {534, 535, 536, 537, 538, 539, 540, 541, 542, 543, 544, 545};

// A leader line from the left, pointing at x = 2 on the middle row; the
// mark sits at its start.
ui::Picture MarkPicture(MarkFigure f) {
  constexpr int kY = 10, kTip = 2, kEnd = 18;
  ui::Picture p(20, 20, ui::kWhite);
  const ui::Rgb ink = ui::kBlack;
  // Where the leader line starts. Marks the line runs through leave it at the tip; the open ones
  // move it to their back edge so that their inside stays empty.
  int line_from = kTip;
  // A triangle from the tip to x = base with half height h; `upper_only`
  // draws the half above the line.
  const auto triangle = [&](bool filled, bool upper_only) {
    constexpr int kBase = 10, kHalf = 4;
    p.Line(kTip, kY, kBase, kY - kHalf, ink);
    if (!upper_only) p.Line(kTip, kY, kBase, kY + kHalf, ink);
    p.Line(kBase, kY - kHalf, kBase, upper_only ? kY : kY + kHalf, ink);
    if (filled) {
      for (int x = kTip; x <= kBase; ++x) {
        // Half height of the column at x, growing from 0 at the tip to 4 at the base: x = 6 gives
        // 4 * 4 / 8 = 2. The integer division rounds down.
        const int h = (x - kTip) * kHalf / (kBase - kTip);
        p.Line(x, kY - h, x, upper_only ? kY : kY + h, ink);
      }
    }
  };
  const auto diamond = [&](bool filled) {
    constexpr int kFar = 12, kMid = 7, kHalf = 4;
    p.Line(kTip, kY, kMid, kY - kHalf, ink);
    p.Line(kMid, kY - kHalf, kFar, kY, ink);
    p.Line(kFar, kY, kMid, kY + kHalf, ink);
    p.Line(kMid, kY + kHalf, kTip, kY, ink);
    if (filled) {
      for (int x = kTip; x <= kFar; ++x) {
        // The height rises up to the middle column and falls after it, each half with its own
        // width of 5: x = 4 and x = 10 both give 2 * 4 / 5 = 1.
        const int h = x <= kMid ? (x - kTip) * kHalf / (kMid - kTip) : (kFar - x) * kHalf / (kFar - kMid);
        p.Line(x, kY - h, x, kY + h, ink);
      }
    }
  };
  switch (f) {
    case M::kTriangleCrossed: triangle(false, false); break;
    case M::kTriangle: triangle(false, false); line_from = 10; break;
    case M::kTriangleFilled: triangle(true, false); break;
    case M::kHalfTriangle: triangle(false, true); line_from = 10; break;
    case M::kHalfTriangleFilled: triangle(true, true); break;
    // Centre 6 and radius 4 make the circle span x = 2 to 10, so it touches the tip, and the open
    // form can start its line at 10.
    case M::kCircleCrossed: p.Circle(6, kY, 4, ink); break;
    case M::kCircle: p.Circle(6, kY, 4, ink); line_from = 10; break;
    case M::kCircleFilled: p.Circle(6, kY, 4, ink, true); break;
    case M::kTwoStrokes:
      p.Line(kTip, kY, 9, kY - 5, ink);
      p.Line(kTip, kY, 9, kY + 5, ink);
      break;
    case M::kStroke: p.Line(kTip, kY + 4, kTip + 6, kY - 4, ink); break;
    case M::kDiamondCrossed: diamond(false); break;
    case M::kDiamond: diamond(false); line_from = 12; break;
    case M::kDiamondFilled: diamond(true); break;
    case M::kCrossStroke:
      p.Line(kTip + 1, kY + 5, kTip + 7, kY - 5, ink);
      p.Line(kTip + 1, kY - 5, kTip + 7, kY + 5, ink);
      break;
    case M::kWave:
      // One period of a wave across the line near its start.
      for (int x = kTip; x < kTip + 8; ++x) {
        // The factor is a quarter of pi, so 8 pixels make a full period. At x = 4 the sine is 1
        // and the point lies 3 pixels above the row, at y = 7.
        const auto y = [&](int at) { return kY - static_cast<int>(std::lround(3 * std::sin((at - kTip) * 0.785398))); };
        p.Line(x, y(x), x + 1, y(x + 1), ink);
      }
      line_from = kTip + 8;
      break;
  }
  p.Line(line_from, kY, kEnd, kY, ink);
  return p;
}

}  // namespace

// Each template is built once, on the first call, and lives until the program ends, so the
// reference stays valid for the pages made from it. An id that matches no case gets the figure
// text page.
const ui::DialogTemplate& LeaderPageTemplate(int id) {
  static const ui::DialogTemplate classic_shape = ShapeTemplate(kLeaderShapePage);
  static const ui::DialogTemplate figure_shape = ShapeTemplate(kLeaderFigureShapePage);
  static const ui::DialogTemplate classic_text = TextTemplate(kLeaderTextPage);
  static const ui::DialogTemplate figure_text = TextTemplate(kLeaderFigureTextPage);
  switch (id) {
    case kLeaderShapePage: return classic_shape;
    case kLeaderFigureShapePage: return figure_shape;
    case kLeaderTextPage: return classic_text;
    default: return figure_text;
  }
}

void RegisterLeaderMarkPictures() {
  // The lambda holds a copy of the figure, so it does not depend on the loop variable when the
  // picture is drawn later.
  for (std::size_t k = 0; k < std::size(kClassicMarks); ++k)
    ui::RegisterPicture(kClassicMarkBitmaps[k], [f = kClassicMarks[k]] { return MarkPicture(f); });
  for (std::size_t k = 0; k < std::size(kFigureMarks); ++k)
    ui::RegisterPicture(kFigureMarkBitmaps[k], [f = kFigureMarks[k]] { return MarkPicture(f); });
}

// Shapes count from 0. The range is tested before the table is read, and a shape outside it gives
// 0 instead of a bitmap number.
int LeaderMarkBitmap(int mode, int shape) {
  if (mode == kFigureLeaderMode)
    return shape >= 0 && shape <= kLastFigureMark ? kFigureMarkBitmaps[shape] : 0;
  return shape >= 0 && shape <= kLastClassicMark ? kClassicMarkBitmaps[shape] : 0;
}

// ----- Common

LeaderPage::LeaderPage(int template_id, int page_mode)
    : OptionPage(LeaderPageTemplate(template_id)), mode(page_mode) {}

// The template id settles the shape pages, which share one line column; a text page depends on its
// mode, because the figure form lacks the layer boxes.
layer::AttributeBoxIds LeaderPage::attribute_box_ids() const {
  if (template_id() == kLeaderShapePage || template_id() == kLeaderFigureShapePage) return kLineColumn.boxes;
  return (mode == kFigureLeaderMode ? kFigureTextColumn : kClassicTextColumn).boxes;
}

// On saving, an empty field counts as valid and stores `empty` without being parsed. Other text,
// and filling the control, goes through ExchangeDouble, whose result tells whether the exchange
// worked.
bool LeaderPage::ExchangeReal(bool save, int id, double* value, double empty) {
  if (save && Text(id).empty()) {
    *value = empty;
    return true;
  }
  return ExchangeDouble(save, id, value);
}

// Without a document the boxes work from default tables. The boxes are made anew on each call and
// get their document before they are filled. Until the first call boxes_ is null, which is why the
// handlers test it.
void LeaderPage::OpenAttributeColumn(const AttributeColumn& column, const AttributeColumnValues& v) {
  const layer::AttributeBoxTables tables =
      Document ? layer::AttributeBoxTables::FromDocument(*Document) : layer::AttributeBoxTables{};
  boxes_ = std::make_unique<layer::AttributeBoxes>(*this, column.boxes);
  boxes_->document = Document;
  FillAttributeColumn(*boxes_, tables, v);
}

void LeaderPage::OnLeaveControl(int id) {
  if (boxes_) boxes_->Leave(id);
}

// ----- Shape pages

LeaderShapePage::LeaderShapePage(int page_mode)
    : LeaderPage(page_mode == kFigureLeaderMode ? kLeaderFigureShapePage : kLeaderShapePage,
                 page_mode) {}

// The result points into a constant table, so callers may hold on to it. Both tables have five
// rows in matching order.
std::span<const ValueRow> LeaderShapePage::Rows() const {
  if (mode == kFigureLeaderMode) return kFigureShapeRows;
  return kClassicShapeRows;
}

// Hands out pointers into `values`, not copies, so TakeAttributeColumn can write the boxes back
// through the same list that filled them.
AttributeColumnValues LeaderShapePage::ColumnValues() {
  S& v = values;
  return {&v.AtribL, &v.LLayer, &v.LColor, &v.LLtype, &v.LWidth, &v.IncrementLL,
          &v.IncrementLC, &v.IncrementLLt, &v.IncrementLW};
}

// Moves the page's values one way or the other. The switches go first, so they are already stored
// when a number turns out unreadable and the function returns false.
bool LeaderShapePage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kLeaderAngleFlag, &v.AngleFlag);
  ExchangeCheck(save, kLeaderLengthFlag, &v.LengthFlag);
  ExchangeCheck(save, kLeaderBaseAngleFlag, &v.BaseAngleFlag);
  ExchangeCheck(save, kLeaderArrowFlag, &v.ArrowFlag);
  ExchangeCheck(save, kLeaderGroup, &v.Group);
  ExchangeCheck(save, kLeaderGroupCont, &v.GroupCont);
  ExchangeCheck(save, kLeaderPlotsize, &v.Plotsize);
  ExchangeCheck(save, kLeaderAtribL, &v.AtribL);
  const bool figure = mode == kFigureLeaderMode;
  // The two mark rows write to different settings in each mode, so figure sizes and classic length
  // and angle do not overwrite each other.
  double* first = figure ? &v.ArrowSize1 : &v.ArrowLength;
  double* second = figure ? &v.ArrowSize2 : &v.ArrowAngle;
  const std::span<const ValueRow> rows = Rows();
  // The chain stops at the first field that fails; on saving, the fields after it keep their old
  // values, and the sign step below is not reached.
  if (!(ExchangeReal(save, kLeaderAngle, &v.Angle) && ExchangeReal(save, kLeaderLength, &v.Length) &&
        ExchangeReal(save, kLeaderBaseAngle, &v.BaseAngle) &&
        ExchangeReal(save, rows[kFirstMarkRow].edit, first) &&
        ExchangeReal(save, rows[kFirstMarkRow + 1].edit, second)))
    return false;
  if (save) {
    // Lengths and mark values are kept positive whatever sign was typed.
    v.Length = std::fabs(v.Length);
    *first = std::fabs(*first);
    *second = std::fabs(*second);
  }
  // An empty group number stands for group 0 and is not treated as an input error.
  if (save && Text(kLeaderGroupNo).empty()) {
    v.GroupNo = 0;
    return true;
  }
  return ExchangeInt(save, kLeaderGroupNo, &v.GroupNo);
}

// Fills the page, then sets the enabled state by hand, because the change handler skips
// UpdateArrowControls while m_bFilled is 0.
void LeaderShapePage::OnInitDialog() {
  m_bFilled = 0;
  LeaderPage::OnInitDialog();
  S& v = values;
  const std::span<const ValueRow> rows = Rows();
  const bool figure = mode == kFigureLeaderMode;
  // One spin step for each row, in the order of Rows(). SaveValues has the same list, and both
  // must change together with the tables.
  const double steps[] = {v.IncrementA, v.IncrementL, v.IncrementBA,
                          figure ? v.IncrementS1 : v.IncrementA_L,
                          figure ? v.IncrementS2 : v.IncrementA_A};
  for (std::size_t i = 0; i < rows.size(); ++i) SetUpValueRow(*this, rows[i], steps[i]);
  ui::SpinEditState& group = Spin(kLeaderGroupNo);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = v.IncrementG;
  group.minimum = 0;
  OpenAttributeColumn(kLineColumn, ColumnValues());
  const int shape = figure ? v.MarkType_O : v.MarkType;
  for (int k = 0; k < mark_count(); ++k) {
    m_MarkButtons[k].LoadPicture(LeaderMarkBitmap(mode, k));
    m_MarkButtons[k].m_bDown = 0;
  }
  // SelectedMark counts from 1 while the stored shape counts from 0. The clamp brings a stored
  // number outside the buttons onto the nearest one: with 10 marks, 20 selects mark 10 and -1
  // selects mark 1.
  SelectedMark = std::clamp(shape, 0, mark_count() - 1) + 1;
  PreviousMark = 0;
  m_MarkButtons[SelectedMark - 1].m_bDown = 1;
  m_bFilled = 1;
  UpdateArrowControls();
}

// Takes a mark number counted from 1. The old button is released before the new one is pressed, so
// choosing the same mark again leaves it down.
void LeaderShapePage::SelectMark(int k) {
  PreviousMark = SelectedMark;
  SelectedMark = k;
  // Numbers outside the buttons are skipped; the window draws the row again.
  if (PreviousMark >= 1 && PreviousMark <= mark_count()) m_MarkButtons[PreviousMark - 1].m_bDown = 0;
  if (k >= 1 && k <= mark_count()) m_MarkButtons[k - 1].m_bDown = 1;
  UpdateMarkControls();
}

// Switches both mark rows and the pictures with the arrow switch, then lets UpdateMarkControls
// narrow the rows to what the chosen mark uses.
void LeaderShapePage::UpdateArrowControls() {
  const bool on = Checked(kLeaderArrowFlag);
  const std::span<const ValueRow> rows = Rows();
  EnableValueRow(*this, rows[kFirstMarkRow], on, false);
  EnableValueRow(*this, rows[kFirstMarkRow + 1], on, false);
  m_bMarkPictures = on;
  for (int k = 0; k < mark_count(); ++k) SetEnabled(kLeaderFirstMark + k, on);
  // Skipped when the marks are off, since UpdateMarkControls would enable the first row again.
  if (on) UpdateMarkControls();
  RequestFocus(kLeaderAngle);
}

// Decides which of the two mark values the chosen shape needs; the first is needed by all of them.
void LeaderShapePage::UpdateMarkControls() {
  const std::span<const ValueRow> rows = Rows();
  const int k = SelectedMark;
  bool first = true, second = true;
  if (mode == kFigureLeaderMode) {
    // These are shapes 0, 1, 2 and 9 counted from 0, the ones for which FigureLeaderMarkCode
    // demands a second size above zero.
    second = k == 1 || k == 2 || k == 3 || k == 10;
  } else if (k == 6 || k == 7 || k == 8) {
    second = false;  // circles have a size and no angle
  }
  EnableValueRow(*this, rows[kFirstMarkRow], first, false);
  EnableValueRow(*this, rows[kFirstMarkRow + 1], second, false);
}

// The mark, the attribute column and the spin steps are stored even when a field could not be
// read; the result reports the failure. The controls are refilled on success alone, so a wrong
// entry stays visible for correction.
bool LeaderShapePage::SaveValues() {
  const bool ok = UpdateData(true);
  S& v = values;
  (mode == kFigureLeaderMode ? v.MarkType_O : v.MarkType) = SelectedMark - 1;
  if (boxes_) TakeAttributeColumn(*this, *boxes_, ColumnValues());
  const std::span<const ValueRow> rows = Rows();
  const bool figure = mode == kFigureLeaderMode;
  double* steps[] = {&v.IncrementA, &v.IncrementL, &v.IncrementBA,
                     figure ? &v.IncrementS1 : &v.IncrementA_L,
                     figure ? &v.IncrementS2 : &v.IncrementA_A};
  // The step is read from the spin of each row's edit, the counterpart of SetUpValueRow in
  // OnInitDialog.
  for (std::size_t i = 0; i < rows.size(); ++i) *steps[i] = Spin(rows[i].edit).real_step;
  v.IncrementG = Spin(kLeaderGroupNo).int_step;
  if (ok) {
    // The fields show what was stored (a typed -250 reads 250).
    m_bFilled = 0;
    UpdateData(false);
    m_bFilled = 1;
  }
  return ok;
}

// Offers the command to one handler after another, and the first that takes it ends the search.
// What is left goes to the request table.
void LeaderShapePage::OnCommand(int id) {
  if (id >= kLeaderFirstMark && id < kLeaderFirstMark + mark_count()) {
    SelectMark(id - kLeaderFirstMark + 1);
    return;
  }
  if (id == kLeaderFreeGroup) {
    draw::TakeFreeGroup(*this, Document, kGroupRow, false);
    return;
  }
  if (PressValueRowButton(*this, id, Rows())) return;
  if (boxes_ && boxes_->Command(id)) return;
  PressRequestButton(*this, &requests, id, std::span<const RequestButton<R>>(kShapeRequests));
}

void LeaderShapePage::OnControlChanged(int id) {
  // Runs for a change after filling alone; OnInitDialog makes this call itself once the page is
  // complete.
  if (id == kLeaderArrowFlag && m_bFilled) UpdateArrowControls();
  if (boxes_) boxes_->Changed(id);
  TickOnUserEdit(*this, id, m_bFilled != 0, kShapeTicks);
}

// ----- Text pages

LeaderTextPage::LeaderTextPage(int page_mode)
    : LeaderPage(page_mode == kFigureLeaderMode ? kLeaderFigureTextPage : kLeaderTextPage,
                 page_mode) {}

// Null marks a value the column does not have: the line type in both modes, and the layer with its
// step in figure mode. The places match the -1 entries of the two text columns.
AttributeColumnValues LeaderTextPage::ColumnValues() {
  S& v = values;
  const bool figure = mode == kFigureLeaderMode;
  return {&v.AtribT, figure ? nullptr : &v.TLayer, &v.TColor, nullptr, &v.TWidth,
          figure ? nullptr : &v.IncrementTL, &v.IncrementTC, nullptr, &v.IncrementTW};
}

// AngleFlag, BaseAngleFlag, Angle and BaseAngle are the same settings the shape page edits, shown
// here under other control ids. Unlike the lengths there, offset and rise keep the sign that was
// typed.
bool LeaderTextPage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kLeaderTextFlag, &v.TextFlag);
  ExchangeCheck(save, kLeaderAddTemplate, &v.AddTemplate);
  ExchangeCheck(save, kLeaderOffsetFlag, &v.OffsetFlag);
  ExchangeCheck(save, kLeaderRiseFlag, &v.RiseFlag);
  ExchangeCheck(save, kLeaderTextAngleFlag, &v.AngleFlag);
  ExchangeCheck(save, kLeaderTextBaseAngleFlag, &v.BaseAngleFlag);
  ExchangeCheck(save, kLeaderAtribT, &v.AtribT);
  const bool figure = mode == kFigureLeaderMode;
  // The record keeps the program's code page; the edit shows UTF-8.
  if (save) {
    v.Text = platform::Utf8ToCp932(Text(kLeaderText));
  } else {
    SetText(kLeaderText, platform::Cp932ToUtf8(v.Text));
  }
  if (save) {
    // If neither radio button is checked, the stored position is left alone. The origins are
    // treated likewise when their list has no selection, and the frame when none of its three
    // buttons is checked.
    if (Checked(kLeaderOnLine)) v.TextPos = 0;
    else if (Checked(kLeaderBesideLine)) v.TextPos = 1;
    if (Selection(kLeaderXOrigin) >= 0) v.XOrigin = Selection(kLeaderXOrigin);
    if (Selection(kLeaderYOrigin) >= 0) v.YOrigin = Selection(kLeaderYOrigin);
    if (figure) {
      if (Checked(kLeaderNoFrame)) v.TextRect = 0;
      else if (Checked(kLeaderRectFrame)) v.TextRect = 1;
      else if (Checked(kLeaderEllipseFrame)) v.TextRect = 2;
    }
  } else {
    // The two numbers match PlaceLeaderText: 0 lengthens the shelf under the text, 1 leaves the
    // shelf as it is and lets the vertical origin count.
    SetChecked(kLeaderOnLine, v.TextPos == 0);
    SetChecked(kLeaderBesideLine, v.TextPos == 1);
    SetSelection(kLeaderXOrigin, v.XOrigin);
    SetSelection(kLeaderYOrigin, v.YOrigin);
    if (figure) {
      SetChecked(kLeaderNoFrame, v.TextRect == 0);
      SetChecked(kLeaderRectFrame, v.TextRect == 1);
      SetChecked(kLeaderEllipseFrame, v.TextRect == 2);
    }
  }
  bool ok = ExchangeReal(save, kLeaderOffset, &v.Offset) && ExchangeReal(save, kLeaderRise, &v.Rise) &&
            ExchangeReal(save, kLeaderTextAngle, &v.Angle) &&
            ExchangeReal(save, kLeaderTextBaseAngle, &v.BaseAngle);
  // The aspect ratio exists on the figure page alone. Left empty it is stored as 1.
  if (ok && figure) ok = ExchangeReal(save, kLeaderMagnify, &v.Magnify, 1.0);
  return ok;
}

void LeaderTextPage::OnInitDialog() {
  m_bFilled = 0;
  // The origin lists are part of the page.
  if (Control(kLeaderXOrigin).items.empty()) SetItems(kLeaderXOrigin, XOriginItems());
  // Lists that already have items are not filled again. This happens before the base class sets up
  // the page, so that a stored origin finds its entry.
  if (Control(kLeaderYOrigin).items.empty()) SetItems(kLeaderYOrigin, YOriginItems());
  LeaderPage::OnInitDialog();
  S& v = values;
  // In the order of kTextRows, as is the list in SaveValues.
  const double steps[] = {v.IncrementOF, v.IncrementR, v.IncrementA, v.IncrementBA};
  for (std::size_t i = 0; i < std::size(kTextRows); ++i) SetUpValueRow(*this, kTextRows[i], steps[i]);
  OpenAttributeColumn(mode == kFigureLeaderMode ? kFigureTextColumn : kClassicTextColumn,
                      ColumnValues());
  m_bFilled = 1;
  UpdateTextControls();
}

// Carries the text switch over to the other controls. In figure mode it governs the text box and
// its buttons and leaves the rest usable; in classic mode it governs the whole page.
void LeaderTextPage::UpdateTextControls() {
  const bool on = Checked(kLeaderTextFlag);
  if (mode == kFigureLeaderMode) {
    for (int id : kFigureTextControls) SetEnabled(id, on);
  } else {
    // Labels and group borders have the id -1 and are passed over, and the switch itself must stay
    // usable or the text could not be turned on again.
    for (const ControlDecl& c : dialog_template().controls)
      if (c.id > 0 && c.id != kLeaderTextFlag) SetEnabled(c.id, on);
  }
  // Must follow the loop, which enables the vertical origin along with everything else. On a
  // classic page that is switched off it is skipped, because it could enable that list again.
  if (on || mode == kFigureLeaderMode) UpdateOriginControls();
  if (mode == kFigureLeaderMode) UpdateFrameControls();
  if (on) ShowText(true);
}

// Text on the line ignores the vertical origin in LeaderTextAlignment, so the list is open for
// text beside the line alone. With neither button checked the state stays as it is.
void LeaderTextPage::UpdateOriginControls() {
  if (Checked(kLeaderOnLine)) SetEnabled(kLeaderYOrigin, false);
  else if (Checked(kLeaderBesideLine)) SetEnabled(kLeaderYOrigin, true);
}

// The ratio applies to the ellipse; a rectangle or no frame closes the field.
void LeaderTextPage::UpdateFrameControls() {
  if (Checked(kLeaderNoFrame) || Checked(kLeaderRectFrame)) SetEnabled(kLeaderMagnify, false);
  else if (Checked(kLeaderEllipseFrame)) SetEnabled(kLeaderMagnify, true);
}

// Gives the text box the focus. With select_all false the current selection or caret is kept,
// which OnTemplateButton needs after an insertion.
void LeaderTextPage::ShowText(bool select_all) {
  if (select_all) SetEditSelection(kLeaderText, 0, INT32_MAX);
  RequestFocus(kLeaderText);
}

// Runs a chooser while the host frame, if there is one, is disabled, and enables it again before
// handing back the result. `run` must return a value. As the return type is deduced, this
// definition has to stand before its uses below.
template <typename Run>
auto LeaderTextPage::WithFrameDisabled(Run run) {
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  if (frame) frame->EnableFrame(false);
  auto result = run();
  if (frame) frame->EnableFrame(true);
  return result;
}

// Either puts the picked template in at the selection or replaces the whole text with it. Nothing
// changes when no picker is installed, when nothing was picked, or when the template is empty.
void LeaderTextPage::OnTemplateButton() {
  const ::text::TemplatePicker& pick = ::text::InstalledTemplatePicker();
  std::string chosen;
  const bool picked = WithFrameDisabled([&] { return pick && pick("Leader", &chosen); });
  const bool insert = Checked(kLeaderAddTemplate);
  if (picked && !chosen.empty()) {
    const std::string utf8 = platform::Cp932ToUtf8(chosen);
    std::string text = Text(kLeaderText);
    const ui::ControlState& edit = Control(kLeaderText);
    if (insert) {
      // In place of the selection, or at the caret.
      const std::size_t from = ui::Utf8CharOffset(text, edit.selection_start);
      // The selection counts characters, but the string is cut in bytes, and a UTF-8 character may
      // take several; hence the conversion of both ends.
      const std::size_t to = ui::Utf8CharOffset(text, edit.selection_end);
      text = text.substr(0, from) + utf8 + text.substr(to);
      // The caret goes behind the inserted part: in "abc" with "b" selected, the template "XY"
      // gives "aXYc" and caret 3. It is set after the text, because it counts in the new one.
      const int caret = ui::Utf8CharCount(text.substr(0, from) + utf8);
      UserSetText(kLeaderText, text);
      SetEditSelection(kLeaderText, caret, caret);
    } else {
      UserSetText(kLeaderText, utf8);
    }
    // Read back from the control, so the setting matches what is shown, in the code page the
    // record keeps.
    values.Text = platform::Utf8ToCp932(Text(kLeaderText));
  }
  // An insertion keeps its caret for further typing; otherwise the whole text is selected.
  ShowText(!insert);
}

// Reads the file in blocks of 256 bytes into values.Text, without converting: the bytes are taken
// to be in the program's code page already. `reads`, if given, receives the number of block reads.
// When the file does not open, values.Text keeps its content.
bool LeaderTextPage::LoadTextFromFile(const std::string& path, int* reads) {
  if (reads) *reads = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    // What was typed stays.
    platform::ErrorBeep();
    platform::ShowMessage(commands::text::kFileNotOpenedMessage);
    return false;
  }
  std::string text;
  char block[256];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file);
    if (reads) ++*reads;
    const char* zero = static_cast<const char*>(std::memchr(block, 0, n));
    // The text ends at the first zero byte of the file.
    text.append(block, zero ? static_cast<std::size_t>(zero - block) : n);
    // A short block marks the end of the file. A file of 256 bytes therefore needs two reads, the
    // second returning 0, while one of 300 bytes ends with its second read of 44.
    if (zero || n < sizeof block) break;
  }
  std::fclose(file);
  values.Text = std::move(text);
  return true;
}

void LeaderTextPage::OnTextFileButton() {
  const commands::text::TextFileChooser& choose = commands::text::InstalledTextFileChooser();
  std::string path;
  const bool chosen = WithFrameDisabled([&] {
    return choose && choose({false, kLeaderTextFileFilter, "txt"}, &path);
  });
  // The setting is loaded first and then shown, converted to UTF-8. If the dialog is cancelled or
  // the file does not open, the text box stays untouched.
  if (chosen && LoadTextFromFile(path)) UserSetText(kLeaderText, platform::Cp932ToUtf8(values.Text));
  ShowText(true);
}

// Gives the text before and after the selection in the program's code page; the selected part is
// in neither. With a bare caret the two together make up the whole text.
void LeaderTextPage::SplitAtSelection(std::string* prefix, std::string* suffix) const {
  const ui::ControlState& edit = Control(kLeaderText);
  const std::string& text = edit.text;
  const std::size_t from = ui::Utf8CharOffset(text, edit.selection_start);
  // Keeps the end from falling before the start, so the two parts cannot overlap.
  const std::size_t to = std::max(from, ui::Utf8CharOffset(text, edit.selection_end));
  *prefix = platform::Utf8ToCp932(text.substr(0, from));
  *suffix = platform::Utf8ToCp932(text.substr(to));
}

// Works as on the shape page: attributes and steps are stored in any case, and the refill after
// success runs with m_bFilled at 0 so that it does not count as typing.
bool LeaderTextPage::SaveValues() {
  const bool ok = UpdateData(true);
  if (boxes_) TakeAttributeColumn(*this, *boxes_, ColumnValues());
  S& v = values;
  double* steps[] = {&v.IncrementOF, &v.IncrementR, &v.IncrementA, &v.IncrementBA};
  for (std::size_t i = 0; i < std::size(kTextRows); ++i) *steps[i] = Spin(kTextRows[i].edit).real_step;
  if (ok) {
    m_bFilled = 0;
    UpdateData(false);
    m_bFilled = 1;
  }
  return ok;
}

// The file and template buttons are served on the page itself; picks from the drawing go out as
// requests.
void LeaderTextPage::OnCommand(int id) {
  switch (id) {
    case kLeaderTextFile: return OnTextFileButton();
    case kLeaderTemplate: return OnTemplateButton();
    default: break;
  }
  if (PressValueRowButton(*this, id, kTextRows)) return;
  if (boxes_ && boxes_->Command(id)) return;
  PressRequestButton(*this, &requests, id, std::span<const RequestButton<R>>(kTextRequests));
}

void LeaderTextPage::OnControlChanged(int id) {
  // The radio buttons of a group exclude each other.
  const auto only = [this, id](std::initializer_list<int> group) {
    for (int other : group)
      if (other != id) SetChecked(other, false);
  };
  // Acts when a button becomes checked, not when it is cleared, so clearing the others does not
  // set off another round. The dependent field is updated afterwards, when just one button is left
  // checked.
  if ((id == kLeaderOnLine || id == kLeaderBesideLine) && Checked(id)) {
    only({kLeaderOnLine, kLeaderBesideLine});
    UpdateOriginControls();
  }
  if ((id == kLeaderNoFrame || id == kLeaderRectFrame || id == kLeaderEllipseFrame) && Checked(id)) {
    only({kLeaderNoFrame, kLeaderRectFrame, kLeaderEllipseFrame});
    UpdateFrameControls();
  }
  // While the page is being filled this would act on unfinished controls; OnInitDialog calls it at
  // the end instead.
  if (id == kLeaderTextFlag && m_bFilled) UpdateTextControls();
  // The template switch gives the focus back to the text.
  if (id == kLeaderAddTemplate && m_bFilled) RequestFocus(kLeaderText);
  if (boxes_) boxes_->Changed(id);
  TickOnUserEdit(*this, id, m_bFilled != 0, kTextTicks);
}

}  // namespace commands::annotation
