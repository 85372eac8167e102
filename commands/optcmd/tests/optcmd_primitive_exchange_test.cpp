// The primitive exchange event in generations 3 (408) and 4 (467): whole
// primitives read into the 59 arguments and built back from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
namespace g = geometry;

// The event's arguments by name: Mode, Index, the header (Type ... Link),
// I1-I19, R1-R14 and S1, S2.
struct Exchange {
  // The 37 integers, 18 doubles and 4 strings make up the 59 arguments, in that order: integers at
  // 0 to 36, doubles at 37 to 54, strings at 55 to 58.
  std::int32_t ints[37] = {};
  double reals[18] = {};
  std::string strs[4];

  std::int32_t& mode() { return ints[0]; }
  std::int32_t& index() { return ints[1]; }
  std::int32_t& type() { return ints[2]; }
  std::int32_t& count() { return ints[9]; }
  // Counts from 1 as the event does: I1 is ints[13] and I19 is ints[31].
  std::int32_t& I(int n) { return ints[12 + n]; }
  double& R(int n) { return reals[n - 1]; }
  std::string& S(int n) { return strs[n - 1]; }

  // Copies each argument back whatever the status, so a test can see what a refused event left in
  // its slots, and a copy of a fired Exchange can serve as the input of the next one.
  std::int32_t Fire(testing::OptionCommandHarness& run, std::int32_t dispid) {
    testing::Args a;
    for (std::int32_t v : ints) a.I4(v);
    for (double v : reals) a.R8(v);
    for (const std::string& s : strs) a.Str(s);
    const std::int32_t status = a.Fire(run, dispid);
    for (int k = 0; k < 37; ++k) ints[k] = a.i4(k);
    for (int k = 0; k < 18; ++k) reals[k] = a.r8(37 + k);
    for (int k = 0; k < 4; ++k) strs[k] = a.str(55 + k);
    return status;
  }
};

// Offsets are bytes from the primitive's first record and may run on into the records behind it;
// offset 80 is byte 16 of the second 64-byte record. Copying with memcpy avoids a misaligned or
// wrongly typed access.
double DoubleAt(const PrimitiveRecord* p, int offset) {
  double v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(p) + offset, 8);
  return v;
}
void SetDouble(PrimitiveRecord* p, int offset, double v) {
  std::memcpy(reinterpret_cast<unsigned char*>(p) + offset, &v, 8);
}
unsigned char& ByteAt(PrimitiveRecord* p, int offset) { return reinterpret_cast<unsigned char*>(p)[offset]; }

class PrimitiveExchange : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, GetParam()));
    ASSERT_TRUE(run.Run(0));
    // Read after Run, from the session's own generation: kV200 fires 408 and the other sample's
    // generation 467.
    dispid = run.command().session().generation() == Generation::kV200 ? 408 : 467;
  }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  RecordStore& buffer() { return run.command().CommandRecordBuffer; }
  // Asks for records() on each call, so tests can keep an index across an add and fetch the
  // address afterwards.
  PrimitiveRecord* at(int index) { return doc().records() + index; }
  testing::OptionCommandHarness run;
  std::int32_t dispid = 0;
};

