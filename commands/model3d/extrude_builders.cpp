/*
 * Sweeps figures from the drawing store along a vector into four-sided faces, caps and package
 * heads. Prepare goes first and settles which figures stay behind. Extrude then sends each figure
 * by its record type to a builder, which copies the records into a buffer, turns the copy with
 * Orient where the faces need it and hands it to BuildPackage. New records take the document's
 * current attributes, which TakeAttributes overwrites figure by figure, so the caller has to save
 * and restore them around the run. The settings are shared by pointer with the command, and Ask
 * can change them during the run.
 */
#include "commands/model3d/extrude_builders.h"

#include <algorithm>
#include <cmath>

#include "command/point3d_math.h"
#include "commands/model3d/solid_kit.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace f = geometry::fields;

// Called on the heads of 2D and 3D polylines alike, so it relies on the flag field and the closed
// bit being the same for both.
bool IsClosedFlag(const PrimitiveRecord& head) {
  return (Get(&head, f::poly3d::polyflag) & f::polyline::kClosed) != 0;
}

// The start and end of a line segment (at its elevation) or a 3D line.
bool SegmentEnds(const PrimitiveRecord& r, Point3d* a, Point3d* b) {
  if (r.type() == geometry::OBJ_LINE) {
    // A flat line holds one height for both of its ends, so its segment is always level.
    const double h = Get(&r, f::line::h);
    *a = {Get(&r, f::line::x1), Get(&r, f::line::y1), h};
    *b = {Get(&r, f::line::x2), Get(&r, f::line::y2), h};
    return true;
  }
  if (r.type() == geometry::OBJ_3DLINE) {
    *a = {Get(&r, f::line3d::x1), Get(&r, f::line3d::y1), Get(&r, f::line3d::z1)};
    *b = {Get(&r, f::line3d::x2), Get(&r, f::line3d::y2), Get(&r, f::line3d::z2)};
    return true;
  }
  // Other types leave a and b unset. AddPolylineCaps uses this answer to skip the records of a run
  // that are no segments.
  return false;
}

// The loop is not closed here: callers repeat the first point at the end, so a quad comes in as
// five points. A negative result means that the drawing took nothing.
int AddPoints(document::COrvaneDoc* doc, const std::vector<Point3d>& points) {
  std::vector<double> xs, ys, zs;
  for (const Point3d& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  return doc->Add3DPolyline(static_cast<int>(points.size()), xs.data(), ys.data(), zs.data(),
                            kClosedFace);
}

// The records of the primitive at `index` (cut at the used count).
RecordBuffer CopyPrimitive(const document::COrvaneDoc& doc, int index) {
  const PrimitiveRecord* head = doc.RecordAt(index);
  if (!head) return RecordBuffer();
  // The step in the head is not relied on past the used part of the store: a head at 90 that
  // claims 20 records in a store of 100 gives 10.
  const int count = std::min(geometry::RecordStep(*head), doc.used_count() - index);
  return doc.CopyRecords(index, count);
}

// The records of a run counted by its head, cut at the buffer.
int RunCount(const RecordBuffer& run) {
  // An empty buffer has no head to read. The builders take a count below 2 as a head without
  // segments.
  if (run.count() < 1) return 0;
  return std::min(geometry::RecordStep(run[0]), run.count());
}

// The unit normal of a 3D polyline or face with holes, turned round by a
// negative "Distance"; false for a zero normal.
bool OwnNormalDirection(const PrimitiveRecord* run, int count, double distance, Point3d* d) {
  double nx = 0, ny = 0, nz = 0;
  geometry::CalcPolylineNormal(run, count, &nx, &ny, &nz);
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Written as a negated test so that a length that is not a number is refused too, before the
  // division.
  if (!(l > 0)) return false;
  // The length is kept without its sign, so the sign of "Distance" comes in here: a normal of (0,
  // 0, 2) with a distance of -50 gives (0, 0, -1).
  const double s = distance < 0 ? -1.0 : 1.0;
  *d = {s * nx / l, s * ny / l, s * nz / l};
  return true;
}

}  // namespace

