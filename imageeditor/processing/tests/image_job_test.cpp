// The job road headless: work areas, asking, the worker's end and the
// result put back with undo, and jobs on worker threads.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "imageeditor/processing/image_job.h"
#include "imageeditor/processing/image_job_runner.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

// Records what the job asks of the view.
class RecordingView : public ImageJobView {
 public:
  void SetContentSize(std::uint32_t w, std::uint32_t h) override { content = {w, h}; }
  // Returns whatever the test put in fit_redraws, so a test can play both a frame that redraws
  // itself on fitting and one that does not.
  bool FitFrameToContent(bool) override { ++fits; return fit_redraws; }
  void UpdateOtherViews() override { ++other_updates; }
  void ShowImagePanes() override { ++image_panes; }
  void ShowProgress(int percent) override { percents.push_back(percent); }
  void ShowProgressText(const std::string& text) override { texts.push_back(text); }

  std::pair<std::uint32_t, std::uint32_t> content{0, 0};
  int fits = 0, other_updates = 0, image_panes = 0;
  bool fit_redraws = false;
  std::vector<int> percents;
  std::vector<std::string> texts;
};

// A command kind whose asking and engine the test chooses.
struct FakeKind {
  ImageJobTraits traits;
  Status answer = kRunJob;
  int asked = 0;
  std::function<Status(ImageJobRecord&, EngineProgress&)> engine;

  // The three callbacks capture this and read the fields when they are called, not when the kind
  // is built. The FakeKind must therefore outlive the kind and every job started from it, and a
  // change to traits, answer or engine still takes effect afterwards. An empty engine is allowed
  // as long as the work step never runs, since calling an empty std::function throws.
  ImageJobKind Kind() {
    ImageJobKind kind;
    kind.traits = [this](std::uint32_t) { return traits; };
    kind.ask = [this](ImageJobRecord&) {
      ++asked;
      return answer;
    };
    kind.work = [this](ImageJobRecord& r, EngineProgress& p) { return engine(r, p); };
    return kind;
  }
};

// An engine that inverts every byte of the source's pixels.
Status Invert(ImageJobRecord& r, EngineProgress&) {
  HDIB out;
  // Works on a copy, because source may point at a block the document still owns and the engine
  // must leave that one untouched.
  DuplicateGlobalBlock(*r.source, &out);
  const DibLayout layout = LayoutOf(out);
  // Starts at the pixel offset, so whatever precedes the pixels in the block stays valid. Running
  // to the end of the block also flips the padding of rows that are not a multiple of four bytes,
  // such as 3 pixels of 24 bits: 9 bytes plus 3.
  for (std::size_t i = layout.pixel_offset; i < out.size(); ++i) out.data()[i] ^= 0xFF;
  r.result = std::move(out);
  return kOk;
}

// Fixture for jobs run wholly on the test's own thread. GoogleTest builds a new one for each test,
// so the counts in view_ start from zero every time.
class ImageJobTest : public testing::QrxDocTest {
 protected:
  // Prepares, runs the worker side here, and applies.
  Status RunHere(CQRXDoc& doc, FakeKind& fake) {
    const ImageJobKind kind = fake.Kind();
    auto record = PrepareImageJob(kind, 33000, doc, &view_);
    // No record means the job ended before any work, whether by a busy document or by the answer
    // to asking. All these cases become kCancelled here, so the return value alone does not tell
    // them apart.
    if (!record) return kCancelled;
    CancelToken token;
    // The token is local and nobody cancels it, so an engine run through here ends only by its own
    // return.
    JobProgress progress(token, nullptr, nullptr);
    RunImageJobWork(kind, *record, progress);
    return ApplyImageJobResult(std::move(record));
  }
  // Sets the selection fields directly instead of going through a user command. Right and bottom
  // are exclusive: {1, 1, 4, 5} gets a mask of 3 by 4. Every mask pixel gets the same value, where
  // 255 is fully selected.
  void Select(CQRXDoc& doc, DibRect rect, std::uint8_t value = 255) {
    doc.selection_rect = rect;
    doc.selection_mask = Mask(rect.right - rect.left, rect.bottom - rect.top, value);
  }

