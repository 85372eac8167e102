/*
 * Moves command settings between public fields and dialog controls, holds typed numbers to their
 * limits while the user edits, and runs the image engines for live previews. The asker fills the
 * fields before the dialog opens; OnInitDialog repairs the fields or the controls, and
 * ExchangeData shows them or, with save set, reads them back. In the filter and deformation
 * dialogs OnControlChanged settles the edited value and requests an update, and ApplyToPreview
 * computes the picture. Whole numbers are read while editing through LeadingNumber; when it finds
 * none, the caller either waits for more typing or takes 0.
 */
#include "imageeditor/processing/dialogs/parameter_dialogs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/filters/deformations.h"
#include "imageeditor/processing/filters/effects.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/motion_blur.h"
#include "imageeditor/processing/filters/noise_filters.h"
#include "platform/expression.h"
#include "platform/numbers.h"
#include "ui/spin.h"

namespace imageeditor {
namespace {

// Sets only the spin's type and range, not the text of the edit. A stored value outside the range
// therefore needs its own correction, which the dialogs do in OnInitDialog.
void IntSpin(ui::DialogModel& d, int id, int low, int high) {
  ui::SpinEditState& spin = d.Spin(id);
  spin.SetValueType(ui::kSpinInteger);
  spin.SetRange(low, high);
}

void SetInt(ui::DialogModel& d, int id, long value) { d.SetText(id, std::to_string(value)); }

// The checked radio button of first..last as an index, -1 for none.
int CheckedRadio(const ui::DialogModel& d, int first, int last) {
  // The ids of a group must be consecutive. If several buttons were checked, the lowest id would
  // win.
  for (int id = first; id <= last; ++id)
    if (d.Checked(id)) return id - first;
  return -1;
}

// Writes every button of the group, so exactly one stays checked whatever the state was before,
// provided id lies in first..last.
void CheckRadio(ui::DialogModel& d, int first, int last, int id) {
  for (int other = first; other <= last; ++other) d.SetChecked(other, other == id);
}

// The stored value is the button's position in the group: for ids 101..102 the value 1 checks 102.
// When loading, a value outside the group, such as the initial -1, checks nothing; several dialogs
// then test for that and choose a default. Saving with nothing checked stores -1.
void ExchangeRadio(ui::DialogModel& d, bool save, int first, int last, int* value) {
  if (save)
    *value = CheckedRadio(d, first, last);
  else if (*value >= 0 && *value <= last - first)
    CheckRadio(d, first, last, first + *value);
}

// The common rule of the preview dialogs' edits: a number outside the
// range is replaced by the nearest limit. True when the edit holds a
// number (corrected or not).
bool HoldEdit(ui::DialogModel& d, int id, int low, int high, long* value = nullptr) {
  // With limits 0..100, a typed 250 becomes 100 in the edit and in *value, and the result is true.
  // An empty edit or a lone "-" gives false and is left alone, so the user can go on typing.
  long v = 0;
  if (!LeadingNumber(d.Text(id), &v)) return false;
  if (v < low || v > high) {
    v = v < low ? low : high;
    SetInt(d, id, v);
  }
  if (value) *value = v;
  return true;
}

// What ApplyToPreview reads: the number in range, or false (after
// correcting an out-of-range one) when nothing is to be computed.
bool ReadInRange(ui::DialogModel& d, int id, int low, int high, long* value) {
  // Unlike HoldEdit, text without a number counts as 0 here. With limits 1..100 an empty edit is
  // thus rewritten as 1 and the call returns false; *value is written only on success.
  long v = 0;
  if (!LeadingNumber(d.Text(id), &v)) v = 0;
  if (v < low || v > high) {
    SetInt(d, id, v < low ? low : high);
    return false;
  }
  *value = v;
  return true;
}

// Adding 0.5 before the cast rounds positive values to the nearest whole number: 66.67 gives 67. A
// tiny result such as 0.2 would become 0, so the floor of 1 keeps a derived width or height
// usable.
int RoundedAtLeastOne(double value) {
  const int rounded = static_cast<int>(value + 0.5);
  return std::max(rounded, 1);
}

// An engine's result for the preview: a failure is told once and shows the
// source unchanged.
void Keep(Status status, HDIB* result) {
  // The engine call is an argument of Keep, so it has already run and may have written to result;
  // the reset drops whatever a failed run left there.
  if (Failed(status)) {
    ReportError(status);
    result->reset();
  }
}

}  // namespace

bool LeadingNumber(const std::string& typed, long* value) {
  // Full-width digits and signs count as the ones they show, as on OK.
  const std::string text = platform::ExpressionAsciiForms(typed);
  // Only the start of the text has to be a number: " 12px" gives 12. The output is written only
  // when the function returns true, so callers that ignore the result must set a default first.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // One sign at most is taken; in "--5" the character after the sign is not a digit, so the text
  // holds no number.
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = std::min<long>(v * 10 + (text[i] - '0'), 1L << 40);
  *value = negative ? -v : v;
  return true;
}

bool SizePreset(int group, int* width, int* height) {
  // The rows follow the order of the size buttons, so size_group can be used directly as the
  // index: button 102 is group 0, 320 by 200. The custom button is group 5 and an unset group is
  // -1; both return false and leave width and height as the caller had them.
  static const int kSizes[5][2] = {{320, 200}, {640, 350}, {640, 480}, {800, 600}, {1024, 768}};
  if (group < 0 || group > 4) return false;
  *width = kSizes[group][0];
  *height = kSizes[group][1];
  return true;
}

// --- Resize and resample.

CResizeDlg::CResizeDlg(int command) : ui::DialogModel(ProcessingTemplateOf(kResizeTemplate)) {
  // One template serves both commands; the caption alone tells them apart.
  SetCaption(ProcessingString(command == 33005 ? 1552 : 1554));
}

double CResizeDlg::Ratio() const {
  // At most nine characters of the converted text take part in the number.
  const std::string text = platform::ExpressionAsciiForms(Text(kRatio)).substr(0, 9);
  const double ratio = platform::ParseDouble(text);
  // A ratio of zero or below is taken as 1, because the callers divide by this result to get the
  // height.
  return ratio > 0 ? ratio : 1.0;
}

// Takes a snapshot of the size edits, with 0 for one holding no number. OnLeaveControl compares
// against it to tell a real edit from merely passing through a field.
void CResizeDlg::Remember() {
  long v = 0;
  last_width_ = LeadingNumber(Text(kWidth), &v) ? static_cast<int>(v) : 0;
  last_height_ = LeadingNumber(Text(kHeight), &v) ? static_cast<int>(v) : 0;
}

void CResizeDlg::OnInitDialog() {
  // This has to come before the base call so that the edit shows the derived height. The stored
  // height is overwritten: width 100 at ratio 1.5 opens with height 67.
  if (keep_aspect && aspect_ratio > 0) height = RoundedAtLeastOne(width / aspect_ratio);
  ui::DialogModel::OnInitDialog();
  // An unset size_group leaves all the size buttons unchecked, and the first preset is taken
  // instead.
  if (CheckedRadio(*this, kPreset320, kCustom) < 0) CheckRadio(*this, kPreset320, kCustom, kPreset320);
  Remember();
}

bool CResizeDlg::ExchangeData(bool save) {
  if (save) {
    // The field is a float but the exchange works on a double, hence the local copy. It is stored
    // back only when the text was accepted.
    double ratio = aspect_ratio;
    if (!ExchangeDouble(true, kRatio, &ratio)) return false;
    aspect_ratio = static_cast<float>(ratio);
  } else {
    // With %g the widened float is shown in six significant digits, so 4:3 appears as 1.33333
    // without the tail of float rounding.
    SetText(kRatio, platform::FormatC("%g", static_cast<double>(aspect_ratio)));
  }
  ExchangeCheck(save, kKeepAspect, &keep_aspect);
  if (!ExchangeIntRange(save, kHeight, &height, 1, 32767)) return false;
  if (!ExchangeIntRange(save, kWidth, &width, 1, 32767)) return false;
  ExchangeRadio(*this, save, kPreset320, kCustom, &size_group);
  return true;
}

void CResizeDlg::OnCommand(int id) {
  if (id == kCustom) RequestFocus(kWidth);
}

void CResizeDlg::OnControlChanged(int id) {
  // A button that has just been unchecked fails this test, goes on to the test for kKeepAspect and
  // is ignored there.
  if (id >= kPreset320 && id <= kCustom && Checked(id)) {
    CheckRadio(*this, kPreset320, kCustom, id);
    if (id == kCustom) RequestFocus(kWidth);
    return;
  }
  if (id != kKeepAspect) return;
  // Changing the aspect option means the user is setting a size by hand, so the choice moves from
  // a preset to custom.
  if (!Checked(kCustom)) CheckRadio(*this, kPreset320, kCustom, kCustom);
  long w = 0;
  if (Checked(kKeepAspect) && LeadingNumber(Text(kWidth), &w))
    SetInt(*this, kHeight, RoundedAtLeastOne(w / Ratio()));
  // The height just derived becomes the new baseline; otherwise leaving that field later would
  // look like an edit and recompute the width.
  Remember();
}

void CResizeDlg::OnFocusControl(int id) {
  if (id != kWidth && id != kHeight && id != kRatio) return;
  // OnOK needs this to know which edit still has a pending recomputation.
  focused_edit_ = id;
  if (!Checked(kCustom)) CheckRadio(*this, kPreset320, kCustom, kCustom);
  SetEditSelection(id, 0, static_cast<int>(Text(id).size()));
  // Leaving the ratio edit recomputes the height without looking at the snapshot, so entering it
  // takes none.
  if (id != kRatio) Remember();
}

void CResizeDlg::OnLeaveControl(int id) {
  // Cleared before the early return below, so that a field already left is not left again by OnOK.
  if (id == focused_edit_) focused_edit_ = -1;
  if (!Checked(kKeepAspect)) return;
  long w = 0, h = 0;
  const bool has_w = LeadingNumber(Text(kWidth), &w), has_h = LeadingNumber(Text(kHeight), &h);
  // The field just edited drives the other one. At ratio 0.334, height 100 gives width 33; if the
  // width then drove the height, 33 / 0.334 = 98.8 would turn the 100 into 99. The comparison with
  // the snapshot prevents this when a field was visited but not changed.
  if ((id == kWidth && has_w && w != last_width_) || (id == kRatio && has_w))
    SetInt(*this, kHeight, RoundedAtLeastOne(w / Ratio()));
  else if (id == kHeight && has_h && h != last_height_)
    SetInt(*this, kWidth, RoundedAtLeastOne(h * Ratio()));
  else
    return;
  // The partner was just rewritten, so the baseline must include it before the focus moves there.
  Remember();
}

void CResizeDlg::OnOK() {
  // The focus moves to OK first, so the field being typed into is left and
  // its pending recomputation happens. Only that field: leaving the others
  // as well would work the typed height out again from the width just
  // rounded from it, and 100 typed would become 99.
  if (focused_edit_ != -1) OnLeaveControl(focused_edit_);
  ui::DialogModel::OnOK();
}

// --- Rotate.

CImageRotateDlg::CImageRotateDlg() : ui::DialogModel(ProcessingTemplateOf(kRotateTemplate)) {
  IntSpin(*this, kDegrees, 1, 359);
}

// Angles are held to 1..359, not wrapped: 450 becomes 359 rather than 90. An empty edit counts as
// 0 and becomes 1.
void CImageRotateDlg::CorrectDegrees() {
  long v = 0;
  if (!LeadingNumber(Text(kDegrees), &v)) v = 0;
  if (v <= 0) SetInt(*this, kDegrees, 1);
  else if (v >= 360) SetInt(*this, kDegrees, 359);
}

void CImageRotateDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  // Unset groups open as a turn to the left by 90 degrees.
  if (CheckedRadio(*this, kRight, kLeft) < 0) CheckRadio(*this, kRight, kLeft, kLeft);
  if (CheckedRadio(*this, k90, kFree) < 0) CheckRadio(*this, k90, kFree, k90);
  CorrectDegrees();
  if (!(bits == 24 || (bits == 8 && grey))) {
    // Only quarter turns for palette images.
    SetEnabled(kFree, false);
    SetEnabled(kDegrees, false);
    // A stored free angle cannot stay selected once its button is disabled, so it falls back to
    // 90.
    if (Checked(kFree)) CheckRadio(*this, k90, kFree, k90);
  }
}

