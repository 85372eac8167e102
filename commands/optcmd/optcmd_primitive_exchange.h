// The primitive exchange event: a whole primitive of the drawing or of the
// command's record buffer read into, or built from, one flat list of 59
// arguments (a header, integer, real and string slots whose byte places
// depend on the primitive's type).
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

// The event's handler. Arguments: mode (0 read from the drawing, 1 add to
// it, 2 read from the record buffer, 3 append to it, 4 and 5 build in place
// over the drawing's or the buffer's primitive of as many records), index,
// the 11 header values, 19 integer slots and 5 unused (I4), 14 real slots
// and 4 unused (R8), 2 string slots and 2 unused (STR).
std::int32_t ExchangePrimitive(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