TEST_P(PrimitiveExchange, APointReadsItsDoublesInSlotOrderAndBuildsBackInTheSamePlaces) {
  PrimitiveRecord point{};
  point.set_type(g::OBJ_POINT);
  // Byte 8 holds the number of records, which the read below returns as count() 1.
  ByteAt(&point, 8) = 1;
  ByteAt(&point, 4) = 6;
  ByteAt(&point, 32) = 7;
  // The values are the R numbers expected back: offsets 16 and 24 give R1 and R2, 48 and 56 give
  // R3 and R4, and 40 gives R5. Slot order is therefore not offset order.
  for (auto [offset, v] : {std::pair{16, 1.0}, {24, 2.0}, {40, 5.0}, {48, 3.0}, {56, 4.0}}) SetDouble(&point, offset, v);
  const int index = doc().AddPrimitive(1, &point);
  // Mode stays at 0, which reads a primitive of the drawing into the arguments.
  Exchange read;
  read.index() = index;
  ASSERT_EQ(read.Fire(run, dispid), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.type(), g::OBJ_POINT);
  EXPECT_EQ(read.count(), 1);
  EXPECT_EQ(read.ints[5], 6) << "the colour";
  EXPECT_EQ(read.I(1), 7);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(read.R(n), n) << "R" << n;

  Exchange build = read;
  // Mode 1 adds a new primitive to the drawing and writes its index over the one that was read.
  build.mode() = 1;
  ASSERT_EQ(build.Fire(run, dispid), ORV_OPTCMD_DONE);
  ASSERT_GT(build.index(), index);
  // Compares the whole record, so bytes that no argument carries must come out zero as well.
  EXPECT_EQ(std::memcmp(at(build.index()), &point, sizeof point), 0);
  EXPECT_TRUE(doc().IsModified());
}

TEST_P(PrimitiveExchange, ACircleIsAlwaysBuiltFullWhateverItsAnglesSay) {
  Exchange circle;
  // Mode 3 builds into the command's record buffer and leaves the drawing alone.
  circle.mode() = 3;
  circle.type() = g::OBJ_CIRCLE;
  // R5 arrives as the double at offset 80. The angles 30 and 60 are dropped: offsets 88 and 96
  // hold 0 and 360 instead.
  circle.R(1) = 10, circle.R(5) = 2.5, circle.R(6) = 30, circle.R(7) = 60;
  ASSERT_EQ(circle.Fire(run, dispid), ORV_OPTCMD_DONE);
  ASSERT_EQ(circle.index(), 0) << "the first primitive of an empty buffer";
  ASSERT_EQ(buffer().count(), 2);
  PrimitiveRecord* head = buffer().data();
  EXPECT_EQ(head->nrec(), 2);
  EXPECT_EQ(head[1].type(), g::CMARK);
  EXPECT_EQ(DoubleAt(head, 80), 2.5);
  EXPECT_EQ(DoubleAt(head, 88), 0.0);
  EXPECT_EQ(DoubleAt(head, 96), 360.0);
  // The end marker sits right behind the counted records, at index 2 for a count of 2.
  EXPECT_EQ(head[2].type(), g::EMARK);
}

TEST_P(PrimitiveExchange, TextsSpanTheirLengthAndReadBackTheirCharacters) {
  struct Case {
    std::string text;
    int records;
  };
  // The counts fit three records plus one for each started 48 bytes of text with its closing NUL.
  // With 47 characters the NUL just fits, giving 4; 48 characters spill over and give 5; the third
  // text has 67 bytes and also gives 5.
  for (const Case& c : {Case{std::string(47, 'a'), 4}, Case{std::string(48, 'b'), 5},
                        Case{"\xE7\xAA\x93\r\n\tx" + std::string(60, 'c'), 5}}) {
    Exchange text;
    text.mode() = 1;
    text.type() = g::OBJ_TEXT;
    text.S(1) = "VEL-MOR";
    text.S(2) = c.text;
    text.R(1) = 3;
    ASSERT_EQ(text.Fire(run, dispid), ORV_OPTCMD_DONE);
    ASSERT_GE(text.index(), 0);
    PrimitiveRecord* head = at(text.index());
    EXPECT_EQ(head->nrec(), c.records) << c.text.size();
    for (int r = 1; r < c.records; ++r) EXPECT_EQ(head[r].type(), g::CMARK);
    EXPECT_EQ(ByteAt(head, 72), 0) << "the vector font";

    Exchange read;
    read.index() = text.index();
    ASSERT_EQ(read.Fire(run, dispid), ORV_OPTCMD_DONE);
    // Of the third text's control characters just the line feed is lost; the carriage return, the
    // tab and the three bytes above 0x7F must come back.
    std::string kept = c.text;
    kept.erase(std::remove(kept.begin(), kept.end(), '\n'), kept.end());  // a control character
    EXPECT_EQ(read.S(2), kept);
    EXPECT_EQ(read.S(1), "VEL-MOR") << "an empty face reads as the vector font";
    EXPECT_EQ(read.R(1), 3);
  }
}

