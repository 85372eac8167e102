/*
 * Drives a document through its command handler and checks what the selection, mask channel and
 * mask editing commands leave in it. A test builds a document with the fixture, often sets the
 * selection or mask fields directly, issues commands, then reads the fields, the profile and the
 * recorded messages and beeps. Replies, dialog scripts and fake services have to be in place
 * before the command that needs them, because the command runs to its end inside the call. Where
 * undo is checked, one undo has to bring back the whole state from before the command.
 */
#include "imageeditor/formats/format_library.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/tests/qrx_doc_fixture.h"
#include "platform/atomic_file.h"
#include "ui/command_dialog.h"

namespace imageeditor {
namespace {

using QrxSelectionTest = testing::QrxDocTest;

// Compared in full with the message text, so the half-width kana and the two spaces after the full
// stop count.
constexpr const char* kReplaceQuestion =
    "既にﾏｽｸ ﾁｬﾝﾈﾙがあります。  現在のﾏｽｸを新しいﾏｽｸに置き換えますか?";

// A mask whose pixel at (x, y) is x + 10 y.
HDIB NumberedMask(std::uint32_t w, std::uint32_t h) {
  HDIB mask;
  CreateDIB(&mask, w, h, 8, true, 0, 0, 0);
  DibAccess a(mask);
  // The cast keeps the low eight bits, so large masks wrap: pixel (29, 29) of a 30 by 30 mask is
  // 319 - 256 = 63. Past ten columns values also repeat, as (10, 0) and (0, 1) both hold 10, so
  // pick test pixels with that in mind.
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) a.row(y)[x] = static_cast<std::uint8_t>(x + 10 * y);
  return mask;
}

TEST_F(QrxSelectionTest, SelectAllCoversTheImage) {
  auto doc = MakeDoc(100, 50);
  doc->OnCommand(kCmdSelectAll);
  // Right and bottom edges are exclusive: 100 by 50 ends at pixel (99, 49), and (100, 0) reads 0
  // because it lies outside the selection.
  EXPECT_EQ(doc->selection_rect, (DibRect{0, 0, 100, 50}));
  EXPECT_EQ(doc->GetSelectionMaskAt(0, 0), 255);
  EXPECT_EQ(doc->GetSelectionMaskAt(99, 49), 255);
  EXPECT_EQ(doc->GetSelectionMaskAt(100, 0), 0);
  doc->OnCommand(kCmdSelectNone);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_FALSE(doc->selection_mask);
  // Select None takes its own snapshot, so one undo returns to the full selection and not to the
  // state before Select All.
  doc->OnCommand(kCmdEditUndo);
  EXPECT_EQ(doc->selection_rect, (DibRect{0, 0, 100, 50}));
}

// The transparent colour takes the colour and tolerance the user gives in
// its dialog out of the selection, and keeps both for the next time.
TEST_F(QrxSelectionTest, TransparentColourUsesAndKeepsTheColourAndToleranceGiven) {
  auto doc = MakeDoc(20, 20);
  doc->OnCommand(kCmdSelectAll);
  // Starts at a value the dialog script does not give, so a service that is not called fails the
  // check on 17.
  int tolerance_used = -1;
  app_.services.remove_colour_from_selection = [&](CQRXDoc&, std::uint8_t, std::uint8_t, std::uint8_t,
                                                    int tolerance, int) {
    tolerance_used = tolerance;
    return kOk;
  };
  // The script fills in the dialog's fields as a user would and returns 1, the accepted result.
  // The cast to a reference throws if the command opens some other dialog, so the wrong dialog
  // cannot pass unnoticed.
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    auto& asked = dynamic_cast<CTransparentColorDlg&>(dialog);
    asked.colour = 2;
    asked.tolerance = 17;
    return 1;
  });
  doc->OnCommand(kCmdSelectTransparent);
  // The runner is set through a free function and not on the fixture, so it is taken out here
  // before later tests open dialogs of their own.
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(tolerance_used, 17);
  // The fallback of 0 differs from both expected numbers, so these two checks pass only if the
  // command stored the values.
  EXPECT_EQ(profile_.GetInt("Selections", "SelectionTransTolerance", 0), 17);
  EXPECT_EQ(profile_.GetInt("Selections", "SelectionTransColor", 0), 2);
}

