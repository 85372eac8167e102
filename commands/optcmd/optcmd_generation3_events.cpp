/*
 * Answers plug-in events that query primitives, clip segments, keep print headers and footers,
 * look up blocks and fonts, and add ellipses, references, dimensions and leaders. The handlers
 * read fixed argument positions, write results back into the same list and return a status:
 * ORV_OPTCMD_NOTHING_BOUND when the drawing or view they need is absent, ORV_OPTCMD_REFUSED for
 * values they do not accept. A mode, operation or code that a handler does not serve gives
 * ORV_OPTCMD_DONE with the arguments untouched. Dimensions and leaders are first built in a
 * temporary record buffer and then share one path into the drawing.
 */
#include "commands/optcmd/optcmd_generation3_events.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "app/orvane_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_argument_list.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/block_table.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/linked_file_cache.h"
#include "fileio/native_drawing.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "view/navigation/navigation_target.h"

namespace command::optcmd {

namespace {

using namespace event_access;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;

// The drawing's primitive at `index` with the records readable from it.
const PrimitiveRecord* DrawingPrimitive(COrvaneDoc& doc, std::int32_t index, int* available) {
  // The head check comes before a pointer is formed, so callers get null for a bad index and leave
  // `available` unread. With 50 records used, index 42 gives 8 available records: the bound that
  // the pick and outline calls receive along with the pointer.
  if (!IsDrawingPrimitiveHead(doc, index)) return nullptr;
  *available = doc.used_count() - index;
  return doc.records() + index;
}

// 382 (generation 2: 373): the foot nearest to the point.
std::int32_t NearestPoint(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Arguments: 0 index, 1 member, 2-3 the point, 4-6 the foot, 7 the found flag.
  COrvaneDoc* doc = DrawingOf(session);
  CommandView* view = ViewOf(session);
  if (!doc || !view) return ORV_OPTCMD_NOTHING_BOUND;
  int available = 0;
  const PrimitiveRecord* p = DrawingPrimitive(*doc, I4(args, 0), &available);
  const std::int32_t member = I4(args, 1);
  // The member is an offset within the primitive's own records: a step of 4 allows 0 to 3. The
  // null test must stay first, because RecordStep reads through `p`.
  if (!p || member < 0 || member >= geometry::RecordStep(*p) || !Finite(args, 2, 2)) return ORV_OPTCMD_REFUSED;
  CommandPicks* picks = view->Picks();
  if (!picks) return ORV_OPTCMD_NOTHING_BOUND;
  Point3d foot{};
  const bool found = picks->NearestPointOnEntity(p, available, member, {R8(args, 2), R8(args, 3)}, &foot);
  // Without a foot the three coordinates keep the plug-in's values, so argument 7 has to be looked
  // at first. That flag is a 16-bit integer, unlike the 32-bit results of the other handlers here.
  if (found) R8(args, 4) = foot.x, R8(args, 5) = foot.y, R8(args, 6) = foot.z;
  I2(args, 7) = found ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

// 383 (generation 2: 376): whether the point hits the primitive, its
// distance and the hit member. The view's hit test takes no further flags:
// A and B are read for the row's sake only.
std::int32_t HitTest(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  CommandView* view = ViewOf(session);
  if (!doc || !view) return ORV_OPTCMD_NOTHING_BOUND;
  // The index is resolved at each event and the pointer is not kept, as later events can add or
  // compact records.
  int available = 0;
  const PrimitiveRecord* p = DrawingPrimitive(*doc, I4(args, 0), &available);
  if (!p || !Finite(args, 1, 2)) return ORV_OPTCMD_REFUSED;
  CommandPicks* picks = view->Picks();
  if (!picks) return ORV_OPTCMD_NOTHING_BOUND;
  // These starting values are what the plug-in receives if the hit test sets neither: distance 0
  // and member -1. Both are written back whatever the result in argument 7 is.
  double distance = 0;
  int member = -1;
  I4(args, 7) = picks->HitTestPrimitive(p, available, {R8(args, 1), R8(args, 2)}, &distance, &member);
  R8(args, 3) = distance;
  I4(args, 6) = member;
  return ORV_OPTCMD_DONE;
}

// 385 (generation 2: 397): Result 0 when the segment lies wholly outside.
std::int32_t ClipSegment(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Clipping needs the view's transform only, but ViewOf also asks for a bound drawing, so a view
  // alone is not enough.
  view::navigation::NavigationTarget* view = view::navigation::NavigationOf(ViewOf(session));
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  if (!Finite(args, 0, 4)) return ORV_OPTCMD_REFUSED;
  // The four coordinates are passed as pointers into the plug-in's own variables, so clipping
  // changes its end points in place. Finiteness is tested beforehand because the input values are
  // overwritten here.
  I4(args, 4) = view->Transform().ClipSegment(&R8(args, 0), &R8(args, 1), &R8(args, 2), &R8(args, 3));
  return ORV_OPTCMD_DONE;
}

// 402: the print header (Which 1) or footer (2), stored (Operation 1) or
// given back (2). The text and face are cut to their fields at a character.
std::int32_t PrintHeaderFooter(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::int32_t operation = I4(args, 0), which = I4(args, 1);
  // An unknown operation or selector ends here, before the settings are looked up, and so gives
  // ORV_OPTCMD_DONE even when no drawing is bound.
  if ((operation != 1 && operation != 2) || (which != 1 && which != 2)) return ORV_OPTCMD_DONE;
  fileio::DrawingSettings* file = DrawingFileSettings(DrawingOf(session));
  if (!file) return ORV_OPTCMD_NOTHING_BOUND;
  // The three references select header or footer once; the store and read branches below then work
  // on the settings themselves, not on copies.
  std::array<char, 256>& text = which == 1 ? file->page_header : file->page_footer;
  std::int32_t& align = which == 1 ? file->header_align : file->footer_align;
  fileio::PageFont& font = which == 1 ? file->header_font : file->footer_font;
  // The field size comes from the array type, so the same code serves the text and the face name.
  // One byte is held back for the terminator: a 256-byte field takes at most 255 bytes of CP932.
  // Filling with zeros first both terminates the text and clears the rest of a longer old one.
  const auto store = [](auto& field, const char* utf8) {
    const std::string cp932 = platform::Utf8ToCp932(utf8);
    // `kept` is a view, so the converted string has to stay alive in a named local until the copy
    // is done.
    const std::string_view kept = platform::TruncateCp932(cp932, field.size() - 1);
    field.fill(0);
    std::memcpy(field.data(), kept.data(), kept.size());
  };
  // strnlen stops at the field's end, so a field filled to its last byte without a terminator is
  // still read within bounds.
  const auto read = [](const auto& field) {
    return platform::Cp932ToUtf8(std::string_view(field.data(), strnlen(field.data(), field.size())));
  };
  if (operation == 1) {
    // The height is tested before the first field is stored, so a refused event leaves the
    // settings as they were.
    if (!std::isfinite(R8(args, 7))) return ORV_OPTCMD_REFUSED;
    store(text, Str(args, 2));
    store(font.face, Str(args, 4));
    align = I4(args, 3);
    // Only the low byte is kept: 300 is stored as 44, and a later read gives back 44.
    font.pitch_family = static_cast<std::uint8_t>(I4(args, 5) & 0xFF);
    font.charset = static_cast<std::uint8_t>(I4(args, 6) & 0xFF);
    font.height_mm = R8(args, 7);
    // The settings lookup above gives null without a drawing, so DrawingOf cannot be null at this
    // point.
    DrawingOf(session)->SetModifiedFlag(true);
  } else {
    // The strings go first because they are the step that can fail; the numbers are written only
    // once both are replaced. If the second replacement fails, the first string has already
    // changed.
    if (!ReplaceString(args, 2, read(text)) || !ReplaceString(args, 4, read(font.face))) return ORV_OPTCMD_REFUSED;
    I4(args, 3) = align;
    I4(args, 5) = font.pitch_family;
    I4(args, 6) = font.charset;
    R8(args, 7) = font.height_mm;
  }
  return ORV_OPTCMD_DONE;
}

// 404 of generation 3, 463 of generation 4: the outline's corners 2 to 5.
std::int32_t TextOutline(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  CommandView* view = ViewOf(session);
  if (!doc || !view) return ORV_OPTCMD_NOTHING_BOUND;
  int available = 0;
  const PrimitiveRecord* p = DrawingPrimitive(*doc, I4(args, 0), &available);
  // The type is read only after the null test, and anything but the two text types is refused.
  if (!p || (p->type() != geometry::OBJ_TEXT && p->type() != geometry::OBJ_NUMTEXT)) return ORV_OPTCMD_REFUSED;
  double xs[5] = {}, ys[5] = {};
  if (!view->GetTextOutline(p, available, xs, ys)) return ORV_OPTCMD_DONE;
  // Element 0 of the outline is left out. Corner k + 1 goes to arguments 1 + 2k and 2 + 2k: xs[1],
  // ys[1] to 1 and 2, and xs[4], ys[4] to 7 and 8. When no outline is available, the return above
  // leaves all eight as they were.
  for (int k = 0; k < 4; ++k) R8(args, 1 + 2 * k) = xs[k + 1], R8(args, 2 + 2 * k) = ys[k + 1];
  return ORV_OPTCMD_DONE;
}

// 405 of generation 3, 464 of generation 4: a block definition's name and
// extents (maximum first) with Mode 0.
std::int32_t BlockExtents(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0) return ORV_OPTCMD_DONE;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t number = I4(args, 1);
  const document::BlockDefinition* entry = doc->block_table().entry(number);
  if (number < 0 || number >= doc->block_table().count() || !entry) return ORV_OPTCMD_REFUSED;
  // The stored name is CP932 and the plug-in's strings are UTF-8. The name is replaced before the
  // extents are written, so running out of memory leaves the whole answer unchanged.
  if (!ReplaceString(args, 2, platform::Cp932ToUtf8(document::BlockName(*entry)))) return ORV_OPTCMD_REFUSED;
  double box[6] = {};
  document::GetBlockExtents(*entry, box);
  // GetBlockExtents fills the minimum into box[0] to box[2] and the maximum into box[3] to box[5].
  // The halves are swapped on the way out: arguments 3-5 take the maximum, 6-8 the minimum.
  for (int k = 0; k < 3; ++k) R8(args, 3 + k) = box[3 + k], R8(args, 6 + k) = box[k];
  return ORV_OPTCMD_DONE;
}

// 409, 410 of generation 3, 468, 469 of generation 4: with Mode 0 an
// ellipse or elliptic arc in the current attributes.
std::int32_t AddEllipse(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0) return ORV_OPTCMD_DONE;
  // Arguments 1 to 7 are the seven doubles passed on in the same order; the new primitive's index
  // returns in argument 8. Values are tested before the drawing is looked up, so a bad number is
  // refused even with nothing bound.
  if (!Finite(args, 1, 7)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 8) = doc->AddEllipse(R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5), R8(args, 6),
                                R8(args, 7));
  doc->SetModifiedFlag(true);
  return ORV_OPTCMD_DONE;
}
std::int32_t AddEllipticArc(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0) return ORV_OPTCMD_DONE;
  // Two more doubles than the full ellipse, arguments 1 to 9, which moves the index to argument
  // 10.
  if (!Finite(args, 1, 9)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 10) = doc->AddEllipticArc(R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5), R8(args, 6),
                                     R8(args, 7), R8(args, 8), R8(args, 9));
  doc->SetModifiedFlag(true);
  return ORV_OPTCMD_DONE;
}

