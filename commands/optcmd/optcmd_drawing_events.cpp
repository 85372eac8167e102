/*
 * Answers plug-in events that read or change the drawing, the command's record buffer and point
 * list, the view, the program's settings and its profile. A handler reaches its target through the
 * session or the application, checks the arguments it depends on, and writes results back through
 * the argument pointers. Primitive indices given by the plug-in go through PrimitiveAt, which
 * hands out a pointer only for the first record of a primitive. The linked additions to the
 * drawing take a mark, add, and then keep or take back the new records in Linked. The two row
 * tables at the end bind event numbers to handlers and to the argument types that the accessors
 * assume.
 */
#include "commands/optcmd/optcmd_drawing_events.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_argument_list.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/dialogs/record_dump_dialog.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

// The accessors cast args[i].value without looking at its type and return a reference, so an
// assignment writes straight through the argument's pointer. Index and type must therefore match
// the handler's row: event 261 lists kI4, kR8, kR8, kI2, which is why its answer is I2(args, 3).
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }

// Dereferences session.owner without a test, so it needs a session whose owner is set.
COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
// Folds "no document bound" and "the command has no document" into one null, so callers need a
// single test.
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? CommandOf(session).document() : nullptr;
}
AppSettings* Settings() {
  return TheAppSettings();
}

// A primitive of the drawing (`buffer` false) or the record buffer: its
// first record and the records readable from it, or null for an index that
// names no primitive there.
struct Primitive {
  PrimitiveRecord* head = nullptr;
  // Counted from head to the end of the used records, not to the end of the primitive: in a store
  // of 10 records, index 7 gives 3.
  int available = 0;
};
// The pointer leads into the live record array, so use it within the handler and do not hold it
// across a call that may add records or compact them.
Primitive PrimitiveAt(OptionCommandSession& session, bool buffer, std::int32_t index) {
  if (buffer) {
    // This branch does not look at the document, which lets the buffer events work while no
    // drawing is bound.
    RecordStore& store = CommandOf(session).CommandRecordBuffer;
    if (!IsPrimitiveHead(store, index)) return {};
    return {store.data() + index, store.count() - index};
  }
  COrvaneDoc* doc = DrawingOf(session);
  // An unbound drawing and a bad index both come back as an empty Primitive. Handlers for the
  // drawing test DrawingOf first, so that they can answer the one as nothing bound and the other
  // as refused.
  if (!doc || !IsDrawingPrimitiveHead(*doc, index)) return {};
  return {doc->records() + index, doc->used_count() - index};
}

// Declares `doc` in the scope of the handler and may return from it, so it belongs at the top of
// the body as a statement of its own, never as the single statement under an if. It expects the
// parameter to be called `session`.
#define ORV_DRAWING_OR_UNBOUND          \
  COrvaneDoc* doc = DrawingOf(session); \
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND
// Works like the macro above but declares `settings`, and needs no session, so the switch events
// answer without a drawing.
#define ORV_SETTINGS_OR_UNBOUND         \
  AppSettings* settings = Settings();   \
  if (!settings) return ORV_OPTCMD_NOTHING_BOUND

// 257-260: area or length; -1 and the refused status for an index that
// names no primitive.
template <bool kBuffer, bool kArea>
std::int32_t Measure(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!kBuffer && !DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  const Primitive p = PrimitiveAt(session, kBuffer, I4(args, 0));
  if (!p.head) {
    R8(args, 1) = -1;
    return ORV_OPTCMD_REFUSED;
  }
  // The result of the measuring call is not looked at. A primitive for which it writes no value is
  // therefore reported as 0 with the done status, which keeps it apart from the -1 of a bad index.
  double value = 0;
  if (kArea) document::GetRecordArea(p.head, p.available, &value);
  else document::GetRecordLength(p.head, p.available, &value);
  R8(args, 1) = value;
  return ORV_OPTCMD_DONE;
}

// 261, 262: whether the point lies inside the closed polyline.
template <bool kBuffer>
std::int32_t PointInPolyline(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!kBuffer && !DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  const Primitive p = PrimitiveAt(session, kBuffer, I4(args, 0));
  if (!p.head) {
    // The same 0 also means that the point lies outside, so only the status tells a bad index from
    // a real answer.
    I2(args, 3) = 0;
    return ORV_OPTCMD_REFUSED;
  }
  I2(args, 3) = static_cast<std::int16_t>(document::IsPointInPolylineRecord(R8(args, 1), R8(args, 2), p.head, p.available));
  return ORV_OPTCMD_DONE;
}