// A position in the image is turned into a mask position by taking off the selection's corner: (9,
// 7) becomes (4, 2), which holds 4 + 20 = 24. Reading the rows from the bottom would give 4 there
// and 20 at (5, 5). The pixel (4, 5) is one column left of the rectangle and counts as unselected.
TEST_F(QrxSelectionTest, MaskValuesAreReadFromTheTop) {
  auto doc = MakeDoc(20, 20);
  doc->selection_rect = {5, 5, 10, 8};
  doc->selection_mask = NumberedMask(5, 3);
  EXPECT_EQ(doc->GetSelectionMaskAt(5, 5), 0);
  EXPECT_EQ(doc->GetSelectionMaskAt(9, 7), 24);
  EXPECT_EQ(doc->GetSelectionMaskAt(4, 5), 0);
}

TEST_F(QrxSelectionTest, ClippingCropsAFixedSelection) {
  auto doc = MakeDoc(40, 40);
  // Ten columns and ten rows hang off the left and top, while the right and bottom edges already
  // lie inside the image. The mask has to shrink with the rectangle, from 30 by 30 to 20 by 20,
  // and lose its first rows and columns; dropping the last ones instead would leave 0 at the
  // corner, not 110.
  doc->selection_rect = {-10, -10, 20, 20};
  doc->selection_mask = NumberedMask(30, 30);
  ASSERT_EQ(doc->ClipSelectionToImage(), kOk);
  EXPECT_EQ(doc->selection_rect, (DibRect{0, 0, 20, 20}));
  EXPECT_EQ(LayoutOf(doc->selection_mask).width, 20u);
  EXPECT_EQ(LayoutOf(doc->selection_mask).height, 20u);
  EXPECT_EQ(doc->GetSelectionMaskAt(0, 0), 10 + 10 * 10);  // old mask pixel (10, 10)
  EXPECT_TRUE(doc->selection_changed);
  // Wholly outside: gone.
  doc->selection_rect = {50, 50, 60, 60};
  doc->selection_mask = Mask(10, 10, 255);
  doc->ClipSelectionToImage();
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_FALSE(doc->selection_mask);
}

// A floating selection holds lifted pixels, so clipping treats it differently from a fixed one:
// while it still overlaps the image it is neither cropped nor asked about, and once it is wholly
// outside it is dropped only after a Yes.
TEST_F(QrxSelectionTest, FloatingSelectionOffTheImageGoesOnlyWhenTheUserSays) {
  auto doc = MakeDoc(40, 40);
  doc->selection_rect = {30, 30, 50, 50};  // overlapping: left as it is
  doc->selection_mask = Mask(20, 20, 255);
  doc->floating = true;
  doc->floating_image = Mask(20, 20, 1);
  doc->ClipSelectionToImage();
  EXPECT_EQ(doc->selection_rect, (DibRect{30, 30, 50, 50}));
  EXPECT_TRUE(messages_.messages.empty());
  doc->selection_rect = {60, 60, 80, 80};
  // A No leaves the selection floating off the image, so the next call asks again and takes the
  // next queued reply. The Yes then clears the flag, the lifted image and the rectangle together.
  messages_.QueueReply(platform::kIdNo);
  doc->ClipSelectionToImage();
  EXPECT_TRUE(doc->floating);
  messages_.QueueReply(platform::kIdYes);
  doc->ClipSelectionToImage();
  EXPECT_FALSE(doc->floating);
  EXPECT_FALSE(doc->floating_image);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
}

