/*
 * Holds the event table for plug-in interface generations 1 to 4, in which one dispid can mean
 * different events in different generations. A behaviour joins a handler to its argument types,
 * and a binding places a behaviour at a dispid for a set of generations. The first call of
 * GenerationLayoutEvents expands the bindings into named rows that last until the program ends.
 * The handlers defined here, for drawings, views and the record buffer, answer in place through
 * their arguments and return a status. Drawings and views are named to the plug-in by integer
 * identities, which are looked up and checked against the open windows before use.
 */
#include "commands/optcmd/optcmd_generation_layouts.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_3d_events.h"
#include "commands/optcmd/optcmd_3d_record_events.h"
#include "commands/optcmd/optcmd_generation3_events.h"
#include "commands/optcmd/optcmd_generation_events.h"
#include "commands/optcmd/optcmd_material_events.h"
#include "commands/optcmd/optcmd_pick_events.h"
#include "commands/optcmd/optcmd_primitive_exchange.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace command::optcmd {

using namespace event_access;

// Answers like an event with nothing behind it and leaves the arguments as they came, so a caller
// must go by the status and not by an output value.
std::int32_t NotServedYet(OptionCommandSession&, OrvOptCmdArg*) { return ORV_OPTCMD_NOTHING_BOUND; }

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

// Short forms of the SDK's argument type codes, to keep the lists further down readable.
constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;


// --- The open drawings and their views, by identity.

bool IsOpen(OptionCommandProgramWindows& windows, const COrvaneDoc* doc) {
  // A null document, as an identity lookup may give, counts as not open.
  if (!doc) return false;
  // The check compares addresses with the current list and does not read through doc, so callers
  // can make it before they dereference a looked-up pointer.
  const std::vector<COrvaneDoc*> open = windows.OpenDrawings();
  return std::find(open.begin(), open.end(), doc) != open.end();
}

// How many of `available` a list request for at most `wanted` lists: never
// more than asked, but the first one even when 0 or less is asked.
int Listed(int available, std::int32_t wanted) { return std::min(available, std::max<std::int32_t>(wanted, 1)); }

