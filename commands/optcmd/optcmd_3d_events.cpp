/*
 * Answers a plug-in's events for 3D figures, work plane and camera, vector arithmetic, profile
 * doubles, blocks and ray-trace windows. A handler reads its inputs from the argument array by
 * position and writes its answers into the same array, some of them over the inputs. The return
 * value tells whether the event could be handled at all: nothing bound, values refused, or done.
 * Done also covers an operation that yielded nothing, which shows in a result argument such as -1
 * or 0, or in arguments left as they were. Handlers share the command's point list, record buffer
 * and current ray-trace view, and the view's transform.
 */
#include "commands/optcmd/optcmd_3d_events.h"

#include <cctype>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "platform/settings_store.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_raytrace_windows.h"
#include "commands/optcmd/optcmd_session.h"
#include "commands/edit/package_commands.h"
#include "document/orvane_doc.h"
#include "geometry/feet_tangents.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"
#include "platform/user_services.h"
#include "view/navigation/display_services.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"

namespace command::optcmd {

namespace {

using namespace event_access;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;
using view::navigation::NavigationTarget;

// Handlers test just the pointer returned here: null is their sign that no view with a camera and
// work plane can be reached, and they answer it with ORV_OPTCMD_NOTHING_BOUND.
NavigationTarget* NavigationViewOf(OptionCommandSession& session) {
  return view::navigation::NavigationOf(ViewOf(session));
}

// --- 3D lines and polylines.

// 403 (generation 2: 374): a 3D line in the current attributes.
std::int32_t Add3DLine(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Finite takes a first position and a count, here arguments 0 to 5. It runs before the drawing
  // is looked up, so a NaN coordinate is refused even when no drawing is bound.
  if (!Finite(args, 0, 6)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 6) = doc->Add3DLine(R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5));
  // A negative index means that no line was added, and the drawing then keeps its modified state.
  if (I4(args, 6) >= 0) doc->SetModifiedFlag(true);
  return ORV_OPTCMD_DONE;
}

// 404 (generation 2: 375): the same line behind the record buffer's records.
std::int32_t Append3DLine(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite(args, 0, 6)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  // The drawing builds the record but does not take it in; the line goes to the command's buffer,
  // and the drawing is not marked as modified.
  PrimitiveRecord line[1];
  doc->Make3DLine(line, R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5));
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  // Taken before the append, because the old count is the new record's index: with 5 records in
  // the buffer the line becomes number 5. A failed append answers -1 instead.
  const int index = buffer.count();
  I4(args, 6) = buffer.Append(line, 1) ? index : -1;
  return ORV_OPTCMD_DONE;
}

// 405 (generation 2: 384): a 3D polyline through the first Count points of
// the point list, added to the drawing (target 0) or the record buffer (1);
// -1 for fewer than two points. A count beyond the list is refused.
std::int32_t Add3DPolyline(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t target = I4(args, 0), count = I4(args, 1);
  COptCommand& command = CommandOf(session);
  // Only the upper bound is tested here. A negative count passes and ends at the test for fewer
  // than two points, with -1 as the answer.
  if ((target != 0 && target != 1) || count > command.PointList.count()) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc || !ViewOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  if (count < 2) {
    I4(args, 3) = -1;
    return ORV_OPTCMD_DONE;
  }
  std::vector<double> xs, ys, zs;
  std::vector<PrimitiveRecord> records;
  // The buffers grow with the plug-in's count, so running out of memory is turned into the
  // ordinary -1 answer and no exception leaves the handler.
  try {
    xs.reserve(count), ys.reserve(count), zs.reserve(count);
    records.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    I4(args, 3) = -1;
    return ORV_OPTCMD_DONE;
  }
  for (int k = 0; k < count; ++k) {
    const CommandPoint& p = command.PointList.at(k);
    // All points are checked while they are copied and before anything is built, so a refusal
    // leaves both the drawing and the record buffer unchanged.
    if (!std::isfinite(p.v[0]) || !std::isfinite(p.v[1]) || !std::isfinite(p.v[2])) return ORV_OPTCMD_REFUSED;
    xs.push_back(p.v[0]), ys.push_back(p.v[1]), zs.push_back(p.v[2]);
  }
  // Just the low byte of argument 2 is passed on: 257 arrives as 1. The return value is the number
  // of records to store from the array, and 0 means that no polyline could be made.
  const int n = doc->Make3DPolyline(records.data(), count, xs.data(), ys.data(), zs.data(),
                                    static_cast<std::uint8_t>(I4(args, 2) & 0xFF));
  if (n == 0) {
    I4(args, 3) = -1;
  } else if (target == 0) {
    I4(args, 3) = doc->AddPrimitive(n, records.data());
  } else {
    RecordStore& buffer = command.CommandRecordBuffer;
    // The index of the first appended record, read before Append raises the count.
    const int index = buffer.count();
    I4(args, 3) = buffer.Append(records.data(), n) ? index : -1;
  }
  return ORV_OPTCMD_DONE;
}

