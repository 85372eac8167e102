// The sample option command the tests run, built once per generation from
// this one source (ORV_SAMPLE_GENERATION names the generation symbol). It
// logs every call it gets and fires the events a test has scripted.
#include <cstdio>
#include <string>
#include <vector>

#include "commands/optcmd/sdk/orv_optcmd.h"

#ifndef ORV_SAMPLE_GENERATION
#error ORV_SAMPLE_GENERATION must name the generation symbol
#endif
#define ORV_SAMPLE_TEXT2(x) #x
#define ORV_SAMPLE_TEXT(x) ORV_SAMPLE_TEXT2(x)

ORV_OPTCMD_PLUGIN(ORV_SAMPLE_GENERATION, "Orvane.Sample" ORV_SAMPLE_TEXT(ORV_SAMPLE_GENERATION),
                  "Sample command", "Logs its calls and fires scripted events", "ORVANE tests",
                  "1.0", "Sample");

namespace {

struct ScriptedFire {
  std::int32_t on_method;
  std::int32_t dispid;
};

struct Instance {
  OrvOptCmdHost* host;
  std::vector<int> touched = std::vector<int>(16, 0);
};

std::string g_log;
std::vector<ScriptedFire> g_script;

void Log(const std::string& line) { g_log += line + "\n"; }

}  // namespace

extern "C" {

// Test-only: the log of calls, and scripting of events.
ORV_OPTCMD_EXPORT const char* OrvSampleLog(void) { return g_log.c_str(); }
ORV_OPTCMD_EXPORT void OrvSampleReset(void) {
  g_log.clear();
  g_script.clear();
}
ORV_OPTCMD_EXPORT void OrvSampleScript(std::int32_t on_method, std::int32_t dispid) {
  g_script.push_back({on_method, dispid});
}

void* OrvOptCmdCreate(OrvOptCmdHost* host) {
  Log("create");
  return new Instance{host};
}

void OrvOptCmdInvoke(void* instance, std::int32_t method, OrvOptCmdArg* args, std::int32_t n) {
  auto* self = static_cast<Instance*>(instance);
  char line[160];
  std::snprintf(line, sizeof line, "invoke %#x n=%d", static_cast<unsigned>(method), static_cast<int>(n));
  std::string text = line;
  for (std::int32_t i = 0; i < n; ++i) {
    switch (args[i].type) {
      case ORV_OPTCMD_I2: text += " i2:" + std::to_string(*static_cast<std::int16_t*>(args[i].value)); break;
      case ORV_OPTCMD_I4: text += " i4:" + std::to_string(*static_cast<std::int32_t*>(args[i].value)); break;
      case ORV_OPTCMD_R8: {
        std::snprintf(line, sizeof line, " r8:%g", *static_cast<double*>(args[i].value));
        text += line;
        break;
      }
      case ORV_OPTCMD_STR: text += " str:" + std::string(*static_cast<char**>(args[i].value)); break;
      default: text += " ?"; break;
    }
  }
  Log(text);
  // A left press is consumed: the view does nothing more with it.
  if (method == ORV_OPTCMD_LBUTTON_DOWN && n == 4 && args[3].type == ORV_OPTCMD_I4)
    *static_cast<std::int32_t*>(args[3].value) = 7;
  // The typed text of a point is answered with a string of the plug-in's
  // making: the program must free it, and only it.
  if (method == ORV_OPTCMD_POINT && n > 0 && args[n - 1].type == ORV_OPTCMD_STR) {
    char** text = static_cast<char**>(args[n - 1].value);
    self->host->free_string(self->host, *text);
    *text = self->host->new_string(self->host, "replaced by the plug-in");
  }
  for (const ScriptedFire& fire : g_script) {
    if (fire.on_method != method) continue;
    const std::int32_t status = self->host->fire(self->host, fire.dispid, nullptr, 0);
    // The instance must still be whole after every event it fired.
    self->touched[static_cast<std::size_t>(fire.dispid) % self->touched.size()] += 1;
    Log("fire " + std::to_string(fire.dispid) + " -> " + std::to_string(status));
  }
}

void OrvOptCmdDestroy(void* instance) {
  Log("destroy");
  delete static_cast<Instance*>(instance);
}

}  // extern "C"