  RecordingView view_;
};

TEST_F(ImageJobTest, WorkAreaFollowsSelectionMaskChannelAndTraits) {
  struct Case {
    const char* name;
    bool selection, floating, mask_channel;
    ImageJobTraits traits;
    ApplyMode mode;
    // Tells the two work areas apart: the selection {1, 1, 4, 5} is 4 - 1 = 3 wide, the whole
    // image 8.
    std::uint32_t work_width;
  };
  ImageJobTraits whole, palette_whole, no_cropping, float_first;
  whole.whole_image = true;
  palette_whole.palette_images_whole = true;
  no_cropping.no_cropping = true;
  float_first.float_first = true;
  // The rows pin down which setting wins. A mask channel changes the mode only when nothing is
  // selected, no_cropping turns a plain selection into a whole image job but leaves a floating one
  // floating, and whole_image overrides even a floating selection.
  const Case cases[] = {
      {"nothing selected", false, false, false, {}, kApplyWholeImage, 8},
      {"nothing selected, mask channel", false, false, true, {}, kApplyThroughMaskChannel, 8},
      {"selection", true, false, false, {}, kApplySelectionRect, 3},
      {"selection, mask channel", true, false, true, {}, kApplySelectionRect, 3},
      {"floating", true, true, false, {}, kApplyFloating, 3},
      {"whole image on floating", true, true, true, whole, kApplyWholeImage, 8},
      {"palette whole on 24 bits", true, false, false, palette_whole, kApplySelectionRect, 3},
      {"no cropping, mask channel", true, false, true, no_cropping, kApplyWholeImage, 8},
      {"no cropping on floating", true, true, true, no_cropping, kApplyFloating, 3},
      {"float first", true, false, false, float_first, kApplyFloating, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = MakeDoc(8, 6);
    // The selection has to be in place before FloatSelection, which lifts what is selected at that
    // moment.
    if (c.selection) Select(*doc, {1, 1, 4, 5});
    if (c.floating) { ASSERT_EQ(doc->FloatSelection(), kOk); }
    if (c.mask_channel) doc->mask_channel = Mask(8, 6, 255);
    // The engine stays empty, as this test prepares and applies but never runs the work step.
    FakeKind fake;
    fake.traits = c.traits;
    auto record = PrepareImageJob(fake.Kind(), 33000, *doc, &view_);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->apply_mode, c.mode);
    EXPECT_EQ(record->work_width, c.work_width);
    EXPECT_TRUE(doc->IsBusy());
    // For a selection the engine reads a cut-out held in the record itself, not the document's
    // image.
    if (c.mode == kApplySelectionRect) { EXPECT_EQ(record->source, &record->source_copy); }
    // Here the record points at the document's own mask channel and not at a copy, so the channel
    // has to stay in place while the record is in use.
    if (c.mode == kApplyThroughMaskChannel) EXPECT_EQ(record->source_mask, &doc->mask_channel);
    // A whole image job cannot leave a piece floating: preparing puts it down first and takes the
    // undo state at that point, before the engine has run.
    if (c.floating && c.mode != kApplyFloating) {
      EXPECT_TRUE(record->undo_taken);
      EXPECT_FALSE(doc->floating);
    }
    ApplyImageJobResult(std::move(record));  // no result: only the busy flag drops
    EXPECT_FALSE(doc->IsBusy());
  }
}

// Counterpart of the 24 bit row in the table above: with the same selection and trait, the four
// bit image is taken whole where the 24 bit one keeps its selection rectangle.
TEST_F(ImageJobTest, PaletteImagesWholeTakesTheWholeFourBitImage) {
  auto doc = MakeDoc(8, 6, 4);
  Select(*doc, {1, 1, 4, 5});
  FakeKind fake;
  fake.traits.palette_images_whole = true;
  auto record = PrepareImageJob(fake.Kind(), 32830, *doc, &view_);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->apply_mode, kApplyWholeImage);
  ApplyImageJobResult(std::move(record));
}

