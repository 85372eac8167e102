// Opening a native file checks the plain figures while their records are
// copied in, by several threads for a large drawing. Whatever a file holds,
// the opened drawing must be the one that reading the file whole and then
// running every finishing step over it gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/curve_polyline.h"
#include "geometry/record_walk.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::size_t kHeaderBytes = 8192;
constexpr std::size_t kRecordBytes = sizeof(PrimitiveRecord);
// Enough records for helpers to copy runs of them (72,000 records).
constexpr int kFigures = 48000;

// Figure k: a point, line, circle or arc (k % 4) whose first x is k + 0.25.
void AddFigure(COrvaneDoc* doc, int k) {
  const double x = k + 0.25, y = (k % 97) * 3.0;
  switch (k % 4) {
    case 0: doc->AddPoint(x, y, 0, 0); break;
    case 1: doc->AddLine(x, y, x + 5, y + 2, 0, 0); break;
    case 2: doc->AddCircle(x, y, 4, 0, 0); break;
    default: doc->AddArc(x, y, 6, 30, 120, 0, 0); break;
  }
}

// The file's bytes and where figure k's head lies in them: the figures
// follow each other from the first one on, six records every four figures.
struct FlatFile {
  std::string bytes;
  std::size_t first = FirstHead();
  std::size_t FirstHead() const {
    const double x = 0.25;
    std::string key(8, '\0');
    std::memcpy(key.data(), &x, 8);
    std::size_t at = kHeaderBytes + 16;
    while ((at = bytes.find(key, at)) != std::string::npos && (at - kHeaderBytes) % kRecordBytes != 16)
      ++at;
    return at == std::string::npos ? at : at - 16;
  }
  std::size_t Head(int k) const {
    if (first == std::string::npos) return first;
    const std::size_t records = static_cast<std::size_t>(k / 4) * 6 + (k % 4 == 3 ? 4 : k % 4);
    return first + records * kRecordBytes;
  }
  unsigned char* Record(int k, int offset = 0) {
    const std::size_t head = Head(k);
    EXPECT_NE(head, std::string::npos) << "figure " << k;
    double x = 0;
    std::memcpy(&x, bytes.data() + head + 16, 8);
    EXPECT_EQ(x, k + 0.25) << "figure " << k;
    return reinterpret_cast<unsigned char*>(bytes.data()) + head + offset * kRecordBytes;
  }
  void SetDouble(int k, int record, int at, double value) {
    std::memcpy(Record(k, record) + at, &value, 8);
  }
};

class OpenChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    SetFileHooks(&hooks);
    SessionFlags() = {};
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    platform::SetAppProfile(nullptr);
    SetFileHooks(nullptr);
  }

  // The drawing of kFigures figures saved as `name`; its bytes.
  std::string SavedFigures(const char* name) {
    COrvaneDoc doc;
    DrawingFileState state;
    EXPECT_TRUE(NewDrawing(&doc, &state));
    for (int k = 0; k < kFigures; ++k) AddFigure(&doc, k);
    EXPECT_TRUE(SaveDrawing(folder / name, &doc, &state));
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(folder / name, &bytes));
    return bytes;
  }

  // The records of the drawing the open gives for `bytes` written as
  // `name`, and those of the reading followed by the finishing steps.
  void OpenAndReference(const char* name, const std::string& bytes, COrvaneDoc* opened,
                        COrvaneDoc* reference) {
    ASSERT_TRUE(platform::WriteFileAtomically(folder / name, bytes));
    DrawingFileState opened_state, reference_state;
    ASSERT_TRUE(OpenDrawing(folder / name, opened, &opened_state));
    ASSERT_TRUE(ReadNativeDrawingBytes(bytes, reference, &reference_state));
    const FileSessionFlags& flags = SessionFlags();
    FileHooks().MergeTextStylesAfterRead(*reference, !flags.quiet_open && flags.merge_text_styles);
    FinishReadDrawing(*reference, FileFormat::Mpx, folder / name, reference_state.reference_mode);
  }

  // Opens `file` written as `name` into `opened`.
  void OpenFile(const FlatFile& file, const char* name, COrvaneDoc* opened) {
    ASSERT_TRUE(platform::WriteFileAtomically(folder / name, file.bytes));
    DrawingFileState state;
    ASSERT_TRUE(OpenDrawing(folder / name, opened, &state));
  }

  static std::vector<PrimitiveRecord> Records(const COrvaneDoc& doc) {
    return {doc.records(), doc.records() + doc.used_count() + 1};
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  DrawingFileHooks hooks;
  std::filesystem::path folder;
};

