/*
 * Fills a sheet on the stack, runs it modally and takes a result other than 1 as a refusal,
 * returning before anything is written or applied. After OK the sheet's fields go to the settings,
 * whether their page was opened or not. For the preferences the callbacks follow, and the flags
 * from WritePreferences decide which of them run.
 */
#include "imageeditor/settings/settings_commands.h"

#include "imageeditor/settings/format_pages.h"
#include "imageeditor/settings/preferences_pages.h"
#include "ui/modal_dialog.h"

namespace imageeditor {

bool ShowPreferences(platform::Profile& settings, int undo_mode, int first_page,
                     const PreferenceEffects& effects) {
  CPreferences sheet;
  ReadPreferences(settings, undo_mode, sheet);
  sheet.start_page = first_page;
  if (ui::RunModalDialog(sheet) != 1) return false;
  const PreferenceChanges changes = WritePreferences(settings, sheet);
  // Called even when the mode is unchanged; so are the palette, mask and browser calls below, the
  // first two with a flag that tells of a change.
  if (effects.set_undo_mode) effects.set_undo_mode(sheet.page1.undo_mode);
  if (changes.plugins && effects.rescan_plugins) effects.rescan_plugins();
  if (changes.import_filters && effects.rebuild_registry) effects.rebuild_registry();
  if (changes.style_bar && effects.rebuild_style_bar) effects.rebuild_style_bar();
  if (effects.set_palette_format)
    effects.set_palette_format(sheet.page4.colour_format, sheet.page4.number_format,
                               changes.colour_format);
  if (effects.set_mask_view) effects.set_mask_view(sheet.page6.mask_view, changes.mask_view);
  if (effects.reload_browser) effects.reload_browser();
  return true;
}

bool ShowFormatSettings(platform::Profile& settings, int first_page,
                        TransparencyPreviewTarget* preview, const DrawColours* colours) {
  CFormatPropertySheet sheet;
  ReadFormatOptions(settings, sheet);
  // Both pages work on the same image, and the caller's objects must last until the sheet closes.
  sheet.gif.target = sheet.png.target = preview;
  sheet.gif.colours = sheet.png.colours = colours;
  sheet.start_page = first_page;
  if (ui::RunModalDialog(sheet) != 1) return false;
  WriteFormatOptions(settings, sheet);
  return true;
}

}  // namespace imageeditor
