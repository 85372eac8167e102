// One primitive in the 58-argument list: read from the drawing and the
// record buffer, built into either with the positions each type uses (and
// the places where adding to the drawing and appending to the buffer take
// different positions), texts gathered and built, the command's number
// format, and the checks that keep reads and writes inside the records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <random>

#include "commands/optcmd/optcmd_argument_list.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/style_record.h"
#include "view/print/print_drawing_access.h"

namespace command::optcmd {
namespace {

namespace f = geometry::fields;
namespace sf = text::style_field;
using geometry::PrimitiveRecord;
using testing::Args;

// A list by its positions (1-58); positions not set pass 0 or "".
struct List {
  // Numbers of all three kinds are kept as double, which holds a 32-bit integer exactly; Into
  // narrows each one to the type its position has.
  std::map<int, double> values;
  std::map<int, std::string> strings;
  // Returns the list itself so that calls chain, and a later Set of the same position wins.
  // Header(3).Set(5, 6) therefore passes colour 6 in place of the header's 2.
  List& Set(int position, double v) { return values[position] = v, *this; }
  List& Text(int position, std::string s) { return strings[position] = std::move(s), *this; }
  // Appends one argument per position in order, with the kind taken from the command's own type
  // table. With nothing in front, position p becomes argument p - 1; behind a leading index it
  // becomes argument p.
  void Into(Args& a) const {
    const auto types = PrimitiveArgumentTypes();
    for (int p = 1; p <= kPrimitiveArgumentCount; ++p) {
      const auto v = values.count(p) ? values.at(p) : 0.0;
      switch (types[static_cast<std::size_t>(p - 1)]) {
        // Through 64 bits: an edge such as INT_MAX reaches the 16-bit
        // argument cut to its low bits, as a caller's own cast passes it
        // (a double outside the short range cast straight to one is
        // undefined).
        case ORV_OPTCMD_I2: a.I2(static_cast<std::int16_t>(static_cast<std::int64_t>(v))); break;
        case ORV_OPTCMD_I4: a.I4(static_cast<std::int32_t>(v)); break;
        case ORV_OPTCMD_R8: a.R8(v); break;
        default: a.Str(strings.count(p) ? strings.at(p) : std::string()); break;
      }
    }
  }
};

// A header for new primitives: layer 1, colour 2, line type 1, width 1.
List Header(int type) { return List().Set(1, type).Set(3, 1).Set(5, 2).Set(6, 1).Set(7, 1).Set(10, 1); }

// Each test gets its own harness with command 0 already started, so the drawing and the command's
// buffer begin empty and the first primitive built in either lands at index 0.
class ArgumentList : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the bodies may use the command
    // without checking it first.
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
  }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  RecordStore& buffer() { return run.command().CommandRecordBuffer; }
  // 104 or 142: the result.
  std::int32_t Build(std::int32_t dispid, const List& list) {
    // The result stands behind the 58 positions, at argument index 58. It goes in as -7, which
    // tells a result the event left alone from a failed build (-1) and from an index (0 or more).
    Args a;
    list.Into(a);
    a.I4(-7);
    // A build that fails still finishes with the done status; the failure shows only in the
    // returned result.
    EXPECT_EQ(a.Fire(run, dispid), ORV_OPTCMD_DONE);
    return a.i4(kPrimitiveArgumentCount);
  }
  // 103 or 141 into a list prefilled with sentinels; the status.
  std::int32_t Read(std::int32_t dispid, std::int32_t index, Args& a) {
    // The index goes in first, which shifts the list by one and makes a position equal to its
    // argument index in every check on a read.
    a.I4(index);
    List sentinels;
    // Every numeric position starts at -3, so a position that the event does not fill can be told
    // from one it fills with 0.
    for (int p = 1; p <= kPrimitiveArgumentCount; ++p) sentinels.Set(p, -3);
    sentinels.Text(24, "untouched").Text(58, "untouched");
    sentinels.Into(a);
    return a.Fire(run, dispid);
  }
  testing::OptionCommandHarness run;
};

// Argument indices of a read's list (behind the index).
int At(int position) { return position; }

