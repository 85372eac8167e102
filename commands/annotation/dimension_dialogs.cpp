/*
 * Builds the templates of the classic and figure option dialogs, moves settings between a dialog
 * and its two pages, collects the buttons pressed there and validates the values. The mode given
 * to the constructor fixes which pages are made, which keys are copied and which request flags are
 * read, so these three choices have to agree. Page 0 holds sizes and page 1 attributes in both
 * modes. Validation works on the dialog's own values, so edits on a page count only after they
 * have been copied back.
 */
#include "commands/annotation/dimension_dialogs.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "commands/annotation/dimension_templates.h"
#include "text/style_record.h"

namespace commands::annotation {
namespace {

using ui::ControlDecl;
using ui::ControlKind;

// Keeps infinities out: they lie beyond this bound, and NaN fails the range comparisons as well.
constexpr double kLargestLength = 8.98846567431158e307;  // 2^1023

// The values each page edits, by settings key.
constexpr std::string_view kClassicSizeKeys[] = {
    "LFlag1", "LFlag2", "LFlag3", "Length1", "Length2", "Length3", "Size", "Angle",
    "Length1C", "Length3C", "SizeC", "Rise", "Plotsize", "NType", "Group", "GroupNo",
    "GroupCont", "Type1", "Type2", "IncrementL1", "IncrementL2", "IncrementL3", "IncrementS",
    "IncrementA", "IncrementRI", "IncrementG"};
// No key appears on both pages of one mode, so copying one page back can't overwrite what the
// other edited. A key missing from both lists is never carried to or from a page.
constexpr std::string_view kClassicAttributeKeys[] = {
    "Comma", "Marume", "Zero", "Decimal", "Unit", "LLayer", "LColor", "LLtype", "LWidth",
    "PLayer", "PColor", "PLtype", "PWidth", "TLayer", "TColor", "TWidth", "AtribL", "AtribP",
    "AtribT", "IncrementD", "IncrementLL", "IncrementLC", "IncrementLLt", "IncrementLW",
    "IncrementPL", "IncrementPC", "IncrementPLt", "IncrementPW", "IncrementTL", "IncrementTC",
    "IncrementTW"};
// Kind and line attributes have their own keys here, ending in _O, while names such as Length1 and
// Rise are the same as in the classic lists.
constexpr std::string_view kFigureSizeKeys[] = {
    "LFlag1", "LFlag2", "LFlag3", "Length1", "Length2", "Length3", "Size1", "Size2",
    "Length1C", "Length3C", "Size1C", "Size2C", "Rise", "Plotsize", "NType", "Type1_O",
    "Type2_O", "Xonly", "Yonly", "ExtPos", "NoAssociate", "FreeTextPos", "IncrementL1",
    "IncrementL2", "IncrementL3", "IncrementS1", "IncrementS2", "IncrementRI"};
// The group keys sit on this page, whereas the classic dialog has them on its size page;
// TakeRequests follows the same split for PickGroup.
constexpr std::string_view kFigureAttributeKeys[] = {
    "Comma", "Marume", "Zero", "Decimal", "Unit", "Group", "GroupNo", "GroupCont", "LLayer_O",
    "LColor_O", "LLtype_O", "LWidth_O", "CColor", "CWidth", "AtribL_O", "AtribC", "IncrementD",
    "IncrementG", "IncrementLL", "IncrementLC", "IncrementLLt", "IncrementLW", "IncrementCC",
    "IncrementCW"};

// Any index other than 0 selects the attribute page. The spans view static arrays, so they stay
// valid after the return.
std::span<const std::string_view> PageKeys(int mode, int index) {
  if (mode == kFigureMode) {
    if (index == 0) return kFigureSizeKeys;
    return kFigureAttributeKeys;
  }
  if (index == 0) return kClassicSizeKeys;
  return kClassicAttributeKeys;
}

ui::DialogTemplate Frame(int id, const char* caption, const char* switch_text) {
  return TabbedOptionTemplate(id, caption, switch_text, "the other kind of dimension");
}

// Angles may be negative and are not limited to one turn: -30 and 400 both pass.
bool IsValidAngle(double v) { return v >= -kLargestLength && v <= kLargestLength; }

}  // namespace

// Zero passes, a negative value does not.
bool IsValidDimensionLength(double v) { return v >= 0 && v <= kLargestLength; }

// Built on the first call and kept for the life of the program, so the pointers handed out stay
// valid.
const std::vector<const ui::DialogTemplate*>& DimensionDialogTemplates() {
  static const ui::DialogTemplate classic = Frame(kClassicDimensionDialog, "寸法線", "新 寸法線(&Q)>>");
  static const ui::DialogTemplate figure =
      Frame(kFigureDimensionDialog, "寸法線（寸法線図形）", "旧 寸法線(&V)>>");
  static const std::vector<const ui::DialogTemplate*> all = {
      &classic,
      &figure,
      &DimensionPageTemplate(kClassicSizePage),
      &DimensionPageTemplate(kClassicAttributePage),
      &DimensionPageTemplate(kFigureSizePage),
      &DimensionPageTemplate(kFigureAttributePage),
      &DimTemplateDialogTemplate()};
  return all;
}

// Null for an unknown id. The dialog constructor dereferences the result unchecked, so its
// template id has to be in the list above.
const ui::DialogTemplate* FindDimensionDialogTemplate(int id) {
  for (const ui::DialogTemplate* t : DimensionDialogTemplates())
    if (t->id == id) return t;
  return nullptr;
}

// ----- The dialogs.

DimensionDialogBase::DimensionDialogBase(int template_id, int dialog_mode)
    : CTabbedOptionDlg(*FindDimensionDialogTemplate(template_id),
                       TabbedOptionLayout{{43357, 43358},
                                          dialog_mode == kFigureMode
                                              ? std::array<int, 2>{kFigureSizePage, kFigureAttributePage}
                                              : std::array<int, 2>{kClassicSizePage, kClassicAttributePage},
                                          std::string(kDimensionSection)}),
      mode(dialog_mode) {}

// The copy functions below cast pages to DimensionPage, so each class made here must derive from
// it.
std::unique_ptr<OptionPage> DimensionDialogBase::MakePage(int index) {
  if (mode == kFigureMode) {
    if (index == 0) return std::make_unique<CDimFigureSizePage>();
    return std::make_unique<CDimFigureAttrPage>();
  }
  if (index == 0) return std::make_unique<CDimSizePage>();
  return std::make_unique<CDimAttrPage>();
}

void DimensionDialogBase::CopyToPage(int index, OptionPage& page) {
  auto& p = static_cast<DimensionPage&>(page);
  CopyDimensionKeys(values, &p.values, PageKeys(mode, index));
}

void DimensionDialogBase::CopyFromPage(int index, const OptionPage& page) {
  const auto& p = static_cast<const DimensionPage&>(page);
  CopyDimensionKeys(p.values, &values, PageKeys(mode, index));
}

// Gathers the requests of both pages into the dialog's own set and tells whether there is one to
// serve.
bool DimensionDialogBase::TakeRequests() {
  const auto* size = static_cast<const DimensionPage*>(page(0));
  const auto* attributes = static_cast<const DimensionPage*>(page(1));
  DimensionRequests& r = requests;
  // Cleared first so that a request from an earlier closing is not served again, and flags of the
  // other mode stay zero.
  r = DimensionRequests{};
  // A page pointer may be null; its requests then simply stay clear.
  if (size) {
    const DimensionRequests& s = size->requests;
    r.PickLength1 = s.PickLength1;
    r.PickLength2 = s.PickLength2;
    r.PickLength3 = s.PickLength3;
    r.PickRise = s.PickRise;
    if (mode == kFigureMode) {
      r.PickSize1 = s.PickSize1;
      r.PickSize2 = s.PickSize2;
    } else {
      r.PickSize = s.PickSize;
      r.PickAngle = s.PickAngle;
      r.PickGroup = s.PickGroup;
    }
  }
  if (attributes) {
    const DimensionRequests& a = attributes->requests;
    r.PickLineAttributes = a.PickLineAttributes;
    r.ListLineAttributes = a.ListLineAttributes;
    if (mode == kFigureMode) {
      r.PickGroup = a.PickGroup;
      r.PickFigureTextAttributes = a.PickFigureTextAttributes;
      r.ListFigureTextAttributes = a.ListFigureTextAttributes;
    } else {
      r.PickMarkAttributes = a.PickMarkAttributes;
      r.PickTextAttributes = a.PickTextAttributes;
      r.ListMarkAttributes = a.ListMarkAttributes;
      r.ListTextAttributes = a.ListTextAttributes;
    }
  }
  // List buttons count as well as picks, so either sort makes the result true.
  for (int flag : {r.PickLength1, r.PickLength2, r.PickLength3, r.PickSize, r.PickAngle,
                   r.PickRise, r.PickGroup, r.PickSize1, r.PickSize2, r.PickLineAttributes,
                   r.PickMarkAttributes, r.PickTextAttributes, r.PickFigureTextAttributes,
                   r.ListLineAttributes, r.ListMarkAttributes, r.ListTextAttributes,
                   r.ListFigureTextAttributes}) {
    if (flag) return true;
  }
  return false;
}

namespace {

// Checks 4 to 6 of both dialogs: decimals, text height, group number.
int ValidateCommon(const DimensionSettings& v, const ::TextStyle& style) {
  if (v.Decimal < -10 || v.Decimal > 10) return 43353;
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(text::StyleDouble(style, text::style_field::kHeight) > 0)) return 43354;
  // The number is tested only while grouping is on; an out-of-range one is let through otherwise.
  if (v.Group && (v.GroupNo < 0 || v.GroupNo > 65535)) return 43355;
  return 0;
}

// The lengths a kind tests: 1 first and third, 2 the second, 3 all three.
int LengthsOfKind(int k, bool figure) {
  // Kind 12 tests lengths only for figures: it gives 1 there and 0 in the classic dialog. Kinds
  // not named here test none.
  if (k == 0) return 3;
  if (k == 3) return 2;
  if (k == 1 || k == 2 || k == 5 || k == 6 || k == 7 || (figure && k == 12)) return 1;
  return 0;
}

bool AllPositive(std::initializer_list<int> attributes) {
  for (int a : attributes)
    if (a <= 0) return false;
  return true;
}

// Takes the code from LengthsOfKind. With 2, a negative first length is ignored because only the
// second is looked at.
bool LengthsValid(int which, double first, double second, double third) {
  if (which == 0) return true;
  if (which == 2) return IsValidDimensionLength(second);
  const bool outer = IsValidDimensionLength(first) && IsValidDimensionLength(third);
  return which == 1 ? outer : outer && IsValidDimensionLength(second);
}

}  // namespace