// Floating lifts the selected pixels into floating_image, and defloating writes them into the
// image at wherever selection_rect then stands.
TEST_F(QrxSelectionTest, FloatAndDefloatPutThePixelsBack) {
  auto doc = MakeDoc(10, 10);
  doc->selection_rect = {2, 2, 5, 5};
  doc->selection_mask = Mask(3, 3, 255);
  ASSERT_TRUE(doc->OnCommand(kCmdSelectFloat));
  ASSERT_TRUE(doc->floating);
  ASSERT_TRUE(doc->IsCommandEnabled(kCmdSelectDefloat));
  // Move the floating selection and put it down.
  const int lifted = Pixel(doc->floating_image, 0, 0);
  // Moving means changing the rectangle alone. It stays 3 by 3 to match the lifted image and mask,
  // so lifted pixel (0, 0) lands on image pixel (6, 6). The value to compare was read beforehand,
  // while the selection was still floating.
  doc->selection_rect = {6, 6, 9, 9};
  doc->OnCommand(kCmdSelectDefloat);
  EXPECT_FALSE(doc->floating);
  EXPECT_EQ(Pixel(doc->image, 6, 6), lifted);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(QrxSelectionTest, SelectionFromMaskTakesTheBoundsAndUndoBringsTheMaskBack) {
  auto doc = MakeDoc(30, 30);
  HDIB mask = Mask(30, 30, 0);
  DibAccess m(mask);
  // Fills columns 10 to 15 and rows 5 to 8. With exclusive right and bottom edges the bounds
  // become 10, 5, 16, 9. The value 200 also shows that partial strengths are carried over and not
  // rounded up to 255.
  for (int y = 5; y < 9; ++y)
    for (int x = 10; x < 16; ++x) m.row(y)[x] = 200;
  doc->mask_channel = mask;
  doc->OnCommand(kCmdSelectFromMask);
  EXPECT_EQ(doc->selection_rect, (DibRect{10, 5, 16, 9}));
  EXPECT_EQ(doc->GetSelectionMaskAt(10, 5), 200);
  // The command uses the mask channel up, so its snapshot has to hold the mask as well as the
  // selection; otherwise the undo could not bring both back.
  EXPECT_FALSE(doc->mask_channel);
  doc->OnCommand(kCmdEditUndo);
  EXPECT_TRUE(doc->mask_channel == mask);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
}

// A mask of zeros has no bounds to select. The command reports the bad argument status, selects
// nothing and still takes the mask channel away, which is why the second call below finds no mask
// and only beeps.
TEST_F(QrxSelectionTest, SelectionFromAnEmptyMaskReports101) {
  auto doc = MakeDoc(30, 30);
  doc->mask_channel = Mask(30, 30, 0);
  doc->OnCommand(kCmdSelectFromMask);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_FALSE(doc->mask_channel);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, StatusText(kBadArgument));
  // No mask channel: the beep only.
  doc->OnCommand(kCmdSelectFromMask);
  EXPECT_EQ(messages_.beeps.size(), 1u);
}

TEST_F(QrxSelectionTest, ReplacingAMaskAsksFirst) {
  auto doc = MakeDoc(8, 8);
  // A new blank mask is filled with 0, so 77 tells the old mask from the new one: still there
  // after No, gone after Yes, back after the undo.
  doc->mask_channel = Mask(8, 8, 77);
  messages_.QueueReply(platform::kIdNo);
  doc->OnCommand(kCmdMaskNewBlank);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, kReplaceQuestion);
  EXPECT_EQ(Pixel(doc->mask_channel, 0, 0), 77);
  messages_.QueueReply(platform::kIdYes);
  doc->OnCommand(kCmdMaskNewBlank);
  EXPECT_EQ(Pixel(doc->mask_channel, 0, 0), 0);
  doc->OnCommand(kCmdEditUndo);
  EXPECT_EQ(Pixel(doc->mask_channel, 0, 0), 77);
}

TEST_F(QrxSelectionTest, MaskFromSelectionPlacesTheSelectionMask) {
  auto doc = MakeDoc(8, 8);
  // The new mask channel covers the image, with the 2 by 2 selection mask placed at (2, 3). Its
  // last pixel is (3, 4), as the rectangle ends before column 4 and row 5, and pixels outside it,
  // such as (1, 3), are 0.
  doc->selection_rect = {2, 3, 4, 5};
  doc->selection_mask = Mask(2, 2, 255);
  doc->OnCommand(kCmdMaskFromSelection);
  ASSERT_TRUE(doc->mask_channel);
  EXPECT_EQ(Pixel(doc->mask_channel, 2, 3), 255);
  EXPECT_EQ(Pixel(doc->mask_channel, 1, 3), 0);
  EXPECT_EQ(Pixel(doc->mask_channel, 3, 4), 255);
}

