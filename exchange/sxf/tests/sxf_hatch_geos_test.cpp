// Hatch lines clipped to an area with a hole, compared line by line with
// what GEOS keeps of the same line.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "exchange/sxf/sxf_import.h"
#include "geometry/primitive_record.h"
#include "text/text_services.h"

namespace exchange::sxf {
namespace {

namespace gf = geometry::fields;
using geometry::PrimitiveRecord;

// Every instance carries the number #1, so the hatch's references to curves 1 and 2 rest on the
// order of the features, not on this number.
std::string Sxf(const std::string& instance) { return "/*SXF\n#1 = " + instance + "\nSXF*/\n"; }

// Builds the reference area once with MakeArea, then measures how much of a given segment lies
// inside it with KeptLength. All handles belong to one GEOS context, so the area is destroyed
// before the context is finished.
class Geos {
 public:
  Geos() : g_(GEOS_init_r()) {}
  ~Geos() {
    if (area_) GEOSGeom_destroy_r(g_, area_);
    GEOS_finish_r(g_);
  }
  // The L shape without the disc of radius 10 at (25, 25).
  void MakeArea() {
    const double xs[] = {0, 100, 100, 50, 50, 0, 0}, ys[] = {0, 0, 50, 50, 100, 100, 0};
    GEOSCoordSequence* ring = GEOSCoordSeq_create_r(g_, 7, 2);
    for (unsigned i = 0; i < 7; ++i) {
      GEOSCoordSeq_setX_r(g_, ring, i, xs[i]);
      GEOSCoordSeq_setY_r(g_, ring, i, ys[i]);
    }
    // The ring takes over the coordinate sequence and the polygon takes over the ring, so only the
    // polygon is destroyed below.
    GEOSGeometry* outer = GEOSGeom_createPolygon_r(g_, GEOSGeom_createLinearRing_r(g_, ring), nullptr, 0);
    GEOSGeometry* centre = GEOSGeom_createPointFromXY_r(g_, 25, 25);
    // 2048 is the number of segments per quarter circle.
    GEOSGeometry* disc = GEOSBuffer_r(g_, centre, 10, 2048);
    area_ = GEOSDifference_r(g_, outer, disc);
    GEOSGeom_destroy_r(g_, outer);
    GEOSGeom_destroy_r(g_, centre);
    GEOSGeom_destroy_r(g_, disc);
  }
  double KeptLength(double x1, double y1, double x2, double y2) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(g_, 2, 2);
    GEOSCoordSeq_setX_r(g_, seq, 0, x1);
    GEOSCoordSeq_setY_r(g_, seq, 0, y1);
    GEOSCoordSeq_setX_r(g_, seq, 1, x2);
    GEOSCoordSeq_setY_r(g_, seq, 1, y2);
    GEOSGeometry* line = GEOSGeom_createLineString_r(g_, seq);
    GEOSGeometry* kept = GEOSIntersection_r(g_, line, area_);
    double length = 0;
    GEOSLength_r(g_, kept, &length);
    GEOSGeom_destroy_r(g_, kept);
    GEOSGeom_destroy_r(g_, line);
    return length;
  }

 private:
  GEOSContextHandle_t g_;
  // Null until MakeArea runs, which must happen once and before KeptLength.
  GEOSGeometry* area_ = nullptr;
};

TEST(SxfHatchGeos, KeptPiecesMatchGeosLineByLine) {
  for (const double angle : {0.0, 30.0, 90.0, 135.0}) {
    const std::string a = std::to_string(angle);
    // Curve 1 is the L-shaped outline and curve 2 the circle; the hatch names 1 as its boundary
    // and 2 as its hole. Its lines start from (3, 1) and lie 3.7 apart.
    const std::string bytes =
        "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n" +
        Sxf("polyline_feature('1','1','1','1','7',('0.0','100.0','100.0','50.0','50.0','0.0','0.0'),"
            "('0.0','0.0','50.0','50.0','100.0','100.0','0.0'))") +
        Sxf("composite_curve_org_feature('1','1','1','0')") +
        Sxf("circle_feature('1','1','1','1','25.0','25.0','10.0')") +
        Sxf("composite_curve_org_feature('1','1','1','1')") +
        Sxf("fill_area_style_hatching_feature('1','1',('1'),('1'),('1'),('3.0'),('1.0'),('3.7'),('" + a +
            "'),'1','1',('2'))") +
        Sxf("drawing_sheet_feature('s','9','1','1000','1000')") + "ENDSEC;\nEND-ISO-10303-21;\n";
    document::BasicTextStyles styles;
    document::ScopedTextStyles scoped{&styles};
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(), 1);
    SxfFile file;
    ASSERT_EQ(file.OpenBytes(bytes), 0);
    ASSERT_EQ(ImportSxfDrawing(&file, &doc, nullptr), 1);

    // Pieces grouped by their line: the offset across the hatch direction.
    const double ux = std::cos(angle * M_PI / 180), uy = std::sin(angle * M_PI / 180);
    std::map<long long, double> ours;
    int pieces = 0;
    for (int i = 0; i < doc.used_count();) {
      const PrimitiveRecord* r = doc.RecordAt(i);
      if (r->type() == geometry::OBJ_LINE) {
        const double x1 = geometry::Get(r, gf::line::x1), y1 = geometry::Get(r, gf::line::y1);
        const double x2 = geometry::Get(r, gf::line::x2), y2 = geometry::Get(r, gf::line::y2);
        // Signed distance from (3, 1) along the normal (-uy, ux). At 90 degrees a piece on x = 6.7
        // gives -3.7, hence line -1.
        const double offset = -(x1 - 3) * uy + (y1 - 1) * ux;
        // The hole can split a line, so lengths are summed per line: at 90 degrees x = 25.2 keeps
        // 100 - 19.996, about 80.004, in two pieces. Rounding absorbs floating-point noise in the
        // offset.
        ours[std::llround(offset / 3.7)] += std::hypot(x2 - x1, y2 - y1);
        ++pieces;
      }
      // Steps over a figure's continuation records; the minimum of 1 keeps the loop moving.
      i += std::max<int>(1, r->nrec());
    }
    ASSERT_GT(pieces, 20) << angle;
    Geos geos;
    geos.MakeArea();
    // Every line of the pattern that meets the area, ours or not.
    int compared = 0;
    // 60 lines reach 222 to each side, while the area's farthest corner is about 110 from (3, 1).
    for (long long k = -60; k <= 60; ++k) {
      const double ox = 3 - k * 3.7 * uy, oy = 1 + k * 3.7 * ux;
      // 500 each way puts both ends outside the area, so the segment stands in for the endless
      // line.
      const double expected = geos.KeptLength(ox - 500 * ux, oy - 500 * uy, ox + 500 * ux, oy + 500 * uy);
      // A line without pieces counts as 0, so one the import missed fails against GEOS's length.
      const double got = ours.count(k) ? ours[k] : 0;
      // The disc is a polygon of 8192 sides in GEOS.
      EXPECT_NEAR(got, expected, 1e-3) << "angle " << angle << " line " << k;
      // Counts only lines that meet the area, so agreement on zeros alone cannot pass the test.
      compared += expected > 0;
    }
    EXPECT_GT(compared, 10);
  }
}

}  // namespace
}  // namespace exchange::sxf