TEST_P(PrimitiveExchange, WritingTheVectorFontBackClearsTheFontBytesInPlace) {
  Exchange text;
  text.mode() = 1;
  text.type() = g::OBJ_TEXT;
  text.S(1) = "VEL-MOR";
  text.S(2) = "abc";
  ASSERT_EQ(text.Fire(run, dispid), ORV_OPTCMD_DONE);
  PrimitiveRecord* head = at(text.index());
  // Filled with 9 first, so a zero afterwards proves that the event wrote the byte. Offset 72 lies
  // in the second record, 136 to 141 in the third.
  for (int b : {72, 136, 137, 139, 140, 141}) ByteAt(head, b) = 9;
  Exchange again = text;
  // Mode 4 rewrites the primitive named by Index in place. The index came along in the copy,
  // because Fire had stored it in text.
  again.mode() = 4;
  again.I(19) = 0;
  ASSERT_EQ(again.Fire(run, dispid), ORV_OPTCMD_DONE);
  EXPECT_EQ(again.index(), text.index());
  for (int b : {72, 136, 137, 139, 140, 141}) EXPECT_EQ(ByteAt(head, b), 0) << b;
  // A font given by number: b72 1 and the number in b136, b137.
  again.I(19) = 0x0102;
  ASSERT_EQ(again.Fire(run, dispid), ORV_OPTCMD_DONE);
  EXPECT_EQ(ByteAt(head, 72), 1);
  // The high byte goes first: 0x0102 puts 1 into byte 136 and 2 into byte 137.
  EXPECT_EQ(ByteAt(head, 136), 1);
  EXPECT_EQ(ByteAt(head, 137), 2);
}

TEST_P(PrimitiveExchange, APathPayloadKeepsItsNulSeparatedNamesBothWays) {
  PrimitiveRecord symbol[5]{};
  symbol[0].set_type(g::OBJ_SYMBOL);
  ByteAt(symbol, 8) = 5;
  symbol[1].set_type(g::CMARK);
  symbol[2].set_type(g::CMARK);
  symbol[3].set_type(g::OBJ2_EXTLAYER);
  symbol[4].set_type(g::OBJ2_EXTPATH);
  // Offset 272 is 4 * 64 + 16, the start of the last record's payload. Byte 273 stays zero, so the
  // payload reads A, NUL, B.
  ByteAt(symbol, 272) = 'A';
  ByteAt(symbol, 274) = 'B';
  const int index = doc().AddPrimitive(5, symbol);
  Exchange read;
  read.index() = index;
  ASSERT_EQ(read.Fire(run, dispid), ORV_OPTCMD_DONE);
  // The NUL is handed out as the character 0x13, and a build turns it back. The literal is split
  // because B is a hex digit and would otherwise join the escape.
  EXPECT_EQ(read.S(1), std::string("A\x13" "B"));

  Exchange build = read;
  build.mode() = 3;
  ASSERT_EQ(build.Fire(run, dispid), ORV_OPTCMD_DONE);
  PrimitiveRecord* copy = buffer().data() + build.index();
  EXPECT_EQ(copy->nrec(), 5);
  EXPECT_EQ(copy[3].type(), g::OBJ2_EXTLAYER);
  EXPECT_EQ(copy[4].type(), g::OBJ2_EXTPATH);
  EXPECT_EQ(std::memcmp(reinterpret_cast<unsigned char*>(copy) + 272, reinterpret_cast<unsigned char*>(symbol) + 272, 48), 0)
      << "the NUL between the names is back";
}

