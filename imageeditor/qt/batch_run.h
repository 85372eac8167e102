// The batch conversion command: the dialog, the settings it keeps, the
// list of files, and the run with its progress window.
#pragma once

#include <functional>

#include "imageeditor/batch_conversion.h"

class QWidget;

namespace imageeditor {

struct BatchRunHooks {
  RawOptionsPrompt* raw_prompt = nullptr;
  PrepareContext prepare;
  ProgressSink* progress = nullptr;
  std::function<void(int page)> show_format_options;
};

// Runs the whole command with `main_window` as owner; returns when the user
// closes the progress window (at once when the dialog is cancelled).
void RunBatchConversionCommand(QWidget* main_window, platform::Profile& settings,
                               const BatchRunHooks& hooks);

}  // namespace imageeditor
