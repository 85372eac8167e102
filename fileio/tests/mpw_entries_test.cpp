#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/mpw_clipboard.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/primitive_record.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

std::uint32_t W(std::int64_t v) { return static_cast<std::uint32_t>(v); }

// A converter holding the given entries (seven words each), scale 1 and
// origin 0.
CMpwConverter Entries(std::initializer_list<std::vector<std::uint32_t>> entries) {
  CMpwConverter mpw;
  EXPECT_TRUE(mpw.Allocate(static_cast<int>(entries.size())));
  int i = 0;
  for (const auto& entry : entries) {
    for (int column = 0; column < 7; ++column) mpw.SetWord(i, column, entry[column]);
    ++i;
  }
  mpw.count = i;
  mpw.scale = 1.0;
  mpw.origin_x = mpw.origin_y = 0.0;
  return mpw;
}

struct EmptyDoc : document::COrvaneDoc {
  EmptyDoc() { EXPECT_EQ(InitDrawingData(), 1); }

  std::vector<const PrimitiveRecord*> Heads() const {
    std::vector<const PrimitiveRecord*> heads;
    for (int i = 0; i < used_count();) {
      const PrimitiveRecord* r = RecordAt(i);
      if (r->type() == geometry::EMARK) break;
      heads.push_back(r);
      i += r->nrec() > 0 ? r->nrec() : 1;
    }
    return heads;
  }
};

std::string TextOf(const PrimitiveRecord* b) {
  return std::string(reinterpret_cast<const char*>(b[f::text::kFirstStringRecord].bytes) +
                         f::text::kStringOffset,
                     Get(b, f::text::nmoji));
}

TEST(MpwImport, LinkedLineAndLengthTextComeBackLinked) {
  // Text "1,234.5" (7 characters): flags bits 16-18 = 0b101, 2 decimals.
  const std::uint32_t layout = 0 | (0b101u << 16) | (2u << 24);
  CMpwConverter mpw = Entries({
      {0x0201, 3, (5u << 16) | 0x0201, 0, 0, 1000, 0},
      {0x0501, 0, (5u << 16) | 0x0200, 500, W(-100), 7, 0},
      {0xFE00, 100, 200, 10, W(90000000), 0, layout},
      {0xFE00, '1', ',', '2', '3', '4', '.'},
      {0xFE00, '5', 0, 0, 0, 0, 0},
      {0x0000FFFF, 0, 0, 0, 0, 0, 0},
  });
  EmptyDoc doc;
  ASSERT_EQ(ImportMpwEntries(mpw, {}, &doc), 2);
  const auto heads = doc.Heads();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->type(), geometry::OBJ_LINE);
  EXPECT_EQ(heads[0]->linkno(), 5);
  const PrimitiveRecord* text = heads[1];
  ASSERT_EQ(text->type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(text->linkno(), 5);
  EXPECT_EQ(TextOf(text), "1,234.5");
  EXPECT_DOUBLE_EQ(Get(text, f::text::value), 1234.5);
  EXPECT_EQ(Get(text, f::text::unit), 19);
  EXPECT_EQ(Get(text, f::text::item), 1);
  // Bit 16 -> display bit 1, bit 17 -> bit 2, bit 18 -> bit 0.
  EXPECT_EQ(Get(text, f::text::textflag), 0b011);
  EXPECT_EQ(Get(text, f::text::nodec), 2);
  EXPECT_DOUBLE_EQ(Get(text, f::text::kaiten), 90.0);
  EXPECT_DOUBLE_EQ(Get(text, f::text::y), 100.0);
  EXPECT_EQ(doc.FindTextByLink(5, 0), static_cast<int>(text - doc.RecordAt(0)));
}