TEST_F(ArgumentList, APointTakesItsHeightFromDifferentPositions) {
  // Positions 17, 18 and 32 carry the different values 5, 6 and 9, so each stored number shows
  // which position it came from.
  const List point = Header(geometry::OBJ_POINT).Set(13, 1).Set(14, 2).Set(17, 5).Set(18, 6).Set(32, 9);
  const std::int32_t drawn = Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, point);
  ASSERT_EQ(drawn, 0);
  EXPECT_EQ(Get(doc().records(), f::point::h), 9.0) << "the drawing takes h from 32";
  EXPECT_EQ(Get(doc().records(), f::point::t), 0.0);
  EXPECT_TRUE(doc().IsModified());
  ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, point), 0);
  EXPECT_EQ(Get(buffer().data(), f::point::h), 5.0) << "the buffer takes h and t from 17 and 18";
  EXPECT_EQ(Get(buffer().data(), f::point::t), 6.0);
  Args read;
  ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_PRIMITIVE, 0, read), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.r8(At(17)), 9.0) << "103 returns h in 17";
  EXPECT_EQ(read.r8(At(32)), -3.0) << "and leaves 32";
  EXPECT_EQ(read.i4(At(1)), geometry::OBJ_POINT);
  EXPECT_EQ(read.i4(At(5)), 2);
  // Position 9 was never set and went in as 0; the read returns the record count that the stored
  // point really has.
  EXPECT_EQ(read.i4(At(9)), 1);
}

TEST_F(ArgumentList, ItemNumbersAndPackageIdentitiesCrossAsTheirPositionsSay) {
  const List item = Header(geometry::OBJ_RECTITEM).Set(13, 0).Set(14, 0).Set(15, 10).Set(16, 10).Set(40, 12);
  const std::int32_t at = Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, item);
  ASSERT_GE(at, 0);
  EXPECT_EQ(doc().records()[at].Get<std::int32_t>(48), 12) << "104 takes the number from 40";
  Args read;
  ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_PRIMITIVE, at, read), ORV_OPTCMD_DONE);
  // The number goes in through 40 and comes out through 37, while 40 keeps its sentinel. A list
  // read from the drawing cannot be added again for this type without moving the number.
  EXPECT_EQ(read.i2(At(37)), 12) << "103 returns it in 37";
  EXPECT_EQ(read.i2(At(40)), -3);

  // Positions 43 and 44 are 16-bit halves of one number in base 32767, and 45 and 46 are handled
  // alike: 0 and 5 give the 5 at offset 28. Splitting 100000 again must return 3 and 1699.
  const List package = Header(geometry::OBJ_PACKAGE).Set(9, 1).Set(43, 3).Set(44, 1699).Set(45, 0).Set(46, 5)
                           .Text(24, "部品");
  ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, package), 0);
  EXPECT_EQ(buffer().data()[0].Get<std::int32_t>(24), 100000) << "3 x 32767 + 1699";
  EXPECT_EQ(buffer().data()[0].Get<std::int32_t>(28), 5);
  Args back;
  ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE, 0, back), ORV_OPTCMD_DONE);
  EXPECT_EQ(back.i2(At(43)), 3);
  EXPECT_EQ(back.i2(At(44)), 1699);
  EXPECT_EQ(back.str(At(24)), "部品");
}