// 412 (generation 2: 391): the Newell normal of the first Count points.
std::int32_t PolygonNormal(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const CommandPointList& points = CommandOf(session).PointList;
  const std::int32_t count = I4(args, 0);
  // Unlike Add3DPolyline, a negative count is refused here, while 0 is accepted.
  if (count < 0 || count > points.count()) return ORV_OPTCMD_REFUSED;
  std::vector<double> xs, ys, zs;
  for (int k = 0; k < count; ++k)
    xs.push_back(points.at(k).v[0]), ys.push_back(points.at(k).v[1]), zs.push_back(points.at(k).v[2]);
  double nx = 0, ny = 0, nz = 0;
  // With no points the calculation is skipped and the answer is the zero vector, so a caller must
  // be ready for a normal without direction.
  if (count > 0) geometry::CalcPolygonNormal(count, xs.data(), ys.data(), zs.data(), &nx, &ny, &nz);
  R8(args, 1) = nx, R8(args, 2) = ny, R8(args, 3) = nz;
  return ORV_OPTCMD_DONE;
}

// --- The view's work plane and projection.

// 406 and 407 (generation 2: 385, 386): with Flag 1 the plane's axes follow
// an elevation the view shows, else the plane as set.
template <bool to_plane>
std::int32_t ConvertWorkPlane(OptionCommandSession& session, OrvOptCmdArg* args) {
  // One body serves both directions: to_plane is fixed at compile time, follow comes from argument
  // 6 at run time. A flag other than 1 selects the plain plane. The input point in arguments 0-2
  // is left alone and the answer goes to 3-5.
  CommandView* view = ViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  const Point3d p{R8(args, 0), R8(args, 1), R8(args, 2)};
  const bool follow = I4(args, 6) == 1;
  const Point3d q = to_plane ? (follow ? view->WorldToWorkPlane(p) : view->WorldToPlainWorkPlane(p))
                             : (follow ? view->WorkPlaneToWorld(p) : view->PlainWorkPlaneToWorld(p));
  R8(args, 3) = q.x, R8(args, 4) = q.y, R8(args, 5) = q.z;
  return ORV_OPTCMD_DONE;
}

// 417 of generation 3, 414 and 476 of generation 4 (generation 2: 393): the
// work plane's origin (5001), 3D-grid pitches (5002) and axes (5003-5005),
// stored with Set not 0, read with Set 0. Other codes change nothing.
std::int32_t WorkPlaneVector(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t code = I4(args, 0);
  // Tested before the view is looked up, so an unknown code answers done even when no view is
  // bound.
  if (code < 5001 || code > 5005) return ORV_OPTCMD_DONE;
  NavigationTarget* view = NavigationViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  const bool set = I4(args, 1) != 0;
  // Checked when storing only: on a read, arguments 2-4 are outputs and may hold anything
  // beforehand.
  if (set && !Finite(args, 2, 3)) return ORV_OPTCMD_REFUSED;
  view::GridBlock& grid = view->Transform().grid;
  double* v[3] = {};
  switch (code) {
    case 5001: v[0] = &grid.origin_x, v[1] = &grid.origin_y, v[2] = &grid.origin_z; break;
    case 5002: v[0] = &grid.spacing_x, v[1] = &grid.spacing_y, v[2] = &grid.spacing_z; break;
    default: {
      // Codes 5003 to 5005 select three consecutive values of the axes array: 5004 gives row 3 and
      // so axes[3], axes[4] and axes[5].
      const int row = (code - 5003) * 3;
      v[0] = &grid.axes[row], v[1] = &grid.axes[row + 1], v[2] = &grid.axes[row + 2];
    }
  }
  // Both conditionals turn on set, so one statement copies either way: argument to grid when
  // storing, grid to argument when reading. v holds pointers into the view's own grid block, which
  // makes a store take effect there directly.
  for (int k = 0; k < 3; ++k) (set ? *v[k] : R8(args, 2 + k)) = set ? R8(args, 2 + k) : *v[k];
  return ORV_OPTCMD_DONE;
}

