// Makers and adders of the plain primitives. A maker zeroes its records,
// writes the current attributes into the head and the type's fields; an
// adder makes the primitive in a buffer of its own and appends it. Neither
// marks the primitive created, draws it nor sets the modified flag.
#include <vector>

#include "document/orvane_doc.h"

namespace document {
namespace {

using namespace geometry;

// Clears whatever the buffer held before, so that fields a maker does not set read as zero.
void Zero(PrimitiveRecord* buffer, int count) {
  for (int i = 0; i < count; ++i) buffer[i].Clear();
}

}  // namespace

int COrvaneDoc::MakePoint(PrimitiveRecord* b, double x, double y, double h,
                          std::uint8_t kind) const {
  // The order matters in every maker: clearing after GetCurrentAttributes would wipe the
  // attributes again.
  Zero(b, 1);
  GetCurrentAttributes(b);
  b->set_type(OBJ_POINT);
  b->set_nrec(1);
  namespace f = fields::point;
  Set(b, f::x, x);
  Set(b, f::y, y);
  Set(b, f::h, h);
  Set(b, f::kind, kind);
  return 1;
}

int COrvaneDoc::AddPoint(double x, double y, double h, std::uint8_t kind) {
  PrimitiveRecord b[1];
  // The maker runs before AddPrimitive is entered, so the buffer is filled by the time it is
  // copied, and the maker's return value serves as the record count. The other adders rely on the
  // same.
  return AddPrimitive(MakePoint(b, x, y, h, kind), b);
}

// Besides single lines, this makes the segments of MakePolyline, which then marks them as members.
int COrvaneDoc::MakeLine(PrimitiveRecord* b, double x1, double y1, double x2, double y2, double h,
                         double t) const {
  Zero(b, 1);
  GetCurrentAttributes(b);
  b->set_type(OBJ_LINE);
  b->set_nrec(1);
  namespace f = fields::line;
  Set(b, f::x1, x1);
  Set(b, f::y1, y1);
  Set(b, f::x2, x2);
  Set(b, f::y2, y2);
  Set(b, f::h, h);
  Set(b, f::t, t);
  return 1;
}

int COrvaneDoc::AddLine(double x1, double y1, double x2, double y2, double h, double t) {
  PrimitiveRecord b[1];
  return AddPrimitive(MakeLine(b, x1, y1, x2, y2, h, t), b);
}

// An arc takes two records, so the buffer must have room for both. The angles are stored as given,
// without being normalised or ordered.
int COrvaneDoc::MakeArc(PrimitiveRecord* b, double x, double y, double r, double sdeg,
                        double edeg, double h, double t) const {
  Zero(b, 2);
  GetCurrentAttributes(b);
  b[0].set_type(OBJ_ARC);
  // The count covers the head and the CMARK record behind it; walkers that step by it would
  // otherwise land on the second record as if it were a head.
  b[0].set_nrec(2);
  b[1].set_type(CMARK);
  namespace f = fields::circle;
  Set(b, f::x, x);
  Set(b, f::y, y);
  Set(b, f::h, h);
  Set(b, f::t, t);
  Set(b, f::r, r);
  Set(b, f::sdeg, sdeg);
  Set(b, f::edeg, edeg);
  return 2;
}

int COrvaneDoc::MakeCircle(PrimitiveRecord* b, double x, double y, double r, double h,
                           double t) const {
  MakeArc(b, x, y, r, 0, 360, h, t);
  // The type is replaced only after MakeArc has run, since that writes OBJ_ARC into the head. A
  // circle is thus laid out as an arc from 0 to 360.
  b[0].set_type(OBJ_CIRCLE);
  return 2;
}

int COrvaneDoc::AddCircle(double x, double y, double r, double h, double t) {
  PrimitiveRecord b[2];
  return AddPrimitive(MakeCircle(b, x, y, r, h, t), b);
}

int COrvaneDoc::AddArc(double x, double y, double r, double sdeg, double edeg, double h,
                       double t) {
  PrimitiveRecord b[2];
  return AddPrimitive(MakeArc(b, x, y, r, sdeg, edeg, h, t), b);
}

// Passes its arguments on unchanged, so its result is the same as AddArc's.
int COrvaneDoc::AddArcTwin(double x, double y, double r, double sdeg, double edeg, double h,
                           double t) {
  return AddArc(x, y, r, sdeg, edeg, h, t);
}

// Two records as for an arc, but with separate x and y radii and a rotation. The radii are not
// checked.
int COrvaneDoc::MakeEllipticArc(PrimitiveRecord* b, double x, double y, double xr, double yr,
                                double rotate, double sdeg, double edeg, double h,
                                double t) const {
  Zero(b, 2);
  GetCurrentAttributes(b);
  b[0].set_type(OBJ_EARC);
  b[0].set_nrec(2);
  b[1].set_type(CMARK);
  namespace f = fields::ellipse;
  Set(b, f::x, x);
  Set(b, f::y, y);
  Set(b, f::xr, xr);
  Set(b, f::yr, yr);
  Set(b, f::h, h);
  Set(b, f::t, t);
  Set(b, f::rotate, rotate);
  Set(b, f::sdeg, sdeg);
  Set(b, f::edeg, edeg);
  return 2;
}

int COrvaneDoc::MakeEllipse(PrimitiveRecord* b, double x, double y, double xr, double yr,
                            double rotate, double h, double t) const {
  MakeEllipticArc(b, x, y, xr, yr, rotate, 0, 360, h, t);
  // As with the circle, the head is retyped after the arc maker has filled it, and the angles stay
  // at 0 and 360.
  b[0].set_type(OBJ_ELLIPSE);
  return 2;
}

int COrvaneDoc::AddEllipse(double x, double y, double xr, double yr, double rotate, double h,
                           double t) {
  PrimitiveRecord b[2];
  return AddPrimitive(MakeEllipse(b, x, y, xr, yr, rotate, h, t), b);
}

int COrvaneDoc::AddEllipticArc(double x, double y, double xr, double yr, double rotate,
                               double sdeg, double edeg, double h, double t) {
  PrimitiveRecord b[2];
  return AddPrimitive(MakeEllipticArc(b, x, y, xr, yr, rotate, sdeg, edeg, h, t), b);
}

int COrvaneDoc::AddEllipticArcTwin(double x, double y, double xr, double yr, double rotate,
                                   double sdeg, double edeg, double h, double t) {
  return AddEllipticArc(x, y, xr, yr, rotate, sdeg, edeg, h, t);
}

// Turns n points into n records: four points give a head and three line segments, with a record
// count of 4 in the head. The buffer must hold n records. The upper limit of 65535 comes from the
// 16-bit count field. The result is 0, with nothing written, for unusable arguments.
int COrvaneDoc::MakePolyline(PrimitiveRecord* b, int n, const double* xs, const double* ys,
                             std::uint8_t polyid, std::uint8_t polyflag, std::uint8_t fillcolor,
                             double h, double t) const {
  if (b == nullptr || n < 1 || n > 0xFFFF || xs == nullptr || ys == nullptr) return 0;
  Zero(b, n);
  GetCurrentAttributes(b);
  b[0].set_type(OBJ_POLYLINE);
  b[0].set_nrec(static_cast<std::uint16_t>(n));
  namespace f = fields::polyline;
  Set(b, f::polyid, polyid);
  Set(b, f::polyflag, polyflag);
  Set(b, f::fillcolor, fillcolor);
  Set(b, f::h, h);
  Set(b, f::t, t);
  // Each segment joins a point to the next. None is made from the last point back to the first, so
  // a caller who wants that segment repeats the first point at the end.
  for (int i = 0; i + 1 < n; ++i) {
    MakeLine(b + 1 + i, xs[i], ys[i], xs[i + 1], ys[i + 1], h, t);
    // MakeLine clears its record first, so the member flag has to be set after it; set earlier, it
    // would be lost.
    b[1 + i].set_flag(kFlagMember);
  }
  return n;
}

int COrvaneDoc::MakeRectItem(PrimitiveRecord* b, double x1, double y1, double x2, double y2,
                             std::uint32_t item) const {
  Zero(b, 1);
  GetCurrentAttributes(b);
  b->set_type(OBJ_RECTITEM);
  b->set_nrec(1);
  namespace f = fields::rectitem;
  Set(b, f::x1, x1);
  Set(b, f::y1, y1);
  Set(b, f::x2, x2);
  Set(b, f::y2, y2);
  // The item's number is the record's only tie to the embedded item; it is not checked for
  // duplicates here.
  Set(b, f::no, item);
  return 1;
}

int COrvaneDoc::AddRectItem(double x1, double y1, double x2, double y2, std::uint32_t item) {
  PrimitiveRecord b[1];
  return AddPrimitive(MakeRectItem(b, x1, y1, x2, y2, item), b);
}

int COrvaneDoc::Make3DLine(PrimitiveRecord* b, double x1, double y1, double z1, double x2,
                           double y2, double z2) const {
  Zero(b, 1);
  GetCurrentAttributes(b);
  b->set_type(OBJ_3DLINE);
  b->set_nrec(1);
  namespace f = fields::line3d;
  Set(b, f::x1, x1);
  Set(b, f::y1, y1);
  Set(b, f::z1, z1);
  Set(b, f::x2, x2);
  Set(b, f::y2, y2);
  Set(b, f::z2, z2);
  return 1;
}

int COrvaneDoc::Add3DLine(double x1, double y1, double z1, double x2, double y2, double z2) {
  PrimitiveRecord b[1];
  return AddPrimitive(Make3DLine(b, x1, y1, z1, x2, y2, z2), b);
}

// Built like MakePolyline, from 3D line segments, and again n records for n points. A single point
// is accepted here and gives a head without segments, whereas Add3DPolyline refuses fewer than
// two.
int COrvaneDoc::Make3DPolyline(PrimitiveRecord* b, int n, const double* xs, const double* ys,
                               const double* zs, std::uint8_t polyflag) const {
  if (b == nullptr || n < 1 || n > 0xFFFF || xs == nullptr || ys == nullptr || zs == nullptr)
    return 0;
  Zero(b, n);
  GetCurrentAttributes(b);
  b[0].set_type(OBJ_3DPOLY);
  b[0].set_nrec(static_cast<std::uint16_t>(n));
  Set(b, fields::poly3d::polyflag, polyflag);
  for (int i = 0; i + 1 < n; ++i) {
    Make3DLine(b + 1 + i, xs[i], ys[i], zs[i], xs[i + 1], ys[i + 1], zs[i + 1]);
    b[1 + i].set_flag(kFlagMember);
  }
  return n;
}

int COrvaneDoc::Add3DPolyline(int n, const double* xs, const double* ys, const double* zs,
                              std::uint8_t polyflag) {
  // The range is checked before the buffer is allocated, so a negative or huge n never reaches
  // resize.
  if (n < 2 || n > 0xFFFF) return -1;
  std::vector<PrimitiveRecord> b;
  try {
    // One record more than Make3DPolyline writes.
    b.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like any other failed add, with the drawing unchanged.
    return -1;
  }
  const int count = Make3DPolyline(b.data(), n, xs, ys, zs, polyflag);
  // The maker gives 0 here when a coordinate array is null, the count having been checked above.
  if (count == 0) return -1;
  return AddPrimitive(count, b.data());
}

// A light takes three records, a head and two CMARK records, so callers need room for three. The
// reference number is stored as given; whether another light already has it is not checked.
int COrvaneDoc::MakeLight(PrimitiveRecord* b, double x0, double y0, double z0, double x1,
                          double y1, double z1, std::uint16_t refno) const {
  Zero(b, 3);
  GetCurrentAttributes(b);
  b[0].set_type(OBJ_LIGHT);
  b[0].set_nrec(3);
  b[1].set_type(CMARK);
  b[2].set_type(CMARK);
  namespace f = fields::light;
  Set(b, f::refno, refno);
  Set(b, f::x0, x0);
  Set(b, f::y0, y0);
  Set(b, f::z0, z0);
  Set(b, f::x1, x1);
  Set(b, f::y1, y1);
  Set(b, f::z1, z1);
  return 3;
}

int COrvaneDoc::AddLight(double x0, double y0, double z0, double x1, double y1, double z1,
                         std::uint16_t refno) {
  PrimitiveRecord b[3];
  // The buffer's size has to match the count that MakeLight returns, because AddPrimitive copies
  // that many records from it.
  return AddPrimitive(MakeLight(b, x0, y0, z0, x1, y1, z1, refno), b);
}

}  // namespace document
