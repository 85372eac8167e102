/*
 * Builds the arrow option dialog, fills its controls from members set before it opens, and on
 * saving carries the controls back into them. The figure buttons show pictures made by the same
 * head builder that serves the drawing, so a change to a head shape shows up there too. A click on
 * a figure changes Figure at once, while the typed values and check boxes pass through
 * ExchangeData. How strict that is depends on the pick flags, which OnCommand raises before it
 * calls OnOK.
 */
#include "commands/annotation/arrow_dialog.h"

#include <cmath>

#include "commands/annotation/arrow_heads.h"
#include "commands/draw/option_dialog.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "ui/picture.h"
#include "ui/spin.h"

namespace commands::annotation {

namespace {

constexpr int kLengthTemplates = 1, kAngleTemplates = 2;
constexpr const char* kSection = "Arrow";

const draw::FieldButtons kFieldRows[] = {
    {CArrowDlg::kLength, 0, 0, 0, 0, CArrowDlg::kLengthEval},
    {CArrowDlg::kAngle, 0, 0, 0, CArrowDlg::kAngleSign, CArrowDlg::kAngleEval},
};

// The picture of a figure: a diagonal shaft from the lower left to the upper
// right with the head at its lower-left end, drawn by the head builder on a
// shaft in pixel units (y up, turned over into picture rows).
ui::Picture ArrowPicture(int figure) {
  namespace line = geometry::fields::line;
  namespace circle = geometry::fields::circle;
  ui::Picture p(16, 16, ui::kWhite);
  geometry::PrimitiveRecord shaft{};
  shaft.set_type(geometry::OBJ_LINE);
  shaft.set_nrec(1);
  Set(&shaft, line::x1, 2.0);
  Set(&shaft, line::y1, 2.0);
  Set(&shaft, line::x2, 14.0);
  Set(&shaft, line::y2, 14.0);
  // The direction point (2, 14) lies to the upper left of the shaft, so figures 2 and 8 show their
  // left barb. At 45 degrees the stroke of figure 9 comes out vertical through the tip.
  ArrowHeadShape head_shape{figure, 0, 7.0, figure == 9 ? 45.0 : 50.0, 2.0, 14.0};
  // One head, the shaft copy and the end marker need at most 3 + 1 + 1 = 5 records.
  geometry::PrimitiveRecord out[16];
  const int n = MakeHeadsOnLine(head_shape, shaft, out);
  auto px = [](double v) { return static_cast<int>(std::lround(v)); };
  for (int i = 0; i < n; ++i) {
    const geometry::PrimitiveRecord* r = out + i;
    if (r->type() == geometry::OBJ_LINE) {
      // Picture rows count downwards, so y is taken from 15: the shaft's y values 2 and 14 become
      // rows 13 and 1.
      p.Line(px(Get(r, line::x1)), 15 - px(Get(r, line::y1)), px(Get(r, line::x2)),
             15 - px(Get(r, line::y2)), ui::kBlack);
    } else if (r->type() == geometry::OBJ_CIRCLE) {
      p.Circle(px(Get(r, circle::x)), 15 - px(Get(r, circle::y)), px(Get(r, circle::r)),
               ui::kBlack, true);
      // A dot takes two records, with its radius in the second, so the partner is stepped over
      // here.
      ++i;
    }
  }
  return p;
}

}  // namespace

void RegisterArrowPictures() {
  // k is captured by value because the picture function can outlive the loop; each one keeps its
  // own figure number.
  for (int k = 0; k < kArrowFigures; ++k)
    ui::RegisterPicture(CArrowDlg::kFigureBitmaps[k], [k] { return ArrowPicture(k); });
}

const ui::DialogTemplate& CArrowDlg::Template() {
  // The list is built at the first call and kept, so the returned reference stays valid for later
  // dialogs.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "矢印";
    t.controls.push_back({ControlKind::GroupBegin, -1, "矢印種別(&T)"});
    for (int k = 0; k < kArrowFigures; ++k) {
      // Two rows of five.
      const unsigned flags = kOwner | (k % 5 == 0 ? 0u : kRow);
      t.controls.push_back({ControlKind::Picture, kFigureButtons[k], "",
                            platform::FormatC("figure %d", k), flags});
    }
    t.controls.push_back({ControlKind::GroupEnd, -1, ""});
    const std::vector<ui::ControlDecl> rest = {
        {ControlKind::Label, -1, "長さ(&L)"},
        {ControlKind::SpinEdit, kLength, "", "head length", kRow},
        {ControlKind::Button, kLengthEval, "A", "", kRow},
        {ControlKind::Button, kLengthPick, "図面", "measure the length", kRow | kOwner},
        {ControlKind::Label, -1, "角度(&A)"},
        {ControlKind::Button, kAngleSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kAngle, "", "head angle", kRow},
        {ControlKind::Button, kAngleEval, "A", "", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::CheckBox, kAnEnd, "両端指示(&B)"},
        {ControlKind::CheckBox, kPrimitive, "プリミティブ指示(&P)"},
        {ControlKind::CheckBox, kActive, "アクティブ属性で作成(&S)"},
        {ControlKind::CheckBox, kOutSize, "出力サイズ指定(&O)"},
        {ControlKind::CheckBox, kPolyLine, "ポリラインの要素に付加(&D)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    return t;
  }();
  return kTemplate;
}

CArrowDlg::CArrowDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CArrowDlg::OnInitDialog() {
  for (const auto& [id, step, kind] : {std::tuple{kLength, LengthInc, kLengthTemplates},
                                       std::tuple{kAngle, AngleInc, kAngleTemplates}}) {
    ui::SpinEditState& s = Spin(id);
    s.SetValueType(ui::kSpinReal);
    s.real_step = step;
    s.template_kind = kind;
  }
  for (int k = 0; k < kArrowFigures; ++k) m_FigureButtons[k].LoadPicture(kFigureBitmaps[k]);
  // Figure indexes the button array below, so a value outside 0-9 falls back to 0.
  if (Figure < 0 || Figure >= kArrowFigures) Figure = 0;
  m_nPreviousButton = 0;
  // Button numbers are the figure plus 1, which leaves 0 free for "no button": figure 8 is button
  // 9.
  m_nPressedButton = Figure + 1;
  for (ui::CPictureButton& b : m_FigureButtons) b.m_bDown = 0;
  m_FigureButtons[Figure].m_bDown = 1;
  m_bSpecial = platform::AppProfile().GetInt(kSection, "bSpecial", m_bSpecial);
  m_bAnEndChk = AnEnd;
  // The box is the inverse of Opl; ExchangeData turns it back on saving.
  m_bPrimitiveChk = Opl == 0 ? 1 : 0;
  UpdateData(false);
}

// With save false the members go to the controls, with save true the controls go to the members. A
// refused number returns false before the steps, Opl, AnEnd and bSpecial are taken over, but the
// check members have been exchanged by then.
bool CArrowDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kActive, &ActiveChk);
  ExchangeCheck(save, kOutSize, &OutSizeChk);
  ExchangeCheck(save, kPolyLine, &PolyLineChk);
  ExchangeCheck(save, kPrimitive, &m_bPrimitiveChk);
  ExchangeCheck(save, kAnEnd, &m_bAnEndChk);
  if (save && (PickLength || PickAngle)) {
    // Closing to measure: what reads is taken, nothing is refused.
    double v = 0;
    // v is copied only after a successful parse, so unreadable text leaves the former length in
    // place.
    if (platform::ParseDoubleExact(Text(kLength), &v)) Length = v;
    if (platform::ParseDoubleExact(Text(kAngle), &v)) Angle = v;
  } else {
    if (!ExchangeDouble(save, kLength, &Length)) return false;
    if (!ExchangeDouble(save, kAngle, &Angle)) return false;
  }
  if (save) {
    // The steps the user may have changed through the fields' step dialog.
    LengthInc = Spin(kLength).real_step;
    AngleInc = Spin(kAngle).real_step;
    Opl = m_bPrimitiveChk ? 0 : 1;
    AnEnd = m_bAnEndChk;
    platform::AppProfile().WriteInt(kSection, "bSpecial", m_bSpecial);
  }
  return true;
}

