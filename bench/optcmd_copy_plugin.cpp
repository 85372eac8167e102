// The option command the primitive-list benchmark runs: asked to resume,
// it reads every primitive of its drawing with the read event and appends
// each to its record buffer with the append event, as a plug-in that
// copies a drawing would.
#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

ORV_OPTCMD_PLUGIN(VelOptCmd300, "Orvane.BenchCopyVelOptCmd300", "Copy", "Copies its drawing into its buffer",
                  "ORVANE benchmarks", "1.0", "Bench");

namespace {

constexpr int kList = ORV_OPTCMD_PRIMITIVE_ARGUMENTS;

// One list of the read event's shape (index first) whose positions 1-58
// are also the append event's list (result behind it).
struct Lists {
  std::int32_t index = 0, result = 0;
  std::int32_t i4[kList] = {};
  std::int16_t i2[kList] = {};
  double r8[kList] = {};
  char* strings[kList] = {};
  OrvOptCmdArg read[kList + 1];
  OrvOptCmdArg append[kList + 1];
};

std::int32_t TypeOf(int position) {
  if ((position >= 13 && position <= 21) || (position >= 27 && position <= 36)) return ORV_OPTCMD_R8;
  if (position == 24 || position == 58) return ORV_OPTCMD_STR;
  if (position == 25 || position == 26 || (position >= 37 && position <= 57)) return ORV_OPTCMD_I2;
  return ORV_OPTCMD_I4;
}

struct Instance {
  OrvOptCmdHost* host;
  Lists lists;
};

void Prepare(Instance& self) {
  Lists& l = self.lists;
  for (int p = 1; p <= kList; ++p) {
    const std::int32_t type = TypeOf(p);
    void* value = type == ORV_OPTCMD_I4   ? static_cast<void*>(&l.i4[p - 1])
                  : type == ORV_OPTCMD_I2 ? static_cast<void*>(&l.i2[p - 1])
                  : type == ORV_OPTCMD_R8 ? static_cast<void*>(&l.r8[p - 1])
                                          : static_cast<void*>(&l.strings[p - 1]);
    if (type == ORV_OPTCMD_STR) l.strings[p - 1] = self.host->new_string(self.host, "");
    l.read[p] = {type, 0, value};
    l.append[p - 1] = {type, 0, value};
  }
  l.read[0] = {ORV_OPTCMD_I4, 0, &l.index};
  l.append[kList] = {ORV_OPTCMD_I4, 0, &l.result};
}

void CopyDrawing(Instance& self) {
  OrvOptCmdHost* host = self.host;
  Lists& l = self.lists;
  std::int32_t count = 0;
  OrvOptCmdArg count_arg = {ORV_OPTCMD_I4, 0, &count};
  host->fire(host, ORV_OPTCMD_EVENT_GET_RECORD_COUNT, &count_arg, 1);
  for (l.index = 0; l.index < count;) {
    if (host->fire(host, ORV_OPTCMD_EVENT_READ_PRIMITIVE, l.read, kList + 1) != ORV_OPTCMD_DONE) break;
    host->fire(host, ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, l.append, kList + 1);
    l.index += l.i4[8] > 0 ? l.i4[8] : 1;  // position 9: the record count
  }
}

}  // namespace

extern "C" {

void* OrvOptCmdCreate(OrvOptCmdHost* host) {
  auto* self = new Instance{host, {}};
  Prepare(*self);
  return self;
}

void OrvOptCmdInvoke(void* instance, std::int32_t method, OrvOptCmdArg*, std::int32_t) {
  if (method == ORV_OPTCMD_RESUME) CopyDrawing(*static_cast<Instance*>(instance));
}

void OrvOptCmdDestroy(void* instance) {
  auto* self = static_cast<Instance*>(instance);
  for (char* s : self->lists.strings) self->host->free_string(self->host, s);
  delete self;
}

}  // extern "C"