bool CImageRotateDlg::ExchangeData(bool save) {
  // The degrees are exchanged with their limits even when a quarter turn is chosen. That is why
  // OnInitDialog also corrects a stored 0 in that case.
  if (!ExchangeIntRange(save, kDegrees, &degrees, 1, 359)) return false;
  ExchangeRadio(*this, save, kRight, kLeft, &direction);
  ExchangeRadio(*this, save, k90, kFree, &angle_group);
  return true;
}

void CImageRotateDlg::OnCommand(int id) {
  if (id == kFree) RequestFocus(kDegrees);
}

void CImageRotateDlg::OnControlChanged(int id) {
  // Direction and angle are separate groups; checking a button in one leaves the other alone.
  if (id >= kRight && id <= kLeft && Checked(id)) CheckRadio(*this, kRight, kLeft, id);
  if (id >= k90 && id <= kFree && Checked(id)) {
    CheckRadio(*this, k90, kFree, id);
    if (id == kFree) RequestFocus(kDegrees);
  }
}

void CImageRotateDlg::OnFocusControl(int id) {
  if (id != kDegrees) return;
  // Entering the degrees edit implies a free angle, so the user need not pick that button first.
  if (!Checked(kFree)) CheckRadio(*this, k90, kFree, kFree);
  SetEditSelection(id, 0, static_cast<int>(Text(id).size()));
}