TEST_F(OpenChecks, OpenedDrawingIsTheOneTheChecksAfterTheWholeReadGive) {
  struct Case {
    const char* name;
    std::function<void(FlatFile&)> damage;
    int fewer;  // records the checks free, or -1 for not counted here
  };
  // Figures near the start (in the first runs, copied by the reader) and
  // far in (in runs a helper may copy); k % 4: 0 point, 1 line, 2 circle, 3 arc.
  const int early = 41, late = 46001;
  const Case cases[] = {
      {"clean", [](FlatFile&) {}, 0},
      {"lines of no length",
       [&](FlatFile& f) {
         for (int k : {early, late}) {
           f.SetDouble(k, 0, 32, k + 0.25);
           f.SetDouble(k, 0, 40, (k % 97) * 3.0);
         }
       },
       2},
      {"circle of no radius and arc of no sweep",
       [&](FlatFile& f) {
         f.SetDouble(early + 1, 1, 16, 0);
         f.SetDouble(late + 2, 1, 32, 30);
       },
       4},
      {"attributes out of range and angles past a turn",
       [&](FlatFile& f) {
         f.Record(early - 1)[4] = 0;         // colour
         f.Record(late + 2)[6] = 40;         // width
         f.SetDouble(late + 2, 1, 24, 390);  // start angle
         f.Record(early + 1)[1] |= geometry::kFlagMember;
       },
       0},
      {"every arc's and circle's second record unmarked",
       [](FlatFile& f) {
         for (int k = 2; k < kFigures; ++k)
           if (k % 4 >= 2) f.Record(k, 1)[0] = 0;
       },
       0},
      {"an arc of one record", [&](FlatFile& f) { f.Record(late + 2)[8] = 1; }, -1},
      {"a line whose count runs past the drawing",
       [&](FlatFile& f) {
         f.Record(late)[8] = 0xFF;
         f.Record(late)[9] = 0xFF;
       },
       -1},
      {"a polyline among them",
       [&](FlatFile& f) { f.Record(late)[0] = geometry::OBJ_POLYLINE; }, -1},
      {"an end marker among them", [&](FlatFile& f) { f.Record(late - 1)[0] = geometry::EMARK; },
       -1},
      {"a text among them", [&](FlatFile& f) { f.Record(late + 1)[0] = geometry::OBJ_TEXT; }, -1},
      // Freed by the checks, the circle would be stepped over record by
      // record by the text styles' walk, which would take its second record
      // for a text.
      {"a circle of no radius whose second record reads as a text",
       [&](FlatFile& f) {
         f.SetDouble(early + 1, 1, 16, 0);
         f.Record(early + 1, 1)[0] = geometry::OBJ_TEXT;
       },
       -1},
      {"a figure deleted at an undo level, behind damaged ones",
       [&](FlatFile& f) {
         f.SetDouble(early, 0, 32, early + 0.25);
         f.SetDouble(early, 0, 40, (early % 97) * 3.0);
         f.Record(late + 2)[8] = 1;
         f.Record(late - 3)[12] = 1;
       },
       -1},
      {"an older header version",
       [](FlatFile& f) {
         f.bytes[34] = 3;
         f.bytes[35] = 0;
         for (int k = 2; k < kFigures; k += 4) f.Record(k, 1)[50] = 7;  // circles' tp
       },
       -1},
  };
  const std::string saved = SavedFigures("SAVED.MPX");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlatFile file{saved};
    c.damage(file);
    COrvaneDoc opened, reference;
    OpenAndReference("DAMAGED.MPX", file.bytes, &opened, &reference);
    EXPECT_EQ(opened.used_count(), reference.used_count());
    EXPECT_EQ(opened.live_count(), reference.live_count());
    EXPECT_TRUE(Records(opened) == Records(reference));
    if (c.fewer >= 0) {
      COrvaneDoc clean, unused;
      OpenAndReference("CLEAN.MPX", saved, &clean, &unused);
      EXPECT_EQ(clean.used_count() - opened.used_count(), c.fewer);
    }
  }
}