// The third value of each row equals the initialiser of the same field in ExtrudeSettings; the two
// are kept in step by hand.
std::vector<draw::SettingBinding> ExtrudeSettings::Bindings() {
  return {{"bDistance", &bDistance, 0},     {"Distance", &Distance, 1000.0},
          {"bDrag", &bDrag, 1},             {"bCheckLineFace", &bCheckLineFace, 0},
          {"bRemain", &bRemain, 0},         {"bActive", &bActive, 0},
          {"DistanceInc", &DistanceInc, 1.0}, {"nDirection", &nDirection, 0},
          {"bCaps", &bCaps, 1}};
}

Point3d AxisDirection(const ExtrudeSettings& settings) {
  // The sign counts only while the typed length is switched on. Z with a typed -500 gives (0, 0,
  // -1), and as the length is taken as 500 the vector points down by 500 (at a factor of 1).
  const double s = settings.bDistance && settings.Distance < 0 ? -1.0 : 1.0;
  switch (settings.Direction()) {
    case kDirectionZ: return {0, 0, s};
    case kDirectionX: return {s, 0, 0};
    case kDirectionY: return {0, s, 0};
    default: return {0, 0, 0};
  }
}

// The length is fixed here as an absolute value in drawing units, while FlatVector reads the sign
// of "Distance" later, so the setting must not change during a run. The settings are held by
// pointer and must outlive the extruder.
Extruder::Extruder(document::COrvaneDoc* doc, ExtrudeSettings* settings, Point3d direction,
                   double factor, int divisions)
    : doc_(doc),
      settings_(settings),
      direction_(direction),
      length_(std::fabs(settings->Distance) * factor),
      divisions_(divisions >= 1 ? divisions : 1) {}

Point3d Extruder::FlatVector() const {
  // A 2D figure lies level, so its perpendicular is the Z axis. A distance of -300 at a factor of
  // 1 gives (0, 0, -300).
  return {0, 0, settings_->Distance < 0 ? -length_ : length_};
}

Point3d Extruder::CommandVector() const { return Scale(length_, direction_); }

void Extruder::TakeAttributes(const PrimitiveRecord& source) {
  // With "bActive" on, the results keep the attributes the user has set. Otherwise the document's
  // current attributes are overwritten and stay so until the caller restores them.
  if (settings_->bActive) return;
  document::CurrentAttributes& c = doc_->current_attributes();
  c.layer = static_cast<std::uint16_t>(source.layer());
  c.color = source.color();
  c.ltype = source.ltype();
  c.width = source.width();
  c.group = source.group();
  c.material = source.material();
}

void Extruder::Ask(int head) {
  if (!settings_->bCheckLineFace || !question_) return;
  // A cancelled question switches the setting itself off, which is what keeps the figures after
  // this one from being asked about.
  if (question_(head) == 2) settings_->bCheckLineFace = 0;
}

// ----- Pass 1

