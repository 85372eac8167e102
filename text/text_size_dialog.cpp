/*
 * Runs the logic of the text size dialog without a window: a style is unpacked into control
 * states, event handlers change those, and the result is packed back into the style. The edit
 * texts are what gets read back, so every handler that needs current sizes parses them first.
 * Sizes are stored in millimetres whatever unit is shown. Questions, messages and the style
 * registry are reached through the host, and step widths are kept in the profile. OnInitDialog
 * must run before the handlers, as it resets the controls and the pick request.
 */
#include "text/text_size_dialog.h"

#include <cmath>
#include <utility>

#include "geometry/angles.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "text/font_list.h"

namespace text {
namespace {

namespace sf = style_field;

// The four sizes in the order of the size copies, and their places in the
// style and among the edits.
constexpr int kSizeOffsets[4] = {sf::kHeight, sf::kWidth, sf::kSpacing, sf::kLineSpacing};
// Must stay parallel to kSizeOffsets: entry i of both names the same size, and the loops below
// rely on it.
constexpr int kSizeEdits[4] = {TextSizeDialogCore::Controls::kHeight, TextSizeDialogCore::Controls::kWidth,
                               TextSizeDialogCore::Controls::kSpacing,
                               TextSizeDialogCore::Controls::kLineSpacing};
// The step keys are in the order height, spacing, width, line spacing.
constexpr const char* kPointStepKeys[4] = {"HeightPTInc", "PitchPTInc", "WidthPTInc",
                                           "LSpacePTInc"};
constexpr const char* kMillimetreStepKeys[4] = {"HeightMMInc", "PitchMMInc", "WidthMMInc",
                                                "LSpaceMMInc"};

bool IsVectorFace(const std::string& face) { return face == kVectorFontFace; }

}  // namespace

// Steps are stored as whole thousandths, so 250 reads as 0.25. A missing point or slant step
// becomes 1.0, a missing millimetre step the caller's default. Index 1 is spacing here but width
// in kSizeEdits, so the two orders must not be mixed.
void TextSizeSteps::Load(const platform::Profile& profile, int millimetre_default) {
  for (int i = 0; i < 4; ++i) {
    points[i] = profile.GetInt("Text", kPointStepKeys[i], 1000) * 0.001;
    millimetres[i] = profile.GetInt("Text", kMillimetreStepKeys[i], millimetre_default) * 0.001;
  }
  slant = profile.GetInt("Text", "SlantInc", 1000) * 0.001;
}

void TextSizeSteps::Save(platform::Profile& profile) const {
  // Thousandths, truncated: a step finer than 0.001 is stored as 0.
  auto thousandths = [](double step) { return static_cast<int>(step * 1000); };
  for (int i = 0; i < 4; ++i) {
    profile.WriteInt("Text", kPointStepKeys[i], thousandths(points[i]));
    profile.WriteInt("Text", kMillimetreStepKeys[i], thousandths(millimetres[i]));
  }
  profile.WriteInt("Text", "SlantInc", thousandths(slant));
}

TextSizeDialogCore::TextSizeDialogCore() = default;

// Reads Options, Style and StyleIndex, which the caller sets beforehand. The controls are reset
// before the style fills them, and the font options come after that because they depend on the
// face. A registered style is applied last of these, since it replaces Style and locks the values.
void TextSizeDialogCore::OnInitDialog(TextSizeDialogHost& host, const platform::Profile& profile) {
  steps_.Load(profile);
  controls_ = Controls{};
  SetControlsFromStyle();
  const bool choice = (Options & TSD_STYLE_CHOICE) != 0;
  controls_.style_list_enabled = controls_.register_enabled = choice;
  EnableFontOptions();
  if (choice && StyleIndex >= 0) OnStyleChosen(host, StyleIndex);
  controls_.numeric_text_visible = (Options & TSD_NUMERIC_TEXT) != 0;
  controls_.picks_visible = (Options & TSD_HIDE_PICKS) == 0;
  controls_.from_drawing_enabled = (Options & TSD_NO_FROM_DRAWING) == 0;
  PickRequest = kPickNone;
}

// The copies are indexed in the order of kSizeOffsets, not by edit number.
double* TextSizeDialogCore::SizeCopies(bool points) { return points ? points_ : millimetres_; }

void TextSizeDialogCore::ShowValues(int significant_digits) {
  for (int i = 0; i < 5; ++i)
    controls_.values[i] = platform::FormatC("%.*g", significant_digits, working_[i]);
}

// Overwrites the edits, so a handler that wants to keep typed values must call
// GetStyleFromControls first.
void TextSizeDialogCore::SetControlsFromStyle() {
  const std::uint8_t* b = Style.bytes;
  std::string face = StyleFaceName(Style);
  // A face the list does not hold shows the built-in vector font.
  if (!LookupFont(face, nullptr)) face = std::string(kVectorFontFace);
  controls_.face = face;
  controls_.bold = b[sf::kBold] != 0;
  controls_.italic = b[sf::kItalic] != 0;
  controls_.underline = b[sf::kUnderline] != 0;
  controls_.strikeout = b[sf::kStrikeout] != 0;
  controls_.drawing_range = b[sf::kBoxText] != 0;
  controls_.point_unit = b[sf::kPointUnit] != 0;
  controls_.output_size = b[sf::kScaleIndependent] != 0;
  controls_.vertical = b[sf::kVertical] != 0;
  controls_.fit_width = b[sf::kFitKind] == 1;
  controls_.fit_spacing = b[sf::kFitKind] == 2;
  const bool points = controls_.point_unit;
  for (int i = 0; i < 4; ++i) {
    const double mm = StyleDouble(Style, kSizeOffsets[i]);
    working_[kSizeEdits[i]] = points ? mm * kPointsPerMillimetre : mm;
    // Fills the copy of the shown unit; OnPointUnit computes the other one when the unit changes.
    SizeCopies(points)[i] = working_[kSizeEdits[i]];
  }
  working_[Controls::kSlant] = StyleDouble(Style, sf::kSlant);
  // These texts are parsed back later, so 15 digits keep a size that was merely displayed
  // practically unchanged.
  ShowValues(15);
}

// The inverse of SetControlsFromStyle. It replaces the style's sizes, flags and font, so changes
// made directly to those in Style must come after this call.
void TextSizeDialogCore::GetStyleFromControls() {
  std::uint8_t* b = Style.bytes;
  // Without a choice in the style list, the style keeps its present name and index. A negative
  // index clears the name.
  if (controls_.style_chosen) {
    StyleIndex = controls_.style_index;
    Style.set_name(StyleIndex >= 0 ? controls_.style_name : std::string());
  }
  FontListEntry font;
  // Charset and pitch come from the font list, not from the old style, so they match the face. A
  // face the list does not hold is stored as the vector font with kind 0, which
  // CheckTextSizeValues tests.
  if (LookupFont(controls_.face, &font)) {
    SetStyleFaceName(&Style, controls_.face);
    b[sf::kFontKind] = 1;
    b[sf::kCharset] = font.charset;
    b[sf::kPitchAndFamily] = font.pitch_and_family;
  } else {
    SetStyleFaceName(&Style, kVectorFontFace);
    b[sf::kFontKind] = b[sf::kCharset] = b[sf::kPitchAndFamily] = 0;
  }
  b[sf::kBold] = controls_.bold;
  b[sf::kItalic] = controls_.italic;
  b[sf::kUnderline] = controls_.underline;
  b[sf::kStrikeout] = controls_.strikeout;
  b[sf::kBoxText] = controls_.drawing_range;
  b[sf::kPointUnit] = controls_.point_unit;
  b[sf::kScaleIndependent] = controls_.output_size;
  b[sf::kVertical] = controls_.vertical;
  // One byte holds both fit options; width wins if both flags are set.
  b[sf::kFitKind] = controls_.fit_width ? 1 : controls_.fit_spacing ? 2 : 0;
  // Text that is not a number reads as 0.
  for (int i = 0; i < 5; ++i) working_[i] = platform::ParseDouble(controls_.values[i]);
  for (int i = 0; i < 4; ++i) {
    // The point flag records how sizes are shown; the stored value is converted to millimetres
    // either way.
    if (controls_.point_unit) {
      points_[i] = working_[kSizeEdits[i]];
      millimetres_[i] = points_[i] * kMillimetresPerPoint;
    } else {
      millimetres_[i] = working_[kSizeEdits[i]];
    }
    SetStyleDouble(&Style, kSizeOffsets[i], millimetres_[i]);
  }
  SetStyleDouble(&Style, sf::kSlant, working_[Controls::kSlant]);
}

// The edits still hold the old unit here, so they are parsed before converting: checking the box
// reads millimetres, clearing it reads points. The slant is an angle and is left alone.
void TextSizeDialogCore::OnPointUnit(bool checked) {
  for (int i = 0; i < 4; ++i)
    working_[kSizeEdits[i]] = platform::ParseDouble(controls_.values[kSizeEdits[i]]);
  for (int i = 0; i < 4; ++i) {
    double& shown = working_[kSizeEdits[i]];
    if (checked) {
      millimetres_[i] = shown;
      points_[i] = shown * kPointsPerMillimetre;
      shown = points_[i];
    } else {
      points_[i] = shown;
      millimetres_[i] = shown * kMillimetresPerPoint;
      shown = millimetres_[i];
    }
  }
  controls_.point_unit = checked;
  // The two step sets are held apart in steps_; the edits take the set of
  // the unit now shown.
  for (int i = 0; i < 4; ++i)
    controls_.values[kSizeEdits[i]] = platform::FormatC("%.*g", 10, working_[kSizeEdits[i]]);
}

void TextSizeDialogCore::OnOutputSize(TextSizeDialogHost& host, bool checked) {
  controls_.output_size = checked;
  double scale = 0;
  // Without a usable scale only the flag changes. The negated test also turns away NaN, and it
  // keeps the division below from meeting zero.
  if (!host.ActivePaperScale(&scale) || !(scale > 0)) return;
  // Typed sizes must reach the style before scaling, or the old ones would be scaled. At scale
  // 0.01, checking turns a height of 300 into 3, and clearing turns 3 back into 300.
  GetStyleFromControls();
  for (int offset : kSizeOffsets) {
    const double value = StyleDouble(Style, offset);
    SetStyleDouble(&Style, offset, checked ? value * scale : value / scale);
  }
  SetControlsFromStyle();
}

// Fitting to width, fitting by spacing and box text exclude one another, so switching one on
// clears the other two. The spacing group is disabled while the width is fitted.
void TextSizeDialogCore::OnFitWidth(bool checked) {
  controls_.fit_width = checked;
  Style.bytes[sf::kFitKind] = checked ? 1 : 0;
  if (checked) controls_.fit_spacing = controls_.drawing_range = false;
  controls_.width_group_enabled = true;
  controls_.spacing_group_enabled = !checked;
}

void TextSizeDialogCore::OnFitSpacing(bool checked) {
  controls_.fit_spacing = checked;
  Style.bytes[sf::kFitKind] = checked ? 2 : 0;
  if (checked) controls_.fit_width = controls_.drawing_range = false;
  controls_.width_group_enabled = !checked;
  controls_.spacing_group_enabled = true;
}

void TextSizeDialogCore::OnDrawingRange(bool checked) {
  controls_.drawing_range = checked;
  // Clearing the box option leaves the fit flags and groups as they are; setting it ends fitting
  // and frees both groups.
  if (!checked) return;
  controls_.fit_width = controls_.fit_spacing = false;
  controls_.width_group_enabled = controls_.spacing_group_enabled = true;
}

// Windows names the vertical variant of a face with a leading "@", so the mark is added or removed
// with the option. A face already marked gets no second one, and the vector font has no such
// variant. If the resulting name is not in the font list, the vector font is used.
void TextSizeDialogCore::OnVertical(bool checked) {
  controls_.vertical = checked;
  GetStyleFromControls();
  std::string face = StyleFaceName(Style);
  if (!IsVectorFace(face)) {
    const bool marked = !face.empty() && face[0] == '@';
    if (checked && !marked) face.insert(0, "@");
    if (!checked && marked) face.erase(0, 1);
    if (!LookupFont(face, nullptr)) face = std::string(kVectorFontFace);
    SetStyleFaceName(&Style, face);
  }
  controls_.face = face;
  EnableFontOptions();
}

void TextSizeDialogCore::OnFontChosen(const std::string& face) {
  controls_.face = LookupFont(face, nullptr) ? face : std::string(kVectorFontFace);
  GetStyleFromControls();
  EnableFontOptions();
}

// Slant belongs to the vector font and the decorations to the others; a locked style disables
// both. Call it after any change to the face or the lock.
void TextSizeDialogCore::EnableFontOptions() {
  const bool vector = IsVectorFace(controls_.face);
  controls_.slant_enabled = vector && !controls_.values_locked;
  controls_.decorations_enabled = !vector && !controls_.values_locked;
}

// A negative index means individual settings: the style's values stay and become editable. A
// registered style replaces them and is locked.
void TextSizeDialogCore::OnStyleChosen(TextSizeDialogHost& host, int index) {
  StyleIndex = index;
  if (index < 0) {
    controls_.values_locked = false;
    controls_.register_enabled = true;
  } else {
    TextStyle registered;
    const int found = host.GetTextStyle(index, &registered);
    if (found >= 0) {
      Style = registered;
      // The host's returned index is kept, which need not be the one asked for.
      StyleIndex = found;
    }
    controls_.values_locked = true;
  }
  SetControlsFromStyle();
  EnableFontOptions();
}

int TextSizeDialogCore::OnRegister(TextSizeDialogHost& host, std::string_view name) {
  GetStyleFromControls();
  // Cut before the lookup, so the name searched for is the name that will be stored.
  const std::string stored(platform::TruncateCp932(name, kStyleNameMaxBytes));
  if (stored.empty()) return 0;
  if (host.FindTextStyle(stored) < 0) {
    Style.set_name(stored);
    host.AddTextStyle(Style);
    return 1;
  }
  // Declining returns 0 before the name is set, so the style keeps its old one.
  if (!host.AskYesNo(kOverwriteStyleQuestion)) return 0;
  Style.set_name(stored);
  host.UpdateTextStyle(Style);
  return 1;
}

// Returns the message number of the first failed rule, or 0. A width of 0 is allowed; the height
// must be above 0, and NaN fails that test.
int CheckTextSizeValues(const TextStyle& style) {
  if (!(StyleDouble(style, sf::kHeight) > 0)) return kHeightNotPositiveMessage;
  if (StyleDouble(style, sf::kWidth) < 0) return kWidthNegativeMessage;
  if (style.bytes[sf::kFontKind] == 0) {
    double slant = StyleDouble(style, sf::kSlant);
    geometry::NormalizeAngleDeg(&slant);
    // Slants within 75 degrees of upright pass on either side, limits included: 330, which is -30,
    // is accepted and 100 is refused.
    if (slant > 75 && slant < 285) return kSlantOutOfRangeMessage;
  }
  return 0;
}

// On a failed check it returns 0 with the steps unsaved, though the style already holds the edits.
// A pending pick skips the check, so the dialog can be left with unfinished values.
int TextSizeDialogCore::OnOK(TextSizeDialogHost& host, platform::Profile& profile) {
  GetStyleFromControls();
  if (PickRequest == kPickNone) {
    if (const int message = CheckTextSizeValues(Style)) {
      host.ShowMessage(message);
      return 0;
    }
  }
  steps_.Save(profile);
  return 1;
}

int TextSizeDialogCore::OnPick(TextSizeDialogHost& host, platform::Profile& profile, int request) {
  // Must be set before OnOK, which reads it to decide whether to check the values.
  PickRequest = request;
  return OnOK(host, profile);
}

}  // namespace text