// Every type with a layout survives append, read and append again with the
// same records; the end marker sits right behind what was written.
TEST_F(ArgumentList, EveryLayoutRoundTripsThroughTheBuffer) {
  // The list holds the positions to pass, and the same ones are compared after the read. The last
  // field is how many records the append itself writes: a polyline whose position 9 says 3 still
  // appends only its head.
  struct Case {
    int type;
    List list;
    int records;
  };
  const Case cases[] = {
      {geometry::OBJ_LINE, Header(2).Set(13, 1).Set(14, 2).Set(15, 3).Set(16, 4).Set(17, 5).Set(18, 6), 1},
      {geometry::OBJ_CIRCLE, Header(3).Set(13, 1).Set(14, 2).Set(19, 4).Set(22, 7).Set(23, 0x123456), 2},
      {geometry::OBJ_ARC, Header(4).Set(13, 1).Set(14, 2).Set(19, 4).Set(20, 30).Set(21, 60), 2},
      {geometry::OBJ_BLOCK, Header(6).Set(9, 3).Set(13, 5).Set(14, 6).Set(32, 7).Set(15, 2).Set(16, 3).Set(19, 45)
                                .Set(37, 4).Set(38, 1).Set(40, 77).Text(24, "DOOR"), 3},
      {geometry::OBJ_POLYLINE, Header(10).Set(9, 3).Set(37, 2).Set(38, 1).Set(22, 5).Set(39, 8).Set(40, 9)
                                   .Set(23, 0xABCDEF).Set(17, 1).Set(18, 2), 1},
      {geometry::OBJ_3DPOLY, Header(18).Set(9, 2).Set(37, 2).Set(38, 1).Set(22, 5).Set(39, 8).Set(40, 9), 1},
      {geometry::OBJ_3DLINE, Header(19).Set(9, 1).Set(13, 1).Set(14, 2).Set(32, 3).Set(15, 4).Set(16, 5)
                                 .Set(33, 6), 1},
      {geometry::OBJ_3DHOLE, Header(22).Set(9, 1).Set(41, 2), 1},
      {geometry::OBJ_CAMERA, Header(49).Set(9, 3).Set(37, 1).Set(38, 2).Set(42, 3).Set(40, 4).Text(24, "CAM")
                                 .Set(13, 1).Set(14, 2).Set(32, 3).Set(15, 4).Set(16, 5).Set(33, 6).Set(27, 45)
                                 .Set(28, 1.5).Set(29, 2.5).Set(30, 3.5), 3},
      {geometry::OBJ_LIGHT, Header(50).Set(9, 3).Set(37, 1).Set(38, 2).Set(42, 3).Set(40, 4).Text(24, "SUN")
                                .Set(13, 1).Set(14, 2).Set(32, 3).Set(15, 4).Set(16, 5).Set(33, 6), 3},
  };
  for (const Case& c : cases) {
    // Clearing puts each case at index 0, which the read and the comparison of records below rely
    // on.
    buffer().Clear();
    ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, c.list), 0) << c.type;
    ASSERT_EQ(buffer().count(), c.records) << c.type;
    // The marker lies at data()[count], one record past those counted, so the storage must always
    // have room for one more than the count.
    EXPECT_EQ(buffer().data()[c.records].type(), geometry::EMARK) << c.type;
    Args read;
    ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE, 0, read), ORV_OPTCMD_DONE) << c.type;
    for (const auto& [position, value] : c.list.values) {
      const auto kind = PrimitiveArgumentTypes()[static_cast<std::size_t>(position - 1)];
      // All kinds are compared as double, which is exact for these values. The position serves
      // directly as the argument index because the read's index stands in front.
      const double got = kind == ORV_OPTCMD_R8 ? read.r8(position) : kind == ORV_OPTCMD_I2 ? read.i2(position)
                                                                                               : read.i4(position);
      EXPECT_EQ(got, value) << "type " << c.type << " position " << position;
    }
    for (const auto& [position, text] : c.list.strings) EXPECT_EQ(read.str(position), text) << c.type;
    // A copy and not a pointer, because the second append may grow the buffer and what data()
    // returned before need not stay valid.
    const std::vector<PrimitiveRecord> first(buffer().data(), buffer().data() + c.records);
    // The list read back builds the same records.
    Args again;
    // Positions the read did not fill still hold sentinels, which become 0 or an empty string as
    // in the first list. Doubles pass unchanged, so an unfilled one arrives as -3 and must not
    // reach the records. No case may use -3 as a real integer value, since it would be turned into
    // 0 here.
    for (int p = 1; p <= kPrimitiveArgumentCount; ++p) {
      const auto kind = PrimitiveArgumentTypes()[static_cast<std::size_t>(p - 1)];
      if (kind == ORV_OPTCMD_R8) again.R8(read.r8(p));
      else if (kind == ORV_OPTCMD_I2) again.I2(read.i2(p) == -3 ? 0 : read.i2(p));
      else if (kind == ORV_OPTCMD_I4) again.I4(read.i4(p) == -3 ? 0 : read.i4(p));
      else again.Str(read.str(p) == "untouched" ? std::string() : read.str(p));
    }
    again.I4(-7);
    ASSERT_EQ(again.Fire(run, ORV_OPTCMD_EVENT_APPEND_PRIMITIVE), ORV_OPTCMD_DONE);
    // The second copy goes behind the first, so its index equals the record count: 3 for a block,
    // 1 for a line.
    ASSERT_EQ(again.i4(kPrimitiveArgumentCount), c.records) << c.type;
    for (int k = 0; k < c.records; ++k)
      EXPECT_EQ(buffer().data()[c.records + k], first[static_cast<std::size_t>(k)]) << c.type << " record " << k;
  }
}

