/*
 * Builds the dialog templates of the preferences sheet, moves values between the pages' controls
 * and members, and maps those members to and from keys of the settings store. ReadPreferences
 * fills the members from the store, the pages show and edit them, and WritePreferences stores them
 * and reports what changed. The folder and colour dialogs are reached through one process-wide
 * chooser object that can be replaced. Radio groups are held as positions in lists of button ids,
 * so these lists, the templates and the stored numbers depend on one another.
 */
#include "imageeditor/settings/preferences_pages.h"

#include <cstdlib>

#include "imageeditor/settings/settings_services.h"
#include "platform/settings_store.h"

namespace imageeditor {

namespace {

using K = ui::ControlKind;

// Used while no other chooser is set, so g_choosers is never null and CurrentSettingsChoosers can
// return a reference.
SettingsChoosers g_no_choosers;
SettingsChoosers* g_choosers = &g_no_choosers;

// The member tied to a group holds the position of the chosen button, not its id: button 1051 is
// undo mode 2. Reordering a list would change the meaning of settings already stored.
const RadioIds kUndoButtons = {1049, 1050, 1051};
const RadioIds kColourFormatButtons = {1076, 1077};
const RadioIds kNumberFormatButtons = {1078, 1083};
// The same ids recur on other pages, such as 1076 for RGB on the palette page. Each page is a
// dialog of its own, so an id must be unique only within its page.
const RadioIds kThumbnailButtons = {1076, 1077, 1078, 1083};
const RadioIds kMaskButtons = {1076, 1077};
// Runs parallel to kThumbnailButtons: entry 2, 100 pixels, belongs to button 1078. The count 4 is
// written into both conversion functions below, so a new size needs changes there too.
constexpr int kThumbnailSizes[] = {60, 80, 100, 120};
constexpr const char* kFolderTitle = "ﾌｫﾙﾀﾞの選択";  // string 15016
constexpr const char* kDefaultImportSection = "MS Graphic Import Filters";

ui::ControlDecl Row(K kind, int id, const std::string& text, unsigned flags = 0, int max = 0) {
  return TemplateRow(kind, id, text, flags, max);
}

ui::DialogTemplate Page(int id, const char* caption, std::vector<ui::ControlDecl> rows) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.controls = std::move(rows);
  return t;
}

// The templates are function statics because the returned pointers are kept and must stay valid
// after the call.
std::vector<const ui::DialogTemplate*> PageTemplates() {
  static const ui::DialogTemplate undo = Page(
      kUndoPageTemplate, "ｱﾝﾄﾞｩ (元に戻す)",
      {Row(K::Radio, 1049,
           "無効(&D) - ｱﾝﾄﾞｩ情報は保存されないので [元に戻す] ｺﾏﾝﾄﾞは使用することができません。"),
       Row(K::Radio, 1050, "ﾒﾓﾘ(&M) - ｱﾝﾄﾞｩ情報はﾒﾓﾘに保存されます。"),
       Row(K::Radio, 1051, "ﾃﾞｨｽｸ(&D) - ｱﾝﾄﾞｩ情報はﾃﾞｨｽｸ上のﾃﾝﾎﾟﾗﾘ ﾌｧｲﾙに保存されます。")});
  static const ui::DialogTemplate plugins = Page(
      kPluginPageTemplate, "ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ",
      {Row(K::GroupBegin, -1, "ｱﾄﾞﾋﾞ互換画像処理ﾌｨﾙﾀ(&A)"),
       Row(K::CheckBox, CPreferencesPage2::kEnable,
           "外部ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀを使用する(&E) - 外部の画像処理ﾌｨﾙﾀを使用可能にします。"),
       Row(K::Label, -1, "ﾌｫﾙﾀﾞ(&F):"),
       Row(K::Edit, CPreferencesPage2::kFolder, "", ui::kControlSameRow, 255),
       Row(K::Button, CPreferencesPage2::kBrowse, "参照(&B)...", ui::kControlSameRow),
       Row(K::GroupEnd, -1, ""),
       Row(K::GroupBegin, -1, "ｱﾙﾀﾞｽ互換画像ｲﾝﾎﾟｰﾄ ﾌｨﾙﾀ"),
       Row(K::CheckBox, CPreferencesPage2::kImportEnable,
           "ｲﾝﾎﾟｰﾄ ﾌｨﾙﾀを使用する(&E) - 外部の画像ｲﾝﾎﾟｰﾄ ﾌｨﾙﾀを使用可能にします。"),
       Row(K::Label, -1, "&INI ｾｸｼｮﾝ:"),
       Row(K::Edit, CPreferencesPage2::kImportSection, "", ui::kControlSameRow, 255),
       Row(K::GroupEnd, -1, "")});
  static const ui::DialogTemplate display = Page(
      kDisplayPageTemplate, "表示",
      {Row(K::CheckBox, 1046, "拡大時にｳｲﾝﾄﾞｳのｻｲｽﾞを画像のｻｲｽﾞに合わせて変更する(&F)"),
       Row(K::CheckBox, 1047, "縮小時にｳｲﾝﾄﾞｳのｻｲｽﾞを画像のｻｲｽﾞに合わせて変更する(&I)"),
       Row(K::CheckBox, 1048, "大きい画像をﾛｰﾄﾞするときに自動的に拡大/縮小率を設定する(&S)"),
       Row(K::CheckBox, 1135,
           "画像のｻｲｽﾞを変更したときにｳｲﾝﾄﾞｳのｻｲｽﾞを画像のｻｲｽﾞに合わせて変更する(&T)"),
       Row(K::CheckBox, 1136, "画像のｻｲｽﾞを拡大したときに自動的に拡大/縮小率を設定する(&U)")});
  static const ui::DialogTemplate palette = Page(
      kPalettePageTemplate, "ﾊﾟﾚｯﾄ",
      {Row(K::CheckBox, 1153, "ｽﾀｲﾙ ﾊﾞｰにｺﾝﾄﾛｰﾙの名前を表示する(&I)"),
       Row(K::GroupBegin, -1, ""),
       Row(K::Radio, 1076, "ｶﾗｰを RGB ﾌｫｰﾏｯﾄで表示(&R)"),
       Row(K::Radio, 1077, "ｶﾗｰを HSL ﾌｫｰﾏｯﾄで表示(&S)"),
       Row(K::GroupEnd, -1, ""),
       Row(K::GroupBegin, -1, ""),
       Row(K::Radio, 1078, "10進表示(&D)"),
       Row(K::Radio, 1083, "16進表示(&E)"),
       Row(K::GroupEnd, -1, "")});
  static const ui::DialogTemplate browser = Page(
      kBrowserPageTemplate, "ﾌﾞﾗｳｻﾞ",
      {Row(K::GroupBegin, -1, ""),
       Row(K::Radio, 1076, "&60 x 60"),
       Row(K::Radio, 1077, "&80 x 80", ui::kControlSameRow),
       Row(K::Radio, 1078, "&100 x 100", ui::kControlSameRow),
       Row(K::Radio, 1083, "1&20 x 120", ui::kControlSameRow),
       Row(K::GroupEnd, -1, ""),
       Row(K::CheckBox, CPreferencesPage5::kSaveAlbums, "ﾌﾞﾗｳｻﾞのﾌｧｲﾙをﾃﾞｨｽｸに保存する(&S)"),
       Row(K::CheckBox, CPreferencesPage5::kUpdateOnLoad, "ｻﾑﾈｲﾙを自動的に更新する(&A)"),
       Row(K::GroupBegin, -1, "選択色"),
       Row(K::Picture, CPreferencesPage5::kSwatch, ""),
       Row(K::Button, CPreferencesPage5::kChangeColour, "変更(&C)...", ui::kControlSameRow),
       Row(K::GroupEnd, -1, "")});
  static const ui::DialogTemplate general = Page(
      kGeneralPageTemplate, "全般",
      {Row(K::Label, -1, "最近使ったﾌｧｲﾙの数:"),
       Row(K::SpinEdit, CPreferencesPage6::kRecentFiles, "", ui::kControlSameRow),
       Row(K::Label, -1,
           "この設定の変更を有効にするには QRX を再起動する必要があります。"),
       Row(K::CheckBox, CPreferencesPage6::kCloseAll,
           "[すべて閉じる] ｺﾏﾝﾄﾞ実行時は変更を保存しない(&D)"),
       Row(K::GroupBegin, -1, "ﾏｽｸを通して表示するときのﾏｽｷﾝｸﾞ ｴﾘｱの表示:"),
       Row(K::Radio, 1076, "100% 黒(&B)"),
       Row(K::Radio, 1077, "50% 赤(&E)", ui::kControlSameRow),
       Row(K::GroupEnd, -1, ""),
       Row(K::Label, -1, "透過選択範囲に貼り付けるときに背景色に"),
       Row(K::SpinEdit, CPreferencesPage6::kTolerance, "", ui::kControlSameRow),
       Row(K::Label, -1, "% の透過度を使用する", ui::kControlSameRow),
       Row(K::CheckBox, CPreferencesPage6::kStartupScreen, "起動時にｽﾀｰﾄｱｯﾌﾟ画面を表示する(&S)"),
       Row(K::CheckBox, CPreferencesPage6::kMetafiles,
           "ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰするときにﾒﾀﾌｧｲﾙを使用する(&U)")});
  // This order becomes the tab order and must match the page list in the CPreferences constructor,
  // since the sheet finds a page by the index of its tab.
  return {&undo, &plugins, &display, &palette, &browser, &general};
}

// Folds A to Z only and compares other bytes exactly, so kana in UTF-8 must match byte for byte.
// Going through unsigned char keeps bytes above 127 positive. 'P' is 80, plus 32 gives 112, which
// is 'p'.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

}  // namespace

