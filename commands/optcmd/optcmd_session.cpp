/*
 * Runs one plug-in library at a time: loads it, makes its instance, passes method calls in and
 * takes its events back through a table of C functions. Start checks and opens the library, Invoke
 * calls into it, and Fire looks up and runs the handler of an event it sends. depth_ counts the
 * plug-in calls on the stack, since the library must not be unloaded while one of them still has
 * to return into it. Exit, end and deferred work asked for during a call therefore wait for
 * FinishOutermostCall, and TearDown destroys the instance before it closes the library.
 */
#include "commands/optcmd/optcmd_session.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/plugin_fault.h"

namespace command::optcmd {

struct OptionCommandSession::Library {
  std::string path;
  void* handle = nullptr;
  void* (*create)(OrvOptCmdHost*) = nullptr;
  void (*invoke)(void*, std::int32_t, OrvOptCmdArg*, std::int32_t) = nullptr;
  void (*destroy)(void*) = nullptr;
  ~Library() {
    if (!handle) return;
    PluginCodeScope unloading(path);  // its destructors run now
    ::dlclose(handle);
  }
};

namespace {

// The context is the session's own address, set in its constructor, so a session must stay where
// it was built while a plug-in holds the table.
OptionCommandSession& SessionOf(OrvOptCmdHost* host) {
  return *static_cast<OptionCommandSession*>(host->context);
}

std::int32_t FireFromPlugin(OrvOptCmdHost* host, std::int32_t dispid, OrvOptCmdArg* args, std::int32_t n) {
  if (!host || !host->context) return ORV_OPTCMD_NOTHING_BOUND;
  HostCodeScope ours;
  return SessionOf(host).Fire(dispid, args, n);
}

// Null text is copied as an empty string; the result is null only when malloc fails. The block has
// to go back through FreeString, which matches this malloc.
char* NewString(OrvOptCmdHost*, const char* utf8) {
  const char* text = utf8 ? utf8 : "";
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

void FreeString(OrvOptCmdHost*, char* text) { std::free(text); }

std::int32_t RegisterImage(OrvOptCmdHost* host, void* pixels, std::int32_t width, std::int32_t height,
                           std::int32_t stride) {
  return host && host->context ? SessionOf(host).RegisterImage(pixels, width, height, stride) : 0;
}
void UnregisterImage(OrvOptCmdHost* host, std::int32_t handle) {
  if (host && host->context) SessionOf(host).UnregisterImage(handle);
}

// Counts a plug-in call on the stack for as long as it runs; a fault inside
// it names the plug-in.
struct CallDepth {
  CallDepth(int& depth, const std::string& path) : depth(depth), plugin_code(path) { ++depth; }
  ~CallDepth() { --depth; }
  int& depth;
  PluginCodeScope plugin_code;
};

}  // namespace

OptionCommandSession::OptionCommandSession() {
  host_.size = sizeof host_;
  host_.context = this;
  host_.fire = FireFromPlugin;
  host_.new_string = NewString;
  host_.free_string = FreeString;
  host_.register_image = command::optcmd::RegisterImage;
  host_.unregister_image = command::optcmd::UnregisterImage;
}

// The largest side of a picture a plug-in may register.
constexpr std::int32_t kLargestImageSide = 16384;

std::int32_t OptionCommandSession::RegisterImage(void* pixels, std::int32_t width, std::int32_t height,
                                                 std::int32_t stride) {
  // The side limits are tested before width * 4, so the product stays at or below 65536 and cannot
  // overflow. A picture 100 wide needs a stride of at least 400.
  if (!pixels || width < 1 || height < 1 || width > kLargestImageSide || height > kLargestImageSide ||
      stride < width * 4 || next_image_ == INT32_MAX)
    return 0;
  const std::int32_t handle = next_image_++;
  // Only the pointer is stored, so the pixels must outlive the registration.
  images_[handle] = {pixels, width, height, stride};
  return handle;
}

void OptionCommandSession::UnregisterImage(std::int32_t handle) { images_.erase(handle); }

// Null for an unknown handle; otherwise the pointer holds until that picture is unregistered or
// the run is torn down.
const OptionCommandSession::PluginImage* OptionCommandSession::Image(std::int32_t handle) const {
  const auto found = images_.find(handle);
  return found != images_.end() ? &found->second : nullptr;
}

OptionCommandSession::~OptionCommandSession() {
  end_requested_ = true;
  if (depth_ == 0) TearDown();
}

int OptionCommandSession::Start(const std::string& prog_id, const std::string& path) {
  why_.clear();
  if (running()) RequestEnd();
  // RequestEnd has already torn down an idle run; inside a plug-in call it could only set the
  // flag, so no new library may replace the old one yet.
  if (depth_ > 0) {
    why_ = "a run is still ending";
    return kNoHost;
  }
  if (prog_id.empty()) return kEmptyProgId;
  const Generation generation = GenerationOfProgId(prog_id);
  if (generation == Generation::kNone) return kUnknownGeneration;
  const PluginCheck check = CheckPluginFile(path);
  if (!check) {
    why_ = check.why;
    return kNotLoaded;
  }
  if (check.info->prog_id != prog_id) {
    why_ = "the file now holds " + check.info->prog_id;
    return kNotLoaded;
  }
  auto* library = new Library;
  library->path = check.info->canonical_path;
  {
    PluginCodeScope loading(library->path);  // its constructors run now
    // RTLD_NOW makes an unresolved function fail here instead of in a later call, and RTLD_LOCAL
    // keeps the entry names, equal in every plug-in, out of global lookup.
    library->handle = ::dlopen(library->path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (library->handle) {
    library->create = reinterpret_cast<void* (*)(OrvOptCmdHost*)>(::dlsym(library->handle, "OrvOptCmdCreate"));
    library->invoke = reinterpret_cast<void (*)(void*, std::int32_t, OrvOptCmdArg*, std::int32_t)>(
        ::dlsym(library->handle, "OrvOptCmdInvoke"));
    library->destroy = reinterpret_cast<void (*)(void*)>(::dlsym(library->handle, "OrvOptCmdDestroy"));
  } else {
    const char* error = ::dlerror();
    why_ = error ? error : "the file cannot be loaded";
  }
  // A failed dlopen also ends here, with all three pointers still null and its own error text kept
  // in why_.
  if (!library->create || !library->invoke || !library->destroy) {
    if (why_.empty()) why_ = "OrvOptCmdCreate, OrvOptCmdInvoke or OrvOptCmdDestroy is missing";
    delete library;
    return kNotLoaded;
  }
  library_ = library;
  generation_ = generation;
  end_requested_ = false;
  {
    CallDepth call(depth_, library_->path);
    instance_ = library_->create(&host_);
  }
  if (!instance_) {
    why_ = "the plug-in made no instance";
    TearDown();
    return kNotLoaded;
  }
  Invoke(ORV_OPTCMD_CREATED);
  return kStarted;
}

void OptionCommandSession::Invoke(std::int32_t method, OrvOptCmdArg* args, std::int32_t n) {
  if (!running() || end_requested_) return;
  {
    CallDepth call(depth_, library_->path);
    library_->invoke(instance_, method, args, n);
  }
  // The count has dropped again by now: 0 after an outermost call, but 1 when an event handler
  // made this call from inside another.
  if (depth_ == 0) FinishOutermostCall();
}

void OptionCommandSession::RequestExit() {
  if (!running()) return;
  if (depth_ > 0) {
    exit_requested_ = true;
    return;
  }
  Invoke(ORV_OPTCMD_EXIT);
}

void OptionCommandSession::AfterOutermostCall(std::function<void()> work) {
  if (depth_ > 0) {
    after_call_.push_back(std::move(work));
    return;
  }
  work();
}

void OptionCommandSession::FinishOutermostCall() {
  // The list is emptied before any work runs, because work that calls Invoke comes back into this
  // function and would otherwise run the same entries twice.
  std::vector<std::function<void()>> waiting;
  waiting.swap(after_call_);
  for (std::function<void()>& work : waiting) work();
  // The work above may have ended the run, hence the new test. EXIT is sent directly, since Invoke
  // would drop it once an end is requested and would also re-enter this function.
  if (exit_requested_ && running()) {
    exit_requested_ = false;
    CallDepth call(depth_, library_->path);
    library_->invoke(instance_, ORV_OPTCMD_EXIT, nullptr, 0);
  }
  exit_requested_ = false;
  if (end_requested_) TearDown();
}

void OptionCommandSession::RequestEnd() {
  if (!running()) return;
  end_requested_ = true;
  if (depth_ == 0) TearDown();
}

// on_event hears of unknown and refused events too. Arguments are checked before the handler,
// which may cast their pointers without a test of its own.
std::int32_t OptionCommandSession::Fire(std::int32_t dispid, OrvOptCmdArg* args, std::int32_t n) {
  if (on_event) on_event(dispid);
  const EventRow* row = FindEvent(generation_, dispid);
  if (!row) return ORV_OPTCMD_UNKNOWN_EVENT;
  const std::int32_t status = CheckEventArguments(*row, args, n);
  if (status != ORV_OPTCMD_DONE) return status;
  if (!running() || end_requested_) return ORV_OPTCMD_NOTHING_BOUND;
  return row->handler(*this, args);
}

void OptionCommandSession::TearDown() {
  // Taken first, as the lines below clear what a run consists of. During destroy the depth is 1,
  // so an end requested from there only sets a flag that is reset below and cannot start a second
  // teardown.
  const bool was_running = running();
  if (instance_) {
    CallDepth call(depth_, library_->path);
    library_->destroy(instance_);
  }
  instance_ = nullptr;
  delete library_;
  library_ = nullptr;
  end_requested_ = false;
  exit_requested_ = false;
  images_.clear();
  // Called last, so the listener finds the session already emptied.
  if (was_running && on_ended) on_ended();
}

}  // namespace command::optcmd