void CImageRotateDlg::OnLeaveControl(int id) {
  if (id == kDegrees) CorrectDegrees();
}

// --- Canvas size.

CCanvasSizeDlg::CCanvasSizeDlg() : ui::DialogModel(ProcessingTemplateOf(kCanvasSizeTemplate)) {}

void CCanvasSizeDlg::RaiseToMinimum(int id, int minimum) {
  long v = 0;
  // An empty edit counts as 0 and is raised too. With a minimum of 200, a typed 150 becomes 200;
  // nothing is limited upwards here.
  if (!LeadingNumber(Text(id), &v)) v = 0;
  if (v < minimum) SetInt(*this, id, minimum);
}

void CCanvasSizeDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  // The spins are set up here rather than in the constructor because the asker assigns the minimum
  // sizes after construction.
  IntSpin(*this, kWidth, minimum_width, 32767);
  IntSpin(*this, kHeight, minimum_height, 32767);
  RaiseToMinimum(kWidth, minimum_width);
  RaiseToMinimum(kHeight, minimum_height);
}

bool CCanvasSizeDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kCentre, &centre_image);
  if (!ExchangeInt(save, kWidth, &width)) return false;
  return ExchangeInt(save, kHeight, &height);
}

void CCanvasSizeDlg::OnLeaveControl(int id) {
  if (id == kWidth) RaiseToMinimum(kWidth, minimum_width);
  if (id == kHeight) RaiseToMinimum(kHeight, minimum_height);
}