TEST_F(ImageJobTest, BusyDocumentBeepsAndChangesNothing) {
  auto doc = MakeDoc(8, 6);
  // Stands in for another job already under way on this document.
  doc->job_running = true;
  FakeKind fake;
  EXPECT_FALSE(PrepareImageJob(fake.Kind(), 33000, *doc, &view_));
  // The busy check comes before asking, so no dialog opens for a command that cannot run.
  EXPECT_EQ(fake.asked, 0);
  EXPECT_EQ(messages_.beeps.size(), 1u);
  // The refused command must leave the flag alone, as it belongs to the job that is still running.
  EXPECT_TRUE(doc->job_running);
}

TEST_F(ImageJobTest, AskingEndsTheJobEarly) {
  struct Case {
    Status answer;
    std::size_t messages;
  };
  for (const Case c : {Case{kDoneByDialog, 0}, Case{kCancelled, 1}, Case{kOutOfMemory, 1}}) {
    SCOPED_TRACE(c.answer);
    // The message list lives as long as the fixture. Without clearing it, the third turn would
    // count 2 messages instead of 1.
    messages_.Clear();
    auto doc = MakeDoc(8, 6);
    Select(*doc, {1, 1, 4, 5});
    const HDIB before = doc->image;
    FakeKind fake;
    fake.answer = c.answer;
    fake.engine = [](ImageJobRecord&, EngineProgress&) -> Status {
      ADD_FAILURE() << "no worker may start";
      return kOk;
    };
    // Each answer gives the same result, because no record was made; the message count is what
    // separates a dialog that did the work itself from a cancel or a failure.
    EXPECT_EQ(RunHere(*doc, fake), kCancelled);
    EXPECT_EQ(messages_.messages.size(), c.messages);
    EXPECT_FALSE(doc->IsBusy());
    EXPECT_EQ(doc->image, before);
  }
}

TEST_F(ImageJobTest, BrowserChoosesTheCommandAndItsTraits) {
  auto doc = MakeDoc(8, 6);
  Select(*doc, {1, 1, 4, 5});
  // Built by hand instead of with FakeKind, because the traits here must depend on the command
  // number.
  ImageJobKind kind;
  std::vector<std::uint32_t> traits_of;
  kind.traits = [&](std::uint32_t command) {
    traits_of.push_back(command);
    ImageJobTraits t;
    t.browse_first = command == 33040;
    t.whole_image = command == 33041;
    return t;
  };
  int asked = 0;
  kind.ask = [&](ImageJobRecord& r) {
    // The first call is the browser, which swaps in another command. The second is that command's
    // own asking and leaves the choice as it is.
    if (asked++ == 0) {
      EXPECT_EQ(r.work_width, 3u);  // the preview is the selection rectangle
      r.chosen_command = 33041;
    }
    return kRunJob;
  };
  auto record = PrepareImageJob(kind, 33040, *doc, &view_);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->command_id, 33041u);
  // The traits are looked up again after the choice, so the work area follows the chosen command:
  // the preview was 3 wide, yet the job ends up taking the whole image.
  EXPECT_EQ(traits_of, (std::vector<std::uint32_t>{33040, 33041}));
  EXPECT_EQ(record->apply_mode, kApplyWholeImage);
  // Drops the busy flag; otherwise the next PrepareImageJob would be refused as busy and never
  // reach the cancelled browser.
  ApplyImageJobResult(std::move(record));

  // A cancelled browser ends silently.
  messages_.Clear();
  kind.ask = [](ImageJobRecord&) { return kCancelled; };
  EXPECT_FALSE(PrepareImageJob(kind, 33040, *doc, &view_));
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_FALSE(doc->IsBusy());
}

// The 4 by 4 selection has its centre at (2, 2). A result of 10 by 6 around that point runs from 2
// - 5 = -3 to 7 across and from 2 - 3 = -1 to 5 down, so a floating rectangle may reach outside
// the image.
TEST_F(ImageJobTest, FloatingResultIsRecentredOnTheSelection) {
  auto doc = MakeDoc(8, 6);
  Select(*doc, {0, 0, 4, 4});
  ASSERT_EQ(doc->FloatSelection(), kOk);
  FakeKind fake;
  fake.engine = [](ImageJobRecord& r, EngineProgress&) {
    CreateDIB(&r.result, 10, 6, 24, false, 1, 2, 3);
    return kOk;
  };
  EXPECT_EQ(RunHere(*doc, fake), kOk);
  EXPECT_EQ(doc->selection_rect, (DibRect{-3, -1, 7, 5}));
  EXPECT_EQ(LayoutOf(doc->floating_image).width, 10u);
  EXPECT_TRUE(doc->undo().parts & kUndoFloating);
}

