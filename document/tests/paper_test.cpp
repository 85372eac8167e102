/*
 * Checks how drawing extents, scale and paper size are fitted to each other, how the sheet's frame
 * is built, how the scale settings are shown and applied, and how the origin is edited. Most tests
 * set the page settings of a document directly, call one function and read the same settings back.
 * Scales are stored as factors such as 0.01 but entered as denominators such as 100, so many
 * expected values are reciprocals. Refused input must leave the stored scale as it was.
 */
#include "document/paper.h"

#include <gtest/gtest.h>

#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

// Writes the lower corner, then the upper one, as x, y, z. The corner lies away from zero so that
// code taking the upper corner for the size would give a wrong scale.
void SetExtents(COrvaneDoc& doc, double w, double h) {
  double* e = doc.extents();
  e[0] = 100, e[1] = 200, e[2] = 0;
  e[3] = 100 + w, e[4] = 200 + h, e[5] = 0;
}

TEST(Paper, FitScaleToPaper) {
  struct Case {
    double w, h;
    int shrink;
    double scale;
  };
  // Candidate scales are 1, 2 or 5 times a power of ten, and the largest that fits strictly inside
  // the 420 x 297 sheet wins. For 1000 x 500, a scale of 0.2 gives 200 x 100, while 0.5 would be
  // 500 wide.
  const Case cases[] = {
      {1000, 500, 0, 0.2},     // 2s fits, 5s does not
      {30000, 20000, 0, 0.01}, // 2s does not fit
      {0, 500, 0, 0.5},        // height only: 297 / 500
      {800, 0, 0, 0.5},        // width only: 420 / 800
      {2100, 100, 0, 0.1},     // 2s = 0.2 meets the paper edge: not strictly inside
      {2100, 100, 1, 0.2},     // the 1 % margin makes it fit
  };
  for (const Case& c : cases) {
    COrvaneDoc doc;
    // No row expects this value, so a scale that was never written cannot pass.
    doc.page_settings().drawing_scale = 0.123;
    SetExtents(doc, c.w, c.h);
    EXPECT_EQ(FitScaleToPaper(doc, c.shrink), 1);
    EXPECT_DOUBLE_EQ(doc.page_settings().drawing_scale, c.scale) << c.w << " x " << c.h;
  }
  // Without extents the scale stays finite and unchanged.
  COrvaneDoc doc;
  doc.page_settings().drawing_scale = 0.02;
  SetExtents(doc, 0, 0);
  EXPECT_EQ(FitScaleToPaper(doc, 0), 0);
  EXPECT_EQ(doc.page_settings().drawing_scale, 0.02);
}

