// The application, main frame and owning command an option dialog talks
// to, for the dialog tests of this folder.
#pragma once

#include <vector>

#include "ui/command_dialog.h"

namespace commands::annotation::testing {

class FakeApp : public ui::CommandDialogApp {
 public:
  ui::CCommandDialog* CurrentOptionDialog() const override { return current; }
  void SetCurrentOptionDialog(ui::CCommandDialog* dialog) override { current = dialog; }
  ui::OptionDialogOwner* CurrentCommand() const override { return owner; }
  void CloseOptionDialog(int result) override { ui::CloseCommandDialog(*this, result); }
  void AddFloatingWindow(const void*) override {}
  void RemoveFloatingWindow(const void*) override {}
  int ViewMode() const override { return 0; }
  void SetViewMode(int) override {}
  bool DialogModal() const override { return false; }
  ui::CCommandDialog* current = nullptr;
  ui::OptionDialogOwner* owner = nullptr;
};

// Records each enabling and disabling of the main frame.
class FakeFrame : public ui::CommandDialogFrame {
 public:
  bool HasMenu() const override { return false; }
  void EnableTopLevelMenu(bool) override {}
  void EnableBars(bool) override {}
  void EnableFrame(bool enable) override { frame_enabled.push_back(enable); }
  std::vector<bool> frame_enabled;
};

class Owner : public ui::OptionDialogOwner {
 public:
  int OptionDialogClosed(int result) override {
    results.push_back(result);
    return 0;
  }
  std::vector<int> results;
};

}  // namespace commands::annotation::testing
