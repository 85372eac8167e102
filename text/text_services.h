// What the document needs of the application's text-style registry and of
// its current text setting, and of the two dialogs that resolve a drawing's
// styles on load.
//
// BasicTextStyles keeps everything in memory: it serves until the
// application installs its own registry, and tests use it (with scripted
// dialog answers) through ScopedTextStyles.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_style.h"
#include "text/style_record.h"

namespace document {

// The current text setting: the style, the angle (degrees) and the
// alignment code of new texts.
struct CurrentTextSetting {
  TextStyle style{};
  double angle = 0.0;
  int alignment = 0;
};

// The default style and the registered styles by index come from
// text::TextStyleSource (an index, or -1 for an unknown one).
class TextStylesForDocument : public text::TextStyleSource {
 public:

  virtual CurrentTextSetting& CurrentSetting() = 0;
  // Saves the current setting; 1 when the stack (of 5) is full.
  virtual int PushTextSetting() = 0;
  virtual void PopTextSetting() = 0;

  // Indices 0 .. count - 1 may hold registered styles; -1 when there is no
  // table (the drawing's own styles without a drawing).
  virtual int TextStyleCount() const = 0;
  // The registry by name, ignoring case; "個別設定" is never found.
  virtual int FindTextStyleIndex(std::string_view name) const = 0;
  // Registers the style (reusing one of its name): its index, -2 when the
  // registry is full, -1 on failure.
  virtual int AddTextStyle(const TextStyle& style) = 0;
  // A free name made of the style's name cut to 27 bytes, a tilde and a
  // number 1-127; empty when none is free.
  virtual std::string MakeUniqueTextStyleName(const TextStyle& style) const = 0;

  // Settings of section "Text".
  virtual bool UseSystemTextStyles() const = 0;
  // "bAddNewTextStyle": styles of new names are registered when used.
  virtual bool AddNewTextStyles() const = 0;
  virtual int TextStyleConvertType() const = 0;
  virtual bool TextStyleConvDialog() const = 0;
  virtual void SetTextStyleConvertType(int type) = 0;
  virtual void SetTextStyleConvDialog(bool ask) = 0;
  // "General"/bFontUseWidth: fonts made with the cell height and half the
  // character width.
  virtual bool FontUseWidth() const = 0;

  // Dialog 30840: the load options for a style (name in CP932); changes the
  // convert type and the ask flag. False when cancelled.
  virtual bool AskStyleLoadOptions(std::string_view name, int* convert_type, bool* ask) = 0;
  // Dialog 30841: a new name for the style (CP932).
  virtual std::string AskStyleRename(std::string_view name) = 0;
};

// The reserved name of individually set texts, in CP932.
std::string IndividualStyleName();

// An in-memory registry of up to 127 styles with a setting stack of 5.
class BasicTextStyles : public TextStylesForDocument {
 public:
  BasicTextStyles();

  CurrentTextSetting& CurrentSetting() override { return current_; }
  void GetDefaultTextStyle(TextStyle* style) const override { *style = default_style; }
  int PushTextSetting() override;
  void PopTextSetting() override;
  int GetTextStyle(int index, TextStyle* style) const override;
  int TextStyleCount() const override { return static_cast<int>(styles.size()); }
  int FindTextStyleIndex(std::string_view name) const override;
  int AddTextStyle(const TextStyle& style) override;
  std::string MakeUniqueTextStyleName(const TextStyle& style) const override;
  bool UseSystemTextStyles() const override { return use_system_styles; }
  bool AddNewTextStyles() const override { return add_new_styles; }
  int TextStyleConvertType() const override { return convert_type; }
  bool TextStyleConvDialog() const override { return conv_dialog; }
  void SetTextStyleConvertType(int type) override { convert_type = type; }
  void SetTextStyleConvDialog(bool ask) override { conv_dialog = ask; }
  bool FontUseWidth() const override { return font_use_width; }
  bool AskStyleLoadOptions(std::string_view name, int* type, bool* ask) override { return true; }
  std::string AskStyleRename(std::string_view name) override { return std::string(name); }

  std::vector<TextStyle> styles;  // index = position; an empty name is free
  TextStyle default_style{};
  bool use_system_styles = true;
  bool add_new_styles = true;
  int convert_type = 1;
  bool conv_dialog = false;
  bool font_use_width = false;

 private:
  CurrentTextSetting current_;
  std::array<CurrentTextSetting, 5> stack_;
  int depth_ = 0;
};

// The registered style with the style's name and attributes: its index.
// A registered name with other attributes gives -1 and renames the style
// "個別設定"; an unregistered name is registered when the registry adds new
// styles (its index, or the registry's failure code), else -1.
int FindOrAddTextStyle(TextStyle* style);

// The registry in force (a BasicTextStyles until one is installed).
TextStylesForDocument& DocumentTextStyles();
void SetDocumentTextStyles(TextStylesForDocument* styles);

class ScopedTextStyles {
 public:
  explicit ScopedTextStyles(TextStylesForDocument* styles);
  ~ScopedTextStyles();
  ScopedTextStyles(const ScopedTextStyles&) = delete;
  ScopedTextStyles& operator=(const ScopedTextStyles&) = delete;

 private:
  TextStylesForDocument* previous_;
};

}  // namespace document