TEST(Paper, TableAndFitPaper) {
  double w, h;
  struct Case {
    int index, orientation;
    double w, h;
  };
  // Orientation 0 puts the long side across and 1 turns the sheet upright, so size 5 is 297 x 210
  // or 210 x 297.
  const Case sizes[] = {{1, 0, 1189, 840}, {6, 0, 210, 149}, {7, 0, 149, 105},
                        {5, 1, 210, 297},  {15, 0, 270, 208}, {16, 1, 208, 343}};
  for (const Case& c : sizes) {
    ASSERT_EQ(PaperDimensions(c.index, c.orientation, &w, &h), 1);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  // Table indexes start at 1, and 16 is the last.
  EXPECT_EQ(PaperDimensions(0, 0, &w, &h), 0);
  EXPECT_STREQ(PaperSizeAt(16)->name, "Legal");
  EXPECT_EQ(PaperSizeAt(17), nullptr);

  COrvaneDoc doc;
  doc.page_settings().drawing_scale = 0.01;
  SetExtents(doc, 29000, 20000);  // fits A4 landscape at 1/100 (29700 x 21000)
  // Here the scale is fixed and the paper is chosen, the reverse of FitScaleToPaper.
  EXPECT_EQ(FitPaperToExtents(doc, 0), 1);
  EXPECT_EQ(doc.page_settings().paper_size_index, 5);
  EXPECT_EQ(doc.page_settings().paper_width, 297);
  doc.page_settings().paper_orientation = 1;
  EXPECT_EQ(FitPaperToExtents(doc, 0), 1);  // portrait needs A3: 29700 x 42000
  EXPECT_EQ(doc.page_settings().paper_size_index, 4);
  EXPECT_EQ(doc.page_settings().paper_width, 297);
  SetExtents(doc, 200000, 10);
  // At 1/100 the extents need 2,000 across, more than the largest sheet offers. The call reports
  // failure but still selects size 1, kept upright from the step before, hence the height of 1189.
  EXPECT_EQ(FitPaperToExtents(doc, 0), 0);
  EXPECT_EQ(doc.page_settings().paper_size_index, 1);
  EXPECT_EQ(doc.page_settings().paper_height, 1189);
}

TEST(Paper, FrameOutlinesTheSheet) {
  COrvaneDoc doc;
  PageSettings& p = doc.page_settings();
  p.drawing_scale = 0.01;
  p.paper_width = 420, p.paper_height = 297;
  p.paper_origin_x = -100;
  p.paper_origin_y = 500;
  UpdatePaperFrame(doc);
  namespace f = geometry::fields::line;
  // The origin is the sheet's upper-left corner, and the paper is divided by the scale: 420 / 0.01
  // = 42,000 across and 29,700 down, so y runs from 500 to -29,200. The lines go from the
  // lower-left corner along the bottom, up the right side, back along the top and down the left,
  // each starting where the last one ended.
  const double expected[4][4] = {{-100, -29200, 41900, -29200},
                                 {41900, -29200, 41900, 500},
                                 {41900, 500, -100, 500},
                                 {-100, 500, -100, -29200}};
  for (int i = 0; i < 4; ++i) {
    const geometry::PrimitiveRecord* r = &p.paper_frame[i];
    EXPECT_EQ(r->type(), geometry::OBJ_LINE);
    EXPECT_DOUBLE_EQ(Get(r, f::x1), expected[i][0]);
    EXPECT_DOUBLE_EQ(Get(r, f::y1), expected[i][1]);
    EXPECT_DOUBLE_EQ(Get(r, f::x2), expected[i][2]);
    EXPECT_DOUBLE_EQ(Get(r, f::y2), expected[i][3]);
  }
  EXPECT_EQ(p.paper_frame[4].type(), geometry::EMARK);
}

class ScaleSetTest : public ::testing::Test {
 protected:
  // The profile refers to the store, so the store has to be declared first.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  COrvaneDoc doc;
};

TEST_F(ScaleSetTest, ShowsAndAppliesValues) {
  PageSettings& p = doc.page_settings();
  p.drawing_scale = 0.01;
  p.annotation_ratio = 0.5;
  p.paper_size_index = 5;
  p.paper_orientation = 0;
  p.paper_width = p.paper_height = 1;  // a table size shows the table's sizes
  ScaleSetValues v = ScaleSetValuesFromDocument(doc);
  EXPECT_EQ(v.scale_text, "100");
  // The annotation denominator is the scale's divided by the ratio: 100 / 0.5 = 200.
  EXPECT_EQ(v.annotation_text, "200");
  EXPECT_EQ(v.paper_width, 297);
  EXPECT_EQ(v.paper_height, 210);

  // A4 to A3 landscape at 1/100, lower edge kept.
  p.paper_width = 297, p.paper_height = 210, p.paper_origin_y = 1000;
  v = {"100", "100", 4, 0, 420, 297};
  ASSERT_EQ(ApplyScaleSet(doc, v, profile), 1);
  EXPECT_EQ(p.annotation_ratio, 1.0);
  // The new sheet is 87 taller, or 8,700 in the drawing at 1/100, so the origin rises to 9,700.
  // The lower edge stays at 9,700 - 29,700 = -20,000, where 1,000 - 21,000 had it.
  EXPECT_DOUBLE_EQ(p.paper_origin_y, 1000 + (297 - 210) * 100);
  EXPECT_EQ(p.paper_size_index, 4);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_DOUBLE_EQ(Get(&p.paper_frame[0], geometry::fields::line::y1), 1000 - 210 * 100);

  // With the upper-left corner kept, the origin stays; annotations at 1/50.
  profile.WriteInt("PropertyDrawing", "bPaperOrgUL", 1);
  p.length_unit_factor = 2;
  v = {"200", "50", 4, 0, 420, 297};
  ASSERT_EQ(ApplyScaleSet(doc, v, profile), 1);
  EXPECT_DOUBLE_EQ(p.paper_origin_y, 1000 + (297 - 210) * 100);
  EXPECT_DOUBLE_EQ(p.drawing_scale, 0.005);
  // The ratio is 200 / 50 = 4; with the length unit factor at 2, the annotation factor comes out
  // as 2.
  EXPECT_DOUBLE_EQ(p.annotation_ratio, 4.0);
  EXPECT_DOUBLE_EQ(doc.text_values().annotation_factor, 2.0);
}

TEST_F(ScaleSetTest, RefusesDenominatorsThatAreNotPositive) {
  struct Case {
    const char* scale;
    const char* annotation;
    int control;
  };
  // The third value names the control at fault, and 0 means the input is accepted. A ratio can
  // fail in both directions: 1e300 / 1e-300 is too large for a double, and 1e-300 / 1e300 rounds
  // to zero. For the sheet, 100 x 2e306 exceeds the largest double, about 1.8e308, while 100 x
  // 1e306 still fits.
  const Case cases[] = {{"0", "100", kScaleCombo},   {"abc", "100", kScaleCombo},
                        {"-100", "100", kScaleCombo}, {"100", "-1", kAnnotationCombo},
                        {"100", "", kAnnotationCombo}, {"1e400", "1", kScaleCombo},
                        // Positive, but the scale or the ratio overflows.
                        {"1e-320", "1e-320", kScaleCombo}, {"100", "1e-310", kAnnotationCombo},
                        {"1e300", "1e-300", kAnnotationCombo}, {"1e-300", "1e300", kAnnotationCombo},
                        {"1e-300", "1e-300", 0},
                        // The scale fits, the sheet of 100 at it does not.
                        {"2e306", "2e306", kScaleCombo}, {"1e306", "1e306", 0},
                        {"100", "50", 0}};
  for (const Case& c : cases) {
    ScaleSetValues v{c.scale, c.annotation, 0, 0, 100, 100};
    EXPECT_EQ(CheckScaleSetValues(v), c.control) << c.scale << " " << c.annotation;
    if (c.control != 0) {
      doc.page_settings().drawing_scale = 0.01;
      EXPECT_EQ(ApplyScaleSet(doc, v, profile), 0);
      EXPECT_EQ(doc.page_settings().drawing_scale, 0.01);
    }
  }
}

TEST(Origin, ApplyPickAndCancel) {
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  COrvaneDoc doc;
  PageSettings& p = doc.page_settings();
  p.origin_x = 5, p.origin_y = 6, p.origin_mark = 0;
  {
    // The edit keeps the old origin and mark, which Cancel needs to restore them. The inner scope
    // ends this edit before the next one starts on the same document.
    OriginEdit edit(doc);
    EXPECT_EQ(p.origin_mark, 1);  // shown while the command runs
    edit.BeginPick(1, 2, 1);
    EXPECT_TRUE(edit.picking());
    EXPECT_EQ(services.prompt_texts.back(), "参照する座標を指示");
    // The first argument tells whether a point was entered. A picked point reaches the page
    // settings at once, before the edit is accepted.
    edit.PickDone(1, 300, 400);
    EXPECT_FALSE(edit.picking());
    EXPECT_EQ(p.origin_x, 300);
    EXPECT_EQ(edit.y(), 400);
    edit.Cancel();
    EXPECT_EQ(p.origin_x, 5);
    EXPECT_EQ(p.origin_y, 6);
    EXPECT_EQ(p.origin_mark, 0);
  }
  OriginEdit edit(doc);
  edit.BeginPick(1, 2, 1);
  edit.PickDone(0, 300, 400);  // no point entered: nothing moves
  EXPECT_EQ(p.origin_x, 5);
  // Accept stores the given coordinates and mark, and marks the document as modified.
  edit.Accept(7, 8, 0);
  EXPECT_EQ(p.origin_x, 7);
  EXPECT_EQ(p.origin_mark, 0);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace document
