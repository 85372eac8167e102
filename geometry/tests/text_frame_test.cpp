#include "geometry/text_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/primitive_record.h"

namespace geometry {
namespace {

namespace tf = fields::text;

struct Corners {
  double x[5], y[5];
};

void ExpectCorners(const double xs[5], const double ys[5], const std::vector<double>& want,
                   const std::string& label) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(xs[i], want[2 * i], 1e-9) << label << " corner " << i;
    EXPECT_NEAR(ys[i], want[2 * i + 1], 1e-9) << label << " corner " << i;
  }
}

TEST(TextFrame, CornersFromValues) {
  struct Case {
    const char* label;
    std::string text;
    double x, y, height, width, spacing, pitch, angle;
    int code;
    std::vector<double> corners;  // x0, y0, ... x4, y4
  };
  const Case cases[] = {
      {"two cells and one inner spacing", "AB", 0, 0, 3, 2, 1, 0, 0, 0,
       {0, 0, 0, 3, 5, 3, 5, 0, 0, 0}},
      {"centre middle", "AB", 0, 0, 3, 2, 1, 0, 0, 5,
       {-2.5, -1.5, -2.5, 1.5, 2.5, 1.5, 2.5, -1.5, -2.5, -1.5}},
      {"right top", "AB", 10, 10, 3, 2, 1, 0, 0, 10, {5, 7, 5, 10, 10, 10, 10, 7, 5, 7}},
      {"code 3 and 12 act as left bottom", "AB", 0, 0, 3, 2, 1, 0, 0, 15,
       {0, 0, 0, 3, 5, 3, 5, 0, 0, 0}},
      {"two lines, the longer sets the width", "ABC\rA", 0, 0, 2, 1, 0, 1, 0, 0,
       {0, 0, 0, 5, 3, 5, 3, 0, 0, 0}},
      {"a closing carriage return opens no line", "AB\rCD\r", 0, 0, 2, 1, 0, 1, 0, 0,
       {0, 0, 0, 5, 2, 5, 2, 0, 0, 0}},
      {"a double-byte character is one cell", "\x82\xA0" "A", 0, 0, 3, 2, 1, 0, 0, 0,
       {0, 0, 0, 3, 5, 3, 5, 0, 0, 0}},
      {"a lead byte at the end is no character", "A\x82", 0, 0, 3, 2, 1, 0, 0, 0,
       {0, 0, 0, 3, 2, 3, 2, 0, 0, 0}},
      {"a line feed takes a cell", "A\nB", 0, 0, 1, 1, 0, 0, 0, 0,
       {0, 0, 0, 1, 3, 1, 3, 0, 0, 0}},
      {"turned by 90 degrees", "AB", 0, 0, 3, 2, 1, 0, 90, 0,
       {0, 0, -3, 0, -3, 5, 0, 5, 0, 0}},
      {"empty text is the origin", "", 4, 5, 3, 2, 1, 0, 30, 5,
       {4, 5, 4, 5, 4, 5, 4, 5, 4, 5}},
  };
  for (const Case& c : cases) {
    Corners out;
    CalcTextFrameCorners(c.text, c.x, c.y, 0, c.height, c.width, c.spacing, c.pitch, c.angle,
                         c.code, out.x, out.y);
    ExpectCorners(out.x, out.y, c.corners, c.label);
  }
}

// A text primitive with the given string and settings.
std::vector<PrimitiveRecord> MakeText(const std::string& s, double height, double width,
                                      double spacing) {
  std::vector<PrimitiveRecord> recs(TextRecordCount(s.size()) + 2);
  recs[0].set_type(OBJ_TEXT);
  EXPECT_EQ(StoreTextString(recs.data(), s), 0);
  Set(recs.data(), tf::takasa, height);
  Set(recs.data(), tf::haba, width);
  Set(recs.data(), tf::kankaku, spacing);
  return recs;
}

TEST(TextFrame, RecordFormsChooseTheirLayout) {
  {
    auto t = MakeText("AB", 3, 2, 1);
    Corners out;
    CalcTextRecordFrame(t.data(), t[0].nrec(), 1.0, out.x, out.y);
    ExpectCorners(out.x, out.y, {0, 0, 0, 3, 5, 3, 5, 0, 0, 0}, "general");
  }
  {
    // Paper sizes at scale 0.5 give a frame twice the paper size; the tab is
    // a blank and the bell is dropped.
    auto t = MakeText("A\tB\a", 3, 2, 1);
    Set(t.data(), tf::scaleflag, 1);
    Corners out;
    CalcTextRecordFrame(t.data(), t[0].nrec(), 0.5, out.x, out.y);
    ExpectCorners(out.x, out.y, {0, 0, 0, 6, 16, 6, 16, 0, 0, 0}, "paper units");
  }
  {
    auto t = MakeText("AB", 3, 0, 0);  // width 0 means the height; vertical swaps
    Set(t.data(), tf::tateflag, 1);
    Set(t.data(), tf::takasa, 3.0);
    Set(t.data(), tf::haba, 1.0);
    Corners out;
    CalcTextRecordFrame(t.data(), t[0].nrec(), 1.0, out.x, out.y);
    ExpectCorners(out.x, out.y, {0, 0, 0, 1, 6, 1, 6, 0, 0, 0}, "vertical");
  }
  {
    // A boxed text turned by 90 degrees, box 10 x 4, never scaled.
    auto t = MakeText("AB", 3, 2, 1);
    Set(t.data(), tf::rectflag, 1);
    Set(t.data(), tf::scaleflag, 1);
    Set(t.data(), tf::x1, 10.0);
    Set(t.data(), tf::y1, 4.0);
    Set(t.data(), tf::kaiten, 90.0);
    Corners out;
    CalcTextRecordFrame(t.data(), t[0].nrec(), 0.5, out.x, out.y);
    ExpectCorners(out.x, out.y, {4, 0, 0, 0, 0, 10, 4, 10, 4, 0}, "boxed");
  }
  {
    // A fitted text of two lines: origin bottom-left whatever the code.
    auto t = MakeText("AB\r\nC", 2, 1, 0);
    Set(t.data(), tf::fitflag, 1);
    Set(t.data(), tf::genten, 5);
    Set(t.data(), tf::pitch, 1.0);
    Set(t.data(), tf::x1, 7.0);
    Corners out;
    CalcTextRecordFrame(t.data(), t[0].nrec(), 1.0, out.x, out.y);
    ExpectCorners(out.x, out.y, {0, 0, 0, 5, 7, 5, 7, 0, 0, 0}, "fitted");
  }
}

TEST(TextFrame, ReadsOnlyThePrimitivesOwnRecords) {
  // nmoji claims far more than the records hold, and the next record (not
  // the text's) is full of letters: the frame measures the stored "AB" only.
  auto t = MakeText("AB", 3, 2, 1);
  Set(t.data(), tf::nmoji, 5000);
  const int n = t[0].nrec();
  t[n].set_type(OBJ_LINE);
  for (int i = 16; i < 64; ++i) t[n].bytes[i] = 'Z';
  Corners out;
  CalcTextRecordFrame(t.data(), n, 1.0, out.x, out.y);
  ExpectCorners(out.x, out.y, {0, 0, 0, 3, 5, 3, 5, 0, 0, 0}, "bounded");

  // A count beyond what the caller can give is cut to it.
  t[0].set_nrec(60000);
  CalcTextRecordFrame(t.data(), n, 1.0, out.x, out.y);
  ExpectCorners(out.x, out.y, {0, 0, 0, 3, 5, 3, 5, 0, 0, 0}, "cut count");
}

}  // namespace
}  // namespace geometry