TEST_F(ArgumentList, TextsTakeOneMoreRecordPerFortyEightBytes) {
  // The counts follow 3 + length / 48 + 1 in whole numbers: 47 gives 4, 48 gives 5, and an empty
  // text still takes 4.
  for (const auto& [length, records] : {std::pair{47, 4}, std::pair{48, 5}, std::pair{0, 4}}) {
    buffer().Clear();
    const List text = Header(geometry::OBJ_TEXT).Set(13, 1).Set(14, 2).Set(32, 250).Text(24, std::string(length, 'a'));
    ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, text), 0);
    EXPECT_EQ(buffer().count(), records) << length;
    EXPECT_EQ(buffer().data()[0].nrec(), records) << length;
    EXPECT_EQ(buffer().data()[records].type(), geometry::EMARK) << length;
    // The drawing is not cleared between rounds as the buffer is, so the first text lands at 0 and
    // the second behind it at 4. The checks go through the returned index for that reason.
    const std::int32_t at = Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, text);
    if (length == 0) {
      EXPECT_EQ(at, -1) << "an empty text is not sound in the drawing";
      continue;
    }
    ASSERT_GE(at, 0);
    EXPECT_EQ(doc().records()[at].nrec(), records) << length;
  }
}

TEST_F(ArgumentList, ReadTextsKeepDoubleByteCharactersAndDropLineFeeds) {
  std::string stored;
  // The text mixes a double-byte character with control characters. The read drops the line feed
  // and the 0x7F but keeps the carriage return and the tab.
  ASSERT_TRUE(platform::TryUtf8ToCp932("窓\r\n\tA\x7f", &stored));
  std::vector<PrimitiveRecord> records(static_cast<std::size_t>(geometry::TextRecordCount(stored.size())));
  // All records are marked as continuations first and the head is set afterwards; in the other
  // order the loop would overwrite the head's type.
  for (PrimitiveRecord& r : records) r.set_type(geometry::CMARK);
  records[0].set_type(geometry::OBJ_TEXT);
  records[0].set_attr(1), records[0].set_color(1), records[0].set_ltype(1), records[0].set_width(1);
  ASSERT_EQ(geometry::StoreTextString(records.data(), stored), 0);
  ASSERT_GE(doc().AddPrimitive(static_cast<int>(records.size()), records.data()), 0);
  Args read;
  ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_PRIMITIVE, 0, read), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.str(At(24)), "窓\r\tA");
  EXPECT_EQ(read.str(At(58)), "VEL-MOR") << "an empty face is the vector font";
}

TEST_F(ArgumentList, NumericTextsInTheBufferUseTheCommandsNumberFormat) {
  document::TextStyle& setting = run.command().TextSetting;
  setting.bytes[sf::kUnit] = 0;  // a unit that leaves the value as it is
  setting.bytes[sf::kUnitDisplay] = 0;
  setting.bytes[sf::kNumericFlags] = sf::kGroupDigits;
  struct Case {
    int digits;
    const char* text;
  };
  // With one digit 1234.5 shows in full; with none it rounds up to 1,235. Only the shown text
  // changes with the setting.
  for (const Case& c : {Case{1, "1,234.5"}, Case{0, "1,235"}}) {
    buffer().Clear();
    setting.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(c.digits);
    ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(geometry::OBJ_NUMTEXT).Text(24, "1234.5")), 0);
    EXPECT_EQ(geometry::ReadTextString(buffer().data(), buffer().count()), c.text);
    // The record keeps the unrounded number next to its text. The read returns that number and not
    // the formatted text, so rounding and grouping do not build up when a list is read and
    // appended again.
    EXPECT_EQ(Get(buffer().data(), f::text::value), 1234.5);
    Args read;
    ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE, 0, read), ORV_OPTCMD_DONE);
    EXPECT_EQ(read.str(At(24)), "1234.5") << "the value reads back in %.17g";
  }
}

TEST_F(ArgumentList, CommandNumbersRoundGroupAndTrim) {
  document::TextStyle s{};
  struct Case {
    double value;
    int digits;
    std::uint8_t flags;
    const char* text;
  };
  // Halves round away from zero, so -2.5 gives -3 and not -2. Trimming zeros also removes a bare
  // decimal point, as in 7. Rounding to five moves the last digit to the nearest 0 or 5: 1.37 is
  // 0.02 from 1.35 and 0.03 from 1.40, and the result keeps its zero unless trimming is asked for.
  const Case cases[] = {
      {-1234567.25, 2, sf::kGroupDigits, "-1,234,567.25"},
      {-2.5, 0, 0, "-3"},
      {1.20, 3, sf::kDropTrailingZeros, "1.2"},
      {7.0, 2, sf::kDropTrailingZeros, "7"},
      {1.37, 2, sf::kRoundToFive, "1.35"},
      {1.38, 2, sf::kRoundToFive, "1.40"},
      {999.0, 0, sf::kGroupDigits, "999"},
  };
  for (const Case& c : cases) {
    s.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(c.digits);
    s.bytes[sf::kNumericFlags] = c.flags;
    EXPECT_EQ(FormatCommandNumber(c.value, s), c.text) << c.value;
  }
}