TEST_F(QrxSelectionTest, MaskEditInvertUndoAndEditOff) {
  auto doc = MakeDoc(8, 8);
  const HDIB picture = doc->image;
  doc->mask_channel = NumberedMask(8, 8);
  const HDIB mask = doc->mask_channel;
  // Mask editing is a swap: the mask takes the picture's place in doc->image, and bits follows it
  // from 24 to 8. The picture is held aside until the same command is given again. Save is
  // disabled here, where doc->image is the mask and not the picture.
  doc->OnCommand(kCmdMaskEdit);
  ASSERT_TRUE(doc->mask_editing);
  EXPECT_TRUE(doc->IsCommandChecked(kCmdMaskEdit));
  EXPECT_TRUE(doc->image == mask);
  EXPECT_EQ(doc->bits, 8u);
  EXPECT_FALSE(doc->IsCommandEnabled(kCmdFileSave));
  doc->OnCommand(kCmdMaskInvert);
  // Pixel (1, 0) of the numbered mask is 1, so inverting gives 255 - 1 = 254.
  EXPECT_EQ(Pixel(doc->image, 1, 0), 254);
  doc->OnCommand(kCmdEditUndo);
  EXPECT_TRUE(doc->image == mask);
  // Inverted once more after the undo, so that leaving the editor has a change to carry: the
  // edited mask goes back to mask_channel with its 254, and the picture returns with its 24 bits.
  doc->OnCommand(kCmdMaskInvert);
  doc->OnCommand(kCmdMaskEdit);
  EXPECT_FALSE(doc->mask_editing);
  EXPECT_TRUE(doc->image == picture);
  EXPECT_EQ(Pixel(doc->mask_channel, 1, 0), 254);
  EXPECT_EQ(doc->bits, 24u);
  // Delete while editing returns the picture and drops the edited mask.
  doc->OnCommand(kCmdMaskEdit);
  doc->OnCommand(kCmdMaskDelete);
  EXPECT_TRUE(doc->image == picture);
  EXPECT_FALSE(doc->mask_channel);
  EXPECT_FALSE(doc->mask_editing);
}

// Mask editing ended by Delete, or by New from image cancelled in its
// dialog, takes the snapshot of the mask's last change with it: an undo
// afterwards leaves the picture as it is, where it used to put the edited
// mask (8 bits, grey) in the picture's place.
TEST_F(QrxSelectionTest, LeavingMaskEditingLeavesNoUndoOfTheMaskOverThePicture) {
  // Both commands end mask editing, each by its own path, so both are run against the same setup
  // on a fresh document.
  for (const int command : {kCmdMaskDelete, kCmdMaskFromImage}) {
    SCOPED_TRACE(command);
    auto doc = MakeDoc(8, 6);
    const HDIB picture = doc->image;
    doc->mask_channel = NumberedMask(8, 6);
    doc->OnCommand(kCmdMaskEdit);
    ASSERT_TRUE(doc->mask_editing);
    doc->OnCommand(kCmdMaskInvert);  // a whole-mask snapshot
    ASSERT_TRUE(doc->undo().valid);
    messages_.QueueReply(platform::kIdYes);  // yes, replace the mask
    // Button 2 cancels. The script matters to New from image, which leaves the editor even though
    // its dialog is then cancelled.
    ScriptDialog([](ui::DialogModel& dialog) {
      dialog.PressButton(2);
      return dialog.result();
    });
    doc->OnCommand(command);
    ASSERT_FALSE(doc->mask_editing);
    ASSERT_TRUE(doc->image == picture);
    // The command has to be disabled and also do nothing when issued anyway, since the next line
    // sends it without asking whether it is enabled.
    EXPECT_FALSE(doc->IsCommandEnabled(kCmdEditUndo));
    doc->OnCommand(kCmdEditUndo);
    EXPECT_TRUE(doc->image == picture);
    EXPECT_EQ(doc->bits, 24u);
    // New from image cancelled keeps the edited mask as the mask channel.
    EXPECT_EQ(static_cast<bool>(doc->mask_channel), command == kCmdMaskFromImage);
  }
}