TEST(MpwImport, CirclesJoinTheirCentreAndStayWithinReach) {
  CMpwConverter mpw = Entries({
      // Arc at (1,000, -2,000) MPW units, 90 to 180 degrees.
      {0x0301, 0, 0x0300, 1000, 2000, 50, 0},
      {0xFE00, 0, 0, 0, 0, W(90000000), W(180000000)},
      // Centre x = 1 x 2^31 + 852,516,352 = 3,000,000,000: beyond reach.
      {0x0301, 0, 0x0300, 852516352, 0, 10, 0},
      {0xFE00, 0, 0, 1, 0, 0, W(360000000)},
      // Centre x = -1 x 2^31 + 1,000 = -2,147,482,648, radius 10: reaches in.
      {0x0301, 0, 0x0300, 1000, 0, 10, 0x0101},
      {0xFE00, 0, 0, W(-1), 0, 0, 0},
      {0xFF00, 0, 0, 0, 0, 0, 0},  // an end-kind entry is passed over
      {0x0201, 0, 0x0100, 0, 0, 1, 1},
      {W(0xFFFFFFFF), 0, 0, 0, 0, 0, 0},
      {0x0201, 0, 0x0100, 0, 0, 2, 2},  // after the end word: not read
  });
  EmptyDoc doc;
  ASSERT_EQ(ImportMpwEntries(mpw, {}, &doc), 3);
  const auto heads = doc.Heads();
  ASSERT_EQ(heads.size(), 3u);
  ASSERT_EQ(heads[0]->type(), geometry::OBJ_ARC);
  EXPECT_DOUBLE_EQ(Get(heads[0], f::circle::x), 1000.0);
  EXPECT_DOUBLE_EQ(Get(heads[0], f::circle::y), -2000.0);
  EXPECT_DOUBLE_EQ(Get(heads[0], f::circle::sdeg), 90.0);
  EXPECT_DOUBLE_EQ(Get(heads[0], f::circle::edeg), 180.0);
  ASSERT_EQ(heads[1]->type(), geometry::OBJ_CIRCLE);
  EXPECT_DOUBLE_EQ(Get(heads[1], f::circle::x), -2147482648.0);
  EXPECT_EQ(Get(heads[1], f::circle::paintmarker), 2);
  EXPECT_EQ(heads[2]->type(), geometry::OBJ_LINE);
}

TEST(MpwImport, VerticalDoubleByteTextTurnsItsDashesBack) {
  // JIS 0x2143 stored by a vertical text stands for 0x213C (the long vowel
  // mark, Shift_JIS 0x815B); 0x2142 for 0x2161 (0x8181).
  CMpwConverter mpw = Entries({
      {0x0601, 0, 0x0100, 0, 0, 3, 0},
      {0xFE00, 30, 50, 0, 0, 0, 0x100 | 1},
      {0xFE00, 0x2143, 0x2142, 0x2422, 0, 0, 0},
      {0x0601, 0, 0x0100, 0, 0, 1, 0},
      {0xFE00, 30, 50, 0, 0, 0, 1},  // horizontal: codes as they are
      {0xFE00, 0x2143, 0, 0, 0, 0, 0},
  });
  EmptyDoc doc;
  ASSERT_EQ(ImportMpwEntries(mpw, {}, &doc), 2);
  const auto heads = doc.Heads();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(Get(heads[0], f::text::tateflag), 1);
  EXPECT_DOUBLE_EQ(Get(heads[0], f::text::haba), 50.0);
  EXPECT_DOUBLE_EQ(Get(heads[0], f::text::takasa), 30.0);
  EXPECT_EQ(TextOf(heads[0]), "\x81\x5B\x81\x81\x82\xA0");
  EXPECT_EQ(Get(heads[1], f::text::tateflag), 0);
  EXPECT_EQ(TextOf(heads[1]), "\x81\x62");
}

