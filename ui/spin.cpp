/*
 * Computes what a numeric field shows after an arrow step or Enter, and handles the template files
 * and dialogs behind its right-click menu. The stepping functions take text and settings and
 * return the new text or an outcome record; updating the widget and sending signals is left to the
 * caller. Field text is UTF-8 at the interface, while template items and character steps work on
 * CP932 bytes. Reading and adding templates both find their file through FindSpinTemplateFile,
 * which draws on the "General" settings and the program folder.
 */
#include "ui/spin.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/expression.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace ui {

void SpinEditState::SetValueType(int type) {
  value_type = type;
  if (type == kSpinInteger) {
    SetRange(-2147483648.0, 2147483647.0);
  } else if (type == kSpinReal) {
    SetRange(-DBL_MAX, DBL_MAX);
  } else {
    // Character and index fields get a 0 to 0 range, which the stepping code does not consult for
    // them.
    SetRange(0, 0);
  }
}

int SpinButtonScrollCode(int delta, bool reverse) {
  // With reverse set, delta -1 becomes 1 and the upper arrow gives kLineDown. A delta of 0 counts
  // as up.
  if (reverse) delta = -delta;
  return delta > 0 ? kLineDown : kLineUp;
}

std::string FormatDoubleStripped(double value) {
  if (!std::isfinite(value)) return "0.";
  char buffer[64];
  // Thirteen decimals in scientific form give 14 significant digits and an exponent that places
  // the point. 250 prints as 2.5000000000000e+02: the digits reduce to "25", exponent 2 asks for
  // three integer digits, and one zero is padded to give "250.".
  std::snprintf(buffer, sizeof buffer, "%.13e", value);
  // buffer: [-]d.ddddddddddddde[+-]XX
  std::string text = buffer;
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int exponent = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Catches negative zero too: its sign is already cut off, so it gives "0." and not "-0.".
  if (digits == "0") return "0.";
  std::string out = negative ? "-" : "";
  if (exponent >= 0) {
    const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integer_digits) {
      out += digits + std::string(integer_digits - digits.size(), '0') + ".";
    } else {
      out += digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
    }
  } else {
    // 0.05 has the digits "5" and exponent -2, so one zero goes between the point and the digits.
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::string StepSpinEditText(const SpinEditState& state, std::string_view text, int code) {
  if (text.empty()) return std::string();
  const bool up = code == kLineUp;
  if (code != kLineUp && code != kLineDown) return std::string(text);
  if (state.value_type == kSpinInteger) {
    // The leading integer of the text, as the C library reads it, kept to
    // the range of the field's 32-bit value before the step is added.
    long long value = std::clamp<long>(platform::ParseLong(text), INT_MIN, INT_MAX);
    // The sum is made in long long so that a step past the 32-bit ends, or negating the lowest
    // int, does not overflow.
    value += up ? state.int_step : -static_cast<long long>(state.int_step);
    // Only the limit in the direction of travel is tested: with a maximum of 100 and a step of 1,
    // "150" stepped down gives "149". The limit is clamped before the cast because converting a
    // double outside the target's range is undefined.
    if (up && static_cast<double>(value) > state.maximum) {
      value = static_cast<long long>(std::clamp(state.maximum, -2147483648.0, 2147483647.0));
    }
    if (!up && static_cast<double>(value) < state.minimum) {
      value = static_cast<long long>(std::clamp(state.minimum, -2147483648.0, 2147483647.0));
    }
    value = std::clamp<long long>(value, INT_MIN, INT_MAX);
    return platform::FormatC("%d", static_cast<int>(value));
  }
  if (state.value_type == kSpinReal) {
    double value = platform::ParseDouble(text);
    value += up ? state.real_step : -state.real_step;
    if (up && value > state.maximum) value = state.maximum;
    if (!up && value < state.minimum) value = state.minimum;
    return FormatDoubleStripped(value);
  }
  // Character: the last byte (in the program's code page) moves by the step.
  std::string bytes;
  if (!platform::TryUtf8ToCp932(text, &bytes) || bytes.empty()) return std::string(text);
  const unsigned char step = static_cast<unsigned char>(state.int_step & 0xFF);
  unsigned char& last = reinterpret_cast<unsigned char&>(bytes.back());
  // Wraps modulo 256, so "A" with step 1 becomes "B". In a double-byte character this moves the
  // trail byte; if the new bytes do not convert back to UTF-8, the old text is returned.
  last = static_cast<unsigned char>(up ? last + step : last - step);
  std::string utf8;
  if (!platform::TryCp932ToUtf8(bytes, &utf8)) return std::string(text);
  return utf8;
}

int ReadParseDigit() {
  platform::Profile& profile = platform::AppProfile();
  const int digits = std::clamp(profile.GetInt("General", "nParseDigit", 15), -15, 15);
  profile.WriteInt("General", "nParseDigit", digits);
  return digits;
}

std::string FormatEvaluatedValue(double value, bool is_spin_edit, int value_type) {
  if (!is_spin_edit) return platform::FormatC("%f", value);
  if (value_type == kSpinInteger) return platform::FormatC("%.0f", value);
  // ReadParseDigit also writes the setting back. By printf's rules a negative precision counts as
  // omitted and gives 6 digits, and 0 counts as 1.
  return platform::FormatC("%.*g", ReadParseDigit(), value);
}

SpinEnterOutcome SpinEditEnter(const SpinEditState& state, std::string_view text, bool ctrl_held) {
  SpinEnterOutcome outcome;
  outcome.text = std::string(text);
  if (text.empty()) {
    outcome.swallow_key = true;
    return outcome;
  }
  if (ctrl_held && outcome.text.back() != '=') {
    outcome.text += '=';
    outcome.text_changed = true;
  }
  // Without a trailing "=", Enter is not swallowed and the text stays as it is.
  if (outcome.text.back() != '=') return outcome;
  std::string cp932;
  double value = 0;
  if (!platform::TryUtf8ToCp932(outcome.text, &cp932) ||
      platform::EvaluateExpression(cp932, &value) != platform::kExpressionOk) {
    platform::ErrorBeep();
    outcome.beeped = true;
    // The field keeps its expression, including any "=" just added, and the key is not swallowed.
    return outcome;
  }
  // The result replaces the whole expression: Ctrl+Enter on "1+2" evaluates "1+2=", and a value of
  // 3 in an integer field leaves "3".
  outcome.text = FormatEvaluatedValue(value, true, state.value_type);
  outcome.text_changed = true;
  outcome.swallow_key = true;
  return outcome;
}

ComboStepOutcome StepSpinCombo(ComboStyle style, int value_type, int int_step, double real_step,
                               int selection, int count, std::string_view text, int code) {
  ComboStepOutcome outcome;
  outcome.selection = selection;
  outcome.text = std::string(text);
  auto move_selection = [&](bool always_notify) {
    int next = selection;
    // With nothing selected, the first step picks item 0 in either direction. Otherwise up moves
    // to a higher index: selection 3 of 5 items with step 2 stops at 4.
    if (next < 0) {
      next = 0;
    } else if (code == kLineUp) {
      next = std::min(next + int_step, count - 1);
    } else if (code == kLineDown) {
      next = std::max(next - int_step, 0);
    }
    // Comes after the moves to override them, since an empty list has no item 0 to select.
    if (count <= 0) next = -1;
    outcome.notify_selchange = always_notify || next != selection;
    outcome.selection = next;
  };
  switch (style) {
    case ComboStyle::Simple:
      break;
    case ComboStyle::DropDownList:
      move_selection(false);
      break;
    case ComboStyle::DropDown:
      // Empty text stops index stepping as well, not just the numeric kinds.
      if (text.empty()) break;
      if (value_type == kSpinInteger) {
        const long long value = std::clamp<long>(platform::ParseLong(text), INT_MIN, INT_MAX);
        // A combo has no minimum or maximum of its own; the 32-bit range is the only bound on the
        // result.
        const long long next =
            code == kLineUp ? value + int_step : code == kLineDown ? value - int_step : value;
        outcome.text = platform::FormatC("%d", static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
        outcome.text_changed = outcome.text != text;
      } else if (value_type == kSpinReal) {
        const double value = platform::ParseDouble(text);
        const double next =
            code == kLineUp ? value + real_step : code == kLineDown ? value - real_step : value;
        outcome.text = FormatDoubleStripped(next);
        outcome.text_changed = outcome.text != text;
      } else {
        // Notifies even when the index stays the same, for example at the last item.
        move_selection(true);
      }
      break;
  }
  return outcome;
}

// --- Value templates.

namespace {

std::filesystem::path& ProgramFolderStorage() {
  // Worked out once, on first use, with the current directory as the substitute when the link
  // cannot be read. The reference returned lets SetProgramFolder replace it.
  static std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
  }();
  return folder;
}

struct TemplateKind {
  int kind;
  const char* file;
  const char* setting;
};

constexpr TemplateKind kTemplateKinds[] = {
    {0, "spinlist", "SpinTemplate"},         {1, "spinleng", "SpinTemplateLength"},
    {2, "spinangl", "SpinTemplateAngle"},    {3, "spinstri", "SpinTemplateString"},
    {4, "spinrate", "SpinTemplateRate"},     {5, "spincoun", "SpinTemplateCount"},
};

const TemplateKind& KindEntry(int kind) {
  for (const TemplateKind& entry : kTemplateKinds) {
    if (entry.kind == kind) return entry;
  }
  // Unknown kinds, -1 among them, share the entry of kind 0.
  return kTemplateKinds[0];
}

bool ReadWritable(const std::filesystem::path& path) {
  // access would also accept a directory, hence the second test.
  return !path.empty() && ::access(path.c_str(), R_OK | W_OK) == 0 &&
         std::filesystem::is_regular_file(path);
}

}  // namespace

std::filesystem::path ProgramFolder() { return ProgramFolderStorage(); }
void SetProgramFolder(std::filesystem::path folder) { ProgramFolderStorage() = std::move(folder); }

std::string SpinTemplateSettingRead(int kind) {
  return kind == -1 ? std::string() : KindEntry(kind).setting;
}

std::string SpinTemplateSettingWritten(int kind) {
  return kind == -1 ? "SpinTemplateCustom" : KindEntry(kind).setting;
}

std::filesystem::path DefaultSpinTemplatePath(int kind) {
  return ProgramFolder() / (std::string(KindEntry(kind).file) + ".txt");
}

std::filesystem::path FindSpinTemplateFile(int kind, const std::string& custom_path) {
  if (kind == -1) {
    if (ReadWritable(custom_path)) return custom_path;
    // Without a usable custom file, kind -1 goes on as kind 0, with that kind's setting and
    // default file.
    kind = 0;
  }
  const std::filesystem::path fallback = DefaultSpinTemplatePath(kind);
  const std::string stored = platform::AppProfile().GetString(
      "General", KindEntry(kind).setting, fallback.string());
  // The fallback is returned unchecked and may not exist, so callers must cope with a failed read.
  return ReadWritable(stored) ? std::filesystem::path(stored) : fallback;
}

std::vector<std::string> SplitSpinTemplateItems(std::string_view bytes) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  // CP932 trail bytes start at 0x40, so these separators cannot match inside a double-byte
  // character.
  const char* separators = "\r\n\t ";
  while (items.size() < kMaxSpinTemplateItems) {
    pos = bytes.find_first_not_of(separators, pos);
    if (pos == std::string_view::npos) break;
    const std::size_t end = bytes.find_first_of(separators, pos);
    items.emplace_back(bytes.substr(pos, end == std::string_view::npos ? end : end - pos));
    if (end == std::string_view::npos) break;
    pos = end;
  }
  return items;
}