// --- Add border.

CAddBorderDlg::CAddBorderDlg() : ui::DialogModel(ProcessingTemplateOf(kAddBorderTemplate)) {
  // This loop and the ones below rely on the four side ids being consecutive, kTop to kRight.
  for (int id = kTop; id <= kRight; ++id) IntSpin(*this, id, 0, 32767);
}

void CAddBorderDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  for (int id = kTop; id <= kRight; ++id) {
    long v = 0;
    // Only negative numbers are replaced; an edit without a number is left as it is.
    if (LeadingNumber(Text(id), &v) && v < 0) SetInt(*this, id, 0);
  }
}

bool CAddBorderDlg::ExchangeData(bool save) {
  if (!ExchangeIntRange(save, kBottom, &bottom, 0, INT_MAX)) return false;
  if (!ExchangeIntRange(save, kLeft, &left, 0, INT_MAX)) return false;
  if (!ExchangeIntRange(save, kRight, &right, 0, INT_MAX)) return false;
  if (!ExchangeIntRange(save, kTop, &top, 0, INT_MAX)) return false;
  ExchangeCheck(save, kSymmetric, &symmetric);
  return true;
}

void CAddBorderDlg::CopyToOthers(int from) {
  // The text itself is copied, not its number. Edits that already agree are not written again, so
  // repeated calls settle once all four match.
  const std::string text = Text(from);
  for (int id = kTop; id <= kRight; ++id)
    if (id != from && Text(id) != text) SetText(id, text);
}

void CAddBorderDlg::OnControlChanged(int id) {
  if (id == kSymmetric) {
    long v = 0;
    // When the symmetric option is switched on, the top border decides and the other three take
    // its value.
    if (Checked(kSymmetric) && LeadingNumber(Text(kTop), &v)) CopyToOthers(kTop);
    return;
  }
  if (id < kTop || id > kRight || !Checked(kSymmetric)) return;
  long v = 0;
  // While an edit is empty or holds only a sign, the other sides keep their last value instead of
  // being blanked.
  if (!LeadingNumber(Text(id), &v)) return;
  if (v < 0) SetInt(*this, id, 0);
  CopyToOthers(id);
}

void CAddBorderDlg::OnFocusControl(int id) {
  if (id >= kTop && id <= kRight) SetEditSelection(id, 0, static_cast<int>(Text(id).size()));
}

// --- Drop shadow and cutout.

namespace {
// The position in this list is what the colour fields store, so reordering the entries would
// change the meaning of saved settings.
const char* const kColourChoices[] = {"描画色", "背景色", "白", "黒", "赤", "緑", "青"};
std::vector<std::string> ColourChoices() { return {std::begin(kColourChoices), std::end(kColourChoices)}; }
}  // namespace

CShadowDlg::CShadowDlg(bool cutout)
    : ui::DialogModel(ProcessingTemplateOf(cutout ? kCutoutTemplate : kDropShadowTemplate)),
      cutout_(cutout) {
  IntSpin(*this, kBlur, 0, 36);
  IntSpin(*this, kOpacity, 0, 255);
  // The two templates have different colour lists: cutout has one for the interior and one for the
  // shadow, drop shadow has a single one. ExchangeData makes the same distinction.
  if (cutout) {
    SetItems(kInteriorColour, ColourChoices());
    SetItems(kShadowColour, ColourChoices());
  } else {
    SetItems(kColour, ColourChoices());
  }
}

void CShadowDlg::OnInitDialog() {
  // The edits are exchanged through these copies, while horizontal and vertical hold the limited
  // offsets used by the sliders and the diagram. They must be copied before the base call so that
  // the edits open with the stored offsets.
  horizontal_text_ = horizontal;
  vertical_text_ = vertical;
  ui::DialogModel::OnInitDialog();
  // The sliders run 0..200 for the offsets -100..100.
  SetMaximum(kHorizontalSlider, 200);
  SetMaximum(kVerticalSlider, 200);
  // An offset of -30 puts the slider at 70, and no offset puts it in the middle at 100.
  SetPosition(kHorizontalSlider, std::clamp(horizontal, -100, 100) + 100);
  SetPosition(kVerticalSlider, std::clamp(vertical, -100, 100) + 100);
}

bool CShadowDlg::ExchangeData(bool save) {
  if (cutout_) {
    if (save) {
      interior_colour = Selection(kInteriorColour);
      shadow_colour = Selection(kShadowColour);
    } else {
      SetSelection(kInteriorColour, interior_colour);
      SetSelection(kShadowColour, shadow_colour);
    }
    ExchangeCheck(save, kFillInterior, &fill_interior);
  } else if (save) {
    colour = Selection(kColour);
  } else {
    SetSelection(kColour, colour);
  }
  if (!ExchangeIntRange(save, kOpacity, &opacity, 1, 255)) return false;
  if (!ExchangeIntRange(save, kBlur, &blur, 0, 36)) return false;
  // The typed text is checked here, not the limited offset: after typing 150 the offset is 100,
  // but the edit still holds 150 and is outside the limits.
  if (!ExchangeIntRange(save, kHorizontalText, &horizontal_text_, -100, 100)) return false;
  return ExchangeIntRange(save, kVerticalText, &vertical_text_, -100, 100);
}