// 415 (generation 2: 395): view-plane coordinates and depth.
std::int32_t ProjectToView(OptionCommandSession& session, OrvOptCmdArg* args) {
  NavigationTarget* view = NavigationViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  // R8 yields a reference to the caller's value, so taking its address lets the transform write u,
  // v and depth straight into arguments 3-5.
  view->Transform().ProjectToView(R8(args, 0), R8(args, 1), R8(args, 2), &R8(args, 3), &R8(args, 4), &R8(args, 5));
  return ORV_OPTCMD_DONE;
}
// 416 (generation 2: 396): Result 0 when nothing of the segment is visible.
std::int32_t ClipPerspectiveSegment(OptionCommandSession& session, OrvOptCmdArg* args) {
  NavigationTarget* view = NavigationViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  if (!Finite(args, 0, 6)) return ORV_OPTCMD_REFUSED;
  // The two end points are passed by address, so they serve as input and output: a plug-in that
  // still needs the unclipped segment must keep its own copy.
  I4(args, 6) = view->Transform().ClipPerspectiveSegment(&R8(args, 0), &R8(args, 1), &R8(args, 2), &R8(args, 3),
                                                         &R8(args, 4), &R8(args, 5));
  return ORV_OPTCMD_DONE;
}
// 417 (generation 2: 398).
std::int32_t PerspectiveDivide(OptionCommandSession& session, OrvOptCmdArg* args) {
  NavigationTarget* view = NavigationViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  // Works in place on the caller's three values, so sending the same variables twice would divide
  // them twice.
  view->Transform().PerspectiveDivide(&R8(args, 0), &R8(args, 1), &R8(args, 2));
  return ORV_OPTCMD_DONE;
}
// 418 (generation 2: 399).
std::int32_t PerspectiveOutCode(OptionCommandSession& session, OrvOptCmdArg* args) {
  NavigationTarget* view = NavigationViewOf(session);
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 3) = view->Transform().PerspectiveOutCode(R8(args, 0), R8(args, 1), R8(args, 2));
  return ORV_OPTCMD_DONE;
}
// 477: the box's projected extent, minima and maxima as the view gives them.
std::int32_t ProjectBoxExtent(OptionCommandSession& session, OrvOptCmdArg* args) {
  NavigationTarget* view = session.owner && session.view_bound
                               ? view::navigation::NavigationOf(CommandOf(session).view())
                               : nullptr;
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  double umax = 0, umin = 0, vmax = 0, vmin = 0, dmax = 0, dmin = 0;
  // The box arrives as two corners, arguments 0-2 and 3-5, and is regrouped here into one pair per
  // axis: 0 with 3, 1 with 4, 2 with 5. The six answers are collected in locals and written back
  // with the maximum before the minimum of each direction.
  view->Transform().ProjectBoxExtent(R8(args, 0), R8(args, 3), R8(args, 1), R8(args, 4), R8(args, 2), R8(args, 5),
                                     &umax, &umin, &vmax, &vmin, &dmax, &dmin);
  R8(args, 6) = umax, R8(args, 7) = umin, R8(args, 8) = vmax;
  R8(args, 9) = vmin, R8(args, 10) = dmax, R8(args, 11) = dmin;
  return ORV_OPTCMD_DONE;
}

