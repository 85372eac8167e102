// The pixel loops on many threads: the picture is the one a single thread
// traces, byte for byte, for every loop and option (supersampling of odd
// and even windows, the post filter, fog, textures, mirrors, transparency,
// the Z-buffer-assisted mode, a part of the picture, a parallel camera), a
// stop ends every thread at its next pixel, and a stopped rendering that
// resumes on many threads still gives that picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "render/engine/render_engine.h"
#include "render/engine/row_bands.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/engine/tests/stopping_window.h"
#include "render/tests/render_test_support.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;
using exchange::raster::CDibImage;
using exchange::raster::PixelColor;
using render::testing::TempFolder;

// 48 × 36 is 1728 pixels, and at 24 bits a row takes 144 bytes, already a multiple of four, so a
// whole picture is 5184 bytes with no row padding.
constexpr int kW = 48, kH = 36;

// The material goes into the contour's first record alone and is stored as one byte, so the index
// must stay within 0 to 255.
std::vector<PrimitiveRecord> Quad(Point a, Point b, Point c, Point d, int material) {
  auto records = Contour({a, b, c, d});
  records[0].set_material(static_cast<std::uint8_t>(material));
  return records;
}

// An axis-aligned box of six faces wound outward.
std::vector<std::vector<PrimitiveRecord>> Box(Point lo, Point hi, int material) {
  // `lo` must be below `hi` on every axis, or the winding turns inward. The top face, for example,
  // runs along +x and then +y, which gives a normal of +z; the bottom runs +y and then +x, which
  // gives −z.
  const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  return {Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, material),
          Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, material),
          Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, material),
          Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, material),
          Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, material),
          Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, material)};
}

// A floor with a checked texture, an opaque box, a mirror box, a
// transparent box, two coplanar overlapping squares (hits at equal
// distances), two point lights and a parallel light casting shadows, and
// linear fog.
class ParallelTraceTest : public ::testing::Test {
 protected:
  ParallelTraceTest() {
    // Checks in this constructor are EXPECTs because gtest's ASSERTs return from the function,
    // which a constructor does not allow.
    EXPECT_EQ(doc.InitDrawingData(2000), 1);
    auto& tables = doc.reference_expansion().tables;
    CDibImage checks;
    EXPECT_TRUE(checks.Create(4, 4, 24));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        checks.SetPixel(x, y, (x + y) % 2 ? PixelColor{230, 40, 40} : PixelColor{30, 200, 60});
    // The material names its texture by path, so the picture has to be a real file that stays in
    // place while the tests render.
    const auto texture = folder.path() / "checks.bmp";
    EXPECT_TRUE(checks.Save(texture));

    // `adjust` runs after the shared values, so it can override them, and before the record is
    // written to the table, since a later change to `m` would not reach the drawing.
    auto material = [&](int index, int r, int g, int b, auto&& adjust) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
      m.Ambient = 0.15;
      adjust(m);
      RecordToBytes(m, tables.material(index));
    };
    material(1, 200, 200, 200, [&](MaterialRecord& m) {
      m.Texture.On = 1;
      // Neither 37 nor 29 divides the floor's 200 units, so the tiles are cut at its edges instead
      // of ending evenly.
      m.Texture.TileWidth = 37;
      m.Texture.TileHeight = 29;
      SetFieldText(m.Texture.Path, texture.string());
    });
    material(2, 60, 90, 220, [](MaterialRecord&) {});
    material(3, 240, 240, 240, [](MaterialRecord& m) { m.Reflectivity = 0.7; });
    material(4, 250, 220, 90, [](MaterialRecord& m) {
      m.Transparency = 0.5;
      m.RefractiveIndex = 1.3;
    });

