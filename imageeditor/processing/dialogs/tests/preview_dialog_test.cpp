// The preview base: the fit rule, the tick state machine, the live preview
// by apply mode with its restore, and the browsers' chosen command.
#include <gtest/gtest.h>

#include "imageeditor/processing/dialogs/browser_dialogs.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/preview_dialog.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/noise_filters.h"
#include "imageeditor/processing/image_job.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

TEST(PreviewFit, KeepsTheAspectRatioAndNeverGivesAnEmptySide) {
  struct Case {
    std::uint32_t w, h;
    int box_w, box_h;
    std::uint32_t fit_w, fit_h;
  } cases[] = {
      {400, 300, 120, 120, 120, 90},   // wide: the width fills the box
      {300, 400, 120, 120, 90, 120},   // tall
      {50, 50, 120, 120, 120, 120},    // small sources are enlarged
      {200, 1, 120, 120, 120, 1},      // a line of pixels keeps one row
      {1, 200, 120, 120, 1, 120},
      {7, 3, 120, 80, 120, 51},        // 120 / 2.3333 = 51.4, truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    std::uint32_t w = 0, h = 0;
    FitPreviewSize(c.w, c.h, c.box_w, c.box_h, &w, &h);
    EXPECT_EQ(w, c.fit_w);
    EXPECT_EQ(h, c.fit_h);
  }
  EXPECT_EQ(PreviewOffset(120, 90), 15);
  EXPECT_EQ(PreviewOffset(120, 119), 0);  // a difference of 1 stays at the edge
  EXPECT_EQ(PreviewOffset(120, 120), 0);
}

// A preview dialog whose effect inverts the picture and counts its runs.
class InvertDlg : public CPreviewDlg {
 public:
  InvertDlg() : CPreviewDlg(ProcessingTemplateOf(kMosaicTemplate)) {}
  void ApplyToPreview(const HDIB& source, HDIB* result) override {
    ++runs;
    *result = source;
    const DibLayout layout = LayoutOf(*result);
    for (std::size_t i = layout.pixel_offset; i < result->size(); ++i) result->data()[i] ^= 0xFF;
  }
  int runs = 0;
};

// A preview dialog whose effect is a picture of 30 x 30 in one colour.
class GrowDlg : public CPreviewDlg {
 public:
  GrowDlg() : CPreviewDlg(ProcessingTemplateOf(kMosaicTemplate)) {}
  void ApplyToPreview(const HDIB&, HDIB* result) override { CreateDIB(result, 30, 30, 24, false, 9, 9, 9); }
};

class PreviewDialogTest : public testing::QrxDocTest {};

TEST_F(PreviewDialogTest, RecomputesOnTheSecondTickAfterTheLastChange) {
  auto doc = MakeDoc(200, 1, 24);  // a line still previews
  InvertDlg dialog;
  dialog.m_hSourceDIB = &doc->image;
  dialog.Open();
  EXPECT_EQ(dialog.runs, 1);  // the first preview at opening
  ASSERT_TRUE(dialog.preview_image());
  EXPECT_EQ(LayoutOf(dialog.preview_image()).height, 1u);
  EXPECT_TRUE(dialog.timer_running());

  // Two changes within one tick: one recomputation, on the second tick.
  dialog.RequestPreviewUpdate();
  dialog.RequestPreviewUpdate();
  EXPECT_FALSE(dialog.Tick());
  // A further change restarts the count.
  dialog.RequestPreviewUpdate();
  EXPECT_FALSE(dialog.Tick());
  EXPECT_TRUE(dialog.Tick());
  EXPECT_EQ(dialog.runs, 2);
  EXPECT_FALSE(dialog.preview_stale());
  // Nothing stale: ticks compute nothing.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(dialog.Tick());
  EXPECT_EQ(dialog.runs, 2);
  dialog.PressButton(2);
  EXPECT_FALSE(dialog.timer_running());
}

TEST_F(PreviewDialogTest, LivePreviewKeepsTheFirstSavedImageAndCancelRestoresIt) {
  auto doc = MakeDoc(16, 12, 24);
  const HDIB own = doc->image;
  InvertDlg dialog;
  dialog.m_hSourceDIB = &own;
  dialog.m_pDocument = doc.get();
  dialog.m_nApplyMode = kApplyWholeImage;
  dialog.Open();
  dialog.PressButton(kPreviewButton);
  dialog.PressButton(kPreviewButton);
  EXPECT_TRUE(dialog.live_preview_on());
  EXPECT_FALSE(doc->image == own);
  HDIB inverted;
  dialog.ApplyToPreview(own, &inverted);
  EXPECT_TRUE(doc->image == inverted);  // the second result, not inverted twice
  const int updates = host_.view_updates;
  dialog.PressButton(2);
  EXPECT_TRUE(doc->image == own);
  EXPECT_GT(host_.view_updates, updates);
  EXPECT_FALSE(dialog.live_preview_on());
}

