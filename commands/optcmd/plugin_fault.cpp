#include "commands/optcmd/plugin_fault.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace command::optcmd {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// Everything the handler reads is made before any plug-in code runs: the
// handler formats nothing and allocates nothing.
struct FaultState {
  volatile sig_atomic_t depth = 0;
  bool installed = false;
  struct sigaction previous[kFaultSignalCount] = {};
  // The line for each signal, ready to write.
  char lines[kFaultSignalCount][8192] = {};
  std::size_t lengths[kFaultSignalCount] = {};
};

FaultState& TheFaultState() {
  static FaultState* state = new FaultState;  // never freed: a handler may need it at exit
  return *state;
}

// Never freed either: a plug-in unloaded during the static destruction
// still finds them.
std::function<std::string()>& FaultNote() {
  static auto* note = new std::function<std::string()>;
  return *note;
}

std::function<void()>& BeforePluginCode() {
  static auto* work = new std::function<void()>;
  return *work;
}

const char* FaultSignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "a signal";
  }
}

int FaultSlotOf(int signal) {
  for (std::size_t i = 0; i < kFaultSignalCount; ++i)
    if (kFaultSignals[i] == signal) return static_cast<int>(i);
  return -1;
}

void OnPluginFault(int signal, siginfo_t* info, void*) {
  FaultState& state = TheFaultState();
  const int slot = FaultSlotOf(signal);
  if (slot < 0) return;
  if (state.depth > 0) {
    const char* line = state.lines[slot];
    std::size_t left = state.lengths[slot];
    while (left > 0) {
      const ssize_t written = ::write(STDERR_FILENO, line, left);
      if (written <= 0) break;
      line += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  // The signal's former course: a fault of the code comes again when the
  // handler returns, a signal sent (abort, kill) is sent again.
  ::sigaction(signal, &state.previous[slot], nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

// An own stack for the handler, so that a plug-in that ran out of stack
// still gets its line; one set up before (the sanitizer's) is kept.
void EnsureFaultSignalStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  static char* memory = new char[1 << 16];
  stack_t own{};
  own.ss_sp = memory;
  own.ss_size = 1 << 16;
  ::sigaltstack(&own, nullptr);
}

void InstallFaultHandler(FaultState& state) {
  if (state.installed) return;
  state.installed = true;
  EnsureFaultSignalStack();
  for (std::size_t i = 0; i < kFaultSignalCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnPluginFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(kFaultSignals[i], &action, &state.previous[i]);
  }
}

void PrepareFaultLines(FaultState& state, const std::string& path) {
  if (BeforePluginCode()) BeforePluginCode()();
  const std::string note = FaultNote() ? FaultNote()() : std::string();
  for (std::size_t i = 0; i < kFaultSignalCount; ++i) {
    std::string line = PluginFaultLine(path, kFaultSignals[i], note);
    if (line.size() > sizeof state.lines[i]) line.resize(sizeof state.lines[i]);
    // Written while no plug-in code runs, so the handler never reads a half-made line.
    std::memcpy(state.lines[i], line.data(), line.size());
    state.lengths[i] = line.size();
  }
  InstallFaultHandler(state);
}

}  // namespace

PluginCodeScope::PluginCodeScope(const std::string& path) : saved_depth_(TheFaultState().depth) {
  FaultState& state = TheFaultState();
  if (state.depth == 0) PrepareFaultLines(state, path);
  state.depth = saved_depth_ + 1;
}

PluginCodeScope::~PluginCodeScope() { TheFaultState().depth = saved_depth_; }

HostCodeScope::HostCodeScope() : saved_depth_(TheFaultState().depth) { TheFaultState().depth = 0; }

HostCodeScope::~HostCodeScope() { TheFaultState().depth = saved_depth_; }

void SetPluginFaultNote(std::function<std::string()> note) { FaultNote() = std::move(note); }

void SetBeforePluginCode(std::function<void()> work) { BeforePluginCode() = std::move(work); }

std::string PluginFaultLine(const std::string& path, int signal, const std::string& note) {
  std::string line = "orvane: the option command " + path + " failed (" + FaultSignalName(signal) +
                     ") and the program ends";
  if (!note.empty()) line += "; " + note;
  return line + "\n";
}

}  // namespace command::optcmd
