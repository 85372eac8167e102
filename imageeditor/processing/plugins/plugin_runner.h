// Running one listed plug-in filter on an image document: the checks
// before it (scan busy, the filter, its library and entry point, the image
// modes), the record it gets, the processing loop, and the result put into
// the document with its undo snapshot. Only the filter chosen is loaded,
// and only for its run; one run at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "imageeditor/file_types.h"
#include "imageeditor/processing/plugins/plugin_apply.h"
#include "imageeditor/processing/plugins/plugin_host.h"
#include "imageeditor/processing/plugins/plugin_list.h"

namespace imageeditor {

struct PluginRunRequest {
  int command_id = 0;
  const PluginList* list = nullptr;  // none while the scan runs
  bool scanning = false;
  FilterDocumentParts parts;
  DrawColours colours;
  PluginAbort* abort = nullptr;               // Esc
  std::function<void(int percent)> progress;  // 0-100
  std::function<void(FilterUndo)> save_undo;
  // Each filter's parameters (by command id) from its last successful run,
  // malloc() memory of the filter; `ForgetPluginParameters` at the next
  // scan and at exit. None: not kept.
  std::map<int, void*>* parameters = nullptr;
  // The colour dialog of colour services (none: cancelled).
  std::function<std::optional<RgbColour>(RgbColour start)> choose_colour;
  // Where the filter's calls run. Without these everything runs in the
  // calling thread. The program runs the processing loop on a worker (so
  // that the UI thread keeps taking Esc for the abort question) and hands
  // back to the UI thread, waiting, what must happen there: the filter's
  // parameters dialog (selector 1), the colour dialog and the first stop's
  // beep.
  std::function<int(const std::function<int()>& loop)> run_loop;
  std::function<void(const std::function<void()>& call)> on_ui_thread;
};

// 0; 100 (the scan runs: message 33318; or the plug-in cancelled), 101 (no
// such filter, or an image it does not take: message 1515), 104 (library or
// entry point missing), or what the plug-in's result means
// (`PluginErrorToStatus`). The document is unchanged unless 0 comes back.
Status RunPluginFilter(PluginRunRequest& request);

// The filter's about box: its library loaded, the entry called with selector
// 0 and unloaded. 0; 100 (a filter runs), 101 (an id below 40100 or not
// listed), 102 (no list), 104 (library or entry point missing).
Status ShowPluginAbout(const PluginList* list, int command_id);

// Frees the kept parameters, empties the map and disposes the handles the
// filters left.
void ForgetPluginParameters(std::map<int, void*>& parameters);

// Whether an 8-bit image's colour table is the grey ramp.
bool IsGreyImage(const HDIB& image);

}  // namespace imageeditor