TEST_F(ArgumentList, NumericTextRecordsTakeTheSettingsAndTheUnitFactor) {
  document::TextStyle& setting = run.command().TextSetting;
  setting = document::TextStyle{};
  setting.bytes[sf::kNumericFlags] = sf::kGroupDigits;
  setting.bytes[sf::kDecimalCount] = 1;
  setting.bytes[sf::kBoxText] = 1;
  text::SetStyleDouble(&setting, sf::kWidth, 200);
  // The factor multiplies the setting's sizes, so the width 200 is stored as 400. It does not
  // touch the number, which stays 1234.5.
  view::print::GetPrintDrawingAccess()->SettingsOf(doc())->unit_factor = 2;
  doc().current_attributes().color = 9;
  std::vector<PrimitiveRecord> records;
  const int n = BuildNumericTextRecords(run.command(), &doc(), 1234.5, "L=", 1, 2, 0, 90, 3, &records);
  ASSERT_EQ(n, 4);
  const PrimitiveRecord* t = records.data();
  EXPECT_EQ(t->type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(t->color(), 9);
  // The prefix goes in front of the formatted number in the text only; the value field holds the
  // number alone.
  EXPECT_EQ(geometry::ReadTextString(t, n), "L=1,234.5");
  EXPECT_EQ(Get(t, f::text::value), 1234.5);
  EXPECT_GT(Get(t, f::text::takasa), 0) << "a setting without a height takes the default style's";
  EXPECT_EQ(Get(t, f::text::haba), 400) << "sizes at the drawing's unit factor";
  EXPECT_EQ(Get(t, f::text::nodec), 1);
  EXPECT_EQ(Get(t, f::text::style), -1);
  EXPECT_EQ(Get(t, f::text::rectflag), 0);
  // The build clears the flag in the command's own setting and not just in the records, so
  // whatever uses this setting afterwards sees the change.
  EXPECT_EQ(setting.bytes[sf::kBoxText], 0) << "numeric texts are never box texts";
  setting.bytes[sf::kScaleIndependent] = 1;
  // The same vector is passed again and must come back holding only the new text, with its head at
  // element 0.
  ASSERT_EQ(BuildNumericTextRecords(run.command(), nullptr, 5, "", 0, 0, 0, 0, 0, &records), 4);
  EXPECT_EQ(Get(records.data(), f::text::haba), 200) << "scale-independent sizes stay";
  EXPECT_EQ(records[0].color(), 1) << "without a drawing, colour 1";
}

TEST_F(ArgumentList, TextEventsUseTheCommandsTextSettingAndFace) {
  // The scoped list supplies the face that the setting names. The 128 given with it is the charset
  // expected in the records below.
  text::ScopedFontList fonts({{"IPAGothic", text::kTrueTypeFontType, 128, 2}});
  document::TextStyle& setting = run.command().TextSetting;
  text::SetStyleDouble(&setting, sf::kHeight, 350);
  text::SetStyleFaceName(&setting, "IPAGothic");
  setting.bytes[sf::kBold] = 1;
  Args add;
  // The arguments are the text, four doubles, an integer and the result, so the result has index
  // 6. The fourth double, 30, ends up in kaiten and the integer 2 in genten.
  add.Str("表題").R8(10).R8(20).R8(0).R8(30).I4(2).I4(-7);
  ASSERT_EQ(add.Fire(run, ORV_OPTCMD_EVENT_ADD_TEXT), ORV_OPTCMD_DONE);
  ASSERT_EQ(add.i4(6), 0);
  const PrimitiveRecord* t = doc().records();
  EXPECT_EQ(Get(t, f::text::takasa), 350.0);
  EXPECT_EQ(Get(t, f::text::kaiten), 30.0);
  EXPECT_EQ(Get(t, f::text::genten), 2);
  EXPECT_EQ(Get(t, f::text::fonttype), 1);
  EXPECT_EQ(Get(t, f::text::charset), 128);
  EXPECT_EQ(Get(t, f::text::bold), 1);
  EXPECT_EQ(Get(t, f::text::style), -1) << "style 255";
  EXPECT_EQ(platform::Cp932ToUtf8(geometry::ReadTextString(t, doc().used_count())), "表題");
  Args append;
  append.Str("x").R8(0).R8(0).R8(0).R8(0).I4(0).I4(-7);
  ASSERT_EQ(append.Fire(run, ORV_OPTCMD_EVENT_APPEND_TEXT), ORV_OPTCMD_DONE);
  EXPECT_EQ(append.i4(6), 0);
  EXPECT_EQ(buffer().count(), 4);
  EXPECT_EQ(Get(buffer().data(), f::text::dgsymbol), ',');
}

TEST_F(ArgumentList, IndicesMustNamePrimitivesAndNothingIsBuiltWithoutALayout) {
  // A circle spans two records, so index 1 is its second record and 2 is the first free one. The
  // buffer stays empty, so there every index in the loop is out of range.
  ASSERT_EQ(Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(3).Set(13, 0).Set(14, 0).Set(19, 1)), 0);
  for (const std::int32_t index : {-1, 1, 2, 3, INT_MIN, INT_MAX}) {
    Args read;
    EXPECT_EQ(Read(ORV_OPTCMD_EVENT_READ_PRIMITIVE, index, read), ORV_OPTCMD_REFUSED) << index;
    EXPECT_EQ(read.i4(At(1)), -3) << "a refused read writes nothing";
    Args from_buffer;
    EXPECT_EQ(Read(ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE, index, from_buffer), ORV_OPTCMD_REFUSED) << index;
  }
  for (const int type : {0, 7, 9, 33, 200, 254, 255})
    EXPECT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(type)), -1) << type;
  EXPECT_EQ(buffer().count(), 0);
  EXPECT_EQ(Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(geometry::OBJ_PROPERTY)), -7) << "type 51 leaves the result";
  // A result of 0 does not mean that a record was written here. The block appended below also gets
  // index 0, which shows that the count did not move.
  EXPECT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(geometry::OBJ_PROPERTY)), 0) << "the index it would take";
  EXPECT_EQ(doc().used_count(), 2);
  // A too long name is cut at a character boundary.
  ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(6).Text(24, std::string(15, 'a') + "扉扉扉扉扉扉扉扉扉")), 0);
  // The name field has 32 bytes. Fifteen letters and eight double-byte characters make 31; the
  // ninth would need bytes 32 and 33, so it is dropped whole instead of being split.
  EXPECT_EQ(geometry::GetText(buffer().data(), geometry::RecordText{0, 32, 32}).size(), 31u);
  Args name;
  ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE, 0, name), ORV_OPTCMD_DONE);
  EXPECT_EQ(name.str(At(24)), std::string(15, 'a') + "扉扉扉扉扉扉扉扉");
}