TEST_F(QrxSelectionTest, MaskFilesMustBeEightBitBmps) {
  auto doc = MakeDoc(8, 8);
  struct Case {
    std::uint32_t w, h, bits;
    bool accepted;
  };
  // Counts calls over the three rounds. Only the 4 by 4 file differs in size from the 8 by 8
  // document, so one call is expected: the 24 bit file is refused without resampling and the 8 by
  // 8 one fits as it is.
  int resamples = 0;
  app_.services.resample = [&](const HDIB& in, HDIB* out, std::uint32_t w, std::uint32_t h) {
    ++resamples;
    return CreateDIB(out, w, h, 8, true, 5, 5, 5);
  };
  for (const Case c : {Case{8, 8, 24, false}, Case{8, 8, 8, true}, Case{4, 4, 8, true}}) {
    HDIB file_image;
    ASSERT_EQ(CreateDIB(&file_image, c.w, c.h, c.bits, c.bits == 8, 9, 9, 9), kOk);
    std::string bytes;
    ASSERT_EQ(EncodeBMP(file_image, 0, &bytes), kOk);
    // The rounds write to the same path, so after the loop the file on disk is the 4 by 4 one,
    // which the last part of the test loads again.
    const std::string path = (folder_ / "m.msk").string();
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    host_.file_answer = path;
    // Emptied before the load so that no question about replacing a mask is asked; that message
    // would upset the counts below.
    doc->mask_channel.reset();
    messages_.Clear();
    doc->OnCommand(kCmdMaskLoad);
    if (!c.accepted) {
      ASSERT_EQ(messages_.messages.size(), 1u);
      EXPECT_EQ(messages_.messages[0].text, "有効なﾏｽｸ ﾌｧｲﾙではありません。");
      EXPECT_FALSE(doc->mask_channel);
    } else {
      EXPECT_TRUE(messages_.messages.empty());
      ASSERT_TRUE(doc->mask_channel);
      EXPECT_EQ(LayoutOf(doc->mask_channel).width, 8u);
    }
  }
  EXPECT_EQ(resamples, 1);
  // The folder of the chosen file is remembered with its trailing slash.
  EXPECT_EQ(profile_.GetString("General", "MaskDirectory"), folder_.string() + "/");
  // A resampler that gives the wrong size is refused with 101.
  app_.services.resample = [](const HDIB&, HDIB* out, std::uint32_t, std::uint32_t) {
    return CreateDIB(out, 3, 3, 8, true, 0, 0, 0);
  };
  // The remaining 4 by 4 file forces a resample, and the fake returns 3 by 3 although 8 by 8 was
  // asked for. The size of the result is checked, so a mask that does not fit the image is not
  // stored.
  messages_.Clear();
  doc->mask_channel.reset();
  doc->OnCommand(kCmdMaskLoad);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, StatusText(kBadArgument));
  EXPECT_FALSE(doc->mask_channel);
}

TEST_F(QrxSelectionTest, MaskSaveWritesAnEightBitBmp) {
  auto doc = MakeDoc(8, 8);
  doc->mask_channel = NumberedMask(8, 8);
  host_.file_answer = (folder_ / "saved.msk").string();
  doc->OnCommand(kCmdMaskSave);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(host_.file_answer, &bytes));
  DecodedImage decoded;
  ASSERT_EQ(DecodeBMP(bytes, &decoded), kOk);
  EXPECT_EQ(LayoutOf(decoded.image).bits, 8u);
  // Pixel (3, 2) holds 3 + 20 = 23. A file written with its rows upside down would give 53.
  EXPECT_EQ(Pixel(decoded.image, 3, 2), 23);
}

TEST_F(QrxSelectionTest, MaskFromImageUsesTheChosenSourceAndSettings) {
  auto doc = MakeDoc(8, 8);
  auto grey_source = MakeDoc(8, 8, 8, true);
  grey_source->title = "grey";
  // The dialog lists the document itself under a fixed label and the other one by its title, in
  // this order, so entry 1 is the grey document. The list holds plain pointers; the test keeps
  // ownership of both documents.
  host_.open_documents = {doc.get(), grey_source.get()};
  // Stored beforehand, so the dialog opens with Invert already ticked, and the mask is 255 minus
  // the source pixel without the script touching the box.
  profile_.WriteInt("Masks", "SrcInvert", 1);
  ScriptDialog([](ui::DialogModel& dialog) {
    EXPECT_EQ(dialog.Control(CMaskFromImageDlg::kSource).items,
              (std::vector<std::string>{"現在の画像", "grey"}));
    EXPECT_TRUE(dialog.Checked(CMaskFromImageDlg::kInvert));
    dialog.UserSelect(CMaskFromImageDlg::kSource, 1);
    dialog.PressButton(1);
    return dialog.result();
  });
  doc->OnCommand(kCmdMaskFromImage);
  ASSERT_TRUE(doc->mask_channel);
  EXPECT_EQ(Pixel(doc->mask_channel, 2, 1), 255 - Pixel(grey_source->image, 2, 1));
}

TEST_F(QrxSelectionTest, MaskFromImageCancelledOrUndoneKeepsTheOldMask) {
  // The document is itself 8 bit grey, so a mask made from it has the same pixel values as the
  // image and the two can be compared directly.
  auto doc = MakeDoc(8, 8, 8, true);
  doc->mask_channel = Mask(8, 8, 33);
  messages_.QueueReply(platform::kIdYes);
  // The Yes to the replace question comes before this dialog. Cancelling here must still leave the
  // old mask of 33, so the mask may not be dropped on the answer alone.
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(2);
    return dialog.result();
  });
  doc->OnCommand(kCmdMaskFromImage);
  ASSERT_TRUE(doc->mask_channel);
  EXPECT_EQ(Pixel(doc->mask_channel, 0, 0), 33);
  messages_.QueueReply(platform::kIdYes);
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(1);
    return dialog.result();
  });
  doc->OnCommand(kCmdMaskFromImage);
  EXPECT_EQ(Pixel(doc->mask_channel, 1, 0), Pixel(doc->image, 1, 0));
  // Goes back to the mask that was replaced, not to an empty channel.
  doc->OnCommand(kCmdEditUndo);
  EXPECT_EQ(Pixel(doc->mask_channel, 1, 0), 33);
}

