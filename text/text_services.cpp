/*
 * Keeps text styles in a table whose positions are the indices callers hold, and matches a text's
 * style against it by name. A slot with an empty name is free; lookups skip it and additions fill
 * it. FindOrAddTextStyle works through whichever registry is in force: the borrowed installed one,
 * or a static in-memory one when the pointer is null.
 */
#include "text/text_services.h"

#include "platform/cp932.h"
#include "platform/messages.h"
#include "text/style_record.h"

namespace document {
namespace {

TextStylesForDocument* g_styles = nullptr;
constexpr int kMaxStyles = 127;

}  // namespace

std::string IndividualStyleName() { return platform::Utf8ToCp932(platform::MessageText(44085)); }

BasicTextStyles::BasicTextStyles() {
  text::SetStyleDouble(&default_style, text::style_field::kHeight, 1000.0);
  text::SetStyleFaceName(&default_style, text::kVectorFontFace);
  current_.style = default_style;
}

int BasicTextStyles::PushTextSetting() {
  // A full stack leaves the setting unsaved, so a caller that gets 1 must not pop for this push.
  if (depth_ >= static_cast<int>(stack_.size())) return 1;
  stack_[depth_++] = current_;
  return 0;
}

void BasicTextStyles::PopTextSetting() {
  if (depth_ > 0) current_ = stack_[--depth_];
}

int BasicTextStyles::GetTextStyle(int index, TextStyle* style) const {
  // A free slot counts as unknown, just like an index out of range. With a null style the call
  // merely tests the index.
  if (index < 0 || index >= static_cast<int>(styles.size()) || styles[index].bytes[0] == 0)
    return -1;
  if (style) *style = styles[index];
  return index;
}

int BasicTextStyles::FindTextStyleIndex(std::string_view name) const {
  if (name.empty() || name == IndividualStyleName()) return -1;
  for (int i = 0; i < static_cast<int>(styles.size()); ++i)
    if (styles[i].bytes[0] != 0 && platform::EqualsCp932NoCase(styles[i].name(), name)) return i;
  return -1;
}

int BasicTextStyles::AddTextStyle(const TextStyle& style) {
  const std::string name = style.name();
  if (name.empty() || name == IndividualStyleName()) return -1;
  const int existing = FindTextStyleIndex(name);
  if (existing >= 0) {
    styles[existing] = style;
    return existing;
  }
  // Free slots are filled before the table grows, and nothing is shifted, so indices already
  // handed out keep their meaning.
  for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
    if (styles[i].bytes[0] == 0) {
      styles[i] = style;
      return i;
    }
  }
  // Tested last, so a full table still takes a style that replaces one of its name or fits a free
  // slot.
  if (static_cast<int>(styles.size()) >= kMaxStyles) return -2;
  styles.push_back(style);
  return static_cast<int>(styles.size()) - 1;
}

std::string BasicTextStyles::MakeUniqueTextStyleName(const TextStyle& style) const {
  // 27 bytes, the tilde and at most three digits make a name of up to 31 bytes.
  const std::string base(platform::TruncateCp932(style.name(), 27));
  for (int n = 1; n <= kMaxStyles; ++n) {
    std::string candidate = base + "~" + std::to_string(n);
    if (FindTextStyleIndex(candidate) < 0) return candidate;
  }
  return std::string();
}

int FindOrAddTextStyle(TextStyle* style) {
  TextStylesForDocument& styles = DocumentTextStyles();
  const int index = styles.FindTextStyleIndex(style->name());
  if (index > 0) {
    TextStyle registered;
    if (styles.GetTextStyle(index, &registered) >= 0 &&
        text::CompareTextStyles(registered, *style) == 0)
      return index;
    // The reserved name is refused by lookup and registration in BasicTextStyles, so the differing
    // style can no longer be taken for the registered one.
    style->set_name(IndividualStyleName());
    return -1;
  }
  if (styles.AddNewTextStyles()) return styles.AddTextStyle(*style);
  return index;
}

TextStylesForDocument& DocumentTextStyles() {
  static BasicTextStyles defaults;
  return g_styles ? *g_styles : defaults;
}

void SetDocumentTextStyles(TextStylesForDocument* styles) { g_styles = styles; }

ScopedTextStyles::ScopedTextStyles(TextStylesForDocument* styles) : previous_(g_styles) {
  g_styles = styles;
}

ScopedTextStyles::~ScopedTextStyles() { g_styles = previous_; }

}  // namespace document
