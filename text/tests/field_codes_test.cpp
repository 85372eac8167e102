/*
 * Checks the expansion of field codes and the formatting of dates against fixed surroundings: a
 * set clock, one known file, a small drawing and an era source with a single answer. The fixture
 * installs these for each test; a test may then change the drawing's facts and expand again.
 * Expected texts are CP932 like the library's strings, so Japanese literals pass through the
 * converter first. The last test asks the system calendar instead of the fixed era.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "text/date_format.h"
#include "text/field_codes.h"
#include "text/style_record.h"
#include "text/text_string.h"
#include "text/units.h"

namespace text {
namespace {

namespace tf = geometry::fields::text;
namespace sf = style_field;

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Local times are read in UTC here, so the fixed moments below are what
// they say.
class UtcZone {
 public:
  UtcZone() {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied, because the pointer from getenv need not stay valid once setenv changes the
    // variable.
    if (had_) old_ = old;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Puts the old zone back, keeping an unset variable apart from an empty one.
  ~UtcZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// timegm reads the fields as UTC. March 2002 becomes tm_year 102 and tm_mon 2, since years count
// from 1900 and months from 0.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// An era source that knows one era, as a test fixture.
EraSource FixedEra(std::string_view name_utf8, int year) {
  // The closure owns a converted copy of the name, so it may outlive the argument. The moment is
  // ignored: any date gets this era and Tuesday's names.
  return [name = Cp(name_utf8), year](std::time_t, EraDate* era) {
    era->era_name = name;
    era->era_year = year;
    era->weekday_short = Cp("火");
    era->weekday_long = Cp("火曜日");
    return true;
  };
}

class FixtureDrawing : public FieldCodeSource {
 public:
  void GetDrawingFacts(DrawingFacts* f) const override { *f = facts; }
  std::optional<std::string> PropertyValue(std::string_view name) const override {
    // A scan instead of a map lookup, because property names match in any letter case:
    // {PSET:owner} finds Owner.
    for (const auto& [key, value] : properties)
      if (platform::EqualsCp932NoCase(key, name)) return value;
    return std::nullopt;
  }
  DrawingFacts facts;
  std::map<std::string, std::string> properties;
};

// Member order matters: the zone is set first and restored last, and the environment, whose file
// lookup holds a pointer to the fixture, is destroyed before the members it reads.
class FieldCodesTest : public ::testing::Test {
 protected:
  FieldCodesTest() {
    FieldCodeEnvironment e;
    e.user_name = "taro";
    e.company_name = Cp("設計室");
    e.version = "4.1";
    e.now = [] { return Utc(2002, 3, 5, 15, 7, 9); };
    // Reads `file` when called, so the dates and size filled in further down are the ones seen.
    // Any other path counts as having no file.
    e.file_status = [this](const std::filesystem::path& path, FileFacts* f) {
      if (path != "/home/taro/plans/a1.mpz") return false;
      *f = file;
      return true;
    };
    e.era = FixedEra("平成", 14);
    scoped_ = std::make_unique<ScopedFieldCodeEnvironment>(std::move(e));
    drawing.facts.path = "/home/taro/plans/a1.mpz";
    drawing.facts.comment = Cp("一階平面図");
    drawing.facts.paper_size_index = 3;
    drawing.facts.paper_width = 420;
    drawing.facts.paper_height = 297;
    drawing.facts.paper_orientation = 0;
    // 1/50 shows as 1:50; times the ratio 0.5 it makes 1/100, the drawing scale 1:100.
    drawing.facts.paper_scale = 1.0 / 50;
    drawing.facts.writing_scale_ratio = 0.5;
    drawing.facts.live_records = 1234;
    drawing.properties["Owner"] = Cp("山田");
    file.created = Utc(2001, 12, 24, 9, 5);
    file.modified = Utc(2002, 1, 2, 18, 30);
    // Exactly 1500 times 1024 bytes. The tests expect 1501KB from the plain code and 1,500.0KB
    // through a picture.
    file.size = 1536000;
  }

  std::string Expand(std::string_view text) { return ExpandFieldCodes(text, &drawing); }

  UtcZone zone_;
  FixtureDrawing drawing;
  FileFacts file;
  std::unique_ptr<ScopedFieldCodeEnvironment> scoped_;
};

TEST_F(FieldCodesTest, TextCodesWithoutFormats) {
  struct Case {
    const char* code;
    std::string expected;
  };
  // Code names match in any letter case. An unknown name shows as ERR with the name, while
  // ProjectName and PageNumber show nothing; the format given to the text property Owner has no
  // effect.
  const Case cases[] = {
      {"Drawn: {TCODE:filename}", "Drawn: a1.mpz"},
      {"{TCODE:DrawingName}", "a1"},
      {"{TCODE:PathName}", "/home/taro/plans/"},
      {"{TCODE:FullPathName}", "/home/taro/plans/a1.mpz"},
      {"{TCODE:UserName}/{TCODE:CompanyName}/{TCODE:Version}", "taro/" + Cp("設計室") + "/4.1"},
      {"{TCODE:Comment}", Cp("一階平面図")},
      {"{TCODE:Date}", "2002/3/5"},
      {"{TCODE:Time}", "15:07"},
      {"{TCODE:CreateDate}", "2001/12/24 09:05:00"},
      {"{TCODE:ModifiedDate}", "2002/01/02 18:30:00"},
      {"{TCODE:FileSize}", "1501KB"},
      {"{TCODE:PaperSizeName}", "A2"},
      {"{TCODE:PaperSizeX}x{TCODE:PaperSizeY}", "420x297"},
      {"{TCODE:PaperOrientation}", Cp("横")},
      {"{TCODE:PaperScale}", "1:50"},
      {"{TCODE:DrawingScale}", "1:100"},
      {"{TCODE:DataNumber}", "1234"},
      {"[{TCODE:ProjectName}{TCODE:PageNumber}]", "[]"},
      {"{TCODE:Nothing}", "{ERR:Nothing}"},
      {"{PSET:Owner}", Cp("山田")},
      {"{PSET:owner}", Cp("山田")},
      {"{PSET:Owner@\"xx\"}", Cp("山田")},
      {"{PSET:Missing}", "{ERR:Missing}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Expand(c.code), c.expected);
  }
}

TEST_F(FieldCodesTest, TextCodesWithFormats) {
  struct Case {
    const char* code;
    std::string expected;
  };
  // mm is the month and nn the minute. Hour 15 becomes 03 only with AM/PM in the picture. For
  // scales the picture formats the number after the 1, so 1/100 through S=1/# gives S=1/100.
  const Case cases[] = {
      {"{TCODE:Date@\"yyyy/mm/dd (aaa)\"}", "2002/03/05 (" + Cp("火") + ")"},
      {"{TCODE:Date@\"ggge年m月d日\"}", Cp("平成14年3月5日")},
      {"{TCODE:Time@\"hh:nn AM/PM\"}", "03:07 PM"},
      {"{TCODE:Time@\"HH:nn\"}", "15:07"},
      {"{TCODE:ModifiedDate@\"yy-m-d\"}", "02-1-2"},
      {"{TCODE:FileSize@\"#,##0.0KB\"}", "1,500.0KB"},
      {"{TCODE:PaperScale@\"1:#,##0\"}", "1:50"},
      {"{TCODE:DrawingScale@\"S=1/#\"}", "S=1/100"},
      {"{TCODE:DataNumber@\"#,##0\"}", "1,234"},
      {"{TCODE:PaperSizeX@\"0.0\"}", "420.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Expand(Cp(c.code)), c.expected);
  }
}

TEST_F(FieldCodesTest, ExpansionNeverRepeatsAndStopsAtAnOpenCode) {
  // The comment contains its own code; scanning the inserted text again would never end.
  drawing.facts.comment = "see {TCODE:Comment}";
  EXPECT_EQ(Expand("<{TCODE:Comment}>"), "<see {TCODE:Comment}>");
  EXPECT_EQ(Expand("{TCODE:Version} {TCODE:Date"), "4.1 {TCODE:Date");
  EXPECT_EQ(Expand("x{PSET:Owner"), "x{PSET:Owner");
  // A brace that is the trail byte of a double-byte character is no code.
  const std::string trail = "\x81{TCODE:Version}";
  EXPECT_EQ(Expand(trail), "\x81{TCODE:Version}");
  // Without a drawing the drawing's codes show nothing; the program's stay.
  EXPECT_EQ(ExpandFieldCodes("[{TCODE:FileName}{PSET:Owner}]{TCODE:Version}", nullptr),
            "[]4.1");
  // No file status: the file's dates and size show nothing.
  drawing.facts.path = "/elsewhere/b.mpz";
  EXPECT_EQ(Expand("[{TCODE:FileSize}{TCODE:CreateDate}]"), "[]");
  drawing.facts.path.clear();
  EXPECT_EQ(Expand("[{TCODE:FileName}{TCODE:PathName}]"), "[]");
}

TEST_F(FieldCodesTest, ParsingAndInsertMenuCodes) {
  std::string name, format;
  EXPECT_EQ(ParseFieldCode("{TCODE:Date@\"yyyy\"", &name, &format), 1);
  EXPECT_EQ(name, "Date");
  EXPECT_EQ(format, "yyyy");
  // Without the closing quote the rest is still the format; an @ with no quote after it belongs to
  // the name.
  ParseFieldCode("{TCODE:Date@\"yy", &name, &format);
  EXPECT_EQ(format, "yy");
  ParseFieldCode("{TCODE:a@b", &name, &format);
  EXPECT_EQ(name, "a@b");
  EXPECT_EQ(format, "");
  EXPECT_EQ(GetTextCodeForCommand(33233), "{TCODE:UserName}");
  EXPECT_EQ(GetTextCodeForCommand(33250), "{TCODE:DataNumber}");
  EXPECT_EQ(GetTextCodeForCommand(33236), "");
}

TEST_F(FieldCodesTest, ValueCodesOfNumericTexts) {
  const std::string s = "L={VALUE:length} A={VALUE:Volume} {TCODE:Version}";
  // The records are counted from the text's byte length, so they exist before the text is stored
  // into them.
  std::vector<geometry::PrimitiveRecord> r(geometry::TextRecordCount(s.size()));
  r[0].set_type(geometry::OBJ_NUMTEXT);
  geometry::StoreTextString(r.data(), s);
  // In metres this is 1234.5 / 1000 = 1.2345; two decimals and the unit display make it 1.23m.
  Set(r.data(), tf::value, 1234.5);
  Set(r.data(), tf::unit, static_cast<std::uint8_t>(unit::kMetre));
  Set(r.data(), tf::unitdisp, 1);
  Set(r.data(), tf::nodec, 2);
  Set(r.data(), tf::dgsymbol, ',');
  Set(r.data(), tf::decsymbol, '.');
  Set(r.data(), tf::textflag, sf::kTextGiven);
  std::string shown;
  GetTextString(r.data(), static_cast<int>(r.size()), &shown, nullptr, &drawing);
  EXPECT_EQ(shown, "L=1.23m A={ERR:Volume} 4.1");
  // Without option 8 the value codes stay.
  Set(r.data(), tf::textflag, 0);
  GetTextString(r.data(), static_cast<int>(r.size()), &shown, nullptr, &drawing);
  EXPECT_EQ(shown, "L={VALUE:length} A={VALUE:Volume} 4.1");
}

TEST(DateFormat, TokensNamesAndEraLetters) {
  const std::time_t t = 0;
  DateParts d;
  d.year = 2019;
  d.month = 5;
  d.day = 1;
  // Weekdays count from Sunday as 1, so 4 is Wednesday, the true day of 1 May 2019. The Japanese
  // names in the table say Tuesday all the same, because they come from the era source.
  d.weekday = 4;
  d.hour = 0;
  d.minute = 5;
  d.second = 9;
  struct Case {
    const char* picture;
    const char* era;
    const char* expected;
  };
  // Letter case does not simply fold: dDd reads as dd then d, 01 and 1, while Ddd is the weekday.
  // Letters that form no token, such as aa or q, are copied.
  const Case cases[] = {
      {"yyyy-mm-dd", "令和", "2019-05-01"},
      {"YYYYY/M/D", "令和", "2019/5/1"},
      {"yy y", "令和", "19 19"},
      {"mmm mmmm mmmmmM", "令和", "May May May"},
      {"ddd dddd", "令和", "Wed Wednesday"},
      {"Ddd", "令和", "Wed"},
      {"dDd", "令和", "011"},
      {"h:n:s hh:nn:ss", "令和", "0:5:9 00:05:09"},
      {"am/pm AM/PM", "令和", "am AM"},
      {"aa a", "令和", "aa a"},
      {"aaa aaaa", "令和", "火 火曜日"},
      {"g gg ggg e ee", "令和", "R 令 令和 14 14"},
      {"g", "平成", "H"},
      {"g", "昭和", "S"},
      {"g", "大正", ""},
      {"x年q", "令和", "x年q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(FormatDateByPicture(t, d, Cp(c.picture), FixedEra(c.era, 14)), Cp(c.expected));
  }
  // Without an era source the era tokens show nothing.
  EXPECT_EQ(FormatDateByPicture(t, d, "[ggg e]", nullptr), "[ ]");
  // Noon stays 12 on the 12-hour clock, and 23 becomes 11 only when the picture has an am/pm
  // token.
  d.hour = 12;
  EXPECT_EQ(FormatDateByPicture(t, d, "h am/pm", nullptr), "12 pm");
  d.hour = 23;
  EXPECT_EQ(FormatDateByPicture(t, d, "h AM/PM", nullptr), "11 PM");
  EXPECT_EQ(FormatDateByPicture(t, d, "h", nullptr), "23");

  // Kinds 1 and 2 are the short and long English names, 3 and 4 the Japanese ones; a number or
  // kind out of range gives an empty string.
  EXPECT_EQ(GetWeekdayName(1, 1), "Sun");
  EXPECT_EQ(GetWeekdayName(7, 2), "Saturday");
  EXPECT_EQ(GetWeekdayName(3, 3), Cp("火"));
  EXPECT_EQ(GetWeekdayName(1, 4), Cp("日曜日"));
  EXPECT_EQ(GetWeekdayName(0, 1), "");
  EXPECT_EQ(GetWeekdayName(8, 1), "");
  EXPECT_EQ(GetWeekdayName(2, 5), "");
  EXPECT_EQ(GetMonthName(12, 1), "Dec");
  EXPECT_EQ(GetMonthName(9, 2), "September");
  EXPECT_EQ(GetMonthName(13, 1), "");
  EXPECT_EQ(GetMonthName(0, 2), "");
}

TEST(DateFormat, TheSystemCalendarNamesTheJapaneseEra) {
  UtcZone zone;
  EraDate era;
  // Era years count their first year as 1: 2002 - 1988 = 14, and 2020 - 2018 = 2 below.
  ASSERT_TRUE(IcuEraDate(Utc(2002, 3, 5, 12, 0), &era));
  EXPECT_EQ(era.era_name, Cp("平成"));
  EXPECT_EQ(era.era_year, 14);
  EXPECT_EQ(era.weekday_short, Cp("火"));
  EXPECT_EQ(era.weekday_long, Cp("火曜日"));
  ASSERT_TRUE(IcuEraDate(Utc(2020, 1, 1, 12, 0), &era));
  EXPECT_EQ(era.era_name, Cp("令和"));
  EXPECT_EQ(era.era_year, 2);
}

}  // namespace
}  // namespace text