// 478: the camera and work-plane services by code.
std::int32_t CameraService(OptionCommandSession& session, OrvOptCmdArg* args) {
  std::int32_t code = I4(args, 0);
  if (code < 3000 || code > 3005) return ORV_OPTCMD_DONE;
  // Answered before the view is looked up, so this code works without a bound view, which the
  // remaining ones need.
  if (code == 3000) {
    I4(args, 8) = 0;
    return ORV_OPTCMD_DONE;
  }
  NavigationTarget* view = NavigationViewOf(session);
  CommandView* command_view = ViewOf(session);
  if (!view || !command_view) return ORV_OPTCMD_NOTHING_BOUND;
  // Applies to all remaining codes, including those that use fewer values: for 3005, which reads
  // just argument 2, arguments 3 and 4 must be finite too.
  if (!Finite(args, 2, 3)) return ORV_OPTCMD_REFUSED;
  const std::int32_t a = I4(args, 1);
  view::ViewTransform& t = view->Transform();
  switch (code) {
    case 3001: {
      // The mapping goes through a local so that arguments 5-7 keep their old values when the
      // point can't be mapped. Argument 8 tells the two cases apart.
      Point3d world{};
      const bool mapped = command_view->ViewToWorkPlane({R8(args, 2), R8(args, 3)}, &world);
      if (mapped) R8(args, 5) = world.x, R8(args, 6) = world.y, R8(args, 7) = world.z;
      I4(args, 8) = mapped ? 1 : 0;
      return ORV_OPTCMD_DONE;
    }
    case 3002:
      // Writes the point alone. Argument 8 is not set for this code, so its content says nothing
      // about success here.
      t.UnprojectFromView(R8(args, 2), R8(args, 3), R8(args, 4), &R8(args, 5), &R8(args, 6), &R8(args, 7));
      return ORV_OPTCMD_DONE;
    case 3003:
      t.RotateCamera(a, R8(args, 2), R8(args, 3));
      view->InvalidateView();
      return ORV_OPTCMD_DONE;
    case 3004:
      // The hidden-surface data goes with the camera: freed, or built again
      // by the program's hidden-surface method, then the projection anew.
      // Whatever the projection, the dolly of 3005 follows.
      if (t.m_nProjection != view::kPlan2D) {
        // Without 3D display services the tree is freed through the drawing. That path frees but
        // does not rebuild.
        COrvaneDoc* doc = DrawingOf(session);
        view::navigation::Display3DServices* display = view->Display3D();
        command::CommandApp* app = command::TheCommandApp();
        const int method = app ? TheAppSettings()->nHideSurface : 0;
        if (display) {
          display->FreeHiddenSurfaceTree();
          // Rebuilding needs both a nonzero argument 1 and the hidden-surface setting 1. In the
          // other cases the tree stays freed.
          if (a != 0 && method == 1) display->BuildHiddenSurfaceTree();
        } else if (doc) {
          doc->FreeBspTree();
        }
        t.SetupProjection(view->DrawingExtent());
      }
      [[fallthrough]];
    case 3005:
      // For 3004 the same argument 1 has two uses: it decided above whether the tree is rebuilt,
      // and here it is the first parameter of the dolly.
      t.DollyCamera(a, R8(args, 2));
      view->InvalidateView();
      return ORV_OPTCMD_DONE;
  }
  return ORV_OPTCMD_DONE;
}

// 401 (generation 2: 457): the view menu's commands, or the 3D view's
// camera fitted, projection set up or window fitted to the drawing.
std::int32_t ViewOperation(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Indexed by code - 31001, so 31001 takes the first entry and 31006 the sixth. The table must
  // keep six entries in code order, or the range test below no longer fits it.
  static constexpr int kMenuCommands[] = {view::navigation::kViewAll, view::navigation::kViewPrevious, 32776, 32775,
                                          32777, 32778};
  const std::int32_t code = I4(args, 0);
  if (code >= 31001 && code <= 31006) {
    CommandApp* app = TheCommandApp();
    CommandFrame* frame = app ? app->Frame() : nullptr;
    if (!frame) return ORV_OPTCMD_NOTHING_BOUND;
    frame->PostCommand(kMenuCommands[code - 31001]);
    return ORV_OPTCMD_DONE;
  }
  if (code < 32001 || code > 32003) return ORV_OPTCMD_DONE;
  // Looked up after the menu codes have been dealt with, since those go through the application's
  // frame and need no bound view.
  NavigationTarget* view = session.owner && session.view_bound
                               ? view::navigation::NavigationOf(CommandOf(session).view())
                               : nullptr;
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  view::ViewTransform& t = view->Transform();
  // At most one of the three operations below runs, because the code doesn't change between the
  // tests; the redraw request after them is common to all three.
  const view::Box3 extent = view->DrawingExtent();
  if (code == 32001) t.FitCameraToExtents(extent);
  if (code == 32002) t.SetupProjection(extent);
  if (code == 32003) t.ZoomExtents3D(extent);
  view->InvalidateView();
  return ORV_OPTCMD_DONE;
}

// --- Vector arithmetic: no drawing needed.