void CArrowDlg::OnFigureButton(int k) {
  if (k < 0 || k >= kArrowFigures) return;
  Figure = k;
  SelectFigureButton(k + 1);
}

// The old button is released before the new one is pressed. That order matters when the held
// button is clicked again: with button 3 down and n = 3, both numbers are 3, and the last
// assignment keeps it down.
void CArrowDlg::SelectFigureButton(int n) {
  if (n < 1 || n > kArrowFigures) return;
  m_nPreviousButton = m_nPressedButton;
  m_nPressedButton = n;
  if (m_nPreviousButton >= 1 && m_nPreviousButton <= kArrowFigures)
    m_FigureButtons[m_nPreviousButton - 1].m_bDown = 0;
  m_FigureButtons[n - 1].m_bDown = 1;
}

void CArrowDlg::OnCommand(int id) {
  for (int k = 0; k < kArrowFigures; ++k) {
    if (id == kFigureButtons[k]) {
      OnFigureButton(k);
      return;
    }
  }
  if (id == kLengthPick || id == kAnglePick) {
    (id == kLengthPick ? PickLength : PickAngle) = 1;
    // The flag must be up before this call, since ExchangeData reads it to choose the lenient
    // parsing.
    OnOK();
    // If the dialog stayed open, the flags are dropped again; otherwise a later plain OK would
    // skip the number checks.
    if (is_open()) PickLength = PickAngle = 0;
    return;
  }
  draw::PressFieldButton(*this, id, kFieldRows);
}


}  // namespace commands::annotation
