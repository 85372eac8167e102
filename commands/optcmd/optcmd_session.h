// One run of an option-command plug-in: the file checked again and loaded
// from its registered path, the plug-in's instance, the methods the program
// invokes and the events the plug-in fires back. A teardown asked for while
// a plug-in call is on the stack (the plug-in ending its own run, the
// program ending or replacing the command) waits until the outermost call
// has returned; until then everything stays valid and events get
// "nothing bound".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/optcmd/plugin_file.h"
#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

// What `Start` gives back.
enum StartResult : int {
  kStarted = 1,
  kEmptyProgId = 0,
  kUnknownGeneration = -1,
  kNoHost = -2,
  kNotLoaded = -3,
};

class OptionCommandSession {
 public:
  OptionCommandSession();
  ~OptionCommandSession();
  OptionCommandSession(const OptionCommandSession&) = delete;
  OptionCommandSession& operator=(const OptionCommandSession&) = delete;

  // Checks the file at `path` (it must still hold `prog_id`), loads it,
  // makes the instance and invokes ORV_OPTCMD_CREATED. `why` holds the
  // reason of a -3.
  int Start(const std::string& prog_id, const std::string& path);
  const std::string& why() const { return why_; }

  // Invokes a method; nothing when no run is on.
  void Invoke(std::int32_t method, OrvOptCmdArg* args, std::int32_t n);
  void Invoke(std::int32_t method) { Invoke(method, nullptr, 0); }

  // Ends the run now, or after the outermost plug-in call returns.
  void RequestEnd();
  // Invokes ORV_OPTCMD_EXIT now, or right after the outermost plug-in call
  // returns (before a teardown asked for meanwhile).
  void RequestExit();
  // The depth of plug-in calls on the stack.
  int call_depth() const { return depth_; }
  // Runs `work` now, or right after the outermost plug-in call returns
  // (before an exit or a teardown asked for meanwhile): what would pull a
  // window from under the plug-in's own call waits for it.
  void AfterOutermostCall(std::function<void()> work);

  bool running() const { return instance_ != nullptr; }
  bool ending() const { return end_requested_; }
  Generation generation() const { return generation_; }
  int interface_version() const { return InterfaceVersion(generation_); }

  // Called once when a run has been torn down (the command ends then).
  std::function<void()> on_ended;
  // Whether a drawing and a view are bound; events needing them get
  // "nothing bound" without.
  bool document_bound = true;
  bool view_bound = true;
  // The command the run belongs to, for the events that reach its drawing
  // and the application (null when the session runs on its own).
  void* owner = nullptr;

  // Called before each event the plug-in fires is dispatched: the program
  // (and tests) see events arrive inside plug-in calls.
  std::function<void(std::int32_t dispid)> on_event;

  // The host record handed to the plug-in (valid during a run).
  OrvOptCmdHost* host() { return &host_; }
  std::int32_t Fire(std::int32_t dispid, OrvOptCmdArg* args, std::int32_t n);

  // A picture the plug-in registered to be drawn into (its own pixels).
  struct PluginImage {
    void* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
  };
  // The picture a handle names, or null; the run's end forgets them all.
  const PluginImage* Image(std::int32_t handle) const;
  std::int32_t RegisterImage(void* pixels, std::int32_t width, std::int32_t height, std::int32_t stride);
  void UnregisterImage(std::int32_t handle);

 private:
  struct Library;
  void TearDown();
  // What waits for the outermost call to return.
  void FinishOutermostCall();

  OrvOptCmdHost host_{};
  Library* library_ = nullptr;
  void* instance_ = nullptr;
  Generation generation_ = Generation::kNone;
  int depth_ = 0;
  bool end_requested_ = false;
  bool exit_requested_ = false;
  std::string why_;
  std::map<std::int32_t, PluginImage> images_;
  std::vector<std::function<void()>> after_call_;
  std::int32_t next_image_ = 1;
};

}  // namespace command::optcmd
