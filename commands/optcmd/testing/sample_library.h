// A sample plug-in loaded by a test itself, so its log and script outlive
// the runs the program makes of it (the program's load shares this one).
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>

namespace command::optcmd {

class Sample {
 public:
  explicit Sample(const char* path) : path(path) {
    handle_ = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    log_ = reinterpret_cast<const char* (*)()>(::dlsym(handle_, "OrvSampleLog"));
    reset_ = reinterpret_cast<void (*)()>(::dlsym(handle_, "OrvSampleReset"));
    script_ = reinterpret_cast<void (*)(std::int32_t, std::int32_t)>(::dlsym(handle_, "OrvSampleScript"));
    // Another plug-in than the sample has none of these.
    if (reset_) reset_();
  }
  ~Sample() {
    if (handle_) ::dlclose(handle_);
  }
  bool loaded() const { return handle_ && log_ && reset_ && script_; }
  std::string log() const { return log_(); }
  void Script(std::int32_t on_method, std::int32_t dispid) { script_(on_method, dispid); }
  const char* path;

 private:
  void* handle_ = nullptr;
  const char* (*log_)() = nullptr;
  void (*reset_)() = nullptr;
  void (*script_)(std::int32_t, std::int32_t) = nullptr;
};

}  // namespace command::optcmd