bool ReadSpinTemplateItems(int kind, const std::string& custom_path,
                           std::vector<std::string>* items) {
  // Cleared before reading, so a failure never leaves the caller's old items behind.
  items->clear();
  std::string bytes;
  if (!platform::ReadWholeFile(FindSpinTemplateFile(kind, custom_path), &bytes)) return false;
  *items = SplitSpinTemplateItems(bytes);
  return true;
}

bool AddSpinTemplate(int kind, const std::string& custom_path, std::string_view value) {
  const std::filesystem::path path = FindSpinTemplateFile(kind, custom_path);
  std::vector<std::string> items;
  std::string bytes;
  if (platform::ReadWholeFile(path, &bytes)) items = SplitSpinTemplateItems(bytes);
  std::string out(value);
  // Adding "C" to a file of "A" and "B" writes "C", "A", "B". As a read stops at 16 items, a full
  // file is written with 17, and the last is dropped at the next read.
  for (const std::string& item : items) out += "\r\n" + item;
  if (!platform::WriteFileAtomically(path, out)) return false;
  // Reached only after a successful write. For the kinds in the table, FindSpinTemplateFile reads
  // this key back and so keeps using the same file.
  platform::AppProfile().WriteString("General", SpinTemplateSettingWritten(kind), path.string());
  return true;
}