// 270, 272, 297: type, flags, the layer word's two bytes, colour, line
// type, width, material, record count, group, undo word, link number.
template <bool kBuffer>
std::int32_t ReadHeader(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!kBuffer && !DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  const Primitive p = PrimitiveAt(session, kBuffer, I4(args, 0));
  // On refusal none of the 12 outputs is written, so the plug-in's variables keep what they held.
  if (!p.head) return ORV_OPTCMD_REFUSED;
  // Header bytes 0 to 7 land in arguments 1 to 8, since argument 0 is the index. WriteHeaderValues
  // uses the same layout, so values read by one event can be handed to the other unchanged; alter
  // the two together.
  for (int k = 0; k < 8; ++k) I4(args, 1 + k) = p.head->bytes[k];
  I4(args, 9) = p.head->nrec();
  I4(args, 10) = p.head->group();
  I4(args, 11) = p.head->Get<std::uint16_t>(12);
  I4(args, 12) = p.head->linkno();
  return ORV_OPTCMD_DONE;
}

// 271, 273, 298: the 12 header values written into a primitive's first
// record (no redraw, no undo, not marked modified). A record count that
// would reach past the used records is refused; in the drawing a header
// that leaves the primitive unsound is taken back.
void WriteHeaderValues(PrimitiveRecord& r, OrvOptCmdArg* args) {
  // Values are cut to the width of their field and not refused: 256 is stored as 0 in a byte, and
  // 65537 as 1 in the 16-bit record count.
  for (int k = 0; k < 8; ++k) r.bytes[k] = static_cast<std::uint8_t>(I4(args, 1 + k));
  r.set_nrec(static_cast<std::uint16_t>(I4(args, 9)));
  r.set_group(static_cast<std::uint16_t>(I4(args, 10)));
  r.Set<std::uint16_t>(12, static_cast<std::uint16_t>(I4(args, 11)));
  r.set_linkno(static_cast<std::uint16_t>(I4(args, 12)));
}
bool CountFits(OrvOptCmdArg* args, int available) {
  // Narrowed exactly as WriteHeaderValues narrows it, so the test sees the count that will be
  // stored. 65536 becomes 0, and a count of 0 is taken as one record. With 3 records available, 0
  // to 3 pass and 4 is refused.
  const int n = static_cast<std::uint16_t>(I4(args, 9));
  return (n == 0 ? 1 : n) <= available;
}
template <bool kBuffer>
std::int32_t WriteHeader(OptionCommandSession& session, OrvOptCmdArg* args) {
  // May be null for the buffer variant, which does not use it and returns before the part that
  // does.
  COrvaneDoc* doc = DrawingOf(session);
  if (!kBuffer && !doc) return ORV_OPTCMD_NOTHING_BOUND;
  const Primitive p = PrimitiveAt(session, kBuffer, I4(args, 0));
  if (!p.head || !CountFits(args, p.available)) return ORV_OPTCMD_REFUSED;
  // The buffer's header is written without validation. Later walks go by the new count, so raising
  // a count from 1 to 2 makes the record behind it part of this primitive, and its index is no
  // longer accepted as a head.
  if (kBuffer) {
    WriteHeaderValues(*p.head, args);
    return ORV_OPTCMD_DONE;
  }
  // What the primitive and its records were, to put back.
  const int span = std::max(geometry::RecordStep(*p.head), static_cast<int>(static_cast<std::uint16_t>(I4(args, 9))));
  // The copy covers the longer of the old and the new extent, because validation runs with the new
  // header in place. Going from 2 records to 5 with 8 available keeps 5. It has to be taken before
  // WriteHeaderValues, or there would be no old header to return to.
  const std::vector<PrimitiveRecord> kept(p.head, p.head + std::min(span, p.available));
  // Both ways out set this again, so neither the write nor its validation changes whether the
  // drawing counts as modified.
  const bool modified = doc->IsModified();
  WriteHeaderValues(*p.head, args);
  const int index = I4(args, 0);
  if (doc->ValidateRecords(0, index) == 0 && doc->ValidateRecords(0, index) == 0) {
    doc->SetModifiedFlag(modified);
    return ORV_OPTCMD_DONE;
  }
  // Writes through p.head once more, so this step depends on validation leaving the record array
  // where it was.
  std::copy(kept.begin(), kept.end(), p.head);
  doc->SetModifiedFlag(modified);
  return ORV_OPTCMD_REFUSED;
}