// 411-413 of generation 3, 470-472 of generation 4: with Mode 0 a symbol,
// overlay or image reference to the file at Path (-1 when it cannot be
// made). The head's bytes and the placement come from the arguments.
enum class Reference { kSymbol, kOverlay, kImage };

// One body serves the three kinds, with the argument positions worked out at compile time. The
// event row of each kind must have the matching layout, since the accessors cast without looking
// at the type.
template <Reference kind>
std::int32_t AddReference(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (I4(args, 0) != 0) return ORV_OPTCMD_DONE;
  // An image has four integers and six doubles after the path, so its doubles start at argument 6
  // and the index is argument 12. Symbols and overlays have three and nine: doubles from 5, index
  // at 14.
  constexpr int ints = kind == Reference::kImage ? 4 : 3, reals = kind == Reference::kImage ? 6 : 9;
  constexpr int first_real = 2 + ints, index_arg = first_real + reals;
  if (!Finite(args, first_real, reals)) return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  // The drawing's own reference object is preferred. If it has none, a temporary one is made in
  // `own`, which must be declared at this level so that it outlives the calls through `refs`
  // below.
  std::optional<document::DocumentReferences> own;
  document::DocumentReferences* refs = document::DocumentReferences::For(*doc);
  COrvaneApp* app = TheApp();
  if (!refs) refs = &own.emplace(*doc, app ? &app->linked_file_caches() : nullptr, nullptr);
  const std::string path = platform::Utf8ToCp932(Str(args, 1));
  // Counts from argument 2, the first integer after the path, and keeps the low byte: -1 becomes
  // 255.
  const auto byte = [&](int i) { return static_cast<std::uint8_t>(I4(args, 2 + i) & 0xFF); };
  const double* r = &R8(args, first_real);
  int index = -1;
  if constexpr (kind == Reference::kImage) {
    document::ImagePlacement p;
    p.id = byte(0), p.flag = byte(1), p.tp = byte(2);
    // The image's fourth integer is taken with all 32 bits, unlike the three before it.
    p.maskrgb = static_cast<std::uint32_t>(I4(args, 5));
    p.x = r[0], p.y = r[1], p.z = r[2], p.xscale = r[3], p.yscale = r[4], p.zrotate = r[5];
    index = refs->AddImageReference(nullptr, path, p);
  } else {
    document::SymbolPlacement p;
    p.id = byte(0), p.flag = byte(1), p.layer_mode = byte(2);
    p.x = r[0], p.y = r[1], p.z = r[2], p.xscale = r[3], p.yscale = r[4], p.zscale = r[5];
    p.xrotate = r[6], p.yrotate = r[7], p.zrotate = r[8];
    index = kind == Reference::kSymbol ? refs->AddSymbolReference(nullptr, path, p)
                                       : refs->AddOverlayReference(nullptr, path, p);
    if (kind == Reference::kOverlay) {
      // The overlay is loaded only once its reference exists, by the same CP932 path that was
      // given to the reference.
      if (index >= 0 && app) app->LoadOverlay(path);
      // Every view of the drawing shows the overlay.
      OptionCommandProgramWindows* windows = TheOptionCommandProgramWindows();
      if (windows) {
        // An overlay reference can show in several windows of one drawing, so all views listed for
        // it are redrawn. Without the window service the fallback is the session's view, if one is
        // bound.
        for (CommandView* v : windows->DrawingViews(*doc)) v->InvalidateView();
      } else if (CommandView* v = ViewOf(session)) {
        v->InvalidateView();
      }
    }
  }
  I4(args, index_arg) = index;
  return ORV_OPTCMD_DONE;
}

