// The OpenGL display's scene as it is gathered from the records, without a
// context: the vertex arrays of a fixed drawing of every kind of face the
// display draws, under each setting that changes them, held to a digest of
// their bytes. Any change of a vertex, a normal, a texture coordinate, the
// order of the vertices or the grouping into batches changes the digest,
// and with it the picture OpenGL draws from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display3d/gl_material.h"
#include "display3d/gl_renderer.h"
#include "display3d/gl_tessellate.h"
#include "display3d/tests/face_records.h"
#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/render_records.h"

namespace display3d {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

// 64-bit FNV-1a over the bytes, continued from `h`.
std::uint64_t Digest(const void* data, std::size_t bytes, std::uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

std::uint64_t DigestOf(const std::vector<CGLRenderer::Batch>& batches, std::uint64_t h) {
  for (const CGLRenderer::Batch& b : batches) {
    const std::int64_t head[4] = {b.material, b.colour, b.lines ? 1 : 0,
                                  static_cast<std::int64_t>(b.vertices.size())};
    h = Digest(head, sizeof head, h);
    h = Digest(b.vertices.data(), b.vertices.size() * sizeof(float), h);
    const std::int64_t st = static_cast<std::int64_t>(b.texcoords.size());
    h = Digest(&st, sizeof st, h);
    h = Digest(b.texcoords.data(), b.texcoords.size() * sizeof(float), h);
  }
  return h;
}

class GLScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    for (int c = 1; c < 8; ++c)
      doc_.color_table()[c].Set<std::uint32_t>(document::color_entry::kColor,
                                               0x102030u * static_cast<std::uint32_t>(c));
    render::MaterialRecord glass = Plain(200, 40, 40);
    glass.Transparency = 0.5;
    SetMaterial(1, glass);
    render::MaterialRecord wood = Plain(120, 80, 20);
    wood.Texture.On = 1;
    std::strcpy(wood.Texture.Path, "wood.bmp");
    wood.Texture.TileWidth = 30;
    wood.Texture.TileHeight = 20;
    SetMaterial(2, wood);
    SetMaterial(3, Plain(10, 200, 10));

    // A rolling terrain of triangles, two colours in turn.
    auto height = [](int i, int j) { return 30 * std::sin(i * 0.7) * std::cos(j * 0.5); };
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        const double x0 = i * 10, y0 = j * 10, x1 = x0 + 10, y1 = y0 + 10;
        const Pt a{x0, y0, height(i, j)}, b{x1, y0, height(i + 1, j)},
            c{x1, y1, height(i + 1, j + 1)}, d{x0, y1, height(i, j + 1)};
        Add(Face(doc_, {a, b, c}), 1 + (i + j) % 2);
        Add(Face(doc_, {a, c, d}), 3);
      }
    // A quad and a pentagon (fans), a concave L (the tessellator), a face
    // facing down, an open 3D polyline.
    Add(Face(doc_, {{0, 0, 50}, {40, 0, 50}, {40, 30, 55}, {0, 30, 55}}), 4);
    Add(Face(doc_, {{50, 0, 40}, {70, 0, 40}, {80, 15, 42}, {60, 30, 44}, {45, 15, 41}}), 5);
    Add(Face(doc_, {{0, 60, 5}, {20, 60, 5}, {20, 70, 5}, {10, 70, 5}, {10, 80, 5}, {0, 80, 5}}),
        6);
    Add(Face(doc_, {{90, 90, 60}, {90, 110, 60}, {110, 110, 60}, {110, 90, 60}}), 7);
    Add(Face(doc_, {{0, 0, 70}, {30, 10, 72}, {60, 0, 75}}, 0), 2);
    // A face with a hole.
    std::vector<PrimitiveRecord> outer = Face(doc_, {{60, 60, 8}, {100, 60, 8}, {100, 100, 9},
                                                     {60, 100, 9}});
    std::vector<PrimitiveRecord> inner =
        Face(doc_, {{70, 70, 8.25}, {70, 90, 8.75}, {90, 90, 8.75}, {90, 70, 8.25}});
    Add(HoleFace(outer, inner), 4);
    // Faces with materials: see-through, textured, plain, and one beyond
    // the table.
    Add(Face(doc_, {{0, 0, 80}, {50, 0, 80}, {50, 50, 85}}), 1, 1);
    Add(Face(doc_, {{60, 0, 80}, {110, 0, 80}, {110, 50, 85}, {60, 50, 85}}), 1, 2);
    Add(Face(doc_, {{0, 60, 80}, {50, 60, 80}, {50, 110, 85}}), 1, 3);
    Add(Face(doc_, {{60, 60, 80}, {110, 60, 80}, {110, 110, 85}}), 1, 250);
    Add(Face(doc_, {{0, 110, 90}, {20, 110, 90}, {20, 120, 92}}), 2, 1);
    // Plane primitives drawn through their 3D form.
    doc_.current_attributes().color = 5;
    doc_.AddLine(0, 0, 120, 120, 3, 0);
    doc_.AddCircle(60, 60, 25, 4, 10);
    doc_.AddArc(30, 90, 15, 20, 160, 2, 0);
    // A package of two faces.
    std::vector<PrimitiveRecord> package(1);
    package[0].set_type(geometry::OBJ_PACKAGE);
    for (const auto& member : {Face(doc_, {{0, 0, 100}, {10, 0, 100}, {10, 10, 101}}),
                               Face(doc_, {{20, 0, 100}, {30, 0, 100}, {30, 10, 102}})})
      package.insert(package.end(), member.begin(), member.end());
    package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
    Add(package, 6);
    // Faces that are left out: of no area, with a coordinate that is no
    // number, deleted, on a hidden layer.
    Add(Face(doc_, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    std::vector<PrimitiveRecord> bad = Face(doc_, {{0, 0, 3}, {9, 0, 3}, {9, 9, 3}});
    geometry::Set(&bad[2], geometry::fields::line3d::x1, std::nan(""));
    Add(bad);
    const int deleted = Add(Face(doc_, {{0, 0, 9}, {9, 0, 9}, {9, 9, 9}}));
    doc_.RecordAt(deleted)->set_delundo(1);
    std::vector<PrimitiveRecord> hidden = Face(doc_, {{0, 0, 7}, {9, 0, 7}, {9, 9, 7}});
    hidden[0].set_attr(9);  // layer 9
    Add(hidden);
    doc_.layer_table()[9].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;

    doc_.CalcExtents(1);
    const double* e = doc_.extents();
    const view::Box3 box{e[0], e[1], e[2], e[3], e[4], e[5]};
    view_.SetScreenRect(0, 0, 320, 240);
    view_.m_nProjection = view::kPerspective;
    view_.m_EyeX = -80;
    view_.m_EyeY = -120;
    view_.m_EyeZ = 200;
    view_.m_TargetX = 60;
    view_.m_TargetY = 60;
    view_.m_TargetZ = 0;
    view_.SetupProjection(box);
    view_.ZoomExtents3D(box);
  }
  void SetMaterial(int index, const render::MaterialRecord& m) {
    render::RecordToBytes(m, doc_.reference_expansion().tables.material(index));
  }
  int Add(std::vector<PrimitiveRecord> r, int colour = 1, int material = 0) {
    r[0].set_color(static_cast<std::uint8_t>(colour));
    r[0].set_material(static_cast<std::uint8_t>(material));
    return doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
  }

  COrvaneDoc doc_;
  view::ViewTransform view_;
};

// The tessellator is handed contours it can cut: a point repeated within
// rounding changes nothing, and a concave ring of thousands of points
// within rounding of a line (a damaged file's curve of no size, on which
// the tessellator ran for minutes) gives no triangles, at once.
TEST(GLTessellation, RepeatedPointsGoAndFacesOfNoAreaGiveNothing) {
  const Vec3 up{0, 0, 1};
  const std::vector<Vec3> l_shape{{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
  std::vector<std::vector<Vec3>> plain{l_shape};
  std::vector<Vec3> expected;
  ASSERT_TRUE(TessellateContours(plain, up, &expected));
  EXPECT_EQ(expected.size(), 12u);  // four triangles
  std::vector<Vec3> repeated = l_shape;
  repeated.insert(repeated.begin() + 2, {20, 1e-12, 0});
  repeated.push_back({0, 0, 1e-13});
  std::vector<std::vector<Vec3>> loops{repeated};
  std::vector<Vec3> triangles;
  ASSERT_TRUE(TessellateContours(loops, up, &triangles));
  EXPECT_EQ(triangles.size(), expected.size());

  std::vector<Vec3> flat{{0, 0, 0}, {22, 0, 0}};
  for (int k = 0; k < 20000; ++k) flat.push_back({22.0 - k * 1e-3, 1e-76 * std::sin(k * 0.35), 0});
  std::vector<std::vector<Vec3>> degenerate{flat};
  triangles.clear();
  EXPECT_FALSE(TessellateContours(degenerate, up, &triangles));
  EXPECT_TRUE(triangles.empty());
}

// The size of a face changes nothing of its triangles (the tessellator's
// tolerances are its own), and a sector whose arc winds round a hundred
// times (a damaged file's, on which the tessellator ran for minutes) is
// left out at once; a ring with a spike back along its own edge is kept.
TEST(GLTessellation, FacesOfAnySizeAreCutAndRingsThatWindRoundAreLeftOut) {
  const Vec3 up{0, 0, 1};
  const std::vector<Vec3> l_shape{{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
  for (double scale : {1e-76, 1.0, 1e60}) {
    std::vector<std::vector<Vec3>> loops{l_shape};
    for (Vec3& p : loops[0]) p = {p[0] * scale, p[1] * scale, p[2] * scale};
    std::vector<Vec3> triangles;
    ASSERT_TRUE(TessellateContours(loops, up, &triangles)) << scale;
    EXPECT_EQ(triangles.size(), 12u) << scale;
  }

  std::vector<Vec3> sector{{0, 0, 0}};
  for (int k = 0; k < 5160; ++k) sector.push_back({std::cos(k * 0.1745), std::sin(k * 0.1745), 0});
  std::vector<std::vector<Vec3>> wound{sector};
  std::vector<Vec3> triangles;
  EXPECT_FALSE(TessellateContours(wound, up, &triangles));
  EXPECT_TRUE(triangles.empty());

  std::vector<Vec3> spiked = l_shape;
  spiked.insert(spiked.begin() + 2, {{20, 5, 0}, {25, 5, 0}, {22, 5, 0}});
  std::vector<std::vector<Vec3>> with_spike{spiked};
  EXPECT_TRUE(TessellateContours(with_spike, up, &triangles));
}

// The digests are those of the arrays the display gathered when its
// pictures were checked against the golden picture and by the GL tests.
TEST_F(GLScene, VertexArraysOfEachSettingKeepTheirBytes) {
  struct Case {
    const char* what;
    int use_materials, wire_frame, back_faces_drawn, colour_by_primitive;
    std::uint64_t digest;
    std::size_t opaque, see_through;
  };
  const Case cases[] = {
      {"colours", 0, 0, 1, 1, 0xec04905481a79505, 9, 0},
      {"materials", 1, 0, 1, 1, 0xf436fd3b34cb382b, 12, 1},
      {"wire frame", 1, 1, 1, 1, 0x7966eba62ab0804f, 10, 1},
      {"front faces only", 1, 0, 0, 1, 0xa337b9846327ef61, 10, 1},
      {"white faces", 0, 0, 1, 0, 0xeefbc07ddc6d1ead, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGLRenderer gl;
    gl.view = &view_;
    gl.document = &doc_;
    gl.use_materials = c.use_materials;
    gl.wire_frame = c.wire_frame;
    gl.back_faces_drawn = c.back_faces_drawn;
    gl.colour_by_primitive = c.colour_by_primitive;
    gl.BuildScene();
    const std::uint64_t digest =
        DigestOf(gl.see_through_batches(), DigestOf(gl.opaque_batches(), 0xCBF29CE484222325ull));
    EXPECT_EQ(digest, c.digest);
    EXPECT_EQ(gl.opaque_batches().size(), c.opaque);
    EXPECT_EQ(gl.see_through_batches().size(), c.see_through);
  }
}

}  // namespace
}  // namespace display3d