TEST_F(ArgumentList, APolylineHeadCountsTheSegmentsAddedBehindIt) {
  // The 3 in position 9 is stored as given: the head itself and the two segments still to come.
  // The drawing is checked only after both are added, because until then the head counts records
  // that are not there.
  const std::int32_t head = Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(geometry::OBJ_POLYLINE).Set(9, 3));
  ASSERT_EQ(head, 0);
  EXPECT_EQ(doc().records()[0].nrec(), 3);
  // Both segments pass 8 in position 2, which the free-standing lines of the other tests leave at
  // 0.
  EXPECT_EQ(Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(2).Set(2, 8).Set(15, 10)), 1);
  EXPECT_EQ(Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(2).Set(2, 8).Set(13, 10).Set(16, 10)), 2);
  EXPECT_EQ(doc().ValidateRecords(0), 0) << "the polyline is whole";
  Args read;
  ASSERT_EQ(Read(ORV_OPTCMD_EVENT_READ_PRIMITIVE, 0, read), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.i4(At(9)), 3);
  Args segment;
  EXPECT_EQ(Read(ORV_OPTCMD_EVENT_READ_PRIMITIVE, 1, segment), ORV_OPTCMD_REFUSED) << "a member is no primitive head";
}

TEST_F(ArgumentList, RewritesStayInThePrimitivesRecordsAndKeepATextsCharacters) {
  const std::int32_t circle = Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(3).Set(13, 1).Set(14, 1).Set(19, 2));
  const std::int32_t text =
      Build(ORV_OPTCMD_EVENT_ADD_PRIMITIVE, Header(5).Set(32, 250).Set(33, 250).Text(24, "door"));
  ASSERT_EQ(circle, 0);
  ASSERT_EQ(text, 2);
  // Building the two primitives has already set the flag, so it is cleared to let the check below
  // show that a rewrite sets it by itself.
  doc().SetModifiedFlag(false);
  // Here the index comes first and there is no result argument behind the list, so success or
  // refusal shows in the status alone.
  auto rewrite = [this](std::int32_t dispid, std::int32_t index, const List& list) {
    Args a;
    a.I4(index);
    list.Into(a);
    return a.Fire(run, dispid);
  };
  EXPECT_EQ(rewrite(ORV_OPTCMD_EVENT_REWRITE_PRIMITIVE, circle, Header(3).Set(5, 6).Set(13, 1).Set(14, 1).Set(19, 7)),
            ORV_OPTCMD_DONE);
  EXPECT_EQ(Get(doc().records(), f::circle::r), 7.0);
  EXPECT_EQ(doc().records()[0].color(), 6);
  // The list leaves the angle positions at 0, yet the circle stays a full one: the end angle is
  // not taken from the list.
  EXPECT_EQ(Get(doc().records(), f::circle::edeg), 360.0);
  EXPECT_TRUE(doc().IsModified());
  // By the count above, 200 characters would need 8 records, while the stored text spans 4. The
  // rewrite changes the sizes and leaves the characters, so it never has to grow the primitive.
  const std::string longer(200, 'x');
  EXPECT_EQ(rewrite(ORV_OPTCMD_EVENT_REWRITE_PRIMITIVE, text,
                    Header(5).Set(9, 4).Set(32, 500).Set(33, 500).Text(24, longer)),
            ORV_OPTCMD_DONE);
  EXPECT_EQ(Get(doc().records() + text, f::text::takasa), 500.0);
  EXPECT_EQ(geometry::ReadTextString(doc().records() + text, 4), "door") << "the characters as they were";
  // A count past the records the primitive spans, or an unsound result, is refused.
  const PrimitiveRecord before = doc().records()[0];
  // The text spans 4 records, so a count of 9 would run past its end.
  EXPECT_EQ(rewrite(ORV_OPTCMD_EVENT_REWRITE_PRIMITIVE, text, Header(5).Set(9, 9).Set(32, 1).Text(24, "")),
            ORV_OPTCMD_REFUSED);
  EXPECT_EQ(rewrite(ORV_OPTCMD_EVENT_REWRITE_PRIMITIVE, circle, Header(3).Set(19, -1)), ORV_OPTCMD_REFUSED)
      << "a circle of radius -1";
  // The circle still has radius 7 and colour 6: a refused rewrite must leave the records
  // untouched, not half written.
  EXPECT_EQ(doc().records()[0], before);
  EXPECT_EQ(doc().ValidateRecords(0), 0);
  ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(2).Set(15, 1)), 0);
  EXPECT_EQ(rewrite(ORV_OPTCMD_EVENT_REWRITE_BUFFER_PRIMITIVE, 0, Header(2).Set(15, 9)), ORV_OPTCMD_DONE);
  EXPECT_EQ(Get(buffer().data(), f::line::x2), 9.0);
}

