/*
 * Binds every numeric key of the section to its member and default, and runs reset, load and save
 * from those lists. The small builders give the parts for one style; StreetBindings joins them and
 * AllStreetBindings merges both styles. The bindings hold pointers into the settings object passed
 * in, which must therefore outlive them. The two span texts are no bindings and are set, read and
 * written beside the lists. Neither loading nor saving calls CheckStreetSettings, so the caller
 * has to.
 */
#include "commands/arch/street_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/text_style.h"
#include "command/command_app.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "text/style_record.h"

namespace commands::arch {
namespace {

using draw::SettingBinding;

// Upper bound for a span and for the radius. Comparing with it also turns away infinity, which the
// tests against 0 let through.
constexpr double kLargestLength = 8.988465674311579e307;

std::vector<SettingBinding> SizeBindings(StreetSettings& s, int mode) {
  std::vector<SettingBinding> b = {
      {"XNum", &s.XNum, 1},           {"YNum", &s.YNum, 1},
      {"Radius", &s.Radius, 500.0},   {"Rise", &s.Rise, 0.0},
      {"PitchFlag", &s.PitchFlag, 0}, {"Pitch", &s.Pitch, 1000.0},
      {"MagnifyFlag", &s.MagnifyFlag, 0}, {"Magnify", &s.Magnify, 1.0}};
  // The paint options have separate keys in the two styles, so storing one style leaves the
  // other's choice alone.
  if (mode == kStreetFigureStyle) {
    b.insert(b.end(), {{"MPaint_O", &s.MPaint_O, 0}, {"MWhite_O", &s.MWhite_O, 0},
                       {"NoAssociate", &s.NoAssociate, 0}, {"FreeTextPos", &s.FreeTextPos, 0}});
  } else {
    b.push_back({"MPaint", &s.MPaint, 0});
  }
  b.insert(b.end(), {{"Plotsize", &s.Plotsize, 0},   {"Type", &s.Type, 0},
                     {"Left", &s.Left, 0},           {"Right", &s.Right, 0},
                     {"Top", &s.Top, 0},             {"Bottom", &s.Bottom, 0},
                     {"IncrementX", &s.IncrementX, 1}, {"IncrementY", &s.IncrementY, 1},
                     {"IncrementR", &s.IncrementR, 1.0}, {"IncrementRI", &s.IncrementRI, 1.0},
                     {"IncrementP", &s.IncrementP, 1.0}, {"IncrementM", &s.IncrementM, 1.0},
                     {"Comma", &s.Comma, 1},         {"Marume", &s.Marume, 0},
                     {"Zero", &s.Zero, 0},           {"Decimal", &s.Decimal, 2},
                     {"Unit", &s.Unit, 0}});
  return b;
}

// The numbers of groups L, P and T, which the figure style keeps under keys ending in _O. Its
// extra group C has a colour, a width and AtribC, but no layer key.
std::vector<SettingBinding> AttributeBindings(StreetSettings& s, int mode) {
  if (mode == kStreetFigureStyle) {
    return {{"LLayer_O", &s.LLayer_O, 1}, {"LColor_O", &s.LColor_O, 1},
            {"LWidth_O", &s.LWidth_O, 1}, {"PLayer_O", &s.PLayer_O, 1},
            {"PColor_O", &s.PColor_O, 1}, {"PWidth_O", &s.PWidth_O, 1},
            {"TLayer_O", &s.TLayer_O, 1}, {"TColor_O", &s.TColor_O, 1},
            {"TWidth_O", &s.TWidth_O, 1}, {"CColor", &s.CColor, 1},
            {"CWidth", &s.CWidth, 1},     {"AtribL_O", &s.AtribL_O, 1},
            {"AtribP_O", &s.AtribP_O, 1}, {"AtribT_O", &s.AtribT_O, 1},
            {"AtribC", &s.AtribC, 1}};
  }
  return {{"LLayer", &s.LLayer, 1}, {"LColor", &s.LColor, 1}, {"LWidth", &s.LWidth, 1},
          {"PLayer", &s.PLayer, 1}, {"PColor", &s.PColor, 1}, {"PWidth", &s.PWidth, 1},
          {"TLayer", &s.TLayer, 1}, {"TColor", &s.TColor, 1}, {"TWidth", &s.TWidth, 1},
          {"AtribL", &s.AtribL, 1}, {"AtribP", &s.AtribP, 1}, {"AtribT", &s.AtribT, 1}};
}

std::vector<SettingBinding> StepBindings(StreetSettings& s, int mode) {
  std::vector<SettingBinding> b = {
      {"IncrementD", &s.IncrementD, 1},   {"IncrementLL", &s.IncrementLL, 1},
      {"IncrementLC", &s.IncrementLC, 1}, {"IncrementLW", &s.IncrementLW, 1},
      {"IncrementPL", &s.IncrementPL, 1}, {"IncrementPC", &s.IncrementPC, 1},
      {"IncrementPW", &s.IncrementPW, 1}, {"IncrementTL", &s.IncrementTL, 1},
      {"IncrementTC", &s.IncrementTC, 1}, {"IncrementTW", &s.IncrementTW, 1}};
  if (mode == kStreetFigureStyle)
    b.insert(b.end(), {{"IncrementCC", &s.IncrementCC, 1}, {"IncrementCW", &s.IncrementCW, 1}});
  return b;
}

// One piece of a span text: a number above 0 written out whole.
bool IsSpanPiece(std::string_view piece) {
  if (piece.empty()) return false;
  // A successful conversion may leave an older ERANGE standing, so errno is cleared first.
  errno = 0;
  std::size_t used = 0;
  const double v = platform::ParseDouble(piece, &used);
  // A piece such as 12-3 has only permitted characters, but the number ends after 12, so the used
  // count of 2 against a size of 4 refuses it.
  if (used != piece.size() || errno == ERANGE) return false;
  return v > 0 && v <= kLargestLength;
}

bool IsSpanCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.';
}

// Every piece between commas must be a valid span: a dropped piece would
// change the net without a word.
bool SpanTextValid(const std::string& text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos
                                                                        : comma - start);
    if (!IsSpanPiece(piece)) return false;
    if (comma == std::string::npos) return true;
    // A trailing comma is refused: for "8000," start becomes 5, the text's length, where substr
    // gives an empty piece without throwing, and IsSpanPiece returns false.
    start = comma + 1;
  }
}

}  // namespace