// 414 and 415 of generation 3, 473 and 474 of generation 4: the built
// dimension or leader is added to the drawing and, with Expand 1, given its
// package (both taken back when that fails: Index -1). With Target 1 the
// primitive and its package then move to the record buffer; Index keeps the
// drawing index it had.
std::int32_t AddAnnotation(OptionCommandSession& session, OrvOptCmdArg* args, const geometry::RecordBuffer& built,
                           bool dimension, int expand_arg) {
  // The drawing is dereferenced without a test: both callers return earlier when none is bound.
  // `expand_arg` is the position of Expand, and Index must follow directly after it.
  COrvaneDoc& doc = *DrawingOf(session);
  const int index_arg = expand_arg + 1;
  // Set before anything can fail, so that each early return below reports -1 without further work.
  I4(args, index_arg) = -1;
  if (built.count() == 0) return ORV_OPTCMD_DONE;
  const int index = doc.AddPrimitive(built.count(), built.data());
  if (index < 0) return ORV_OPTCMD_DONE;
  if (I4(args, expand_arg) == 1) {
    const int package = dimension ? doc.ExpandDimension(index) : doc.ExpandLeader(index);
    // The primitive is already in the drawing when its package fails. Setting its type to 0 takes
    // it out of use, and the change is then announced to the document.
    if (package < 0) {
      doc.records()[index].set_type(0);
      doc.NoteRecordsChanged();
      return ORV_OPTCMD_DONE;
    }
  }
  I4(args, index_arg) = index;
  if (I4(args, 0) == 1) {
    RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
    // Takes everything from the new primitive to the end of the used records, which covers the
    // package added after it. With index 120 and 134 records used, n is 14 and the buffer is asked
    // to grow by 114.
    const int n = doc.used_count() - index;
    // The records are copied before the drawing's are cleared. If the buffer cannot take them, the
    // primitive and its package stay in the drawing, and Index still names them.
    if (buffer.Grow(n + 100) && buffer.Append(doc.records() + index, n)) {
      for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count(), index))
        doc.records()[p.index].set_type(0);
      doc.NoteRecordsChanged();
      // Compacting comes last, after the moved primitives have type 0. Record positions taken
      // before it, including the reported Index, need not be valid in the drawing afterwards.
      doc.Compact();
    }
  }
  return ORV_OPTCMD_DONE;
}