// Returns 0 when all is well, otherwise the code of the first check that fails, so the order
// decides what is reported: a bad length hides a bad group number. Attributes come last and give
// -1.
int CDimensionDlg::Validate() const {
  const DimensionSettings& v = values;
  const int k = v.Type1;
  // These kinds keep their own lengths and size in the C fields, so the ordinary ones are not
  // tested for them. With Type1 6, a negative Length1 passes but a negative Length1C gives 43350.
  const bool circle = k == 6 || k == 7;
  if (!LengthsValid(LengthsOfKind(k, false), circle ? v.Length1C : v.Length1, v.Length2,
                    circle ? v.Length3C : v.Length3))
    return 43350;
  if (!IsValidDimensionLength(circle ? v.SizeC : v.Size)) return 43351;
  // The angle is tested only for these values of Type2; with others a leftover value does not
  // block the dialog.
  if ((v.Type2 == 0 || v.Type2 == 1 || v.Type2 == 4) && !IsValidAngle(v.Angle)) return 43352;
  if (const int failed = ValidateCommon(v, TextStyle)) return failed;
  return AllPositive({v.LLayer, v.LColor, v.LLtype, v.LWidth, v.PLayer, v.PColor, v.PLtype,
                      v.PWidth, v.TLayer, v.TColor, v.TWidth})
             ? 0
             : -1;
}

// Same order and result codes as the classic check, but with a second size in place of the angle.
int CDimFigureDlg::Validate() const {
  const DimensionSettings& v = values;
  const int k = v.Type1_O;
  // For kinds 8 and 9 this choice has no effect on the result, since LengthsOfKind gives 0 and no
  // length is tested.
  const bool circle = k >= 6 && k <= 9;
  if (!LengthsValid(LengthsOfKind(k, true), circle ? v.Length1C : v.Length1, v.Length2,
                    circle ? v.Length3C : v.Length3))
    return 43350;
  if (!IsValidDimensionLength(v.Size1)) return 43351;
  // Size2 shares the code of Size1, so the result does not tell which of the two failed.
  const int t = v.Type2_O;
  if ((t == 0 || t == 1 || t == 2 || t == 9) && !IsValidDimensionLength(v.Size2)) return 43351;
  if (const int failed = ValidateCommon(v, TextStyle)) return failed;
  return AllPositive({v.LLayer_O, v.LColor_O, v.LLtype_O, v.LWidth_O, v.CColor, v.CWidth}) ? 0
                                                                                          : -1;
}

}  // namespace commands::annotation