// 287: the box of one primitive, minimum x, y, z then maximum.
std::int32_t PrimitiveExtents(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const Primitive p = PrimitiveAt(session, false, I4(args, 0));
  if (!p.head) return ORV_OPTCMD_REFUSED;
  double box[6];
  // The last two arguments count as on only when they are exactly 1; 2 or -1 is passed on as 0.
  doc->GetRecordExtentsIn(p.head, p.available, box, I2(args, 7) == 1 ? 1 : 0, I2(args, 8) == 1 ? 1 : 0);
  for (int k = 0; k < 6; ++k) R8(args, 1 + k) = box[k];
  return ORV_OPTCMD_DONE;
}

// 288: frees a primitive of the buffer without undo (types with a record
// count only); 1 when freed.
std::int32_t FreeInBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  const Primitive p = PrimitiveAt(session, true, I4(args, 0));
  if (!p.head) {
    I2(args, 1) = 0;
    return ORV_OPTCMD_REFUSED;
  }
  const int type = p.head->type();
  // A type that is not listed here is no error: the event is done, with 0 as its answer and the
  // records untouched.
  const bool freeable = (type >= 1 && type <= 6) || type == 10 || (type >= 18 && type <= 20) || type == 22 ||
                        type == 32 || type == 48;
  const int n = p.head->nrec();
  if (!freeable || n == 0) {
    I2(args, 1) = 0;
    return ORV_OPTCMD_DONE;
  }
  // Marks each record of the primitive, not just the head, and stops at the end of the store: a
  // count of 4 with 3 records left frees 3. Nothing moves, so other indices stay good until
  // CompactBuffer takes the freed records out.
  for (int k = 0; k < n && k < p.available; ++k) p.head[k].set_type(geometry::OBJ_FREE);
  I2(args, 1) = 1;
  return ORV_OPTCMD_DONE;
}