std::int32_t AddDimension(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Argument 36 is an integer lying between the doubles, so the value in 37 is tested on its own;
  // Finite reads each argument it is given as a double.
  if ((I4(args, 0) != 0 && I4(args, 0) != 1) || !Finite(args, 10, 26) || !std::isfinite(R8(args, 37)))
    return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  document::DimensionValues v;
  // The order of this table is the argument order: element k is filled from argument 1 + k, so
  // dimid comes from 1 and textpos from 8. Reordering it would silently mix up the fields.
  std::uint8_t* bytes[] = {&v.dimid, &v.dimflag, &v.dimflag2, &v.arrowstyle1, &v.arrowdir1, &v.arrowstyle2,
                           &v.arrowdir2, &v.textpos};
  for (int k = 0; k < 8; ++k) *bytes[k] = static_cast<std::uint8_t>(I4(args, 1 + k) & 0xFF);
  v.link = I4(args, 9);
  // Element k is filled from argument 10 + k: x1 from 10, cx from 18, text_angle from 35. The
  // table's length, the loop's limit and the count in the Finite test must all stay 26.
  double* reals[] = {&v.x1,      &v.y1,      &v.x2,     &v.y2,     &v.ex1,    &v.ey1,     &v.ex2,
                     &v.ey2,     &v.cx,      &v.cy,     &v.ext1,   &v.ext2,   &v.offset1, &v.offset2,
                     &v.extlen1, &v.extlen2, &v.s1arr1, &v.s2arr1, &v.s1arr2, &v.s2arr2,  &v.textgap,
                     &v.rotate,  &v.oblique, &v.text_x, &v.text_y, &v.text_angle};
  for (int k = 0; k < 26; ++k) *reals[k] = R8(args, 10 + k);
  v.alignment = I4(args, 36);
  v.value = R8(args, 37);
  v.text = platform::Utf8ToCp932(Str(args, 38));
  // An empty text counts as no text given.
  v.has_text = !v.text.empty();
  geometry::RecordBuffer built;
  // A failed build is emptied, so AddAnnotation adds nothing and reports Index -1 with
  // ORV_OPTCMD_DONE rather than a refusal.
  if (document::MakeDimension(*doc, v, &built) == 0) built = {};
  return AddAnnotation(session, args, built, true, 39);
}