// Keeps only the pointer, so the object must live as long as it is set here; null brings back the
// default.
void SetSettingsChoosers(SettingsChoosers* choosers) {
  g_choosers = choosers ? choosers : &g_no_choosers;
}
SettingsChoosers& CurrentSettingsChoosers() { return *g_choosers; }

// The static pages must come before sheet, which takes its tab captions from them. Both are built
// once, at the first call. An id that matches no page, the sheet's own 106 included, gives the
// sheet template.
const ui::DialogTemplate& PreferencesTemplateOf(int template_id) {
  static const std::vector<const ui::DialogTemplate*> pages = PageTemplates();
  static const ui::DialogTemplate sheet =
      MakeSheetTemplate(kPreferencesSheetTemplate, "QRX の環境設定", pages);
  for (const ui::DialogTemplate* page : pages)
    if (page->id == template_id) return *page;
  return sheet;
}

// A relative XDG_DATA_HOME is ignored and the path falls back to HOME, or to /tmp when HOME is
// unset or empty. With HOME=/home/u the result is /home/u/.local/share/qrx/plugins. The folder is
// only named here, not created.
std::string DefaultPluginFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/qrx/plugins";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/qrx/plugins";
}

// Looks for an exact match, not the nearest size: 100 gives 2, while 90 gives 1, the position of
// 80.
int ThumbnailSizeButton(int stored_size) {
  for (int i = 0; i < 4; ++i)
    if (kThumbnailSizes[i] == stored_size) return i;
  return 1;
}

