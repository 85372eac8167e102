// The image menu's table: enabling by depth, grey, selection and mask
// editing; job traits; the keys the asking writes and the no-change rule;
// the engine and arguments each worker runs; the mask rows.
#include <gtest/gtest.h>

#include <set>

#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/filters/custom_filters.h"
#include "imageeditor/processing/filters/deformations.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/noise_filters.h"
#include "imageeditor/processing/filters/rotation.h"
#include "imageeditor/processing/image_commands.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

class NoProgress : public EngineProgress {
 public:
  void SetPercent(int) override {}
  void SetProgressText(const std::string& text) override { texts.push_back(text); }
  bool Cancelled() const override { return false; }
  std::vector<std::string> texts;
};

class ImageCommandsTest : public testing::QrxDocTest {
 protected:
  std::set<std::uint32_t> Enabled(const CQRXDoc& doc) {
    std::set<std::uint32_t> on;
    for (std::uint32_t id = kFirstImageCommand; id <= kLastImageCommand; ++id)
      if (UpdateImageCommandUI(&doc, id)) on.insert(id);
    return on;
  }
  static void Select(CQRXDoc& doc, DibRect rect) {
    doc.selection_rect = rect;
    doc.selection_mask = Mask(static_cast<std::uint32_t>(rect.right - rect.left),
                              static_cast<std::uint32_t>(rect.bottom - rect.top), 255);
  }
  // A record of the whole image as the job would hand the worker.
  ImageJobRecord Record(CQRXDoc& doc, std::uint32_t id) {
    ImageJobRecord r;
    r.command_id = id;
    r.document = &doc;
    r.bits = doc.bits;
    r.grey = doc.grey;
    r.source = &doc.image;
    r.work_width = doc.width;
    r.work_height = doc.height;
    r.selection_rect = doc.selection_rect;
    r.selection_mask = &doc.selection_mask;
    // What a started job carries: the settings and colours of the moment.
    r.settings = JobSettings(*doc.app().settings);
    r.colours = doc.app().colours;
    return r;
  }
  NoProgress progress_;
};

