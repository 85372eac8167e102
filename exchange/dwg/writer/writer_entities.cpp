// Polylines, curves, ellipses, 3D polygons, faces with holes and packages
// as entities. Every entity of one primitive is collected first and added
// only when all its values are finite, so a POLYLINE never lacks its SEQEND.
#include <cmath>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "geometry/angles.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "geometry/triangulation.h"
#include "platform/numbers.h"
#include "text/text_layout.h"

namespace exchange::dwg {
namespace {

using geometry::Get;
using geometry::PrimitiveRecord;
using toolkit::GroupValue;
namespace f = geometry::fields;

// Points of an ellipse written as a polyline before AC1012, per full turn.
constexpr int kEllipseSegments = 96;

// Group 66 announces that VERTEX entities follow, so a head from here must be followed by its
// vertices and a SEQEND. The point in 10 and 20 is a dummy; group 30 alone carries meaning, as the
// elevation.
std::vector<GroupValue> PolylineHead(double elevation, int flags) {
  return {GroupValue::Integer(66, 1), GroupValue::Real(10, 0), GroupValue::Real(20, 0),
          GroupValue::Real(30, elevation), GroupValue::Integer(70, flags)};
}

// The bulge belongs to the segment that starts at this vertex, so it has to be passed with the
// start point of an arc, not with its end. A straight segment passes 0 and gets no group 42.
std::vector<GroupValue> Vertex(double x, double y, double z, double bulge, int flags) {
  std::vector<GroupValue> groups = {GroupValue::Real(10, x), GroupValue::Real(20, y),
                                    GroupValue::Real(30, z)};
  if (bulge != 0) groups.push_back(GroupValue::Real(42, bulge));
  groups.push_back(GroupValue::Integer(70, flags));
  return groups;
}

// An arc member takes two records. Asking for index + 1 < count keeps a run cut off after the
// first of them from being read as a whole arc.
bool IsArcMember(const PrimitiveRecord* r, int index, int count) {
  return index + 1 < count && r[index].type() == geometry::OBJ_ARC;
}

// The point of an arc member at an angle in degrees.
void ArcPoint(const PrimitiveRecord* arc, double deg, double* x, double* y) {
  const double radius = Get(arc, f::circle::r);
  *x = Get(arc, f::circle::x) + radius * std::cos(deg * geometry::kDegToRad);
  *y = Get(arc, f::circle::y) + radius * std::sin(deg * geometry::kDegToRad);
}

// A reversed arc is walked from edeg to sdeg, so its start and end points change places wherever a
// vertex is made from it.
bool Reversed(const PrimitiveRecord* arc) { return (arc->flag() & geometry::kFlagReversed) != 0; }

// The vertex at an arc member's traversal start, with its bulge.
std::vector<GroupValue> ArcStartVertex(const PrimitiveRecord* arc, double z) {
  // The angles go to ArcBulge in stored order together with the direction, while the point is
  // already the one where the walk begins: edeg for a reversed arc, sdeg otherwise.
  const double s = Get(arc, f::circle::sdeg), e = Get(arc, f::circle::edeg);
  double x, y;
  ArcPoint(arc, Reversed(arc) ? e : s, &x, &y);
  return Vertex(x, y, z, ArcBulge(s, e, Reversed(arc)), 0);
}

}  // namespace

int CDwgWriter::WritePolyline(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                              const toolkit::EntityHeader& header) {
  const double z = Get(r, f::polyline::h);
  const bool closed = (Get(r, f::polyline::polyflag) & f::polyline::kClosed) != 0;
  const int n = count;
  // The closing segment is left out: the closed flag draws it.
  int stop = n;
  // The closing member is recognised from the back: a line is the last record, an arc begins two
  // records before the end. An arc therefore needs n >= 3, so that index n - 2 is not the head.
  if (closed && n >= 2) {
    if (r[n - 1].type() == geometry::OBJ_LINE) stop = n - 1;
    else if (n >= 3 && r[n - 2].type() == geometry::OBJ_ARC) stop = n - 2;
  }
  std::vector<Pending> run = {{toolkit::kPolyline, PolylineHead(z, closed ? 1 : 0)}};
  int last = -1;
  // The step is taken inside the branches because members differ in length: one record for a line,
  // two for an arc, and RecordStep for a record of another kind, which gives no vertex. The
  // variable last keeps the index of the latest member used.
  for (int i = 1; i < stop;) {
    if (r[i].type() == geometry::OBJ_LINE) {
      run.push_back({toolkit::kVertex, Vertex(Get(r + i, f::line::x1), Get(r + i, f::line::y1), z, 0, 0)});
      last = i++;
    } else if (IsArcMember(r, i, n)) {
      run.push_back({toolkit::kVertex, ArcStartVertex(r + i, z)});
      last = i;
      i += 2;
    } else {
      i += geometry::RecordStep(r[i]);
    }
  }
  // With last below 0 no line or arc was met, so there is no member whose end could be taken.
  if (last >= 0) {
    const PrimitiveRecord* m = r + last;
    const int after = last + (m->type() == geometry::OBJ_LINE ? 1 : 2);
    // A closing arc was cut off by stop, but the closed flag alone would draw it straight. Its
    // start vertex is added here with its bulge, and that point is also the end of the member
    // before it, so no separate end vertex is needed.
    if (closed && IsArcMember(r, after, n)) {
      run.push_back({toolkit::kVertex, ArcStartVertex(r + after, z)});
    } else if (m->type() == geometry::OBJ_LINE) {
      run.push_back({toolkit::kVertex, Vertex(Get(m, f::line::x2), Get(m, f::line::y2), z, 0, 0)});
    } else {
      double x, y;
      // The end of the walk is the opposite angle to the one ArcStartVertex uses: sdeg for a
      // reversed arc, edeg otherwise. The bulge is 0 as no arc starts here.
      ArcPoint(m, Reversed(m) ? Get(m, f::circle::sdeg) : Get(m, f::circle::edeg), &x, &y);
      run.push_back({toolkit::kVertex, Vertex(x, y, z, 0, 0)});
    }
  }
  run.push_back({toolkit::kSeqEnd, {}});
  return AddAll(block, header, run);
}

// The curve is first turned into short line records, with the first segment at index 1 as in the
// source. Only the generated points go out for kind 4; the other kinds also get their control
// points, read from the source records r rather than from p.
int CDwgWriter::WriteCurvePolyline(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                                   const toolkit::EntityHeader& header) {
  const geometry::RecordBuffer points = doc_->MakeCurveRecords(r, count);
  const int g = points.count();
  // Fewer than two records means a head without a segment. The primitive is counted as skipped and
  // nothing is added.
  if (g < 2) {
    ++skipped_;
    return 0;
  }
  const PrimitiveRecord* p = points.data();
  const double z = Get(r, f::polyline::h);
  const bool closed = (Get(r, f::polyline::polyflag) & f::polyline::kClosed) != 0;
  // The kind picks the form of the output: 4 is the curve through its points, 2 a quadratic
  // spline, and any other value is written as a cubic one.
  const int kind = Get(r, f::polyline::polyid);
  std::vector<Pending> run;
  if (kind == 4) {
    // A curve through its points: the generated points themselves.
    const int k = closed ? g - 1 : g;
    run.push_back({toolkit::kPolyline, PolylineHead(z, closed ? 1 : 0)});
    // The starts of segments 1 to k - 1 and then the end of the last of them. With g = 5, an open
    // curve has k = 5 and gives five vertices; a closed one has k = 4 and gives four, as its
    // fourth segment is left to the closed flag.
    for (int i = 1; i < k; ++i)
      run.push_back({toolkit::kVertex, Vertex(Get(p + i, f::line::x1), Get(p + i, f::line::y1), z, 0, 0)});
    run.push_back({toolkit::kVertex, Vertex(Get(p + k - 1, f::line::x2), Get(p + k - 1, f::line::y2), z, 0, 0)});
  } else {
    // A spline: its frame (control points, flag 16) around the fitted
    // points (flag 8), curve type 5 quadratic, 6 cubic.
    const int m = closed ? count - 2 : count - 1;
    // m is the index of the last control segment that is used; for a closed spline the closing one
    // is left out. Below 1 there is no segment at record 1 to take a control point from.
    if (m < 1) {
      ++skipped_;
      return 0;
    }
    // Bit 4 marks the polyline as one with spline-fit vertices, and bit 1 is added when it is
    // closed. Group 75 then names the curve type, so the two belong together.
    std::vector<GroupValue> head = PolylineHead(z, 4 | (closed ? 1 : 0));
    head.push_back(GroupValue::Integer(75, kind == 2 ? 5 : 6));
    run.push_back({toolkit::kPolyline, head});
    // The order is the first control point, then all fitted points, then the remaining control
    // points. The vertex flags 16 and 8 tell a reader which is which.
    run.push_back({toolkit::kVertex, Vertex(Get(r + 1, f::line::x1), Get(r + 1, f::line::y1), z, 0, 16)});
    for (int i = 1; i < g; ++i)
      run.push_back({toolkit::kVertex, Vertex(Get(p + i, f::line::x1), Get(p + i, f::line::y1), z, 0, 8)});
    run.push_back({toolkit::kVertex, Vertex(Get(p + g - 1, f::line::x2), Get(p + g - 1, f::line::y2), z, 0, 8)});
    // Segments 2 to m give their starts and segment m its end. An open spline of four records has
    // m = 3: together with the first control point above that makes four control points for three
    // segments.
    for (int i = 2; i <= m; ++i)
      run.push_back({toolkit::kVertex, Vertex(Get(r + i, f::line::x1), Get(r + i, f::line::y1), z, 0, 16)});
    run.push_back({toolkit::kVertex, Vertex(Get(r + m, f::line::x2), Get(r + m, f::line::y2), z, 0, 16)});
  }
  run.push_back({toolkit::kSeqEnd, {}});
  return AddAll(block, header, run);
}

// An ellipse arc is brought to the same form as a full ellipse first, with the longer axis in a
// and angles that rise from s to e. Both output forms below rely on that.
int CDwgWriter::WriteEllipse(const PrimitiveRecord* r, toolkit::BlockEntry* block,
                             const toolkit::EntityHeader& header) {
  double a = Get(r, f::ellipse::xr), b = Get(r, f::ellipse::yr);
  double rotation = Get(r, f::ellipse::rotate);
  const bool arc = r->type() == geometry::OBJ_EARC;
  double s = arc ? Get(r, f::ellipse::sdeg) : 0, e = arc ? Get(r, f::ellipse::edeg) : 360;
  // Written as !(a > 0), the test also catches a radius that is not a number. The sum lets one
  // isfinite call cover all five values, since an infinity or NaN in any of them carries through.
  if (!(a > 0) || !(b > 0) || !std::isfinite(a + b + rotation + s + e)) {
    ++skipped_;
    return 0;
  }
  // The major axis goes first: a taller ellipse turns by a quarter.
  if (a < b) {
    // Turning the axes by 90 degrees must be undone in the arc angles, or the arc would move. With
    // xr 2, yr 5, no rotation and an arc from 90 to 180, the result is a = 5, b = 2, rotation 90
    // and an arc from 0 to 90. It still starts 5 above the centre.
    std::swap(a, b);
    rotation += 90;
    geometry::NormalizeAngleDeg(&rotation);
    if (arc) {
      s -= 90;
      e -= 90;
      geometry::NormalizeAngleDeg(&s);
      geometry::NormalizeAngleDeg(&e);
    }
  }
  // An arc that passes through zero gets an end above 360: 300 to 30 becomes 300 to 390, a sweep
  // of 90. Without this the sweep would be negative and the polyline would run the wrong way
  // round. It has to follow the normalising above.
  if (arc && e < s) e += 360;
  const double cx = Get(r, f::ellipse::x), cy = Get(r, f::ellipse::y), cz = Get(r, f::ellipse::h);
  const double c = std::cos(rotation * geometry::kDegToRad), sn = std::sin(rotation * geometry::kDegToRad);
  toolkit::EntityHeader own = header;
  if (settings_.version >= 2) {
    // Groups 11 and 21 are the end of the major axis relative to the centre, not a point in the
    // drawing. Group 40 is the ratio of minor to major axis, which stays at or below 1 because of
    // the swap.
    std::vector<GroupValue> groups = {GroupValue::Real(10, cx), GroupValue::Real(20, cy),
                                      GroupValue::Real(30, cz), GroupValue::Real(11, a * c),
                                      GroupValue::Real(21, a * sn), GroupValue::Real(31, 0),
                                      GroupValue::Real(40, b / a)};
    // ELLIPSE takes its limits in radians, and a full ellipse runs from 0 to 2 pi.
    groups.push_back(GroupValue::Real(41, arc ? s * geometry::kDegToRad : 0));
    groups.push_back(GroupValue::Real(42, arc ? e * geometry::kDegToRad : 2 * M_PI));
    return AddAll(block, own, {Pending{toolkit::kEllipse, groups}});
  }
  // Before AC1012 there is no ellipse: a polyline through its points.
  const bool whole = !arc;
  // The count follows the sweep: a quarter gives 96 * 90 / 360 = 24 segments, while 10 degrees
  // would give 3 and is raised to 4. An open arc needs one point more than segments; a full
  // ellipse does not, since the closed flag joins the last point to the first.
  const int segments = std::max(4, static_cast<int>(std::ceil(kEllipseSegments * (e - s) / 360)));
  const int points = whole ? segments : segments + 1;
  std::vector<Pending> run = {{toolkit::kPolyline, PolylineHead(cz, whole ? 1 : 0)}};
  for (int i = 0; i < points; ++i) {
    // The angle is used as the ellipse parameter, just as in groups 41 and 42, so both forms cover
    // the same arc. The point is scaled by the two radii first, and rotated and moved to the
    // centre after that.
    const double t = (s + (e - s) * i / segments) * geometry::kDegToRad;
    const double u = a * std::cos(t), v = b * std::sin(t);
    run.push_back({toolkit::kVertex, Vertex(cx + u * c - v * sn, cy + u * sn + v * c, cz, 0, 0)});
  }
  run.push_back({toolkit::kSeqEnd, {}});
  return AddAll(block, own, run);
}

// The number of records decides the form of a closed polygon: the head with three or four edges
// becomes a 3DFACE, more edges become triangles or a polyline. An open one is always passed on as
// a polyline.
int CDwgWriter::Write3DPolygon(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                               const toolkit::EntityHeader& header) {
  const bool closed = (Get(r, f::poly3d::polyflag) & f::polyline::kClosed) != 0;
  const int n = count;
  if (!closed) return Write3DPolyline(r, count, block, header);
  // The head and at most two edges enclose no area, so nothing is written; this is not counted as
  // skipped.
  if (n <= 3) return 0;
  if (n <= 5) return Write3DFace(r, count, block, header);
  // Triangles are tried for all larger polygons or just for concave ones, depending on the
  // settings. If WriteTriangles returns 0 it has added nothing, so the polyline below does not
  // draw the shape twice.
  if (settings_.div_poly_tri || (settings_.div_concaved_tri && geometry::IsPolygonConcave(r, count)))
    if (WriteTriangles(r, count, block)) return 1;
  return Write3DPolyline(r, count, block, header);
}

// The caller must pass a closed polygon of four or five records, because each corner is the start
// of an edge record and corner 3 is taken from the last one at the latest. With count 4 the
// corners come from edges 1, 2, 3 and 3, with count 5 from edges 1, 2, 3 and 4.
int CDwgWriter::Write3DFace(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                            const toolkit::EntityHeader& header) {
  std::vector<GroupValue> groups;
  int invisible = 0;
  for (int corner = 0; corner < 4; ++corner) {
    // A triangle repeats its third corner.
    const int edge = std::min(corner + 1, count - 1);
    const PrimitiveRecord* line = r + edge;
    // The corner number is added to the group codes, which gives 10 to 13, 20 to 23 and 30 to 33.
    const std::vector<GroupValue> at = {GroupValue::Real(10 + corner, Get(line, f::line3d::x1)),
                                        GroupValue::Real(20 + corner, Get(line, f::line3d::y1)),
                                        GroupValue::Real(30 + corner, Get(line, f::line3d::z1))};
    groups.insert(groups.end(), at.begin(), at.end());
    // Each corner's bit hides the edge that starts there. A triangle reads its third edge twice,
    // so hiding that edge sets bits 4 and 8, together 12.
    if (line->flag() & 0x02) invisible |= 1 << corner;
  }
  groups.push_back(GroupValue::Integer(70, invisible));
  toolkit::EntityHeader own = header;
  own.thickness = 0;
  return AddAll(block, own, {Pending{toolkit::k3DFace, groups}});
}

// Takes both open and closed runs. Each vertex has its own height, so the head's elevation is 0.
int CDwgWriter::Write3DPolyline(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                                const toolkit::EntityHeader& header) {
  const bool closed = (Get(r, f::poly3d::polyflag) & f::polyline::kClosed) != 0;
  // d counts the head and the edges that give vertices. A closed run of seven records has d = 6:
  // edges 1 to 5 give their starts, edge 5 also its end, and the sixth edge is left to the closed
  // flag.
  const int d = closed ? count - 1 : count;
  if (d < 2) return 0;
  // Bit 8 makes this a 3D polyline, and its vertices carry the matching flag 32.
  std::vector<Pending> run = {{toolkit::kPolyline, PolylineHead(0, 8 | (closed ? 1 : 0))}};
  for (int i = 1; i < d; ++i)
    run.push_back({toolkit::kVertex, Vertex(Get(r + i, f::line3d::x1), Get(r + i, f::line3d::y1),
                                            Get(r + i, f::line3d::z1), 0, 32)});
  const PrimitiveRecord* last = r + d - 1;
  run.push_back({toolkit::kVertex, Vertex(Get(last, f::line3d::x2), Get(last, f::line3d::y2),
                                          Get(last, f::line3d::z2), 0, 32)});
  run.push_back({toolkit::kSeqEnd, {}});
  toolkit::EntityHeader own = header;
  own.thickness = 0;
  return AddAll(block, own, run);
}

// Returns 0 before anything is converted when there are no triangles, so a caller can go on to
// another form with the same block. Once there are triangles the result is 1, whatever the single
// conversions return.
int CDwgWriter::WriteTriangles(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block) {
  const std::optional<geometry::RecordBuffer> triangles =
      geometry::TriangulatePolygon(r, count, 2, 1);
  if (!triangles || triangles->count() <= 0) return 0;
  // The name is copied because converting a triangle may move the block list, after which block
  // could point to the wrong place.
  const std::string owner = block->name;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(triangles->data(), triangles->count()))
    ConvertPrimitive(triangles->data() + p.index, p.count, Drawing().FindBlockByName(owner));
  return 1;
}