struct DrawingDoc : EmptyDoc {
  void Line(double x1, double y1, double x2, double y2, int link = 0) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_LINE);
    r.set_attr(1);
    r.set_color(2);
    r.set_ltype(1);
    r.set_nrec(1);
    r.set_linkno(static_cast<std::uint16_t>(link));
    Set(&r, f::line::x1, x1);
    Set(&r, f::line::y1, y1);
    Set(&r, f::line::x2, x2);
    Set(&r, f::line::y2, y2);
    ASSERT_GE(AddPrimitive(1, &r), 0);
  }
  void Point(double x, double y) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_POINT);
    r.set_attr(1);
    r.set_nrec(1);
    Set(&r, f::point::x, x);
    Set(&r, f::point::y, y);
    ASSERT_GE(AddPrimitive(1, &r), 0);
  }
  void Circle(double x, double y, double r) {
    PrimitiveRecord b[2] = {};
    b[0].set_type(geometry::OBJ_CIRCLE);
    b[0].set_attr(1);
    b[0].set_nrec(2);
    Set(b, f::circle::x, x);
    Set(b, f::circle::y, y);
    Set(b, f::circle::r, r);
    Set(b, f::circle::edeg, 360.0);
    ASSERT_GE(AddPrimitive(2, b), 0);
  }
  void LengthText(int link, int item) {
    ASSERT_GT(AddNumericText(1000.0, "1000", 0, 0, 100), 0);
    PrimitiveRecord* text = RecordAt(doc_last());
    text->set_linkno(static_cast<std::uint16_t>(link));
    Set(text, f::text::item, item);
  }
  int doc_last() const {
    int last = 0;
    for (int i = 0; i < used_count();) {
      const PrimitiveRecord* r = RecordAt(i);
      if (r->type() == geometry::EMARK) break;
      last = i;
      i += r->nrec() > 0 ? r->nrec() : 1;
    }
    return last;
  }
};

TEST(MpwExport, ScaleIsCappedAndRounded) {
  DrawingDoc doc;
  doc.Line(0, 0, 1, 0);
  // 2,147,400,000 / 0.5 = 4,294,800,000, capped at 100,000.
  EXPECT_DOUBLE_EQ(CalcMpwScale(&doc, false, 0), 100000.0);
  EXPECT_DOUBLE_EQ(CalcMpwScale(&doc, true, 0), 100000.0);
  DrawingDoc wide;
  wide.Line(0, 0, 300000, 0);
  // 2,147,400,000 / 150,000 = 14,316: rounded down to 10,000.
  EXPECT_NEAR(CalcMpwScale(&wide, false, 0), 14316.0, 1.0);
  EXPECT_DOUBLE_EQ(CalcMpwScale(&wide, true, 0), 10000.0);
}