void CShadowDlg::OnControlChanged(int id) {
  switch (id) {
    case kHorizontalSlider:
      // Undoes the shift applied in OnInitDialog: position 130 is offset 30.
      horizontal = Control(kHorizontalSlider).position - 100;
      SetInt(*this, kHorizontalText, horizontal);
      break;
    case kVerticalSlider:
      vertical = Control(kVerticalSlider).position - 100;
      SetInt(*this, kVerticalText, vertical);
      break;
    case kHorizontalText:
    case kVerticalText: {
      // The field keeps what was typed; the slider and the offset take the
      // number held to the range.
      long v = 0;
      // An edit without a number counts as offset 0, so clearing it centres the slider.
      if (!LeadingNumber(Text(id), &v)) v = 0;
      const int held = static_cast<int>(std::clamp<long>(v, -100, 100));
      (id == kHorizontalText ? horizontal : vertical) = held;
      SetPosition(id == kHorizontalText ? kHorizontalSlider : kVerticalSlider, held + 100);
      break;
    }
    default: break;
  }
}

// The object fills the middle half of the box in each direction, and one unit of offset moves the
// shadow by one diagram pixel. In a 100 by 80 box the object is 25, 20, 75, 60; offsets 30 and -30
// give 55, -10, 105, 30 for the shadow, clipped to 55, 0, 100, 30.
CShadowDlg::Diagram CShadowDlg::DiagramIn(int box_width, int box_height) const {
  Diagram d;
  d.box_width = box_width;
  d.box_height = box_height;
  const int object[4] = {box_width / 4, box_height / 4, box_width - box_width / 4,
                         box_height - box_height / 4};
  const int moved[4] = {object[0] + horizontal, object[1] + vertical, object[2] + horizontal,
                        object[3] + vertical};
  const int limit[4] = {0, 0, box_width, box_height};
  for (int i = 0; i < 4; ++i) {
    // Even positions are left and right, limited by the box width; odd ones are top and bottom,
    // limited by its height.
    d.object[i] = std::clamp(object[i], 0, limit[i % 2 ? 3 : 2]);
    d.shadow[i] = std::clamp(moved[i], 0, limit[i % 2 ? 3 : 2]);
  }
  return d;
}

// --- Chisel.

CChiselDlg::CChiselDlg() : ui::DialogModel(ProcessingTemplateOf(kChiselTemplate)) {
  IntSpin(*this, kSize, 1, 100);
}

void CChiselDlg::OnInitDialog() { ui::DialogModel::OnInitDialog(); }

bool CChiselDlg::ExchangeData(bool save) {
  if (!ExchangeIntRange(save, kSize, &size, 1, 100)) return false;
  // The colour is stored as 0 for transparent and 1 for background, and an unset -1 checks neither
  // button.
  ExchangeRadio(*this, save, kTransparent, kBackground, &colour);
  return true;
}

// --- Add noise.

CAddNoiseDlg::CAddNoiseDlg() : CPreviewDlg(ProcessingTemplateOf(kAddNoiseTemplate)) {
  IntSpin(*this, kPercent, 0, 100);
}

void CAddNoiseDlg::OnInitDialog() {
  CPreviewDlg::OnInitDialog();
  // The edit is corrected after the base call has filled it, so a stored percentage outside 0..100
  // opens at the nearest limit.
  HoldEdit(*this, kPercent, 0, 100);
  if (CheckedRadio(*this, kRandom, kUniform) < 0) CheckRadio(*this, kRandom, kUniform, kRandom);
}

bool CAddNoiseDlg::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kRandom, kUniform, &type);
  // The preview accepts 0 per cent, but this exchange asks for at least 1.
  return ExchangeIntRange(save, kPercent, &percent, 1, 100);
}

void CAddNoiseDlg::OnControlChanged(int id) {
  // Only the button that became checked requests a preview, so one change of type does not ask
  // twice.
  if ((id == kRandom || id == kUniform) && Checked(id)) {
    CheckRadio(*this, kRandom, kUniform, id);
    RequestPreviewUpdate();
  } else if (id == kPercent && HoldEdit(*this, kPercent, 0, 100)) {
    RequestPreviewUpdate();
  }
}

void CAddNoiseDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long p = 0;
  // When the number had to be corrected, this pass leaves result alone and no noise is computed.
  if (!ReadInRange(*this, kPercent, 0, 100, &p)) return;
  Keep(AddNoiseDIB(nullptr, source, result, Checked(kRandom) ? 0 : 1, static_cast<int>(p)), result);
}

// --- Mosaic.

CMosaicDlg::CMosaicDlg() : CPreviewDlg(ProcessingTemplateOf(kMosaicTemplate)) {
  IntSpin(*this, kWidth, 1, 100);
  IntSpin(*this, kHeight, 1, 100);
}

