/*
 * Takes old-format drawing files through a cycle of writing, opening and saving, then compares the
 * result as raw bytes or as records. OpenDrawing and SaveDrawing get no converter from their
 * caller, so one is registered for the format with SetFormatConverter beforehand. A document and
 * its DrawingFileState go through an open or a save together, and reading back uses a fresh pair,
 * so what is checked there came from the file. One test calls the converter directly to see how a
 * failed read is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/old_native_formats.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/primitive_record.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace f = geometry::fields;
using testing::ReadBytes;
using testing::TestFolder;

class MppFiles : public ::testing::Test {
 protected:
  // Registers the address of a member, so TearDown withdraws it while the fixture, and with it the
  // converter, still exists.
  void SetUp() override { SetFormatConverter(FileFormat::Mpp, &converter); }
  void TearDown() override { SetFormatConverter(FileFormat::Mpp, nullptr); }

  // Declared before scope, which is given its address: members are destroyed in reverse order, so
  // user outlives scope.
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  MppFileConverter converter;
};

TEST_F(MppFiles, OpenSaveAndOpenAgainKeepsItemsAndHeaderBytes) {
  const auto folder = TestFolder("mpp_dispatch");
  // A file made by hand: one line, uninterpreted header bytes set.
  CMppConverter source;
  // Neighbouring bytes differ in both ranges, so a shifted or cleared block shows up in the
  // comparison after the save. In the second range i * 3 wraps at 256: byte 508 holds 1524 - 1280
  // = 244.
  for (int i = 16; i < 164; ++i) source.header[i] = static_cast<unsigned char>(i);
  for (int i = 508; i < 1024; ++i) source.header[i] = static_cast<unsigned char>(i * 3);
  source.version = 5;
  source.scale = 0.5;
  std::strcpy(source.comment, "first floor");
  source.BuildHeader();
  ASSERT_TRUE(source.Allocate(2));
  source.count = 2;
  // The low byte of the first word is the layer, 5; the last four words are x1, y1, x2, y2 in file
  // units. At scale 0.5 the x difference is (300 - 100) * 0.5 = 100, while the y difference of 200
  // comes back as -100 because y changes sign on reading.
  const std::uint16_t line[7] = {0x0205, 1, 0x0301, 100, 200, 300, 400};
  for (int c = 0; c < 7; ++c) source.SetWord(0, c, line[c]);
  // The end entry takes a place of its own, hence a count of 2 for one line.
  source.SetWord(1, 0, 0xFFFF);
  ASSERT_EQ(source.Write(folder / "A.MPP"), 0);
  const std::string original = ReadBytes(folder / "A.MPP");

  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "A.MPP", &doc, &state));
  ASSERT_GE(doc.live_count(), 1);
  const geometry::PrimitiveRecord* read = doc.RecordAt(0);
  ASSERT_EQ(read->type(), geometry::OBJ_LINE);
  EXPECT_EQ(read->layer(), 5);
  EXPECT_DOUBLE_EQ(Get(read, f::line::x2) - Get(read, f::line::x1), 100.0);
  EXPECT_STREQ(state.settings.comment.data(), "first floor");
  ASSERT_NE(MppFileConverter::ConverterOf(state), nullptr);

  ASSERT_TRUE(SaveDrawing(folder / "B.MPP", &doc, &state));
  const std::string saved = ReadBytes(folder / "B.MPP");
  ASSERT_GE(saved.size(), 1024u);
  for (int i = 16; i < 164; ++i) ASSERT_EQ(saved[i], original[i]) << i;
  for (int i = 508; i < 1024; ++i) ASSERT_EQ(saved[i], original[i]) << i;
  // Saving again keeps the file's own scale.
  EXPECT_EQ(saved.substr(4, 4), original.substr(4, 4));

  document::COrvaneDoc again;
  DrawingFileState again_state;
  ASSERT_TRUE(OpenDrawing(folder / "B.MPP", &again, &again_state));
  const geometry::PrimitiveRecord* back = again.RecordAt(0);
  ASSERT_EQ(back->type(), geometry::OBJ_LINE);
  EXPECT_NEAR(Get(back, f::line::x2) - Get(back, f::line::x1), 100.0, 1e-9);
  EXPECT_NEAR(Get(back, f::line::y2) - Get(back, f::line::y1), -100.0, 1e-9);
}

TEST_F(MppFiles, AFileThatCannotBeReadIsReported) {
  const auto folder = TestFolder("mpp_missing");
  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(doc.InitDrawingData());
  EXPECT_FALSE(converter.Import(folder / "NONE.MPP", &doc, &state));
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages.back().text, "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました\n" + (folder / "NONE.MPP").string());
}

// The old formats hold the shown and locked states of layers 1 to 200:
// each comes back from a save as it was, the last one too.
TEST_F(MppFiles, LayerStatesUpToTheLastLayerTheFormatHoldsSurviveTheSave) {
  const auto folder = TestFolder("mpp_layer_states");
  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(doc.InitDrawingData());
  geometry::PrimitiveRecord line = {};
  line.set_type(geometry::OBJ_LINE);
  line.set_nrec(1);
  line.set_attr(3);
  line.set_color(1);
  Set(&line, f::line::x2, 100.0);
  ASSERT_GE(doc.AddPrimitive(1, &line), 0);
  // Layer 200 is in both lists, and 7 next to 8 and 199 next to 200 would expose states stored one
  // layer off.
  const int hidden[] = {7, 150, 200}, locked[] = {8, 199, 200};
  for (int layer : hidden) doc.ShowLayer(layer, 0, 0);
  for (int layer : locked) doc.LockLayer(layer, 1, 0);
  ASSERT_TRUE(SaveDrawing(folder / "S.MPP", &doc, &state));
  document::COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "S.MPP", &back, &back_state));
  for (int layer = 1; layer <= 200; ++layer) {
    EXPECT_EQ(back.IsLayerHidden(layer), doc.IsLayerHidden(layer)) << layer;
    EXPECT_EQ(back.IsLayerLocked(layer), doc.IsLayerLocked(layer)) << layer;
  }
  // The loop only compares the two documents, and would also pass if neither had the state set;
  // these checks are absolute.
  EXPECT_TRUE(back.IsLayerHidden(200));
  EXPECT_TRUE(back.IsLayerLocked(200));
}

// An ellipse is written as the chords of its polyline, for both formats, and
// the drawing keeps its ellipse after the save.
TEST_F(MppFiles, EllipsesAreWrittenFlattenedAndTheDrawingKeepsThem) {
  MpwFileConverter mpw_converter;
  // The fixture registers a converter for Mpp only.
  SetFormatConverter(FileFormat::Mpw, &mpw_converter);
  const auto folder = TestFolder("mpp_flattened");
  for (const char* name : {"E.MPP", "E.MPW"}) {
    document::COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(doc.InitDrawingData());
    geometry::PrimitiveRecord r[2] = {};
    // An ellipse takes two records: the head, whose nrec counts both, and a CMARK record after it.
    r[0].set_type(geometry::OBJ_ELLIPSE);
    r[0].set_nrec(2);
    r[0].set_attr(1);
    r[0].set_color(1);
    r[1].set_type(geometry::CMARK);
    Set(r, f::ellipse::xr, 1000.0);
    Set(r, f::ellipse::yr, 500.0);
    Set(r, f::ellipse::edeg, 360.0);
    ASSERT_GE(doc.AddPrimitive(2, r), 0);
    // Taken before the save, so chords left behind in the drawing would change the counts.
    const int live = doc.live_count(), used = doc.used_count();
    ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state)) << name;
    EXPECT_EQ(doc.RecordAt(0)->type(), geometry::OBJ_ELLIPSE);
    EXPECT_EQ(doc.live_count(), live);
    EXPECT_EQ(doc.used_count(), used);

    document::COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(folder / name, &back, &back_state));
    int lines = 0;
    double xmin = 1e300, xmax = -1e300;
    // Steps from head to head by nrec; a count of 0 advances by 1, so the loop still ends.
    for (int i = 0; i < back.used_count();) {
      const geometry::PrimitiveRecord* h = back.RecordAt(i);
      if (h->type() == geometry::EMARK) break;
      if (h->type() == geometry::OBJ_LINE) {
        ++lines;
        xmin = std::min({xmin, Get(h, f::line::x1), Get(h, f::line::x2)});
        xmax = std::max({xmax, Get(h, f::line::x1), Get(h, f::line::x2)});
      }
      i += h->nrec() > 0 ? h->nrec() : 1;
    }
    // With xr = 1000 the full ellipse is 2000 wide; chords may miss its extremes slightly, so 1980
    // to 2020 passes. The width is used because it does not depend on the origin.
    EXPECT_GE(lines, 16) << name;
    EXPECT_NEAR(xmax - xmin, 2000.0, 20.0) << name;
  }
  SetFormatConverter(FileFormat::Mpw, nullptr);
}

}  // namespace
}  // namespace fileio