bool Extruder::Prepare(int index, bool in_package) {
  // Decides from type, flags and direction whether a figure can be extruded. One that cannot is
  // taken out of the selection and drawn again, so that the second walk over the selected figures
  // passes it by.
  const PrimitiveRecord* r = doc_->RecordAt(index);
  if (!r) return true;
  const int direction = settings_->Direction();
  bool extruded = true;
  switch (r->type()) {
    case geometry::OBJ_3DPOLY:
      // An open 3D polyline bounds no face, so it has no perpendicular to follow.
      extruded = !(direction == kDirectionNormal && !IsClosedFlag(*r));
      break;
    case geometry::OBJ_3DLINE:
      // A single line in space has no normal of its own. A flat line does not come here, as it
      // goes along Z.
      extruded = direction != kDirectionNormal;
      break;
    case geometry::OBJ_PACKAGE: {
      // A package with an id is not opened: it stays as a whole.
      if (Get(r, f::package::packageid) != 0) {
        extruded = false;
        break;
      }
      // The members are listed first: a copy made out of the package
      // lands behind the store's end and never moves them.
      std::vector<int> members;
      for (geometry::PrimitiveSpan m :
           geometry::WalkMembers(doc_->records(), index, doc_->used_count()))
        members.push_back(m.index);
      // Members that are packages themselves are opened by the same call, so nesting may go to any
      // depth.
      for (int m : members)
        if (!Prepare(m, true)) return false;
      return true;
    }
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DHOLE:
      break;
    default:
      extruded = false;
  }
  // With "bRemain" the sources are not deleted, so nothing has to be rescued from the selection.
  if (extruded || settings_->bRemain) return true;
  int keep = index;
  // A consumed package is deleted with all its members, so a member that cannot be extruded has to
  // live on as a separate copy outside it.
  if (in_package) {
    RecordBuffer copy = CopyPrimitive(*doc_, index);
    if (copy.empty()) return false;
    copy[0].set_flag(copy[0].flag() & ~geometry::kFlagSelected);
    keep = doc_->AddPrimitive(copy);
    if (keep < 0) return false;
    doc_->MarkPrimitiveCreated(keep, 1);
  }
  doc_->SetPrimitiveFlags(keep, geometry::kFlagSelected, 0);
  doc_->DrawPrimitive(keep, 1);
  return true;
}

// ----- Pass 2

Extruded Extruder::Extrude(int index, bool sub_record, bool in_package) {
  const Extruded result = ExtrudeOne(index, sub_record, in_package);
  // Deletion comes after the build, as the builders read the source from the store. Members and
  // sub-records are left to their owner, and a figure that failed or was left is not touched.
  if (result == Extruded::kConsumed && !sub_record && !in_package && !settings_->bRemain)
    doc_->DeletePrimitive(index, 1);
  return result;
}

Extruded Extruder::ExtrudeOne(int index, bool sub_record, bool in_package) {
  const PrimitiveRecord* r = doc_->RecordAt(index);
  if (!r) return Extruded::kLeft;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      return ExtrudeLine(index, sub_record) ? Extruded::kConsumed : Extruded::kFailed;
    case geometry::OBJ_3DLINE:
      // With "bRemain" Prepare returns before it deselects anything, so a figure it turned down
      // still arrives here and has to be turned down again.
      if (!sub_record && settings_->Direction() == kDirectionNormal) return Extruded::kLeft;
      return ExtrudeLine(index, sub_record) ? Extruded::kConsumed : Extruded::kFailed;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return ExtrudeCurve(index);
    case geometry::OBJ_POLYLINE: {
      const int kind = Get(r, f::polyline::polyid);
      // A curve's control polyline builds nothing but is used up.
      if (kind != 0 && kind != 1) return Extruded::kConsumed;
      return ExtrudePolyline(index);
    }
    case geometry::OBJ_3DPOLY:
      if (settings_->Direction() == kDirectionNormal && !IsClosedFlag(*r)) return Extruded::kLeft;
      return Extrude3DPolyline(index);
    case geometry::OBJ_3DHOLE:
      return ExtrudeHoleFace(index);
    case geometry::OBJ_PACKAGE: {
      if (Get(r, f::package::packageid) != 0) return Extruded::kLeft;
      std::vector<int> members;
      for (geometry::PrimitiveSpan m :
           geometry::WalkMembers(doc_->records(), index, doc_->used_count()))
        members.push_back(m.index);
      // A member that is left does not stop the others; without "bRemain" Prepare has already
      // copied the ones it turned down. Only a full drawing ends the run.
      for (int m : members)
        if (Extrude(m, false, true) == Extruded::kFailed) return Extruded::kFailed;
      return Extruded::kConsumed;
    }
    default:
      return Extruded::kLeft;
  }
}