TEST_F(ImageJobTest, SelectionResultIsCompositedThroughSelectionTimesMaskChannel) {
  auto doc = MakeDoc(8, 6);
  const HDIB before = doc->image;
  Select(*doc, {2, 1, 6, 5}, 255);
  // The mask channel lets half through on its left column, none on row 4.
  doc->mask_channel = Mask(8, 6, 255);
  {
    DibAccess m(doc->mask_channel);
    // The mask channel uses image coordinates, so column 2 is the left edge of the selection,
    // which starts at x = 2.
    for (std::uint32_t y = 0; y < 6; ++y) m.row(y)[2] = 128;
    // Runs after the column loop, so the pixel at (2, 4), where both meet, ends at 0.
    for (std::uint32_t x = 0; x < 8; ++x) m.row(4)[x] = 0;
  }
  FakeKind fake;
  fake.engine = Invert;
  EXPECT_EQ(RunHere(*doc, fake), kOk);
  const int old_inside = Pixel(before, 3, 2), old_half = Pixel(before, 2, 2);
  EXPECT_EQ(Pixel(doc->image, 3, 2), 255 - old_inside);
  // The selection is full here, so the weight is the mask channel's 128 of 255, and the division
  // cuts off the fraction. An old value of 100 gives (155 * 128 + 100 * 127) / 255 = 127.
  EXPECT_EQ(Pixel(doc->image, 2, 2), ((255 - old_half) * 128 + old_half * 127) / 255);
  EXPECT_EQ(Pixel(doc->image, 3, 4), Pixel(before, 3, 4));  // mask channel 0
  EXPECT_EQ(Pixel(doc->image, 0, 0), Pixel(before, 0, 0));  // outside the selection
  EXPECT_TRUE(doc->IsModified());
  // Undo gives back the rectangle.
  doc->OnEditUndo();
  EXPECT_EQ(doc->image, before);
}

TEST_F(ImageJobTest, SelectionWithoutMaskChannelMixesPartlySelectedPixels) {
  auto doc = MakeDoc(8, 6);
  const HDIB before = doc->image;
  Select(*doc, {0, 0, 8, 6}, 51);
  FakeKind fake;
  fake.engine = Invert;
  EXPECT_EQ(RunHere(*doc, fake), kOk);
  const int old = Pixel(before, 5, 3);
  // 51 is a fifth of 255, so the old value keeps a weight of 204. An old value of 100 gives (155 *
  // 51 + 100 * 204) / 255 = 111.
  EXPECT_EQ(Pixel(doc->image, 5, 3), ((255 - old) * 51 + old * 204) / 255);
}

TEST_F(ImageJobTest, WholeImageResultWithNewMaskUndoesBothAfterPutDown) {
  auto doc = MakeDoc(8, 6);
  const HDIB before = doc->image;
  const HDIB old_mask = Mask(8, 6, 200);
  doc->mask_channel = old_mask;
  Select(*doc, {1, 1, 4, 4});
  ASSERT_EQ(doc->FloatSelection(), kOk);
  FakeKind fake;
  // Forces the floating piece to be put down before the engine runs. The single undo below must
  // then step back over the put-down, the new image and the new mask together.
  fake.traits.whole_image = true;
  fake.engine = [](ImageJobRecord& r, EngineProgress& p) {
    Invert(r, p);
    // A uniform 9 cannot be confused with the old mask's 200, so one pixel shows which mask the
    // document holds.
    CreateDIB(&r.result_mask, 8, 6, 8, true, 9, 9, 9);
    return kOk;
  };
  EXPECT_EQ(RunHere(*doc, fake), kOk);
  EXPECT_NE(doc->image, before);
  EXPECT_EQ(Pixel(doc->mask_channel, 0, 0), 9);
  doc->OnEditUndo();
  EXPECT_EQ(doc->image, before);
  ASSERT_TRUE(doc->mask_channel);
  EXPECT_EQ(doc->mask_channel, old_mask);
  EXPECT_TRUE(doc->floating);
}

