// The plane events that generations 2, 3 and 4 share at their own dispids:
// 2D vector arithmetic, profile doubles, record states and counts, moving
// and scaling runs of records, the searches for a selected primitive and
// for a primitive by one of its points, and the command's registration.
#pragma once

#include <cstdint>

#include "command/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t Dot2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Cross2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Length2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t WriteProfileDoubleEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ReadProfileDoubleEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PrimitiveAbsentEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PrimitiveSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t BufferRecordCountEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t MoveRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ScaleRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ScaleBufferRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t FirstSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args);
// Generation 3's search steps over every primitive whole; generation 2's
// tests the records of compound primitives one by one.
std::int32_t PointSearchEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PointSearchInRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
// The view's foot on a drawing primitive nearest to a point, and its hit
// test of one primitive at a point.
std::int32_t NearestPointOnPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t HitTestPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args);
// The view menu's zoom and pan commands by code (31001-31006); the 3D
// camera codes (32001-32003) and other codes do nothing.
std::int32_t ViewOperationEvent(OptionCommandSession& session, OrvOptCmdArg* args);
// The running option command's interface version in its registration
// (generations 3 and 4), and generation 2's form that also answers whether
// the command's 2D/3D kind fits the current display.
std::int32_t SetInterfaceVersionEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RecordAvailabilityEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