std::int32_t Length3D(OptionCommandSession&, OrvOptCmdArg* a) {
  // Plain squares, with no finiteness test: (3, 4, 0) gives 5, a NaN component gives NaN, and
  // components near 1e200 overflow to infinity although the true length could be represented.
  R8(a, 3) = std::sqrt(R8(a, 0) * R8(a, 0) + R8(a, 1) * R8(a, 1) + R8(a, 2) * R8(a, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t Dot3D(OptionCommandSession&, OrvOptCmdArg* a) {
  // For (1, 2, 3) and (4, 5, 6) the sum is 4 + 10 + 18 = 32.
  R8(a, 6) = R8(a, 0) * R8(a, 3) + R8(a, 1) * R8(a, 4) + R8(a, 2) * R8(a, 5);
  return ORV_OPTCMD_DONE;
}
// 437: C = A x B into the first three.
std::int32_t Cross3D(OptionCommandSession&, OrvOptCmdArg* a) {
  // The inputs are copied to locals before the first write, so the result stays right even when
  // the plug-in passes the same variables for C and for A or B. X axis times Y axis, (1, 0, 0) and
  // (0, 1, 0), gives (0, 0, 1).
  const double ax = R8(a, 3), ay = R8(a, 4), az = R8(a, 5), bx = R8(a, 6), by = R8(a, 7), bz = R8(a, 8);
  R8(a, 0) = ay * bz - az * by, R8(a, 1) = az * bx - ax * bz, R8(a, 2) = ax * by - ay * bx;
  return ORV_OPTCMD_DONE;
}
std::int32_t Normalize3D(OptionCommandSession&, OrvOptCmdArg* a) {
  // The vector is replaced in place and there is no result argument, so the handler itself doesn't
  // report a vector that has no direction.
  geometry::NormalizeVector3(&R8(a, 0), &R8(a, 1), &R8(a, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t Parallel3D(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 12) = geometry::IsParallel3D(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6), R8(a, 7),
                                     R8(a, 8), R8(a, 9), R8(a, 10), R8(a, 11));
  return ORV_OPTCMD_DONE;
}
std::int32_t PerpendicularFoot3D(OptionCommandSession&, OrvOptCmdArg* a) {
  // The foot is written to arguments 9-11 and argument 12 tells whether there is one, as 1 or 0.
  // Test that flag before using the coordinates.
  I4(a, 12) = geometry::CalcPerpendicularFoot3D(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5),
                                                R8(a, 6), R8(a, 7), R8(a, 8), &R8(a, 9), &R8(a, 10), &R8(a, 11))
                  ? 1
                  : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t Intersect3D(OptionCommandSession&, OrvOptCmdArg* a) {
  // Arguments 0-11 describe the two lines, 12-14 receive the point and 15 the function's own
  // return code, passed on unchanged.
  I4(a, 15) = geometry::IntersectLine3DLine3D(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6),
                                              R8(a, 7), R8(a, 8), R8(a, 9), R8(a, 10), R8(a, 11), &R8(a, 12),
                                              &R8(a, 13), &R8(a, 14));
  return ORV_OPTCMD_DONE;
}
std::int32_t ProjectToPlane(OptionCommandSession&, OrvOptCmdArg* a) {
  // The point in arguments 0-2 is overwritten with its projection; the other six values describe
  // the plane and are passed by value.
  I4(a, 9) = geometry::ProjectPointToPlane(&R8(a, 0), &R8(a, 1), &R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6),
                                           R8(a, 7), R8(a, 8));
  return ORV_OPTCMD_DONE;
}
// 442: a zero normal gives no plane; the current transform stays.
std::int32_t PlaneMatrix(OptionCommandSession&, OrvOptCmdArg* a) {
  // The zero test is exact, so a very short normal still counts as usable. Values that fail are
  // never handed to SetPlaneMatrix, and the answer is then 0.
  const bool usable = Finite(a, 0, 6) && (R8(a, 3) != 0 || R8(a, 4) != 0 || R8(a, 5) != 0);
  I4(a, 6) = usable ? geometry::SetPlaneMatrix(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5)) : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t TransformByCurrent(OptionCommandSession&, OrvOptCmdArg* a) {
  // Takes no matrix from the plug-in: it applies the geometry module's current transform, the one
  // PlaneMatrix sets. The plane must therefore be set first, and a later change of that transform
  // alters what this event returns.
  I4(a, 3) = geometry::TransformPoint(&R8(a, 0), &R8(a, 1), &R8(a, 2));
  return ORV_OPTCMD_DONE;
}

// 431 (generation 2: 415): the point turned in place about the axis through
// B with direction D; a zero direction leaves it.
std::int32_t RotatePointAboutAxis(OptionCommandSession& session, OrvOptCmdArg* a) {
  // The view is required although the calculation doesn't use it, which sets this event apart from
  // the vector functions above.
  if (!ViewOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  if (!Finite(a, 0, 10)) return ORV_OPTCMD_REFUSED;
  geometry::RotatePointAboutAxis(&R8(a, 0), &R8(a, 1), &R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6), R8(a, 7),
                                 R8(a, 8), R8(a, 9));
  return ORV_OPTCMD_DONE;
}

// --- The profile's doubles (392, 393).

std::int32_t WriteProfileDouble(OptionCommandSession&, OrvOptCmdArg* a) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  // A non-finite number is refused before it can reach the profile, so a later read doesn't get
  // one from this event.
  if (!std::isfinite(R8(a, 2))) return ORV_OPTCMD_REFUSED;
  app->WriteProfileDouble(Str(a, 0), Str(a, 1), R8(a, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t ReadProfileDouble(OptionCommandSession&, OrvOptCmdArg* a) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  // Argument 2 goes in as the fallback value and is left as passed; the value read comes back in
  // argument 3.
  R8(a, 3) = app->GetProfileDouble(Str(a, 0), Str(a, 1), R8(a, 2));
  return ORV_OPTCMD_DONE;
}

// --- Blocks.

constexpr int kMixedBlockMessage = 45143;

// 406 of generation 3, 465 of generation 4: the selection (embedded items
// and block references left out of it) becomes a block definition; a
// selection of 2D and 3D figures together is refused with 45143.
std::int32_t BlockFromSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!Finite(args, 1, 3)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  // The result is 0 until registration succeeds, so the early returns with done below all report
  // that no block was made.
  I4(args, 5) = 0;
  int first = 0, count = 0;
  // The selected records are gathered at the end of the drawing, so the walk can begin at first
  // instead of record 0. When this fails, the beep is given and the filtering is skipped.
  if (!doc->MoveSelectionToEnd(&first, &count)) {
    platform::ErrorBeep();
  } else {
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first)) {
      // Clearing a flag moves no record, so the walk can go on over the same array while members
      // are being deselected.
      const PrimitiveRecord& r = doc->records()[p.index];
      if ((r.flag() & geometry::kFlagSelected) &&
          (r.type() == geometry::OBJ_RECTITEM || r.type() == geometry::OBJ_BLOCK))
        doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
    }
    // Brings the drawing's selection count back in line after flags were cleared one by one.
    doc->CountSelected();
  }
  // Gathered a second time because the filter may have left deselected records among the selected
  // ones; first and count now describe what remains. If embedded items and block references were
  // all that was selected, nothing remains and the answer stays 0.
  if (!doc->MoveSelectionToEnd(&first, &count) || count == 0) return ORV_OPTCMD_DONE;
  bool has_2d = false, has_3d = false;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first)) {
    const PrimitiveRecord& r = doc->records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected)) continue;
    // Members that are neither 2D nor 3D set no flag and so don't prevent a block of either kind.
    switch (commands::edit::DimensionOfMember(r)) {
      case commands::edit::MemberDimension::k2D: has_2d = true; break;
      case commands::edit::MemberDimension::k3D: has_3d = true; break;
      default: break;
    }
  }
  if (has_2d && has_3d) {
    platform::ShowMessage(kMixedBlockMessage, platform::kMbOk | platform::kMbIconExclamation);
    return ORV_OPTCMD_DONE;
  }
  // A block without 3D members gets base height 0. This writes to the argument itself, so the
  // plug-in sees its third base coordinate changed.
  if (!has_3d) R8(args, 3) = 0;
  // The plug-in's text is UTF-8, while block names are passed to the drawing in code page 932.
  // PlaceBlock converts in the same way, and the two must agree for a name to be found again.
  const std::string name = platform::Utf8ToCp932(Str(args, 0));
  I4(args, 5) = doc->RegisterBlockFromSelection(name, R8(args, 1), R8(args, 2), R8(args, 3), has_3d ? 1 : 0) == 1;
  return ORV_OPTCMD_DONE;
}