void CMosaicDlg::OnInitDialog() {
  // Stored values outside the range open as 1.
  if (width < 1 || width > 100) width = 1;
  if (height < 1 || height > 100) height = 1;
  // With the symmetric option on, the width decides and a differing stored height is dropped.
  if (symmetric) height = width;
  CPreviewDlg::OnInitDialog();
}

bool CMosaicDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kSymmetric, &symmetric);
  if (!ExchangeInt(save, kWidth, &width)) return false;
  return ExchangeInt(save, kHeight, &height);
}

void CMosaicDlg::OnControlChanged(int id) {
  if (id == kSymmetric) {
    // Switching the option on copies the width; switching it off changes no number but still
    // refreshes the preview.
    if (Checked(kSymmetric) && Text(kHeight) != Text(kWidth)) SetText(kHeight, Text(kWidth));
    RequestPreviewUpdate();
    return;
  }
  if (id != kWidth && id != kHeight) return;
  long v = 0;
  if (!LeadingNumber(Text(id), &v)) return;
  // Out of range goes to 1 (0 or less) or 100.
  if (v < 1 || v > 100) SetInt(*this, id, v < 1 ? 1 : 100);
  // Whichever edit the user types in leads, and its corrected text goes to the other one.
  const int other = id == kWidth ? kHeight : kWidth;
  if (Checked(kSymmetric) && Text(other) != Text(id)) SetText(other, Text(id));
  RequestPreviewUpdate();
}

void CMosaicDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long w = 0, h = 0;
  if (!ReadInRange(*this, kWidth, 1, 100, &w)) return;
  // Copied only after the width has passed its check, so the height never receives a width that is
  // out of range.
  if (Checked(kSymmetric) && Text(kHeight) != Text(kWidth)) SetText(kHeight, Text(kWidth));
  if (!ReadInRange(*this, kHeight, 1, 100, &h)) return;
  Keep(MosaicDIB(nullptr, source, result, static_cast<int>(w), static_cast<int>(h)), result);
}

// --- Unsharp mask.

CUnsharpMaskDlg::CUnsharpMaskDlg() : CPreviewDlg(ProcessingTemplateOf(kUnsharpMaskTemplate)) {
  IntSpin(*this, kClipping, 0, 100);
  IntSpin(*this, kStrength, 0, 4);
}

void CUnsharpMaskDlg::OnInitDialog() {
  // The fields are limited before the base call, so the edits open with values the spins allow.
  clipping = std::clamp(clipping, 0, 100);
  strength = std::clamp(strength, 0, 4);
  CPreviewDlg::OnInitDialog();
}

bool CUnsharpMaskDlg::ExchangeData(bool save) {
  if (!ExchangeInt(save, kClipping, &clipping)) return false;
  return ExchangeInt(save, kStrength, &strength);
}

void CUnsharpMaskDlg::OnControlChanged(int id) {
  // The id is tested first because HoldEdit rewrites the edit: each edit must meet only its own
  // limits, such as 7 becoming 4 for the strength.
  if ((id == kClipping && HoldEdit(*this, id, 0, 100)) || (id == kStrength && HoldEdit(*this, id, 0, 4)))
    RequestPreviewUpdate();
}

void CUnsharpMaskDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long c = 0, s = 0;
  // If the clipping had to be corrected, the strength is not read in this pass.
  if (!ReadInRange(*this, kClipping, 0, 100, &c) || !ReadInRange(*this, kStrength, 0, 4, &s)) return;
  Keep(UnsharpMaskDIB(nullptr, source, result, static_cast<int>(c), static_cast<int>(s)), result);
}

// --- Wind.

CWindDlg::CWindDlg() : CPreviewDlg(ProcessingTemplateOf(kWindTemplate)) {
  IntSpin(*this, kStrength, 0, 20);
}

void CWindDlg::OnInitDialog() {
  strength = std::clamp(strength, 0, 20);
  CPreviewDlg::OnInitDialog();
  // An unset direction opens as wind from the left.
  if (CheckedRadio(*this, kFromRight, kFromLeft) < 0) CheckRadio(*this, kFromRight, kFromLeft, kFromLeft);
}

bool CWindDlg::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kFromRight, kFromLeft, &direction);
  return ExchangeInt(save, kStrength, &strength);
}

void CWindDlg::OnControlChanged(int id) {
  if ((id == kFromRight || id == kFromLeft) && Checked(id)) {
    CheckRadio(*this, kFromRight, kFromLeft, id);
    RequestPreviewUpdate();
  } else if (id == kStrength && HoldEdit(*this, id, 0, 20)) {
    RequestPreviewUpdate();
  }
}

void CWindDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long s = 0;
  // At strength 0 the engine is not run at all and result stays as it was passed in.
  if (!ReadInRange(*this, kStrength, 0, 20, &s) || s == 0) return;
  // The engine's flag runs opposite to the stored direction: from the right is 0 in the field but
  // 1 here.
  Keep(WindDIB(nullptr, source, result, static_cast<int>(s), Checked(kFromRight) ? 1 : 0), result);
}

// --- Motion blur.

CMotionBlurDlg::CMotionBlurDlg() : CPreviewDlg(ProcessingTemplateOf(kMotionBlurTemplate)) {}

