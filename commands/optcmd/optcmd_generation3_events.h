// The events generation 3 added and generation 4 keeps (at the same dispid
// or moved behind its 3D events): the nearest point and hit test of a
// drawing primitive, the view's segment clip, the print header and footer,
// the outline of a text, the block definitions' extents, ellipses and
// elliptic arcs, references and annotations, and a face name's font values.
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t NearestPointOnPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t HitTestPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ClipSegmentEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PrintHeaderFooterEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t TextOutlineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t BlockDefinitionEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddEllipseEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddEllipticArcEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddSymbolReferenceEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddOverlayReferenceEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddImageReferenceEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddDimensionEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t AddLeaderEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ResolveFontEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
