// The six pages of the preferences sheet "QRX の環境設定" (106): undo,
// plug-in filters, display, palette, browser and general. The sheet's owner
// reads the settings into the pages before the sheet shows and writes them
// back after OK (ReadPreferences, WritePreferences); the pages exchange
// their fields with their controls, keep them consistent and open the
// folder and colour choosers.
#pragma once

#include <cstdint>
#include <string>

#include "imageeditor/settings/property_sheet.h"
#include "platform/settings_store.h"

namespace imageeditor {

enum PreferencesTemplate : int {
  kPreferencesSheetTemplate = 106,
  kUndoPageTemplate = 107,
  kPluginPageTemplate = 108,
  kDisplayPageTemplate = 109,
  kPalettePageTemplate = 110,
  kBrowserPageTemplate = 134,
  kGeneralPageTemplate = 135,
};

const ui::DialogTemplate& PreferencesTemplateOf(int template_id);

// Where plug-in filters are looked for unless the settings say otherwise:
// "qrx/plugins" in the user's data folder.
std::string DefaultPluginFolder();

class CPreferencesPage1 : public CPropertyPage {
 public:
  CPreferencesPage1();
  int undo_mode = -1;  // 0 none, 1 in memory, 2 on disk

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CPreferencesPage2 : public CPropertyPage {
 public:
  enum : int { kEnable = 1043, kFolder = 1045, kBrowse = 1052, kImportEnable = 1216,
               kImportSection = 1217 };
  CPreferencesPage2();
  int plugins_on = 0;
  std::string plugin_folder = " ";
  int import_on = 0;
  std::string import_section;
  void OnSetActive() override;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void EnableFolder();
};

class CPreferencesPage3 : public CPropertyPage {
 public:
  CPreferencesPage3();
  int fit_on_zoom_in = 0, fit_on_zoom_out = 0, auto_zoom_on_new = 0, fit_after_resize = 0,
      auto_zoom_after_resize = 0;

 protected:
  bool ExchangeData(bool save) override;
};

class CPreferencesPage4 : public CPropertyPage {
 public:
  CPreferencesPage4();
  int style_bar_titles = 0;
  int colour_format = -1;  // 0 RGB, 1 HSL
  int number_format = -1;  // 0 decimal, 1 hexadecimal

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CPreferencesPage5 : public CPropertyPage {
 public:
  enum : int { kSaveAlbums = 1003, kUpdateOnLoad = 1006, kChangeColour = 1021, kSwatch = 1032 };
  CPreferencesPage5();
  int thumbnail_size = -1;  // 0 60, 1 80, 2 100, 3 120 pixels
  int save_albums = 0;
  int update_on_load = 0;
  std::uint32_t selection_colour = 0x00FF0000;  // 0x00BBGGRR
  // Repaints of the swatch asked for (the window redraws on each).
  int swatch_changes = 0;
  // Where the colour dialog's 16 custom colours are kept (none: not kept).
  platform::Profile* colour_store = nullptr;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
};

class CPreferencesPage6 : public CPropertyPage {
 public:
  enum : int { kRecentFiles = 1170, kCloseAll = 1197, kTolerance = 1225, kStartupScreen = 1226,
               kMetafiles = 1229 };
  CPreferencesPage6();
  unsigned recent_files = 0;  // 1 to 10
  int close_all_without_saving = 0;
  int mask_view = -1;  // 0 black 100 %, 1 red 50 %
  int paste_tolerance = 0;  // 0 to 200
  int startup_screen = 0;
  int metafiles_on_clipboard = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// The sheet with its six pages in order.
class CPreferences : public CPropertySheet {
 public:
  CPreferences();
  CPreferencesPage1 page1;
  CPreferencesPage2 page2;
  CPreferencesPage3 page3;
  CPreferencesPage4 page4;
  CPreferencesPage5 page5;
  CPreferencesPage6 page6;
};

// The thumbnail sizes the browser page offers and the button of a stored
// size (any other size: the 80 button).
int ThumbnailSizeButton(int stored_size);
int ThumbnailSizeOfButton(int button);

// Fills the pages from the settings (`undo_mode` is the application's);
// the colour dialog keeps its custom colours there too.
void ReadPreferences(platform::Profile& profile, int undo_mode, CPreferences& sheet);

// What changed, for the owner to apply.
struct PreferenceChanges {
  bool plugins = false;         // a new plug-in scan
  bool import_filters = false;  // reload the import filters
  bool colour_format = false;   // repaint the main frame
  bool style_bar = false;
  bool mask_view = false;
};
// Writes the pages' values back after OK.
PreferenceChanges WritePreferences(platform::Profile& profile, const CPreferences& sheet);

}  // namespace imageeditor
