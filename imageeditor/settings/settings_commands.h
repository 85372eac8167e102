// The owners of the two settings sheets: the main frame's "一般設定(&G)..."
// (32805) and "ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定(&F)..." (32806). Each fills its sheet from
// the settings, shows it modally on a first page and, after OK only, writes
// the keys back; the preferences then tell the program what to apply, in
// this order: undo mode, plug-in rescan, format registry rebuild, style bar
// rebuild, colour bar format, image repaint, browser reload.
#pragma once

#include <functional>

#include "platform/settings_store.h"

namespace imageeditor {

class TransparencyPreviewTarget;
struct DrawColours;

enum SettingsCommand : int {
  kCmdPreferences = 32805,
  kCmdFormatSettings = 32806,
};

// What the program changes after the preferences sheet's OK. Empty
// functions are skipped.
struct PreferenceEffects {
  std::function<void(int undo_mode)> set_undo_mode;
  std::function<void()> rescan_plugins;       // the folder or the enable flag changed
  std::function<void()> rebuild_registry;     // the import filters changed
  std::function<void()> rebuild_style_bar;    // the style bar's titles changed
  // The colour bar's value format; `changed` when the colour mode changed
  // (the main frame repaints).
  std::function<void(int colour_mode, int display_mode, bool changed)> set_palette_format;
  std::function<void(int mask_view, bool changed)> set_mask_view;  // images repaint when changed
  std::function<void()> reload_browser;       // stamp size and selection colour
};

// True after OK (the settings written and the effects applied).
bool ShowPreferences(platform::Profile& settings, int undo_mode, int first_page,
                     const PreferenceEffects& effects);
// True after OK (the "Format" keys written). `preview` is the active image
// document's transparency preview with the drawing colours, or none.
bool ShowFormatSettings(platform::Profile& settings, int first_page,
                        TransparencyPreviewTarget* preview = nullptr,
                        const DrawColours* colours = nullptr);

}  // namespace imageeditor
