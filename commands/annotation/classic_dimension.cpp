/*
 * Builds the lines, arcs, end marks and value text of a dimension as records in one work buffer,
 * PreviewRecords, and copies them from there into the drawing. PrepareDimension turns the settings
 * into params in drawing units and resets the run's state; BuildClassic then fills the buffer from
 * the picks and the cursor, and CommitBuffer walks it up to the end marker and adds what passes
 * ShouldCommit. The builders start again at index 0, so StoreBuiltPoints and BuildValueText must
 * read the built lines before another builder writes over them. FirstAdded and LastAdded hold the
 * range of committed records, which cancelling and mark removal work on.
 */
#include "commands/annotation/classic_dimension.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/app_settings.h"
#include "command/command.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_scale.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "text/style_record.h"
#include "text/text_layout.h"
#include "text/text_services.h"

namespace commands::annotation {
namespace {

using geometry::AnglesEqual;
using geometry::NormalizeAngleDeg;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace point = geometry::fields::point;
namespace tf = geometry::fields::text;
namespace poly = geometry::fields::polyline;
namespace sf = text::style_field;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.14159265358979323846;
// Numeric kinds of a numeric text (style byte 86, text byte 132).
constexpr std::uint8_t kNumericLength = 1, kNumericAngle = 3;
constexpr int kStyleUnitByte85 = 85;

// NormalizeAngleDeg wants an address; the by-value parameter supplies one, so expressions can be
// passed and the caller's variable is not touched.
double Normalized(double a) { return NormalizeAngleDeg(&a); }

// NaN and infinities from a degenerate construction are caught here before they can reach the
// drawing.
bool Finite(const PrimitiveRecord* r, std::initializer_list<geometry::fields::f64> fields) {
  for (const geometry::fields::f64& f : fields)
    if (!std::isfinite(Get(r, f))) return false;
  return true;
}

// One axis is enough: a horizontal line has equal y values but still counts as having length once
// its x values are more than 1e-6 apart.
bool EndsDiffer(const PrimitiveRecord* r) {
  return std::fabs(Get(r, line::x1) - Get(r, line::x2)) > 1e-6 ||
         std::fabs(Get(r, line::y1) - Get(r, line::y2)) > 1e-6;
}

// Gives a record its own layer, colour, line type and width where `use` is
// set, each only when greater than 0.
void ApplyAttributes(PrimitiveRecord* r, int layer, int colour, int ltype, int width, int use) {
  // Runs after the current attributes were put into the record, so a value of 0 or less leaves the
  // current one standing.
  if (!use) return;
  if (layer > 0) geometry::SetPrimitiveLayer(layer, r);
  if (colour > 0) r->set_color(static_cast<std::uint8_t>(colour));
  if (ltype > 0) r->set_ltype(static_cast<std::uint8_t>(ltype));
  if (width > 0) r->set_width(static_cast<std::uint8_t>(width));
}

// The step from one primitive of a built buffer to the next.
int StepOf(const PrimitiveRecord& r) {
  const int n = r.nrec();
  // A record count of 0 still steps by one, otherwise a walk over the buffer would never move on;
  // system types step by one whatever count they carry.
  return n == 0 || r.type() >= geometry::kFirstSystemType ? 1 : n;
}

}  // namespace

// The filter between buffer and drawing. It lets the builders leave placeholders in the buffer: a
// line from (0,0) to (0,0) is dropped here as long as keep is 0, and an arc is dropped when its
// radius is not above 0. A non-zero keep lets lines without length through, but never ones with
// non-finite ends.
bool ShouldCommit(const PrimitiveRecord* r, int count, int keep) {
  switch (r->type()) {
    case geometry::OBJ_POINT:
      return Finite(r, {point::x, point::y});
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      return count >= 4 && Finite(r, {tf::x, tf::y, tf::kaiten, tf::value});
    case geometry::OBJ_DIM:
    case geometry::OBJ_PACKAGE:
      return true;
    case geometry::OBJ_LINE:
      return Finite(r, {line::x1, line::y1, line::x2, line::y2}) && (keep || EndsDiffer(r));
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      return count >= 2 && Finite(r, {circle::x, circle::y, circle::r, circle::sdeg, circle::edeg}) &&
             Get(r, circle::r) > 0;
    case geometry::OBJ_POLYLINE: {
      // A head without members is refused. One non-finite line member rejects the whole polyline,
      // and at least one line member must have length, so an arrowhead that collapsed to a point
      // is not stored.
      if (count <= 1) return false;
      bool differs = false;
      for (int i = 1; i < count; ++i) {
        const PrimitiveRecord* m = r + i;
        if (m->type() == geometry::OBJ_LINE) {
          if (!Finite(m, {line::x1, line::y1, line::x2, line::y2})) return false;
          differs = differs || EndsDiffer(m);
        }
      }
      return differs;
    }
    default:
      return false;
  }
}

ClassicDimension::ClassicDimension() = default;

// ----- Setup.

void ClassicDimension::PrepareDimension() {
  DimensionSettings& s = settings;
  DimensionParams& p = params;
  // Circle kinds have their own lengths and sizes in the settings; the choice is made once here,
  // so the builders see a single set of values.
  const bool circle_kind = IsCircleKind(p.Mode, p.Kind);
  TextStepActive = TextPlacing = PointCount = ChainTextCount = 0;
  FirstAdded = LastAdded = -1;
  ChainHasExtensions = HasSecondLine = 0;
  DocumentEnd = doc ? doc->used_count() : 0;
  auto convert = [&](double v) { return doc ? ToDrawingLength(*doc, v, s.Plotsize != 0) : v; };
  p.DrawLength2 = convert(s.Length2);
  p.DrawLength1 = convert(circle_kind ? s.Length1C : s.Length1);
  p.DrawLength3 = convert(circle_kind ? s.Length3C : s.Length3);
  p.DrawRise = convert(s.Rise);
  p.LFlag1 = s.LFlag1;
  p.LFlag2 = s.LFlag2;
  p.LFlag3 = s.LFlag3;
  p.NType = s.NType;
  // Only the values of the current mode are filled in; those of the other mode keep what they held
  // before.
  if (p.Mode == kFigureMode) {
    DrawSize1 = convert(circle_kind ? s.Size1C : s.Size1);
    DrawSize2 = convert(circle_kind ? s.Size2C : s.Size2);
    p.ExtensionMode = (p.Kind == 0 || p.Kind == 1) ? s.ExtPos : 0;
    p.Xonly = s.Xonly;
    p.Yonly = s.Yonly;
  } else {
    p.DrawSize = convert(circle_kind ? s.SizeC : s.Size);
    p.Type2 = s.Type2;
    p.EndMarkAngle = EndMarkAngleOf(s.Type2, s.Angle);
    p.ExtensionMode = 0;
    p.Xonly = p.Yonly = 0;
  }
  TextStyleIndex = ChosenTextStyleIndex;
  NextLinkNumber = NextRefNo = 1;
  if (s.Group) {
    // With continued numbering the free group found is written back to the settings, so the next
    // run searches from there. A result that is not positive leaves GroupNo alone, and SetGroup
    // ignores a negative GroupNumber.
    if (s.GroupCont) {
      GroupNumber = doc ? doc->GetFreeGroup(s.GroupNo) : -1;
      if (GroupNumber > 0) s.GroupNo = GroupNumber;
    } else {
      GroupNumber = s.GroupNo;
    }
  }
}

// Returns false when the limit is exceeded or memory runs out, and PreviewCapacity changes only
// after the resize succeeded, so the old buffer stays usable. A limit of 0 or less means no limit.
// Pointers into PreviewRecords taken before a successful call must not be used after it.
bool ClassicDimension::GrowBuffer(int capacity) {
  if (buffer_limit_ > 0 && capacity > buffer_limit_) return false;
  try {
    PreviewRecords.resize(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc&) {
    return false;
  }
  PreviewCapacity = capacity;
  return true;
}

bool ClassicDimension::AllocBuffers() {
  FreeBuffers();
  // If this fails, Points and BasePoints stay empty as well, since FreeBuffers has just cleared
  // them; the index checks against Points.size() then refuse every segment.
  if (!GrowBuffer(kBufferRecords)) return false;
  PreviewRecords[0] = geometry::EndMarkerRecord();
  Points.assign(kChainPoints, Point{});
  BasePoints.assign(kChainPoints, Point{});
  return true;
}

void ClassicDimension::FreeBuffers() {
  PreviewRecords.clear();
  // Clearing alone keeps the memory; shrinking asks for its release. With PreviewCapacity at 0 the
  // capacity checks at the head of the builders make them return at once.
  PreviewRecords.shrink_to_fit();
  PreviewCapacity = 0;
  Points.clear();
  BasePoints.clear();
}

const PrimitiveRecord* ClassicDimension::PickedElement() const {
  if (!doc || PickedIndex < 0) return nullptr;
  // PickedSegment is the offset of a member from its polyline head and 0 for a plain element, so
  // one sum serves both. The result points into the drawing itself, not to a copy.
  const int index = PickedIndex + PickedSegment;
  if (index >= doc->used_count()) return nullptr;
  return doc->RecordAt(index);
}

// ----- Record makers.

void ClassicDimension::SetGroup(PrimitiveRecord* record) const {
  if (settings.Group && GroupNumber >= 0) record->set_group(static_cast<std::uint16_t>(GroupNumber));
}

void ClassicDimension::AddLineRecord(int* pos, Point a, Point b, int layer, int colour,
                                     int ltype, int width, int use) {
  // Without room nothing is written and the position stays, so the buffer still ends where it did.
  if (!HasRoom(*pos, 1)) return;
  PrimitiveRecord* r = &PreviewRecords[*pos];
  r->Clear();
  if (doc) doc->GetCurrentAttributes(r);
  r->set_type(geometry::OBJ_LINE);
  r->set_nrec(1);
  Set(r, line::x1, a.x);
  Set(r, line::y1, a.y);
  Set(r, line::x2, b.x);
  Set(r, line::y2, b.y);
  ApplyAttributes(r, layer, colour, ltype, width, use);
  SetGroup(r);
  *pos += 1;
  // The end marker goes into the slot that pos now names. The next maker overwrites it, and the
  // buffer is properly ended after every single step.
  PreviewRecords[*pos] = geometry::EndMarkerRecord();
}

void ClassicDimension::AddLine(int* pos, Point a, Point b) {
  const DimensionSettings& s = settings;
  if (params.Mode == kFigureMode) {
    AddLineRecord(pos, a, b, s.LLayer_O, s.LColor_O, s.LLtype_O, s.LWidth_O, s.AtribL_O);
  } else {
    AddLineRecord(pos, a, b, s.LLayer, s.LColor, s.LLtype, s.LWidth, s.AtribL);
  }
}

void ClassicDimension::AddMarkLine(int* pos, Point a, Point b) {
  const DimensionSettings& s = settings;
  AddLineRecord(pos, a, b, s.PLayer, s.PColor, s.PLtype, s.PWidth, s.AtribP);
}

void ClassicDimension::AddArcRecord(int* pos, int type, Point c, double radius, double start,
                                    double end) {
  // Arcs and circles take two records, the second being a continuation mark. Started at position
  // 1, the figure fills 1 and 2, the end marker goes to 3 and pos becomes 3. Unlike the line
  // maker, this one does nothing without a drawing.
  if (!doc || doc->capacity() == 0 || !HasRoom(*pos, 2)) return;
  const DimensionSettings& s = settings;
  PrimitiveRecord* r = &PreviewRecords[*pos];
  r[0].Clear();
  r[1].Clear();
  doc->GetCurrentAttributes(r);
  r->set_type(static_cast<std::uint8_t>(type));
  r->set_nrec(2);
  r[1].set_type(geometry::CMARK);
  Set(r, circle::x, c.x);
  Set(r, circle::y, c.y);
  Set(r, circle::r, radius);
  Set(r, circle::sdeg, start);
  Set(r, circle::edeg, end);
  ApplyAttributes(r, s.LLayer, s.LColor, s.LLtype, s.LWidth, s.AtribL);
  SetGroup(r);
  *pos += 2;
  PreviewRecords[*pos] = geometry::EndMarkerRecord();
}

void ClassicDimension::AddFillOutlineHead(int* pos) {
  if (!HasRoom(*pos, 1)) return;
  const DimensionSettings& s = settings;
  PrimitiveRecord* r = &PreviewRecords[*pos];
  r->Clear();
  if (doc) doc->GetCurrentAttributes(r);
  r->set_type(geometry::OBJ_POLYLINE);
  // The count of 4 promises three member records behind the head, so the caller must add exactly
  // three lines next.
  r->set_nrec(4);
  Set(r, poly::polyid, 0);
  Set(r, poly::polyflag, poly::kClosed);
  ApplyAttributes(r, s.PLayer, s.PColor, s.PLtype, s.PWidth, s.AtribP);
  // The fill colour is read back from the record, so this has to follow ApplyAttributes; before
  // it, the fill would take the current colour and not the mark's own.
  Set(r, poly::fillcolor, r->color());
  SetGroup(r);
  *pos += 1;
  PreviewRecords[*pos] = geometry::EndMarkerRecord();
}

// The direction d points from the tip into the dimension line. Dividing the size by the cosine
// makes the head DrawSize deep along d: with size 3 and angle 60 each side is 3 / 0.5 = 6 long and
// reaches 6 x 0.5 = 3 along the line. With angle 0 both corners fall on the tip, and ShouldCommit
// later drops the head.
void ClassicDimension::AddArrow(int* pos, Point tip, double d) {
  const DimensionParams& p = params;
  const double c = std::cos(p.EndMarkAngle * geometry::kDegToRad);
  const double side = (c == 0 || p.EndMarkAngle == 0) ? 0.0 : p.DrawSize / c;
  const Point g = Add(tip, Dir(d - p.EndMarkAngle), side);
  const Point l = Add(tip, Dir(d + p.EndMarkAngle), side);
  switch (p.Type2) {
    case 0:
      AddMarkLine(pos, tip, g);
      AddMarkLine(pos, g, l);
      AddMarkLine(pos, l, tip);
      break;
    case 4:
      AddMarkLine(pos, tip, g);
      AddMarkLine(pos, l, tip);
      break;
    case 1: {
      // Room for head and three sides is checked together, so a head that announces four records
      // is never left with fewer sides behind it.
      if (!HasRoom(*pos, 4)) return;
      AddFillOutlineHead(pos);
      const int first = *pos;
      AddMarkLine(pos, tip, g);
      AddMarkLine(pos, g, l);
      AddMarkLine(pos, l, tip);
      // The sides are made as ordinary lines and become polyline members only through this flag;
      // the head before first must not get it.
      for (int i = first; i < *pos; ++i)
        PreviewRecords[i].set_flag(PreviewRecords[i].flag() | geometry::kFlagMember);
      break;
    }
    default:
      break;
  }
}

void ClassicDimension::AddDot(int* pos, Point centre) {
  if (!HasRoom(*pos, 2)) return;
  const DimensionSettings& s = settings;
  PrimitiveRecord* r = &PreviewRecords[*pos];
  r[0].Clear();
  r[1].Clear();
  if (doc) doc->GetCurrentAttributes(r);
  r->set_type(geometry::OBJ_CIRCLE);
  r->set_nrec(2);
  r[1].set_type(geometry::CMARK);
  Set(r, circle::x, centre.x);
  Set(r, circle::y, centre.y);
  Set(r, circle::r, params.DrawSize / 2);
  ApplyAttributes(r, s.PLayer, s.PColor, s.PLtype, s.PWidth, s.AtribP);
  // Of the two dot types only type 3 sets a fill colour; type 2 leaves the field as Clear made it.
  if (params.Type2 == 3) Set(r, circle::fillcolor, s.AtribP ? s.PColor : r->color());
  SetGroup(r);
  *pos += 2;
  PreviewRecords[*pos] = geometry::EndMarkerRecord();
}

void ClassicDimension::AddSlash(int* pos, Point at, double d) {
  const DimensionParams& p = params;
  const double c = std::cos(p.EndMarkAngle * geometry::kDegToRad);
  // This is the length on one side of the point, so the whole stroke is twice as long: size 3 and
  // angle 60 give 6 each way, 12 in all, reaching 3 along the line in both directions.
  const double half = (c == 0 || p.EndMarkAngle == 0) ? 0.0 : p.DrawSize / c;
  AddMarkLine(pos, Add(at, Dir(d + p.EndMarkAngle), half),
              Add(at, Dir(d + p.EndMarkAngle - 180), half));
}

void ClassicDimension::AddOverrun(int* pos, Point at, double inward) {
  // Adding 180 turns the inward direction outwards, so the line is prolonged past its end by the
  // mark size. It goes through AddLine and so takes the line attributes, not those of the marks.
  AddLine(pos, at, Add(at, Dir(inward + 180), params.DrawSize));
}

// ----- Building.

int ClassicDimension::GetSide(Point q) const {
  // For kind 5 the side is taken relative to the picked element's circle, for the others relative
  // to the line through the two picks. Without a picked element the answer is 0.
  if (params.Kind == 5) {
    const PrimitiveRecord* e = PickedElement();
    if (!e) return 0;
    return GetSideOfCircle({Get(e, circle::x), Get(e, circle::y)}, Get(e, circle::r), q);
  }
  return GetSideOfLine(Pick1, Pick2, q);
}

// The order of the records matters: the optional inner line, the main line, then the two extension
// lines. StoreBuiltPoints finds them by position and uses HasSecondLine to skip the inner one.
void ClassicDimension::BuildLinearLines(int* pos, Point p1, Point p2, Point q) {
  const LinearLines l = CalcLinearLines(params, p1, p2, q, GetSideOfLine(p1, p2, q));
  if (l.has_inner) {
    AddLine(pos, l.i1, l.i2);
    HasSecondLine = 1;
  }
  AddLine(pos, l.e1, l.e2);
  AddLine(pos, l.f1, l.n1);
  AddLine(pos, l.f2, l.n2);
}

// Where a kind builds anything, record 0 is a helper line, either between the picks or of zero
// length, so the dimension's own geometry starts at record 1. BuildLineEndMarks, StoreBuiltPoints
// and BuildValueText all read it from there.
void ClassicDimension::BuildClassic(Point x, bool final) {
  if (!doc || doc->capacity() == 0 || PreviewCapacity < 2) return;
  int pos = 0;
  PreviewRecords[0] = geometry::EndMarkerRecord();
  const Point zero{};
  switch (params.Kind) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 11:
      AddLineRecord(&pos, Pick1, Pick2, 0, 0, 0, 0, 0);
      BuildLinearLines(&pos, Pick1, Pick2, x);
      // For the final build the helper line is zeroed instead of removed: the other records keep
      // their places, and ShouldCommit drops the helper because its ends coincide.
      if (final) {
        PrimitiveRecord* first = &PreviewRecords[0];
        for (auto f : {line::x1, line::y1, line::x2, line::y2}) Set(first, f, 0.0);
      }
      break;
    case 3: {
      AddLineRecord(&pos, zero, zero, 0, 0, 0, 0, 0);
      const StackedLines s = CalcStackedLines(params, Pick1, Pick2, x, GetSideOfLine(Pick1, Pick2, x));
      AddLine(&pos, s.g1, s.g2);
      if (s.has_second) {
        AddLine(&pos, s.h1, s.h2);
        HasSecondLine = 1;
      }
      break;
    }
    case 4:
      break;
    case 5: {
      const PrimitiveRecord* e = PickedElement();
      if (!e) break;
      const Point c{Get(e, circle::x), Get(e, circle::y)};
      const double radius = Get(e, circle::r);
      const bool is_circle = e->type() == geometry::OBJ_CIRCLE;
      const double start = is_circle ? 0.0 : Get(e, circle::sdeg);
      const double end = is_circle ? 360.0 : Get(e, circle::edeg);
      int side = GetSide(x);
      ArcLines a = CalcArcLengthLines(params, c, radius, start, end, x, side);
      // If the offset arc has no positive radius while both flags are set, the lines are
      // calculated again with side 2. The negated test also catches a radius that is not a number.
      if (params.LFlag1 && params.LFlag3 && !(a.radius > 0)) {
        side = 2;
        a = CalcArcLengthLines(params, c, radius, start, end, x, side);
      }
      ArcRadius = a.radius;
      AddLineRecord(&pos, zero, zero, 0, 0, 0, 0, 0);
      // An arc that still has a negative radius goes in at the origin; it keeps the record order
      // intact and is filtered out on commit.
      AddArcRecord(&pos, e->type(), a.radius < 0 ? zero : c, a.radius, Get(e, circle::sdeg),
                   Get(e, circle::edeg));
      AddLine(&pos, a.ext1a, a.ext1b);
      AddLine(&pos, a.ext2a, a.ext2b);
      break;
    }
    case 6:
    case 7: {
      const PrimitiveRecord* e = PickedElement();
      if (e) {
        const Point c{Get(e, circle::x), Get(e, circle::y)};
        // Kind 7 mirrors Pick2 through the centre to get the opposite end: centre (10,10) and
        // Pick2 (14,13) give Pick1 (6,7). Kind 6 uses the centre itself. With no picked element
        // Pick1 stays as it was.
        Pick1 = params.Kind == 7 ? Point{2 * c.x - Pick2.x, 2 * c.y - Pick2.y} : c;
      }
      AddLineRecord(&pos, Pick1, Pick2, 0, 0, 0, 0, 0);
      BuildLinearLines(&pos, Pick1, Pick2, x);
      break;
    }
    case 8: {
      double g = 0, h = 0;
      // Sweep is updated first and then decides in which order the two angles go into the arc, so
      // the call must come before the arc is made. ArcRadius is only read here and must have been
      // set earlier.
      TrackAngleSweep(&Sweep, Pick1, Pick2, x, &g, &h);
      AddLineRecord(&pos, zero, zero, 0, 0, 0, 0, 0);
      if (Sweep.SweepCounterClockwise) AddArcRecord(&pos, geometry::OBJ_ARC, Pick1, ArcRadius, g, h);
      else AddArcRecord(&pos, geometry::OBJ_ARC, Pick1, ArcRadius, h, g);
      break;
    }
    case 9: {
      const double a = AngleOfNoFull({x.x - Pick1.x, x.y - Pick1.y});
      // Swapping the angles selects the other part of the circle, so the arc passes the cursor.
      // With angles 20 and 80 and the cursor at 200, the arc becomes 80 to 20, which runs through
      // 200. The swap stays in the members, so the next call starts from this choice.
      if (!geometry::IsAngleOnArc(LineAngle1, LineAngle2, a)) std::swap(LineAngle1, LineAngle2);
      AddLineRecord(&pos, zero, zero, 0, 0, 0, 0, 0);
      AddArcRecord(&pos, geometry::OBJ_ARC, Pick1, Distance(x, Pick1), LineAngle1, LineAngle2);
      break;
    }
    default:
      break;
  }
  const int k = params.Kind;
  if (k == 2 || (k >= 5 && k <= 9)) BuildLineEndMarks(&pos);
}

// Reads the dimension line or arc back from record 1 and adds the marks at its two ends. It must
// therefore run after the geometry has been built and before the buffer is reused.
void ClassicDimension::BuildLineEndMarks(int* pos) {
  const int k = params.Kind;
  if (!(k == 2 || (k >= 5 && k <= 9)) || PreviewCapacity < 3) return;
  const PrimitiveRecord* r = &PreviewRecords[1];
  Point e1, e2;
  double d1 = 0, d2 = 0;
  // DrawSize is set to 0 further down for an arc without a positive radius, so that its marks
  // collapse to points. The value is put back at the end; the early returns all lie before that
  // change.
  const double saved_size = params.DrawSize;
  if (k == 2 || k == 6 || k == 7) {
    if (r->type() != geometry::OBJ_LINE) return;
    e1 = {Get(r, line::x1), Get(r, line::y1)};
    e2 = {Get(r, line::x2), Get(r, line::y2)};
    d1 = AngleOf({e2.x - e1.x, e2.y - e1.y});
    d2 = AngleOf({e1.x - e2.x, e1.y - e2.y});
  } else {
    if (r->type() != geometry::OBJ_ARC && r->type() != geometry::OBJ_CIRCLE) return;
    const Point c{Get(r, circle::x), Get(r, circle::y)};
    const double radius = Get(r, circle::r);
    const double a = Get(r, circle::sdeg), b = Get(r, circle::edeg);
    e1 = Add(c, Dir(a), radius);
    e2 = Add(c, Dir(b), radius);
    if (!(radius > 0)) params.DrawSize = 0;
    // The direction into the arc from one end: towards the crossing of the
    // arc with the circle of the mark size about the end; of two crossings
    // the one reached first along the arc from that end.
    auto direction = [&](Point e, bool at_start) {
      Point i1, i2;
      const int n = geometry::IntersectCircleArc(e.x, e.y, params.DrawSize, c.x, c.y, radius, a,
                                                 b, &i1.x, &i1.y, &i2.x, &i2.y);
      // No crossing means the mark is too large for the arc. The tangent is used instead: the
      // radius direction plus 90 at the start and minus 90 at the end, so an arc starting at 0
      // degrees gets direction 90.
      if (n == 0) {
        return at_start ? AngleOf({e.x - c.x, e.y - c.y}) + 90
                        : AngleOf({e.x - c.x, e.y - c.y}) - 90;
      }
      Point i = i1;
      if (n == 2) {
        // Measures how far a crossing lies from this end, going into the arc. On an arc from 10 to
        // 5 degrees with crossings at 40 and 340, the start sees 30 and 330 and takes the one at
        // 40.
        auto along = [&](Point q) {
          const double t = AngleOf({q.x - c.x, q.y - c.y});
          return at_start ? Normalized(t - a) : Normalized(b - t);
        };
        if (along(i2) < along(i1)) i = i2;
      }
      return AngleOf({i.x - e.x, i.y - e.y});
    };
    d1 = direction(e1, true);
    d2 = direction(e2, false);
  }
  switch (params.Type2) {
    case 0:
    case 1:
    case 4:
      AddArrow(pos, e1, d1);
      AddArrow(pos, e2, d2);
      break;
    case 2:
    case 3:
      AddDot(pos, e1);
      AddDot(pos, e2);
      break;
    case 5:
    case 6:
      AddSlash(pos, e1, d1);
      AddSlash(pos, e2, d2);
      if (params.Type2 == 6) {
        AddOverrun(pos, e1, d1);
        AddOverrun(pos, e2, d2);
      }
      break;
    case 7:
      AddOverrun(pos, e1, d1);
      AddOverrun(pos, e2, d2);
      break;
    default:
      break;
  }
  params.DrawSize = saved_size;
}

int ClassicDimension::BuildChainMarks(int first, int last) {
  // Counted in long long, because the product and the sum below could overflow an int; the grown
  // size is checked against the int range before it is narrowed.
  const long long needed = (static_cast<long long>(last) - first + 1) * kChainMarkRecords;
  if (needed > PreviewCapacity) {
    const long long grown = PreviewCapacity + needed + kBufferRecords;
    if (grown > 0x7FFFFFFF || !GrowBuffer(static_cast<int>(grown))) {
      // The growth failed: the data-full message, and the command ends at
      // once, keeping what is already in the drawing.
      AbortWithMessage(kMessageFull);
      return 0;
    }
  }
  std::fill(PreviewRecords.begin(), PreviewRecords.end(), PrimitiveRecord{});
  PreviewRecords[0] = geometry::EndMarkerRecord();
  int pos = 0;
  double f = 0, g = 0;
  const int points = static_cast<int>(Points.size());
  for (int i = first; i <= last && i < points; ++i) {
    const Point p = Points[i];
    // At the last point there is no next one, so f and g keep the directions of the final segment.
    // The last slash uses that f, and the last overrun uses g, which points back along the chain
    // and so extends it outwards.
    if (i < last && i + 1 < points) {
      const Point next = Points[i + 1];
      f = AngleOf({next.x - p.x, next.y - p.y});
      g = AngleOf({p.x - next.x, p.y - next.y});
    }
    switch (params.Type2) {
      case 2:
      case 3:
        AddDot(&pos, p);
        break;
      case 5:
      case 6:
      case 7:
        if (params.Type2 != 7) AddSlash(&pos, p, f);
        if (params.Type2 != 5) {
          if (i == first) AddOverrun(&pos, p, f);
          if (i == last) AddOverrun(&pos, p, g);
        }
        break;
      case 0:
      case 1:
      case 4:
        // Arrows are made per segment, one at each end pointing into it, so an inner point
        // receives two. The last point starts no segment and adds nothing here.
        if (i < last && i + 1 < points) {
          AddArrow(&pos, p, f);
          AddArrow(&pos, Points[i + 1], g);
        }
        break;
      default:
        break;
    }
  }
  return CommitBuffer(0);
}

void ClassicDimension::CalcTextSpotsOfElement(const PrimitiveRecord* e) {
  if (!e) return;
  const bool is_circle = e->type() == geometry::OBJ_CIRCLE;
  // The reading angle comes from the first two chain points, so they must be set before this runs;
  // with fewer points it is 0.
  const double reading = Points.size() >= 2 ? CalcTextAngle(params, Points[0], Points[1]) : 0.0;
  Spots = CalcTextSpots({Get(e, circle::x), Get(e, circle::y)}, Get(e, circle::r),
                        is_circle ? 0.0 : Get(e, circle::sdeg),
                        is_circle ? 360.0 : Get(e, circle::edeg), reading);
}

// Saves the ends of the built lines before the buffer is reused. Slots 0 and 1 are the main line,
// 4 and 5 the beginnings of the extension lines, 2 and 3 their far ends. CommitExtensionLine later
// drops perpendiculars on these pairs.
void ClassicDimension::StoreBuiltPoints() {
  if (PreviewCapacity < 5) return;
  const PrimitiveRecord* b = PreviewRecords.data();
  auto first_end = [](const PrimitiveRecord* r) { return Point{Get(r, line::x1), Get(r, line::y1)}; };
  auto second_end = [](const PrimitiveRecord* r) { return Point{Get(r, line::x2), Get(r, line::y2)}; };
  auto put = [this](int i, Point p) { BuiltX[i] = p.x, BuiltY[i] = p.y; };
  if (params.Kind == 3) {
    put(0, first_end(b + 1));
    put(2, first_end(b + 1));
    put(1, second_end(b + 1));
    put(3, second_end(b + 1));
    return;
  }
  const int o = HasSecondLine ? 1 : 0;
  put(0, first_end(b + 1 + o));
  put(1, second_end(b + 1 + o));
  put(2, second_end(b + 2 + o));
  put(3, second_end(b + 3 + o));
  put(4, first_end(b + 2 + o));
  put(5, first_end(b + 3 + o));
  if (HasSecondLine) {
    // Moves the main line and the extension beginnings onto the line in record 1. If that starts
    // at (0,10) and record 2 at (0,15), the shift is (0,-5). Slots 2 and 3 are left where they
    // are.
    const Point shift{Get(b + 1, line::x1) - Get(b + 2, line::x1),
                      Get(b + 1, line::y1) - Get(b + 2, line::y1)};
    for (int i : {0, 1, 4, 5}) BuiltX[i] += shift.x, BuiltY[i] += shift.y;
  }
}

// Calculates the value, builds its text at record 0 and returns 1 if the text is no wider than the
// measured length. The dimension line or arc in record 1 is read first, because making the text
// overwrites the buffer.
int ClassicDimension::BuildValueText(int i, int type) {
  if (!doc || PreviewCapacity < 8 || i < 0 || i + 1 >= static_cast<int>(Points.size())) return 0;
  const double factor = WritingScaleFactor(*doc);
  const PrimitiveRecord* reference = &PreviewRecords[1];
  const PrimitiveRecord* picked = PickedElement();
  double length = 0, value = 0;
  bool angle_value = false;
  ArcEndAngle[0] = ArcEndAngle[1] = 0;
  TextShift = 0;
  const Point a = Points[i], b = Points[i + 1];
  if (type == 2) {
    length = Distance(a, b);
    TextShift = length / 2;
    // The value is in written units while length stays in drawing units for the width test at the
    // end: length 50 with factor 0.5 is written as 100.
    value = length / factor;
  } else if (type == 3) {
    length = picked ? kTwoPi * Get(picked, circle::r) : 0.0;
    value = length / factor;
  } else if (params.Kind == 8 || params.Kind == 9 || params.Kind == 11) {
    const PrimitiveRecord* arc = params.Kind == 11 ? picked : reference;
    double start = arc ? NormalizedNoFull(Get(arc, circle::sdeg)) : 0.0;
    double end = arc ? NormalizedNoFull(Get(arc, circle::edeg)) : 0.0;
    // Keeps an arc across 0 degrees positive: 350 to 20 becomes 350 to 380, which gives 30. Length
    // stays 0 in this branch, so a text of any width is reported as not fitting.
    if (end < start) end += 360;
    value = Normalized(end - start);
    angle_value = true;
  } else if (picked) {
    double sweep = Get(picked, circle::edeg) - Get(picked, circle::sdeg);
    if (Get(picked, circle::sdeg) > Get(picked, circle::edeg)) sweep += 360;
    // Arc length from the sweep in degrees: 350 to 20 at radius 10 gives a sweep of 30 and a
    // length of about 5.236.
    length = sweep * Get(picked, circle::r) * kPi / 180;
    value = length / factor;
  }
  const PrimitiveRecord* element = params.Kind == 11 && picked ? picked : reference;
  if (type == 3 || type == 4) {
    ArcEndAngle[0] = Get(element, circle::sdeg);
    ArcEndAngle[1] = Get(element, circle::edeg);
  }
  const ElementPoints ends = GetElementPoints(element);
  ArcEndX[0] = ends.start.x, ArcEndY[0] = ends.start.y;
  ArcEndX[1] = ends.end.x, ArcEndY[1] = ends.end.y;

  TextAngle = CalcTextAngle(params, a, b);
  const double e = AngleOfNoFull({ends.start.x - ends.end.x, ends.start.y - ends.end.y});
  const double f = std::fabs(e - TextAngle);
  // Orders the ends by reading direction, so index 0 is the one further along the text. With text
  // angle 0, start (0,0) and end (10,0), e is 180 and the ends swap. The half turn added to the
  // angles also turns the text rotation that PlaceValueText derives from them.
  if (f > 90 && f < 270) {
    std::swap(ArcEndX[0], ArcEndX[1]);
    std::swap(ArcEndY[0], ArcEndY[1]);
    std::swap(ArcEndAngle[0], ArcEndAngle[1]);
    ArcEndAngle[0] = Normalized(ArcEndAngle[0] + 180);
    ArcEndAngle[1] = Normalized(ArcEndAngle[1] + 180);
  }
  TextAnchor = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (host) host->SetLastPoint(TextAnchor);
  const Point at = Add(TextAnchor, Dir(TextAngle + 90), params.DrawRise);

  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  // The current text setting is changed only between this push and the pop below. The pop stands
  // before the failure test, so a failed text does not leave the value's style as the current one.
  styles.PushTextSetting();
  // The registry's rules may rename the value's style; only the index counts
  // here, so a copy is asked.
  TextStyle registered = ValueTextStyle;
  TextStyleIndex = document::FindOrAddTextStyle(&registered);
  TextStyle style = ValueTextStyle;
  ApplyValueFormat(&style, settings.Unit, settings.Zero, settings.Marume, settings.Comma,
                   settings.Decimal, kNumericLength);
  style.bytes[kStyleUnitByte85] = 0;
  document::CurrentTextSetting& current = styles.CurrentSetting();
  current.style = style;
  current.angle = TextAngle;
  current.alignment = 1;
  PrimitiveRecord* text = PreviewRecords.data();
  // A numeric text of up to a few dozen digits needs well under 8 records.
  const int n = doc->MakeNumericText(text, value, "", at.x, at.y, 0.0);
  styles.PopTextSetting();
  if (n <= 0 || n + 1 > PreviewCapacity) {
    PreviewRecords[0] = geometry::EndMarkerRecord();
    return 0;
  }
  Set(text, tf::item, angle_value ? kNumericAngle : kNumericLength);
  if (settings.AtribT) {
    geometry::SetPrimitiveLayer(settings.TLayer, text);
    text->set_color(static_cast<std::uint8_t>(settings.TColor));
    text->set_width(static_cast<std::uint8_t>(settings.TWidth));
  }
  text->set_ltype(1);
  SetGroup(text);
  PreviewRecords[n] = geometry::EndMarkerRecord();

  // Without a host the text cannot be measured; 0 is returned although the text stands in the
  // buffer.
  if (!host) return 0;
  double xs[5] = {}, ys[5] = {};
  host->TextOutline(text, n, xs, ys);
  const double width = std::hypot(xs[2] - xs[1], ys[2] - ys[1]);
  return width <= length ? 1 : 0;
}

// Moves the text that BuildValueText left in record 0 to the spot nearest the cursor. Only its
// justification, rotation and position change, so it can be called again for every cursor move.
void ClassicDimension::PlaceValueText(Point x) {
  if (PreviewCapacity < 4) return;
  PrimitiveRecord* text = PreviewRecords.data();
  if (text->type() != geometry::OBJ_NUMTEXT && text->type() != geometry::OBJ_TEXT) return;
  const int k = params.Kind;
  const bool arc_kind = k == 5 || k == 8 || k == 9;
  const int sector = arc_kind ? NearestSpot(Spots, x) : TextSector(TextAnchor, TextAngle, x);
  const int code = SectorJustification(sector);
  Set(text, tf::genten, code);
  Point base = TextAnchor;
  double n = TextAngle + 90;
  const double m = TextAngle + (code == 10 || code == 2 ? 180 : 0);
  const double shift = (code == 9 || code == 1) ? 0.0 : TextShift;
  double rotation = TextAngle;
  if (arc_kind || k == 11) {
    int end = -1;
    // Sectors 0 and 5 belong to the first arc end, 2 and 3 to the second; 1 and 4 keep the anchor
    // in the middle.
    if (sector == 0 || sector == 5) end = 0;
    if (sector == 2 || sector == 3) end = 1;
    if (end >= 0) {
      base = {ArcEndX[end], ArcEndY[end]};
      n = ArcEndAngle[end];
      rotation = ArcEndAngle[end] - 90;
    }
  }
  // Sectors 3 to 5 lie on the other side of the line, so the rise is reversed: at text angle 0, n
  // is 90 for sector 1 and 270 for sector 4.
  if (sector >= 3 && sector <= 5) n += 180;
  Set(text, tf::kaiten, Normalized(rotation));
  const Point at = Add(Add(base, Dir(n), params.DrawRise), Dir(m), shift);
  Set(text, tf::x, at.x);
  Set(text, tf::y, at.y);
}

// ----- Committing.

int ClassicDimension::AddPreview(int index, int count) {
  const int b = doc->AddPrimitive(count, &PreviewRecords[index]);
  if (b < 0) return b;
  ShowPrimitive(b, true, false);
  doc->MarkPrimitiveCreated(b, 1);
  if (FirstAdded < 0) {
    FirstAdded = b;
    DocumentEnd = b + count;
  } else {
    DocumentEnd += count;
  }
  // LastAdded is one past the last record. A first primitive of 3 records at index 100 gives the
  // range 100 to 103.
  LastAdded = b + count;
  return b;
}

int ClassicDimension::FollowingPackage(int at) const {
  if (at >= PreviewCapacity) return 0;
  const PrimitiveRecord& p = PreviewRecords[at];
  if (p.type() != geometry::OBJ_PACKAGE || Get(&p, geometry::fields::package::packageid) != 3)
    return 0;
  const int n = p.nrec();
  // A package that would run past the buffer counts as absent, and CommitBuffer then skips the
  // figure before it.
  return n >= 1 && at + n <= PreviewCapacity ? n : 0;
}

int ClassicDimension::CommitBuffer(int keep) {
  if (!doc) return 0;
  // The undo step is opened only while nothing has been added yet, so later commits of the same
  // run fall into the same step and CancelCommitted has just one to take back.
  if (FirstAdded < 0) doc->BeginUndoStep();
  for (int i = 0; i < PreviewCapacity;) {
    const PrimitiveRecord& r = PreviewRecords[i];
    if (r.type() == geometry::EMARK) break;
    const int n = std::min(StepOf(r), PreviewCapacity - i);
    // A figure enters together with the package behind it, so a full
    // drawing never keeps one without the other.
    const int package = r.type() == geometry::OBJ_DIM ? FollowingPackage(i + n) : 0;
    if (r.type() == geometry::OBJ_DIM && package == 0) {
      i += n;  // a figure is never committed without its package
      continue;
    }
    if (ShouldCommit(&r, n, keep) && AddPreview(i, n + package) < 0) {
      AbortWithMessage(kMessageFull);
      return 0;
    }
    if (package > 0) {
      // AddPreview shows and marks only the first primitive of what it added, so the package
      // behind the figure needs both done separately. It occupies the last records of the added
      // range.
      const int b = LastAdded - package;
      ShowPrimitive(b, true, false);
      doc->MarkPrimitiveCreated(b, 1);
    }
    i += n + package;
  }
  doc->SetModifiedFlag(true);
  return 1;
}

int ClassicDimension::CommitValueText(int i, int partner, int link) {
  if (!doc || PreviewCapacity < 8) return 0;
  // For kinds below 10 the text belongs to a committed line or arc; if none was committed, nothing
  // is added and the call still counts as successful.
  if (params.Kind < 10 && FirstAdded < 0) return 1;
  int d = 0;
  if (link >= 3) {
    d = doc->GetFreeLinkNumber(1);
    if (d <= 0) d = 0;
  }
  PrimitiveRecord* text = PreviewRecords.data();
  int pos = text->type() == geometry::EMARK ? 0 : StepOf(*text);
  if (link == 0) {
    // Link 0 leaves the text out: with pos back at 0, the partner or the end marker takes its
    // place.
    text->set_nrec(0);
    pos = 0;
  }
  if (pos > 0) text->set_linkno(static_cast<std::uint16_t>(d));
  const int partner_at = pos;
  if (partner == 2 && i >= 0 && i + 1 < static_cast<int>(Points.size())) {
    AddLine(&pos, Points[i], Points[i + 1]);
  } else if ((partner == 3 || partner == 4) && FirstAdded >= 0 && HasRoom(pos, 2) &&
             FirstAdded + 2 <= doc->used_count()) {
    // Copies the first committed arc or circle back into the buffer, so that it is added again as
    // the text's partner. Its undo marks are cleared because the copy is a new primitive.
    doc->GetRecords(FirstAdded, 2, &PreviewRecords[pos]);
    PreviewRecords[pos].set_creundo(0);
    PreviewRecords[pos].set_delundo(0);
    pos += 2;
  }
  // Text and partner get the same link number, which ties them together; below link 3 both get 0.
  if (pos > partner_at) PreviewRecords[partner_at].set_linkno(static_cast<std::uint16_t>(d));
  PreviewRecords[pos] = geometry::EndMarkerRecord();
  return CommitBuffer(0);
}

int ClassicDimension::CommitChainLine(int i) {
  if (PreviewCapacity < 2 || i < 0 || i + 1 >= static_cast<int>(Points.size())) return 0;
  int pos = 0;
  AddLine(&pos, Points[i], Points[i + 1]);
  return CommitBuffer(0);
}

int ClassicDimension::CommitPointMark(Point p) {
  if (!doc || PreviewCapacity < 2) return 0;
  PrimitiveRecord* r = PreviewRecords.data();
  r->Clear();
  doc->GetCurrentAttributes(r);
  r->set_type(geometry::OBJ_POINT);
  r->set_nrec(1);
  Set(r, point::x, p.x);
  Set(r, point::y, p.y);
  Set(r, point::kind, 0);
  const DimensionSettings& s = settings;
  const bool figure = params.Mode == kFigureMode;
  // The attributes are set directly here, so unlike in ApplyAttributes a 0 from the settings is
  // written too.
  if (figure ? s.AtribL_O : s.AtribP) {
    geometry::SetPrimitiveLayer(figure ? s.LLayer_O : s.PLayer, r);
    r->set_color(static_cast<std::uint8_t>(figure ? s.LColor_O : s.PColor));
    r->set_ltype(static_cast<std::uint8_t>(figure ? s.LLtype_O : s.PLtype));
    r->set_width(static_cast<std::uint8_t>(figure ? s.LWidth_O : s.PWidth));
  }
  PreviewRecords[1] = geometry::EndMarkerRecord();
  return CommitBuffer(0);
}

// Needs StoreBuiltPoints to have run: the line starts at the foot of the perpendicular from x on
// the built main line, or for types 6 and 7 on the line through slots 4 and 5.
int ClassicDimension::CommitExtensionLine(Point x) {
  if (PreviewCapacity < 2) return 0;
  const DimensionParams& p = params;
  auto built = [this](int i) { return Point{BuiltX[i], BuiltY[i]}; };
  Point f = FootOnLine(x, built(0), built(1));
  Point n = x;
  if (p.Mode == kClassicMode) {
    if (p.Type2 == 6 || p.Type2 == 7) f = FootOnLine(x, built(4), built(5));
    n = FootOnLine(x, built(2), built(3));
  } else if (!p.ExtensionMode) {
    n = FootOnLine(x, built(2), built(3));
  } else {
    const bool at_point = std::fabs(x.x - f.x) <= 1e-6 && std::fabs(x.y - f.y) <= 1e-6;
    const double reach = Distance(x, f);
    if (p.LFlag3) {
      // Leaves a gap at the measured point: 10 away from the line with a gap of 2, the extension
      // is 8 long. If the gap is larger than the distance, the line runs up to x.
      n = Add(x, Dir(AngleOf({f.x - x.x, f.y - x.y})), p.DrawLength3);
      if (at_point || Distance(n, x) > reach) n = x;
    } else if (p.LFlag1) {
      // Here the length counts from the dimension line. At distance 10, a length of 5 ends
      // halfway, while 25 would overshoot x by 15, more than the distance itself, and falls back
      // to x.
      const double l = HasSecondLine ? p.DrawLength1 - p.DrawLength2 : p.DrawLength1;
      n = Add(f, Dir(AngleOf({x.x - f.x, x.y - f.y})), l);
      if (at_point || Distance(n, x) > reach) n = x;
    }
  }
  int pos = 0;
  AddLine(&pos, f, n);
  // Keep is 1, so an extension without length, for a point lying on the line, is still stored.
  return CommitBuffer(1);
}

void ClassicDimension::CancelCommitted(bool erase) {
  if (!doc || FirstAdded < 0 || LastAdded < 0) return;
  const int last = std::min(LastAdded, doc->used_count());
  if (erase) {
    // Erasing from the screen must come before the records are cleared, since drawing reads them.
    for (int i = FirstAdded; i < last;) {
      const int n = std::max(1, static_cast<int>(doc->RecordAt(i)->nrec()));
      ShowPrimitive(i, false, false);
      i += n;
    }
  }
  for (int i = FirstAdded; i < last; ++i) doc->RecordAt(i)->Clear();
  if (doc->used_count() < DocumentEnd && DocumentEnd < doc->capacity()) {
    doc->set_used_count(DocumentEnd);
    *doc->RecordAt(DocumentEnd) = geometry::EndMarkerRecord();
  }
  doc->Compact();
  // Takes back the one undo step that CommitBuffer opened, without going below 0.
  doc->set_undo_count(std::max(0, doc->undo_count() - 1));
  doc->LowerUndoLevels();
  // The empty range makes a second cancel do nothing and lets the next commit open a new undo
  // step.
  FirstAdded = LastAdded = -1;
}

void ClassicDimension::RemoveCommittedMarks(int which, bool erase) {
  if (!doc || FirstAdded < 0 || LastAdded < 0) return;
  const int last = std::min(LastAdded, doc->used_count());
  for (int i = FirstAdded; i < last;) {
    PrimitiveRecord* r = doc->RecordAt(i);
    // The size is read before the removal, because clearing the record wipes its count. Records
    // are blanked in place, so the indices of the walk stay valid.
    const int n = std::max(1, static_cast<int>(r->nrec()));
    const bool is_point = r->type() == geometry::OBJ_POINT && (which == 1 || which == 3);
    const bool is_line = r->type() == geometry::OBJ_LINE && (which == 2 || which == 3);
    if (is_point || is_line) RemovePrimitive(i, erase);
    i += n;
  }
}

void ClassicDimension::RemovePrimitive(int index, bool erase) {
  if (!doc || index < 0 || index >= doc->used_count()) return;
  if (erase) ShowPrimitive(index, false, false);
  const int n = std::max(1, static_cast<int>(doc->RecordAt(index)->nrec()));
  for (int i = 0; i < n && index + i < doc->used_count(); ++i) doc->RecordAt(index + i)->Clear();
  doc->NoteRecordsChanged();
}

void ClassicDimension::ShowPrimitive(int index, bool on, bool erase_highlight) {
  if (!doc || index < 0 || index >= doc->used_count()) return;
  const PrimitiveRecord* r = doc->RecordAt(index);
  const int t = r->type();
  const bool shown = (t >= 1 && t <= 6) || t == 10 || (t >= 18 && t <= 20) || t == 22 ||
                     t == 23 || t == 25 || t == 32 || (t >= 48 && t <= 50);
  if (!shown) return;
  const bool selected = (r->flag() & geometry::kFlagSelected) != 0;
  const bool pre_erase = host && host->DrawCtrlBoxAll() && erase_highlight;
  if (on) {
    // A selected primitive is drawn highlighted and nothing more. The locked-layer colour further
    // down applies only to unselected ones.
    if (selected && host && host->HighLight()) {
      doc->HighlightRecord(r, 1, document::kR2CopyPen);
      return;
    }
    if (pre_erase) doc->HighlightRecord(r, 0, document::kR2CopyPen);
    if (!selected && doc->IsLayerLocked(r->layer())) {
      doc->DrawRecordRop(r, document::ViewDrawArgs{kDrawLockedColour, 0}, document::kR2CopyPen);
    } else {
      doc->DrawRecord(r, 1);
    }
  } else {
    if (pre_erase) doc->HighlightRecord(r, 0, document::kR2CopyPen);
    doc->DrawRecord(r, 0);
  }
}

void ClassicDimension::AbortWithMessage(int id) {
  platform::ErrorBeep();
  platform::ShowMessage(id, platform::kMbOk);
  Step = 0;
  // With LastAdded at -1, CancelCommitted and RemoveCommittedMarks return at once, so what was
  // already committed stays in the drawing.
  LastAdded = -1;
  if (host) host->EndCommand();
}

// Returns the type of the element, or 0 if it cannot be measured. The index may already be set
// when 0 comes back, so callers must go by the return value.
int PickMeasurableElement(command::CommandPicks& picks, const document::COrvaneDoc& doc,
                          Point p, std::uint32_t type_mask, int* index, int* segment) {
  *segment = 0;
  if (doc.used_count() == 0) return 0;
  const int hit = picks.FindNearestEntity(type_mask, p, 3, 3);
  if (hit < 0 || hit >= doc.used_count()) return 0;
  *index = hit;
  const PrimitiveRecord* r = doc.RecordAt(hit);
  switch (r->type()) {
    case geometry::OBJ_POINT:
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      return r->type();
    case geometry::OBJ_LINE: {
      const bool apart = std::fabs(Get(r, line::x1) - Get(r, line::x2)) >= 1e-6 ||
                         std::fabs(Get(r, line::y1) - Get(r, line::y2)) >= 1e-6;
      return apart ? r->type() : 0;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      return hit + 1 < doc.used_count() && Get(r, circle::r) >= 1e-6 ? r->type() : 0;
    case geometry::OBJ_POLYLINE: {
      // Polylines with a non-zero id are refused; for the others the picked member's offset from
      // the head is returned, ready to be added to the index as PickedElement does.
      if (Get(r, poly::polyid) != 0) return 0;
      double distance = 0;
      int offset = 0;
      if (!picks.PickPolylineSegment(r, p.x, p.y, &distance, &offset)) return 0;
      *segment = offset;
      return geometry::OBJ_POLYLINE;
    }
    default:
      return 0;
  }
}

void CommandDimensionHost::TextOutline(const PrimitiveRecord* text, int count, double xs[5],
                                       double ys[5]) {
  text::TextLayoutContext context;
  if (const document::COrvaneDoc* doc = command_.document()) {
    context.drawing_scale = doc->page_settings().drawing_scale;
    context.half_width_ratio = doc->text_values().single_byte_width_ratio;
  }
  // The fit of a value text does not depend on the window's resolution.
  context.text_measure_mode = 1;
  text::GetTextOutline(text, count, context, xs, ys);
}

void CommandDimensionHost::SetLastPoint(Point p) {
  if (command::CommandView* view = command_.view()) view->SetLastPoint({p.x, p.y, 0});
}

bool CommandDimensionHost::HighLight() const { return settings_.HighLight != 0; }
bool CommandDimensionHost::DrawCtrlBoxAll() const { return settings_.DrawCtrlBoxAll != 0; }
void CommandDimensionHost::EndCommand() { command_.End(); }

}  // namespace commands::annotation