int CDwgWriter::WriteFaceWithHoles(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block) {
  // When this fails the members below are written one by one instead, and block is still good for
  // reading the name.
  if (settings_.div_hole_tri && WriteTriangles(r, count, block)) return 1;
  // A member may add a block (a dimension's), which moves the list: the
  // owner is found again by name for every member.
  const std::string owner = block->name;
  int written = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkMembers(r, 0, count))
    written += ConvertPrimitive(r + p.index, p.count, Drawing().FindBlockByName(owner));
  // ConvertPrimitive's results are summed, but the caller gets 1 or 0: whether at least one member
  // was written.
  return written > 0;
}

int CDwgWriter::WritePackage(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block) {
  // The kind is a single byte inside the head record and decides whether the members are written
  // at all.
  const int kind = r->bytes[document::kKindOffset];
  // Block, dimension and leader packages are what their owners generate.
  if (kind == document::kBlockPackage || kind == document::kDimensionPackage ||
      kind == document::kLeaderPackage)
    return 0;
  // A member may add a block (a dimension's), which moves the list: the
  // owner is found again by name for every member.
  const std::string owner = block->name;
  int written = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkMembers(r, 0, count))
    written += ConvertPrimitive(r + p.index, p.count, Drawing().FindBlockByName(owner));
  return written > 0;
}

