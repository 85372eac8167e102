// The plug-in filters found in the plug-in folder, the menu "ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ(&L)"
// built from them, and the scan that finds them on a thread of its own.
//
// The scan reads each file's descriptions without loading it and publishes
// a complete list at once: the user-interface side sees either the last
// complete list or none (while a scan runs), never a list being built. A
// new scan is refused while a filter runs.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imageeditor/processing/plugins/plugin_metadata.h"
#include "platform/settings_store.h"

namespace imageeditor {

constexpr int kPluginFirstCommand = 40100;
constexpr int kPluginLastCommand = 49998;
constexpr int kPluginLoadingCommand = 49999;  // "(ﾌﾟﾗｸﾞｲﾝをﾛｰﾄﾞしています...)"
constexpr const char* kPluginMenuText = "ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ(&L)";
constexpr const char* kPluginLoadingText = "(ﾌﾟﾗｸﾞｲﾝをﾛｰﾄﾞしています...)";
// Files larger than this are no plug-ins of ours and are not read.
constexpr std::uintmax_t kMaxPluginFileBytes = std::uintmax_t{64} << 20;

struct PluginMenuItem {
  int command_id = 0;
  std::string name;
};
// A submenu per category, in the order the categories were met (compared
// exactly: categories differing in case get two).
struct PluginCategoryMenu {
  std::string category;
  std::vector<PluginMenuItem> items;
};

struct PluginList {
  std::vector<PluginFileEntry> files;  // in the order they were found
  std::vector<PluginCategoryMenu> menu;
  int filter_count = 0;
  int next_command_id = kPluginFirstCommand;
  // The filter of a command id, its file and its 1-based number in the file.
  const PluginFilter* FindFilter(int command_id, const PluginFileEntry** file = nullptr,
                                 int* number = nullptr) const;
};

// Gives out the ids from 40100 in the order of the files and their filters
// and files each filter under its category. Ids stop at 49998: filters
// beyond get none and no menu item.
void BuildPluginMenu(PluginList& list);

struct PluginScanSettings {
  bool enabled = true;
  std::string folder;
  bool recursive = true;
  int priority = 0;  // -2..2 of the scan thread
};
// "ImageProcessingFilter": "Enable" (1), "Directory" (the per-user plug-in
// folder; a stored "C:\" means it too), "Recursive" (1), and
// "General"/"PluginLoadPriority" (0, held to -2..2).
PluginScanSettings ReadPluginScanSettings(const platform::Profile& profile);

// Walks the folder (sub-folders when recursive; names beginning with a dot
// are passed over) and describes every regular file; stops early when
// `stop` is set.
PluginList ScanPluginFolder(const PluginScanSettings& settings, const std::atomic<bool>& stop);

// More than 24 filters sound one beep when the scan ends.
inline bool BeepAfterScan(const PluginList& list) { return list.filter_count > 24; }

class PluginScanner {
 public:
  PluginScanner() = default;
  ~PluginScanner();  // stops a running scan and waits for it
  PluginScanner(const PluginScanner&) = delete;
  PluginScanner& operator=(const PluginScanner&) = delete;

  // Starts a new scan (stopping one that runs). False, and nothing
  // started, while a filter runs.
  bool Start(const PluginScanSettings& settings);
  // Waits for a running scan to end.
  void Wait();
  bool busy() const { return busy_.load(); }
  // The last complete list; none while a scan runs or before the first.
  std::shared_ptr<const PluginList> list() const;

  // A filter run holds this while it works.
  void SetRunActive(bool active) { run_active_.store(active); }
  bool run_active() const { return run_active_.load(); }

 private:
  void Stop();
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> busy_{false};
  std::atomic<bool> run_active_{false};
  mutable std::mutex mutex_;
  std::shared_ptr<const PluginList> list_;
};

}  // namespace imageeditor
