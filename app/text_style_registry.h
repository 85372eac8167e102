// The application's style table, text setting and "Text" settings as the
// registry the document's text makers, load merge and commands use. The
// application installs one on construction, so the drawing never keeps a
// second table of its own.
#pragma once

#include <string>
#include <string_view>

#include "text/text_services.h"

class COrvaneApp;

class AppTextStyleRegistry : public document::TextStylesForDocument {
 public:
  explicit AppTextStyleRegistry(COrvaneApp& app) : app_(&app) {}

  document::CurrentTextSetting& CurrentSetting() override;
  void GetDefaultTextStyle(document::TextStyle* style) const override;
  int GetTextStyle(int index, document::TextStyle* style) const override;
  int TextStyleCount() const override;
  int PushTextSetting() override;
  void PopTextSetting() override;
  int FindTextStyleIndex(std::string_view name) const override;
  int AddTextStyle(const document::TextStyle& style) override;
  std::string MakeUniqueTextStyleName(const document::TextStyle& style) const override;
  bool UseSystemTextStyles() const override;
  bool AddNewTextStyles() const override;
  int TextStyleConvertType() const override;
  bool TextStyleConvDialog() const override;
  void SetTextStyleConvertType(int type) override;
  void SetTextStyleConvDialog(bool ask) override;
  bool FontUseWidth() const override;
  // The load-option (30840) and rename (30841) dialogs.
  bool AskStyleLoadOptions(std::string_view name, int* convert_type, bool* ask) override;
  std::string AskStyleRename(std::string_view name) override;

 private:
  COrvaneApp* app_;
};