// Inverse of ThumbnailSizeButton for positions 0 to 3; any other value, such as the initial -1,
// gives 80.
int ThumbnailSizeOfButton(int button) {
  return button >= 0 && button < 4 ? kThumbnailSizes[button] : 80;
}

// --- Page 1: undo.

CPreferencesPage1::CPreferencesPage1() : CPropertyPage(PreferencesTemplateOf(kUndoPageTemplate)) {}

bool CPreferencesPage1::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kUndoButtons, &undo_mode);
  return true;
}

void CPreferencesPage1::OnControlChanged(int id) { FollowRadioClick(*this, kUndoButtons, id); }

// --- Page 2: plug-in filters.

CPreferencesPage2::CPreferencesPage2()
    : CPropertyPage(PreferencesTemplateOf(kPluginPageTemplate)) {}

// A refused text stops the save halfway: plugins_on is already exchanged, import_on is not. Both
// texts are checked before either is copied, so plugin_folder and import_section keep their old
// values together.
bool CPreferencesPage2::ExchangeData(bool save) {
  ExchangeCheck(save, kEnable, &plugins_on);
  if (!save) {
    SetText(kFolder, plugin_folder);
    SetText(kImportSection, import_section);
  } else {
    // The limit counts characters, not bytes: 255 half-width kana pass although they take 765
    // bytes in UTF-8.
    for (int id : {kFolder, kImportSection})
      if (ui::Utf8CharCount(Text(id)) > 255) return Refuse(id, ui::kMsgTextTooLong, "255");
    plugin_folder = Text(kFolder);
    import_section = Text(kImportSection);
  }
  ExchangeCheck(save, kImportEnable, &import_on);
  return true;
}

