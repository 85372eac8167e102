/*
 * Tests how a list of drawing records is turned into the polygons that cast shadows and the
 * polygons that are measured on. Records come from the document's own polyline maker or are built
 * by hand for packages and faces with holes, then gathered in one list. The fixture ends that list
 * with a marker and runs the collection, whose answer is 0 on success and -1 when a face's records
 * do not add up.
 */
#include "analysis/sunshadow/shadow_shapes.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/orvane_doc.h"

namespace analysis::sunshadow {
namespace {

using geometry::PrimitiveRecord;

// A square 3D polygon made by the drawing's own maker (closed: the first
// point repeated), with its attributes.
std::vector<PrimitiveRecord> Square(document::COrvaneDoc& doc, double x, double size, double z,
                                    bool closed, int layer) {
  // The maker takes the layer from the document's current attributes, so it has to be set before
  // the call. It stays set afterwards.
  doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
  const double xs[5] = {x, x + size, x + size, x, x};
  const double ys[5] = {0, 0, size, size, 0};
  const double zs[5] = {z, z, z, z, z};
  std::vector<PrimitiveRecord> r(6);
  // A closed square passes five points, the last repeating the first, together with the closed
  // flag; an open one passes the four corners alone.
  const int n = doc.Make3DPolyline(r.data(), closed ? 5 : 4, xs, ys, zs, closed ? 1 : 0);
  // The buffer of six is cut to the records really written, since sizes are later used for record
  // counts.
  r.resize(n);
  return r;
}

void Append(std::vector<PrimitiveRecord>& to, const std::vector<PrimitiveRecord>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

class ShadowShapesTest : public ::testing::Test {
 protected:
  ShadowShapesTest() { doc.AllocPrimitiveArray(1000); }
  // Works on a copy with the end marker added, so a test can collect the same records again with
  // other choices.
  int Collect(ShapeCollection how = {}) {
    std::vector<PrimitiveRecord> all = records;
    all.push_back(geometry::EndMarkerRecord());
    return CollectShadowShapes(all.data(), static_cast<int>(all.size()), how, &shapes);
  }
  document::COrvaneDoc doc;
  std::vector<PrimitiveRecord> records;
  ShadowShapes shapes;
};

TEST_F(ShadowShapesTest, ClosedPolygonsCountOpenOnesAddNothing) {
  Append(records, Square(doc, 0, 10, 5, true, 2));
  Append(records, Square(doc, 20, 10, 5, false, 2));
  ASSERT_EQ(Collect(), 0);
  ASSERT_EQ(shapes.buildings.size(), 1u);
  // Four points, not five: the repeated closing point is dropped.
  EXPECT_EQ(shapes.buildings[0].outline.size(), 4u);
  EXPECT_EQ(shapes.buildings[0].layer, 2);
  EXPECT_TRUE(shapes.planes.empty());
}

TEST_F(ShadowShapesTest, PlaneLayerGivesPlanesHiddenLayersNothing) {
  Append(records, Square(doc, 0, 10, 5, true, 2));
  Append(records, Square(doc, 0, 100, 0, true, 7));
  Append(records, Square(doc, 50, 10, 5, true, 9));
  ShapeCollection how;
  how.planes_from_layer = true;
  how.plane_layer = 7;
  how.layer_hidden = [](int layer) { return layer == 9; };
  ASSERT_EQ(Collect(how), 0);
  EXPECT_EQ(shapes.buildings.size(), 1u);
  // The polygon on layer 7 becomes a plane and no longer counts as a building, and the one on
  // hidden layer 9 appears in neither list.
  ASSERT_EQ(shapes.planes.size(), 1u);
  EXPECT_EQ(shapes.planes[0].size(), 4u);
}

TEST_F(ShadowShapesTest, PackageMembersCountWithThePackagesLayer) {
  const std::vector<PrimitiveRecord> member = Square(doc, 0, 10, 5, true, 9);
  PrimitiveRecord package{};
  package.set_type(geometry::OBJ_PACKAGE);
  package.set_attr(3);
  package.set_nrec(static_cast<std::uint16_t>(1 + member.size()));
  records.push_back(package);
  Append(records, member);
  ShapeCollection how;
  how.layer_hidden = [](int layer) { return layer == 9; };  // the member's own layer
  // Layer 9 is hidden, yet the member counts, because the package's layer 3 decides for its
  // contents.
  ASSERT_EQ(Collect(how), 0);
  ASSERT_EQ(shapes.buildings.size(), 1u);
  EXPECT_EQ(shapes.buildings[0].layer, 3);
  // A package on a hidden layer is passed over whole.
  how.layer_hidden = [](int layer) { return layer == 3; };
  ASSERT_EQ(Collect(how), 0);
  EXPECT_TRUE(shapes.buildings.empty());
}

// A face with holes: its head, then the outline and the hole as 3D polygons.
std::vector<PrimitiveRecord> FaceWithHole(document::COrvaneDoc& doc, int nrec_change) {
  const std::vector<PrimitiveRecord> outline = Square(doc, 0, 30, 10, true, 1);
  const std::vector<PrimitiveRecord> hole = Square(doc, 10, 10, 10, true, 1);
  PrimitiveRecord head{};
  head.set_type(geometry::OBJ_3DHOLE);
  head.set_attr(1);
  geometry::Set(&head, geometry::fields::hole3d::nHole, std::uint16_t{1});
  // The head counts itself and its loops. A nonzero nrec_change claims more records than the two
  // loops fill.
  head.set_nrec(static_cast<std::uint16_t>(1 + outline.size() + hole.size() + nrec_change));
  std::vector<PrimitiveRecord> r{head};
  Append(r, outline);
  Append(r, hole);
  // Blank records make the list as long as the head claims, so what fails is the sum of the loops
  // and not the end of the list.
  for (int i = 0; i < nrec_change; ++i) r.push_back(PrimitiveRecord{});
  return r;
}

TEST_F(ShadowShapesTest, FaceWithHolesKeepsOutlineAndHolesApart) {
  Append(records, FaceWithHole(doc, 0));
  ASSERT_EQ(Collect(), 0);
  ASSERT_EQ(shapes.buildings.size(), 1u);
  EXPECT_EQ(shapes.buildings[0].outline.size(), 4u);
  ASSERT_EQ(shapes.buildings[0].holes.size(), 1u);
  EXPECT_EQ(shapes.buildings[0].holes[0].size(), 4u);
  // The hole begins at x = 10 and the outline at 0, so swapped loops would show here.
  EXPECT_EQ(shapes.buildings[0].holes[0][0].x, 10);
}

TEST_F(ShadowShapesTest, FaceWhoseLoopsDoNotAddUpStopsTheCollection) {
  Append(records, Square(doc, 50, 10, 5, true, 2));
  Append(records, FaceWithHole(doc, 2));
  // One malformed face fails the whole collection, even with a good polygon before it.
  EXPECT_EQ(Collect(), -1);
}

}  // namespace
}  // namespace analysis::sunshadow