TEST_F(ArgumentList, TheTextSettingCrossesWithItsFaceResolved) {
  text::ScopedFontList fonts({{"IPAGothic", text::kTrueTypeFontType, 128, 2}});
  Args set;
  set.I2(0);
  // Five doubles fill arguments 1 to 5 behind the leading short. The 300 becomes the height and
  // the 450 is read back from argument 5.
  for (double v : {300.0, 250.0, 20.0, 0.0, 450.0}) set.R8(v);
  for (int k = 0; k < 21; ++k) set.I2(k == 0 ? 0 : k == 9 ? 1 : 0);  // font kind 0 given, bold on
  set.Str("IPAGothic");
  ASSERT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_TEXT_SETTING), ORV_OPTCMD_DONE);
  const document::TextStyle& s = run.command().TextSetting;
  // Kind 0 was passed, but the named face is found in the font list and its kind replaces the
  // given one.
  EXPECT_EQ(s.bytes[sf::kFontKind], 1) << "taken from the face";
  EXPECT_EQ(s.bytes[sf::kCharset], 128);
  EXPECT_EQ(s.bytes[sf::kBold], 1);
  EXPECT_EQ(text::StyleDouble(run.h().app().current_text_setting.style, sf::kHeight), 300)
      << "with a drawing, new texts take it";
  Args get;
  get.I2(0);
  // The arguments start at -1, so the values checked below can only come from the event.
  for (int k = 0; k < 5; ++k) get.R8(-1);
  for (int k = 0; k < 21; ++k) get.I2(-1);
  get.Str("");
  ASSERT_EQ(get.Fire(run, ORV_OPTCMD_EVENT_GET_TEXT_SETTING), ORV_OPTCMD_DONE);
  EXPECT_EQ(get.r8(5), 450);
  // The read returns the resolved kind 1, not the 0 that was set.
  EXPECT_EQ(get.i2(6), 1);
  EXPECT_EQ(get.str(27), "IPAGothic");
}