// The open tallies every record it copies, in runs copied by several
// threads: a fill anywhere, in any run, keeps the drawing's first paint
// looking for fills; a drawing without one is known to hold none until its
// records change.
TEST_F(OpenChecks, OpenKnowsADrawingWithoutFillsUntilItsRecordsChange) {
  const int early = 42, late = 46002;  // circles
  struct Case {
    const char* name;
    std::function<void(FlatFile&)> change;
    bool known_without_fills;
  };
  const Case cases[] = {
      {"no fill", [](FlatFile&) {}, true},
      {"an early circle filled", [&](FlatFile& f) { f.Record(early, 1)[48] = 3; }, false},
      {"a late circle filled", [&](FlatFile& f) { f.Record(late, 1)[48] = 3; }, false},
      {"an arc's unused fill byte set", [&](FlatFile& f) { f.Record(late + 1, 1)[48] = 3; }, true},
      {"a polyline among them", [&](FlatFile& f) { f.Record(late - 2)[0] = geometry::OBJ_POLYLINE; },
       false},
      // The drawing a reference names may hold fills, and a picture counts
      // with them.
      {"a symbol reference among them", [&](FlatFile& f) { f.Record(late - 2)[0] = geometry::OBJ_SYMBOL; },
       false},
      {"a picture among them", [&](FlatFile& f) { f.Record(late - 2)[0] = geometry::OBJ_IMAGE; }, false},
  };
  const std::string saved = SavedFigures("SAVED.MPX");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlatFile file{saved};
    c.change(file);
    COrvaneDoc opened;
    OpenFile(file, "FILLS.MPX", &opened);
    EXPECT_EQ(opened.KnownToHoldNoFilledFigures(), c.known_without_fills);
    // A writable address handed out may change any record.
    opened.RecordAt(0);
    EXPECT_FALSE(opened.KnownToHoldNoFilledFigures());
  }
}

// A drawing read without an embedded item's placement record anywhere is
// known to hold none until its records change, so that activating its
// window walks no records for the placements' rectangles.
TEST_F(OpenChecks, OpenKnowsADrawingWithoutPlacementsUntilItsRecordsChange) {
  const int early = 42, late = 46002;  // circles
  const struct {
    const char* name;
    int turned;  // the record made a placement's head, or -1
    bool known_without;
  } cases[] = {{"no placement", -1, true},
               {"an early placement", early, false},
               {"a late placement", late, false}};
  const std::string saved = SavedFigures("SAVED.MPX");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlatFile file{saved};
    if (c.turned >= 0) file.Record(c.turned)[0] = geometry::OBJ_RECTITEM;
    COrvaneDoc opened;
    OpenFile(file, "ITEMS.MPX", &opened);
    EXPECT_EQ(opened.KnownToHoldNoRectItemRecords(), c.known_without);
    opened.RecordAt(0);
    EXPECT_FALSE(opened.KnownToHoldNoRectItemRecords());
  }
}

