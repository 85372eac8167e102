/*
 * Runs the colour commands as image jobs without any real adjustment, reduction or palette file
 * dialog, and checks when they are enabled, which settings they use and what they leave in the
 * document. The fixture installs callbacks that answer for the dialogs, so values come from the
 * profile, which a test writes before it starts a command. A job is prepared from the document,
 * worked on, then applied, here one after the other in a single thread. Results are mostly
 * compared with a direct call of the engine function on the image held from before.
 */
#include "imageeditor/tools/colour_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/palette_files.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/tests/qrx_doc_fixture.h"
#include "platform/atomic_file.h"

namespace imageeditor {
namespace {

using testing::QuietProgress;

class ColourCommandsTest : public testing::QrxDocTest {
 protected:
  // The callbacks only accept or refuse and write no settings, so a command runs with whatever the
  // profile holds.
  ColourCommandsTest() {
    ColourCommandDialogs d;
    d.adjustment = [this](ImageJobRecord&) { return adjust_answer_; };
    d.reduction = [](ImageJobRecord&) { return true; };
    d.palette_load = [](ImageJobRecord&) { return true; };
    // An empty path plays the part of a user who cancels the save dialog.
    d.palette_save = [this](ImageJobRecord&, std::string* path) {
      if (save_path_.empty()) return false;
      *path = save_path_;
      return true;
    };
    SetColourCommandDialogs(d);
  }
  // Two of the callbacks capture this fixture, so they must be taken out again before it is gone.
  ~ColourCommandsTest() override { SetColourCommandDialogs({}); }
  // Runs a colour command through the job machinery in this thread.
  Status Run(CQRXDoc& doc, std::uint32_t id) {
    // A null record means the command ended while it was being prepared. The caller sees
    // kCancelled then, the same status that applying a job may return, so tests that care also
    // look at the image or the messages.
    auto record = PrepareImageJob(ColourCommandKind(), id, doc, nullptr);
    if (!record) return kCancelled;
    RunImageJobWork(ColourCommandKind(), *record, progress_);
    return ApplyImageJobResult(std::move(record));
  }
  // Walks the whole command range in ascending order, so a result can be compared with a sorted
  // list and holds an id at most once.
  std::vector<std::uint32_t> Enabled(const CQRXDoc& doc) {
    std::vector<std::uint32_t> on;
    for (std::uint32_t id = kFirstColourCommand; id <= kLastColourCommand; ++id)
      if (UpdateColorCommandUI(&doc, id)) on.push_back(id);
    return on;
  }
  bool adjust_answer_ = true;
  std::string save_path_;
  QuietProgress progress_;
};

TEST_F(ColourCommandsTest, EnablingFollowsTheDepthAndMaskEditing) {
  auto one = MakeDoc(8, 8, 1);
  one->grey = false;
  // The full list is compared here, so a command newly enabled for 1-bit images makes this fail.
  // The later checks name only selected ids and count them as 0 or 1.
  EXPECT_EQ(Enabled(*one), (std::vector<std::uint32_t>{32829, 32830, 32833, 32854, 32855, 32856}));
  auto colour = MakeDoc(8, 8, 24);
  const auto on = Enabled(*colour);
  for (std::uint32_t id : {32833u, 32835u, 32854u, 32855u, 32856u})
    EXPECT_EQ(std::count(on.begin(), on.end(), id), 0) << id;
  for (std::uint32_t id : {32851u, 32852u, 32853u, 32839u})
    EXPECT_EQ(std::count(on.begin(), on.end(), id), 1) << id;
  auto palette = MakeDoc(8, 8, 8);
  // Mask editing turns off commands such as loading a palette (32834) and counting colours
  // (32836), while saving the palette (32835) and brightness (32839) stay available.
  palette->mask_editing = true;
  const auto masked = Enabled(*palette);
  for (std::uint32_t id : {32833u, 32834u, 32836u, 32848u, 32856u})
    EXPECT_EQ(std::count(masked.begin(), masked.end(), id), 0) << id;
  for (std::uint32_t id : {32835u, 32839u, 32829u, 32830u, 32845u})
    EXPECT_EQ(std::count(masked.begin(), masked.end(), id), 1) << id;
  for (std::uint32_t id : {32837u, 32838u, 32840u, 32846u}) EXPECT_FALSE(UpdateColorCommandUI(colour.get(), id));
  EXPECT_FALSE(UpdateColorCommandUI(nullptr, 32830));
  // Without its dialog a command stays disabled.
  SetColourCommandDialogs({});
  // Only the command that needs the missing callback goes off; 32830 asks nothing and stays
  // enabled.
  EXPECT_FALSE(UpdateColorCommandUI(colour.get(), 32839));
  EXPECT_TRUE(UpdateColorCommandUI(colour.get(), 32830));
}

// One trait applies to every image, the other only to images with a palette. Brightness can be
// limited to a part of a true-colour image, but on a palette image it works on the whole.
// Conversion to grey (32829) and loading a palette (32834) take the whole image in any case.
TEST_F(ColourCommandsTest, TraitsTellWhenTheWholeImageIsWorkedOn) {
  EXPECT_TRUE(ColourCommandTraits(32839).palette_images_whole);
  EXPECT_FALSE(ColourCommandTraits(32839).always_whole);
  EXPECT_TRUE(ColourCommandTraits(32829).always_whole);
  EXPECT_TRUE(ColourCommandTraits(32834).always_whole);
  EXPECT_TRUE(ColourCommandTraits(32834).palette_images_whole);
  // Saving a palette leaves the image as it is, so neither trait is set.
  EXPECT_FALSE(ColourCommandTraits(32835).always_whole || ColourCommandTraits(32835).palette_images_whole);
}

// Brightness and contrast share command 32839 but are separate engine passes, mode 2 and mode 3.
// With 30 and 0 the result must equal mode 2 alone; with 0 and 20, mode 3 alone.
TEST_F(ColourCommandsTest, BrightnessAndContrastRunOnlyThePassesThatChangeSomething) {
  struct Case {
    int brightness, contrast;
    int first_mode;  // the engine pass expected alone (0: nothing runs)
  };
  for (const Case c : {Case{30, 0, 2}, Case{0, 20, 3}, Case{0, 0, 0}}) {
    auto doc = MakeDoc(6, 4);
    const HDIB before = doc->image;
    profile_.WriteInt("Adjust", "Brightness", c.brightness);
    profile_.WriteInt("Adjust", "Contrast", c.contrast);
    const Status s = Run(*doc, 32839);
    if (c.first_mode == 0) {
      // With both values at zero the command counts as cancelled and the image stays equal to the
      // one before.
      EXPECT_EQ(s, kCancelled);
      EXPECT_EQ(doc->image, before);
      continue;
    }
    EXPECT_EQ(s, kOk);
    HDIB expected;
    ASSERT_EQ(ApplyDIBToneCurve(nullptr, before, &expected,
                                c.first_mode == 2 ? c.brightness : c.contrast, c.first_mode),
              kOk);
    EXPECT_EQ(doc->image, expected) << c.brightness << " " << c.contrast;
  }
  adjust_answer_ = false;  // Cancel
  auto doc = MakeDoc(6, 4);
  EXPECT_EQ(Run(*doc, 32839), kCancelled);
}

TEST_F(ColourCommandsTest, AJobWorksWithTheSettingsItWasStartedWith) {
  // The worker runs after the UI thread has gone on; a setting written
  // meanwhile (another document's dialog, the preferences) belongs to the
  // next job, not to this one.
  const std::string palette = (folder_ / "grey.pal").string();
  auto grey = MakeDoc(4, 4, 8, true);
  ASSERT_EQ(SavePaletteText(palette, grey->image), kOk);
  // The palette file is needed by the last case alone; the other commands do not load it.
  profile_.WriteString("General", "PalLoadFileName", palette);
  struct Case {
    std::uint32_t id;
    // The first function writes the settings before the job is prepared, the second overwrites
    // them before the work runs.
    std::function<void(platform::Profile&)> started, changed;
    Status status;
    // The image the started settings give, when the case compares one.
    std::function<Status(const HDIB&, HDIB*)> direct;
  };
  const Case cases[] = {
      {32839,
       [](platform::Profile& p) { p.WriteInt("Adjust", "Brightness", 30); },
       [](platform::Profile& p) { p.WriteInt("Adjust", "Brightness", 80); }, kOk,
       [](const HDIB& s, HDIB* o) { return ApplyDIBToneCurve(nullptr, s, o, 30, 2); }},
      {32844,
       [](platform::Profile& p) { p.WriteString("Adjust", "Gamma", "1.50"); },
       [](platform::Profile& p) { p.WriteString("Adjust", "Gamma", "3.00"); }, kOk,
       [](const HDIB& s, HDIB* o) { return AdjustDIBGamma(nullptr, s, o, 1.5f); }},
      // Nearest colour works on a true-colour image; keeping the indices
      // would fail there.
      {32834,
       [](platform::Profile& p) { p.WriteInt("General", "PalLoadMethod", 0); },
       [](platform::Profile& p) { p.WriteInt("General", "PalLoadMethod", 2); }, kOk, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Contrast is held at zero so the brightness case runs its mode 2 pass alone and can be
    // compared with a single tone curve.
    profile_.WriteInt("Adjust", "Contrast", 0);
    c.started(profile_);
    auto doc = MakeDoc(6, 4);
    const HDIB before = doc->image;
    auto record = PrepareImageJob(ColourCommandKind(), c.id, *doc, nullptr);
    ASSERT_TRUE(record);
    // The record must already carry its settings here. Had the work read the profile again,
    // brightness would come out at 80 instead of 30 and gamma at 3.00 instead of 1.50.
    c.changed(profile_);
    RunImageJobWork(ColourCommandKind(), *record, progress_);
    EXPECT_EQ(ApplyImageJobResult(std::move(record)), c.status);
    // The palette case is judged by its status: with method 2 picked up late it would fail on this
    // 24-bit image instead of ending as kOk.
    if (!c.direct) continue;
    HDIB expected;
    ASSERT_EQ(c.direct(before, &expected), kOk);
    EXPECT_EQ(doc->image, expected);
  }
}

// Colorize, hue/saturation/lightness and RGB recolour a grey picture
// through its colour table, which cannot be put back through a selection
// or the mask channel: with either they work on the whole picture, as on a
// palette picture. In a selection the new table was lost in the compositing
// into the picture kept with its grey table, so the command ended as done,
// the picture modified and nothing changed. Brightness still maps the grey
// levels of the selection only.
TEST_F(ColourCommandsTest, TableRecolouringOfAGreyPictureWorksOnTheWholePicture) {
  // The values differ from zero so that each command visibly changes the picture, and they match
  // the arguments of the direct engine calls below.
  profile_.WriteInt("Adjust", "ColorizeHue", 100);
  profile_.WriteInt("Adjust", "ColorizeSaturation", 120);
  profile_.WriteInt("Adjust", "Hue", 10);
  profile_.WriteInt("Adjust", "Saturation", 30);
  profile_.WriteInt("Adjust", "Luminance", 5);
  profile_.WriteInt("Adjust", "Red", 30);
  profile_.WriteInt("Adjust", "Green", -20);
  profile_.WriteInt("Adjust", "Blue", 10);
  profile_.WriteInt("Adjust", "Brightness", 20);
  const struct {
    std::uint32_t id;
    std::function<Status(const HDIB&, HDIB*)> whole;
  } cases[] = {
      {32828, [](const HDIB& s, HDIB* r) { return ColorizeDIB(nullptr, s, r, 100, 120); }},
      {32842, [](const HDIB& s, HDIB* r) { return AdjustDIBHSL(nullptr, s, r, 10, 30, 5); }},
      {32843, [](const HDIB& s, HDIB* r) { return AdjustDIBRGB(nullptr, s, r, 30, -20, 10); }},
  };
  for (const auto& c : cases)
    for (const bool through_mask : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.id << (through_mask ? " through the mask channel" : " in a selection"));
      auto doc = MakeDoc(9, 7, 8, true);
      if (through_mask) {
        // The mask channel covers the whole image, with its two left columns closed. A command
        // that respected it would leave those columns as they were and miss the expected image.
        doc->mask_channel = Mask(9, 7, 255);
        DibAccess m(doc->mask_channel);
        for (std::uint32_t y = 0; y < 7; ++y) m.row(y)[0] = m.row(y)[1] = 0;
      } else {
        // The selection mask has the size of its rectangle: 9 - 4 = 5 wide and 7 - 1 = 6 high.
        doc->selection_rect = {4, 1, 9, 7};
        doc->selection_mask = Mask(5, 6, 255);
      }
      doc->UpdateImageState();
      const HDIB before = doc->image;
      HDIB expected;
      // The expected picture comes from the engine run on the full image, with neither selection
      // nor mask involved.
      ASSERT_EQ(c.whole(before, &expected), kOk);
      ASSERT_EQ(Run(*doc, c.id), kOk);
      EXPECT_EQ(doc->image, expected);
      // The new table holds colours, so the document no longer counts as grey. Undo has to restore
      // that flag together with the image.
      EXPECT_FALSE(doc->grey);
      doc->OnEditUndo();
      EXPECT_EQ(doc->image, before);
      EXPECT_TRUE(doc->grey);
    }
  auto doc = MakeDoc(9, 7, 8, true);
  doc->selection_rect = {4, 1, 9, 7};
  doc->selection_mask = Mask(5, 6, 255);
  const HDIB before = doc->image;
  ASSERT_EQ(Run(*doc, 32839), kOk);
  // The selection starts at x = 4, so column 3 lies just outside it and must keep its value while
  // column 4 changes.
  EXPECT_EQ(Pixel(doc->image, 3, 3), Pixel(before, 3, 3));
  EXPECT_NE(Pixel(doc->image, 4, 3), Pixel(before, 4, 3));
}

// Conversion to grey takes a 24-bit image down to 8 bits and sets the grey flag; command 32856
// takes a 1-bit image up to 24. The document's own fields must follow the new image.
TEST_F(ColourCommandsTest, GreyScaleAndTheIncreasesChangeTheImage) {
  auto doc = MakeDoc(6, 4);
  EXPECT_EQ(Run(*doc, 32829), kOk);
  EXPECT_EQ(doc->bits, 8u);
  EXPECT_TRUE(doc->grey);
  EXPECT_EQ(progress_.texts.back(), "色調を補正しています");
  auto one = MakeDoc(6, 4, 1);
  EXPECT_EQ(Run(*one, 32856), kOk);
  EXPECT_EQ(one->bits, 24u);
}

// OK in the palette editor with nothing edited must not mark the document modified, and it must
// not stay busy after the job is dropped.
TEST_F(ColourCommandsTest, PaletteEditWithoutAChangeCountsAsCancelledAndCountShowsAMessage) {
  auto doc = MakeDoc(6, 4, 8);
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(Run(*doc, 32833), kCancelled);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->IsBusy());
  messages_.Clear();
  // The count shows in its own box; the job then ends as cancelled.
  EXPECT_EQ(Run(*doc, 32836), kCancelled);
  ASSERT_GE(messages_.messages.size(), 1u);
  // The number of colours follows this text, so only the start of the message is compared.
  EXPECT_EQ(messages_.messages[0].text.rfind("この画像で使用されている色数: ", 0), 0u);
  EXPECT_EQ(messages_.messages[0].style & platform::kMbIconMask, platform::kMbIconInformation);
}

TEST_F(ColourCommandsTest, KeepingTheIndicesOfAPaletteOnATrueColourImageFails) {
  const std::string path = (folder_ / "grey.pal").string();
  auto grey = MakeDoc(4, 4, 8, true);
  ASSERT_EQ(SavePaletteText(path, grey->image), kOk);
  profile_.WriteString("General", "PalLoadFileName", path);
  // Method 2 keeps the pixel indices and only swaps the table. A 24-bit image has no indices to
  // keep, so the job ends with status code 601.
  profile_.WriteInt("General", "PalLoadMethod", 2);
  auto doc = MakeDoc(6, 4);
  EXPECT_EQ(StatusCodeOf(Run(*doc, 32834)), 601);
  // Nearest colour onto a palette image keeps it a 256-colour image.
  profile_.WriteInt("General", "PalLoadMethod", 0);
  // The same file with method 0 maps pixels to the nearest entry, which suits an image that has a
  // palette already.
  auto palette = MakeDoc(6, 4, 8);
  EXPECT_EQ(Run(*palette, 32834), kOk);
  EXPECT_EQ(palette->bits, 8u);
}

// The file is written by the time the command returns, although the status is kCancelled. Success
// therefore shows in the file and in the absence of messages, not in the status.
TEST_F(ColourCommandsTest, PaletteSaveWritesTheChosenFormatWhileAsking) {
  auto doc = MakeDoc(4, 4, 8);
  save_path_ = (folder_ / "saved.pal").string();
  profile_.WriteInt("General", "PalSaveType", 2);
  EXPECT_EQ(Run(*doc, 32835), kCancelled);  // done while asking: no job
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(save_path_, &bytes));
  // Save type 2 gives a RIFF file, recognised by its first four bytes.
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_TRUE(messages_.messages.empty());
  // The choice's folder is remembered for the next dialog.
  StorePaletteLoadChoice(profile_, {"/some/folder/x.pal", 1, 2});
  // The folder is the stored file name up to and including its last slash; the last value of the
  // choice becomes the load method.
  EXPECT_EQ(PaletteDirectory(profile_), "/some/folder/");
  EXPECT_EQ(profile_.GetInt("General", "PalLoadMethod", 0), 2);
  EXPECT_EQ(profile_.GetString("General", "PalLoadFileName", ""), "/some/folder/x.pal");
}

}  // namespace
}  // namespace imageeditor