TEST_F(PreviewDialogTest, OkAndDestructionPutTheDocumentImageBack) {
  auto doc = MakeDoc(16, 12, 24);
  const HDIB own = doc->image;
  {
    InvertDlg dialog;
    dialog.m_hSourceDIB = &own;
    dialog.m_pDocument = doc.get();
    dialog.m_nApplyMode = kApplyThroughMaskChannel;
    dialog.Open();
    dialog.PressButton(kPreviewButton);
    dialog.PressButton(1);
    EXPECT_TRUE(doc->image == own);  // the job starts from the document's image
    dialog.Open();
    dialog.PressButton(kPreviewButton);
  }
  EXPECT_TRUE(doc->image == own);  // destroyed with a live preview on

  // Without a document, or in apply mode -1, the button does nothing.
  InvertDlg lone;
  lone.m_hSourceDIB = &own;
  lone.m_pDocument = doc.get();
  lone.Open();
  lone.PressButton(kPreviewButton);
  EXPECT_FALSE(lone.live_preview_on());
}

// OK after a live preview puts the document's own image back and tells the
// views: a command whose settings then change nothing starts no job, and
// the views went on showing the preview (at its size, for a deformation)
// over the document's own picture.
TEST_F(PreviewDialogTest, OkAfterALivePreviewShowsTheDocumentsOwnImageAgain) {
  auto doc = MakeDoc(16, 12, 24);
  const HDIB own = doc->image;
  GrowDlg dialog;
  dialog.m_hSourceDIB = &own;
  dialog.m_pDocument = doc.get();
  dialog.m_nApplyMode = kApplyWholeImage;
  dialog.Open();
  dialog.PressButton(kPreviewButton);
  ASSERT_EQ(doc->width, 30u);
  const int updates = host_.view_updates;
  dialog.PressButton(1);
  EXPECT_TRUE(doc->image == own);
  EXPECT_EQ(doc->width, 16u);
  EXPECT_GT(host_.view_updates, updates) << "the views were not told the preview went";
}

TEST_F(PreviewDialogTest, ApplyModeOneChangesOnlyWhatTheMaskLetsThrough) {
  auto doc = MakeDoc(20, 20, 24);
  doc->selection_rect = {4, 4, 12, 12};
  doc->selection_mask = Mask(8, 8, 255);
  DibAccess(doc->selection_mask).row(0)[0] = 0;  // top-left pixel kept
  const HDIB own = doc->image;
  HDIB rect;
  ASSERT_EQ(CopyDIBRect(own, &rect, 4, 4, 12, 12), kOk);
  InvertDlg dialog;
  dialog.m_hSourceDIB = &rect;
  dialog.m_pDocument = doc.get();
  dialog.m_nApplyMode = kApplySelectionRect;
  dialog.Open();
  dialog.PressButton(kPreviewButton);
  DibAccess shown(doc->image), before(const_cast<HDIB&>(own));
  EXPECT_EQ(shown.row(4)[12], before.row(4)[12]);                 // (4,4): mask 0
  EXPECT_EQ(shown.row(5)[15], before.row(5)[15] ^ 0xFF);          // (5,5): selected
  EXPECT_EQ(shown.row(0)[0], before.row(0)[0]);                   // outside
  dialog.PressButton(2);
  EXPECT_TRUE(doc->image == own);

  // A result of another size than the rectangle leaves the copy as it was.
  GrowDlg grow;
  grow.m_hSourceDIB = &rect;
  grow.m_pDocument = doc.get();
  grow.m_nApplyMode = kApplySelectionRect;
  grow.Open();
  grow.PressButton(kPreviewButton);
  EXPECT_TRUE(doc->image == own);
  // The larger result is shown shrunk to the box.
  EXPECT_LE(static_cast<int>(LayoutOf(grow.preview_image()).width), grow.box_width());
}

TEST_F(PreviewDialogTest, BrowsersHandBackTheEntrySampledLast) {
  auto doc = MakeDoc(40, 30, 24);
  for (bool deformations : {false, true}) {
    SCOPED_TRACE(deformations);
    CBrowserDlg dialog(deformations);
    dialog.m_hSourceDIB = &doc->image;
    EXPECT_EQ(dialog.Entries(deformations).size(), deformations ? 11u : 21u);
    dialog.Open();
    // Before the first sample: entry 0's command.
    EXPECT_EQ(dialog.chosen_command, deformations ? 33039u : 33010u);
    dialog.Tick();
    dialog.Tick();
    EXPECT_EQ(dialog.chosen_command, deformations ? 33039u : 33010u);
    // A new entry selected, OK before the delay: the entry sampled before.
    dialog.UserSelect(dialog.list_id(), 3);
    dialog.Tick();
    dialog.PressButton(1);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.chosen_command, deformations ? 33039u : 33010u);
  }

  // Both noise entries hand back 33022; the description is the command's
  // text up to its last line break.
  CBrowserDlg filters(false);
  filters.m_hSourceDIB = &doc->image;
  filters.Open();
  for (int entry : {13, 14}) {
    filters.chosen_command = 0;
    filters.UserSelect(506, entry);
    filters.Tick();
    filters.Tick();
    EXPECT_EQ(filters.chosen_command, 33022u);
  }
  EXPECT_EQ(filters.Text(1020), "画像にﾉｲｽﾞを加えます");

  // An engine that refuses the image: reported, the source shown, the
  // command still chosen.
  auto palette = MakeDoc(40, 30, 4);
  CBrowserDlg refused(false);
  refused.m_hSourceDIB = &palette->image;
  refused.bits = 4;
  refused.Open();
  refused.UserSelect(506, 16);
  refused.Tick();
  refused.Tick();
  EXPECT_EQ(refused.chosen_command, 33024u);
  EXPECT_FALSE(messages_.messages.empty());
}

}  // namespace
}  // namespace imageeditor