// The leader lines become the vertices of one LEADER and the first text becomes an MTEXT that it
// refers to. All groups are built and checked first; then the MTEXT is added, since the LEADER
// needs its handle.
int CDwgWriter::WriteLeader(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                            const toolkit::EntityHeader& header) {
  // Before AC1012 there is no LEADER: its drawn geometry.
  if (settings_.version < 2) return WriteExploded(r, count, block);
  namespace lead = document::lead;
  std::vector<double> xs, ys;
  const PrimitiveRecord* text = nullptr;
  int text_count = 0;
  double last_x = 0, last_y = 0;
  for (int i = 1; i < count;) {
    const PrimitiveRecord* sub = r + i;
    if (sub->type() == geometry::OBJ2_LEADL) {
      // Each line gives its start, and the end of the latest one is kept aside. After the loop
      // that end is appended, so three lines give four vertices.
      xs.push_back(sub->Get<double>(lead::kX1));
      ys.push_back(sub->Get<double>(lead::kY1));
      last_x = sub->Get<double>(lead::kX2);
      last_y = sub->Get<double>(lead::kY2);
    } else if (sub->type() == geometry::OBJ_TEXT && !text) {
      text = sub;
      // The length claimed by the text record is cut to what remains of the run, so reading the
      // text cannot go past count.
      text_count = std::min<int>(sub->nrec(), count - i);
    }
    i += sub->type() == geometry::OBJ_TEXT ? geometry::RecordStep(*sub) : 1;
  }
  if (!xs.empty()) xs.push_back(last_x), ys.push_back(last_y);
  const int flags = Get(r, lead::ledadflag);
  std::string shown;
  double h = 0, angle = 0;
  // A text shorter than four records is treated as absent, the same limit that WriteText uses.
  // Clearing the pointer also drops the height, the direction and the offset groups below.
  if (text && text_count >= 4) {
    int breaks = 0;
    doc_->GetTextString(text, &shown, &breaks);
    h = Get(text, f::text::takasa);
    const double scale = doc_->page_settings().drawing_scale;
    // A height marked by scaleflag is divided by the drawing scale, as in WriteText: 3 at a scale
    // of 0.5 becomes 6. A scale of 0 or less leaves it as it is.
    if (Get(text, f::text::scaleflag) && scale > 0) h /= scale;
    angle = Get(text, f::text::kaiten) * geometry::kDegToRad;
  } else {
    text = nullptr;
  }
  const bool annotated = text && !(flags & lead::kNoText) && !shown.empty();
  std::vector<GroupValue> leader = {GroupValue::Text(3, DimStyleNameOf(FindLeaderStyle(r))),
                                    GroupValue::Integer(71, Get(r, lead::arrowstyle1) != 0 ? 1 : 0),
                                    GroupValue::Integer(72, 0),
                                    GroupValue::Integer(73, (flags & lead::kNoText) ? 3 : 0),
                                    GroupValue::Integer(74, 1), GroupValue::Integer(75, 0)};
  if (text) {
    leader.push_back(GroupValue::Real(40, h));
    leader.push_back(GroupValue::Real(41, 0));
  }
  // The count in group 76 has to match the vertices that follow it.
  leader.push_back(GroupValue::Integer(76, static_cast<int>(xs.size())));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    leader.push_back(GroupValue::Real(10, xs[i]));
    leader.push_back(GroupValue::Real(20, ys[i]));
    leader.push_back(GroupValue::Real(30, 0));
  }
  std::vector<GroupValue> mtext;
  if (annotated) {
    // Lines become the paragraphs of the MTEXT.
    const std::string contents = MTextContents(shown);
    // The index is genten, with the horizontal place in its low two bits and the vertical one in
    // the next two. The value 5 is centre and middle, which gives attachment 5; 0 is left and
    // bottom, which gives 7. Indices 3 and 7 stand for no horizontal place and fall back to 7, as
    // do values outside the table.
    static constexpr int kAttachment[11] = {7, 8, 9, 7, 4, 5, 6, 7, 1, 2, 3};
    const int alignment = Get(text, f::text::genten);
    const double tx = Get(text, f::text::x), ty = Get(text, f::text::y);
    mtext = {GroupValue::Real(10, tx), GroupValue::Real(20, ty), GroupValue::Real(30, 0),
             GroupValue::Real(40, h), GroupValue::Real(41, 0),
             GroupValue::Integer(71, alignment >= 0 && alignment <= 10 ? kAttachment[alignment] : 7),
             GroupValue::Text(1, contents),
             GroupValue::Text(7, tables_.styles[FindTextStyleIndex(text)].output),
             GroupValue::Real(11, std::cos(angle)), GroupValue::Real(21, std::sin(angle)),
             GroupValue::Real(31, 0)};
  }
  // Kept apart from the leader list because the MTEXT handle in group 340 goes between the two,
  // and it is not known until the MTEXT has been added.
  std::vector<GroupValue> tail;
  if (text) {
    tail = {GroupValue::Real(211, std::cos(angle)), GroupValue::Real(221, std::sin(angle)),
            GroupValue::Real(231, 0)};
    if (!xs.empty()) {
      // The offset runs from the last leader vertex to the text's own point, so it makes sense
      // only when there is a vertex.
      tail.push_back(GroupValue::Real(213, Get(text, f::text::x) - last_x));
      tail.push_back(GroupValue::Real(223, Get(text, f::text::y) - last_y));
      tail.push_back(GroupValue::Real(233, 0));
    }
  }
  // Everything is checked before anything is added.
  for (const auto* list : {&leader, &mtext, &tail})
    for (const GroupValue& g : *list)
      if (toolkit::FormOfGroupCode(g.code) == toolkit::GroupForm::kReal && !std::isfinite(g.real)) {
        ++skipped_;
        return 0;
      }
  // One line already gives two points, so fewer than two means that the leader has no line at all.
  if (xs.size() < 2) {
    ++skipped_;
    return 0;
  }
  toolkit::EntityHeader own = header;
  own.thickness = 0;
  if (annotated) {
    // The copy is taken after the thickness is cleared, and its type and colour can change without
    // touching the LEADER's header.
    toolkit::EntityHeader note = own;
    note.type = toolkit::kMText;
    // A text of its own colour keeps it; one in the leader's, the leader's.
    if (text->color() != r->color()) note.color = MapColor(text->color(), r->layer());
    const toolkit::Handle handle = toolkit::AddEntity(&Drawing(), block, note, mtext);
    leader.push_back(GroupValue::Text(340, platform::FormatC("%llX", static_cast<unsigned long long>(
                                                                          toolkit::HandleNumber(handle)))));
  }
  leader.insert(leader.end(), tail.begin(), tail.end());
  own.type = toolkit::kLeader;
  toolkit::AddEntity(&Drawing(), block, own, leader);
  // The leader and its MTEXT count as one written primitive.
  ++written_;
  return 1;
}

// The dimension or leader is turned into its drawn members, which then go through ConvertPrimitive
// like any others. The package is local and the members are read from it, so it has to live until
// the loop ends.
int CDwgWriter::WriteExploded(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block) {
  const geometry::RecordBuffer package = r->type() == geometry::OBJ_DIM
                                             ? document::MakeDimensionPackage(*doc_, r, count)
                                             : document::MakeLeaderPackage(*doc_, r, count);
  // A package of one record is just its head, with nothing to draw.
  if (package.count() <= 1) {
    ++skipped_;
    return 0;
  }
  const std::string owner = block->name;
  int written = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkMembers(package.data(), 0, package.count()))
    written += ConvertPrimitive(package.data() + p.index, p.count, Drawing().FindBlockByName(owner));
  return written > 0;
}

}  // namespace exchange::dwg