TEST_P(PrimitiveExchange, APropertyValueTravelsInPiecesOf48Bytes) {
  Exchange property;
  property.mode() = 1;
  property.type() = g::OBJ_PROPERTY;
  property.S(1) = "area";
  property.S(2) = std::string(100, 'v') + "end";
  ASSERT_EQ(property.Fire(run, dispid), ORV_OPTCMD_DONE);
  PrimitiveRecord* head = at(property.index());
  // 103 characters give 2 + 2 = 4 records: the first one and three pieces holding 48, 48 and 7
  // characters.
  EXPECT_EQ(head->nrec(), 103 / 48 + 2);
  EXPECT_EQ(ByteAt(head, 64 + 16), 'v');
  // The seven characters left after 96 fill the start of the fourth record's payload, and the byte
  // behind them must be the closing NUL.
  EXPECT_EQ(ByteAt(head, 3 * 64 + 16 + 103 - 96), 0);
  Exchange read;
  read.index() = property.index();
  ASSERT_EQ(read.Fire(run, dispid), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.S(1), "area");
  EXPECT_EQ(read.S(2), property.S(2));
}

// What a build refuses: nothing is added or changed, and Index says -1.
TEST_P(PrimitiveExchange, BuildsBeyondTheirLimitsChangeNothing) {
  PrimitiveRecord line{};
  line.set_type(g::OBJ_LINE);
  ByteAt(&line, 8) = 1;
  const int line_at = doc().AddPrimitive(1, &line);
  const int used = doc().used_count();
  struct Case {
    const char* what;
    std::int32_t mode, type;
    std::string text;
  };
  // By the counts seen above, 4700 characters of text need 3 + 98 = 101 records and a value of
  // 4800 needs 4800 / 48 + 2 = 102, both over 100. The circle fails because it needs two records
  // where the line has one.
  for (const Case& c : {Case{"a text beyond 100 records", 1, g::OBJ_TEXT, std::string(4700, 'x')},
                        Case{"a value beyond 100 records", 3, g::OBJ_PROPERTY, std::string(4800, 'x')},
                        Case{"a type the event does not exchange", 1, g::OBJ_POLYGON, ""},
                        Case{"a circle over a line's one record", 4, g::OBJ_CIRCLE, ""}}) {
    Exchange e;
    e.mode() = c.mode;
    e.type() = c.type;
    e.index() = line_at;
    e.S(2) = c.text;
    // These limits still answer DONE; the failure shows only in Index, which starts at line_at so
    // that the -1 must have been written.
    ASSERT_EQ(e.Fire(run, dispid), ORV_OPTCMD_DONE) << c.what;
    EXPECT_EQ(e.index(), -1) << c.what;
    EXPECT_EQ(doc().used_count(), used) << c.what;
    EXPECT_EQ(buffer().count(), 0) << c.what;
    EXPECT_EQ(at(line_at)->type(), g::OBJ_LINE) << c.what;
  }
  // Indices that name no primitive's first record, and unknown modes.
  for (auto [mode, index] : {std::pair{0, -1}, {0, used}, {2, 0}, {4, 1 << 20}, {6, line_at}, {-1, line_at}}) {
    // The used count is one past the last record, mode 2 meets an empty buffer, and modes 6 and -1
    // fail although their index is good. Unlike the limits above, these come back as REFUSED.
    Exchange e;
    e.mode() = mode;
    e.index() = index;
    e.type() = g::OBJ_LINE;
    EXPECT_EQ(e.Fire(run, dispid), ORV_OPTCMD_REFUSED) << mode << " " << index;
  }
  // Without a drawing nothing happens in any mode.
  run.command().session().document_bound = false;
  Exchange unbound;
  unbound.mode() = 1;
  unbound.type() = g::OBJ_LINE;
  // The 77 must survive: with no drawing bound the event returns before it touches Index, not even
  // setting it to -1.
  unbound.index() = 77;
  EXPECT_EQ(unbound.Fire(run, dispid), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(unbound.index(), 77);
  EXPECT_EQ(doc().used_count(), used);
}

// Runs each test above twice, once for generation 3 with event 408 and once for generation 4 with
// event 467.
INSTANTIATE_TEST_SUITE_P(Generations, PrimitiveExchange, ::testing::Values(OPTCMD_SAMPLE_200, OPTCMD_SAMPLE_300));

}  // namespace
}  // namespace command::optcmd