// 407 and 416 of generation 3, 466 and 475 of generation 4: a reference to a
// defined block, expanded, one undo step, drawn; an empty or unknown name
// leaves Index as it was.
std::int32_t PlaceBlock(OptionCommandSession& session, OrvOptCmdArg* args, bool three_d) {
  // The count of numbers after the name also fixes where the index goes: argument 7 for the 2D
  // form with six values, argument 10 for the 3D form with nine.
  const int values = three_d ? 9 : 6;
  if (!Finite(args, 1, values)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const std::string name = platform::Utf8ToCp932(Str(args, 0));
  if (name.empty() || !doc->HasBlock(name)) return ORV_OPTCMD_DONE;
  const int index = three_d ? doc->AddBlockReferenceEx(name, R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4),
                                                       R8(args, 5), R8(args, 6), R8(args, 7), R8(args, 8),
                                                       R8(args, 9))
                            : doc->AddBlockReference(name, R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4),
                                                     R8(args, 5), R8(args, 6));
  if (index < 0) return ORV_OPTCMD_DONE;
  // The expansion is a second record beside the reference. Both are marked as created within the
  // one undo step, so they are undone together; a negative package means there is no expansion to
  // mark or draw.
  const int package = doc->ExpandBlockReference(index);
  doc->BeginUndoStep();
  doc->MarkPrimitiveCreated(index);
  if (package >= 0) doc->MarkPrimitiveCreated(package);
  command::CommandApp* app = command::TheCommandApp();
  // Either the reference or its expansion is drawn, not both. With the setting at 1 the reference
  // is drawn even when there is no expansion.
  const bool draw_reference = app && TheAppSettings()->BlockRect == 1;
  if (draw_reference) {
    doc->DrawPrimitive(index, 1);
  } else if (package >= 0) {
    doc->DrawPrimitive(package, 1);
  }
  doc->SetModifiedFlag(true);
  I4(args, values + 1) = index;
  return ORV_OPTCMD_DONE;
}
std::int32_t PlaceBlock2D(OptionCommandSession& session, OrvOptCmdArg* args) { return PlaceBlock(session, args, false); }
std::int32_t PlaceBlock3D(OptionCommandSession& session, OrvOptCmdArg* args) { return PlaceBlock(session, args, true); }