std::set<std::uint32_t> Range(std::uint32_t first, std::uint32_t last) {
  std::set<std::uint32_t> ids;
  for (std::uint32_t id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

TEST_F(ImageCommandsTest, EnablingFollowsDepthGreySelectionAndMaskEditing) {
  const std::set<std::uint32_t> palette = {33000, 33001, 33002, 33003, 33006, 33033};
  for (std::uint32_t bits : {4u, 8u}) {
    SCOPED_TRACE(bits);
    auto doc = MakeDoc(20, 10, bits);
    EXPECT_EQ(Enabled(*doc), palette);
    Select(*doc, {2, 2, 8, 8});
    std::set<std::uint32_t> with_selection = palette;
    with_selection.insert(33004);
    EXPECT_EQ(Enabled(*doc), with_selection);
  }

  // True colour: everything with a menu item, the selection effects and
  // crop only with a selection.
  auto colour = MakeDoc(20, 10, 24);
  std::set<std::uint32_t> all = Range(33000, 33050);
  for (std::uint32_t none : {33009u, 33031u, 33032u}) all.erase(none);
  std::set<std::uint32_t> without_selection = all;
  for (std::uint32_t id : {33004u, 33045u, 33046u, 33047u, 33050u}) without_selection.erase(id);
  EXPECT_EQ(Enabled(*colour), without_selection);
  Select(*colour, {1, 1, 5, 5});
  EXPECT_EQ(Enabled(*colour), all);

  // Mask editing on a grey image: no geometry, border, crop, sizes, canvas
  // or seamless tile; filters, flips, rotation, buttonize, wax and the
  // selection effects stay.
  auto grey = MakeDoc(20, 10, 8, true);
  Select(*grey, {1, 1, 5, 5});
  grey->mask_editing = true;
  std::set<std::uint32_t> masked = {33000, 33001, 33002, 33007, 33008, 33042, 33045, 33047,
                                    33048, 33049, 33050};
  for (std::uint32_t id : Range(33010, 33028)) masked.insert(id);
  EXPECT_EQ(Enabled(*grey), masked);

  EXPECT_FALSE(UpdateImageCommandUI(nullptr, 33000));
}

TEST_F(ImageCommandsTest, TraitsByTable) {
  struct Case {
    std::uint32_t id;
    bool whole, no_crop, float_first, browse;
  } cases[] = {
      {33000, false, false, false, false}, {33002, false, true, true, false},
      {33003, true, true, false, false},   {33004, true, true, false, false},
      {33005, false, true, false, false},  {33007, false, false, false, true},
      {33034, false, false, false, true},  {33039, false, true, true, false},
      {33043, false, false, true, false},  {33045, true, false, false, false},
      {33046, true, true, false, false},   {33033, true, true, false, false},
      {33009, false, false, false, false}, {33031, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ImageJobRecord r;
    r.command_id = c.id;
    SetImageCommandTraits(r);
    EXPECT_EQ(r.traits.whole_image, c.whole);
    EXPECT_EQ(r.traits.no_cropping, c.no_crop);
    EXPECT_EQ(r.traits.float_first, c.float_first);
    EXPECT_EQ(r.traits.browse_first, c.browse);
  }
  // The three ids without a menu item have no row at all.
  for (std::uint32_t id : {33009u, 33031u, 33032u}) EXPECT_EQ(FindImageCommand(id), nullptr);
}

// The dialog's script types, then presses OK; the keys hold what OK
// confirmed, and settings that change nothing end the command with 100.
TEST_F(ImageCommandsTest, AskingWritesTheSectionAndAppliesTheNoChangeRule) {
  auto doc = MakeDoc(640, 480, 24);
  struct Case {
    std::uint32_t id;
    std::function<void(ui::DialogModel&)> user;
    const char* section;
    std::vector<std::pair<const char*, int>> keys;
    Status answer;
  } cases[] = {
      // Preset 640 x 480 on an image of that size: nothing to do.
      {33005, [](ui::DialogModel& d) { d.UserSetChecked(104, true); }, "Resample",
       {{"SizeGroup", 2}, {"MaintainAspectRatio", 1}}, kCancelled},
      {33006, [](ui::DialogModel& d) { d.UserSetChecked(103, true); }, "Resize",
       {{"SizeGroup", 1}}, kOk},
      {33003, [](ui::DialogModel&) {}, "AddBorder", {{"Left", 0}, {"Symmetric", 0}}, kCancelled},
      {33003, [](ui::DialogModel& d) { d.UserSetText(104, "3"); }, "AddBorder", {{"Right", 3}}, kOk},
      // Typed below the image's size: raised to it.
      {33033, [](ui::DialogModel& d) { d.UserSetText(1011, "10"); }, "EnlargeCanvas",
       {{"EnlargeWidth", 640}, {"EnlargeHeight", 480}}, kCancelled},
      {33033, [](ui::DialogModel& d) { d.UserSetText(1011, "700"); }, "EnlargeCanvas",
       {{"EnlargeWidth", 700}, {"EnlargeHeight", 480}}, kOk},
      // Symmetric mosaic: 150 typed into the width leaves 100 in both.
      {33028, [](ui::DialogModel& d) { d.UserSetText(101, "150"); }, "Mosaic",
       {{"Width", 100}, {"Height", 100}, {"Symmetric", 1}}, kOk},
      {33028, [](ui::DialogModel&) {}, "Mosaic", {{"Width", 1}, {"Height", 1}}, kCancelled},
      {33035, [](ui::DialogModel& d) { d.UserSetText(101, "100"); }, "Pinch", {{"Percent", 99}}, kOk},
      {33043, [](ui::DialogModel& d) { d.UserSetText(101, "-30"); }, "HPer", {{"Percent", -30}}, kOk},
      {33041, [](ui::DialogModel& d) { d.UserSetText(111, "50"); }, "Skew",
       {{"Horz", 0}, {"Vert", 45}}, kOk},
      {33002, [](ui::DialogModel& d) { d.UserSetChecked(114, true); d.UserSetText(115, "30"); },
       "Rotate", {{"DegreesGroup", 3}, {"Degrees", 30}, {"Direction", 0}}, kOk},
      {33045, [](ui::DialogModel&) {}, "DropShadow",
       {{"Color", 0}, {"HPos", 8}, {"VPos", 8}, {"Blur", 0}, {"Opacity", 255}}, kOk},
      {33047, [](ui::DialogModel&) {}, "Cutout",
       {{"ShadowColor", 3}, {"InteriorColor", 2}, {"FillInterior", 1}, {"HPos", 4}, {"Blur", 9}}, kOk},
      {33050, [](ui::DialogModel&) {}, "Chisel", {{"Color", 0}, {"Size", 20}}, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    profile_.DeleteSection(c.section);
    ScriptDialog([&](ui::DialogModel& d) {
      c.user(d);
      d.PressButton(1);
      return d.result();
    });
    ImageJobRecord r = Record(*doc, c.id);
    EXPECT_EQ(AskImageCommandParameters(r), c.answer);
    for (const auto& [key, value] : c.keys) EXPECT_EQ(profile_.GetInt(c.section, key, -999), value) << key;
  }

  // Cancel leaves the section as it was.
  profile_.WriteInt("Mosaic", "Width", 7);
  ScriptDialog([](ui::DialogModel& d) {
    d.UserSetText(101, "20");
    d.PressButton(2);
    return d.result();
  });
  ImageJobRecord r = Record(*doc, 33028);
  EXPECT_EQ(AskImageCommandParameters(r), kCancelled);
  EXPECT_EQ(profile_.GetInt("Mosaic", "Width", 0), 7);
}

TEST_F(ImageCommandsTest, StoredValuesOutsideTheRangesArePulledInOnOpening) {
  auto doc = MakeDoc(40, 30, 24);
  profile_.WriteInt("Mosaic", "Width", 0);
  profile_.WriteInt("Mosaic", "Symmetric", 0);
  profile_.WriteInt("Rotate", "Degrees", 720);
  std::vector<std::string> seen;
  ScriptDialog([&](ui::DialogModel& d) {
    seen.push_back(d.template_id() == kMosaicTemplate ? d.Text(101) : d.Text(115));
    d.PressButton(2);
    return d.result();
  });
  ImageJobRecord mosaic = Record(*doc, 33028);
  AskImageCommandParameters(mosaic);
  ImageJobRecord rotate = Record(*doc, 33002);
  AskImageCommandParameters(rotate);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "359"}));
}

// The worker's engine and its arguments: the result equals the engine
// called directly with the arguments the table names.
TEST_F(ImageCommandsTest, WorkerRunsTheEngineWithTheTableArguments) {
  auto doc = MakeDoc(48, 40, 24);
  app_.colours.background = {10, 20, 30};
  struct Case {
    std::uint32_t id;
    std::vector<std::pair<const char*, int>> settings;
    std::function<Status(const HDIB&, HDIB*)> direct;
    int text_id;
  } cases[] = {
      {33000, {}, [](const HDIB& s, HDIB* o) { return FlipDIB(nullptr, s, o); }, 15003},
      {33016, {}, [](const HDIB& s, HDIB* o) { return ApplyKernelFilter(nullptr, s, o, 24, 10); }, 2009},
      {33025, {}, [](const HDIB& s, HDIB* o) { return ApplyKernelFilter(nullptr, s, o, 24, 1); }, 2009},
      {33028, {{"Width", 4}, {"Height", 6}},
       [](const HDIB& s, HDIB* o) { return MosaicDIB(nullptr, s, o, 4, 6); }, 2009},
      {33030, {{"Strength", 5}, {"Direction", 1}},
       [](const HDIB& s, HDIB* o) { return WindDIB(nullptr, s, o, 5, 0); }, 2009},
      // A negative perspective narrows the other side: flag 0 and 30.
      {33043, {{"Percent", -30}},
       [](const HDIB& s, HDIB* o) { return PerspectiveHorzDIB(nullptr, s, o, 0, 30, 10, 20, 30); }, 1560},
      {33044, {{"Percent", 40}},
       [](const HDIB& s, HDIB* o) { return PerspectiveVertDIB(nullptr, s, o, 1, 40, 10, 20, 30); }, 1560},
      {33036, {{"Percent", 30}},
       [](const HDIB& s, HDIB* o) { return PinchDIB(nullptr, s, o, 70, 70); }, 1560},
      {33037, {{"Percent", 30}},
       [](const HDIB& s, HDIB* o) { return PinchDIB(nullptr, s, o, 100, 70); }, 1560},
      {33002, {{"DegreesGroup", 3}, {"Degrees", 30}, {"Direction", 1}},
       [](const HDIB& s, HDIB* o) { return RotateDIB(nullptr, s, o, 30, 0, 10, 20, 30, true); }, 2038},
      {33005, {{"SizeGroup", 0}},
       [](const HDIB& s, HDIB* o) { return ResampleDIB(nullptr, s, o, 320, 200); }, 1553},
      {33003, {{"Top", 1}, {"Bottom", 2}, {"Right", 3}, {"Left", 4}},
       [](const HDIB& s, HDIB* o) { return ExpandDIBCanvas(nullptr, s, o, 1, 2, 3, 4, 10, 20, 30); }, 15005},
      // Canvas from 48 to 51 wide centred: 1 column left, 2 right.
      {33033, {{"CenterImage", 1}, {"EnlargeWidth", 51}, {"EnlargeHeight", 40}},
       [](const HDIB& s, HDIB* o) { return ExpandDIBCanvas(nullptr, s, o, 0, 0, 2, 1, 10, 20, 30); }, 33033},
      {33033, {{"CenterImage", 0}, {"EnlargeWidth", 51}, {"EnlargeHeight", 44}},
       [](const HDIB& s, HDIB* o) { return ExpandDIBCanvas(nullptr, s, o, 0, 4, 3, 0, 10, 20, 30); }, 33033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const char* section = nullptr;
    switch (c.id) {
      case 33028: section = "Mosaic"; break;
      case 33030: section = "Wind"; break;
      case 33043: section = "HPer"; break;
      case 33044: section = "VPer"; break;
      case 33036: section = "Punch"; break;
      case 33037: section = "HCyl"; break;
      case 33002: section = "Rotate"; break;
      case 33005: section = "Resample"; break;
      case 33003: section = "AddBorder"; break;
      case 33033: section = "EnlargeCanvas"; break;
      default: break;
    }
    for (const auto& [key, value] : c.settings) profile_.WriteInt(section, key, value);
    ImageJobRecord r = Record(*doc, c.id);
    r.apply_mode = kApplyWholeImage;
    progress_.texts.clear();
    EXPECT_EQ(ImageCommandThreadProc(r, progress_), kOk);
    HDIB expected;
    ASSERT_EQ(c.direct(doc->image, &expected), kOk);
    EXPECT_TRUE(r.result == expected);
    EXPECT_EQ(progress_.texts, std::vector<std::string>{ProcessingString(c.text_id)});
  }

  // The canvas of an image 101 wide grown to 200, centred: 49 columns on
  // the left, 50 on the right.
  auto narrow = MakeDoc(101, 2, 24);
  profile_.WriteInt("EnlargeCanvas", "CenterImage", 1);
  profile_.WriteInt("EnlargeCanvas", "EnlargeWidth", 200);
  profile_.WriteInt("EnlargeCanvas", "EnlargeHeight", 2);
  ImageJobRecord r = Record(*narrow, 33033);
  ASSERT_EQ(ImageCommandThreadProc(r, progress_), kOk);
  HDIB expected;
  ExpandDIBCanvas(nullptr, narrow->image, &expected, 0, 0, 50, 49, 10, 20, 30);
  EXPECT_TRUE(r.result == expected);

  // An id without a row runs nothing: 100.
  ImageJobRecord none = Record(*doc, 33031);
  EXPECT_EQ(ImageCommandThreadProc(none, progress_), kCancelled);
  EXPECT_FALSE(none.result);
}

TEST_F(ImageCommandsTest, AddBorderFailureKeepsTheEnginesStatus) {
  auto doc = MakeDoc(8, 8, 24);
  profile_.WriteInt("AddBorder", "Top", 2);
  HDIB broken(std::vector<std::uint8_t>(30, 7));  // no valid header
  ImageJobRecord r = Record(*doc, 33003);
  r.source = &broken;
  const Status status = ImageCommandThreadProc(r, progress_);
  EXPECT_TRUE(Failed(status));
  // Not reported as stopped by the user.
  EXPECT_NE(StatusCodeOf(status), kCancelled);
}

TEST_F(ImageCommandsTest, MaskRowsRunTheSameGeometryOnTheMaskWithBlackFill) {
  auto doc = MakeDoc(30, 20, 24);
  app_.colours.background = {200, 200, 200};
  HDIB mask = Mask(30, 20, 255);
  profile_.WriteInt("Rotate", "DegreesGroup", 3);
  profile_.WriteInt("Rotate", "Degrees", 20);
  profile_.WriteInt("Rotate", "Direction", 0);
  ImageJobRecord r = Record(*doc, 33002);
  r.source_mask = &mask;
  r.apply_mode = kApplyFloating;
  ASSERT_EQ(ImageCommandThreadProc(r, progress_), kOk);
  HDIB image, rotated_mask;
  RotateDIB(nullptr, doc->image, &image, 20, 1, 200, 200, 200, false);
  RotateDIB(nullptr, mask, &rotated_mask, 20, 1, 0, 0, 0, true);
  EXPECT_TRUE(r.result == image);  // edge flag 0 in apply mode 0
  EXPECT_TRUE(r.result_mask == rotated_mask);

  // A filter has no mask row.
  ImageJobRecord blur = Record(*doc, 33016);
  blur.source_mask = &mask;
  ASSERT_EQ(ImageCommandThreadProc(blur, progress_), kOk);
  EXPECT_FALSE(blur.result_mask);
}

TEST_F(ImageCommandsTest, CropFillsWhatTheSelectionLeavesOutAndCutsTheMask) {
  auto doc = MakeDoc(20, 20, 24);
  app_.colours.background = {1, 2, 3};
  doc->selection_rect = {4, 4, 14, 14};
  doc->selection_mask = Mask(10, 10, 255);
  DibAccess(doc->selection_mask).row(0)[0] = 0;  // a corner left out
  HDIB channel = Mask(20, 20, 128);
  ImageJobRecord r = Record(*doc, 33004);
  r.source_mask = &channel;
  ASSERT_EQ(ImageCommandThreadProc(r, progress_), kOk);
  DibAccess out(r.result);
  ASSERT_EQ(out.width(), 10u);
  EXPECT_EQ(out.row(0)[0], 3);  // blue byte of the background
  EXPECT_EQ(out.row(0)[3], Pixel(doc->image, 5, 4));
  EXPECT_EQ(LayoutOf(r.result_mask).width, 10u);

  doc->selection_rect = {};
  ImageJobRecord none = Record(*doc, 33004);
  EXPECT_EQ(ImageCommandThreadProc(none, progress_), kCancelled);
}

// A command that gives the whole picture other sides or moves it on its
// canvas takes the mask channel along and leaves no selection behind, with
// a mask channel as without one: the selection's rectangle named pixels of
// the picture before, and kept over the new one it selected another part
// of it or lay wholly off it.
TEST_F(ImageCommandsTest, GeometryOfTheWholePictureDropsTheSelectionWithTheMaskChannelToo) {
  struct Case {
    std::uint32_t id;
    const char* section;
    std::vector<std::pair<const char*, int>> values;
    std::uint32_t width, height;  // after the command
  };
  const Case cases[] = {
      {33003, "AddBorder", {{"Top", 2}, {"Bottom", 1}, {"Left", 3}, {"Right", 0}}, 40, 20},
      {33004, "", {}, 9, 6},
      {33005, "Resample", {{"SizeGroup", -1}, {"Width", 18}, {"Height", 11}}, 18, 11},
      {33006, "Resize", {{"SizeGroup", -1}, {"Width", 74}, {"Height", 35}}, 74, 35},
      {33033, "EnlargeCanvas", {{"EnlargeWidth", 50}, {"EnlargeHeight", 30}, {"CenterImage", 1}}, 50, 30},
  };
  for (const bool with_channel : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.id << (with_channel ? " with a mask channel" : ""));
      auto doc = MakeDoc(37, 17, 24);
      if (with_channel) doc->mask_channel = Mask(37, 17, 200);
      Select(*doc, {25, 9, 34, 15});
      doc->UpdateImageState();
      for (const auto& [key, value] : c.values) profile_.WriteInt(c.section, key, value);
      auto record = std::make_unique<ImageJobRecord>(Record(*doc, c.id));
      record->traits = ImageCommandTraits(c.id);
      record->source_mask = doc->mask_channel ? &doc->mask_channel : nullptr;
      record->mask_channel = record->source_mask;
      record->apply_mode = kApplyWholeImage;
      RunImageJobWork(ImageCommandKind(), *record, progress_);
      ASSERT_EQ(ApplyImageJobResult(std::move(record)), kOk);
      EXPECT_EQ(doc->width, c.width);
      EXPECT_EQ(doc->height, c.height);
      EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
      EXPECT_FALSE(doc->selection_mask);
      if (with_channel) {
        EXPECT_EQ(LayoutOf(doc->mask_channel).width, c.width);
        EXPECT_EQ(LayoutOf(doc->mask_channel).height, c.height);
      }
    }
  }
}