std::vector<MenuItem> SpinEditMenu(const std::vector<std::string>& template_items_cp932) {
  std::vector<MenuItem> menu;
  int id = kMenuFirstTemplateItem;
  for (const std::string& item : template_items_cp932) {
    std::string utf8;
    // An item that does not convert still takes an id; skipping it would shift the later ids away
    // from their index in the file.
    if (!platform::TryCp932ToUtf8(item, &utf8)) utf8 = "?";
    menu.push_back({id++, utf8});
  }
  menu.push_back({0, ""});
  menu.push_back({kMenuAddTemplate, "ﾃﾝﾌﾟﾚｰﾄの追加(&T)..."});
  menu.push_back({0, ""});
  menu.push_back({kMenuStepDialog, "ｽﾋﾟﾝ増分の設定(&S)..."});
  menu.push_back({0, ""});
  menu.push_back({kMenuCut, "切り取り(&T)"});
  menu.push_back({kMenuCopy, "コピー(&C)"});
  menu.push_back({kMenuPaste, "貼り付け(&P)"});
  return menu;
}

// --- Dialogs.

SpinStepDialog::SpinStepDialog(int value_type)
    : CCommandDialog(kSpinStepDialog), value_type_(value_type) {}

bool SpinStepDialog::ExchangeData(bool save) {
  // Integer steps are held to 1 through 64000; real steps are exchanged without a range here.
  if (value_type_ == kSpinInteger) return ExchangeIntRange(save, 105, &int_step, 1, 64000);
  return ExchangeDouble(save, 105, &real_step);
}

