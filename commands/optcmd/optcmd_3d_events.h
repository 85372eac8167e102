// The 3D events of the later generations: 3D lines and polylines added to
// the drawing or the record buffer, the view's work plane, projection and
// camera, the 3D vector arithmetic, the profile's doubles, the view's menu
// operations, blocks defined from the selection and placed, and the
// ray-trace windows with their pictures. The generation layouts bind each
// handler at every dispid that serves its behaviour.
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t Add3dLineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Append3dLineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Add3dPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t WorldToWorkPlaneEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t WorkPlaneToWorldEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RayTraceViewControlEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t SaveRayTracePictureEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PolygonNormalEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t WorkPlaneVectorEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ProjectToViewEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ClipPerspectiveSegmentEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PerspectiveDivideEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PerspectiveOutCodeEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RotatePointAboutAxisEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Parallel3dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PerpendicularFoot3dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Intersect3dLinesEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t NormalizeVectorEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Dot3dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Cross3dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ProjectPointToPlaneEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t SetPlaneMatrixEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t TransformPointEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Length3dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ProjectBoxExtentEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t CameraServicesEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ViewOperationEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t WriteProfileDoubleEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t ReadProfileDoubleEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t BlockFromSelectionEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PlaceBlockEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Place3dBlockEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