int Extruder::AddQuadFace(const PrimitiveRecord& segment, Point3d v) {
  Point3d p1, p2;
  if (!SegmentEnds(segment, &p1, &p2)) return -1;
  // The order of the corners decides the side the face looks to. The segment (0,0,0)-(10,0,0) with
  // v = (0,0,5) gives (0,0,0), (10,0,0), (10,0,5), (0,0,5), (0,0,0), whose normal points to -Y:
  // outwards, if this is the lower edge of a square running counter-clockwise.
  const Point3d p3{p2.x + v.x, p2.y + v.y, p2.z + v.z}, p4{p1.x + v.x, p1.y + v.y, p1.z + v.z};
  const int head = AddPoints(doc_, {p1, p2, p3, p4, p1});
  if (head < 0) return -1;
  doc_->DrawPrimitive(head, 1);
  doc_->MarkPrimitiveCreated(head, 1);
  return head;
}

bool Extruder::ExtrudeLine(int index, bool sub_record) {
  // Taken by value, so that the line stays at hand while faces are added to the store it came
  // from.
  const PrimitiveRecord line = *doc_->RecordAt(index);
  TakeAttributes(line);
  const Point3d v = line.type() == geometry::OBJ_LINE &&
                            settings_->Direction() == kDirectionNormal
                        ? FlatVector()
                        : CommandVector();
  const int head = AddQuadFace(line, v);
  if (head < 0) return false;
  // A single line gets a loose face without a package, so the question that BuildPackage asks for
  // other figures is asked here.
  if (!sub_record) Ask(head);
  return true;
}

bool Extruder::Orient(PrimitiveRecord* run, int count, Point3d v) {
  double nx = 0, ny = 0, nz = 0;
  geometry::CalcPolylineNormal(run, count, &nx, &ny, &nz);
  // A figure already running counter-clockwise about v is kept, as is one with a dot product of 0
  // (edge-on to v, or without area). A clockwise square has a normal along -Z: it is reversed for
  // v = (0,0,500) and kept for (0,0,-500).
  if (Dot({nx, ny, nz}, v) >= 0) return true;
  return geometry::ReversePolyline(run, count) != 0;
}

Extruded Extruder::ExtrudeCurve(int index) {
  RecordBuffer source = CopyPrimitive(*doc_, index);
  // A curve needs its head and at least one record of data for the approximations to read.
  if (source.count() < 2) return Extruded::kLeft;
  const int type = source[0].type();
  // Ellipses have an upper limit of their own, so a finer circle setting is cut down for them.
  const int ellipse_divisions = std::min(divisions_, document::kMaxEllipseDivisions);
  RecordBuffer run;
  bool closed = false;
  switch (type) {
    case geometry::OBJ_CIRCLE:
      run = document::MakeCirclePolyline(source.data(), divisions_);
      closed = true;
      break;
    case geometry::OBJ_ARC:
      run = document::MakeArcPolyline(source.data(), divisions_);
      break;
    case geometry::OBJ_ELLIPSE:
      run = document::MakeEllipsePolyline(source.data(), ellipse_divisions);
      closed = true;
      break;
    default:
      // Elliptic arcs arrive here, the last of the four types ExtrudeOne sends.
      run = document::MakeEllipticArcPolyline(source.data(), ellipse_divisions);
      break;
  }
  const int count = RunCount(run);
  if (count < 2) return Extruded::kFailed;
  const Point3d v = settings_->Direction() == kDirectionNormal ? FlatVector() : CommandVector();
  // Open arcs are left to run as they were drawn, as they enclose nothing that could give an outer
  // side.
  if (closed && !Orient(run.data(), count, v)) return Extruded::kFailed;
  // The approximated run has to call itself closed as well, or the caps would span a figure that
  // its own head takes as open.
  const bool caps = closed && settings_->bCaps && IsClosedFlag(run[0]);
  return BuildPackage(source[0], run.data(), count, v, caps, false, false) ? Extruded::kConsumed
                                                                           : Extruded::kFailed;
}

