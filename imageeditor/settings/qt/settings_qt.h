// The preference pages' choosers and the selection-colour swatch on the
// screen: the folder picker is the system's folder dialog, the colour
// dialog the system's with the 16 custom colours.
#pragma once

#include "imageeditor/settings/settings_services.h"

class QWidget;

namespace imageeditor {

class QtSettingsChoosers : public SettingsChoosers {
 public:
  explicit QtSettingsChoosers(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<std::string> PickFolder(const std::string& start, const std::string& title) override;
  std::optional<std::uint32_t> PickColour(std::uint32_t start, CustomColours& custom) override;

 private:
  QWidget* parent_;
};

// Where the folder dialog starts: `start` when it is a folder, else home.
std::string FolderDialogStart(const std::string& start);

// The browser page's swatch (control 1032 of template 134) on the kit's
// dialog windows.
void InstallSettingsPictures();

}  // namespace imageeditor