// Ctrl+Z after a canvas size with a floating piece (put down first, as the
// command works on the whole picture) brings the piece back
// afloat where it was, its selection with it, and asks nothing: the put-down
// before the command and the dropped selection are undone together.
TEST_F(ImageCommandsTest, UndoAfterTheCanvasSizeOfAFloatingPieceBringsItBackWithItsSelection) {
  for (const bool with_channel : {false, true}) {
    SCOPED_TRACE(with_channel ? "with a mask channel" : "without a mask channel");
    auto doc = MakeDoc(37, 17, 24);
    if (with_channel) doc->mask_channel = Mask(37, 17, 200);
    Select(*doc, {5, 5, 15, 12});
    DibAccess(doc->selection_mask).row(1)[2] = 60;
    doc->UpdateImageState();
    ASSERT_EQ(doc->FloatSelection(), kOk);
    doc->selection_rect = {21, 8, 31, 15};  // dragged
    const HDIB piece = doc->floating_image, piece_mask = doc->selection_mask, before = doc->image;
    profile_.WriteInt("EnlargeCanvas", "EnlargeWidth", 74);
    profile_.WriteInt("EnlargeCanvas", "EnlargeHeight", 35);
    ScriptDialog([](ui::DialogModel& d) {
      d.PressButton(1);
      return d.result();
    });
    auto record = PrepareImageJob(ImageCommandKind(), 33033, *doc, nullptr);
    ASSERT_TRUE(record);
    RunImageJobWork(ImageCommandKind(), *record, progress_);
    ASSERT_EQ(ApplyImageJobResult(std::move(record)), kOk);
    ASSERT_EQ(doc->width, 74u);
    EXPECT_FALSE(doc->floating);
    messages_.Clear();
    doc->OnCommand(kCmdEditUndo);
    EXPECT_TRUE(messages_.messages.empty()) << messages_.messages[0].text;
    EXPECT_EQ(doc->width, 37u);
    EXPECT_TRUE(doc->image == before);
    EXPECT_TRUE(doc->floating);
    EXPECT_EQ(doc->selection_rect, (DibRect{21, 8, 31, 15}));
    EXPECT_TRUE(doc->floating_image == piece);
    EXPECT_TRUE(doc->selection_mask == piece_mask);
    if (with_channel) EXPECT_EQ(LayoutOf(doc->mask_channel).width, 37u);
  }
}

