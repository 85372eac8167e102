#include "imageeditor/processing/plugins/plugin_runner.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "imageeditor/processing/plugins/plugin_run.h"
#include "imageeditor/processing/plugins/plugin_suites.h"
#include "imageeditor/processing/plugins/sdk/qrx_filter.h"

namespace imageeditor {

namespace {

std::atomic<bool> g_running{false};

QrxRect ToQrx(const VRect& r) { return {r.top, r.left, r.bottom, r.right}; }
VRect FromQrx(const QrxRect& r) { return {r.top, r.left, r.bottom, r.right}; }

// The filter's calls through its entry point, the record kept in step with
// the host's run record.
class LoadedFilter : public FilterCalls {
 public:
  LoadedFilter(QrxFilterEntry entry, QrxFilterRecord& record, PluginRunRequest& request)
      : entry_(entry), record_(record), request_(request) {}

  int Call(int selector, FilterRunRecord& run, FilterRunHost& host) override {
    current_ = this;
    run_ = &run;
    host_ = &host;
    ToRecord(run);
    std::int16_t result = 0;
    const auto call = [&] { entry_(static_cast<std::int16_t>(selector), &record_, &data_, &result); };
    if (selector == qrxSelectorParameters && request_.on_ui_thread)
      request_.on_ui_thread(call);
    else
      call();
    FromRecord(run);
    current_ = nullptr;
    return result;
  }

  static int16_t AdvanceState() {
    if (!current_) return kPluginBadParameters;
    current_->FromRecord(*current_->run_);
    const int status = current_->host_->AdvanceState();
    current_->ToRecord(*current_->run_);
    return static_cast<int16_t>(status);
  }
  static int32_t Abort() {
    if (!current_ || !current_->request_.abort || !current_->request_.abort->requested()) return 0;
    PluginAbort& abort = *current_->request_.abort;
    if (!current_->request_.on_ui_thread) return abort.ShouldStop() ? 1 : 0;
    bool stop = false;
    current_->request_.on_ui_thread([&] { stop = abort.ShouldStop(); });
    return stop ? 1 : 0;
  }
  static int16_t ColourServices(QrxColorServicesInfo* info) {
    if (!info || info->info_size != static_cast<int32_t>(sizeof(QrxColorServicesInfo)))
      return kPluginOutOfMemory;
    if (!current_) return kPluginBadParameters;
    PluginRunRequest& request = current_->request_;
    switch (info->selector) {
      case 0: {  // choose a colour
        std::int16_t rgb[4] = {};
        if (ConvertPluginColour(info->source_space, info->components, kSpaceRgb, rgb) != 0)
          std::copy(info->components, info->components + 3, rgb);
        if (!request.choose_colour) return 1;
        const auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
        const RgbColour start{clamp(rgb[0]), clamp(rgb[1]), clamp(rgb[2])};
        std::optional<RgbColour> chosen;
        // The dialog belongs to the user-interface thread.
        const auto ask = [&] { chosen = request.choose_colour(start); };
        if (request.on_ui_thread)
          request.on_ui_thread(ask);
        else
          ask();
        if (!chosen) return 1;
        const std::int16_t picked[4] = {chosen->red, chosen->green, chosen->blue, 0};
        if (ConvertPluginColour(kSpaceRgb, picked, info->result_space, info->components) != 0)
          std::copy(picked, picked + 3, info->components);
        return 0;
      }
      case 1:
        return static_cast<int16_t>(
            ConvertPluginColour(info->source_space, info->components, info->result_space, info->components));
      case 2: return kPluginBadParameters;
      case 3: {
        const RgbColour& c = info->colour_parameter == 0 ? request.colours.foreground
                                                         : request.colours.background;
        info->components[0] = c.red;
        info->components[1] = c.green;
        info->components[2] = c.blue;
        return 0;
      }
      default: return 0;
    }
  }
  static int16_t GetProperty(uint32_t key, int32_t, intptr_t* simple, void** complex_value) {
    if (simple) *simple = 0;
    if (complex_value) *complex_value = nullptr;
    if (!current_ || !simple) return 0;
    const char text[4] = {static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                          static_cast<char>(key >> 8), static_cast<char>(key)};
    const PluginRunRequest& request = current_->request_;
    const DibLayout layout = LayoutOf(*request.parts.image);
    *simple = PluginPropertyValue(std::string_view(text, 4), layout.bits,
                                  request.parts.mask_channel != nullptr);
    return 0;
  }
  // The property suite: reading as the record's routine, setting keeps
  // nothing.
  static int16_t SuiteGetProperty(uint32_t, uint32_t key, int32_t index, intptr_t* simple,
                                  void** complex_value) {
    return GetProperty(key, index, simple, complex_value);
  }
  static int16_t SuiteSetProperty(uint32_t, uint32_t, int32_t, intptr_t, void*) { return 0; }
  static void Progress(int32_t done, int32_t total) {
    if (current_ && current_->request_.progress)
      current_->request_.progress(PluginProgressPercent(done, total));
  }