// 274-277: a primitive with the current attributes and the link number;
// its index, or -1 (the drawing as it was) when it makes no sound
// primitive.
std::int32_t Linked(COrvaneDoc& doc, const DrawingMark& mark, int index, std::int16_t link) {
  // A negative index means that the add itself failed, and then KeepSoundAddition is not called.
  // Otherwise it has to run before the link number is written, since after a failed validation the
  // record at index is gone.
  if (index < 0 || !KeepSoundAddition(doc, mark)) return -1;
  // The signed argument is stored by its 16 bits, so -1 becomes link number 65535.
  doc.records()[index].set_linkno(static_cast<std::uint16_t>(link));
  doc.SetModifiedFlag();
  return index;
}
std::int32_t AddLinkedPoint(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  // The mark is a statement of its own because C++ fixes no order for evaluating function
  // arguments. Inside the call below, MarkDrawing might run after AddPoint and count the new
  // record as an old one. The three adders that follow keep the same order.
  const DrawingMark mark = MarkDrawing(*doc);
  I4(a, 4) = Linked(*doc, mark, doc->AddPoint(R8(a, 1), R8(a, 2), R8(a, 3), 0), I2(a, 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddLinkedLine(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  const DrawingMark mark = MarkDrawing(*doc);
  I4(a, 7) = Linked(*doc, mark, doc->AddLine(R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6)), I2(a, 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddLinkedCircle(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  const DrawingMark mark = MarkDrawing(*doc);
  I4(a, 6) = Linked(*doc, mark, doc->AddCircle(R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5)), I2(a, 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddLinkedArc(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  const DrawingMark mark = MarkDrawing(*doc);
  I4(a, 8) = Linked(*doc, mark,
                    doc->AddArc(R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6), R8(a, 7)), I2(a, 0));
  return ORV_OPTCMD_DONE;
}

// 279-282: the same appended to the record buffer, after a link number.
std::int32_t AppendLinked(OptionCommandSession& session, OrvOptCmdArg* a, BufferPrimitiveKind kind) {
  // The doubles start at argument 1, behind the link number, and the index goes to the slot right
  // after them: slot 4 for a point's three doubles, 7 for a line's six, 6 for a circle's five and
  // 8 for an arc's seven. The rows 279 to 282 must keep that layout. The cast to unsigned turns a
  // link of -1 into 65535, which would otherwise be read as "no link number".
  return AppendMadePrimitive(session, a, kind, 1, static_cast<std::uint16_t>(I2(a, 0)));
}
std::int32_t AppendLinkedPoint(OptionCommandSession& session, OrvOptCmdArg* a) {
  return AppendLinked(session, a, BufferPrimitiveKind::kPoint);
}
std::int32_t AppendLinkedLine(OptionCommandSession& session, OrvOptCmdArg* a) {
  return AppendLinked(session, a, BufferPrimitiveKind::kLine);
}
std::int32_t AppendLinkedCircle(OptionCommandSession& session, OrvOptCmdArg* a) {
  return AppendLinked(session, a, BufferPrimitiveKind::kCircle);
}
std::int32_t AppendLinkedArc(OptionCommandSession& session, OrvOptCmdArg* a) {
  return AppendLinked(session, a, BufferPrimitiveKind::kArc);
}

std::int32_t FreeLinkNumber(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  I4(a, 1) = doc->GetFreeLinkNumber(I2(a, 0));
  return ORV_OPTCMD_DONE;
}
// The done status says only that a drawing was bound, not whether there was a step to take back.
// The same goes for Redo.
std::int32_t Undo(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_DRAWING_OR_UNBOUND;
  doc->UndoStep();
  return ORV_OPTCMD_DONE;
}
std::int32_t Redo(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_DRAWING_OR_UNBOUND;
  doc->RedoStep();
  return ORV_OPTCMD_DONE;
}
// 299: maximum x, y, z, then minimum x, y, z.
std::int32_t DrawingExtents(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  const double* e = doc->extents();
  // The drawing keeps its minimum in e[0..2] and its maximum in e[3..5], and the two halves are
  // swapped on the way out. Event 287 answers the other way round, minimum first, so the two
  // results cannot share one reading routine.
  const double values[6] = {e[3], e[4], e[5], e[0], e[1], e[2]};
  for (int k = 0; k < 6; ++k) R8(a, k) = values[k];
  return ORV_OPTCMD_DONE;
}

// --- The view.
std::int32_t RepaintView(OptionCommandSession& session, OrvOptCmdArg*) {
  // The view events need a bound view only; a bound drawing is not asked for.
  CommandView* view = session.view_bound ? CommandOf(session).view() : nullptr;
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  view->InvalidateView();
  return ORV_OPTCMD_DONE;
}
std::int32_t SetViewWindow(OptionCommandSession& session, OrvOptCmdArg* a) {
  CommandView* view = session.view_bound ? CommandOf(session).view() : nullptr;
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  // Must come before the size test below, which a NaN would pass because it never equals anything.
  for (int k = 0; k < 4; ++k)
    if (!std::isfinite(R8(a, k))) return ORV_OPTCMD_REFUSED;
  // Only a width or height of zero is refused. The corners may come in either order: (10, 0, 0, 5)
  // goes on to the view, while (0, 0, 0, 5) does not.
  if (R8(a, 0) == R8(a, 2) || R8(a, 1) == R8(a, 3)) return ORV_OPTCMD_REFUSED;  // a window has a size
  view->SetWorldWindow(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), false);
  return ORV_OPTCMD_DONE;
}

// --- Switches.
std::int32_t GetIconSize(OptionCommandSession&, OrvOptCmdArg* a) {
  ORV_SETTINGS_OR_UNBOUND;
  I4(a, 0) = settings->IconSize;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetIconSize(OptionCommandSession&, OrvOptCmdArg* a) {
  ORV_SETTINGS_OR_UNBOUND;
  settings->IconSize = I4(a, 0);
  return ORV_OPTCMD_DONE;
}
// F: a setting, of AppSettings or of the view's part of it that AppSettings
// carries (so the member pointer's class is either).
template <auto F>
std::int32_t IsNonZero(OptionCommandSession&, OrvOptCmdArg* a) {
  ORV_SETTINGS_OR_UNBOUND;
  // Reads every value other than 0 as 1, where IsOne below gives 0 for a stored 2. Choose between
  // the two by what the setting can hold.
  I2(a, 0) = settings->*F != 0 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
template <auto F>
std::int32_t IsOne(OptionCommandSession&, OrvOptCmdArg* a) {
  ORV_SETTINGS_OR_UNBOUND;
  I2(a, 0) = settings->*F == 1 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
// The switches hold 1 or 0: 1 only for the argument 1.
template <auto F>
std::int32_t SetOne(OptionCommandSession&, OrvOptCmdArg* a) {
  ORV_SETTINGS_OR_UNBOUND;
  settings->*F = I2(a, 0) == 1 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t GetFillPoly(OptionCommandSession&, OrvOptCmdArg* a) {
  ORV_SETTINGS_OR_UNBOUND;
  // Passes on the low 16 bits as they are and does not reduce them to 0 or 1, so a stored 2 is
  // read as 2. Event 292 can write only 0 or 1 to the same setting.
  I2(a, 0) = static_cast<std::int16_t>(settings->bFillPoly & 0xFFFF);
  return ORV_OPTCMD_DONE;
}

// --- The profile (239-242): any section and key of the program's own.
const char* Str(OrvOptCmdArg* a, int i) { return *static_cast<char**>(a[i].value); }
std::int32_t WriteProfileString(OptionCommandSession&, OrvOptCmdArg* a) {
  // The profile belongs to the application, so these four events leave the session alone and work
  // without a drawing or a view.
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  app->CommandProfile().WriteString(Str(a, 0), Str(a, 1), Str(a, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t ReadProfileString(OptionCommandSession&, OrvOptCmdArg* a) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  // The text goes out through ReplaceString, which can fail; the plug-in then gets the refused
  // status instead of done.
  return ReplaceString(a, 3, app->CommandProfile().GetString(Str(a, 0), Str(a, 1), Str(a, 2)))
             ? ORV_OPTCMD_DONE
             : ORV_OPTCMD_REFUSED;
}
std::int32_t WriteProfileInt(OptionCommandSession&, OrvOptCmdArg* a) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  app->CommandProfile().WriteInt(Str(a, 0), Str(a, 1), I4(a, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t ReadProfileInt(OptionCommandSession&, OrvOptCmdArg* a) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  I4(a, 3) = app->CommandProfile().GetInt(Str(a, 0), Str(a, 1), I4(a, 2));
  return ORV_OPTCMD_DONE;
}

// --- Numeric texts.

// 265: in the application's text setting, for this text with the angle and
// placement kind given.
std::int32_t AddNumericTextEvent(OptionCommandSession& session, OrvOptCmdArg* a) {
  ORV_DRAWING_OR_UNBOUND;
  command::CommandApp* app = command::TheCommandApp();
  if (!app || !std::isfinite(R8(a, 0))) return ORV_OPTCMD_REFUSED;
  const DrawingMark mark = MarkDrawing(*doc);
  // Push and pop bracket the add, so the angle and placement set here apply to this one text and
  // the user's setting returns afterwards. A return placed between them would leave the changed
  // setting in force.
  app->PushTextSetting();
  app->CurrentTextSetting().angle = R8(a, 4);
  app->CurrentTextSetting().alignment = I4(a, 5);
  const int index = doc->AddNumericText(R8(a, 0), "", R8(a, 1), R8(a, 2), R8(a, 3));
  app->PopTextSetting();
  // The -1 covers both a failed add and records that did not pass validation; in the second case
  // the drawing is already back at its mark.
  I4(a, 6) = index >= 0 && KeepSoundAddition(*doc, mark) ? index : -1;
  if (I4(a, 6) >= 0) doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}
// 266: in the command's text settings and number format, behind the
// buffer's records.
std::int32_t AppendNumericTextEvent(OptionCommandSession& session, OrvOptCmdArg* a) {
  if (!std::isfinite(R8(a, 0))) return ORV_OPTCMD_REFUSED;
  COptCommand& command = CommandOf(session);
  std::vector<PrimitiveRecord> records;
  // DrawingOf may give null here and is passed on as it is, so the event is not refused when no
  // drawing is bound.
  const int n = BuildNumericTextRecords(command, DrawingOf(session), R8(a, 0), "", R8(a, 1), R8(a, 2), R8(a, 3),
                                        R8(a, 4), I2(a, 5), &records);
  RecordStore& buffer = command.CommandRecordBuffer;
  // Taken before Append, when the count is still the position the first new record will get: with
  // 12 records in the buffer the text starts at index 12.
  const int index = buffer.count();
  I4(a, 6) = n > 0 && buffer.Append(records.data(), n) ? index : -1;
  return ORV_OPTCMD_DONE;
}
// 278 and 283: the value written with 12 significant digits as a numeric
// text (link, value, x, y, h, angle, base point, item, index out).
template <TextTarget kTarget>
std::int32_t NumericTextOfValue(OptionCommandSession& session, OrvOptCmdArg* a) {
  COrvaneDoc* doc = DrawingOf(session);
  // Only the variant that adds to the drawing insists on one; the buffer variant goes on with a
  // null `doc`.
  if (kTarget == TextTarget::kDrawing && !doc) return ORV_OPTCMD_NOTHING_BOUND;
  if (!std::isfinite(R8(a, 1))) return ORV_OPTCMD_REFUSED;
  // %.12g drops trailing zeros and changes to an exponent for large values: 2.50 gives "2.5", 1/3
  // gives "0.333333333333" and 1e12 gives "1e+12". The test above keeps "inf" and "nan" out of the
  // text.
  const std::string text = platform::FormatC("%.12g", R8(a, 1));
  BuildTextPrimitive(CommandOf(session), doc, geometry::OBJ_NUMTEXT, kTarget, I4(a, 0), text, R8(a, 2), R8(a, 3),
                     R8(a, 4), R8(a, 5), I4(a, 6), I4(a, 7), &I4(a, 8));
  return ORV_OPTCMD_DONE;
}

// 341: the record dump of a record source (0 the drawing, 1 the record
// buffer, 2 the drag image) over all its records; nothing for a source
// without records.
std::int32_t ShowDump(OptionCommandSession& session, OrvOptCmdArg* a) {
  const std::int32_t source = I4(a, 0);
  if (source < 0 || source > 2) return ORV_OPTCMD_REFUSED;
  const PrimitiveRecord* records = nullptr;
  long count = 0;
  if (source == 0) {
    COrvaneDoc* doc = DrawingOf(session);
    // A missing drawing matters for source 0 alone; the two stores belong to the command and need
    // none.
    if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
    records = doc->records(), count = doc->used_count();
  } else {
    const RecordStore& store =
        source == 1 ? CommandOf(session).CommandRecordBuffer : CommandOf(session).RubberBandBuffer;
    records = store.data(), count = store.count();
  }
  // An empty source counts as done and opens no dialog.
  if (!records || count <= 0) return ORV_OPTCMD_DONE;
  document::CRecordDumpDlg dialog;
  dialog.SetRecords(records, count + 1);  // with the end marker
  dialog.SetRange(0, count);
  dialog.DoModal();
  return ORV_OPTCMD_DONE;
}

// 363: freed primitives leave the record buffer.
std::int32_t CompactBuffer(OptionCommandSession& session, OrvOptCmdArg*) {
  // Completes what FreeInBuffer starts. Records behind a freed primitive move down, so indices the
  // plug-in noted earlier may no longer fit: with a freed primitive of 2 records at index 0, one
  // at index 5 moves to 3.
  CommandOf(session).CommandRecordBuffer.Compact();
  return ORV_OPTCMD_DONE;
}

// --- The command's point list (367-371): indices from 0 to the count
// minus 1; any other index is refused and nothing is read or written.
std::int32_t ClearPoints(OptionCommandSession& session, OrvOptCmdArg*) {
  CommandOf(session).PointList.Clear();
  return ORV_OPTCMD_DONE;
}
std::int32_t PointCount(OptionCommandSession& session, OrvOptCmdArg* a) {
  I4(a, 0) = CommandOf(session).PointList.count();
  return ORV_OPTCMD_DONE;
}
std::int32_t ReadPoint(OptionCommandSession& session, OrvOptCmdArg* a) {
  const CommandPointList& list = CommandOf(session).PointList;
  const std::int32_t i = I4(a, 0);
  // With 3 points in the list, indices 0 to 2 are read and 3 is refused, leaving the six outputs
  // as they were.
  if (i < 0 || i >= list.count()) return ORV_OPTCMD_REFUSED;
  for (int k = 0; k < 6; ++k) R8(a, 1 + k) = list.at(i).v[k];
  return ORV_OPTCMD_DONE;
}
std::int32_t WritePoint(OptionCommandSession& session, OrvOptCmdArg* a) {
  CommandPointList& list = CommandOf(session).PointList;
  const std::int32_t i = I4(a, 0);
  // Overwrites existing points only. Writing at the count itself does not lengthen the list; event
  // 371 does that.
  if (i < 0 || i >= list.count()) return ORV_OPTCMD_REFUSED;
  for (int k = 0; k < 6; ++k) list.at(i).v[k] = R8(a, 1 + k);
  return ORV_OPTCMD_DONE;
}
std::int32_t AppendPoint(OptionCommandSession& session, OrvOptCmdArg* a) {
  CommandPoint point;
  // No index comes first here, so the doubles start at argument 0, and in row 371 R8X6 stands
  // before the kI4 that takes the result.
  for (int k = 0; k < 6; ++k) point.v[k] = R8(a, k);
  I4(a, 6) = CommandOf(session).PointList.Append(point);
  return ORV_OPTCMD_DONE;
}

#undef ORV_DRAWING_OR_UNBOUND
#undef ORV_SETTINGS_OR_UNBOUND

// Stands for the 12 header values. With the index in front, the header rows have 13 arguments, the
// number given before their type list.
#define I4X12 kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4
// The number before each type list must equal the length of that list, and the order of the types
// is what the handler's accessor indices rest on. Rows 270 and 297 share one handler, as do 271
// and 298, so a change to either handler shows in both events.
constexpr EventRow kRows[] = {
    {239, kAllGenerations, "ORV_OPTCMD_EVENT_WRITE_PROFILE_STRING", WriteProfileString, 3, {kStr, kStr, kStr}},
    {240, kAllGenerations, "ORV_OPTCMD_EVENT_READ_PROFILE_STRING", ReadProfileString, 4, {kStr, kStr, kStr, kStr}},
    {241, kAllGenerations, "ORV_OPTCMD_EVENT_WRITE_PROFILE_INT", WriteProfileInt, 3, {kStr, kStr, kI4}},
    {242, kAllGenerations, "ORV_OPTCMD_EVENT_READ_PROFILE_INT", ReadProfileInt, 4, {kStr, kStr, kI4, kI4}},
    {243, kAllGenerations, "ORV_OPTCMD_EVENT_GET_ICON_SIZE", GetIconSize, 1, {kI4}},
    {244, kAllGenerations, "ORV_OPTCMD_EVENT_SET_ICON_SIZE", SetIconSize, 1, {kI4}},
    {257, kAllGenerations, "ORV_OPTCMD_EVENT_PRIMITIVE_AREA", Measure<false, true>, 2, {kI4, kR8}},
    {258, kAllGenerations, "ORV_OPTCMD_EVENT_PRIMITIVE_LENGTH", Measure<false, false>, 2, {kI4, kR8}},
    {259, kAllGenerations, "ORV_OPTCMD_EVENT_BUFFER_PRIMITIVE_AREA", Measure<true, true>, 2, {kI4, kR8}},
    {260, kAllGenerations, "ORV_OPTCMD_EVENT_BUFFER_PRIMITIVE_LENGTH", Measure<true, false>, 2, {kI4, kR8}},
    {261, kAllGenerations, "ORV_OPTCMD_EVENT_POINT_IN_POLYLINE", PointInPolyline<false>, 4, {kI4, kR8, kR8, kI2}},
    {262, kAllGenerations, "ORV_OPTCMD_EVENT_POINT_IN_BUFFER_POLYLINE", PointInPolyline<true>, 4, {kI4, kR8, kR8, kI2}},
    {265, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_NUMERIC_TEXT", AddNumericTextEvent, 7, {kR8, kR8, kR8, kR8, kR8, kI4, kI4}},
    {266, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_NUMERIC_TEXT", AppendNumericTextEvent, 7, {kR8, kR8, kR8, kR8, kR8, kI2, kI4}},
    {267, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FREE_LINK_NUMBER", FreeLinkNumber, 2, {kI2, kI4}},
    {268, kAllGenerations, "ORV_OPTCMD_EVENT_IS_DIM_DRAFT", IsNonZero<&AppSettings::DimDraft>, 1, {kI2}},
    {269, kAllGenerations, "ORV_OPTCMD_EVENT_IS_EDIT_CHECK", IsNonZero<&AppSettings::bEditCheck>, 1, {kI2}},
    {270, kAllGenerations, "ORV_OPTCMD_EVENT_READ_HEADER", ReadHeader<false>, 13, {kI4, I4X12}},
    {271, kAllGenerations, "ORV_OPTCMD_EVENT_WRITE_HEADER", WriteHeader<false>, 13, {kI4, I4X12}},
    {272, kAllGenerations, "ORV_OPTCMD_EVENT_READ_BUFFER_HEADER", ReadHeader<true>, 13, {kI4, I4X12}},
    {273, kAllGenerations, "ORV_OPTCMD_EVENT_WRITE_BUFFER_HEADER", WriteHeader<true>, 13, {kI4, I4X12}},
    {274, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_LINKED_POINT", AddLinkedPoint, 5, {kI2, kR8, kR8, kR8, kI4}},
    {275, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_LINKED_LINE", AddLinkedLine, 8, {kI2, kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {276, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_LINKED_CIRCLE", AddLinkedCircle, 7, {kI2, kR8, kR8, kR8, kR8, kR8, kI4}},
    {277, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_LINKED_ARC", AddLinkedArc, 9, {kI2, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {278, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_VALUE_TEXT", NumericTextOfValue<TextTarget::kDrawing>, 9, {kI4, kR8, kR8, kR8, kR8, kR8, kI4, kI4, kI4}},
    {279, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_LINKED_POINT", AppendLinkedPoint, 5, {kI2, kR8, kR8, kR8, kI4}},
    {280, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_LINKED_LINE", AppendLinkedLine, 8, {kI2, kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {281, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_LINKED_CIRCLE", AppendLinkedCircle, 7, {kI2, kR8, kR8, kR8, kR8, kR8, kI4}},
    {282, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_LINKED_ARC", AppendLinkedArc, 9, {kI2, kR8, kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {283, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_VALUE_TEXT", NumericTextOfValue<TextTarget::kRecordBuffer>, 9, {kI4, kR8, kR8, kR8, kR8, kR8, kI4, kI4, kI4}},
    {284, kAllGenerations, "ORV_OPTCMD_EVENT_REPAINT_VIEW", RepaintView, 0, {}},
    {285, kAllGenerations, "ORV_OPTCMD_EVENT_SET_VIEW_WINDOW", SetViewWindow, 4, {kR8, kR8, kR8, kR8}},
    {287, kAllGenerations, "ORV_OPTCMD_EVENT_PRIMITIVE_EXTENTS", PrimitiveExtents, 9, {kI4, kR8, kR8, kR8, kR8, kR8, kR8, kI2, kI2}},
    {288, kAllGenerations, "ORV_OPTCMD_EVENT_FREE_BUFFER_PRIMITIVE", FreeInBuffer, 2, {kI4, kI2}},
    {289, kAllGenerations, "ORV_OPTCMD_EVENT_UNDO", Undo, 0, {}},
    {290, kAllGenerations, "ORV_OPTCMD_EVENT_REDO", Redo, 0, {}},
    {291, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FILL_POLY", GetFillPoly, 1, {kI2}},
    {292, kAllGenerations, "ORV_OPTCMD_EVENT_SET_FILL_POLY", SetOne<&AppSettings::bFillPoly>, 1, {kI2}},
    {293, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAW_OR", IsOne<&AppSettings::bDrawOR>, 1, {kI2}},
    {294, kAllGenerations, "ORV_OPTCMD_EVENT_SET_DRAW_OR", SetOne<&AppSettings::bDrawOR>, 1, {kI2}},
    {295, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PAINT_OR", IsOne<&AppSettings::bPaintOR>, 1, {kI2}},
    {296, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PAINT_OR", SetOne<&AppSettings::bPaintOR>, 1, {kI2}},
    {297, kAllGenerations, "ORV_OPTCMD_EVENT_READ_HEADER_TOO", ReadHeader<false>, 13, {kI4, I4X12}},
    {298, kAllGenerations, "ORV_OPTCMD_EVENT_WRITE_HEADER_TOO", WriteHeader<false>, 13, {kI4, I4X12}},
    {299, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAWING_EXTENTS", DrawingExtents, 6, {kR8, kR8, kR8, kR8, kR8, kR8}},
};
#undef I4X12
#define R8X6 kR8, kR8, kR8, kR8, kR8, kR8
// A table of its own, handed out by PointListEvents; besides the point list it carries the record
// dump and the compaction of the buffer.
constexpr EventRow kPointRows[] = {
    {341, kAllGenerations, "ORV_OPTCMD_EVENT_SHOW_RECORD_DUMP", ShowDump, 1, {kI4}},
    {363, kAllGenerations, "ORV_OPTCMD_EVENT_COMPACT_BUFFER", CompactBuffer, 0, {}},
    {367, kAllGenerations, "ORV_OPTCMD_EVENT_CLEAR_POINTS", ClearPoints, 0, {}},
    {368, kAllGenerations, "ORV_OPTCMD_EVENT_GET_POINT_COUNT", PointCount, 1, {kI4}},
    {369, kAllGenerations, "ORV_OPTCMD_EVENT_READ_POINT", ReadPoint, 7, {kI4, R8X6}},
    {370, kAllGenerations, "ORV_OPTCMD_EVENT_WRITE_POINT", WritePoint, 7, {kI4, R8X6}},
    {371, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_POINT_TO_LIST", AppendPoint, 7, {R8X6, kI4}},
};
#undef R8X6

}  // namespace

// The spans point at constexpr arrays of namespace scope, so they stay valid for as long as the
// program runs.
std::span<const EventRow> DrawingEvents() { return kRows; }
std::span<const EventRow> PointListEvents() { return kPointRows; }

}  // namespace command::optcmd