    Add(Quad({-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, 1));
    for (const auto& face : Box({-40, -30, 0}, {-10, 0, 35}, 2)) Add(face);
    for (const auto& face : Box({5, -10, 0}, {35, 20, 45}, 3)) Add(face);
    for (const auto& face : Box({-20, 20, 0}, {10, 45, 25}, 4)) Add(face);
    // The two squares share the plane z = 1 and overlap where x is 50 to 70 and y is −50 to −30.
    // Their materials differ, so which of two equally distant hits wins is visible in the bytes.
    Add(Quad({40, -60, 1}, {70, -60, 1}, {70, -30, 1}, {40, -30, 1}, 2));
    Add(Quad({50, -50, 1}, {80, -50, 1}, {80, -20, 1}, {50, -20, 1}, 4));

    AddLight(1, 2, {-80, -120, 160}, {0, 0, 0});
    AddLight(2, 2, {120, 40, 90}, {0, 0, 0});
    AddLight(3, 1, {0, -50, 100}, {10, 0, 0});

    FogRecord fog;
    InitFog(&fog);
    fog.On = 1;
    fog.Mode = 1;
    fog.Color = {0, 150, 160, 170};
    // The eye that SetUp places is about 297 units from the point it looks at, some 59% of the way
    // from 120 to 420, so the middle of the scene is partly fogged, neither clear nor fully
    // hidden.
    fog.Start = 120;
    fog.End = 420;
    RecordToBytes(fog, tables.fog.data());

    // Lowest x, y, z, then highest. The box holds every face, but the first light, at y = −120,
    // lies outside it.
    double* e = doc.extents();
    e[0] = -100, e[1] = -100, e[2] = 0, e[3] = 100, e[4] = 100, e[5] = 160;
  }

