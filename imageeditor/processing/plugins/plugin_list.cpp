/*
 * Finds plug-in files under a folder, gives their filters command ids and a menu, and does this on
 * a scan thread. Walk fills the files in path order, BuildPluginMenu then numbers them, and
 * PluginScanner publishes the finished list under a mutex as a shared pointer to const. The order
 * in Start matters: the old thread is joined before the list is dropped and busy_ is set, and the
 * new thread stores its list before it clears busy_.
 */
#include "imageeditor/processing/plugins/plugin_list.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/mapped_file.h"

namespace imageeditor {

namespace fs = std::filesystem;

namespace {

std::string DefaultFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and HOME is used instead, then /tmp when HOME is unset or
  // empty.
  if (data && *data == '/') return std::string(data) + "/qrx/plugins";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/qrx/plugins";
}

void Walk(const fs::path& folder, bool recursive, const std::atomic<bool>& stop, PluginList& list) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  // The error-code forms do not report failures by exception: a folder that cannot be opened
  // yields nothing, and an error midway ends the listing with the entries read so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  // Directory order is unspecified, so sorting keeps the command ids the same from scan to scan
  // while the files are unchanged.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& entry : entries) {
    // Asked before every entry, so a stop waits for at most the file being described.
    if (stop.load()) return;
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (entry.is_directory(error)) {
      // Folders reached through links are not entered: a link back up
      // would walk for ever.
      if (recursive && !entry.is_symlink(error)) Walk(entry.path(), recursive, stop, list);
      continue;
    }
    // On failure file_size returns the largest value, which is over the limit, so such a file is
    // passed over too.
    if (!entry.is_regular_file(error) || entry.file_size(error) > kMaxPluginFileBytes) continue;
    platform::MappedFile file;
    if (!file.Load(entry.path())) continue;
    std::vector<PluginFilter> filters = DescribePluginFile(file.view());
    if (filters.empty()) continue;
    list.filter_count += static_cast<int>(filters.size());
    list.files.push_back({entry.path().string(), std::move(filters)});
  }
}

}  // namespace

const PluginFilter* PluginList::FindFilter(int command_id, const PluginFileEntry** file,
                                           int* number) const {
  for (const PluginFileEntry& entry : files)
    for (std::size_t i = 0; i < entry.filters.size(); ++i)
      if (entry.filters[i].command_id == command_id && command_id != 0) {
        if (file) *file = &entry;
        if (number) *number = static_cast<int>(i) + 1;
        return &entry.filters[i];
      }
  return nullptr;
}

void BuildPluginMenu(PluginList& list) {
  list.menu.clear();
  int next = kPluginFirstCommand;
  for (PluginFileEntry& file : list.files)
    for (PluginFilter& filter : file.filters) {
      // The range holds 49998 - 40100 + 1 = 9899 filters. Later ones stay in files, and their id
      // is set to 0 in case an earlier build gave them one.
      if (next > kPluginLastCommand) {
        filter.command_id = 0;
        continue;
      }
      filter.command_id = next++;
      auto it = std::find_if(list.menu.begin(), list.menu.end(),
                             [&](const PluginCategoryMenu& m) { return m.category == filter.category; });
      if (it == list.menu.end()) {
        list.menu.push_back({filter.category, {}});
        // push_back may move the vector's elements, so the iterator is taken afresh.
        it = list.menu.end() - 1;
      }
      it->items.push_back({filter.command_id, filter.name});
    }
  list.next_command_id = next;
}

PluginScanSettings ReadPluginScanSettings(const platform::Profile& profile) {
  PluginScanSettings settings;
  settings.enabled = profile.GetInt("ImageProcessingFilter", "Enable", 1) != 0;
  settings.folder = profile.GetString("ImageProcessingFilter", "Directory", DefaultFolder());
  if (settings.folder == "C:\\") settings.folder = DefaultFolder();
  settings.recursive = profile.GetInt("ImageProcessingFilter", "Recursive", 1) != 0;
  settings.priority = std::clamp(profile.GetInt("General", "PluginLoadPriority", 0), -2, 2);
  return settings;
}

PluginList ScanPluginFolder(const PluginScanSettings& settings, const std::atomic<bool>& stop) {
  PluginList list;
  if (settings.enabled && !settings.folder.empty())
    Walk(settings.folder, settings.recursive, stop, list);
  BuildPluginMenu(list);
  return list;
}

PluginScanner::~PluginScanner() { Stop(); }

void PluginScanner::Stop() {
  // The flag is cleared only after the join; cleared earlier, the running scan could miss it and
  // walk on.
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
  stop_.store(false);
}

bool PluginScanner::Start(const PluginScanSettings& settings) {
  if (run_active_.load()) return false;
  Stop();
  {
    // Must follow Stop, because a stopped scan still publishes the partial list it had gathered.
    std::lock_guard<std::mutex> lock(mutex_);
    list_.reset();
  }
  // Set before the thread exists, so list() gives none from the moment Start returns until the new
  // list is in place.
  busy_.store(true);
  thread_ = std::thread([this, settings] {
    // A lower priority lowers the scan thread's scheduling; a higher one
    // cannot be had without privileges and runs normal.
    if (settings.priority < 0)
      ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), -5 * settings.priority);
    auto list = std::make_shared<const PluginList>(ScanPluginFolder(settings, stop_));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      list_ = std::move(list);
    }
    // Comes after list_ is stored: a caller that sees busy_ false then finds the new list.
    busy_.store(false);
  });
  return true;
}

void PluginScanner::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<const PluginList> PluginScanner::list() const {
  // A list handed out earlier stays alive through its shared pointer even when Start drops this
  // one.
  if (busy_.load()) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  return list_;
}

}  // namespace imageeditor
