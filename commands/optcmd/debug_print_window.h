// The Debug Print window (30805): a modeless list into which a running
// option command writes lines. It opens on the first line of a run and
// closes when the run ends, so every run starts with an empty window.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/command_dialog.h"

namespace command::optcmd {

inline constexpr int kDebugPrintDialog = 30805;
inline constexpr int kDebugPrintList = 1000;

class DebugPrintWindow {
 public:
  DebugPrintWindow();
  ~DebugPrintWindow();
  // Appends a line as the last of the list, opening the window first.
  void AddLine(std::string_view text);
  // Closes the window; its lines go with it.
  void Close();

  bool open() const { return open_; }
  const std::vector<std::string>& lines() const;

 private:
  ui::DialogModel model_;
  std::unique_ptr<ui::DialogView> view_;
  bool open_ = false;
};

}  // namespace command::optcmd