// The leader's points are the first PointCount points of the point list.
std::int32_t AddLeader(OptionCommandSession& session, OrvOptCmdArg* args) {
  // CommandOf dereferences the owner, so it has to be tested before the point list is reached.
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  const CommandPointList& points = CommandOf(session).PointList;
  const std::int32_t count = I4(args, 5);
  // The count is bounded by the points present, which keeps at(k) in range below. It may be
  // smaller than the list: with 5 points and a count of 3, the last two are ignored.
  if ((I4(args, 0) != 0 && I4(args, 0) != 1) || count < 0 || count > points.count() || !Finite(args, 6, 10))
    return ORV_OPTCMD_REFUSED;
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  document::LeaderValues v;
  std::uint8_t* bytes[] = {&v.leadid, &v.ledadflag, &v.arrowstyle1, &v.textpos};
  for (int k = 0; k < 4; ++k) *bytes[k] = static_cast<std::uint8_t>(I4(args, 1 + k) & 0xFF);
  for (int k = 0; k < count; ++k) {
    // Only the first two coordinates of a point are used and tested. Refusing here is still
    // without effect on the drawing, because nothing has been built yet.
    if (!std::isfinite(points.at(k).v[0]) || !std::isfinite(points.at(k).v[1])) return ORV_OPTCMD_REFUSED;
    v.xs.push_back(points.at(k).v[0]);
    v.ys.push_back(points.at(k).v[1]);
  }
  // Filled from arguments 6 to 15 in this order: frame_x from 6, text_angle from 15.
  double* reals[] = {&v.frame_x, &v.frame_y, &v.frame_w, &v.frame_h, &v.frame_rotate,
                     &v.sa1,     &v.sa2,     &v.text_x,  &v.text_y,  &v.text_angle};
  for (int k = 0; k < 10; ++k) *reals[k] = R8(args, 6 + k);
  v.alignment = I4(args, 16);
  v.text = platform::Utf8ToCp932(Str(args, 17));
  geometry::RecordBuffer built;
  if (document::MakeLeader(*doc, v, &built) == 0) built = {};
  // Expand is argument 18 here, so Index is 19; for a dimension they are 39 and 40.
  return AddAnnotation(session, args, built, false, 18);
}