TEST_F(ImageJobTest, ThroughMaskChannelAndNoCroppingDropsSelection) {
  auto doc = MakeDoc(8, 6);
  const HDIB before = doc->image;
  doc->mask_channel = Mask(8, 6, 0);
  {
    DibAccess m(doc->mask_channel);
    // The only pixel the mask lets through, so the inverted result may show at (0, 0) and nowhere
    // else.
    m.row(0)[0] = 255;
  }
  FakeKind fake;
  fake.engine = Invert;
  EXPECT_EQ(RunHere(*doc, fake), kOk);
  EXPECT_EQ(Pixel(doc->image, 0, 0), 255 - Pixel(before, 0, 0));
  EXPECT_EQ(Pixel(doc->image, 1, 0), Pixel(before, 1, 0));

  auto second = MakeDoc(8, 6);
  Select(*second, {1, 1, 4, 4});
  second->mask_channel = Mask(8, 6, 0);
  fake.traits.no_cropping = true;
  // With both traits set, the mask channel and the selection are gone afterwards, even though the
  // result has the same size as the document.
  fake.traits.always_whole = true;
  EXPECT_EQ(RunHere(*second, fake), kOk);
  EXPECT_FALSE(second->mask_channel);
  EXPECT_TRUE(IsEmptyRect(second->selection_rect));
}