 private:
  void ToRecord(const FilterRunRecord& run) {
    record_.in_rect = ToQrx(run.in_rect);
    record_.out_rect = ToQrx(run.out_rect);
    record_.mask_rect = ToQrx(run.mask_rect);
    record_.in_lo_plane = static_cast<int16_t>(run.in_lo_plane);
    record_.in_hi_plane = static_cast<int16_t>(run.in_hi_plane);
    record_.out_lo_plane = static_cast<int16_t>(run.out_lo_plane);
    record_.out_hi_plane = static_cast<int16_t>(run.out_hi_plane);
    record_.input_rate = run.input_rate;
    record_.mask_rate = run.mask_rate;
    record_.in_data = run.in_data;
    record_.in_row_bytes = run.in_row_bytes;
    record_.out_data = run.out_data;
    record_.out_row_bytes = run.out_row_bytes;
    record_.mask_data = run.mask_data;
    record_.mask_row_bytes = run.mask_row_bytes;
  }
  void FromRecord(FilterRunRecord& run) const {
    run.in_rect = FromQrx(record_.in_rect);
    run.out_rect = FromQrx(record_.out_rect);
    run.mask_rect = FromQrx(record_.mask_rect);
    run.in_lo_plane = record_.in_lo_plane;
    run.in_hi_plane = record_.in_hi_plane;
    run.out_lo_plane = record_.out_lo_plane;
    run.out_hi_plane = record_.out_hi_plane;
    run.input_rate = record_.input_rate;
    run.mask_rate = record_.mask_rate;
  }

