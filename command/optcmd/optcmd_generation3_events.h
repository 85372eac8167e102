// The events generation 3 added and generation 4 keeps (at the same dispid
// or moved behind its 3D events): the nearest point and hit test of a
// drawing primitive, the view's segment clip, the point search, the print
// header and footer, the interface version of the registration, the
// outline of a text, the block definitions' extents, ellipses and elliptic
// arcs, and a face name's font values.
#pragma once

#include <span>

#include "command/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> GenerationThreeEvents();

}  // namespace command::optcmd
