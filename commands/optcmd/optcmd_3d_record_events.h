// The 3D events of generation 4 on records: moving, scaling and rotating
// runs of records of the drawing or the record buffer, the state and record
// count of one primitive, curves turned into polylines and a polyline's
// normal, transforming the selection, tidying a record buffer after a 3D
// build, the one-primitive services they share with the coded service
// event, and the extrusion routines (answered as without the extrusion
// command).
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t MoveRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ScaleRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ScaleBufferRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PrimitiveAbsentEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PrimitiveSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t BufferRecordCountEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t TidyBufferEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t TidyDragImageEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ReversePointsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotatePrimitiveXEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotatePrimitiveYEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotatePrimitiveZEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateBufferPrimitiveXEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateBufferPrimitiveYEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateBufferPrimitiveZEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateRecordsXEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateRecordsYEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateRecordsZEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateBufferRecordsXEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateBufferRecordsYEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotateBufferRecordsZEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t CompoundDimensionsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t IsCompound2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t IsCompound3dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Is2dKindEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Is3dKindEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t DrawingRecordCountEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PolylineNormalEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ReversePolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PolylineHasArcsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ExpandPolylineArcsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t EllipseToPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ArcToPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ConvertToPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ExtrudePolygonEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t TransformSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ExtrudeEdgesEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t MakeSideFaceEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
