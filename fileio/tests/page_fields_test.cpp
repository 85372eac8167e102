/*
 * Checks header text and main view selection through three functions: field codes expanded from a
 * page context, font height converted from millimetres to device pixels, and the search for a
 * document's drawing view. The cases are fixed values, so no clock, file or printer is involved.
 */
#include <gtest/gtest.h>

#include "fileio/page_fields.h"

namespace fileio {
namespace {

// std::tm counts years from 1900 and months from 0, so Date(2024, 5, 1) stores 124 and 4.
std::tm Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(PageFields, FieldCodesExpand) {
  PageFieldContext file;
  file.path = "/drawings/PLAN.MPZ";
  file.title = "PLAN.MPZ";
  file.comment = "first floor";
  file.page = 2;
  file.now = Date(2024, 5, 1, 9, 5, 7);
  file.file_modified = Date(2023, 12, 24, 18, 30, 0);
  // With no path, %L falls back to the title, and %A and %B give nothing although file_modified is
  // set. The page stays at its default, printed as 1.
  PageFieldContext untitled;
  untitled.title = "Plan1";
  untitled.now = file.now;
  untitled.file_modified = file.file_modified;

  const struct {
    const char* text;
    const PageFieldContext* context;
    const char* expected;
  } cases[] = {
      {"%F %P / %D", &file, "PLAN.MPZ 2 / 2024/05/01"},
      {"%f %p / %d", &file, "PLAN.MPZ 2 / 2024/05/01"},
      {"%L", &file, "/drawings/PLAN.MPZ"},
      {"%A %B", &file, "2023/12/24 18:30:00"},
      {"%T %C", &file, "09:05:07 first floor"},
      {"%X", &file, "X"},
      {"100%", &file, "100"},
      {"50%% off", &file, "50% off"},
      {"[%F][%L][%A][%B]", &untitled, "[Plan1][Plan1][][]"},
      {"%P", &untitled, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandHeaderFieldCodes(c.text, *c.context), c.expected) << c.text;
}

TEST(PageFields, HeaderFontHeightIsMillimetresOnTheDevice) {
  // 5 mm at 600 dots per inch is 5 * 600 / 25.4 = 118.1.
  EXPECT_EQ(HeaderFontPixelHeight(600, 5.0), 118);
  // The fraction is cut off, not rounded: 37.8 gives 37.
  EXPECT_EQ(HeaderFontPixelHeight(96, 10.0), 37);
  EXPECT_EQ(HeaderFontPixelHeight(300, 25.4), 300);
}

class View : public DocumentView {
 public:
  View(const void* document, bool drawing) : document_(document), drawing_(drawing) {}
  const void* Document() const override { return document_; }
  bool IsDrawingView() const override { return drawing_; }

 private:
  const void* document_;
  bool drawing_;
};

TEST(PageFields, MainViewSearchOrder) {
  int doc = 0, other = 0;
  View mine_drawing(&doc, true), mine_ray(&doc, false), mine_second(&doc, true),
      foreign(&other, true);
  const std::vector<const DocumentView*> views = {&mine_ray, &mine_second, &mine_drawing};
  EXPECT_EQ(FindMainView(&doc, &mine_drawing, &foreign, views), &mine_drawing);
  EXPECT_EQ(FindMainView(&doc, &foreign, &mine_drawing, views), &mine_drawing);
  // The ray view has the right document but is no drawing view, and the other candidate belongs to
  // another document, so the list decides: its first drawing view is mine_second.
  EXPECT_EQ(FindMainView(&doc, &mine_ray, &foreign, views), &mine_second);
  EXPECT_EQ(FindMainView(&doc, nullptr, nullptr, {&mine_ray}), nullptr);
}

}  // namespace
}  // namespace fileio