// Reads the check box itself, because plugins_on follows it only when the page is saved. Runs on
// activation and again when the box changes.
void CPreferencesPage2::EnableFolder() {
  SetEnabled(kFolder, Checked(kEnable));
  SetEnabled(kBrowse, Checked(kEnable));
}

void CPreferencesPage2::OnSetActive() { EnableFolder(); }

void CPreferencesPage2::OnControlChanged(int id) {
  if (id == kEnable) EnableFolder();
}

void CPreferencesPage2::OnCommand(int id) {
  if (id != kBrowse) return;
  const std::optional<std::string> chosen =
      CurrentSettingsChoosers().PickFolder(Text(kFolder), kFolderTitle);
  if (!chosen) return;
  plugin_folder = *chosen;
  SetText(kFolder, *chosen);
}

// --- Page 3: display.

CPreferencesPage3::CPreferencesPage3()
    : CPropertyPage(PreferencesTemplateOf(kDisplayPageTemplate)) {}

bool CPreferencesPage3::ExchangeData(bool save) {
  ExchangeCheck(save, 1046, &fit_on_zoom_in);
  ExchangeCheck(save, 1047, &fit_on_zoom_out);
  ExchangeCheck(save, 1048, &auto_zoom_on_new);
  ExchangeCheck(save, 1135, &fit_after_resize);
  ExchangeCheck(save, 1136, &auto_zoom_after_resize);
  return true;
}

// --- Page 4: palette.

CPreferencesPage4::CPreferencesPage4()
    : CPropertyPage(PreferencesTemplateOf(kPalettePageTemplate)) {}

bool CPreferencesPage4::ExchangeData(bool save) {
  ExchangeCheck(save, 1153, &style_bar_titles);
  ExchangeRadio(*this, save, kColourFormatButtons, &colour_format);
  ExchangeRadio(*this, save, kNumberFormatButtons, &number_format);
  return true;
}

void CPreferencesPage4::OnControlChanged(int id) {
  if (!FollowRadioClick(*this, kColourFormatButtons, id))
    FollowRadioClick(*this, kNumberFormatButtons, id);
}

// --- Page 5: browser.

CPreferencesPage5::CPreferencesPage5()
    : CPropertyPage(PreferencesTemplateOf(kBrowserPageTemplate)) {}

bool CPreferencesPage5::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kThumbnailButtons, &thumbnail_size);
  ExchangeCheck(save, kSaveAlbums, &save_albums);
  ExchangeCheck(save, kUpdateOnLoad, &update_on_load);
  return true;
}

void CPreferencesPage5::OnControlChanged(int id) { FollowRadioClick(*this, kThumbnailButtons, id); }

void CPreferencesPage5::OnCommand(int id) {
  if (id != kChangeColour) return;
  // The custom colours are read before and kept after an OK only.
  CustomColours custom{};
  if (colour_store) LoadCustomColors(*colour_store, custom);
  const std::optional<std::uint32_t> chosen =
      CurrentSettingsChoosers().PickColour(selection_colour, custom);
  if (!chosen) return;
  // Goes into the store at once, so the custom colours stay even if the sheet is cancelled later;
  // the selection colour itself waits for WritePreferences.
  if (colour_store) SaveCustomColors(*colour_store, custom);
  selection_colour = *chosen & 0x00FFFFFF;
  ++swatch_changes;
  // The swatch carries its colour as decimal text: pure blue, 0x00FF0000, becomes "16711680".
  SetText(kSwatch, std::to_string(selection_colour));
}

// --- Page 6: general.

CPreferencesPage6::CPreferencesPage6()
    : CPropertyPage(PreferencesTemplateOf(kGeneralPageTemplate)) {}

// The limits repeat those in ExchangeData and must change with them. UpdateData(false) comes last,
// so the controls are loaded after the spins have their type and range.
void CPreferencesPage6::OnInitDialog() {
  SetIntegerSpinRange(*this, kRecentFiles, 1, 10);
  SetIntegerSpinRange(*this, kTolerance, 0, 200);
  UpdateData(false);
}

// recent_files is unsigned while the range check works on an int, hence the local copy. When the
// tolerance is refused, the fields above it have already been exchanged and the two below it have
// not.
bool CPreferencesPage6::ExchangeData(bool save) {
  int recent = static_cast<int>(recent_files);
  if (!ExchangeIntRange(save, kRecentFiles, &recent, 1, 10)) return false;
  recent_files = static_cast<unsigned>(recent);
  ExchangeCheck(save, kCloseAll, &close_all_without_saving);
  ExchangeRadio(*this, save, kMaskButtons, &mask_view);
  if (!ExchangeIntRange(save, kTolerance, &paste_tolerance, 0, 200)) return false;
  ExchangeCheck(save, kStartupScreen, &startup_screen);
  ExchangeCheck(save, kMetafiles, &metafiles_on_clipboard);
  return true;
}