void CMotionBlurDlg::OnInitDialog() {
  // As in the shadow dialog, the edits have their own copies, so unfinished typing never reaches
  // the values the preview uses. They are set before the base call fills the edits.
  direction_text_ = direction;
  distance_text_ = distance;
  CPreviewDlg::OnInitDialog();
  SetMaximum(kSlider, 40);
  SetPosition(kSlider, std::clamp(distance, 0, 40));
}

bool CMotionBlurDlg::ExchangeData(bool save) {
  if (!ExchangeIntRange(save, kDirection, &direction_text_, 0, 359)) return false;
  // Distance 0 is possible on the slider and in the preview, but this exchange asks for at least
  // 1.
  return ExchangeIntRange(save, kDistance, &distance_text_, 1, 40);
}

void CMotionBlurDlg::PointDial(int x, int y) {
  // Points outside the dial leave the direction unchanged and request no preview.
  if (!InsideDial(x, y)) return;
  direction = DirectionAt(x, y);
  SetInt(*this, kDirection, direction);
  SetPosition(kDial, direction);  // the dial redraws
  RequestPreviewUpdate();
}

void CMotionBlurDlg::OnControlChanged(int id) {
  long v = 0;
  switch (id) {
    case kSlider:
      distance = Control(kSlider).position;
      SetInt(*this, kDistance, distance);
      RequestPreviewUpdate();
      break;
    case kDirection:
      // The field keeps what was typed; the hand shows the number held.
      if (!LeadingNumber(Text(id), &v)) v = 0;
      // The angle is limited, not wrapped: 400 shows as 359, not 40.
      direction = static_cast<int>(std::clamp<long>(v, 0, 359));
      SetPosition(kDial, direction);
      RequestPreviewUpdate();
      break;
    case kDistance:
      if (!LeadingNumber(Text(id), &v)) v = 0;
      // The slider takes the limited number while the edit keeps its text, so a typed 90 shows the
      // slider at 40.
      distance = static_cast<int>(std::clamp<long>(v, 0, 40));
      SetPosition(kSlider, distance);
      RequestPreviewUpdate();
      break;
    default: break;
  }
}

void CMotionBlurDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  // Uses the fields rather than the edits, since the handlers above have already turned typed text
  // into limited numbers. There is therefore no early return for unfinished input.
  Keep(MotionBlurDIB(nullptr, source, result, distance, direction), result);
}

// --- Buttonize.

CButtonizeDlg::CButtonizeDlg() : CPreviewDlg(ProcessingTemplateOf(kButtonizeTemplate)) {
  IntSpin(*this, kEdge, 1, 50);
}

void CButtonizeDlg::OnInitDialog() { CPreviewDlg::OnInitDialog(); }

bool CButtonizeDlg::ExchangeData(bool save) {
  if (!ExchangeIntRange(save, kEdge, &edge, 1, 50)) return false;
  ExchangeRadio(*this, save, kTransparent, kOpaque, &edge_kind);
  return true;
}

// The edge is not corrected while typing; any number triggers a preview, and ApplyToPreview limits
// its own copy.
void CButtonizeDlg::OnControlChanged(int id) {
  long v = 0;
  if ((id == kTransparent || id == kOpaque) && Checked(id)) {
    CheckRadio(*this, kTransparent, kOpaque, id);
    RequestPreviewUpdate();
  } else if (id == kEdge && LeadingNumber(Text(id), &v)) {
    RequestPreviewUpdate();
  }
}

void CButtonizeDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long p = 0;
  if (!LeadingNumber(Text(kEdge), &p)) p = 0;
  p = std::clamp<long>(p, 1, 100);
  // The edge kind is stored with each preview run as well as by ExchangeData, because the engine
  // call below reads the field.
  edge_kind = Checked(kOpaque) ? 1 : 0;
  const DibLayout layout = LayoutOf(source);
  // The edge is a percentage of each dimension, so it is wider on the longer side: 10 per cent of
  // 640 by 480 gives 64 and 48. The division drops fractions, so a small image can get an edge of
  // 0.
  const int w = static_cast<int>(layout.width * p / 100), h = static_cast<int>(layout.height * p / 100);
  Keep(ButtonizeDIB(nullptr, source, result, w, h, edge_kind == 0, background), result);
}

// --- Warp.

bool WarpPercentages(int command, int p, int* horizontal, int* vertical) {
  // At 30 per cent the four commands give 130/130, 70/70, 100/70 and 70/100 as
  // horizontal/vertical, and at 0 they all give 100/100. Any other command returns false and
  // leaves both outputs unset.
  switch (command) {
    case 33035: *horizontal = *vertical = 100 + p; return true;
    case 33036: *horizontal = *vertical = 100 - p; return true;
    case 33037: *horizontal = 100, *vertical = 100 - p; return true;
    case 33038: *horizontal = 100 - p, *vertical = 100; return true;
    default: return false;
  }
}

