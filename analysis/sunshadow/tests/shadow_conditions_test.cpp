/*
 * Pins down the text forms of the shadow conditions: what the field readers accept, what the
 * formatters write, and that written text reads back to its value. Most tests run a table of
 * inputs through one function and compare a status or a result. The rest cover the TAB-separated
 * condition string, the lists of times, and the choice of a label point.
 */
#include "analysis/sunshadow/shadow_conditions.h"
#include "analysis/sunshadow/sun_position.h"
#include "platform/testing/comma_locale.h"

#include <gtest/gtest.h>

namespace analysis::sunshadow {
namespace {

// The readers share one signature, so a single table can hold a function pointer beside each
// input. A row with a failing status carries 0 as a filler value, which is not compared.
TEST(ConditionFields, ReadersByTheirForms) {
  using Reader = int (*)(std::string_view, double*);
  // The rows fix these rules. Parts are sixtieths: 35/30 is 35.5 and 10:30:36 is 10.51. Separators
  // cannot be mixed in an angle. A leading minus covers the whole value, so -0/30 is -0.5, and a
  // minus on a later part is refused. Limits are inclusive: 360/0/0, 60/0 and 24:00 pass, one unit
  // more does not. A part of 60 is out of range.
  const struct {
    const char* name;
    Reader read;
    const char* text;
    int status;
    double value;
  } cases[] = {
      {"angle", ParseAngle, "35/30", kFieldOk, 35.5},
      {"angle", ParseAngle, "35:30:00", kFieldOk, 35.5},
      {"angle", ParseAngle, "35/30:0", kFieldBadChar, 0},
      {"angle", ParseAngle, "35.25", kFieldOk, 35.25},
      {"angle", ParseAngle, "360/0/0", kFieldOk, 360},
      {"angle", ParseAngle, "360/1", kFieldOutOfRange, 0},
      {"angle", ParseAngle, "35/60", kFieldOutOfRange, 0},
      {"angle", ParseAngle, "", kFieldEmpty, 0},
      {"angle", ParseAngle, "35N", kFieldBadChar, 0},
      {"declination", ParseSignedAngle, "-23/26/22", kFieldOk, -(23 + 26 / 60.0 + 22 / 3600.0)},
      {"declination", ParseSignedAngle, "23/-26", kFieldOutOfRange, 0},
      {"declination", ParseSignedAngle, "-23.45", kFieldOk, -23.45},
      {"declination", ParseSignedAngle, "-360/0/0", kFieldOk, -360},
      {"declination", ParseSignedAngle, "23:26", kFieldBadChar, 0},
      {"equation", ParseSignedMinutes, "1/51.6", kFieldOk, 1 + 51.6 / 60},
      {"equation", ParseSignedMinutes, "-0/30", kFieldOk, -0.5},
      {"equation", ParseSignedMinutes, "60/0", kFieldOk, 60},
      {"equation", ParseSignedMinutes, "60/1", kFieldOutOfRange, 0},
      {"equation", ParseSignedMinutes, "-14/60", kFieldOutOfRange, 0},
      {"clock", ParseClockTime, "24:00", kFieldOk, 24},
      {"clock", ParseClockTime, "10:30", kFieldOk, 10.5},
      {"clock", ParseClockTime, "10:30:36", kFieldOk, 10.51},
      {"clock", ParseClockTime, "24:01", kFieldOutOfRange, 0},
      {"clock", ParseClockTime, "-8", kFieldBadChar, 0},
      {"length", ParseLength, "-1500.5", kFieldOk, -1500.5},
      {"length", ParseLength, "4000mm", kFieldBadChar, 0},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(c.read(c.text, &v), c.status) << c.name << " " << c.text;
    // The output is looked at after success only, so the test says nothing about what a failed
    // read leaves in it.
    if (c.status == kFieldOk) {
      EXPECT_NEAR(v, c.value, 1e-12) << c.name << " " << c.text;
    }
  }
}

// 1900 is no leap year, being a century not divisible by 400, while 2000 is one. A two-digit year
// is refused and not completed, and a missing day counts as out of range, not as a bad character.
TEST(ConditionFields, DatesByTheGregorianRule) {
  const struct {
    const char* text;
    int status;
  } cases[] = {{"2004/2/29", kFieldOk}, {"1900/2/29", kFieldOutOfRange},
               {"2000/2/29", kFieldOk}, {"2001/4/31", kFieldOutOfRange},
               {"04/2/1", kFieldOutOfRange}, {"2004/13/1", kFieldOutOfRange},
               {"2004-2-1", kFieldBadChar}, {"2004/2", kFieldOutOfRange}, {"", kFieldEmpty}};
  for (const auto& c : cases) {
    int y, m, d;
    EXPECT_EQ(ParseDate(c.text, &y, &m, &d), c.status) << c.text;
  }
}

// What the formatters write must be accepted by the matching reader, and the value may move by no
// more than the last written digit allows.
TEST(ConditionFields, ArrowTextsReadBackToTheirValues) {
  for (double x : {-23.45, 23.45, -0.5, 0.0, 16.2625}) {
    double back = 0;
    ASSERT_EQ(ParseSignedAngle(FormatDeclinationText(x), &back), kFieldOk) << x;
    EXPECT_NEAR(back, x, 1.0 / 3600) << FormatDeclinationText(x);
  }
  // 0.45 of a degree is 27 minutes, so no seconds remain.
  EXPECT_EQ(FormatDeclinationText(-23.45), "-23/27/0");
  EXPECT_EQ(FormatEquationText(1.86), "1/51.6");
  // The sign has to survive a whole part of zero, or the value would read back as +0.5.
  EXPECT_EQ(FormatEquationText(-0.5), "-0/30.0");
  // The arrow's values for 2026/12/11, 2023/7/8 and 2030/3/22 lie within
  // a twentieth of a second below whole minutes.
  EXPECT_EQ(FormatEquationText(6.99980812146218), "7/0.0");
  EXPECT_EQ(FormatEquationText(-4.999785911266161), "-5/0.0");
  EXPECT_EQ(FormatEquationText(59.9995), "60/0.0");
  // The counterpart without a carry: 0.999 of a minute is 59.94 seconds, which rounds to 59.9.
  EXPECT_EQ(FormatEquationText(3.999), "3/59.9");
  for (double x : {1.86, -14.2, -0.5, 16.4, 6.99980812146218, -4.999785911266161,
                   -6.99945489586804, 59.9995}) {
    double back = 0;
    ASSERT_EQ(ParseSignedMinutes(FormatEquationText(x), &back), kFieldOk) << x;
    // Seconds are written to a tenth, so rounding moves the value by up to 0.05 s; the limit is
    // 0.06 s, expressed in minutes.
    EXPECT_NEAR(back, x, 0.06 / 60 + 1e-9) << FormatEquationText(x);
  }
  {
    // Written with a point whatever the process locale: a decimal comma
    // wrote "1/51,6", which the field then refused.
    platform::testing::CommaLocale comma;
    EXPECT_EQ(FormatEquationText(1.86), "1/51.6");
    double read = 0;
    EXPECT_EQ(ParseSignedMinutes(FormatEquationText(-14.2), &read), kFieldOk);
    EXPECT_NEAR(read, -14.2, 0.06 / 60 + 1e-9);
  }
  double back = 0;
  const DeclinationAndEquation arrow = CalcSunDeclination(2026, 12, 11, 0.0);
  EXPECT_EQ(ParseSignedMinutes(FormatEquationText(arrow.equation_of_time), &back), kFieldOk)
      << FormatEquationText(arrow.equation_of_time);
}

// Every field ends with a TAB, the last one too, and the leading "1.00" counts as the first of the
// ten.
TEST(ConditionString, TenTabTerminatedFieldsReadBack) {
  ConditionTexts t;
  t.latitude = "35/30";
  t.longitude = "139.75";
  t.time_basis = 1;
  t.day_kind = 8;
  t.any_date = "2004/2/29";
  t.declination = "-7.9";
  t.equation_of_time = "-12.8";
  t.start_hour = "9";
  t.end_hour = "15";
  const std::string s = BuildConditionString(t);
  EXPECT_EQ(s, "1.00\t35/30\t139.75\t1\t8\t2004/2/29\t-7.9\t-12.8\t9\t15\t");
  ConditionTexts back;
  ReadConditionString(s, &back);
  // Comparing the rebuilt string checks the fields together.
  EXPECT_EQ(BuildConditionString(back), s);
  // Fewer fields leave the rest empty; text after the last TAB is ignored.
  ReadConditionString("1.00\t40\t135\t1\tjunk", &back);
  EXPECT_EQ(back.latitude, "40");
  EXPECT_EQ(back.time_basis, 1);
  // back still held 8 from the read before, so 0 here shows that missing fields are reset and not
  // left over.
  EXPECT_EQ(back.day_kind, 0);
  EXPECT_EQ(back.declination, "");
  EXPECT_EQ(back.end_hour, "");
  // More than sixteen fields: the first ten count.
  ReadConditionString(s + std::string(20, '\t'), &back);
  EXPECT_EQ(BuildConditionString(back), s);
}

// Unusable items are dropped and the rest keep their order. Kind 0 drops 25 and 5.5 here; kind 1
// drops 13 and 0.
TEST(ValueLists, ItemsKindsAndChecks) {
  std::vector<double> v;
  ParseValueList(0, "8,10:30,25,5.5", &v);
  EXPECT_EQ(v, (std::vector<double>{8, 10.5}));
  v.clear();
  ParseValueList(1, "2.5,13,0,1:30", &v);
  EXPECT_EQ(v, (std::vector<double>{2.5, 1.5}));
  EXPECT_EQ(ReadListItem("24:00"), 24.0);
  // An item that cannot be used reads as 0, and seconds are ignored in the next case.
  EXPECT_EQ(ReadListItem("24:01"), 0.0);
  EXPECT_EQ(ReadListItem("10:30:15"), 10.5);
  // For kind 1 the limit is the length of the day: 8 to 16 is 8 hours, so 13 fails and 8 passes.
  // For kind 0 the item must lie within the day, so 17 fails.
  EXPECT_EQ(CheckValueList(1, "2.5,13", 8, 16), 0);
  EXPECT_EQ(CheckValueList(1, "2.5,8", 8, 16), 1);
  EXPECT_EQ(CheckValueList(0, "10:30,13", 8, 16), 1);
  EXPECT_EQ(CheckValueList(0, "10:30,17", 8, 16), 0);
  EXPECT_EQ(CheckValueList(2, "99", 8, 16), 1);
  EXPECT_EQ(CountListItems("1,2,3"), 3);
  // The count is one more than the commas, so an empty text still counts as one item.
  EXPECT_EQ(CountListItems(""), 1);
}

TEST(ValueLists, PitchTimesEndWithTheEndHour) {
  std::vector<double> t = PitchTimes(8, 16, 60);
  // Stops the test before t[7] could reach past the end of a shorter result.
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t.front(), 8);
  EXPECT_NEAR(t[7], 15, 1e-9);
  EXPECT_EQ(t.back(), 16);
  t = PitchTimes(8, 16, 45);
  ASSERT_GE(t.size(), 3u);
  EXPECT_NEAR(t[1], 8.75, 1e-12);
  // At 45 minutes the steps reach 15.5 and the next would be 16.25, so the end hour is added as a
  // last, shorter step.
  EXPECT_NEAR(t[t.size() - 2], 15.5, 1e-9);
  EXPECT_EQ(t.back(), 16);
  EXPECT_EQ(PitchTimes(12, 12, 60), (std::vector<double>{12}));
}

// The kinds differ in what they leave out: here kind 3 drops zero seconds, kind 2 drops zero
// minutes, kind 1 keeps the seconds, and kinds 4 and 7 give the bare hour, 10.5 becoming "10".
TEST(ClockTimes, FormatsByKind) {
  const struct {
    double hours;
    int kind;
    const char* text;
  } cases[] = {{12.25, 3, "12:15"},        {12 + 15 / 60.0 + 30 / 3600.0, 3, "12:15:30"},
               {8, 0, "8:00"},             {8, 2, "8"},
               {8.5, 2, "8:30"},           {9.0 + 5 / 60.0, 1, "9:05:00"},
               {16, 4, "16"},              {10.5, 7, "10"}};
  for (const auto& c : cases) EXPECT_EQ(FormatClockTime(c.hours, c.kind), c.text) << c.hours;
}

TEST(LabelPoint, NorthernmostVertexUnlessHeightsJump) {
  // The third vertex is further north by a millionth only, which is too little to displace the
  // second.
  EXPECT_EQ(FindLabelPoint({{0, 0, 0}, {5, 9, 0}, {7, 9.000001, 0}, {1, 3, 0}}).x, 5);
  EXPECT_EQ(FindLabelPoint({{0, 0, 0}, {5, 9, 0}, {7, 12, 0}}).x, 7);
  // With a height of 11 among zeros the first vertex is taken, wherever the northernmost one lies.
  EXPECT_EQ(FindLabelPoint({{0, 0, 0}, {5, 9, 0}, {7, 12, 11}}).x, 0);
}

}  // namespace
}  // namespace analysis::sunshadow