void CPreferencesPage6::OnControlChanged(int id) { FollowRadioClick(*this, kMaskButtons, id); }

// --- The sheet and its settings.

CPreferences::CPreferences()
    : CPropertySheet(PreferencesTemplateOf(kPreferencesSheetTemplate),
                     {&page1, &page2, &page3, &page4, &page5, &page6}) {}

// Has to run before the pages open, so that they show these values. Page 5 keeps a pointer to the
// profile, which must therefore outlive the use of the sheet. Where WritePreferences compares with
// an old value, its fallback must match the one here, or an untouched setting with no stored key
// would count as changed.
void ReadPreferences(platform::Profile& p, int undo_mode, CPreferences& sheet) {
  sheet.page5.colour_store = &p;
  sheet.page1.undo_mode = undo_mode;
  sheet.page2.plugins_on = p.GetInt("ImageProcessingFilter", "Enable", 1) != 0;
  std::string folder = p.GetString("ImageProcessingFilter", "Directory", DefaultPluginFolder());
  // The first releases stored "C:\" when nothing was chosen.
  if (folder == "C:\\") folder = DefaultPluginFolder();
  sheet.page2.plugin_folder = folder;
  sheet.page2.import_on = p.GetInt("ImportFilters", "Enable", 1) != 0;
  sheet.page2.import_section = p.GetString("ImportFilters", "INISection", kDefaultImportSection);
  sheet.page3.fit_on_zoom_in = p.GetInt("Window", "FitOnZoomIn", 1) != 0;
  sheet.page3.fit_on_zoom_out = p.GetInt("Window", "FitOnZoomOut", 1) != 0;
  sheet.page3.auto_zoom_on_new = p.GetInt("Window", "AutoZoomOnNew", 1) != 0;
  sheet.page3.fit_after_resize = p.GetInt("Window", "FitAfterResize", 1) != 0;
  sheet.page3.auto_zoom_after_resize = p.GetInt("Window", "AutoZoomAfterResize", 1) != 0;
  sheet.page4.style_bar_titles = p.GetInt("StyleBar", "Titles", 1) != 0;
  // The comparison limits the stored number to 0 or 1, the two positions of the radio group; a
  // stored 5 selects HSL.
  sheet.page4.colour_format = p.GetInt("ColorPalette", "ColorMode", 0) != 0;
  sheet.page4.number_format = p.GetInt("ColorPalette", "DisplayMode", 0) != 0;
  sheet.page5.thumbnail_size = ThumbnailSizeButton(p.GetInt("Album", "StampSize", 80));
  sheet.page5.save_albums = p.GetInt("Album", "SaveAlbums", 1) != 0;
  sheet.page5.update_on_load = p.GetInt("Album", "UpdateOnLoad", 1) != 0;
  const auto channel = [&](const char* key, int fallback) {
    // Keeps the low eight bits, so a number out of range cannot spill into the next channel: 256
    // becomes 0 and -1 becomes 255.
    return static_cast<std::uint32_t>(p.GetInt("Album", key, fallback) & 0xFF);
  };
  // With the fallbacks this gives 0 | 0 << 8 | 255 << 16 = 0x00FF0000, blue.
  sheet.page5.selection_colour =
      channel("SelectionRed", 0) | channel("SelectionGreen", 0) << 8 | channel("SelectionBlue", 255) << 16;
  sheet.page6.recent_files = static_cast<unsigned>(p.GetInt("General", "MRUSize", 4));
  sheet.page6.close_all_without_saving = p.GetInt("General", "ForceCloseAll", 0) != 0;
  sheet.page6.mask_view = p.GetInt("General", "MaskViewType", 0) != 0;
  sheet.page6.paste_tolerance = p.GetInt("Selections", "PasteTransTolerance", 10);
  sheet.page6.startup_screen = p.GetInt("General", "SSS", 1) != 0;
  sheet.page6.metafiles_on_clipboard = p.GetInt("General", "MetaFilesOnClipboard", 0) != 0;
}

