/*
 * Checks the calculations that prepare an OpenGL picture, without needing a GL context for most of
 * them: view matrices, lights, materials, texture coordinates, the sample pattern of supersampling
 * and the fog constants. Inputs are small enough to work out by hand, and results are compared
 * with tolerances of about 1e-9 where doubles are returned and looser ones where floats are. The
 * helpers Slot and Mat fill records with values that differ per channel, so a mixed-up channel
 * shows. The last test goes through the whole engine instead, with no context to be had, and
 * checks statuses, message and picture.
 */
#include "render/engine/gl_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "display3d/gl_context.h"
#include "platform/messages.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/engine/tests/stopping_window.h"

namespace render::engine::gl_picture {
namespace {

// Radians in one degree. The angles come back in radians, so the tests divide by this before
// comparing them with values in degrees.
constexpr double kDeg = std::numbers::pi / 180;

// Applies a column-major matrix to a point.
CRtVector Apply(const Matrix4& m, const CRtVector& p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Compares component by component, so a failure names the axis that is off; `what` tells which of
// several calls in a test it was.
void ExpectNear(const CRtVector& got, const CRtVector& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// Azimuth is measured in the xy plane from +y towards +x: a target at (3, 0, 0) gives 90 and one
// at (0, −2, 0) gives 180. Elevation is positive upwards.
TEST(GLPictureTest, AzimuthAndElevation) {
  struct Case {
    CRtVector eye, target;
    double azimuth, elevation;  // degrees
  };
  // The vertical views and the coinciding points have no horizontal direction, and azimuth must
  // then be 0 rather than something arbitrary. With eye and target equal, elevation is 0 as well.
  for (const Case& c : {Case{{0, 0, 0}, {0, 5, 0}, 0, 0}, Case{{0, 0, 0}, {3, 0, 0}, 90, 0},
                        Case{{0, 0, 0}, {0, -2, 0}, 180, 0}, Case{{1, 1, 1}, {2, 2, 1}, 45, 0},
                        Case{{0, 0, 10}, {0, 0, 0}, 0, -90}, Case{{0, 0, -10}, {0, 0, 0}, 0, 90},
                        Case{{0, 0, 0}, {0, 1, 1}, 0, 45}, Case{{4, 4, 4}, {4, 4, 4}, 0, 0}}) {
    double a, e;
    AzimuthElevation(c.eye, c.target, &a, &e);
    EXPECT_NEAR(a / kDeg, c.azimuth, 1e-9);
    EXPECT_NEAR(e / kDeg, c.elevation, 1e-9);
  }
}

// Instead of comparing matrix elements, the test sends known points through the matrix, so it
// holds for whatever way the matrix is put together.
TEST(GLPictureTest, PerspectiveModelViewLooksDownMinusZWithWorldZUp) {
  // Eye, target: the target lands on −z at its distance; world z points up
  // on screen unless looking straight along it.
  struct Case {
    CRtVector eye, target;
  };
  for (const Case& c : {Case{{0, -10, 0}, {0, 0, 0}}, Case{{3, 4, 5}, {-2, 7, 1}},
                        Case{{5, -9, 14}, {5, 5, 1}}}) {
    const Matrix4 m = PerspectiveModelView(c.eye, c.target);
    const double distance = (c.target - c.eye).Length();
    ExpectNear(Apply(m, c.eye), {0, 0, 0}, "eye at the origin");
    ExpectNear(Apply(m, c.target), {0, 0, -distance}, "target ahead");
    // The image of a point one unit above the eye. Only the sign of y is checked because tilting
    // the view shortens it: from (5, −9, 14) to (5, 5, 1) it is 14 / √365, about 0.73.
    const CRtVector up = Apply(m, c.eye + CRtVector(0, 0, 1));
    EXPECT_NEAR(up.x, 0, 1e-9) << "up has no sideways part";
    EXPECT_GT(up.y, 0);
  }
  // Straight down: azimuth 0, so world +y is screen up and +x right.
  const Matrix4 m = PerspectiveModelView({0, 0, 10}, {0, 0, 0});
  ExpectNear(Apply(m, {0, 0, 0}), {0, 0, -10}, "below");
  // Points at z = 10 lie in the plane of the eye, so their depth after the transformation is 0 and
  // only the screen axes show.
  ExpectNear(Apply(m, {1, 0, 10}), {1, 0, 0}, "x right");
  ExpectNear(Apply(m, {0, 1, 10}), {0, 1, 0}, "y up");
}

TEST(GLPictureTest, ParallelModelViewRowsAndFarDistance) {
  // Axes as the engine keeps them: U = (r.x, −r.y, r.z), V = (−u.x, u.y,
  // u.z), W = the view direction.
  const CRtVector r(0.6, 0.8, 0), u(0, 0, 1), f(0.8, -0.6, 0), eye(1, 2, 3);
  // The vectors are orthonormal with f = r × u, and the first two go in with the sign changes
  // described above. If the function did not undo them, the right or up point would land on the
  // wrong side.
  const Matrix4 m = ParallelModelView({r.x, -r.y, r.z}, {-u.x, u.y, u.z}, f, eye);
  ExpectNear(Apply(m, eye + r), {1, 0, 0}, "right");
  ExpectNear(Apply(m, eye + u), {0, 1, 0}, "up");
  ExpectNear(Apply(m, eye + f), {0, 0, -1}, "ahead");
  // The box holds the three minima, then the three maxima. The far distance is 1.1 times that from
  // the eye to the farthest corner: from (−1, −2, −3) this is (10, 20, 30), hence 11, 22 and 33.
  const double box[6] = {0, 0, 0, 10, 20, 30};
  EXPECT_NEAR(FarClipDistance({-1, -2, -3}, box), 1.1 * std::sqrt(11 * 11 + 22 * 22 + 33 * 33),
              1e-9);
  // An eye in the middle of the box is equally far from its corners, and the distance stays
  // positive: 1.1 · √350, about 20.6.
  EXPECT_NEAR(FarClipDistance({5, 10, 15}, box), 1.1 * std::sqrt(25 + 100 + 225), 1e-9);
}

// A light record with a different value in each colour channel. The first number of a colour is
// not a channel: {0, 255, 128, 0} is red 255, green 128, blue 0.
LightRecord Slot(int kind, double cone_b = 0) {
  LightRecord l;
  InitLight(&l);
  l.Kind = kind;
  l.Diffuse = {0, 255, 128, 0};
  l.Specular = {0, 0, 0, 255};
  l.ConeB = cone_b;
  l.Kc = 1, l.Kl = 0.5, l.Kq = 0.25;
  l.Intensity = 7, l.Enabled = 0, l.CastsShadow = 1, l.ShadowCoefficient = 0.3;
  return l;
}

// The same Light is reused from call to call, so each kind must also reset what the kind before it
// had set, as far as the test reads it.
TEST(GLPictureTest, LightsByKind) {
  Light l;
  // Parallel: the unit direction towards the light, w = 0.
  ASSERT_TRUE(LightFor(Slot(1), {0, 0, 10}, {0, 0, 0}, &l));
  // The light stands at (0, 0, 10) and aims at the origin. OpenGL takes w = 0 as a direction, and
  // it points back to the light, not along its rays.
  EXPECT_EQ(l.position, (std::array<float, 4>{0, 0, 1, 0}));
  EXPECT_EQ(l.diffuse, (std::array<float, 4>{1, 128 / 255.0f, 0, 1}));
  EXPECT_EQ(l.specular, (std::array<float, 4>{0, 0, 1, 1}));
  EXPECT_EQ(l.ambient, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_FALSE(l.attenuation);
  EXPECT_FALSE(l.spot);
  // Intensity, Enabled, CastsShadow and ShadowCoefficient play no part.
  LightRecord other = Slot(1);
  // Changes just the four members that must not matter, so an equal diffuse colour shows they are
  // not multiplied in.
  other.Intensity = 0, other.Enabled = 1, other.CastsShadow = 0, other.ShadowCoefficient = 1;
  Light m;
  ASSERT_TRUE(LightFor(other, {0, 0, 10}, {0, 0, 0}, &m));
  EXPECT_EQ(m.diffuse, l.diffuse);
  // Point: the position with w = 1 and the attenuation.
  ASSERT_TRUE(LightFor(Slot(2), {1, 2, 3}, {1, 2, 3}, &l));
  // Position and target coincide here on purpose: a point light has no direction and must be
  // accepted all the same.
  EXPECT_EQ(l.position, (std::array<float, 4>{1, 2, 3, 1}));
  EXPECT_TRUE(l.attenuation);
  EXPECT_EQ(l.constant, 1);
  EXPECT_EQ(l.linear, 0.5f);
  EXPECT_EQ(l.quadratic, 0.25f);
  // Spot of 60 degrees: cut-off 60, exponent ln 0.2 / ln 0.5.
  ASSERT_TRUE(LightFor(Slot(4, 60), {0, 0, 10}, {0, 0, 0}, &l));
  EXPECT_TRUE(l.spot);
  // Opposite in sense to a parallel light's position: the spot direction runs from the light to
  // its target.
  EXPECT_EQ(l.spot_direction, (std::array<float, 3>{0, 0, -1}));
  EXPECT_FLOAT_EQ(l.cutoff, 60);
  EXPECT_TRUE(l.has_exponent);
  // OpenGL dims a spot by the cosine of the angle raised to the exponent. As cos 60° is 0.5 and
  // 0.5 to the power 2.32 is 0.2, a fifth of the light is left at the edge of the cone.
  EXPECT_NEAR(l.exponent, std::log(0.2) / std::log(0.5), 1e-5);
  EXPECT_NEAR(l.exponent, 2.32, 0.01);
  // ConeB 0: no exponent.
  ASSERT_TRUE(LightFor(Slot(4, 0), {0, 0, 10}, {0, 0, 0}, &l));
  // The cosine of 0 is 1 and its logarithm 0, so the formula would divide by zero.
  EXPECT_FALSE(l.has_exponent);
  EXPECT_EQ(l.cutoff, 0);
  // Beyond OpenGL's ranges: a cone wider than 90 degrees, and one so
  // narrow that its exponent would pass 128.
  ASSERT_TRUE(LightFor(Slot(4, 120), {0, 0, 10}, {0, 0, 0}, &l));
  EXPECT_EQ(l.cutoff, 90);
  EXPECT_GE(l.exponent, 0);
  EXPECT_LE(l.exponent, 128);
  ASSERT_TRUE(LightFor(Slot(4, 3), {0, 0, 10}, {0, 0, 0}, &l));
  EXPECT_FLOAT_EQ(l.cutoff, 3);
  // For 3 degrees the formula gives ln 0.2 / ln 0.9986, well above 1000, which glLight would
  // reject with an error and leave the old value.
  EXPECT_EQ(l.exponent, 128);
  // Coinciding points: no parallel or spot light; unknown kinds none.
  EXPECT_FALSE(LightFor(Slot(1), {1, 1, 1}, {1, 1, 1}, &l));
  EXPECT_FALSE(LightFor(Slot(4, 30), {1, 1, 1}, {1, 1, 1}, &l));
  // Eye and target differ here, so it is the kind alone that is refused.
  EXPECT_FALSE(LightFor(Slot(0), {0, 0, 1}, {0, 0, 0}, &l));
  EXPECT_FALSE(LightFor(Slot(3), {0, 0, 1}, {0, 0, 0}, &l));
}

TEST(GLPictureTest, AutomaticLight) {
  bool has = false;
  // Looking along +y and down: from behind the eye and above.
  Light l = AutomaticLight({0, -10, 10}, {0, 0, 0}, 0, &has);
  ASSERT_TRUE(has);
  // The length of (0, −10, 10), the vector from target to eye; the light's direction is that
  // vector made a unit, about 0.707 in each part.
  const double n = std::sqrt(200.0);
  EXPECT_NEAR(l.position[0], 0, 1e-6);
  EXPECT_NEAR(l.position[1], -10 / n, 1e-6);
  EXPECT_NEAR(l.position[2], 10 / n, 1e-6);
  EXPECT_EQ(l.position[3], 0);
  EXPECT_EQ(l.diffuse, (std::array<float, 4>{1, 1, 1, 1}));
  // Turned by 90 degrees.
  l = AutomaticLight({0, -10, 0}, {0, 0, 0}, 90, &has);
  // The turn is about the vertical and clockwise seen from above: the direction (0, −1, 0) becomes
  // (−1, 0, 0).
  EXPECT_NEAR(l.position[0], -1, 1e-6);
  EXPECT_NEAR(l.position[1], 0, 1e-6);
  // Eye on the target: no direction.
  AutomaticLight({1, 1, 1}, {1, 1, 1}, 30, &has);
  EXPECT_FALSE(has);
}

// The numbers are chosen to be recognised in the results: blue 51 is 0.2 of 255, and the exponent
// 300 lies above the 128 that OpenGL allows for shininess.
MaterialRecord Mat(double transparency, bool texture, bool alpha) {
  MaterialRecord m;
  InitMaterial(&m);
  m.Diffuse = {0, 255, 0, 51};
  m.Specular = {0, 255, 255, 255};
  m.Ambient = 0.5;
  m.SpecularExponent = 300;
  m.Transparency = transparency;
  m.Texture.On = texture ? 1 : 0;
  std::strcpy(m.Texture.Path, texture ? "/t.bmp" : "");
  m.Alpha.On = alpha ? 1 : 0;
  std::strcpy(m.Alpha.Path, alpha ? "/a.bmp" : "");
  return m;
}

TEST(GLPictureTest, MaterialTable) {
  // The ambient term is scaled by this colour; its green of 102 is 0.4 of full.
  const std::array<int, 3> a = {255, 102, 0};
  struct Case {
    const char* name;
    MaterialRecord m;
    bool pass2, textured;
    float ambient0, ambient1, diffuse0, diffuse2, alpha;
  };
  const float d0 = 1, d2 = 0.2f;
  for (const Case& c : {
           Case{"opaque textured", Mat(0, true, false), false, true, 0.5f, 0.2f, 1, 1, 1},
           Case{"opaque plain", Mat(0, false, false), false, false, 0.5f, 0, d0, d2, 1},
           Case{"transparent textured", Mat(0.25, true, false), true, true, 0.5f, 0.2f, 1, 1,
                0.75f},
           Case{"alpha only", Mat(0.25, false, true), true, true, 0.5f, 0.2f, 1, 1, 1},
           Case{"transparent plain", Mat(0.25, false, false), true, false, 0.5f, 0, d0, d2,
                0.75f},
       }) {
    // A textured face takes white in place of the material's diffuse colour, since the texture
    // brings its own. Green ambient is then 0.4 · 1 · 0.5 = 0.2, but 0.4 · 0 · 0.5 = 0 when plain.
    // Alpha is 1 − Transparency, except with an alpha picture, where it stays 1 and the picture
    // decides.
    const Material m = TableMaterial(a, c.m, c.pass2, c.textured);
    EXPECT_NEAR(m.ambient[0], c.ambient0, 1e-6) << c.name;
    EXPECT_NEAR(m.ambient[1], c.ambient1, 1e-6) << c.name;
    EXPECT_NEAR(m.diffuse[0], c.diffuse0, 1e-6) << c.name;
    EXPECT_NEAR(m.diffuse[2], c.diffuse2, 1e-6) << c.name;
    for (const auto& colour : {m.ambient, m.diffuse, m.specular})
      EXPECT_NEAR(colour[3], c.alpha, 1e-6) << c.name;
    EXPECT_EQ(m.specular[0], 1) << c.name;
    EXPECT_EQ(m.shininess, 128) << c.name << ": limited to 128";
    EXPECT_EQ(m.texture, c.textured) << c.name;
  }
  // Material 0: the face's colour and the base material's coefficients.
  MaterialRecord base = Mat(0, false, false);
  base.SpecularExponent = 20;
  // The face's green of 51 counts as 0.2, so its ambient part is 0.4 · 0.2 · 0.5 = 0.04.
  const Material m = BaseMaterial(a, {255, 51, 0}, base);
  EXPECT_NEAR(m.ambient[0], 0.5, 1e-6);
  EXPECT_NEAR(m.ambient[1], 102 * 0.2 * 0.5 / 255, 1e-6);
  EXPECT_NEAR(m.diffuse[1], 0.2, 1e-6);
  // The base record has a white specular colour, yet material 0 gets none; only its exponent is
  // passed on.
  EXPECT_EQ(m.specular, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(m.shininess, 20);
  EXPECT_FALSE(m.texture);
  // The passes.
  EXPECT_FALSE(IsTransparent(Mat(0, true, false)));
  EXPECT_TRUE(IsTransparent(Mat(0, false, true)));
  EXPECT_TRUE(IsTransparent(Mat(0.1, false, false)));
  MaterialRecord empty_alpha = Mat(0, false, false);
  empty_alpha.Alpha.On = 1;  // on, but no picture named
  EXPECT_FALSE(IsTransparent(empty_alpha));
}

TEST(GLPictureTest, TextureCoordinates) {
  const CRtVector o(1, 1, 0), u(1, 0, 0), w(0, 1, 0), p(3, 5, 0);  // u = 2, v = 4
  struct Case {
    double width, height;
    int flags;
    double s, t;
  };
  // With flags 0, s = 2 / 2 and t = 4 / 8. Flag 4 turns by a quarter, giving s = 4 / 2 and t = −2
  // / 8; flag 2 negates s and flag 1 negates t. A zero tile size gives 0, 0 instead of a division
  // by zero, and so do the flags 0x10, 0x40 and 0x80.
  for (const Case& c : {Case{2, 8, 0, 1, 0.5}, Case{2, 8, 4, 2, -0.25}, Case{2, 8, 2, -1, 0.5},
                        Case{2, 8, 1, 1, -0.5}, Case{2, 8, 3, -1, -0.5},
                        Case{2, 8, 0x80, 0, 0}, Case{0, 8, 0, 0, 0}, Case{2, 0, 0, 0, 0},
                        Case{2, 8, 0x10, 0, 0}, Case{2, 8, 0x40 | 4, 0, 0}}) {
    const auto st = ComputeTexCoord(p, o, u, w, c.width, c.height, c.flags);
    EXPECT_DOUBLE_EQ(st[0], c.s) << c.flags;
    EXPECT_DOUBLE_EQ(st[1], c.t) << c.flags;
  }
}

TEST(GLPictureTest, EnlargedRectAndDownsamplingTaps) {
  const PixelRect r{2, 3, 11, 8};  // 10 × 6
  const PixelRect e = EnlargedRect(r, true, 4, 4);
  EXPECT_EQ(e.left, 2);
  EXPECT_EQ(e.top, 3);
  // The edges are inclusive, so 2 to 11 is ten pixels. Each takes n − 1 samples across, here 3,
  // and n / 2 is added once: 2 + 2 + 30 = 34.
  EXPECT_EQ(e.right, 2 + 2 + 10 * 3);
  EXPECT_EQ(e.bottom, 3 + 2 + 6 * 3);
  const PixelRect three = EnlargedRect(r, true, 3, 3);
  EXPECT_EQ(three.right, 2 + 1 + 10 * 2);
  const PixelRect same = EnlargedRect(r, false, 4, 4);
  EXPECT_EQ(same.right, 11);
  // 4 × 4: columns and rows 0, 1, 3, 4 around the centre (2, 2), and the
  // centre in the middle, where the weight table has 1/3.
  const auto taps = DownsampleTaps(4, 4);
  ASSERT_EQ(taps.size(), 17u);
  EXPECT_EQ(taps[0], (std::array<int, 2>{-2, -2}));
  EXPECT_EQ(taps[1], (std::array<int, 2>{-1, -2}));
  EXPECT_EQ(taps[2], (std::array<int, 2>{1, -2}));
  EXPECT_EQ(taps[8], (std::array<int, 2>{0, 0}));
  EXPECT_EQ(taps[16], (std::array<int, 2>{2, 2}));
  const auto weights = RenderEngine::BuildSampleWeights(4, 4);
  // Taps and weights are two lists in the same order, so equal length and a centre at the same
  // index are what lets them be used together.
  ASSERT_EQ(weights.size(), taps.size());
  EXPECT_NEAR(weights[8], 1.0 / 3, 1e-12);
  // 3 × 3: the window around the centre, no extra sample.
  const auto odd = DownsampleTaps(3, 3);
  ASSERT_EQ(odd.size(), 9u);
  EXPECT_EQ(odd[4], (std::array<int, 2>{0, 0}));
  EXPECT_EQ(odd[0], (std::array<int, 2>{-1, -1}));
  // 2 × 3: columns −1 and 1, rows −1 … 1, the centre added.
  const auto mixed = DownsampleTaps(2, 3);
  // Six samples and the centre. They run row by row, so the centre comes between the two samples
  // of the middle row, at index 3.
  ASSERT_EQ(mixed.size(), 7u);
  EXPECT_EQ(mixed[3], (std::array<int, 2>{0, 0}));
  EXPECT_EQ(mixed[2], (std::array<int, 2>{-1, 0}));
}

TEST(GLPictureTest, FogModes) {
  // The values of GL_LINEAR, GL_EXP and GL_EXP2. A number that is none of the modes gives 0.
  EXPECT_EQ(FogMode(1), 0x2601);
  EXPECT_EQ(FogMode(2), 0x0800);
  EXPECT_EQ(FogMode(4), 0x0801);
  EXPECT_EQ(FogMode(3), 0);
}

class NoContextTest : public scene_fixtures::SceneTest {};

TEST_F(NoContextTest, WithoutOpenGLTheRenderingSaysSoAndFinishes) {
  display3d::SetGLContextFactory(nullptr);
  Add(scene_fixtures::Contour({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
  StoppingWindow window;
  ASSERT_EQ(engine.CreatePicture(&window, &doc, 8, 6, 24), 1);
  engine.window = &window;
  engine.render_right = 7, engine.render_bottom = 5;
  // A mark in the empty picture, to show later that the failed rendering wrote nothing over it.
  engine.picture.bits()[4] = 77;
  engine.mode = kModeOpenGL;
  // The lack of a context is told to the user in a box, but the run still counts as finished: it
  // returns 1 and posts the closing statuses 15 and −1.
  EXPECT_EQ(engine.RenderOpenGL(), 1);
  EXPECT_EQ(window.statuses, (std::vector<int>{8, 15, -1}));
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0], platform::MessageText(48232));
  EXPECT_EQ(engine.picture.bits()[4], 77) << "the picture is kept";
  // A drawing of a text alone has nothing of a 3D meaning but is rendered
  // (its background) all the same.
  document::COrvaneDoc text_only;
  ASSERT_EQ(text_only.InitDrawingData(10), 1);
  ASSERT_GE(text_only.AddText("TEXT", 1, 1, 0), 0);
  engine.document = &text_only;
  // The engine keeps its pointer to this same object, so assigning a fresh value is enough to
  // clear the recorded statuses and boxes.
  window = StoppingWindow();
  EXPECT_EQ(engine.RenderOpenGL(), 1);
  EXPECT_EQ(window.statuses, (std::vector<int>{8, 15, -1}));
  // Nothing to render: no status at all.
  document::COrvaneDoc empty;
  ASSERT_EQ(empty.InitDrawingData(10), 1);
  engine.document = &empty;
  window = StoppingWindow();
  // Here 0 is returned, unlike the case without a context, which returns 1.
  EXPECT_EQ(engine.RenderOpenGL(), 0);
  EXPECT_TRUE(window.statuses.empty());
}

}  // namespace
}  // namespace render::engine::gl_picture