TEST_F(QrxSelectionTest, SelectionFromMaskOverAFloatingSelectionUndoesWhole) {
  auto doc = MakeDoc(30, 30);
  doc->selection_rect = {1, 1, 4, 4};
  doc->selection_mask = Mask(3, 3, 255);
  ASSERT_EQ(doc->FloatSelection(), kOk);
  const HDIB mask = NumberedMask(30, 30);
  doc->mask_channel = mask;
  // Two things change in one command: the floating selection ends and the mask becomes the
  // selection. The snapshot has to cover both, so that a single undo brings back the mask, the
  // floating state and the old rectangle.
  doc->OnCommand(kCmdSelectFromMask);
  EXPECT_FALSE(doc->floating);
  EXPECT_FALSE(doc->mask_channel);
  doc->OnCommand(kCmdEditUndo);
  EXPECT_TRUE(doc->mask_channel == mask);
  EXPECT_TRUE(doc->floating);
  EXPECT_EQ(doc->selection_rect, (DibRect{1, 1, 4, 4}));
}

TEST_F(QrxSelectionTest, ServicesRunWithTheirSnapshotsAndSettings) {
  auto doc = MakeDoc(8, 8);
  doc->selection_rect = {0, 0, 4, 4};
  doc->selection_mask = Mask(4, 4, 255);
  // The fakes write their names here in the order they run, which is how the test sees that Cut
  // copies before it clears.
  std::vector<std::string> calls;
  app_.services.apply_selection_opacity = [&](CQRXDoc&, int percent) {
    calls.push_back("opacity " + std::to_string(percent));
    return Status{kOk};
  };
  app_.services.copy_selection_to_clipboard = [&](CQRXDoc&) {
    calls.push_back("copy");
    return Status{kWriteError};
  };
  app_.services.clear_selection = [&](CQRXDoc&) {
    calls.push_back("clear");
    return Status{kOk};
  };
  ScriptDialog([](ui::DialogModel& dialog) {
    // Nothing is stored yet, so the dialog offers its default of 50. The script enters 120, and
    // that value reaches both the service and the profile without being cut to 100.
    EXPECT_EQ(dialog.Text(CSelectionOpacityDlg::kOpacity), "50");
    dialog.UserSetText(CSelectionOpacityDlg::kOpacity, "120");
    dialog.PressButton(1);
    return dialog.result();
  });
  doc->OnCommand(kCmdSelectOpacity);
  EXPECT_EQ(profile_.GetInt("Selections", "SelectionOpacity", 0), 120);
  EXPECT_TRUE(doc->undo().valid);
  // Only the selection is in the snapshot, not the image.
  EXPECT_EQ(doc->undo().parts, unsigned{kUndoSelection});
  // Cut clears even when the copy fails (and says so).
  doc->OnCommand(kCmdEditCut);
  EXPECT_EQ(calls, (std::vector<std::string>{"opacity 120", "copy", "clear"}));
  EXPECT_EQ(messages_.messages.size(), 1u);
  // Busy: nothing runs, only the beep.
  doc->job_running = true;
  doc->OnCommand(kCmdEditCut);
  doc->OnCommand(kCmdSelectAll);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(messages_.beeps.size(), 2u);
  // Nor does a mask swap, and the window stays open; a copy still runs.
  doc->mask_channel = Mask(8, 8, 1);
  doc->OnCommand(kCmdMaskEdit);
  EXPECT_FALSE(doc->mask_editing);
  EXPECT_FALSE(doc->CanCloseFrame());
  doc->OnCommand(kCmdEditCopy);
  EXPECT_EQ(calls.back(), "copy");
  // Four in all: two from the refused Cut and Select All, and two more over the mask swap, the
  // close and the copy.
  EXPECT_EQ(messages_.beeps.size(), 4u);
  doc->job_running = false;
  EXPECT_TRUE(doc->CanCloseFrame());
}

}  // namespace
}  // namespace imageeditor