SpinTemplateDialog::SpinTemplateDialog() : CCommandDialog(kSpinTemplateDialog) {}

bool SpinTemplateDialog::ExchangeData(bool save) {
  ExchangeText(save, 1565, &value);
  return true;
}

namespace {

// Disables the main frame for the life of a modal dialog.
class FrameDisabled {
 public:
  FrameDisabled() {
    // The host frame may be absent, so it is looked up and tested both here and in the destructor.
    if (CommandDialogFrame* frame = CommandDialogHostFrame()) frame->EnableFrame(false);
  }
  ~FrameDisabled() {
    if (CommandDialogFrame* frame = CommandDialogHostFrame()) frame->EnableFrame(true);
  }
};

}  // namespace

void ShowSpinStepDialog(SpinEditState* state) {
  if (state->value_type != kSpinInteger && state->value_type != kSpinReal) return;
  SpinStepDialog dialog(state->value_type);
  dialog.int_step = state->int_step;
  dialog.real_step = state->real_step;
  int result = 0;
  {
    // The inner scope enables the frame again as soon as the dialog ends, before its result is
    // handled.
    FrameDisabled disabled;
    result = dialog.DoModal();
  }
  if (result != 1) return;
  // Storing both steps is harmless: the one the dialog did not exchange still holds the value
  // copied in.
  state->int_step = dialog.int_step;
  state->real_step = dialog.real_step;
}

bool EditSpinTemplates(const SpinEditState& state, std::string* new_text) {
  SpinTemplateDialog dialog;
  int result = 0;
  {
    FrameDisabled disabled;
    result = dialog.DoModal();
  }
  // Cancel or an empty value leaves both *new_text and the template file untouched.
  if (result != 1 || dialog.value.empty()) return false;
  *new_text = dialog.value;
  std::string cp932;
  if (!platform::TryUtf8ToCp932(dialog.value, &cp932)) cp932 = dialog.value;
  AddSpinTemplate(state.template_kind, state.custom_template_path, cp932);
  return true;
}

}  // namespace ui