TEST(MpwExport, LinksFarCentresAndTheEndEntry) {
  DrawingDoc doc;
  doc.Point(-30001, 0);  // widens the extents; points are not written
  doc.Line(0, 0, 1000, 0, 5);    // its text has item 1: link kept
  doc.Line(0, 10, 1000, 10, 6);  // its text has item 0: link dropped
  doc.Circle(30000, 0, 1);
  doc.LengthText(5, 1);
  doc.LengthText(6, 0);
  CMpwConverter mpw;
  mpw.scale = 1e-5;  // 100,000 MPW units per drawing unit
  MppExportOptions options = MpwExportOptions();
  options.use_converter_scale = 1;
  ASSERT_EQ(ExportMpwEntries(&doc, 0, options, &mpw), 1);
  EXPECT_EQ(mpw.version, 6);
  ASSERT_GE(mpw.count, 5);
  EXPECT_EQ(mpw.Word(0, 0), 0x0201u);
  EXPECT_EQ(mpw.Word(0, 2) >> 16, 5u);
  EXPECT_EQ(mpw.Word(0, 2) & 0xFFFF, 0x0201u);
  EXPECT_EQ(mpw.Word(1, 2) >> 16, 0u);
  // The circle centre lies 3,000,000,000 MPW units right of the centre of
  // the extents (x = 0): high part 1, low part 852,516,352.
  EXPECT_EQ(mpw.Word(2, 0), 0x0301u);
  EXPECT_EQ(mpw.Word(2, 3), 852516352u);
  EXPECT_EQ(mpw.Word(3, 0), 0xFE00u);
  EXPECT_EQ(mpw.Word(3, 3), 1u);
  EXPECT_EQ(mpw.Word(3, 6), 360000000u);
  EXPECT_EQ(mpw.Word(mpw.count - 1, 0), 0x0000FFFFu);
  EXPECT_DOUBLE_EQ(mpw.extents_min_x, -30001.0);
  EXPECT_DOUBLE_EQ(mpw.extents_max_x, 30001.0);
  // Read back, the far circle lies wholly beyond 32 bits and is passed over.
  mpw.origin_x = 0;
  mpw.origin_y = 0;
  // The length texts come back too: only the one of item 1 keeps its link
  // and its value.
  EmptyDoc back;
  ASSERT_EQ(ImportMpwEntries(mpw, {}, &back), 4);
  const auto heads = back.Heads();
  EXPECT_EQ(heads[0]->linkno(), 5);
  EXPECT_EQ(heads[1]->linkno(), 0);
  ASSERT_EQ(heads[2]->type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(heads[2]->linkno(), 5);
  EXPECT_EQ(TextOf(heads[2]), "1000");
  EXPECT_DOUBLE_EQ(Get(heads[2], f::text::value), 1000.0);
  EXPECT_EQ(heads[3]->type(), geometry::OBJ_TEXT);
  EXPECT_EQ(heads[3]->linkno(), 0);
}

// A drawing with texts of every layout, written and read back.
TEST(OldNativeTexts, LinesBoxesAndVerticalTextsSurviveTheRoundTrip) {
  DrawingDoc doc;
  doc.Line(0, 0, 10000, 0);
  doc.Line(0, 0, 0, 10000);
  // Two lines, alignment 0 (bottom left): the first line's base point lies
  // one line step above the text's position.
  ASSERT_GT(doc.AddText("AB\r\nCD", 1000, 5000, 0), 0);
  PrimitiveRecord* two = doc.RecordAt(doc.doc_last());
  Set(two, f::text::takasa, 200.0);
  Set(two, f::text::haba, 100.0);
  Set(two, f::text::pitch, 50.0);
  Set(two, f::text::genten, 0);
  Set(two, f::text::kaiten, 0.0);
  // A vertical Japanese text holding the long vowel mark.
  ASSERT_GT(doc.AddText("\x83\x65\x81\x5B\x83\x75", 3000, 5000, 0), 0);
  PrimitiveRecord* vertical = doc.RecordAt(doc.doc_last());
  Set(vertical, f::text::tateflag, 1);
  Set(vertical, f::text::takasa, 200.0);
  Set(vertical, f::text::haba, 100.0);
  Set(vertical, f::text::kaiten, 0.0);
  // A box text 450 wide: characters 100 wide with spacing 20 break after
  // three characters.
  ASSERT_GT(doc.AddText("ABCDEFG", 5000, 5000, 0), 0);
  PrimitiveRecord* box = doc.RecordAt(doc.doc_last());
  Set(box, f::text::rectflag, 1);
  Set(box, f::text::x1, 450.0);
  Set(box, f::text::takasa, 200.0);
  Set(box, f::text::haba, 100.0);
  Set(box, f::text::kankaku, 20.0);
  Set(box, f::text::pitch, 0.0);
  Set(box, f::text::kaiten, 0.0);
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "MPW" : "MPP");
    EmptyDoc back;
    if (wide) {
      CMpwConverter mpw;
      mpw.scale = 1.0;
      MppExportOptions options = MpwExportOptions();
      options.use_converter_scale = 1;
      ASSERT_EQ(ExportMpwEntries(&doc, 0, options, &mpw), 1);
      mpw.origin_x = mpw.origin_y = 0;
      ASSERT_GT(ImportMpwEntries(mpw, {}, &back), 0);
    } else {
      CMppConverter mpp;
      mpp.scale = 1.0;
      MppExportOptions options;
      options.use_converter_scale = 1;
      ASSERT_EQ(ExportMppEntries(&doc, 0, options, &mpp), 1);
      mpp.origin_x = mpp.origin_y = 0;
      ASSERT_GT(ImportMppEntries(mpp, {}, &back), 0);
    }
    std::vector<std::string> texts;
    std::vector<double> ys;
    for (const PrimitiveRecord* h : back.Heads()) {
      if (h->type() != geometry::OBJ_TEXT) continue;
      texts.push_back(TextOf(h));
      ys.push_back(Get(h, f::text::y));
    }
    // Box lines are written in full-width characters.
    const std::vector<std::string> expected = {
        "AB", "CD", "\x83\x65\x81\x5B\x83\x75",
        "\x82\x60\x82\x61\x82\x62", "\x82\x63\x82\x64\x82\x65", "\x82\x66"};
    ASSERT_EQ(texts, expected);
    // Base points relative to each other (the file's centre shifts them
    // all alike): the first line one step (pitch + height) above the second.
    EXPECT_NEAR(ys[0] - ys[1], 250.0, 1e-6);
    EXPECT_NEAR(ys[3] - ys[4], 200.0, 1e-6);
    EXPECT_NEAR(ys[1], ys[2], 1e-6);
  }
}