// A drawing read without a symbol, overlay or picture reference anywhere,
// and with nothing rebuilt after its checks, is known to hold none until its
// records change: its paints walk no records for overlays, and the check of
// its pictures as its first window attaches them has nothing to do, so that
// it leaves what is known of the records (the placements' absence).
TEST_F(OpenChecks, OpenKnowsADrawingWithoutFileReferencesUntilItsRecordsChange) {
  const int early = 42, late = 46002;  // circles
  const struct {
    const char* name;
    int turned;  // the record made a head of `type`, or -1
    std::uint8_t type;
    bool known_without;
  } cases[] = {{"no reference", -1, 0, true},
               {"an early overlay", early, geometry::OBJ_OVERLAY, false},
               {"a late picture", late, geometry::OBJ_IMAGE, false},
               {"a symbol", late, geometry::OBJ_SYMBOL, false},
               {"a dimension, rebuilt after the checks", late, geometry::OBJ_DIM, false}};
  const std::string saved = SavedFigures("SAVED.MPX");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlatFile file{saved};
    if (c.turned >= 0) file.Record(c.turned)[0] = c.type;
    COrvaneDoc opened;
    OpenFile(file, "REFERENCES.MPX", &opened);
    EXPECT_EQ(opened.KnownToHoldNoLinkedFileRecords(), c.known_without);
    const std::uint64_t stamp = opened.records_stamp();
    opened.ValidateRecords(document::kValidateImages);
    EXPECT_EQ(opened.records_stamp() == stamp, c.known_without);
    EXPECT_EQ(opened.KnownToHoldNoRectItemRecords(), c.known_without);
    // Once the records may have changed, the pictures are checked again.
    opened.RecordAt(0);
    EXPECT_FALSE(opened.KnownToHoldNoLinkedFileRecords());
    const std::uint64_t changed = opened.records_stamp();
    opened.ValidateRecords(document::kValidateImages);
    EXPECT_NE(opened.records_stamp(), changed);
  }
}

// A curve's generated polyline is saved without it and made again by the
// open, among plain polylines or alone; plain polylines get none.
TEST_F(OpenChecks, CurvesOpenWithTheirGeneratedPolylines) {
  const struct {
    const char* name;
    std::uint8_t kinds[3];
    int generated;
  } cases[] = {{"plain polylines", {geometry::kPolyPlain, geometry::kPolyPlain, geometry::kPolyPlain}, 0},
               {"a curve among them", {geometry::kPolyPlain, geometry::kPolyCubicBSpline, geometry::kPolyPlain}, 1},
               {"curves only", {geometry::kPolyQuadBSpline, geometry::kPolyBezier, geometry::kPolyQuadBSpline}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    doc.AddLine(0.5, 1.25, 30.75, 2.5, 0, 0);
    for (int k = 0; k < 3; ++k) {
      const double xs[] = {0.5 + k, 4.25 + k, 8.75 + k, 12.5 + k, 16.0 + k}, ys[] = {0, 6.5, 0.25, 6, 1};
      std::vector<PrimitiveRecord> polyline(6);
      polyline.resize(static_cast<std::size_t>(
          doc.MakePolyline(polyline.data(), 5, xs, ys, c.kinds[k], 0, 0, 0, 0)));
      polyline[0].bytes[19] = 3;  // divisions a span
      doc.AddPrimitive(static_cast<int>(polyline.size()), polyline.data());
    }
    ASSERT_TRUE(SaveDrawing(folder / "CURVES.MPX", &doc, &state));
    COrvaneDoc opened;
    DrawingFileState opened_state;
    ASSERT_TRUE(OpenDrawing(folder / "CURVES.MPX", &opened, &opened_state));
    int generated = 0;
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(opened.records(), opened.used_count()))
      generated += geometry::IsGeneratedPolyline(opened.records()[p.index]);
    EXPECT_EQ(generated, c.generated);
  }
}

// The compound file goes through its own reader to the same copying.
TEST_F(OpenChecks, CompoundFileOpensToTheSameDrawingAsTheFlatOne) {
  const std::string flat = SavedFigures("SAME.MPX");
  const std::string compound = SavedFigures("SAME.MPZ");
  COrvaneDoc from_flat, from_compound, reference;
  OpenAndReference("SAME.MPX", flat, &from_flat, &reference);
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "SAME.MPZ", &from_compound, &state));
  ASSERT_GE(from_compound.used_count(), kFigures * 3 / 2);
  EXPECT_TRUE(Records(from_compound) == Records(reference));
  EXPECT_TRUE(Records(from_flat) == Records(reference));
}

}  // namespace
}  // namespace fileio