// The identities of the listed drawings are handed out in the program's
// order, so that later events of the run can name them.
std::int32_t ListDrawings(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Without the program's window services or a running command there is nothing to list; the
  // argument then keeps the plug-in's own value.
  OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
  if (!windows || !session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const std::vector<COrvaneDoc*> open = windows->OpenDrawings();
  // Argument 0 carries the wanted maximum in and the listed count out. With three drawings open, a
  // request for 10 lists 3, a request for 2 lists 2, and a request for 0 still lists 1; with none
  // open the answer is 0.
  const int n = Listed(static_cast<int>(open.size()), I4(args, 0));
  // Called for its effect: the returned identity is dropped here, and what goes back through the
  // arguments is the count alone.
  for (int i = 0; i < n; ++i) DrawingIdentity(open[static_cast<std::size_t>(i)]);
  I4(args, 0) = n;
  return ORV_OPTCMD_DONE;
}

// Argument 1 names the drawing by its identity; argument 0 is the wanted maximum on the way in and
// the listed count on the way out, under the same limits as for drawings.
std::int32_t ListDrawingViews(OptionCommandSession& session, OrvOptCmdArg* args) {
  OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
  if (!windows || !session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  COrvaneDoc* doc = DrawingOfIdentity(I4(args, 1));
  // A drawing that is unknown or closed is an ordinary answer of 0 views with status done, not a
  // refusal. The check must come before *doc is used below.
  if (!IsOpen(*windows, doc)) {
    I4(args, 0) = 0;
    return ORV_OPTCMD_DONE;
  }
  const std::vector<CommandView*> views = windows->DrawingViews(*doc);
  const int n = Listed(static_cast<int>(views.size()), I4(args, 0));
  // Views get their identities in the order of the program's list, so CloseWindow can later find
  // one by its number.
  for (int i = 0; i < n; ++i) ViewIdentity(views[static_cast<std::size_t>(i)]);
  I4(args, 0) = n;
  return ORV_OPTCMD_DONE;
}

// Gives the full number of open drawings. Unlike ListDrawings it ignores what argument 0 held
// before and hands out no identities.
std::int32_t CountDrawings(OptionCommandSession& session, OrvOptCmdArg* args) {
  OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
  if (!windows || !session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 0) = static_cast<std::int32_t>(windows->OpenDrawings().size());
  return ORV_OPTCMD_DONE;
}

// Argument 1 is the drawing's identity and argument 0 the answer. A plug-in can ask here first and
// then pass the count to ListDrawingViews as its maximum.
std::int32_t CountDrawingViews(OptionCommandSession& session, OrvOptCmdArg* args) {
  OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
  if (!windows || !session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  COrvaneDoc* doc = DrawingOfIdentity(I4(args, 1));
  // The conditional keeps *doc from being evaluated unless the drawing is open; an unknown
  // identity gives 0.
  I4(args, 0) = IsOpen(*windows, doc) ? static_cast<std::int32_t>(windows->DrawingViews(*doc).size()) : 0;
  return ORV_OPTCMD_DONE;
}

// Message number shown when a further window is requested while no view or no drawing is active.
constexpr int kCommandFailed = 61705;

// Accepts null, which is never a member, so the result of ViewOfIdentity can be passed straight
// in. As in IsOpen, the pointer is compared and not followed.
bool HasView(const std::vector<CommandView*>& views, const CommandView* view) {
  return view && std::find(views.begin(), views.end(), view) != views.end();
}

// A further window on the active drawing; the first view of the command's
// drawing that it brings becomes the command's view.
std::int32_t OpenFurtherWindow(OptionCommandSession& session, OrvOptCmdArg* args) {
  // The session must have a view bound as well as a drawing, because success replaces the
  // command's view.
  OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
  COrvaneDoc* doc = DrawingOf(session);
  if (!windows || !doc || !session.view_bound) return ORV_OPTCMD_NOTHING_BOUND;
  // The snapshot has to be taken before the window opens: the new view is recognised afterwards as
  // the one missing from this list.
  const std::vector<CommandView*> before = windows->DrawingViews(*doc);
  // The user is told by a message, while the plug-in still gets status done; the status therefore
  // does not prove that a window was opened.
  if (!windows->ActiveView() || !windows->ActiveDrawing()) {
    platform::ShowMessage(kCommandFailed);
    return ORV_OPTCMD_DONE;
  }
  // Exactly 1 in argument 0 passes true; every other value passes false. If no window opens, the
  // command keeps its present view.
  if (!windows->OpenFurtherWindow(I4(args, 0) == 1)) return ORV_OPTCMD_DONE;
  // The window opens on the active drawing, which need not be the command's. In that case the
  // command's drawing has gained no view, the loop finds nothing and the command's view stays as
  // it was.
  for (CommandView* view : windows->DrawingViews(*doc))
    if (!HasView(before, view)) {
      // One view is enough: the loop stops at the first new one, so any others that came with it
      // do not replace it again.
      CommandOf(session).SetView(view);
      break;
    }
  // Done is returned whether or not a new view was taken over.
  return ORV_OPTCMD_DONE;
}

// Closes one view of the command's drawing by its identity, once the
// plug-in's call has returned (the plug-in may be running in that view).
// By then the view or the drawing may have gone: their identities tell.
std::int32_t CloseWindow(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Needs the window services, the command's drawing and a bound view before it looks at the
  // argument.
  OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
  COrvaneDoc* doc = DrawingOf(session);
  if (!windows || !doc || !session.view_bound) return ORV_OPTCMD_NOTHING_BOUND;
  // Copied out now because the closing step runs after this call, when the argument array may no
  // longer be there to read.
  const std::int32_t view_handle = I4(args, 0);
  // A view of another drawing is refused, as is an identity that finds no view: HasView answers
  // false for null.
  if (!HasView(windows->DrawingViews(*doc), ViewOfIdentity(view_handle))) return ORV_OPTCMD_REFUSED;
  // The drawing is carried as an identity too. A raw pointer kept until the deferred step could
  // point to a drawing closed in the meantime.
  const std::int32_t drawing_handle = DrawingIdentity(doc);
  // Captures two integers by value and neither the session nor any pointer, so nothing it holds
  // can go stale. Everything else is looked up again when it runs.
  session.AfterOutermostCall([view_handle, drawing_handle] {
    OptionCommandProgramWindows* now = TheOptionCommandProgramWindows();
    COrvaneDoc* drawing = DrawingOfIdentity(drawing_handle);
    CommandView* view = ViewOfIdentity(view_handle);
    // The order of the tests matters: the drawing must be found open before its views are listed,
    // and the view must be among them before it is dereferenced. If one test fails, the request
    // lapses silently.
    if (now && drawing && IsOpen(*now, drawing) && HasView(now->DrawingViews(*drawing), view)) now->CloseView(*view);
  });
  // Done means that the closing is arranged; at this point the view is still open.
  return ORV_OPTCMD_DONE;
}

// --- The record buffer.

std::int32_t BufferSelectedRecords(OptionCommandSession& session, OrvOptCmdArg* args) {
  // CommandOf is used right after this, so a session without an owner has to leave here.
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  // Counts records, not primitives: a selected primitive of one record and another of four give 5.
  std::int32_t records = 0;
  // The walk goes from primitive to primitive, and the selected flag is read from the record at
  // each one's index. That flag decides for the whole span, so the flags of the records behind it
  // do not matter.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(buffer.data(), buffer.count()))
    if (buffer.data()[p.index].flag() & geometry::kFlagSelected) records += p.count;
  I4(args, 0) = records;
  return ORV_OPTCMD_DONE;
}

// The whole primitive (all its records) goes behind the buffer's records;
// the answer is the buffer's new record count, -1 when nothing was copied.
std::int32_t CopyPrimitiveToBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Set before any check, so that every early return, whatever its status, leaves -1 as the
  // answer.
  I4(args, 1) = -1;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t index = I4(args, 0);
  // The index comes from the plug-in and must be the head of a primitive in this drawing. The
  // check has to precede the pointer arithmetic and RecordStep, which takes its length from that
  // head record.
  if (!IsDrawingPrimitiveHead(*doc, index)) return ORV_OPTCMD_REFUSED;
  const PrimitiveRecord* head = doc->records() + index;
  const int n = geometry::RecordStep(*head);
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  // Room is requested for the primitive and 100 records more. If growing or appending fails, the
  // status is still done, so the plug-in must look for -1 in argument 1.
  if (!buffer.Grow(n + 100) || !buffer.Append(head, n)) return ORV_OPTCMD_DONE;
  // With 10 records in the buffer and a primitive of 3, the answer is 13, and the copy starts at
  // index 10.
  I4(args, 1) = buffer.count();
  return ORV_OPTCMD_DONE;
}

// --- The behaviours and where each generation binds them.

struct Behaviour {
  const char* name;  // the plug-in header's constant, without its prefix
  // Called with the session and the argument array; it reads each argument by position, so its
  // indexes must agree with the types listed here.
  EventHandler handler;
  // Number of leading entries of types in use; it is also the event's argument count.
  int count;
  // One type code per argument, in call order. Entries from count onward stay zero.
  std::int32_t types[kMaxEventArguments];
};

// Argument lists written out of runs of one type.
struct TypeRun {
  // One of the ORV_OPTCMD type codes.
  std::int32_t type;
  // How many arguments in a row have this type; 0 would add none.
  int n;
};
// Expands runs into a flat list: the runs {I4 x 2, R8 x 3} become I4, I4, R8, R8, R8 with count 5.
// The behaviours are constexpr, so a list longer than kMaxEventArguments stops the build instead
// of writing past the array.
constexpr Behaviour Make(const char* name, EventHandler handler, std::initializer_list<TypeRun> runs) {
  Behaviour b{name, handler, 0, {}};
  for (const TypeRun& run : runs)
    for (int k = 0; k < run.n; ++k) b.types[b.count++] = run.type;
  // By now count has been raised once per argument and equals the sum of the run lengths.
  return b;
}

// Helpers for runs of one type, so that a list reads in the order of the handler's arguments.
constexpr TypeRun I4s(int n) { return {kI4, n}; }
constexpr TypeRun R8s(int n) { return {kR8, n}; }
constexpr TypeRun Strs(int n) { return {kStr, n}; }
// Runs of length one. The I2 form serves a single list here, that of NEAREST_POINT_ON_PRIMITIVE,
// whose last argument is a 16-bit integer.
constexpr TypeRun kOneI2{kI2, 1}, kOneI4{kI4, 1}, kOneR8{kR8, 1}, kOneStr{kStr, 1};

// The material record's 44 parameters, the number first.
constexpr std::initializer_list<TypeRun> kMaterialList = {
    I4s(2), kOneStr, I4s(2), R8s(2), kOneI4, R8s(2), kOneI4, kOneR8, kOneI4, R8s(3), kOneI4, kOneStr,
    R8s(4), I4s(2), kOneStr, R8s(4), I4s(2), kOneStr, R8s(4), I4s(2), kOneStr, R8s(4), kOneI4};

// Drawings, views and the buffer copy (generations 1, 3 and 4 at 373-380).
constexpr Behaviour kBufferSelectedRecords = Make("BUFFER_SELECTED_RECORDS", BufferSelectedRecords, {kOneI4});
// One argument serves as both the limit and the answer, so the list has no separate output.
constexpr Behaviour kListDrawings = Make("LIST_DRAWINGS", ListDrawings, {kOneI4});
constexpr Behaviour kListDrawingViews = Make("LIST_DRAWING_VIEWS", ListDrawingViews, {I4s(2)});
constexpr Behaviour kCountDrawings = Make("COUNT_DRAWINGS", CountDrawings, {kOneI4});
constexpr Behaviour kCountDrawingViews = Make("COUNT_DRAWING_VIEWS", CountDrawingViews, {I4s(2)});
constexpr Behaviour kOpenFurtherWindow = Make("OPEN_FURTHER_WINDOW", OpenFurtherWindow, {kOneI4});
constexpr Behaviour kCloseWindow = Make("CLOSE_WINDOW", CloseWindow, {kOneI4});
// Argument 0 is the primitive's index in the drawing, argument 1 the new record count or -1.
constexpr Behaviour kCopyPrimitiveToBuffer = Make("COPY_PRIMITIVE_TO_BUFFER", CopyPrimitiveToBuffer, {I4s(2)});

// Generation 2's own behaviours.
constexpr Behaviour kRecordAvailability = Make("RECORD_AVAILABILITY", RecordAvailabilityEvent, {I4s(2)});
// Eleven arguments: 0 to 3 are the source and the three use flags, 4 to 6 the point, 7 the matched
// point, 8 and 9 the range, 10 the result. POINT_SEARCH must keep the same list, since both
// handlers pass their arguments to one shared search.
constexpr Behaviour kPointSearchInRecords = Make("POINT_SEARCH_IN_RECORDS", PointSearchInRecordsEvent, {I4s(4), R8s(3), I4s(4)});

// Generation 3's 382-418 (403, the service dispatcher, has its own rows).
constexpr Behaviour kNearestPointOnPrimitive =
    Make("NEAREST_POINT_ON_PRIMITIVE", NearestPointOnPrimitiveEvent, {I4s(2), R8s(5), kOneI2});
constexpr Behaviour kHitTestPrimitive = Make("HIT_TEST_PRIMITIVE", HitTestPrimitiveEvent, {kOneI4, R8s(3), I4s(4)});
// Argument 0 is the version to store; argument 1 is set to 1 on success.
constexpr Behaviour kSetInterfaceVersion = Make("SET_INTERFACE_VERSION", SetInterfaceVersionEvent, {I4s(2)});
constexpr Behaviour kClipSegment = Make("CLIP_SEGMENT", ClipSegmentEvent, {R8s(4), kOneI4});
constexpr Behaviour kMoveRecords = Make("MOVE_RECORDS", MoveRecordsEvent, {I4s(2), R8s(3)});
constexpr Behaviour kScaleRecords = Make("SCALE_RECORDS", ScaleRecordsEvent, {I4s(2), R8s(6), kOneI4});
constexpr Behaviour kScaleBufferRecords = Make("SCALE_BUFFER_RECORDS", ScaleBufferRecordsEvent, {I4s(2), R8s(6), kOneI4});
// Two vectors of two doubles, then the result in argument 4: (1, 2) and (3, 4) give 11 here, and
// -2 in the cross product below.
constexpr Behaviour kDot2d = Make("DOT_2D", Dot2dEvent, {R8s(5)});
constexpr Behaviour kCross2d = Make("CROSS_2D", Cross2dEvent, {R8s(5)});
// Arguments 0 and 1 are the vector and 2 the length, so (3, 4) gives 5.
constexpr Behaviour kLength2d = Make("LENGTH_2D", Length2dEvent, {R8s(3)});
constexpr Behaviour kWriteProfileDouble = Make("WRITE_PROFILE_DOUBLE", WriteProfileDoubleEvent, {Strs(2), kOneR8});
constexpr Behaviour kReadProfileDouble = Make("READ_PROFILE_DOUBLE", ReadProfileDoubleEvent, {Strs(2), R8s(2)});
constexpr Behaviour kPrimitiveAbsent = Make("PRIMITIVE_ABSENT", PrimitiveAbsentEvent, {I4s(2)});
constexpr Behaviour kPrimitiveSelected = Make("PRIMITIVE_SELECTED", PrimitiveSelectedEvent, {I4s(2)});
constexpr Behaviour kBufferRecordCount = Make("BUFFER_RECORD_COUNT", BufferRecordCountEvent, {I4s(2)});
constexpr Behaviour kPointSearch = Make("POINT_SEARCH", PointSearchEvent, {I4s(4), R8s(3), I4s(4)});
// Source, start, end and result. The end index itself is searched too, and an end of 0 or less
// means up to the last used record.
constexpr Behaviour kFirstSelected = Make("FIRST_SELECTED", FirstSelectedEvent, {I4s(4)});
constexpr Behaviour kPickPrimitive = Make("PICK_PRIMITIVE", PickPrimitiveEvent, {I4s(2), R8s(2), I4s(7)});
constexpr Behaviour kLastPointInput = Make("LAST_POINT_INPUT", LastPointInputEvent, {R8s(9)});
constexpr Behaviour kViewOperation = Make("VIEW_OPERATION", ViewOperationEvent, {kOneI4});
constexpr Behaviour kPrintHeaderFooter =
    Make("PRINT_HEADER_FOOTER", PrintHeaderFooterEvent, {I4s(2), kOneStr, kOneI4, kOneStr, I4s(2), kOneR8});
constexpr Behaviour kTextOutline = Make("TEXT_OUTLINE", TextOutlineEvent, {kOneI4, R8s(8)});
constexpr Behaviour kBlockDefinition = Make("BLOCK_DEFINITION", BlockDefinitionEvent, {I4s(2), kOneStr, R8s(6)});
constexpr Behaviour kBlockFromSelection = Make("BLOCK_FROM_SELECTION", BlockFromSelectionEvent, {kOneStr, R8s(3), I4s(2)});
constexpr Behaviour kPlaceBlock = Make("PLACE_BLOCK", PlaceBlockEvent, {kOneStr, R8s(6), kOneI4});
// The longest list here, with 37 + 18 + 4 = 59 arguments; kMaxEventArguments cannot go below that.
constexpr Behaviour kPrimitiveExchange = Make("PRIMITIVE_EXCHANGE", ExchangePrimitive, {I4s(37), R8s(18), Strs(4)});
constexpr Behaviour kAddEllipse = Make("ADD_ELLIPSE", AddEllipseEvent, {kOneI4, R8s(7), kOneI4});
constexpr Behaviour kAddEllipticArc = Make("ADD_ELLIPTIC_ARC", AddEllipticArcEvent, {kOneI4, R8s(9), kOneI4});
constexpr Behaviour kAddSymbolReference =
    Make("ADD_SYMBOL_REFERENCE", AddSymbolReferenceEvent, {kOneI4, kOneStr, I4s(3), R8s(9), kOneI4});
// Same argument list as ADD_SYMBOL_REFERENCE. The image form below differs, with one integer more
// and three doubles fewer.
constexpr Behaviour kAddOverlayReference =
    Make("ADD_OVERLAY_REFERENCE", AddOverlayReferenceEvent, {kOneI4, kOneStr, I4s(3), R8s(9), kOneI4});
constexpr Behaviour kAddImageReference =
    Make("ADD_IMAGE_REFERENCE", AddImageReferenceEvent, {kOneI4, kOneStr, I4s(4), R8s(6), kOneI4});
// 41 arguments in six runs. A change to one run shifts the index of everything behind it, so the
// handler has to change with it.
constexpr Behaviour kAddDimension =
    Make("ADD_DIMENSION", AddDimensionEvent, {I4s(10), R8s(26), kOneI4, kOneR8, kOneStr, I4s(2)});
constexpr Behaviour kAddLeader = Make("ADD_LEADER", AddLeaderEvent, {I4s(6), R8s(10), kOneI4, kOneStr, I4s(2)});
constexpr Behaviour kPlace3dBlock = Make("PLACE_3D_BLOCK", Place3dBlockEvent, {kOneStr, R8s(9), kOneI4});
// Bound four times below, twice of them in generation 4 (414 and 476); this is the behaviour that
// makes the "_AT" suffix necessary.
constexpr Behaviour kWorkPlaneVector = Make("WORK_PLANE_VECTOR", WorkPlaneVectorEvent, {I4s(2), R8s(3)});
constexpr Behaviour kResolveFont = Make("RESOLVE_FONT", ResolveFontEvent, {I4s(3), Strs(2), kOneI4});

// The 3D events of generation 2, at 403-461 in generation 4, and 477, 478.
constexpr Behaviour kAdd3dLine = Make("ADD_3D_LINE", Add3dLineEvent, {R8s(6), kOneI4});
constexpr Behaviour kAppend3dLine = Make("APPEND_3D_LINE", Append3dLineEvent, {R8s(6), kOneI4});
constexpr Behaviour kAdd3dPolyline = Make("ADD_3D_POLYLINE", Add3dPolylineEvent, {I4s(4)});
constexpr Behaviour kWorldToWorkPlane = Make("WORLD_TO_WORK_PLANE", WorldToWorkPlaneEvent, {R8s(6), kOneI4});
constexpr Behaviour kWorkPlaneToWorld = Make("WORK_PLANE_TO_WORLD", WorkPlaneToWorldEvent, {R8s(6), kOneI4});
constexpr Behaviour kTidyBuffer = Make("TIDY_BUFFER", TidyBufferEvent, {kOneI4});
constexpr Behaviour kRayTraceViewControl = Make("RAY_TRACE_VIEW_CONTROL", RayTraceViewControlEvent, {I4s(2)});
constexpr Behaviour kSaveRayTracePicture = Make("SAVE_RAY_TRACE_PICTURE", SaveRayTracePictureEvent, {kOneStr, kOneI4});
constexpr Behaviour kTidyDragImage = Make("TIDY_DRAG_IMAGE", TidyDragImageEvent, {kOneI4});
constexpr Behaviour kPolygonNormal = Make("POLYGON_NORMAL", PolygonNormalEvent, {kOneI4, R8s(3)});
constexpr Behaviour kReversePoints = Make("REVERSE_POINTS", ReversePointsEvent, {I4s(2)});
constexpr Behaviour kProjectToView = Make("PROJECT_TO_VIEW", ProjectToViewEvent, {R8s(6)});
constexpr Behaviour kClipPerspectiveSegment = Make("CLIP_PERSPECTIVE_SEGMENT", ClipPerspectiveSegmentEvent, {R8s(6), kOneI4});
constexpr Behaviour kPerspectiveDivide = Make("PERSPECTIVE_DIVIDE", PerspectiveDivideEvent, {R8s(3)});
constexpr Behaviour kPerspectiveOutCode = Make("PERSPECTIVE_OUT_CODE", PerspectiveOutCodeEvent, {R8s(3), kOneI4});
// The rotations named for a primitive take one leading integer, those named for records take two;
// the six doubles that follow are the same in all of them.
constexpr Behaviour kRotatePrimitiveX = Make("ROTATE_PRIMITIVE_X", RotatePrimitiveXEvent, {kOneI4, R8s(6)});
constexpr Behaviour kRotatePrimitiveY = Make("ROTATE_PRIMITIVE_Y", RotatePrimitiveYEvent, {kOneI4, R8s(6)});
constexpr Behaviour kRotatePrimitiveZ = Make("ROTATE_PRIMITIVE_Z", RotatePrimitiveZEvent, {kOneI4, R8s(6)});
constexpr Behaviour kRotateBufferPrimitiveX = Make("ROTATE_BUFFER_PRIMITIVE_X", RotateBufferPrimitiveXEvent, {kOneI4, R8s(6)});
constexpr Behaviour kRotateBufferPrimitiveY = Make("ROTATE_BUFFER_PRIMITIVE_Y", RotateBufferPrimitiveYEvent, {kOneI4, R8s(6)});
constexpr Behaviour kRotateBufferPrimitiveZ = Make("ROTATE_BUFFER_PRIMITIVE_Z", RotateBufferPrimitiveZEvent, {kOneI4, R8s(6)});
constexpr Behaviour kRotateRecordsX = Make("ROTATE_RECORDS_X", RotateRecordsXEvent, {I4s(2), R8s(6)});
constexpr Behaviour kRotateRecordsY = Make("ROTATE_RECORDS_Y", RotateRecordsYEvent, {I4s(2), R8s(6)});
constexpr Behaviour kRotateRecordsZ = Make("ROTATE_RECORDS_Z", RotateRecordsZEvent, {I4s(2), R8s(6)});
constexpr Behaviour kRotateBufferRecordsX = Make("ROTATE_BUFFER_RECORDS_X", RotateBufferRecordsXEvent, {I4s(2), R8s(6)});
constexpr Behaviour kRotateBufferRecordsY = Make("ROTATE_BUFFER_RECORDS_Y", RotateBufferRecordsYEvent, {I4s(2), R8s(6)});
constexpr Behaviour kRotateBufferRecordsZ = Make("ROTATE_BUFFER_RECORDS_Z", RotateBufferRecordsZEvent, {I4s(2), R8s(6)});
constexpr Behaviour kRotatePointAboutAxis = Make("ROTATE_POINT_ABOUT_AXIS", RotatePointAboutAxisEvent, {R8s(10)});
constexpr Behaviour kParallel3d = Make("PARALLEL_3D", Parallel3dEvent, {R8s(12), kOneI4});
constexpr Behaviour kPerpendicularFoot3d = Make("PERPENDICULAR_FOOT_3D", PerpendicularFoot3dEvent, {R8s(12), kOneI4});
constexpr Behaviour kIntersect3dLines = Make("INTERSECT_3D_LINES", Intersect3dLinesEvent, {R8s(15), kOneI4});
constexpr Behaviour kNormalizeVector = Make("NORMALIZE_VECTOR", NormalizeVectorEvent, {R8s(3)});
constexpr Behaviour kDot3d = Make("DOT_3D", Dot3dEvent, {R8s(7)});
constexpr Behaviour kCross3d = Make("CROSS_3D", Cross3dEvent, {R8s(10)});
constexpr Behaviour kCompoundHas2d = Make("COMPOUND_HAS_2D", CompoundDimensionsEvent, {I4s(2)});
constexpr Behaviour kCompoundHas3d = Make("COMPOUND_HAS_3D", IsCompound2dEvent, {I4s(2)});
constexpr Behaviour kCompoundHasBoth = Make("COMPOUND_HAS_BOTH", IsCompound3dEvent, {I4s(2)});
constexpr Behaviour kProjectPointToPlane = Make("PROJECT_POINT_TO_PLANE", ProjectPointToPlaneEvent, {R8s(9), kOneI4});
constexpr Behaviour kSetPlaneMatrix = Make("SET_PLANE_MATRIX", SetPlaneMatrixEvent, {R8s(6), kOneI4});
constexpr Behaviour kTransformPoint = Make("TRANSFORM_POINT", TransformPointEvent, {R8s(3), kOneI4});
constexpr Behaviour kLength3d = Make("LENGTH_3D", Length3dEvent, {R8s(4)});
constexpr Behaviour kIs2dKind = Make("IS_2D_KIND", Is2dKindEvent, {I4s(2)});
constexpr Behaviour kIs3dKind = Make("IS_3D_KIND", Is3dKindEvent, {I4s(2)});
constexpr Behaviour kDrawingRecordCount = Make("DRAWING_RECORD_COUNT", DrawingRecordCountEvent, {I4s(2)});
constexpr Behaviour kPolylineNormal = Make("POLYLINE_NORMAL", PolylineNormalEvent, {I4s(2), R8s(3)});
constexpr Behaviour kReversePolyline = Make("REVERSE_POLYLINE", ReversePolylineEvent, {I4s(2)});
constexpr Behaviour kPolylineHasArcs = Make("POLYLINE_HAS_ARCS", PolylineHasArcsEvent, {I4s(3)});
constexpr Behaviour kExpandPolylineArcs = Make("EXPAND_POLYLINE_ARCS", ExpandPolylineArcsEvent, {I4s(4)});
constexpr Behaviour kEllipseToPolyline = Make("ELLIPSE_TO_POLYLINE", EllipseToPolylineEvent, {I4s(4)});
constexpr Behaviour kArcToPolyline = Make("ARC_TO_POLYLINE", ArcToPolylineEvent, {I4s(4)});
constexpr Behaviour kExtrudePolygon = Make("EXTRUDE_POLYGON", ExtrudePolygonEvent, {I4s(4)});
constexpr Behaviour kConvertToPolyline = Make("CONVERT_TO_POLYLINE", ConvertToPolylineEvent, {I4s(4)});
constexpr Behaviour kTransformSelected = Make("TRANSFORM_SELECTED", TransformSelectedEvent, {I4s(2), R8s(6), kOneI4});
constexpr Behaviour kExtrudeEdges = Make("EXTRUDE_EDGES", ExtrudeEdgesEvent, {I4s(3), R8s(3), I4s(3)});
constexpr Behaviour kMakeSideFace = Make("MAKE_SIDE_FACE", MakeSideFaceEvent, {R8s(6), I4s(2)});
// Reading and writing share one list, so a material fetched with one event has the argument layout
// that the other expects.
constexpr Behaviour kGetMaterial = Make("GET_MATERIAL", GetMaterialEvent, kMaterialList);
constexpr Behaviour kSetMaterial = Make("SET_MATERIAL", SetMaterialEvent, kMaterialList);
constexpr Behaviour kFreeMaterial = Make("FREE_MATERIAL", FreeMaterialEvent, {I4s(2)});
constexpr Behaviour kProjectBoxExtent = Make("PROJECT_BOX_EXTENT", ProjectBoxExtentEvent, {R8s(12)});
constexpr Behaviour kCameraServices = Make("CAMERA_SERVICES", CameraServicesEvent, {I4s(2), R8s(6), kOneI4});

// Bit g stands for generation g, so bit 0 stays free: G(1) is 2, G(3) is 8 and G(4) is 16.
constexpr unsigned G(int g) { return 1u << g; }
// Sets are joined bits: kG134 is 2 + 8 + 16 = 26 and kG34 is 8 + 16 = 24.
constexpr unsigned kG134 = G(1) | G(3) | G(4), kG34 = G(3) | G(4);

struct Binding {
  // Unique only together with a generation: 403 is ADD_3D_LINE in generation 4 but a buffer
  // rotation in generation 2.
  std::int32_t dispid;
  // A set of G() bits. It needs at least one of them, because BuildRows searches for the lowest.
  unsigned generations;
  // Points to one of the constants above. The address is the behaviour's identity when names are
  // given out, so two bindings of one event must point to the same constant.
  const Behaviour* behaviour;
};

// A behaviour's first binding gives its plug-in header name; later ones add
// the suffix of their first generation ("_GEN2").
const Binding kBindings[] = {
    {373, kG134, &kBufferSelectedRecords}, {374, kG134, &kListDrawings},
    {375, kG134, &kListDrawingViews},      {376, kG134, &kCountDrawings},
    {377, kG134, &kCountDrawingViews},     {378, kG134, &kOpenFurtherWindow},
    {379, kG134, &kCloseWindow},           {380, kG134, &kCopyPrimitiveToBuffer},

    {382, kG34, &kNearestPointOnPrimitive}, {383, kG34, &kHitTestPrimitive},
    {384, kG34, &kSetInterfaceVersion},     {385, kG34, &kClipSegment},
    {386, kG34, &kMoveRecords},             {387, kG34, &kScaleRecords},
    {388, kG34, &kScaleBufferRecords},      {389, kG34, &kDot2d},
    {390, kG34, &kCross2d},                 {391, kG34, &kLength2d},
    {392, kG34, &kWriteProfileDouble},      {393, kG34, &kReadProfileDouble},
    {394, kG34, &kPrimitiveAbsent},         {395, kG34, &kPrimitiveSelected},
    {396, kG34, &kBufferRecordCount},       {397, kG34, &kPointSearch},
    {398, kG34, &kFirstSelected},           {399, kG34, &kPickPrimitive},
    {400, kG34, &kLastPointInput},          {401, kG34, &kViewOperation},
    {402, kG34, &kPrintHeaderFooter},
    {404, G(3), &kTextOutline},             {405, G(3), &kBlockDefinition},
    {406, G(3), &kBlockFromSelection},      {407, G(3), &kPlaceBlock},
    {408, G(3), &kPrimitiveExchange},       {409, G(3), &kAddEllipse},
    {410, G(3), &kAddEllipticArc},          {411, G(3), &kAddSymbolReference},
    {412, G(3), &kAddOverlayReference},     {413, G(3), &kAddImageReference},
    {414, G(3), &kAddDimension},            {415, G(3), &kAddLeader},
    {416, G(3), &kPlace3dBlock},            {417, G(3), &kWorkPlaneVector},
    {418, G(3), &kResolveFont},

    {403, G(4), &kAdd3dLine},               {404, G(4), &kAppend3dLine},
    {405, G(4), &kAdd3dPolyline},           {406, G(4), &kWorldToWorkPlane},
    {407, G(4), &kWorkPlaneToWorld},        {408, G(4), &kTidyBuffer},
    {409, G(4), &kRayTraceViewControl},     {410, G(4), &kSaveRayTracePicture},
    {411, G(4), &kTidyDragImage},           {412, G(4), &kPolygonNormal},
    {413, G(4), &kReversePoints},           {414, G(4), &kWorkPlaneVector},
    {415, G(4), &kProjectToView},           {416, G(4), &kClipPerspectiveSegment},
    {417, G(4), &kPerspectiveDivide},       {418, G(4), &kPerspectiveOutCode},
    {419, G(4), &kRotatePrimitiveX},        {420, G(4), &kRotatePrimitiveY},
    {421, G(4), &kRotatePrimitiveZ},        {422, G(4), &kRotateBufferPrimitiveX},
    {423, G(4), &kRotateBufferPrimitiveY},  {424, G(4), &kRotateBufferPrimitiveZ},
    {425, G(4), &kRotateRecordsX},          {426, G(4), &kRotateRecordsY},
    {427, G(4), &kRotateRecordsZ},          {428, G(4), &kRotateBufferRecordsX},
    {429, G(4), &kRotateBufferRecordsY},    {430, G(4), &kRotateBufferRecordsZ},
    {431, G(4), &kRotatePointAboutAxis},    {432, G(4), &kParallel3d},
    {433, G(4), &kPerpendicularFoot3d},     {434, G(4), &kIntersect3dLines},
    {435, G(4), &kNormalizeVector},         {436, G(4), &kDot3d},
    {437, G(4), &kCross3d},                 {438, G(4), &kCompoundHas2d},
    {439, G(4), &kCompoundHas3d},           {440, G(4), &kCompoundHasBoth},
    {441, G(4), &kProjectPointToPlane},     {442, G(4), &kSetPlaneMatrix},
    {443, G(4), &kTransformPoint},          {444, G(4), &kLength3d},
    {445, G(4), &kIs2dKind},                {446, G(4), &kIs3dKind},
    {447, G(4), &kDrawingRecordCount},      {448, G(4), &kPolylineNormal},
    {449, G(4), &kReversePolyline},         {450, G(4), &kPolylineHasArcs},
    {451, G(4), &kExpandPolylineArcs},      {452, G(4), &kEllipseToPolyline},
    {453, G(4), &kArcToPolyline},           {454, G(4), &kExtrudePolygon},
    {455, G(4), &kConvertToPolyline},       {456, G(4), &kTransformSelected},
    {457, G(4), &kExtrudeEdges},            {458, G(4), &kMakeSideFace},
    {459, G(4), &kGetMaterial},             {460, G(4), &kSetMaterial},
    {461, G(4), &kFreeMaterial},
    {463, G(4), &kTextOutline},             {464, G(4), &kBlockDefinition},
    {465, G(4), &kBlockFromSelection},      {466, G(4), &kPlaceBlock},
    {467, G(4), &kPrimitiveExchange},       {468, G(4), &kAddEllipse},
    {469, G(4), &kAddEllipticArc},          {470, G(4), &kAddSymbolReference},
    {471, G(4), &kAddOverlayReference},     {472, G(4), &kAddImageReference},
    {473, G(4), &kAddDimension},            {474, G(4), &kAddLeader},
    {475, G(4), &kPlace3dBlock},            {476, G(4), &kWorkPlaneVector},
    {477, G(4), &kProjectBoxExtent},        {478, G(4), &kCameraServices},
    {479, G(4), &kResolveFont},

    {373, G(2), &kNearestPointOnPrimitive}, {374, G(2), &kAdd3dLine},
    {375, G(2), &kAppend3dLine},            {376, G(2), &kHitTestPrimitive},
    {377, G(2), &kBufferSelectedRecords},   {378, G(2), &kListDrawings},
    {379, G(2), &kListDrawingViews},        {380, G(2), &kCountDrawings},
    {381, G(2), &kCountDrawingViews},       {382, G(2), &kOpenFurtherWindow},
    {383, G(2), &kCloseWindow},             {384, G(2), &kAdd3dPolyline},
    {385, G(2), &kWorldToWorkPlane},        {386, G(2), &kWorkPlaneToWorld},
    {387, G(2), &kTidyBuffer},              {388, G(2), &kRayTraceViewControl},
    {389, G(2), &kSaveRayTracePicture},     {390, G(2), &kTidyDragImage},
    {391, G(2), &kPolygonNormal},           {392, G(2), &kReversePoints},
    {393, G(2), &kWorkPlaneVector},         {394, G(2), &kRecordAvailability},
    {395, G(2), &kProjectToView},           {396, G(2), &kClipPerspectiveSegment},
    {397, G(2), &kClipSegment},             {398, G(2), &kPerspectiveDivide},
    {399, G(2), &kPerspectiveOutCode},      {400, G(2), &kRotatePrimitiveX},
    {401, G(2), &kRotatePrimitiveY},        {402, G(2), &kRotatePrimitiveZ},
    {403, G(2), &kRotateBufferPrimitiveX},  {404, G(2), &kRotateBufferPrimitiveY},
    {405, G(2), &kRotateBufferPrimitiveZ},  {406, G(2), &kMoveRecords},
    {407, G(2), &kScaleRecords},            {408, G(2), &kRotateRecordsX},
    {409, G(2), &kRotateRecordsY},          {410, G(2), &kRotateRecordsZ},
    {411, G(2), &kScaleBufferRecords},      {412, G(2), &kRotateBufferRecordsX},
    {413, G(2), &kRotateBufferRecordsY},    {414, G(2), &kRotateBufferRecordsZ},
    {415, G(2), &kRotatePointAboutAxis},    {416, G(2), &kParallel3d},
    {417, G(2), &kPerpendicularFoot3d},     {418, G(2), &kIntersect3dLines},
    {419, G(2), &kNormalizeVector},         {420, G(2), &kDot2d},
    {421, G(2), &kDot3d},                   {422, G(2), &kCross2d},
    {423, G(2), &kCross3d},                 {424, G(2), &kCompoundHas2d},
    {425, G(2), &kCompoundHas3d},           {426, G(2), &kCompoundHasBoth},
    {427, G(2), &kProjectPointToPlane},     {428, G(2), &kSetPlaneMatrix},
    {429, G(2), &kTransformPoint},          {430, G(2), &kLength2d},
    {431, G(2), &kLength3d},                {432, G(2), &kIs2dKind},
    {433, G(2), &kIs3dKind},                {434, G(2), &kWriteProfileDouble},
    {435, G(2), &kReadProfileDouble},       {436, G(2), &kPrimitiveAbsent},
    {437, G(2), &kPrimitiveSelected},       {438, G(2), &kDrawingRecordCount},
    {439, G(2), &kBufferRecordCount},       {440, G(2), &kCopyPrimitiveToBuffer},
    {441, G(2), &kPointSearchInRecords},    {443, G(2), &kFirstSelected},
    {444, G(2), &kPolylineNormal},          {445, G(2), &kReversePolyline},
    {446, G(2), &kPolylineHasArcs},         {447, G(2), &kExpandPolylineArcs},
    {448, G(2), &kEllipseToPolyline},       {449, G(2), &kArcToPolyline},
    {450, G(2), &kExtrudePolygon},          {451, G(2), &kConvertToPolyline},
    {452, G(2), &kTransformSelected},       {453, G(2), &kPickPrimitive},
    {454, G(2), &kExtrudeEdges},            {455, G(2), &kMakeSideFace},
    {456, G(2), &kLastPointInput},          {457, G(2), &kViewOperation},
    {458, G(2), &kGetMaterial},             {459, G(2), &kSetMaterial},
    {460, G(2), &kFreeMaterial},
};

// Turns each binding into a row, in table order. It is meant to run once: names is static, so a
// second run would still find the first run's names there and add "_AT" to suffixed names that had
// none before.
std::vector<EventRow> BuildRows() {
  static std::deque<std::string> names;  // the rows point into these
  // Behaviours that already have their plain name, compared by address.
  std::vector<const Behaviour*> named;
  std::vector<EventRow> rows;
  // Table order decides the names. Moving a generation 2 row ahead of the others would give it the
  // plain name and push a suffix onto the later binding.
  for (const Binding& b : kBindings) {
    std::string name = std::string("ORV_OPTCMD_EVENT_") + b.behaviour->name;
    // A repeated behaviour needs a new name. NEAREST_POINT_ON_PRIMITIVE gets its plain name at
    // 382, so the generation 2 row at 373 becomes NEAREST_POINT_ON_PRIMITIVE_GEN2.
    if (std::find(named.begin(), named.end(), b.behaviour) != named.end()) {
      // Finds the lowest generation in the set, counting up from 1; for kG34 it stops at 3.
      int first = 1;
      while (!(b.generations & G(first))) ++first;
      // For WORK_PLANE_VECTOR the row at 417 has the plain name and 414 takes "_GEN4". The row at
      // 476 arrives at "_GEN4" again and ends as "_GEN4_AT476".
      name += "_GEN" + std::to_string(first);
      // A generation binding one behaviour twice names the later one by its dispid.
      if (std::find(names.begin(), names.end(), name) != names.end()) name += "_AT" + std::to_string(b.dispid);
    } else {
      named.push_back(b.behaviour);
    }
    // A deque leaves its elements in place when it grows at the end. In a vector, growth could
    // move the strings and leave the c_str() pointers of earlier rows dangling, above all for
    // short strings stored inside the object.
    names.push_back(std::move(name));
    // The name pointer is taken from the stored string, not from the local one, which has been
    // moved from. The empty braces zero the whole type array.
    EventRow row{b.dispid, b.generations, names.back().c_str(), b.behaviour->handler, b.behaviour->count, {}};
    // Copies just the used types; the rest of the row's array keeps its zeros.
    std::copy(b.behaviour->types, b.behaviour->types + b.behaviour->count, row.types);
    rows.push_back(row);
  }
  // Rows keep the order of the bindings and are not sorted by dispid, so a lookup must compare
  // both the dispid and the generation bit.
  return rows;
}

}  // namespace

// The returned span owns nothing. It stays valid because the vector behind it is static and is not
// changed after it has been built.
std::span<const EventRow> GenerationLayoutEvents() {
  // Built on the first call; the language runs this initialisation once even when several threads
  // arrive together, which also keeps BuildRows to its single run.
  static const std::vector<EventRow> rows = BuildRows();
  return rows;
}

}  // namespace command::optcmd
