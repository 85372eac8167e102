// The 3D events of generation 4 on records: moving, scaling and rotating
// runs of records of the drawing or the record buffer, the state and record
// count of one primitive, the first selected primitive, curves turned into
// polylines and a polyline's normal, transforming the
// selection, tidying a record buffer after a 3D build, the one-primitive
// services they share with the coded service event, and the extrusion
// routines (answered as without the extrusion command).
#pragma once

#include <span>

#include "command/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> ThreeDimensionalRecordEvents();

}  // namespace command::optcmd