Extruded Extruder::ExtrudePolyline(int index) {
  RecordBuffer run = CopyPrimitive(*doc_, index);
  int count = RunCount(run);
  // A polyline without segments builds nothing but counts as used up, so Extrude deletes it like a
  // built one.
  if (count < 2) return Extruded::kConsumed;
  // The head and its closed flag are saved before the run is replaced by its expansion or
  // reversed.
  const PrimitiveRecord source = run[0];
  const bool closed = IsClosedFlag(source);
  bool member_attributes = true;
  if (document::PolylineHasArcs(run.data(), count)) {
    run = document::ExpandPolylineArcs(run.data(), count, divisions_);
    count = RunCount(run);
    if (count < 1) return Extruded::kFailed;
    // After the expansion the records are no longer those the user drew, so all faces take the
    // attributes of the polyline's head instead of their own segment's.
    member_attributes = false;
  }
  const Point3d v = settings_->Direction() == kDirectionNormal ? FlatVector() : CommandVector();
  if (!Orient(run.data(), count, v)) return Extruded::kFailed;
  return BuildPackage(source, run.data(), count, v, closed && settings_->bCaps, false,
                      member_attributes)
             ? Extruded::kConsumed
             : Extruded::kFailed;
}

Extruded Extruder::Extrude3DPolyline(int index) {
  RecordBuffer run = CopyPrimitive(*doc_, index);
  const int count = RunCount(run);
  if (count < 2) return Extruded::kConsumed;
  const PrimitiveRecord source = run[0];
  Point3d v = CommandVector();
  if (settings_->Direction() == kDirectionNormal) {
    Point3d d;
    // A face without area has no side to be extruded to.
    if (!OwnNormalDirection(run.data(), count, settings_->Distance, &d)) return Extruded::kLeft;
    // For a normal of (0,0,1) and a distance of -200 v is (0,0,-200). It then opposes the run's
    // normal, and Orient reverses the copy so that the side faces still look outwards.
    v = Scale(length_, d);
  }
  if (!Orient(run.data(), count, v)) return Extruded::kFailed;
  return BuildPackage(source, run.data(), count, v, IsClosedFlag(source) && settings_->bCaps,
                      false, true)
             ? Extruded::kConsumed
             : Extruded::kFailed;
}

Extruded Extruder::ExtrudeHoleFace(int index) {
  RecordBuffer run = CopyPrimitive(*doc_, index);
  const int count = RunCount(run);
  if (count < 2) return Extruded::kConsumed;
  const PrimitiveRecord source = run[0];
  Point3d v = CommandVector();
  if (settings_->Direction() == kDirectionNormal) {
    Point3d d;
    if (!OwnNormalDirection(run.data(), count, settings_->Distance, &d)) return Extruded::kLeft;
    v = Scale(length_, d);
  }
  if (!Orient(run.data(), count, v)) return Extruded::kFailed;
  // A face with holes is capped without looking at its closed flag, and through the builder that
  // copies whole runs, as a single loop of points could not carry the holes.
  return BuildPackage(source, run.data(), count, v, settings_->bCaps != 0, true, true)
             ? Extruded::kConsumed
             : Extruded::kFailed;
}

bool Extruder::BuildPackage(const PrimitiveRecord& source, const PrimitiveRecord* run, int count,
                            Point3d v, bool caps, bool hole_face, bool member_attributes) {
  TakeAttributes(source);
  // Set before the head is added, so that a rollback takes back the head together with every face
  // behind it.
  StoreCheckpoint checkpoint(*doc_);
  PrimitiveRecord head_record = geometry::ZeroRecord();
  doc_->GetCurrentAttributes(&head_record);
  head_record.set_type(geometry::OBJ_PACKAGE);
  // A provisional count: the head must be in the store before its faces, and their number is known
  // only at the end.
  head_record.set_nrec(1);
  geometry::Set(&head_record, f::package::packageid, std::uint8_t{0});
  head_record.bytes[17] = caps ? kSolidPackage : kFacePackage;
  // A package that cannot be completed is taken back whole: a head that
  // counts only part of its faces would leave the rest as loose faces.
  const int head = doc_->AddPrimitive(1, &head_record);
  if (head < 0) return false;
  doc_->MarkPrimitiveCreated(head, 1);
  bool built = true;
  for (int i = 1; i < count && built; ++i) {
    const PrimitiveRecord& r = run[i];
    // Records of other types in the run, such as further heads, give no side face.
    if (r.type() != geometry::OBJ_LINE && r.type() != geometry::OBJ_3DLINE) continue;
    if (member_attributes) TakeAttributes(r);
    built = AddQuadFace(r, v) >= 0;
  }
  // The faces may have left the attributes of the last segment behind; the caps take those of the
  // figure.
  TakeAttributes(source);
  if (built && caps)
    built = hole_face ? AddHoleFaceCaps(run, count, v) : AddPolylineCaps(run, count, v);
  // Everything added since the head counts as its content, so nothing else may be added in
  // between. A head at 100 with 125 records used afterwards covers 25, itself included.
  const int records = doc_->used_count() - head;
  // More than one head can count fails as a full drawing does.
  if (!built || records > kMaxHeadRecords) {
    checkpoint.Rollback();
    return false;
  }
  doc_->RecordAt(head)->set_nrec(static_cast<std::uint16_t>(records));
  // Comes after the count is set, because the check finds the faces of the package through the
  // step of its head.
  Ask(head);
  return true;
}

