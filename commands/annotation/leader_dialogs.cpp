/*
 * Runs the two tabbed leader dialogs on one base class, with `mode` choosing the templates, pages,
 * value lists and checks. Options travel from `values` to a page through CopyToPage and back
 * through CopyFromPage, and both use the same member list, so a page touches just the options it
 * edits. TakeRequests gathers what the pages ask for into `requests`, and Validate judges
 * `values`, not the pages, so edits must be copied back before it runs. Page index 0 is the shape
 * page and 1 the text page throughout.
 */
#include "commands/annotation/leader_dialogs.h"

#include <cmath>
#include <initializer_list>

#include "commands/annotation/dimension_dialogs.h"
#include "text/style_record.h"

namespace commands::annotation {
namespace {

using S = LeaderSettings;

// The values a page edits, by member.
struct PageValues {
  // The lists point at arrays that live as long as the object only because it is brace-initialized
  // directly as an aggregate. Passing them through a constructor would leave them dangling.
  std::initializer_list<int S::*> ints;
  std::initializer_list<double S::*> doubles;
  std::initializer_list<std::string S::*> strings;
};

// The two angles, their flags and increments stand in the text lists too, because both pages edit
// them. When both pages are copied back, the one copied last decides these values.
const PageValues kClassicShapeValues = {
    {&S::AngleFlag, &S::LengthFlag, &S::BaseAngleFlag, &S::ArrowFlag, &S::MarkType, &S::Group,
     &S::GroupNo, &S::GroupCont, &S::Plotsize, &S::LLayer, &S::LColor, &S::LLtype, &S::LWidth,
     &S::AtribL, &S::IncrementLL, &S::IncrementLC, &S::IncrementLLt, &S::IncrementLW,
     &S::IncrementG},
    {&S::Angle, &S::Length, &S::BaseAngle, &S::ArrowLength, &S::ArrowAngle, &S::IncrementA,
     &S::IncrementL, &S::IncrementBA, &S::IncrementA_L, &S::IncrementA_A},
    {}};
// Mark type and arrow sizes use members of their own here, so editing one kind of leader leaves
// the other kind's arrow values in the record untouched.
const PageValues kFigureShapeValues = {
    {&S::AngleFlag, &S::LengthFlag, &S::BaseAngleFlag, &S::ArrowFlag, &S::MarkType_O, &S::Group,
     &S::GroupNo, &S::GroupCont, &S::Plotsize, &S::LLayer, &S::LColor, &S::LLtype, &S::LWidth,
     &S::AtribL, &S::IncrementLL, &S::IncrementLC, &S::IncrementLLt, &S::IncrementLW,
     &S::IncrementG},
    {&S::Angle, &S::Length, &S::BaseAngle, &S::ArrowSize1, &S::ArrowSize2, &S::IncrementA,
     &S::IncrementL, &S::IncrementBA, &S::IncrementS1, &S::IncrementS2},
    {}};
const PageValues kClassicTextValues = {
    {&S::TextFlag, &S::OffsetFlag, &S::RiseFlag, &S::AngleFlag, &S::BaseAngleFlag, &S::TextPos,
     &S::AddTemplate, &S::XOrigin, &S::YOrigin, &S::TLayer, &S::TColor, &S::TWidth, &S::AtribT,
     &S::IncrementTL, &S::IncrementTC, &S::IncrementTW},
    {&S::Offset, &S::Rise, &S::Angle, &S::BaseAngle, &S::IncrementOF, &S::IncrementR,
     &S::IncrementA, &S::IncrementBA},
    {&S::Text, &S::TemplatePath}};
// Has no TLayer or IncrementTL, unlike the classic list, which is why Validate asks for a text
// layer in classic mode only.
const PageValues kFigureTextValues = {
    {&S::TextFlag, &S::OffsetFlag, &S::RiseFlag, &S::AngleFlag, &S::BaseAngleFlag, &S::TextPos,
     &S::AddTemplate, &S::XOrigin, &S::YOrigin, &S::TextRect, &S::TColor, &S::TWidth, &S::AtribT,
     &S::IncrementTC, &S::IncrementTW},
    {&S::Offset, &S::Rise, &S::Angle, &S::BaseAngle, &S::Magnify, &S::IncrementOF, &S::IncrementR,
     &S::IncrementA, &S::IncrementBA},
    {&S::Text, &S::TemplatePath}};

const PageValues& ValuesOf(int mode, int index) {
  if (mode == kFigureLeaderMode) return index == 0 ? kFigureShapeValues : kFigureTextValues;
  return index == 0 ? kClassicShapeValues : kClassicTextValues;
}

// Members missing from the lists keep their old value in `to`; a new option must be added to the
// right list or its edits are lost.
void CopyValues(const PageValues& which, const S& from, S* to) {
  for (int S::*m : which.ints) to->*m = from.*m;
  for (double S::*m : which.doubles) to->*m = from.*m;
  for (std::string S::*m : which.strings) to->*m = from.*m;
}

// The leader pages are taller than those of the dimensions.
constexpr int kLeaderPageLines = 25;

// An angle of the options: |v| ≤ 2^1023; not a number fails.
bool IsValidLeaderAngle(double v) { return IsValidDimensionLength(std::fabs(v)); }

}  // namespace

// The order matters: the constructor picks entry 0 for classic and 1 for figures. The static
// storage keeps the pointers valid after the return.
const std::vector<const ui::DialogTemplate*>& LeaderDialogTemplates() {
  static const ui::DialogTemplate classic =
      TabbedOptionTemplate(kLeaderDialog, "引出線", "新 引出線(&Q)>>", "leader figures", kLeaderTabs,
                           kLeaderPageLines);
  static const ui::DialogTemplate figure = TabbedOptionTemplate(
      kLeaderFigureDialog, "引出線（引出線図形）", "旧 引出線(&V)>>", "leaders of lines and texts",
      kLeaderTabs, kLeaderPageLines);
  static const std::vector<const ui::DialogTemplate*> all = {
      &classic,
      &figure,
      &LeaderPageTemplate(kLeaderShapePage),
      &LeaderPageTemplate(kLeaderTextPage),
      &LeaderPageTemplate(kLeaderFigureShapePage),
      &LeaderPageTemplate(kLeaderFigureTextPage)};
  return all;
}

// Tests the parameter rather than `mode`, since the member is not yet initialized while the base
// class is being constructed.
LeaderDialogBase::LeaderDialogBase(int dialog_mode)
    : CTabbedOptionDlg(*LeaderDialogTemplates()[dialog_mode == kFigureLeaderMode ? 1 : 0],
                       TabbedOptionLayout{{43289, 43290},
                                          dialog_mode == kFigureLeaderMode
                                              ? std::array<int, 2>{kLeaderFigureShapePage, kLeaderFigureTextPage}
                                              : std::array<int, 2>{kLeaderShapePage, kLeaderTextPage},
                                          std::string(kLeaderSection), kLeaderTabs}),
      mode(dialog_mode) {}

std::unique_ptr<OptionPage> LeaderDialogBase::MakePage(int index) {
  if (mode == kFigureLeaderMode) {
    if (index == 0) return std::make_unique<CLeaderFigureShapePage>();
    return std::make_unique<CLeaderFigureTextPage>();
  }
  if (index == 0) return std::make_unique<CLeaderShapePage>();
  return std::make_unique<CLeaderTextPage>();
}

void LeaderDialogBase::CopyToPage(int index, OptionPage& page) {
  CopyValues(ValuesOf(mode, index), values, &static_cast<LeaderPage&>(page).values);
}

void LeaderDialogBase::CopyFromPage(int index, const OptionPage& page) {
  CopyValues(ValuesOf(mode, index), static_cast<const LeaderPage&>(page).values, &values);
  // What a text taken from the drawing replaces: the edit's selection.
  if (index == 1)
    static_cast<const LeaderTextPage&>(page).SplitAtSelection(&values.TextPrefix, &values.TextSuffix);
}

bool LeaderDialogBase::TakeRequests() {
  const auto* shape = static_cast<const LeaderPage*>(page(0));
  const auto* text = static_cast<const LeaderPage*>(page(1));
  const auto* shown = static_cast<const LeaderPage*>(page(page_switcher().current()));
  LeaderRequests& r = requests;
  // Starts from a cleared record, so requests of an earlier close, and those the current mode does
  // not copy, cannot linger.
  r = LeaderRequests{};
  if (shape) {
    const LeaderRequests& s = shape->requests;
    r.PickLength = s.PickLength;
    if (mode == kFigureLeaderMode) {
      r.PickArrowSize1 = s.PickArrowSize1;
      r.PickArrowSize2 = s.PickArrowSize2;
    } else {
      r.PickArrowLength = s.PickArrowLength;
      r.PickArrowAngle = s.PickArrowAngle;
    }
    r.PickLineAttr = s.PickLineAttr;
    r.PickGroup = s.PickGroup;
    r.ListLineAttr = s.ListLineAttr;
  }
  if (text) {
    const LeaderRequests& t = text->requests;
    r.PickOffset = t.PickOffset;
    r.PickRise = t.PickRise;
    r.PickText = t.PickText;
    r.PickTextAttr = t.PickTextAttr;
    r.ListTextAttr = t.ListTextAttr;
  }
  // Both pages can ask for the angles, so only the visible page counts: with the text page in
  // front, a PickAngle left on the shape page is ignored, while its PickLength is still taken.
  if (shown) {
    r.PickAngle = shown->requests.PickAngle;
    r.PickBaseAngle = shown->requests.PickBaseAngle;
  }
  return r.Any();
}

// Returns 0 when the values are acceptable, otherwise the code of the first check that fails, so
// the order decides which one is reported.
int LeaderDialogBase::Validate() const {
  const S& v = values;
  const bool text_height_ok = text::StyleDouble(TextStyle, text::style_field::kHeight) > 0;
  // The number counts only while Group is set: 65535 passes, 65536 fails, and with Group off
  // either passes.
  const bool group_ok = !v.Group || (v.GroupNo >= 0 && v.GroupNo <= 65535);
  if (!IsValidLeaderAngle(v.Angle)) return 43284;
  if (!IsValidDimensionLength(v.Length)) return 43285;
  if (mode == kFigureLeaderMode) {
    if (v.ArrowFlag && !(IsValidDimensionLength(v.ArrowSize1) && IsValidDimensionLength(v.ArrowSize2)))
      return 43285;
    if (v.TextFlag && !text_height_ok) return 43286;
    if (!group_ok) return 43287;
    if (v.TextRect == 2 && !(v.Magnify > 0 && IsValidDimensionLength(v.Magnify))) return 43291;
  } else {
    if (v.ArrowFlag && !IsValidDimensionLength(v.ArrowLength)) return 43285;
    // The negated range also rejects a NaN, which `< 0 || > 360` would let through.
    if (v.ArrowFlag && !(v.ArrowAngle >= 0 && v.ArrowAngle <= 360)) return 43284;
    if (v.TextFlag && !text_height_ok) return 43286;
    if (!group_ok) return 43287;
  }
  // Runs whatever the flags say: a TColor of 0 fails even with TextFlag off.
  for (int a : {v.LLayer, v.LColor, v.LLtype, v.LWidth, v.TColor, v.TWidth})
    if (a <= 0) return -1;
  if (mode != kFigureLeaderMode && v.TLayer <= 0) return -1;
  return 0;
}

}  // namespace commands::annotation
