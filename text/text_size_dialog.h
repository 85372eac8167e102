// The text size settings dialog (template 189, "文字サイズ設定"): the one
// place where a user sets up a complete text style. Dimensions, leaders,
// grid lines, sun shadows, take-off, the option-command host, the
// numeric-text command and style registration own one and show it again
// and again; every showing starts from `Style`.
//
// This is the headless core: the values the controls hold, the unit and
// output-size conversions, the fit and range exclusions, the font-dependent
// enabling and the checks on OK. The dialog of the kit
// (text/dialogs/text_size_dialog.h) drives it.
#pragma once

#include <string>

#include "text/style_record.h"

namespace platform {
class Profile;
}

namespace text {

enum TextSizeDialogOptions : int {
  TSD_STYLE_CHOICE = 1,     // the style list and the register button are enabled
  TSD_NUMERIC_TEXT = 2,     // the "数値文字(&N)" button is shown
  TSD_HIDE_PICKS = 4,       // no "図面から(&Z)" and no pick buttons
  TSD_NO_FROM_DRAWING = 8,  // "図面から(&Z)" disabled
};

// Pick requests reported with OK: 1 for "図面から(&Z)", else the id of the
// pick button beside the value.
enum TextSizePick : int {
  kPickNone = 0, kPickWholeStyle = 1, kPickHeight = 1293, kPickWidth = 1294,
  kPickSpacing = 1217, kPickSlant = 1291, kPickLineSpacing = 1297,
};

// Written constants of the unit conversion (not recomputed from 72/25.4).
inline constexpr double kPointsPerMillimetre = 2.8346456692913384;
inline constexpr double kMillimetresPerPoint = 0.3527777777777778;

// Messages of the checks on OK (the message table's strings).
inline constexpr int kHeightNotPositiveMessage = 44049;
inline constexpr int kWidthNegativeMessage = 44050;
inline constexpr int kSlantOutOfRangeMessage = 44051;

// The nine spin steps, kept in "Text" as integers in thousandths.
struct TextSizeSteps {
  enum Size { kHeight, kSpacing, kWidth, kLineSpacing };
  double points[4] = {1, 1, 1, 1};
  double millimetres[4] = {1, 1, 1, 1};
  double slant = 1;
  // `millimetre_default` is the step of a millimetre key not yet written, in
  // thousandths (dialogs differ there).
  void Load(const platform::Profile& profile, int millimetre_default = 1000);
  void Save(platform::Profile& profile) const;
};

// What the dialog needs of the application and the active drawing.
class TextSizeDialogHost : public TextStyleSource {
 public:
  // Registers a style: its index, or negative when the table refuses it.
  // Update replaces the registered style of that name (its index, or
  // negative).
  virtual int AddTextStyle(const TextStyle& style) = 0;
  virtual int UpdateTextStyle(const TextStyle& style) = 0;
  // The active drawing's paper scale (paper length per drawing unit);
  // false without an active drawing.
  virtual bool ActivePaperScale(double* scale) const = 0;
  // A message box with an OK button.
  virtual void ShowMessage(int string_id) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(int string_id) = 0;
  // The index of the registered style of that name (letter case ignored),
  // or -1.
  virtual int FindTextStyle(std::string_view name) const = 0;
  // Indices 0 .. count - 1 may hold styles (an empty name is a free entry).
  virtual int TextStyleCount() const = 0;
};

// The question of registering under a name already registered.
inline constexpr int kOverwriteStyleQuestion = 44241;
// The longest style name a style record holds, in bytes.
inline constexpr std::size_t kStyleNameMaxBytes = 31;

class TextSizeDialogCore {
 public:
  TextSizeDialogCore();

  // What the caller sets before showing and reads after OK.
  int Options = TSD_NUMERIC_TEXT;
  int StyleIndex = -1;
  TextStyle Style{};
  int PickRequest = kPickNone;

  // The controls: the five value edits (in the unit shown), the check boxes
  // and the font field, with their enabled states.
  struct Controls {
    enum Value { kHeight, kWidth, kSpacing, kSlant, kLineSpacing };
    std::string values[5];
    bool bold = false, italic = false, underline = false, strikeout = false;
    bool drawing_range = false, point_unit = false, output_size = false, vertical = false;
    bool fit_width = false, fit_spacing = false;
    std::string face;  // CP932
    // The style list's choice: its index (-1 "個別設定") and name (CP932);
    // no choice while `style_chosen` is false.
    bool style_chosen = false;
    int style_index = -1;
    std::string style_name;
    // Enabling.
    bool values_locked = false;  // a registered style is shown read-only
    bool slant_enabled = true;
    bool decorations_enabled = false;  // bold, italic, underline, strike-out
    bool width_group_enabled = true, spacing_group_enabled = true;
    bool style_list_enabled = false, register_enabled = false;
    bool numeric_text_visible = true, picks_visible = true, from_drawing_enabled = true;
  };
  const Controls& controls() const { return controls_; }
  Controls& controls() { return controls_; }
  const TextSizeSteps& steps() const { return steps_; }
  TextSizeSteps& steps() { return steps_; }

  // The opening steps of every showing.
  void OnInitDialog(TextSizeDialogHost& host, const platform::Profile& profile);
  void SetControlsFromStyle();
  void GetStyleFromControls();

  // The control actions.
  void OnPointUnit(bool checked);
  void OnOutputSize(TextSizeDialogHost& host, bool checked);
  void OnFitWidth(bool checked);
  void OnFitSpacing(bool checked);
  void OnDrawingRange(bool checked);
  void OnVertical(bool checked);
  // A face chosen in the font field; one the font list does not hold
  // becomes the vector font's.
  void OnFontChosen(const std::string& face);
  void OnStyleChosen(TextSizeDialogHost& host, int index);
  // "ｽﾀｲﾙ登録(&R)..." after the registration dialog's OK with `name`
  // (CP932): adds the settings as a style, or replaces the registered style
  // of that name after the overwrite question. The name is cut to 31 bytes
  // at a character boundary. 1 when the table changed (the style list is
  // then filled again), 0 when not.
  int OnRegister(TextSizeDialogHost& host, std::string_view name);

  // OK: 1 when the dialog may close (values checked unless a pick was
  // asked for; steps written), 0 when a message was shown and it stays.
  int OnOK(TextSizeDialogHost& host, platform::Profile& profile);
  // A pick button or "図面から(&Z)": closes through OK without checks.
  int OnPick(TextSizeDialogHost& host, platform::Profile& profile, int request);

 private:
  void EnableFontOptions();
  void ShowValues(int significant_digits);
  double* SizeCopies(bool points);

  Controls controls_;
  TextSizeSteps steps_;
  double working_[5] = {};
  double millimetres_[4] = {};  // height, width, spacing, line spacing
  double points_[4] = {};
};

// The 0 check of OK: the message of the first failing value, or 0.
int CheckTextSizeValues(const TextStyle& style);

}  // namespace text