StreetSettings::StreetSettings() {
  // The numeric members have no initializers, so they get their first values only through this
  // list. A new one without a binding would stay indeterminate.
  draw::ResetSettings(AllStreetBindings(*this));
  SpanX = "8000.0";
  SpanY = "8000.0";
}

bool StreetRequests::Any() const {
  if (PickRise || PickPitch) return true;
  for (int g = 0; g < 4; ++g)
    if (PickAttr[g] || ListAttr[g]) return true;
  return false;
}

std::vector<SettingBinding> StreetBindings(StreetSettings& s, int mode) {
  std::vector<SettingBinding> b = SizeBindings(s, mode);
  for (auto&& part : {AttributeBindings(s, mode), StepBindings(s, mode)})
    b.insert(b.end(), part.begin(), part.end());
  return b;
}

std::vector<SettingBinding> AllStreetBindings(StreetSettings& s) {
  std::vector<SettingBinding> b = {{"Mode", &s.Mode, 0}, {"Page", &s.Page, 0}};
  for (auto&& part : {StreetBindings(s, kStreetLineStyle), StreetBindings(s, kStreetFigureStyle)})
    for (const SettingBinding& k : part) {
      // A shared key such as XNum comes from both styles. The first entry stays, and since both
      // point to the same member nothing is lost; MPaint and MPaint_O differ and are both kept.
      bool known = false;
      for (const SettingBinding& have : b) known = known || have.key == k.key;
      if (!known) b.push_back(k);
    }
  return b;
}

void TakeNumberDefaults(const command::CommandApp& app, StreetSettings* s) {
  TextStyle style{};
  app.GetDefaultTextStyle(&style);
  namespace sf = text::style_field;
  const int flags = style.bytes[sf::kNumericFlags];
  s->Comma = (flags & sf::kGroupDigits) ? 1 : 0;
  s->Marume = (flags & sf::kRoundToFive) ? 1 : 0;
  s->Zero = (flags & sf::kDropTrailingZeros) ? 1 : 0;
  // The byte is read as signed, so 254 becomes -2; negative counts down to -10 pass
  // CheckStreetSettings.
  s->Decimal = static_cast<std::int8_t>(style.bytes[sf::kDecimalCount]);
}

void LoadStreetSettings(command::CommandApp& app, StreetSettings* s) {
  std::vector<SettingBinding> keys;
  for (const SettingBinding& b : AllStreetBindings(*s))
    if (b.key != "Page") keys.push_back(b);
  draw::LoadSettings(app, kStreetSection, keys);
  s->SpanX = app.CommandProfile().GetString(kStreetSection, "SpanX", s->SpanX);
  s->SpanY = app.CommandProfile().GetString(kStreetSection, "SpanY", s->SpanY);
  s->Pitch = std::fabs(s->Pitch);
  s->Magnify = std::fabs(s->Magnify);
}

void SaveStreetSettings(command::CommandApp& app, StreetSettings& s, int mode) {
  s.Pitch = std::fabs(s.Pitch);
  s.Magnify = std::fabs(s.Magnify);
  app.CommandProfile().WriteString(kStreetSection, "SpanX", s.SpanX);
  app.CommandProfile().WriteString(kStreetSection, "SpanY", s.SpanY);
  draw::SaveSettings(app, kStreetSection, StreetBindings(s, mode));
}

int CheckStreetSettings(const StreetSettings& s, double text_height, int mode) {
  // The character check covers both texts before any piece is parsed, so 1e3 gives 43328 for its
  // letter, while 8000,,6000 and an empty text get through to 43322.
  for (const std::string* span : {&s.SpanX, &s.SpanY})
    for (char c : *span)
      if (!IsSpanCharacter(c)) return 43328;
  if (!SpanTextValid(s.SpanX) || !SpanTextValid(s.SpanY)) return 43322;
  if (s.XNum < 1 || s.XNum > 10000 || s.YNum < 1 || s.YNum > 10000) return 43323;
  // Written as a negated range so that NaN, which fails every ordered comparison, is refused as
  // well; the text height and Magnify checks use the same form.
  if (!(s.Radius >= 0 && s.Radius <= kLargestLength)) return 43324;
  if (s.Decimal < -10 || s.Decimal > 10) return 43325;
  if (!(text_height > 0)) return 43326;
  if (s.MagnifyFlag && !(s.Magnify > 0)) return 43327;
  if (mode == kStreetFigureStyle) {
    for (int v : {s.LLayer_O, s.LColor_O, s.LWidth_O, s.PLayer_O, s.PColor_O, s.PWidth_O,
                  s.TLayer_O, s.TColor_O, s.TWidth_O, s.CColor, s.CWidth})
      if (v <= 0) return -1;
  } else {
    // Only the numbers of the style in use are looked at, so a 0 stored for the other style does
    // not block OK.
    for (int v : {s.LLayer, s.LColor, s.LWidth, s.PLayer, s.PColor, s.PWidth, s.TLayer, s.TColor,
                  s.TWidth})
      if (v <= 0) return -1;
  }
  return 0;
}

}  // namespace commands::arch