class MpwFiles : public ::testing::Test {
 protected:
  void SetUp() override { SetFormatConverter(FileFormat::Mpw, &converter); }
  void TearDown() override { SetFormatConverter(FileFormat::Mpw, nullptr); }

  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  MpwFileConverter converter;
};

// A drafter state no int holds (a damaged header) is no drafter; the file
// still opens.
TEST_F(MpwFiles, DrafterStateBeyondAnyIntIsNoDrafter) {
  for (double stored : {1e300, -1e300, 5.1645e+120, 2147483648.0}) {
    CMpwConverter source;
    source.version = 6;
    source.drafter_state = stored;
    source.drafter_angle = 30.0;
    ASSERT_TRUE(source.Allocate(1));
    source.count = 1;
    source.SetWord(0, 0, 0xFFFFFFFF);
    source.BuildHeader();
    const std::vector<unsigned char> image = source.Image();
    document::COrvaneDoc doc;
    DrawingFileState state;
    state.settings.drafter_mode = 7;
    ASSERT_TRUE(ImportOldDrawingBytes(/*mpw=*/true, std::string(image.begin(), image.end()), &doc,
                                      &state))
        << stored;
    EXPECT_EQ(state.settings.drafter_mode, 7) << stored;
  }
}

TEST_F(MpwFiles, OpenTakesTheDrafterAndSaveWritesItBack) {
  const auto folder = testing::TestFolder("mpw_dispatch");
  CMpwConverter source;
  for (int i = 1200; i < 4096; ++i) source.header[i] = static_cast<unsigned char>(i * 7);
  source.version = 6;
  source.scale = 0.5;
  source.drafter_state = 1;  // drafter mode 2 - 1 = 1
  source.drafter_angle = 30.0;
  std::strcpy(source.comment, "second floor");
  ASSERT_TRUE(source.Allocate(2));
  source.count = 2;
  const std::uint32_t line[7] = {0x0205, 1, 0x0301, 100, 200, 300, 400};
  for (int c = 0; c < 7; ++c) source.SetWord(0, c, line[c]);
  source.SetWord(1, 0, 0x0000FFFF);
  source.BuildHeader();
  ASSERT_EQ(source.Write(folder / "A.MPW"), 0);
  const std::string original = testing::ReadBytes(folder / "A.MPW");

  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "A.MPW", &doc, &state));
  ASSERT_EQ(doc.RecordAt(0)->type(), geometry::OBJ_LINE);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(0), f::line::x2) - Get(doc.RecordAt(0), f::line::x1), 100.0);
  EXPECT_EQ(state.settings.drafter_mode, 1);
  EXPECT_DOUBLE_EQ(state.settings.drafter_angle, 30.0);
  EXPECT_STREQ(state.settings.comment.data(), "second floor");

  state.settings.drafter_mode = 2;
  state.settings.drafter_angle = 45.0;
  state.settings.origin_x = 120.0;
  state.settings.origin_y = -40.0;
  ASSERT_TRUE(SaveDrawing(folder / "B.MPW", &doc, &state));
  const std::string saved = testing::ReadBytes(folder / "B.MPW");
  ASSERT_EQ(saved.size(), original.size());
  for (int i = 1200; i < 4096; ++i) ASSERT_EQ(saved[i], original[i]) << i;
  CMpwConverter check;
  ASSERT_EQ(check.Read(folder / "B.MPW"), 0);
  check.ParseHeader();
  EXPECT_EQ(check.drafter_state, 0.0);  // mode 2 is written as state 0
  EXPECT_DOUBLE_EQ(check.drafter_angle, 45.0);
  // Point B (at 480) is the drawing's origin (at 16), in file units.
  EXPECT_EQ(saved.substr(480, 16), saved.substr(16, 16));
  EXPECT_NE(original.substr(480, 16), saved.substr(480, 16));
  EXPECT_EQ(check.Word(check.count - 1, 0), 0x0000FFFFu);
}

}  // namespace
}  // namespace fileio

