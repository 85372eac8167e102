// System variables and the text-style operations of the application: on
// the system table when bUseSysTextStyle is on, else on the active
// drawing's own slots.
#include <cmath>
#include <cstring>

#include "app/orvane_app.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/font_list.h"

namespace {

constexpr int kMaxSystemStyles = 128;
constexpr int kSystemStyleGrowth = 64;
constexpr int kTextSettingStackDepth = 5;
constexpr std::size_t kUniqueNameStemBytes = 27;

const std::string& ReservedStyleName() {
  static const std::string name = platform::Utf8ToCp932(kReservedStyleNameUtf8);
  return name;
}

std::string_view TrimBlanks(std::string_view text) {
  const char* blanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// The rule every name passes: not empty and not the reserved name.
bool IsUsableStyleName(std::string_view name) {
  return !name.empty() && name != ReservedStyleName();
}

// The number of a system variable ("@21" is 21), or -1.
long SystemVariableNumber(std::string_view name) {
  if (name.size() < 2 || name[0] != '@') return -1;
  long number = 0;
  for (std::size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    number = number * 10 + (name[i] - '0');
    if (number > 1000000) return -1;
  }
  return number;
}

}  // namespace

// --- System variables --------------------------------------------------------

int COrvaneApp::GetSystemVariable(std::string_view name, double* value) const {
  long number = SystemVariableNumber(name);
  double result;
  switch (number) {
    case 1: result = settings.SnapMode; break;
    case 11: result = settings.IdleSel; break;
    case 12: result = settings.RButtonPMenu; break;
    case 13: result = settings.MSelectInCmd; break;
    case 14: result = settings.KeepSel; break;
    case 15: result = settings.HighLight; break;
    case 16: result = settings.DialogModal; break;
    case 21: result = settings.SearchDot; break;
    case 22: result = settings.FontHeightX; break;
    default: return 1;
  }
  if (value) *value = result;
  return 0;
}

int COrvaneApp::SetSystemVariable(std::string_view name, double value) {
  long number = SystemVariableNumber(name);
  if (number < 1 || number > 29999) return 1;
  if (number == 22) {
    settings.FontHeightX = value;
    return 0;
  }
  double rounded = value > 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
  int integer = settings_values::TruncateToInt(rounded);
  switch (number) {
    case 1: settings.SnapMode = static_cast<std::int16_t>(integer); break;
    case 11: settings.IdleSel = integer; break;
    case 12: settings.RButtonPMenu = integer; break;
    case 13: settings.MSelectInCmd = integer; break;
    case 14: settings.KeepSel = integer; break;
    case 15: settings.HighLight = integer; break;
    case 16: settings.DialogModal = integer; break;
    case 21: settings.SearchDot = static_cast<std::int16_t>(integer); break;
    default: return 1;
  }
  return 0;
}

// --- Fonts and the default style ---------------------------------------------

int COrvaneApp::CheckFontName(TextStyle* style) const {
  std::string face = StyleFace(*style);
  const int windows_font = text::CheckFontName(&face);
  SetStyleFace(style, face);
  style->bytes[kStyleFontTypeOffset] = static_cast<std::uint8_t>(windows_font);
  return windows_font;
}

int COrvaneApp::GetDefaultTextStyle(TextStyle* buffer) const {
  if (!buffer) return 0;
  *buffer = default_text_style;
  return 1;
}

// --- The system table ----------------------------------------------------------

bool COrvaneApp::ResizeSystemTextStyles(int room) {
  if (room < 0) return false;
  try {
    system_styles_.resize(room);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int COrvaneApp::FindTextStyleIndex(std::string_view name) {
  if (!IsUsableStyleName(name)) return -1;
  if (SystemStylesInUse()) {
    for (int i = 0; i < system_style_count_; ++i)
      if (!IsFreeStyle(system_styles_[i]) && platform::EqualsCp932NoCase(system_styles_[i].name(), name))
        return i;
    return -1;
  }
  AppDocument* document = GetCurrentDocument();
  return document ? document->FindTextStyle(name) : -1;
}

int COrvaneApp::FindTextStyle(std::string_view name, TextStyle* style) {
  int index = FindTextStyleIndex(name);
  if (index < 0) return -1;
  const TextStyle* found = GetTextStylePtr(index);
  if (!found) return -1;
  if (style) *style = *found;
  return index;
}

TextStyle* COrvaneApp::GetTextStylePtr(int index) {
  if (SystemStylesInUse())
    return index >= 0 && index < system_style_count_ ? &system_styles_[index] : nullptr;
  AppDocument* document = GetCurrentDocument();
  return document ? document->TextStyleSlot(index) : nullptr;
}

int COrvaneApp::GetTextStyle(int index, TextStyle* style) {
  const TextStyle* found = GetTextStylePtr(index);
  if (!found) return -1;
  if (style) *style = *found;
  return index;
}

int COrvaneApp::GetTextStyleCount() {
  if (SystemStylesInUse()) return system_style_count_;
  return GetCurrentDocument() ? 32 : -1;
}

int COrvaneApp::AddTextStyle(const TextStyle& style) {
  if (!IsUsableStyleName(TrimBlanks(style.name()))) return -1;
  TextStyle copy = style;
  CheckFontName(&copy);
  int existing = FindTextStyleIndex(copy.name());
  if (existing >= 0) return existing;
  if (!SystemStylesInUse()) {
    AppDocument* document = GetCurrentDocument();
    if (!document) return -1;
    int slot = document->AddTextStyle(copy);
    return slot < 0 ? -1 : slot;
  }
  for (int i = 0; i < system_style_count_; ++i) {
    if (IsFreeStyle(system_styles_[i])) {
      system_styles_[i] = copy;
      return i;
    }
  }
  if (system_style_count_ + 1 >= kMaxSystemStyles) return -2;
  if (system_text_style_room() < system_style_count_ + 32 &&
      !ResizeSystemTextStyles(system_text_style_room() + kSystemStyleGrowth))
    return -1;
  system_styles_[system_style_count_] = copy;
  return system_style_count_++;
}

int COrvaneApp::RenameTextStyle(std::string_view old_name, std::string_view new_name) {
  if (!IsUsableStyleName(new_name)) return -1;
  if (!SystemStylesInUse() && !GetCurrentDocument()) return -1;
  if (FindTextStyleIndex(new_name) >= 0) return 2;
  int index = FindTextStyleIndex(old_name);
  TextStyle* style = index < 0 ? nullptr : GetTextStylePtr(index);
  if (!style) return 1;
  style->set_name(new_name);
  return 0;
}

int COrvaneApp::DeleteTextStyle(std::string_view name) {
  if (!IsUsableStyleName(name)) return -1;
  if (SystemStylesInUse()) {
    int index = FindTextStyleIndex(name);
    if (index < 0) return 1;
    for (AppDocument* document : host_->OpenDocuments())
      if (document) document->DetachTextStyle(name);
    system_styles_[index] = TextStyle{};
    return 0;
  }
  AppDocument* document = GetCurrentDocument();
  if (!document) return -1;
  int slot = document->FindTextStyle(name);
  TextStyle* style = slot < 1 ? nullptr : document->TextStyleSlot(slot);
  if (!style) return 1;
  document->DetachTextStyle(name);
  *style = TextStyle{};
  return 0;
}

int COrvaneApp::UpdateTextStyle(const TextStyle& style) {
  if (!IsUsableStyleName(TrimBlanks(style.name()))) return -1;
  TextStyle copy = style;
  CheckFontName(&copy);
  if (SystemStylesInUse()) {
    int index = FindTextStyleIndex(copy.name());
    if (index < 0) return -3;
    for (AppDocument* document : host_->OpenDocuments())
      if (document) document->ApplyTextStyle(copy);
    system_styles_[index] = copy;
    return index;
  }
  AppDocument* document = GetCurrentDocument();
  if (!document) return -1;
  int slot = document->FindTextStyle(copy.name());
  TextStyle* stored = slot < 1 ? nullptr : document->TextStyleSlot(slot);
  if (!stored) return -1;
  document->ApplyTextStyle(copy);
  *stored = copy;
  return slot;
}

std::string COrvaneApp::MakeUniqueTextStyleName(std::string_view name) {
  std::string stem(platform::TruncateCp932(name, kUniqueNameStemBytes));
  for (int n = 1; n <= 127; ++n) {
    std::string candidate = stem + "~" + std::to_string(n);
    if (FindTextStyleIndex(candidate) < 0) return candidate;
  }
  return {};
}

// --- The text-setting stack ----------------------------------------------------

int COrvaneApp::PushTextSetting() {
  if (text_setting_depth_ >= kTextSettingStackDepth) return 1;
  text_setting_stack_[text_setting_depth_++] = current_text_setting;
  return 0;
}

void COrvaneApp::PopTextSetting() {
  if (text_setting_depth_ <= 0) return;
  current_text_setting = text_setting_stack_[--text_setting_depth_];
}
