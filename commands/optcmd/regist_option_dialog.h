// The registration dialog "オプションコマンドの登録" (375), opened by menu
// command 33055 and the typed keyword REGOPT: the plug-ins in the registry,
// checked when an application record uses them, their file details, and
// adding ("追加(&A)"), removing ("解除(&R)") and re-reading ("更新(&U)")
// registrations. Registering only checks and records a file; the dialog
// changes no application record.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_command_slots.h"
#include "commands/optcmd/plugin_registry.h"
#include "ui/command_dialog.h"

namespace command::optcmd {

inline constexpr int kRegistOptionDialog = 375;
inline constexpr int kRegistOptionCommand = 33055;

namespace regist_option_control {
inline constexpr int kList = 1525, kAdd = 142, kRemove = 3, kRefresh = 4, kPicture = 1528, kPath = 1471,
                     kProduct = 1474, kDescription = 1113, kCompany = 108, kVersion = 1200, kProgId = 1470;
}

inline constexpr std::string_view kPluginFileFilter = "SOﾌｧｲﾙ(*.so)|*.so|すべてのﾌｧｲﾙ(*.*)|*.*||";
inline constexpr std::string_view kPluginDefaultName = "*.so";
inline constexpr std::string_view kFailedToRegister = "Failed to Register this OCX";
inline constexpr std::string_view kFailedToUnregister = "Failed to Unregister this OCX";

// Asks the user for a file to open (filter in the dialogs' "text|pattern||"
// form); empty when cancelled.
using PluginFileChooser = std::function<std::string(std::string_view filter, std::string_view default_name)>;

class CRegistOptionDlg : public ui::CCommandDialog {
 public:
  CRegistOptionDlg(PluginRegistry& registry, const app::OptionCommandRecords& records, PluginFileChooser chooser);

  // The registered plug-ins in the order of the list's lines (sorted by
  // their text: the Name, or the ProgID when that is empty).
  const std::vector<RegisteredPlugin>& entries() const { return entries_; }
  // A line's plug-in is used by an application record.
  bool LineChecked(int line) const;

  // Reads the registry again and fills the list.
  void Refresh();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void ShowEntry(int line);
  void Add();
  void Remove();

  PluginRegistry& registry_;
  const app::OptionCommandRecords& records_;
  PluginFileChooser chooser_;
  std::vector<RegisteredPlugin> entries_;
  std::vector<bool> checked_;
};

// Runs the dialog modally over the application's records.
int RunRegistOptionDialog(PluginRegistry& registry, const app::OptionCommandRecords& records,
                          PluginFileChooser chooser);

}  // namespace command::optcmd