// --- Ray-trace windows.

// The command's current ray-trace view if it is still one of its drawing's,
// else the last ray-trace view of the drawing (which becomes current), else
// null.
RayTraceViewHandle CurrentRayTraceView(COptCommand& command, COrvaneDoc& doc) {
  OptionCommandRayTraceWindows* windows = TheOptionCommandRayTraceWindows();
  // The assignment inside the return also clears the stored handle, so no old view survives once
  // the window services are gone.
  if (!windows) return command.CurrentRayTraceView = nullptr;
  const std::vector<RayTraceViewHandle> views = windows->RayTraceViews(doc);
  // The stored handle is merely compared with the drawing's present views and not used before it
  // is found among them, since its frame may have been closed in the meantime.
  for (RayTraceViewHandle v : views)
    if (v == command.CurrentRayTraceView) return v;
  return command.CurrentRayTraceView = views.empty() ? nullptr : views.back();
}

// 409 (generation 2: 388). Action 0 opens a ray-trace frame on the drawing
// and makes its view current: Result 1, or 0 when none could be opened.
// Actions 1-5 work the current view: Result 1 when there is one.
std::int32_t RayTraceControl(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc || !ViewOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t action = I4(args, 0);
  // An unknown action leaves argument 1 as it was, whereas the known ones set it to 0 first.
  if (action < 0 || action > 5) return ORV_OPTCMD_DONE;
  I4(args, 1) = 0;
  COptCommand& command = CommandOf(session);
  OptionCommandRayTraceWindows* windows = TheOptionCommandRayTraceWindows();
  RayTraceViewHandle current = CurrentRayTraceView(command, *doc);
  if (action == 0) {
    if (!windows) return ORV_OPTCMD_DONE;
    RayTraceViewHandle opened = windows->OpenRayTraceFrame(*doc);
    if (!opened) return ORV_OPTCMD_DONE;
    command.CurrentRayTraceView = opened;
    I4(args, 1) = 1;
    return ORV_OPTCMD_DONE;
  }
  // Also covers missing window services: CurrentRayTraceView gives null without them, so the
  // switch below can use windows with no test of its own.
  if (!current) return ORV_OPTCMD_DONE;
  I4(args, 1) = 1;
  switch (action) {
    case 1: windows->StopRendering(current); break;
    case 2: windows->ResumeRendering(current); break;
    case 3:
      windows->CloseFrame(current);
      // The closed view is forgotten first, then the next one is chosen: with views A, B and C
      // open and B closed, C becomes current. With no view left the handle stays null.
      command.CurrentRayTraceView = nullptr;
      CurrentRayTraceView(command, *doc);
      break;
    case 5: windows->ActivateFrame(current); break;
    // Action 4 ends up here: it does nothing to the view, and the 1 already stored tells the
    // plug-in that there is one.
    default: break;
  }
  return ORV_OPTCMD_DONE;
}