TEST_F(ArgumentList, AFailedGrowthLeavesTheBufferAsItWas) {
  ASSERT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(2).Set(15, 1)), 0);
  // The capacity is read after the first append, when the buffer has storage. Each line takes one
  // record, so the loop that follows stops with the buffer exactly full and the next append has to
  // grow it.
  const int capacity = buffer().capacity();
  while (buffer().count() < capacity) Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(2).Set(15, 1));
  // Armed only once the buffer is full, so that the failure hits the append below and not one that
  // fills it.
  RecordStore::FailNextGrowth();
  EXPECT_EQ(Build(ORV_OPTCMD_EVENT_APPEND_PRIMITIVE, Header(2).Set(15, 1)), -1);
  EXPECT_EQ(buffer().count(), capacity);
  // The capacity counts usable records only; the end marker has a place behind them even when the
  // buffer is full.
  EXPECT_EQ(buffer().data()[capacity].type(), geometry::EMARK);
}

TEST_F(ArgumentList, RandomListsLeaveTheDrawingAndBufferSound) {
  // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced
  // from its number.
  std::mt19937 random(142);
  // In a 16-bit position INT_MAX arrives as -1 and INT_MIN as 0, since only the low 16 bits
  // remain; a 32-bit position gets them whole.
  const std::int32_t edges[] = {0, 1, 2, 3, 4, 5, 6, 10, 19, 20, 32, 48, 49, 50, -1, 255, INT_MIN, INT_MAX};
  const char* texts[] = {"", "abc", "\xE7\xAA\x93", "1e308", "-0.5"};
  const std::int32_t dispids[] = {ORV_OPTCMD_EVENT_ADD_PRIMITIVE, ORV_OPTCMD_EVENT_APPEND_PRIMITIVE,
                                  ORV_OPTCMD_EVENT_READ_PRIMITIVE, ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE};
  for (int round = 0; round < 400; ++round) {
    const std::int32_t dispid = dispids[random() % std::size(dispids)];
    const bool reads = dispid == ORV_OPTCMD_EVENT_READ_PRIMITIVE || dispid == ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE;
    Args a;
    // The remainder keeps its sign, so reads get small indices on both sides of zero: INT_MIN
    // gives -8 and INT_MAX gives 7.
    if (reads) a.I4(edges[random() % std::size(edges)] % 40);
    List list;
    // Text positions get a number as well, but Into takes those from the strings, so it is never
    // passed.
    for (int p = 1; p <= kPrimitiveArgumentCount; ++p) list.Set(p, edges[random() % std::size(edges)]);
    // A polyline, 3D polyline or package head counts the members that the
    // plug-in adds behind it; here it promises none and is checked at once.
    if (list.values[1] == 10 || list.values[1] == 18 || list.values[1] == 48) list.Set(9, random() % 2);
    list.Text(24, texts[random() % std::size(texts)]).Text(58, random() % 2 ? "VEL-MOR" : "");
    list.Into(a);
    if (!reads) a.I4(0);
    const std::int32_t status = a.Fire(run, dispid);
    EXPECT_TRUE(status == ORV_OPTCMD_DONE || status == ORV_OPTCMD_REFUSED) << dispid;
    // Checked after every event, refused ones included, so the first round that damages the
    // drawing is the one reported.
    ASSERT_EQ(doc().ValidateRecords(0), 0) << "round " << round << " event " << dispid << " type " << list.values[1];
  }
  // The guard covers a buffer without storage, which has no marker to check.
  if (buffer().data()) EXPECT_EQ(buffer().data()[buffer().count()].type(), geometry::EMARK);
}

}  // namespace
}  // namespace command::optcmd