  void Add(const std::vector<PrimitiveRecord>& records) {
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  // A light has two halves that must agree on `slot`: its properties in the table of lights, and a
  // three-record primitive in the drawing (a header and two edges) that carries the slot number at
  // byte 20 of the header.
  void AddLight(int slot, int kind, Point at, Point to) {
    LightRecord light;
    InitLight(&light);
    light.Kind = kind;
    light.Enabled = 1;
    light.CastsShadow = 1;
    light.ShadowCoefficient = 0.8;
    light.Diffuse = {0, 200, 200, 200};
    light.Specular = {0, 255, 255, 255};
    light.Intensity = 0.7;
    light.Kc = 1, light.Kl = 0, light.Kq = 0;
    RecordToBytes(light, doc.reference_expansion().tables.light(slot));
    std::vector<PrimitiveRecord> records(3);
    records[0].set_type(geometry::OBJ_LIGHT);
    records[0].set_nrec(3);
    records[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(slot));
    records[1] = Edge(at, to);
    records[2] = Edge(at, to);
    doc.AddPrimitive(3, records.data());
  }

  // `table_` fills these by position, so a new field belongs at the end; one put in between would
  // shift the values of the rows that are already there.
  struct Options {
    const char* name;
    int mode = kModeRayTrace;
    // In `table_`, `anti` 0 is one ray a pixel, 1 supersampling, 2 the post filter and 3 both.
    int anti = 0, anti_width = 3, anti_height = 3;
    bool parallel = false;
    bool part = false;  // only a rectangle inside the picture
  };

  // Sets the engine up for a rendering with the options, on `threads`
  // threads, into a fresh picture.
  void SetUp(RenderEngine* engine, StoppingWindow* window, const Options& o, int threads) {
    // The parameters keep this from overriding gtest's own SetUp(), so each test calls it
    // explicitly. It returns void because ASSERT needs that.
    ASSERT_EQ(engine->CreatePicture(window, &doc, kW, kH, 24), 1);
    engine->window = window;
    engine->threads = threads;
    engine->list_x = engine->list_y = engine->list_z = 8;
    LookAt(engine, {30, -260, 150}, {0, 0, 10});
    engine->screen_width = kW;
    engine->screen_height = kH;
    engine->focal_distance = 35;
    engine->pixel_width = engine->pixel_height = 0.9;
    engine->perspective = o.parallel ? 0 : 1;
    if (o.parallel) {
      // Parallel rays do not spread, so the pixels themselves must span the scene: 48 × 4.5 by 36
      // × 4.5 is 216 by 162 units, enough for the floor's width of 200.
      engine->focal_distance = 1;
      engine->pixel_width = engine->pixel_height = 4.5;
    }
    engine->mode = o.mode;
    engine->anti = o.anti;
    engine->anti_width = o.anti_width;
    engine->anti_height = o.anti_height;
    // The bounds are inclusive. The part is columns 5 to 40 and rows 7 to 30, 36 × 24 pixels, with
    // a margin left untraced on every side.
    engine->render_left = o.part ? 5 : 0;
    engine->render_top = o.part ? 7 : 0;
    engine->render_right = o.part ? 40 : kW - 1;
    engine->render_bottom = o.part ? 30 : kH - 1;
    window->SetResumePosition(engine->render_left, engine->render_top);
  }

  // Each call has its own engine and window, so renderings share only the drawing. The bytes are
  // copied out because the picture ends with the engine.
  std::vector<std::uint8_t> Render(const Options& o, int threads) {
    RenderEngine engine;
    StoppingWindow window;
    SetUp(&engine, &window, o, threads);
    EXPECT_EQ(engine.RayTrace(), 1) << o.name;
    const CDibImage& p = engine.picture;
    return {p.bits(), p.bits() + static_cast<std::size_t>(p.row_bytes()) * p.height()};
  }

  // The row test picks entries 2, 4 and 11 by index, so new entries go at the end.
  const std::vector<Options> table_ = {
      {"one ray"},
      {"one ray, parallel camera", kModeRayTrace, 0, 3, 3, true},
      {"part of the picture", kModeRayTrace, 0, 3, 3, false, true},
      {"supersampled 3 x 3", kModeRayTrace, 1, 3, 3},
      {"supersampled 4 x 4", kModeRayTrace, 1, 4, 4},
      {"supersampled 2 x 3", kModeRayTrace, 1, 2, 3},
      {"supersampled 5 x 5, part", kModeRayTrace, 1, 5, 5, false, true},
      {"supersampled and filtered", kModeRayTrace, 3, 3, 3},
      {"post filter", kModeRayTrace, 2, 3, 3},
      {"Z buffer", kModeZBuffer},
      {"Z buffer, part", kModeZBuffer, 0, 3, 3, false, true},
      {"Z buffer supersampled 3 x 3", kModeZBuffer, 1, 3, 3},
      {"Z buffer supersampled 4 x 2", kModeZBuffer, 1, 4, 2},
      {"Z buffer supersampled, parallel camera", kModeZBuffer, 1, 3, 3, true},
  };

  TempFolder folder;
  document::COrvaneDoc doc;
};

TEST_F(ParallelTraceTest, ManyThreadsTraceTheOneThreadPicture) {
  for (const Options& o : table_) {
    const std::vector<std::uint8_t> one = Render(o, 1);
    // Not a blank picture: the scene is in view.
    EXPECT_GT(std::count_if(one.begin(), one.end(), [&](std::uint8_t b) { return b != one[0]; }),
              kW * kH)
        << o.name;
    // Seven threads divide neither the 36 rows of the whole picture nor the 24 of the part, so the
    // work cannot be shared out evenly.
    for (int threads : {2, 3, 7}) EXPECT_EQ(Render(o, threads), one) << o.name << ", " << threads;
  }
}

TEST_F(ParallelTraceTest, EveryRowIsShownOnceAndTheRenderingFinishes) {
  for (const Options& o : {table_[2], table_[4], table_[11]}) {
    RenderEngine engine;
    StoppingWindow window;
    SetUp(&engine, &window, o, 5);
    ASSERT_EQ(engine.RayTrace(), 1);
    std::vector<int> rows = window.rows;
    // Threads finish their rows in no fixed order. Sorting, rather than collecting into a set,
    // keeps duplicates, so a row shown twice fails as surely as a missing one.
    std::sort(rows.begin(), rows.end());
    std::vector<int> want;
    for (int r = engine.render_top; r <= engine.render_bottom; ++r) want.push_back(r);
    EXPECT_EQ(rows, want) << o.name;
    // Guards the `back()` below, which is undefined on an empty vector.
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(window.statuses.back(), 0) << o.name;
    EXPECT_EQ(window.column, 0);
    EXPECT_EQ(window.row, 0);
  }
}

TEST_F(ParallelTraceTest, AStopEndsEveryThreadAtItsNextPixel) {
  constexpr int kThreads = 6;
  for (const Options& o : table_) {
    for (int stop_at : {1, 40, 700}) {
      RenderEngine engine;
      StoppingWindow window;
      SetUp(&engine, &window, o, kThreads);
      window.stop_at = stop_at;
      ASSERT_EQ(engine.RayTrace(), 1) << o.name;
      // The polls before tracing (the scene build's) are not counted by
      // the threads; once the stop is seen, each thread polls once more at
      // most.
      const int after = window.polls - std::max(stop_at, window.polls_before_tracing);
      // If the stop falls at poll 40, during tracing, six threads may bring the count to 46 at
      // most. If it falls during the scene build, counting starts from the first poll of the
      // tracing instead.
      EXPECT_LE(after, kThreads) << o.name << ", stop at " << stop_at;
      EXPECT_NE(window.statuses.back(), 3) << o.name;
    }
  }
}

TEST_F(ParallelTraceTest, StoppedOnManyThreadsAndResumedGivesTheOneThreadPicture) {
  for (const Options& o : table_) {
    const std::vector<std::uint8_t> whole = Render(o, 1);
    for (int stop_at : {150, 600}) {
      RenderEngine engine;
      StoppingWindow window;
      SetUp(&engine, &window, o, 4);
      // Counted from the polls made so far, so whatever SetUp used does not shorten the run.
      window.stop_at = window.polls + stop_at;
      ASSERT_EQ(engine.RayTrace(), 1);
      // The stop was seen (the resume position may be the first pixel: a
      // thread may not have begun the first band yet).
      ASSERT_GE(window.polls, window.stop_at) << o.name << " did not stop";
      // The second run must use the same engine and window, which hold the half-made picture and
      // the place to go on from; another SetUp would begin a fresh picture.
      window.stop_at = 0;
      engine.resume_filter = 1;  // the view's resume command
      ASSERT_EQ(engine.RayTrace(), 1);
      const CDibImage& p = engine.picture;
      EXPECT_EQ(std::vector<std::uint8_t>(
                    p.bits(), p.bits() + static_cast<std::size_t>(p.row_bytes()) * p.height()),
                whole)
          << o.name << ", stopped at poll " << stop_at;
    }
  }
}

TEST(TraceInBands, ResumesAtTheEarliestUnfinishedPixel) {
  struct Case {
    int threads, band_rows, stop_row;
  };
  // With bands of 3 counted from row 0, row 7 is the middle of the band 6 to 8, so a band can stop
  // partway; a stop at row 0 leaves nothing traced at all.
  for (const Case& c : {Case{1, 1, 7}, Case{4, 1, 7}, Case{4, 3, 7}, Case{8, 2, 0}}) {
    // Several threads count here at once, hence atomics. They can be neither copied nor moved, so
    // the vector gets its full size at the start.
    std::vector<std::atomic<int>> done(20);
    const BandTracer trace = [&](int first, int last, BandStop* stop) {
      for (int row = first; row <= last; ++row) {
        // Every row from `stop_row` on stops, so several bands may report different rows, such as
        // 7 and 9, in any order; the earliest has to win.
        if (row >= c.stop_row) {
          *stop = {3, row};
          return false;
        }
        ++done[static_cast<std::size_t>(row)];
      }
      return true;
    };
    BandStop resume;
    EXPECT_FALSE(TraceInBands(c.threads, 0, 19, c.band_rows, trace, &resume));
    EXPECT_EQ(resume.row, c.stop_row);
    EXPECT_EQ(resume.column, 3);
    // Rows before the stop must be complete, since resuming at `stop_row` would never return to
    // them.
    for (int row = 0; row < c.stop_row; ++row) EXPECT_EQ(done[row].load(), 1) << row;
  }
  // Every row once when nothing stops; an exception reaches the caller.
  std::vector<std::atomic<int>> done(50);
  BandStop unused;
  // 50 rows in bands of 4 make twelve full bands and a last one of two rows, 48 and 49, so the
  // short end is covered too.
  EXPECT_TRUE(TraceInBands(
      6, 0, 49, 4,
      [&](int first, int last, BandStop*) {
        for (int row = first; row <= last; ++row) ++done[static_cast<std::size_t>(row)];
        return true;
      },
      &unused));
  for (const auto& n : done) EXPECT_EQ(n.load(), 1);
  // Bands of one row make `first` take every value from 0 to 9, so the throw at 5 is sure to be
  // reachable; bands of 4 would begin at 0, 4 and 8 and miss it.
  EXPECT_THROW(TraceInBands(
                   3, 0, 9, 1,
                   [](int first, int, BandStop*) -> bool {
                     if (first == 5) throw std::bad_alloc();
                     return true;
                   },
                   &unused),
               std::bad_alloc);
}

}  // namespace
}  // namespace render::engine