// Through the job road: a floating selection rotated by a quarter turn
// gets the rotated mask as its selection mask.
TEST_F(ImageCommandsTest, RotatingAFloatingSelectionReplacesItsMask) {
  auto doc = MakeDoc(40, 30, 24);
  doc->selection_rect = {5, 5, 25, 15};
  doc->selection_mask = Mask(20, 10, 255);
  DibAccess(doc->selection_mask).row(0)[0] = 0;
  ASSERT_EQ(doc->FloatSelection(), kOk);
  HDIB expected_mask;
  RotateDIBRight90(nullptr, doc->selection_mask, &expected_mask);
  ScriptDialog([](ui::DialogModel& d) {
    d.UserSetChecked(101, true);  // right
    d.UserSetChecked(111, true);  // 90
    d.PressButton(1);
    return d.result();
  });
  auto record = PrepareImageJob(ImageCommandKind(), 33002, *doc, nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->apply_mode, kApplyFloating);
  RunImageJobWork(ImageCommandKind(), *record, progress_);
  ASSERT_EQ(ApplyImageJobResult(std::move(record)), kOk);
  EXPECT_EQ(LayoutOf(doc->floating_image).width, 10u);
  EXPECT_TRUE(doc->selection_mask == expected_mask);
}

// While the mask channel is edited in the picture's place, a turn of the
// whole mask that would give it other sides is refused with a message and
// changes nothing: the mask it leaves must still fit the picture aside. A
// half turn, a quarter turn of a square picture and a turn of a floating
// piece run.
TEST_F(ImageCommandsTest, TurnsThatChangeTheSidesAreRefusedWhileTheMaskIsEdited) {
  struct Case {
    std::uint32_t width, height;
    int control;  // the dialog's choice
    bool floating;
    bool runs;
  };
  const Case cases[] = {
      {7, 5, CImageRotateDlg::k90, false, false}, {7, 5, CImageRotateDlg::k270, false, false},
      {7, 5, CImageRotateDlg::kFree, false, false}, {7, 5, 112, false, true},  // 180
      {6, 6, CImageRotateDlg::k90, false, true},  {7, 5, CImageRotateDlg::k90, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", control " << c.control
                                      << (c.floating ? ", floating" : ""));
    auto doc = MakeDoc(c.width, c.height, 24);
    doc->mask_channel = Mask(c.width, c.height, 90);
    DibAccess(doc->mask_channel).row(0)[0] = 7;
    doc->UpdateImageState();
    doc->OnCommand(kCmdMaskEdit);
    ASSERT_TRUE(doc->mask_editing);
    if (c.floating) {
      Select(*doc, {1, 1, 4, 3});
      ASSERT_EQ(doc->FloatSelection(), kOk);
    }
    const HDIB mask_before = doc->image;
    ScriptDialog([&c](ui::DialogModel& d) {
      d.UserSetChecked(101, true);  // right
      d.UserSetChecked(c.control, true);
      if (c.control == CImageRotateDlg::kFree) d.UserSetText(CImageRotateDlg::kDegrees, "30");
      d.PressButton(1);
      return d.result();
    });
    messages_.Clear();
    auto record = PrepareImageJob(ImageCommandKind(), 33002, *doc, nullptr);
    EXPECT_EQ(static_cast<bool>(record), c.runs);
    if (record) {
      RunImageJobWork(ImageCommandKind(), *record, progress_);
      ASSERT_EQ(ApplyImageJobResult(std::move(record)), kOk);
    } else {
      ASSERT_EQ(messages_.messages.size(), 1u);
      EXPECT_EQ(messages_.messages[0].text, "この画像には実行できません。");
      EXPECT_TRUE(doc->image == mask_before);
    }
    EXPECT_FALSE(doc->IsBusy());
    if (doc->floating) doc->DefloatSelection(false);
    doc->OnCommand(kCmdMaskEdit);
    ASSERT_FALSE(doc->mask_editing);
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(LayoutOf(doc->mask_channel).width, c.width);
    EXPECT_EQ(LayoutOf(doc->mask_channel).height, c.height);
  }
}