// Where a change is reported, the old value has to be read before its key is overwritten, or the
// comparison would see the new one. Settings without a flag, such as those of the display page,
// are simply written.
PreferenceChanges WritePreferences(platform::Profile& p, const CPreferences& sheet) {
  PreferenceChanges changes;
  p.WriteInt("General", "UndoMode", sheet.page1.undo_mode);
  const int plugins_before = p.GetInt("ImageProcessingFilter", "Enable", 1) != 0;
  const std::string folder_before =
      p.GetString("ImageProcessingFilter", "Directory", DefaultPluginFolder());
  // A folder that differs only in ASCII case asks for no new scan, though its new spelling is
  // still stored. A missing Enable key counts as 1, so switching the filters off for the first
  // time is reported.
  changes.plugins = plugins_before != sheet.page2.plugins_on ||
                    !EqualsNoCaseAscii(folder_before, sheet.page2.plugin_folder);
  p.WriteInt("ImageProcessingFilter", "Enable", sheet.page2.plugins_on);
  p.WriteString("ImageProcessingFilter", "Directory", sheet.page2.plugin_folder);
  changes.import_filters =
      (p.GetInt("ImportFilters", "Enable", 1) != 0) != (sheet.page2.import_on != 0) ||
      p.GetString("ImportFilters", "INISection", kDefaultImportSection) != sheet.page2.import_section;
  p.WriteInt("ImportFilters", "Enable", sheet.page2.import_on);
  p.WriteString("ImportFilters", "INISection", sheet.page2.import_section);
  p.WriteInt("Window", "FitOnZoomIn", sheet.page3.fit_on_zoom_in);
  p.WriteInt("Window", "FitOnZoomOut", sheet.page3.fit_on_zoom_out);
  p.WriteInt("Window", "AutoZoomOnNew", sheet.page3.auto_zoom_on_new);
  p.WriteInt("Window", "FitAfterResize", sheet.page3.fit_after_resize);
  p.WriteInt("Window", "AutoZoomAfterResize", sheet.page3.auto_zoom_after_resize);
  changes.style_bar = (p.GetInt("StyleBar", "Titles", 1) != 0) != (sheet.page4.style_bar_titles != 0);
  p.WriteInt("StyleBar", "Titles", sheet.page4.style_bar_titles);
  changes.colour_format = (p.GetInt("ColorPalette", "ColorMode", 0) != 0) != (sheet.page4.colour_format != 0);
  p.WriteInt("ColorPalette", "ColorMode", sheet.page4.colour_format);
  p.WriteInt("ColorPalette", "DisplayMode", sheet.page4.number_format);
  // Stores pixels, not the button's position: button 3 is written as 120, which ReadPreferences
  // turns back into 3.
  p.WriteInt("Album", "StampSize", ThumbnailSizeOfButton(sheet.page5.thumbnail_size));
  p.WriteInt("Album", "SaveAlbums", sheet.page5.save_albums);
  p.WriteInt("Album", "UpdateOnLoad", sheet.page5.update_on_load);
  // Splits 0x00BBGGRR into its channels: 0x00FF8040 gives red 64, green 128 and blue 255.
  p.WriteInt("Album", "SelectionRed", static_cast<int>(sheet.page5.selection_colour & 0xFF));
  p.WriteInt("Album", "SelectionGreen", static_cast<int>(sheet.page5.selection_colour >> 8 & 0xFF));
  p.WriteInt("Album", "SelectionBlue", static_cast<int>(sheet.page5.selection_colour >> 16 & 0xFF));
  // The number of recent files is written only when it changed (it takes
  // effect at the next start).
  if (p.GetInt("General", "MRUSize", 4) != static_cast<int>(sheet.page6.recent_files))
    p.WriteInt("General", "MRUSize", static_cast<int>(sheet.page6.recent_files));
  p.WriteInt("General", "ForceCloseAll", sheet.page6.close_all_without_saving);
  changes.mask_view = (p.GetInt("General", "MaskViewType", 0) != 0) != (sheet.page6.mask_view != 0);
  p.WriteInt("General", "MaskViewType", sheet.page6.mask_view);
  p.WriteInt("Selections", "PasteTransTolerance", sheet.page6.paste_tolerance);
  p.WriteInt("General", "SSS", sheet.page6.startup_screen);
  p.WriteInt("General", "MetaFilesOnClipboard", sheet.page6.metafiles_on_clipboard);
  return changes;
}

}  // namespace imageeditor