  static inline LoadedFilter* current_ = nullptr;
  QrxFilterEntry entry_;
  QrxFilterRecord& record_;
  PluginRunRequest& request_;
  FilterRunRecord* run_ = nullptr;
  FilterRunHost* host_ = nullptr;
  intptr_t data_ = 0;
};

// The host's routines and suites every record carries.
void FillHostSuites(QrxFilterRecord& record) {
  static const QrxPropertyProcs properties = {1, 2, &LoadedFilter::SuiteGetProperty,
                                              &LoadedFilter::SuiteSetProperty};
  record.record_size = sizeof(QrxFilterRecord);
  record.host_signature = kPluginHostSignature;
  record.get_property = &LoadedFilter::GetProperty;
  record.buffer_procs = &PluginBufferSuite();
  record.handle_procs = &PluginHandleSuite();
  record.resource_procs = &PluginResourceSuite();
  record.image_services_procs = &PluginImageServicesSuite();
  record.property_procs = &properties;
  record.display_pixels = &PluginDisplayPixels;
}

// Buffers are scratch memory of one call or run: what is left is freed.
struct BuffersOfTheRun {
  ~BuffersOfTheRun() { FreePluginBuffers(); }
};

struct Library {
  void* handle = nullptr;
  ~Library() {
    if (handle) ::dlclose(handle);
  }
};

}  // namespace

void ForgetPluginParameters(std::map<int, void*>& parameters) {
  for (auto& [id, block] : parameters) std::free(block);
  parameters.clear();
  // Handles may be held in the parameters: they go with them.
  DisposePluginHandles();
}

bool IsGreyImage(const HDIB& image) {
  HDIB& any = const_cast<HDIB&>(image);  // read only
  DibAccess access(any);
  if (!access.valid() || access.bits() != 8) return false;
  for (std::uint32_t i = 0; i < access.layout().colours; ++i) {
    const std::uint8_t* e = access.table() + 4 * i;
    if (e[0] != i || e[1] != i || e[2] != i) return false;
  }
  return access.layout().colours == 256;
}

namespace {

// The listed filter's library and entry point.
Status LoadFilter(const PluginList* list, int command_id, Library* library, QrxFilterEntry* entry,
                  const PluginFilter** filter) {
  if (command_id < kPluginFirstCommand) return kBadArgument;
  if (!list) return kOutOfMemory;
  const PluginFileEntry* file = nullptr;
  int number = 0;
  *filter = list->FindFilter(command_id, &file, &number);
  if (!*filter) return kBadArgument;
  library->handle = ::dlopen(file->path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library->handle) return kMissingLibrary;
  const std::string name =
      (*filter)->entry_point.empty() ? "ENTRYPOINT" + std::to_string(number) : (*filter)->entry_point;
  *entry = reinterpret_cast<QrxFilterEntry>(::dlsym(library->handle, name.c_str()));
  return *entry ? kOk : kMissingLibrary;
}

}  // namespace

Status ShowPluginAbout(const PluginList* list, int command_id) {
  if (g_running.load()) return kCancelled;  // the run's buffers are not the box's
  Library library;
  QrxFilterEntry entry = nullptr;
  const PluginFilter* filter = nullptr;
  if (const Status s = LoadFilter(list, command_id, &library, &entry, &filter); Failed(s)) return s;
  QrxFilterRecord record{};
  FillHostSuites(record);
  BuffersOfTheRun buffers;
  intptr_t data = 0;
  std::int16_t result = 100;
  entry(qrxSelectorAbout, &record, &data, &result);
  return kOk;
}

Status RunPluginFilter(PluginRunRequest& request) {
  if (request.command_id < kPluginFirstCommand) return kBadArgument;
  if (request.scanning || !request.list) {
    ShowPluginsStillLoading();
    return kCancelled;
  }
  // One run at a time: a second run started from inside a run is refused.
  if (g_running.exchange(true)) return kCancelled;
  struct Running {
    ~Running() { g_running.store(false); }
  } running;
  if (!request.parts.image) return kBadArgument;
  Library library;
  QrxFilterEntry entry = nullptr;
  const PluginFilter* filter = nullptr;
  if (const Status s = LoadFilter(request.list, request.command_id, &library, &entry, &filter);
      Failed(s))
    return s;

  const DibLayout image = LayoutOf(*request.parts.image);
  const bool grey = IsGreyImage(*request.parts.image);
  if (!image.valid || !FilterTakesImage(filter->modes(), image.bits, grey)) {
    ShowFilterRefusesImage();
    return kBadArgument;
  }
  FilterSetup setup;
  if (const Status s = ChooseFilterSetup(request.parts, filter->filter_case, &setup); Failed(s))
    return s;

  QrxFilterRecord record{};
  FillHostSuites(record);
  BuffersOfTheRun buffers;
  record.abort_proc = &LoadedFilter::Abort;
  record.progress_proc = &LoadedFilter::Progress;
  record.advance_state = &LoadedFilter::AdvanceState;
  record.color_services = &LoadedFilter::ColourServices;
  record.image_width = static_cast<int16_t>(setup.width);
  record.image_height = static_cast<int16_t>(setup.height);
  record.whole_width = static_cast<int16_t>(image.width);
  record.whole_height = static_cast<int16_t>(image.height);
  record.planes = image.bits == 24 ? 3 : 1;
  record.max_space = static_cast<int32_t>(std::min<std::int64_t>(
      std::int64_t{3} * image.width * image.height * record.planes, INT32_MAX));
  record.image_mode = static_cast<int16_t>(PluginImageMode(image.bits, grey));
  record.resolution = kPluginResolution;
  record.filter_rect = ToQrx(setup.filter_rect);
  if (setup.is_floating) {
    record.float_top = static_cast<int16_t>(request.parts.selection.top);
    record.float_left = static_cast<int16_t>(request.parts.selection.left);
  }
  record.is_floating = setup.is_floating;
  record.have_mask = setup.have_mask;
  record.auto_mask = setup.auto_mask;
  record.filter_case = static_cast<uint8_t>(setup.filter_case);
  const RgbColour& bg = request.colours.background;
  const RgbColour& fg = request.colours.foreground;
  const uint8_t background[4] = {bg.red, bg.green, bg.blue, 0};
  const uint8_t foreground[4] = {fg.red, fg.green, fg.blue, 0};
  std::memcpy(record.background, background, 4);
  std::memcpy(record.foreground, foreground, 4);

  if (request.parameters) {
    const auto kept = request.parameters->find(request.command_id);
    record.parameters = kept == request.parameters->end() ? nullptr : kept->second;
  }
  FilterRunRecord run;
  run.image_width = setup.width;
  run.image_height = setup.height;
  run.planes = record.planes;
  run.filter_rect = setup.filter_rect;
  FilterRunHost host(*setup.source, setup.mask, run);
  LoadedFilter calls(entry, record, request);
  if (request.progress) request.progress(0);
  const int result =
      request.run_loop ? request.run_loop([&] { return host.Run(calls); }) : host.Run(calls);
  if (result != 0) return PluginErrorToStatus(result);
  // Kept only after a run that succeeded.
  if (request.parameters) (*request.parameters)[request.command_id] = record.parameters;
  return ApplyFilterResult(request.parts, std::move(host.result()),
                           request.save_undo ? request.save_undo : [](FilterUndo) {});
}

}  // namespace imageeditor