// Only the text is folded to lower case, so the suffix must be given in lower case: "PHOTO.JPG"
// matches ".jpg", but a suffix ".JPG" would match nothing. A text shorter than the suffix answers
// false before the index could wrap below zero.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  for (std::size_t k = 0; k < s.size(); ++k) {
    const char c = text[text.size() - s.size() + k];
    // std::tolower is undefined for negative values other than EOF, and bytes of non-ASCII file
    // names can be negative as plain char, hence the cast.
    if (std::tolower(static_cast<unsigned char>(c)) != s[k]) return false;
  }
  return true;
}

// 410 (generation 2: 389): JPEG for ".jpg" and ".jpeg", else BMP.
std::int32_t SaveRayTracePicture(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 1) = 0;
  const std::string path = Str(args, 0);
  RayTraceViewHandle current = CurrentRayTraceView(CommandOf(session), *doc);
  OptionCommandRayTraceWindows* windows = TheOptionCommandRayTraceWindows();
  // Without a current view, window services or a path nothing is written, and the 0 set above is
  // the answer.
  if (!current || !windows || path.empty()) return ORV_OPTCMD_DONE;
  const bool jpeg = EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg");
  I4(args, 1) = windows->SavePicture(current, path, jpeg) ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

}  // namespace

// From here on come the externally visible names of the handlers above, which have internal
// linkage. They forward their arguments unchanged and add no checks, so a new precondition belongs
// in the handler.
std::int32_t Add3dLineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Add3DLine(session, args); }
std::int32_t Append3dLineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Append3DLine(session, args); }
std::int32_t Add3dPolylineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Add3DPolyline(session, args); }
// This and the next function are the two instances of one template; a change to ConvertWorkPlane
// affects both directions.
std::int32_t WorldToWorkPlaneEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ConvertWorkPlane<true>(session, args); }
std::int32_t WorkPlaneToWorldEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ConvertWorkPlane<false>(session, args); }
std::int32_t RayTraceViewControlEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return RayTraceControl(session, args); }
std::int32_t SaveRayTracePictureEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return SaveRayTracePicture(session, args); }
std::int32_t PolygonNormalEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PolygonNormal(session, args); }
std::int32_t WorkPlaneVectorEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return WorkPlaneVector(session, args); }
std::int32_t ProjectToViewEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ProjectToView(session, args); }
std::int32_t ClipPerspectiveSegmentEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ClipPerspectiveSegment(session, args); }
std::int32_t PerspectiveDivideEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PerspectiveDivide(session, args); }
std::int32_t PerspectiveOutCodeEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PerspectiveOutCode(session, args); }
std::int32_t RotatePointAboutAxisEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return RotatePointAboutAxis(session, args); }
std::int32_t Parallel3dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Parallel3D(session, args); }
std::int32_t PerpendicularFoot3dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PerpendicularFoot3D(session, args); }
std::int32_t Intersect3dLinesEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Intersect3D(session, args); }
std::int32_t NormalizeVectorEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Normalize3D(session, args); }
std::int32_t Dot3dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Dot3D(session, args); }
std::int32_t Cross3dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Cross3D(session, args); }
std::int32_t ProjectPointToPlaneEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ProjectToPlane(session, args); }
std::int32_t SetPlaneMatrixEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PlaneMatrix(session, args); }
std::int32_t TransformPointEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TransformByCurrent(session, args); }
std::int32_t Length3dEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return Length3D(session, args); }
std::int32_t ProjectBoxExtentEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ProjectBoxExtent(session, args); }
std::int32_t CameraServicesEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return CameraService(session, args); }
std::int32_t ViewOperationEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ViewOperation(session, args); }
std::int32_t WriteProfileDoubleEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return WriteProfileDouble(session, args); }
std::int32_t ReadProfileDoubleEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ReadProfileDouble(session, args); }
std::int32_t BlockFromSelectionEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return BlockFromSelection(session, args); }
// The 2D and 3D forms differ in their argument layout, so the two events can't be exchanged for
// one another.
std::int32_t PlaceBlockEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PlaceBlock2D(session, args); }
std::int32_t Place3dBlockEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PlaceBlock3D(session, args); }

namespace {
// Not owned: nothing here deletes the object. It is null until the setter is called, and the
// ray-trace handlers then answer with 0 for the known actions.
OptionCommandRayTraceWindows* g_ray_trace_windows = nullptr;
}
OptionCommandRayTraceWindows* TheOptionCommandRayTraceWindows() { return g_ray_trace_windows; }
// Keeps the bare pointer, so the object must outlive its registration; passing null withdraws it.
void SetOptionCommandRayTraceWindows(OptionCommandRayTraceWindows* windows) { g_ray_trace_windows = windows; }

}  // namespace command::optcmd