namespace fileio {
namespace {

TEST(MpwClipboard, CopyAndPasteKeepPlacesRelativeToTheBasePoint) {
  DrawingDoc source;
  source.Line(100, 200, 300, 200, 0);
  source.Circle(500, 500, 50);
  DrawingFileState state;
  state.settings.entry_scale_factor = 2.0;
  const std::vector<unsigned char> image = MakeMpwClipboardImage(&source, state, 0, 100, 200);
  ASSERT_GE(image.size(), 4096u + 7 * 4 * 3);
  // The entry count is a real at 1144 and matches the columns.
  double count;
  std::memcpy(&count, image.data() + 1144, 8);
  EXPECT_EQ(image.size(), 4096u + static_cast<std::size_t>(count) * 28);

  // Pasting leaves the drawing's own settings alone and adds the items with
  // the base point at the origin.
  DrawingDoc target;
  target.set_grid_spacing(250, 250);
  CMpwConverter header;
  ASSERT_EQ(header.ReadFromBuffer(image.data(), image.size()), 0);
  header.ParseHeader();
  EXPECT_DOUBLE_EQ(header.scale * 2.0, 1.0 / CalcMpwScale(&source, true, 1));
  ASSERT_EQ(PasteMpwClipboardImage(image.data(), image.size(), {}, &target), 2);
  EXPECT_DOUBLE_EQ(target.grid_x(), 250.0);
  const auto heads = target.Heads();
  ASSERT_EQ(heads[0]->type(), geometry::OBJ_LINE);
  // Read with the divided scale, the copy comes out at half its size.
  EXPECT_NEAR(Get(heads[0], f::line::x1), 0.0, 1e-6);
  EXPECT_NEAR(Get(heads[0], f::line::x2), 100.0, 1e-6);
  EXPECT_NEAR(Get(heads[1], f::circle::x), 200.0, 1e-6);
  EXPECT_NEAR(Get(heads[1], f::circle::y), 150.0, 1e-6);
}

TEST(MpwClipboard, ImagesFromOtherProgramsAreChecked) {
  DrawingDoc target;
  std::vector<unsigned char> image(4096 + 28, 0);
  // A count that the block does not hold is refused.
  const double too_many = 2;
  std::memcpy(image.data() + 1144, &too_many, 8);
  EXPECT_EQ(PasteMpwClipboardImage(image.data(), image.size(), {}, &target), -1);
  EXPECT_EQ(PasteMpwClipboardImage(image.data(), 100, {}, &target), -1);
  // An empty image adds nothing.
  const double none = 0;
  std::memcpy(image.data() + 1144, &none, 8);
  EXPECT_EQ(PasteMpwClipboardImage(image.data(), image.size(), {}, &target), 0);
  EXPECT_TRUE(target.Heads().empty());
}

}  // namespace
}  // namespace fileio