// Crop, resize and canvas size give a new picture and drop the selection,
// which would name another part of it: undo brings back the picture and
// the selection the user had, its rectangle and its mask (partly
// selected pixels included), as it was before the command.
TEST_F(ImageJobTest, UndoOfAResizingCommandBringsTheSelectionBack) {
  struct Case {
    const char* name;
    bool whole_image;             // as the image menu's table gives them
    std::uint32_t width, height;  // of the result
  };
  // Resize is the one without whole_image, so the cases also show that no_cropping alone is enough
  // to take the whole picture despite a selection.
  const Case cases[] = {{"crop", true, 5, 3}, {"resize", false, 12, 9}, {"canvas size", true, 10, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = MakeDoc(8, 6);
    const HDIB before = doc->image;
    Select(*doc, {1, 2, 6, 5}, 180);
    {
      DibAccess m(doc->selection_mask);
      // One pixel differs from the rest, so an undo that merely refilled the mask with 180 would
      // be caught. Mask coordinates count from the rectangle's corner: (2, 1) here is (3, 3) in
      // the image.
      m.row(1)[2] = 40;
    }
    const HDIB mask_before = doc->selection_mask;
    FakeKind fake;
    fake.traits.whole_image = c.whole_image;
    fake.traits.no_cropping = true;
    fake.engine = [&c](ImageJobRecord& r, EngineProgress&) {
      CreateDIB(&r.result, c.width, c.height, 24, false, 7, 8, 9);
      return kOk;
    };
    ASSERT_EQ(RunHere(*doc, fake), kOk);
    ASSERT_EQ(doc->width, c.width);
    // Proves the selection was really dropped; without this the checks after the undo could pass
    // on a selection that had never gone away.
    ASSERT_TRUE(IsEmptyRect(doc->selection_rect));
    doc->OnEditUndo();
    EXPECT_EQ(doc->image, before);
    EXPECT_EQ(doc->width, 8u);
    EXPECT_EQ(doc->selection_rect.left, 1);
    EXPECT_EQ(doc->selection_rect.top, 2);
    EXPECT_EQ(doc->selection_rect.right, 6);
    EXPECT_EQ(doc->selection_rect.bottom, 5);
    ASSERT_TRUE(doc->selection_mask);
    EXPECT_EQ(doc->selection_mask, mask_before);
    EXPECT_EQ(Pixel(doc->selection_mask, 2, 1), 40);
    EXPECT_EQ(Pixel(doc->selection_mask, 0, 0), 180);
  }
}

TEST_F(ImageJobTest, ResizedResultFitsTheView) {
  auto doc = MakeDoc(8, 6);
  FakeKind fake;
  fake.engine = [](ImageJobRecord& r, EngineProgress&) {
    CreateDIB(&r.result, 6, 8, 24, false, 0, 0, 0);
    return kOk;
  };
  view_.fit_redraws = true;
  EXPECT_EQ(RunHere(*doc, fake), kOk);
  EXPECT_EQ(view_.content, (std::pair<std::uint32_t, std::uint32_t>{6, 8}));
  EXPECT_EQ(view_.fits, 1);
  EXPECT_EQ(view_.other_updates, 1);
}

TEST_F(ImageJobTest, EngineFailureReportsAndKeepsTheDocument) {
  auto doc = MakeDoc(8, 6);
  Select(*doc, {1, 1, 4, 4});
  const HDIB before = doc->image;
  FakeKind fake;
  fake.engine = [](ImageJobRecord& r, EngineProgress&) {
    // The status decides, not the presence of a result: this block must be thrown away and must
    // not reach the document.
    CreateDIB(&r.result, 3, 3, 24, false, 0, 0, 0);  // left behind by a faulty engine
    return kOutOfMemory;
  };
  EXPECT_EQ(RunHere(*doc, fake), kOutOfMemory);
  EXPECT_EQ(doc->image, before);
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_FALSE(doc->IsBusy());
  // A failed job on a plain selection leaves no undo step, since nothing in the document changed.
  EXPECT_FALSE(doc->undo().valid);
}

TEST_F(ImageJobTest, PuttingDownWhollyOutsideRemovesTheSelection) {
  auto doc = MakeDoc(8, 6);
  const HDIB before = doc->image;
  Select(*doc, {1, 1, 4, 4});
  ASSERT_EQ(doc->FloatSelection(), kOk);
  // Refused because a piece is already floating.
  EXPECT_EQ(doc->FloatSelection(), kBadArgument);
  // Moves the piece as dragging would, keeping its 3 by 3 size but clear of the 8 by 6 image.
  doc->selection_rect = {20, 20, 23, 23};
  EXPECT_EQ(doc->DefloatSelection(true), kOk);
  EXPECT_FALSE(doc->floating);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_EQ(doc->image, before);
  // Refused because nothing floats any more.
  EXPECT_EQ(doc->DefloatSelection(true), kBadArgument);
}

TEST_F(ImageJobTest, PuttingDownHalfOutsideCropsToTheImage) {
  auto doc = MakeDoc(8, 6);
  Select(*doc, {0, 0, 4, 4});
  ASSERT_EQ(doc->FloatSelection(), kOk);
  doc->selection_rect = {6, 4, 10, 8};
  EXPECT_EQ(doc->DefloatSelection(false), kOk);
  // The piece covers {6, 4, 10, 8} and the image ends at 8 and 6, so a 2 by 2 corner is left. The
  // mask must shrink along with the rectangle.
  EXPECT_EQ(doc->selection_rect, (DibRect{6, 4, 8, 6}));
  EXPECT_EQ(LayoutOf(doc->selection_mask).width, 2u);
}

// Calls queued for the UI thread, drained by the test.
class QueueSink : public UiCallSink {
 public:
  // Called from worker threads while the test thread drains, hence the lock.
  void Post(std::function<void()> call) override {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // Runs the queued calls until `done` holds (or a few seconds pass).
  bool DrainUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before each pass, so nothing is run if it already holds. Queued
    // calls run on the test's thread, which plays the UI thread; a timeout returns false.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::deque<std::function<void()>> now;
      {
        std::lock_guard lock(mutex_);
        // Takes the whole queue under the lock and runs it after letting go. A call that posts
        // again would otherwise lock the same mutex twice; what it posts waits for the next pass.
        now.swap(calls_);
      }
      for (auto& call : now) call();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

// An engine that reports rows until it is cancelled.
Status UntilCancelled(ImageJobRecord& r, EngineProgress& p) {
  SetProgressText(&p, "working");
  for (int row = 0;; ++row) {
    // The value cycles from 0 to 99 and the loop has no other way out, so a job using this engine
    // must be cancelled or its thread never ends.
    if (ProgressStep(&p, row % 100)) return kCancelled;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// A document, its image before the job, and a runner whose UI calls the
// test drains.
class ThreadedJobTest : public ImageJobTest {
 protected:
  void Start(std::function<Status(ImageJobRecord&, EngineProgress&)> engine) {
    // Must be set before the command starts, as the worker may call the engine at once.
    fake_.engine = std::move(engine);
    runner_.RunImageCommand(fake_.Kind(), 33000, *doc_, &view_);
  }
  std::unique_ptr<CQRXDoc> doc_ = MakeDoc(8, 6);
  // Initialised from doc_, which therefore has to be declared first.
  const HDIB before_ = doc_->image;
  QueueSink sink_;
  // Declared after sink_, so the sink exists before the runner that uses it and is destroyed after
  // it.
  ImageJobRunner runner_{sink_};
  FakeKind fake_;
};

TEST_F(ThreadedJobTest, JobCancelledFromAnotherThreadEndsWithHundred) {
  auto& doc = doc_;
  auto& sink = sink_;
  auto& runner = runner_;
  const HDIB& before = before_;
  Start(UntilCancelled);
  // The flag is up as soon as the command returns, before any queued call has been drained.
  EXPECT_TRUE(doc->IsBusy());
  // Waiting for several reports makes sure the engine is in its loop, so the cancel below hits
  // running work and not a job yet to start.
  ASSERT_TRUE(sink.DrainUntil([&] { return view_.percents.size() > 3; }));
  EXPECT_EQ(view_.texts, std::vector<std::string>{"working"});
  std::thread([&] { runner.Cancel(*doc); }).join();
  // Cancelling only asks the worker to stop; the document is released once the queued end of the
  // job has been drained here.
  ASSERT_TRUE(sink.DrainUntil([&] { return !doc->IsBusy(); }));
  EXPECT_FALSE(runner.Running(*doc));
  EXPECT_EQ(doc->image, before);
  ASSERT_EQ(messages_.messages.size(), 1u);  // the status of 100 reported
  EXPECT_EQ(doc->job_percentage, -1);
}

TEST_F(ThreadedJobTest, ClosingCancelsJoinsAndDropsLateCalls) {
  auto& doc = doc_;
  auto& sink = sink_;
  auto& runner = runner_;
  Start(UntilCancelled);
  runner.CancelAndJoin(*doc);
  // Checked before any draining: closing drops the busy flag itself and does not wait for the
  // queued done call.
  EXPECT_FALSE(doc->IsBusy());
  doc.reset();  // the late done call must not reach the closed document
  bool drained = false;
  // std::exchange returns false the first time and true the next, which gives exactly one pass
  // over whatever the worker left in the queue.
  sink.DrainUntil([&] { return std::exchange(drained, true); });
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ThreadedJobTest, FinishedJobOnAThreadPutsTheResultBack) {
  Start(Invert);
  ASSERT_TRUE(sink_.DrainUntil([&] { return !doc_->IsBusy(); }));
  // With no selection and no mask channel the whole image is replaced, so any pixel shows the
  // inversion.
  EXPECT_EQ(Pixel(doc_->image, 2, 2), 255 - Pixel(before_, 2, 2));
}

TEST_F(ImageJobTest, PriorityIsHeldToItsRange) {
  struct Case {
    const char* stored;
    int priority;
  };
  // Stored values are clamped to -2 through 2: -9 becomes -2 and 7 becomes 2. The missing entry
  // has to come first, because later turns write to the same profile.
  for (const Case c : {Case{nullptr, 0}, Case{"-1", -1}, Case{"-9", -2}, Case{"7", 2}}) {
    if (c.stored) profile_.WriteInt("General", "ImageProcessingPriority", std::atoi(c.stored));
    EXPECT_EQ(ImageProcessingPriority(profile_), c.priority) << (c.stored ? c.stored : "missing");
  }
}

}  // namespace
}  // namespace imageeditor