CWarpDlg::CWarpDlg(int command_id)
    : CPreviewDlg(ProcessingTemplateOf(kWarpTemplate)), command(command_id) {
  // The limit of 99 keeps 100 - p at 1 or more, so no command reaches a percentage of 0.
  IntSpin(*this, kPercent, 0, 99);
  static const int kCaptions[] = {266, 267, 262, 263};
  // The captions are listed in command order, starting at 33035. The test keeps the index inside
  // the table; another command keeps the template's caption.
  if (command >= 33035 && command <= 33038) SetCaption(ProcessingString(kCaptions[command - 33035]));
}

void CWarpDlg::OnInitDialog() {
  CPreviewDlg::OnInitDialog();
  HoldEdit(*this, kPercent, 0, 99);
}

bool CWarpDlg::ExchangeData(bool save) { return ExchangeIntRange(save, kPercent, &percent, 0, 100); }

void CWarpDlg::OnControlChanged(int id) {
  if (id == kPercent && HoldEdit(*this, id, 0, 99)) RequestPreviewUpdate();
}

void CWarpDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long p = 0;
  int h = 0, v = 0;
  if (!ReadInRange(*this, kPercent, 0, 99, &p) || !WarpPercentages(command, static_cast<int>(p), &h, &v))
    return;
  Keep(PinchDIB(nullptr, source, result, h, v), result);
}

// --- Perspective.

CPerspectiveDlg::CPerspectiveDlg(int command_id)
    : CPreviewDlg(ProcessingTemplateOf(kPerspectiveTemplate)), command(command_id) {
  IntSpin(*this, kPercent, -100, 100);
  SetCaption(ProcessingString(command == 33044 ? 265 : 264));
}

void CPerspectiveDlg::OnInitDialog() {
  percent = std::clamp(percent, -100, 100);
  CPreviewDlg::OnInitDialog();
}

bool CPerspectiveDlg::ExchangeData(bool save) {
  return ExchangeIntRange(save, kPercent, &percent, -100, 100);
}

void CPerspectiveDlg::OnControlChanged(int id) {
  if (id == kPercent && HoldEdit(*this, id, -100, 100)) RequestPreviewUpdate();
}

void CPerspectiveDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long p = 0;
  if (!ReadInRange(*this, kPercent, -100, 100, &p)) return;
  // The sign chooses the side and the size gives the amount: -40 becomes side 0 with amount 40,
  // while 0 counts as side 1 with amount 0.
  const int side = p >= 0 ? 1 : 0;
  const int amount = static_cast<int>(std::labs(p));
  // Command 33044 gets the vertical engine and any other command the horizontal one, matching the
  // choice of caption in the constructor.
  const Status status =
      command == 33044
          ? PerspectiveVertDIB(nullptr, source, result, side, amount, fill[0], fill[1], fill[2])
          : PerspectiveHorzDIB(nullptr, source, result, side, amount, fill[0], fill[1], fill[2]);
  Keep(status, result);
}

// --- Skew.

CSkewDlg::CSkewDlg() : CPreviewDlg(ProcessingTemplateOf(kSkewTemplate)) {
  IntSpin(*this, kHorizontal, -45, 45);
  IntSpin(*this, kVertical, -45, 45);
}

void CSkewDlg::OnInitDialog() {
  horizontal = std::clamp(horizontal, -45, 45);
  // Only one slant may be set. If both are stored, the horizontal one wins: 20 and 10 open as 20
  // and 0. Clearing the vertical first matters, since the later test on it would otherwise clear
  // the horizontal.
  if (horizontal != 0) vertical = 0;
  vertical = std::clamp(vertical, -45, 45);
  if (vertical != 0) horizontal = 0;
  CPreviewDlg::OnInitDialog();
}

bool CSkewDlg::ExchangeData(bool save) {
  if (!ExchangeInt(save, kHorizontal, &horizontal)) return false;
  return ExchangeInt(save, kVertical, &vertical);
}

void CSkewDlg::OnControlChanged(int id) {
  if (id != kHorizontal && id != kVertical) return;
  long v = 0;
  if (!LeadingNumber(Text(id), &v)) return;
  if (v < -45 || v > 45) {
    v = v < -45 ? -45 : 45;
    SetInt(*this, id, v);
  }
  // One slant at a time: a value in one field clears the other.
  const int other = id == kHorizontal ? kVertical : kHorizontal;
  // A 0 does not clear the other edit; without that test, the "0" written there could in turn wipe
  // out the number just typed.
  if (v != 0 && Text(other) != "0") SetText(other, "0");
  RequestPreviewUpdate();
}

void CSkewDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  long h = 0, v = 0;
  // The vertical edit is read only when the horizontal one is 0 or holds no number. The angle not
  // read stays 0, so the engine gets at most one slant.
  if (!LeadingNumber(Text(kHorizontal), &h)) h = 0;
  if (h != 0) {
    if (!ReadInRange(*this, kHorizontal, -45, 45, &h)) return;
  } else if (!ReadInRange(*this, kVertical, -45, 45, &v)) {
    return;
  }
  Keep(SkewDIB(nullptr, source, result, static_cast<int>(h), static_cast<int>(v), fill[0], fill[1],
               fill[2]),
       result);
}

}  // namespace imageeditor