bool Extruder::AddPolylineCaps(const PrimitiveRecord* run, int count, Point3d v) {
  std::vector<Point3d> starts;
  for (int i = 1; i < count; ++i) {
    Point3d a, b;
    if (SegmentEnds(run[i], &a, &b)) starts.push_back(a);
  }
  if (starts.empty()) return false;
  std::vector<Point3d> top, bottom;
  for (const Point3d& s : starts) top.push_back({s.x + v.x, s.y + v.y, s.z + v.z});
  top.push_back(top.front());
  bottom.push_back(starts.front());
  // The bottom runs the other way so that it looks away from v. Starts A, B, C, D give a top of A,
  // B, C, D, A (moved by v) and a bottom of A, D, C, B, A.
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) bottom.push_back(*it);
  for (const auto* loop : {&top, &bottom}) {
    const int at = AddPoints(doc_, *loop);
    if (at < 0) return false;
    doc_->MarkPrimitiveCreated(at, 1);
  }
  return true;
}

bool Extruder::AddHoleFaceCaps(const PrimitiveRecord* run, int count, Point3d v) {
  RecordBuffer top = RecordBuffer::CopyOf(run, count);
  RecordBuffer bottom = RecordBuffer::CopyOf(run, count);
  // A copy that came out short would give a cap with missing edges, so the whole package is
  // refused.
  if (top.count() != count || bottom.count() != count) return false;
  for (RecordBuffer* copy : {&top, &bottom}) {
    for (int i = 0; i < count; ++i) {
      PrimitiveRecord& r = (*copy)[i];
      // Records of system types carry no attributes of a figure and are left as they are.
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) doc_->GetCurrentAttributes(&r);
    }
    (*copy)[0].set_flag((*copy)[0].flag() & ~geometry::kFlagSelected);
  }
  for (int i = 0; i < count; ++i) {
    PrimitiveRecord& r = top[i];
    // Coordinates sit in the 3D line records; the others are copied without a move.
    if (r.type() != geometry::OBJ_3DLINE) continue;
    Set(&r, f::line3d::x1, Get(&r, f::line3d::x1) + v.x);
    Set(&r, f::line3d::y1, Get(&r, f::line3d::y1) + v.y);
    Set(&r, f::line3d::z1, Get(&r, f::line3d::z1) + v.z);
    Set(&r, f::line3d::x2, Get(&r, f::line3d::x2) + v.x);
    Set(&r, f::line3d::y2, Get(&r, f::line3d::y2) + v.y);
    Set(&r, f::line3d::z2, Get(&r, f::line3d::z2) + v.z);
  }
  // BuildPackage gets the run already turned to v, so the top keeps its order and the bottom has
  // to be reversed to look the opposite way.
  if (!geometry::ReversePolyline(bottom.data(), count)) return false;
  for (RecordBuffer* copy : {&top, &bottom}) {
    const int at = doc_->AddPrimitive(*copy);
    if (at < 0) return false;
    doc_->MarkPrimitiveCreated(at, 1);
  }
  return true;
}

}  // namespace commands::model3d