namespace fileio {
namespace {

TEST(OldNativePreservedBlocks, KeptAsPropertiesAndWrittenBack) {
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "MPW" : "MPP");
    // A block of three entries (the stated length 5 runs past its end
    // entry of kind 0xFF), then a line.
    const std::vector<std::vector<std::uint32_t>> entries = {
        {0x0F03, 9, 0x0201, 1, 2, 3, 4},
        {0x4200, 5, 0x12348000, 6, 7, 8, 9},
        {0xFF00, 10, 11, 12, 13, 14, 15},
        {0x0201, 0, 0x0201, 0, 0, 100, 0},
        {wide ? 0xFFFFFFFFu : 0xFFFFu, 0, 0, 0, 0, 0, 0},
    };
    EmptyDoc doc;
    if (wide) {
      CMpwConverter mpw = Entries({});
      ASSERT_TRUE(mpw.Allocate(5));
      for (int e = 0; e < 5; ++e)
        for (int c = 0; c < 7; ++c) mpw.SetWord(e, c, entries[e][c]);
      mpw.count = 5;
      ASSERT_EQ(ImportMpwEntries(mpw, {}, &doc), 2);
    } else {
      CMppConverter mpp;
      ASSERT_TRUE(mpp.Allocate(5));
      for (int e = 0; e < 5; ++e)
        for (int c = 0; c < 7; ++c) mpp.SetWord(e, c, static_cast<std::uint16_t>(entries[e][c]));
      mpp.count = 5;
      mpp.scale = 1;
      ASSERT_EQ(ImportMppEntries(mpp, {}, &doc), 2);
    }
    const auto heads = doc.Heads();
    ASSERT_EQ(heads.size(), 2u);
    ASSERT_EQ(heads[0]->type(), geometry::OBJ_PROPERTY);
    EXPECT_EQ(geometry::GetText(heads[0], document::property_fields::owner),
              wide ? "MPW15" : "MPP15");
    EXPECT_EQ(Get(heads[0], document::property_fields::nbytes), 3 * 14);
    EXPECT_EQ(heads[0]->layer(), 3);
    EXPECT_EQ(heads[0]->group(), 9);

    // Written back in place of the property, with its attributes and its
    // length; the 16-bit words of MPW widened with their sign.
    std::vector<std::vector<std::uint32_t>> written;
    if (wide) {
      CMpwConverter mpw;
      mpw.scale = 1;
      MppExportOptions options = MpwExportOptions();
      options.use_converter_scale = 1;
      ASSERT_EQ(ExportMpwEntries(&doc, 0, options, &mpw), 1);
      for (int e = 0; e < 3; ++e) {
        written.emplace_back();
        for (int c = 0; c < 7; ++c) written.back().push_back(mpw.Word(e, c));
      }
    } else {
      CMppConverter mpp;
      mpp.scale = 1;
      MppExportOptions options;
      options.use_converter_scale = 1;
      ASSERT_EQ(ExportMppEntries(&doc, 0, options, &mpp), 1);
      for (int e = 0; e < 3; ++e) {
        written.emplace_back();
        for (int c = 0; c < 7; ++c) written.back().push_back(mpp.Word(e, c));
      }
    }
    const std::uint32_t minus = wide ? 0xFFFF8000u : 0x8000u;
    const std::uint32_t end_kind = wide ? 0xFFFFFF00u : 0xFF00u;  // still kind 0xFF
    const std::vector<std::vector<std::uint32_t>> expected = {
        {0x0F03, 9, 0x0201, 1, 2, 3, 4},
        {0x4200, 3, minus, 6, 7, 8, 9},
        {end_kind, 10, 11, 12, 13, 14, 15},
    };
    EXPECT_EQ(written, expected);
  }
}


TEST(OldNativePreservedBlocks, AnMpwBlockEndingAtAnEndEntryKeepsWhatFollows) {
  // The block ends with an end entry of the file's writer (0x0000FFFF,
  // kind 0xFF), which a reader passes over; its low 16 bits widened with
  // their sign would become the reader's stop word.
  CMpwConverter mpw = Entries({
      {0x0F01, 0, 0x0101, 0, 0, 0, 0},
      {0xFE00, 9, 0, 0, 0, 0, 0},
      {0x0000FFFF, 0, 0, 0, 0, 0, 0},
      {0x0201, 0, 0x0201, 0, 0, 100, 0},
      {0xFFFFFFFF, 0, 0, 0, 0, 0, 0},
  });
  EmptyDoc doc;
  ASSERT_EQ(ImportMpwEntries(mpw, {}, &doc), 2);
  CMpwConverter out;
  out.scale = 1;
  MppExportOptions options = MpwExportOptions();
  options.use_converter_scale = 1;
  ASSERT_EQ(ExportMpwEntries(&doc, 0, options, &out), 1);
  EXPECT_EQ(out.Word(2, 0), 0x0000FFFFu);
  out.origin_x = out.origin_y = 0;
  EmptyDoc back;
  EXPECT_EQ(ImportMpwEntries(out, {}, &back), 2);
}

}  // namespace
}  // namespace fileio
