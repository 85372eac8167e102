#include "app/text_style_registry.h"

#include "app/orvane_app.h"
#include "app/style_dialog_host.h"
#include "text/dialogs/style_clash_dialogs.h"
#include "platform/settings_store.h"

document::CurrentTextSetting& AppTextStyleRegistry::CurrentSetting() {
  return app_->current_text_setting;
}

void AppTextStyleRegistry::GetDefaultTextStyle(document::TextStyle* style) const {
  app_->GetDefaultTextStyle(style);
}

int AppTextStyleRegistry::GetTextStyle(int index, document::TextStyle* style) const {
  return app_->GetTextStyle(index, style);
}

int AppTextStyleRegistry::TextStyleCount() const { return app_->GetTextStyleCount(); }

int AppTextStyleRegistry::PushTextSetting() { return app_->PushTextSetting(); }
void AppTextStyleRegistry::PopTextSetting() { app_->PopTextSetting(); }

int AppTextStyleRegistry::FindTextStyleIndex(std::string_view name) const {
  return app_->FindTextStyleIndex(name);
}

int AppTextStyleRegistry::AddTextStyle(const document::TextStyle& style) {
  return app_->AddTextStyle(style);
}

std::string AppTextStyleRegistry::MakeUniqueTextStyleName(const document::TextStyle& style) const {
  return app_->MakeUniqueTextStyleName(style.name());
}

bool AppTextStyleRegistry::UseSystemTextStyles() const {
  return app_->settings.bUseSysTextStyle != 0;
}

bool AppTextStyleRegistry::AddNewTextStyles() const {
  // Read on every use, as the style commands may change it at any time.
  return app_->profile().GetInt("Text", "bAddNewTextStyle", 1) != 0;
}

int AppTextStyleRegistry::TextStyleConvertType() const {
  return app_->settings.TextStyleConvertType;
}

bool AppTextStyleRegistry::TextStyleConvDialog() const {
  return app_->settings.TextStyleConvDialog != 0;
}

void AppTextStyleRegistry::SetTextStyleConvertType(int type) {
  app_->settings.TextStyleConvertType = type;
}

void AppTextStyleRegistry::SetTextStyleConvDialog(bool ask) {
  app_->settings.TextStyleConvDialog = ask ? 1 : 0;
}

bool AppTextStyleRegistry::FontUseWidth() const { return app_->settings.bFontUseWidth != 0; }

bool AppTextStyleRegistry::AskStyleLoadOptions(std::string_view name, int* convert_type, bool* ask) {
  return text::AskStyleLoadOptions(name, convert_type, ask);
}

std::string AppTextStyleRegistry::AskStyleRename(std::string_view name) {
  const AppStyleDialogHost styles(*app_);
  return text::AskStyleRename(styles, name);
}