// The custom filter the dialog chose is the one the worker applies, even
// when the filter file changes between the asking and the worker (another
// document's dialog editing the filters).
TEST_F(ImageCommandsTest, CustomFilterJobAppliesTheFilterAsAsked) {
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  std::filesystem::create_directories(CustomFilterFilePath().parent_path());
  auto filter = [](const char* name, std::int32_t centre) {
    CustomFilterRecord f;
    f.name = name;
    f.coefficients[24] = centre;
    return f;
  };
  ASSERT_EQ(WriteCustomFilterFile(CustomFilterFilePath(), {filter("same", 1)}), kOk);
  ScriptDialog([](ui::DialogModel& d) {
    d.PressButton(1);
    return d.result();
  });
  auto run = [&](bool rewrite_meanwhile) {
    auto doc = MakeDoc(12, 10, 24);
    auto record = PrepareImageJob(ImageCommandKind(), 33008, *doc, nullptr);
    EXPECT_TRUE(record);
    if (!record) return HDIB();
    if (rewrite_meanwhile)
      EXPECT_EQ(WriteCustomFilterFile(CustomFilterFilePath(), {filter("double", 2)}), kOk);
    RunImageJobWork(ImageCommandKind(), *record, progress_);
    HDIB result = record->result;
    ApplyImageJobResult(std::move(record));
    return result;
  };
  const HDIB asked = run(false);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(run(true) == asked);
  // The rewritten file is what the next asking shows and applies.
  EXPECT_FALSE(run(false) == asked);
  unsetenv("XDG_DATA_HOME");
}