// 418 of generation 3, 479 of generation 4: only code 2068.
std::int32_t FaceValues(OptionCommandSession&, OrvOptCmdArg* args) {
  // Works without a drawing, view or command, which is why the session is not used. Other codes
  // leave the arguments as they came.
  if (I4(args, 0) != 2068) return ORV_OPTCMD_DONE;
  const std::string face = platform::Utf8ToCp932(Str(args, 3));
  const ResolvedFace resolved = ResolveFaceName(face);
  I4(args, 1) = resolved.charset;
  I4(args, 2) = resolved.pitch_and_family;
  // Argument 5 turns the resolved kind into a flag: 1 for kind 1, 0 for any other. Argument 4 is
  // not touched.
  I4(args, 5) = resolved.kind == 1 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

}  // namespace

// These functions give the handlers above, which are local to this file, names that event rows
// elsewhere can refer to. They expect arguments already checked against the row, since the
// handlers cast by position.
std::int32_t NearestPointOnPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return NearestPoint(session, args); }
std::int32_t HitTestPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return HitTest(session, args); }
std::int32_t ClipSegmentEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ClipSegment(session, args); }
std::int32_t PrintHeaderFooterEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return PrintHeaderFooter(session, args); }
std::int32_t TextOutlineEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return TextOutline(session, args); }
std::int32_t BlockDefinitionEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return BlockExtents(session, args); }
std::int32_t AddEllipseEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddEllipse(session, args); }
std::int32_t AddEllipticArcEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddEllipticArc(session, args); }
// The kind is fixed by the template argument, so the three reference events need no selector from
// the plug-in.
std::int32_t AddSymbolReferenceEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddReference<Reference::kSymbol>(session, args); }
std::int32_t AddOverlayReferenceEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddReference<Reference::kOverlay>(session, args); }
std::int32_t AddImageReferenceEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddReference<Reference::kImage>(session, args); }
std::int32_t AddDimensionEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddDimension(session, args); }
std::int32_t AddLeaderEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return AddLeader(session, args); }
std::int32_t ResolveFontEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return FaceValues(session, args); }

}  // namespace command::optcmd
