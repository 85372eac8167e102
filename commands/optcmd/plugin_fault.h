// A plug-in runs inside the program, so a fault in its code (a bad pointer,
// a division by zero, an abort) ends the program with it. Nothing can be
// saved in its place: the heap, the windows and the drawings may be in any
// state when the signal comes. What the program does is tell why it ended:
// one line on standard error naming the plug-in and the signal and where
// the drawings' last auto-saved copies are; then the signal takes the
// course it took before (a core dump, the sanitizer's report). Work up to
// the last auto-save, and the settings written while the program ran, are
// on disk already.
#pragma once

#include <functional>
#include <string>

namespace command::optcmd {

// Marks the program's code running inside a plug-in call while it lives:
// entering code of the plug-in at `path` (its load, its calls, its unload).
// Scopes nest; the outermost one names the plug-in.
class PluginCodeScope {
 public:
  explicit PluginCodeScope(const std::string& path);
  ~PluginCodeScope();
  PluginCodeScope(const PluginCodeScope&) = delete;
  PluginCodeScope& operator=(const PluginCodeScope&) = delete;

 private:
  int saved_depth_;
};

// Marks the program's own code called back by a plug-in (a host event): a
// fault there is the program's, not the plug-in's.
class HostCodeScope {
 public:
  HostCodeScope();
  ~HostCodeScope();
  HostCodeScope(const HostCodeScope&) = delete;
  HostCodeScope& operator=(const HostCodeScope&) = delete;

 private:
  int saved_depth_;
};

// The second half of the line: where the auto-saved copies are. Asked for
// whenever a plug-in is entered from the program (never inside the signal).
void SetPluginFaultNote(std::function<std::string()> note);

// Runs whenever a plug-in is entered from the program: what must be on
// disk before code that may end the program runs (the settings written so
// far) is written there.
void SetBeforePluginCode(std::function<void()> work);

// The line written for a fault of signal `signal` in the plug-in at `path`,
// with the note; the handler writes the same bytes.
std::string PluginFaultLine(const std::string& path, int signal, const std::string& note);

}  // namespace command::optcmd