// The filter browser chooses the command; its own dialog (none for a
// kernel filter) is the second stage, and the worker runs that command.
TEST_F(ImageCommandsTest, BrowserHandsTheChosenCommandToTheJob) {
  auto doc = MakeDoc(40, 30, 24);
  int dialogs = 0;
  ScriptDialog([&](ui::DialogModel& d) {
    ++dialogs;
    d.PressButton(1);
    return d.result();
  });
  auto record = PrepareImageJob(ImageCommandKind(), 33007, *doc, nullptr);
  ASSERT_TRUE(record);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(record->command_id, 33010u);
  RunImageJobWork(ImageCommandKind(), *record, progress_);
  HDIB expected;
  ApplyKernelFilter(nullptr, doc->image, &expected, 24, 50);
  EXPECT_TRUE(record->result == expected);
  ApplyImageJobResult(std::move(record));

  // The deformation browser's first entry leads to the sphere, which has
  // no dialog either; cancelling the browser ends the job.
  ScriptDialog([](ui::DialogModel& d) {
    d.PressButton(2);
    return d.result();
  });
  EXPECT_FALSE(PrepareImageJob(ImageCommandKind(), 33034, *doc, nullptr));
  EXPECT_FALSE(doc->IsBusy());
}

}  // namespace
}  // namespace imageeditor
