#include "app/clipboard_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/command_starts.h"
#include "command/testing/command_harness.h"
#include "fileio/byte_order.h"
#include "fileio/mpw_clipboard.h"
#include "fileio/mpz_clipboard.h"
#include "fileio/old_native_formats.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/clipboard.h"

namespace {

namespace f = geometry::fields;
using command::testing::CommandHarness;
using geometry::PrimitiveRecord;

class FakeClipboard : public platform::ClipboardData {
 public:
  bool Write(std::string_view format, const std::vector<unsigned char>& block) override {
    blocks.clear();
    blocks[std::string(format)] = block;
    return true;
  }
  bool WriteAll(const std::vector<platform::ClipboardBlock>& all,
                const std::string& cp932_text) override {
    blocks.clear();
    for (const platform::ClipboardBlock& b : all) blocks[b.format] = b.bytes;
    text = cp932_text;
    return true;
  }
  bool Read(std::string_view format, std::vector<unsigned char>* block) override {
    auto it = blocks.find(std::string(format));
    if (it == blocks.end()) return false;
    *block = it->second;
    return true;
  }
  std::map<std::string, std::vector<unsigned char>> blocks;
  std::string text;
};

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// Stands in for the text command: it runs until the test ends it.
class TextStandIn : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "TextStandIn"; }
};

constexpr int kCopy = 57634, kCut = 57635, kPaste = 57637;

class ClipboardCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClipboardData(&clipboard);
    host.current_command_id = [this] { return h.app().current_command_id(); };
    // The copy's base point is the drawing's origin unless a test picks it.
    h.app().settings.bBasePointCopy = 0;
    // The drawings here are selected before the copy starts, as the idle
    // input selects when it is set to.
    h.app().settings.IdleSel = 1;
    h.Put<CVelEditCopy>(SlotOf("OCOPY"), &host);
    h.Put<CVelEditCut>(SlotOf("OCUT"), &host);
    h.Put<TextStandIn>(SlotOf("TEXT"));
    host.hand_text = [this](command::CCommand& caller, const std::string& cp932) {
      handed_text = cp932;
      caller.CallCommand(32805, 0, 0);
      return true;
    };
    h.Put<CVelEditPaste>(SlotOf("OPASTE"), &host);
    h.Put<CEmbeddedObjectUnavailable>(SlotOf("OCREATE"), "CEditNew");
    h.Put<CEmbeddedObjectUnavailable>(SlotOf("editline"), "CVelEditLink");
    h.Put<CEditSelect>(SlotOf("OSELECT"));
    h.Put<CVelEditClear>(SlotOf("editclear"));
  }
  // A menu item's road: the start table records the item's id.
  bool Menu(int id) {
    const bool started = h.app().OnMenuCommand(id);
    h.RunUntilIdle();
    return started;
  }
  void TearDown() override { platform::SetClipboardData(nullptr); }

  int Line(double x1, double y1, double x2, double y2, bool selected) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_LINE);
    r.set_attr(1);
    r.set_color(1);
    r.set_ltype(1);
    r.set_nrec(1);
    Set(&r, f::line::x1, x1);
    Set(&r, f::line::y1, y1);
    Set(&r, f::line::x2, x2);
    Set(&r, f::line::y2, y2);
    const int index = h.doc().AddPrimitive(1, &r);
    if (selected) h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    return index;
  }
  // A text of one string at (x, y); optionally its sizes in paper units.
  int Text(double x, double y, const std::string& s, bool selected, bool paper_units = false) {
    std::vector<PrimitiveRecord> run(geometry::TextRecordCount(s.size()));
    run[0].set_type(geometry::OBJ_TEXT);
    run[0].set_attr(1);
    run[0].set_color(1);
    Set(&run[0], f::text::x, x);
    Set(&run[0], f::text::y, y);
    Set(&run[0], f::text::haba, 3.0);
    Set(&run[0], f::text::takasa, 3.0);
    EXPECT_EQ(geometry::StoreTextString(run.data(), s), 0);
    Set(&run[0], f::text::scaleflag, static_cast<std::uint8_t>(paper_units ? 1 : 0));
    const int index = h.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
    if (selected) h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    return index;
  }
  // The live lines of the drawing as (x1, y1, x2, y2).
  std::vector<std::vector<double>> LiveLines() {
    std::vector<std::vector<double>> lines;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const PrimitiveRecord* r = h.doc().RecordAt(p.index);
      if (r->type() == geometry::OBJ_LINE)
        lines.push_back(
            {Get(r, f::line::x1), Get(r, f::line::y1), Get(r, f::line::x2), Get(r, f::line::y2)});
    }
    return lines;
  }

  CommandHarness h;
  FakeClipboard clipboard;
  std::string handed_text;
  ClipboardCommandHost host;
};

TEST_F(ClipboardCommands, ThePastedMpwImageFollowsTheCursorWithItsBasePointUnderIt) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  h.doc().page_settings().origin_x = 100;
  h.doc().page_settings().origin_y = 50;
  Line(100, 50, 300, 50, true);
  Line(0, 0, 0, 80, false);
  const int used = h.doc().used_count();
  ASSERT_TRUE(Menu(kCopy));
  EXPECT_EQ(h.beeps(), 0);
  EXPECT_EQ(h.doc().used_count(), used);  // copying leaves the drawing alone
  ASSERT_EQ(clipboard.blocks.count(fileio::kMpwClipboardFormat), 1u);
  const std::vector<unsigned char>& block = clipboard.blocks[fileio::kMpwClipboardFormat];
  ASSERT_GT(block.size(), 4096u);
  // The image holds one line and the end entry.
  fileio::CMpwConverter image;
  ASSERT_EQ(image.ReadFromBuffer(block.data(), block.size()), 0);
  EXPECT_EQ(image.count, 2);

  // The record form and the MPW image go together; the record form is
  // tested below, here the MPW image alone is pasted.
  ASSERT_EQ(clipboard.blocks.count(fileio::kMpzClipboardFormat), 1u);
  clipboard.blocks.erase(fileio::kMpzClipboardFormat);
  // The image's base point is the copy's (the drawing's origin here): the
  // line waits under the cursor, leaving the drawing as it was, and a click
  // at the origin brings it back where it was; a click elsewhere puts its
  // base point there.
  const int steps = h.undo_steps();
  h.doc().SetModifiedFlag(false);
  ASSERT_TRUE(Menu(kPaste));
  ASSERT_NE(h.app().current_command(), nullptr) << "the paste placed the image at once";
  EXPECT_EQ(LiveLines().size(), 2u);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_FALSE(h.doc().IsModified());
  h.ClickAt(100, 50);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_TRUE(h.doc().IsModified());
  ASSERT_TRUE(Menu(kPaste));
  h.ClickAt(1000, 1000);
  const auto lines = LiveLines();
  ASSERT_EQ(lines.size(), 4u);
  // The copy moved the copied line behind the other.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[2][k], lines[1][k], 1e-6) << k;
  const std::vector<double> moved = {1000, 1000, 1200, 1000};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[3][k], moved[k], 1e-6) << k;
  // With the drafter on the image comes turned by it about its base point
  // (the click (1000, 1000) is read in the drafter's frame: (-1000, 1000)).
  h.view().drafter = true;
  h.view().drafter_angle = 90;
  ASSERT_TRUE(Menu(kPaste));
  h.ClickAt(1000, 1000);
  h.view().drafter = false;
  const auto turned = LiveLines();
  ASSERT_EQ(turned.size(), 5u);
  const std::vector<double> along_the_drafter = {-1000, 1000, -1000, 1200};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(turned[4][k], along_the_drafter[k], 1e-6) << k;
  EXPECT_EQ(h.beeps(), 0);
}

TEST_F(ClipboardCommands, CutDeletesTheSelectionAfterCopyingIt) {
  // The cut item runs the copy command under its own id; the command id
  // table's OCUT cuts too.
  for (bool by_menu : {true, false}) {
    SCOPED_TRACE(by_menu ? "menu" : "OCUT");
    clipboard.blocks.clear();
    ASSERT_TRUE(h.doc().InitDrawingData());
    Line(0, 0, 100, 0, true);
    Line(0, 0, 0, 80, false);
    ASSERT_TRUE(by_menu ? Menu(kCut) : h.Start(kCut));
    EXPECT_EQ(clipboard.blocks.count(fileio::kMpwClipboardFormat), 1u);
    auto lines = LiveLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][3], 80);
    ASSERT_TRUE(Menu(kPaste));
    h.ClickAt(0, 0);
    lines = LiveLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1][2], 100, 1e-6);
  }
}

TEST_F(ClipboardCommands, NothingToCopyOrPasteSoundsTheBeep) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  Line(0, 0, 100, 0, false);
  const int used = h.doc().used_count();
  // Nothing selected: the copy asks for a selection, and the right button
  // there ends it with nothing copied. An empty clipboard; a block whose
  // entry count does not fit it.
  ASSERT_TRUE(Menu(kCopy));
  EXPECT_NE(h.app().current_command(), nullptr) << "the copy asked for no selection";
  h.Click(10, 10, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(clipboard.blocks.empty());
  EXPECT_EQ(h.beeps(), 0);
  ASSERT_TRUE(Menu(kPaste));
  EXPECT_EQ(h.beeps(), 1);
  fileio::CMpwConverter image;
  image.version = 6;
  image.BuildHeader();
  std::vector<unsigned char> block(image.header, image.header + 4096);
  block.resize(4096 + 7 * 4 * 2);
  fileio::StoreF64(block.data() + 1144, 1000.0);
  clipboard.blocks[fileio::kMpwClipboardFormat] = block;
  ASSERT_TRUE(Menu(kPaste));
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_EQ(h.doc().used_count(), used);
}

TEST_F(ClipboardCommands, CopyOffersTheRecordFormTheMpwImageAndTheTexts) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  h.doc().page_settings().origin_x = 100;
  h.doc().page_settings().origin_y = 50;
  Line(100, 50, 200, 50, true);
  Text(0, 10, "A", true);
  Text(5, 10, "B", true);
  Text(0, 0, "C", true);
  Text(9, 9, "unselected", false);
  h.doc().CalcExtents(0);
  ASSERT_TRUE(Menu(kCopy));
  EXPECT_EQ(clipboard.blocks.count(fileio::kMpwClipboardFormat), 1u);
  ASSERT_EQ(clipboard.blocks.count(fileio::kMpzClipboardFormat), 1u);
  const std::vector<unsigned char>& mpz = clipboard.blocks[fileio::kMpzClipboardFormat];
  std::vector<PrimitiveRecord> records;
  ASSERT_EQ(fileio::ReadMpzClipboardBlock(mpz.data(), mpz.size(), &records),
            fileio::MpzBlockError::kNone);
  ASSERT_EQ(records[0].type(), geometry::OBJ_LINE);
  EXPECT_EQ(Get(&records[0], f::line::x1), 0);
  EXPECT_EQ(Get(&records[0], f::line::x2), 100);
  EXPECT_EQ(clipboard.text, "A\tB\r\nC");
}

// A drawing of entry-scale ratio 2 puts its records on the clipboard at
// ratio 1; a drawing of ratio 4 takes them at 4, paper-unit text sizes kept.
TEST_F(ClipboardCommands, PasteCarriesRecordsAcrossEntryScales) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  h.doc().page_settings().annotation_ratio = 2;
  Line(10, 20, 30, 20, true);
  const int text = Text(4, 4, "T", true, /*paper_units=*/true);
  const double height = Get(h.doc().RecordAt(text), f::text::takasa);
  h.app().settings.bBasePointCopy = 1;
  ASSERT_TRUE(Menu(kCut));
  h.ClickAt(0, 0);  // the base point on the origin
  h.doc().page_settings().annotation_ratio = 4;
  const int steps = h.undo_steps();
  ASSERT_TRUE(Menu(kPaste));
  h.ClickAt(0, 0);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const auto lines = LiveLines();
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<double> expected = {20, 40, 60, 40};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[0][k], expected[k], 1e-9) << k;
  int texts = 0;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
    const PrimitiveRecord* r = h.doc().RecordAt(p.index);
    if (r->type() != geometry::OBJ_TEXT) continue;
    ++texts;
    EXPECT_NEAR(Get(r, f::text::x), 8, 1e-9);
    EXPECT_EQ(Get(r, f::text::takasa), height);
  }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(h.beeps(), 0);
}

// The preview follows the cursor and turns by Ctrl-clicks; the click puts
// the copy's base point, or the upper-left corner of the pasted extents,
// on the clicked point.
TEST_F(ClipboardCommands, PastePreviewTurnsAndPlacesAtTheClick) {
  struct Case {
    int base_point_copy;
    int ctrl_clicks;
    double drafter;                // the view's drafter angle, 0 off
    std::vector<double> expected;  // the placed line at a click at (10, 10)
  } cases[] = {
      {1, 0, 0, {110, 60, 210, 90}},
      {0, 0, 0, {10, -20, 110, 10}},
      {1, 1, 0, {-40, 110, -70, 210}},  // turned by 90 degrees about the click
      {1, 4, 0, {110, 60, 210, 90}},    // four turns come back
      // The drafter turns the records about their base point, the Ctrl
      // turns come on top; the click (10, 10) is read in the drafter's
      // frame and lands at (-10, 10).
      {1, 0, 90, {-60, 110, -90, 210}},
      {1, 1, 90, {-110, -40, -210, -70}},
      {0, 0, 90, {20, 10, -10, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base_point_copy * 10 + c.ctrl_clicks + c.drafter * 100);
    ASSERT_TRUE(h.doc().InitDrawingData());
    h.view().drafter = c.drafter != 0;
    h.view().drafter_angle = c.drafter;
    h.app().settings.bBasePointCopy = c.base_point_copy;
    h.app().settings.CtrlRAngle = 90;
    Line(100, 50, 200, 80, true);
    ASSERT_TRUE(Menu(kCut));
    if (c.base_point_copy == 1) h.ClickAt(0, 0);  // the copy's base point
    ASSERT_TRUE(Menu(kPaste));
    auto* paste = dynamic_cast<CVelEditPaste*>(h.app().current_command());
    ASSERT_NE(paste, nullptr);
    const std::vector<PrimitiveRecord> first = paste->preview();
    for (int k = 0; k < c.ctrl_clicks; ++k) h.ClickAt(10, 10, 1, command::kFlagCtrl);
    if (c.ctrl_clicks == 4) {
      EXPECT_EQ(paste->angle(), 0);
      ASSERT_EQ(paste->preview().size(), first.size());
    }
    const int steps = h.undo_steps();
    h.ClickAt(10, 10);
    EXPECT_EQ(h.undo_steps(), steps + 1);
    EXPECT_EQ(h.app().current_command(), nullptr);
    const auto lines = LiveLines();
    ASSERT_EQ(lines.size(), 1u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[0][k], c.expected[k], 1e-9) << k;
  }
  h.view().drafter = false;
  EXPECT_EQ(h.beeps(), 0);
}

// Without "bBasePointCopy" the upper-left corner of what is pasted goes to
// the click: a block reference counts with the box of its block even in a
// drawing that lacks the block until the paste brings it.
TEST_F(ClipboardCommands, APastedBlockReferenceHasItsUpperLeftCornerAtTheClick) {
  struct Case {
    const char* what;
    bool drawing_has_the_block;
  } cases[] = {{"in the drawing copied from", true}, {"in a drawing without the block", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(h.doc().InitDrawingData());
    h.app().settings.bBasePointCopy = 0;
    const int start = h.doc().used_count();
    h.doc().AddLine(0, 0, 100.5, 0, 0, 0);
    h.doc().AddLine(0, 0, 0, 50.25, 0, 0);
    // The block is boxed by the selection it is defined from.
    h.doc().SetPrimitiveFlagsFrom(start, geometry::kFlagSelected, 1);
    ASSERT_EQ(h.doc().DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
    h.doc().set_used_count(start);
    h.doc().CountSelected();
    const int reference = h.doc().AddBlockReference("DOOR", 300.5, 200.25, 0, 1, 1, 0);
    ASSERT_GE(reference, 0);
    h.doc().SetPrimitiveFlags(reference, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    ASSERT_TRUE(Menu(kCopy));
    ASSERT_EQ(clipboard.blocks.count(fileio::kMpzClipboardFormat), 1u);
    if (!c.drawing_has_the_block) {
      ASSERT_TRUE(h.doc().InitDrawingData());
      ASSERT_FALSE(h.doc().HasBlock("DOOR"));
    }
    const int first = h.doc().used_count();
    ASSERT_TRUE(Menu(kPaste));
    h.ClickAt(10, 10);
    EXPECT_EQ(h.app().current_command(), nullptr);
    EXPECT_TRUE(h.doc().HasBlock("DOOR"));
    int placed = 0;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count(), first)) {
      const PrimitiveRecord* r = h.doc().RecordAt(p.index);
      ASSERT_EQ(r->type(), geometry::OBJ_BLOCK);
      ++placed;
      // The block's box runs from its base point 100.5 right and 50.25 up.
      EXPECT_NEAR(r[1].Get<double>(16), 10, 1e-9);
      EXPECT_NEAR(r[1].Get<double>(24), 10 - 50.25, 1e-9);
    }
    EXPECT_EQ(placed, 1);
  }
  EXPECT_EQ(h.beeps(), 0);
}

// With "bBasePointCopy" 1 the copy asks for its base point in its own
// drawing; the records travel relative to it and a cut happens only once
// the point is given.
TEST_F(ClipboardCommands, CopyRelativeToAPickedBasePoint) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  h.app().settings.bBasePointCopy = 1;
  Line(100, 50, 200, 50, true);
  ASSERT_TRUE(Menu(kCut));
  EXPECT_TRUE(clipboard.blocks.empty());
  EXPECT_EQ(LiveLines().size(), 1u);
  ASSERT_FALSE(h.frame().prompts.empty());
  EXPECT_EQ(h.frame().prompts.back(), "コピーする基点を指示");
  h.ClickAtIn(h.other_view(), 0, 0);  // another drawing's view gives no point
  EXPECT_TRUE(clipboard.blocks.empty());
  ASSERT_NE(h.app().current_command(), nullptr);
  h.ClickAt(100, 50);
  ASSERT_EQ(clipboard.blocks.count(fileio::kMpzClipboardFormat), 1u);
  const std::vector<unsigned char>& mpz = clipboard.blocks[fileio::kMpzClipboardFormat];
  EXPECT_EQ(mpz[8] | (mpz[9] << 8), 1);
  PrimitiveRecord line;
  std::memcpy(line.bytes, mpz.data() + 64, 64);
  EXPECT_EQ(Get(&line, f::line::x1), 0);
  EXPECT_EQ(Get(&line, f::line::y1), 0);
  EXPECT_EQ(Get(&line, f::line::x2), 100);
  EXPECT_EQ(mpz[128], geometry::EMARK);
  EXPECT_TRUE(LiveLines().empty());  // the cut took it

  // The right button ends a copy without touching the clipboard.
  clipboard.blocks.clear();
  Line(0, 0, 10, 0, true);
  ASSERT_TRUE(Menu(kCopy));
  h.ClickAt(0, 0, 2);
  EXPECT_TRUE(clipboard.blocks.empty());
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.beeps(), 1);  // the point from the other drawing
}

// A click in a view of another drawing adds nothing anywhere; the paste
// goes on and the next click in its own drawing places the records.
TEST_F(ClipboardCommands, PasteRefusesAClickInAnotherDrawing) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  Line(0, 0, 100, 0, true);
  ASSERT_TRUE(Menu(kCopy));
  ASSERT_TRUE(Menu(kPaste));
  document::COrvaneDoc* other = h.other_view().Document();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, &h.doc());
  const int other_used = other->used_count();
  const int used = h.doc().used_count();
  h.ClickAtIn(h.other_view(), 5, 5);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(other->used_count(), other_used);
  EXPECT_EQ(h.doc().used_count(), used);
  ASSERT_NE(h.app().current_command(), nullptr);
  h.ClickAt(0, 50);
  EXPECT_EQ(LiveLines().size(), 2u);
  // Escape ends a paste without adding anything.
  ASSERT_TRUE(Menu(kPaste));
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(LiveLines().size(), 2u);
}

// A record block from another process that does not check out adds
// nothing, even when an MPW image is there too.
TEST_F(ClipboardCommands, RefusedRecordBlockLeavesTheDrawingAsItWas) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  Line(0, 0, 100, 0, true);
  ASSERT_TRUE(Menu(kCopy));
  std::vector<unsigned char>& mpz = clipboard.blocks[fileio::kMpzClipboardFormat];
  mpz[8] = 9;  // a count that disagrees with the records
  const int used = h.doc().used_count();
  const int steps = h.undo_steps();
  ASSERT_TRUE(Menu(kPaste));
  EXPECT_EQ(h.doc().used_count(), used);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.beeps(), 1);
}

// Nothing of an embedded object can run here: inserting or linking one
// says so and changes nothing; item selection still switches the views'
// mode, and the repaint of the items deletes nothing.
TEST_F(ClipboardCommands, EmbeddedObjectCommandsWithoutObjects) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  ASSERT_GE(h.doc().AddRectItem(0, 0, 10, 10, 0), 0);
  const int used = h.doc().used_count();
  for (const char* keyword : {"OCREATE", "editline"}) {
    h.user().messages.clear();
    ASSERT_TRUE(h.app().StartCommand(0, keyword, 0, false)) << keyword;
    h.RunUntilIdle();
    ASSERT_EQ(h.user().messages.size(), 1u) << keyword;
    EXPECT_EQ(h.user().messages[0].text,
              "埋め込みオブジェクトはこのシステムでは作成も編集もできません。");
    EXPECT_EQ(h.app().current_command(), nullptr) << keyword;
  }
  ASSERT_TRUE(Menu(57632));  // editclear
  EXPECT_EQ(h.doc().used_count(), used);
  ASSERT_TRUE(Menu(32771));  // OSELECT
  EXPECT_EQ(h.app().ViewMode(), kItemTrackerViewMode);
  EXPECT_EQ(h.doc().used_count(), used);
}

class FakeText : public platform::ClipboardText {
 public:
  bool Read(std::string* cp932) override {
    *cp932 = text;
    return true;
  }
  std::string text;
};

// Text alone goes to the text command; a record form on the clipboard wins
// over the text.
TEST_F(ClipboardCommands, TextAloneGoesToTheTextCommand) {
  FakeText text;
  platform::SetClipboardText(&text);
  struct Uninstall {
    ~Uninstall() { platform::SetClipboardText(nullptr); }
  } uninstall;
  ASSERT_TRUE(h.doc().InitDrawingData());
  text.text = "A\tB";
  Menu(kPaste);  // handed over: the paste itself does not go on
  EXPECT_EQ(handed_text, "A\tB");
  EXPECT_EQ(h.beeps(), 0);
  ASSERT_NE(h.app().current_command(), nullptr);
  EXPECT_STREQ(h.app().current_command()->GetRuntimeClass(), "TextStandIn");
  h.app().current_command()->End();  // the text placed: the paste ends too
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
  handed_text.clear();
  text.text.clear();  // an empty text is nothing to paste
  Menu(kPaste);
  EXPECT_TRUE(handed_text.empty());
  EXPECT_EQ(h.beeps(), 1);
  text.text = "T";
  Line(0, 0, 10, 0, true);
  ASSERT_TRUE(Menu(kCopy));
  ASSERT_TRUE(Menu(kPaste));
  EXPECT_TRUE(handed_text.empty());
  EXPECT_NE(h.app().current_command(), nullptr);  // the record preview
}

// The kinds paste special presets are honoured once; a kind the clipboard
// lacks beeps and adds nothing.
TEST_F(ClipboardCommands, PasteSpecialKinds) {
  FakeText text;
  text.text = "T";
  platform::SetClipboardText(&text);
  struct Uninstall {
    ~Uninstall() { platform::SetClipboardText(nullptr); }
  } uninstall;
  ASSERT_TRUE(h.doc().InitDrawingData());
  Line(0, 0, 10, 0, true);
  ASSERT_TRUE(Menu(kCopy));
  h.doc().SelectAll(0, 0, 0);
  auto* paste = static_cast<CVelEditPaste*>(h.app().GetCommandById(kPaste));
  ASSERT_NE(paste, nullptr);

  paste->set_format(kPasteMpw);  // the MPW image, placed by the click
  Menu(kPaste);
  ASSERT_NE(h.app().current_command(), nullptr);
  EXPECT_EQ(LiveLines().size(), 1u);
  h.ClickAt(20, 0);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(LiveLines().size(), 2u);

  paste->set_format(kPasteText);
  Menu(kPaste);
  EXPECT_EQ(handed_text, "T");
  h.app().current_command()->End();
  h.RunUntilIdle();

  Menu(kPaste);  // the preset was used: the record form again
  ASSERT_NE(h.app().current_command(), nullptr);
  EXPECT_STREQ(h.app().current_command()->GetRuntimeClass(), "CVelEditPaste");
  h.ClickAt(0, 0, 2);

  clipboard.blocks.erase(fileio::kMpzClipboardFormat);
  paste->set_format(kPasteMpz);
  Menu(kPaste);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(LiveLines().size(), 2u);
}

TEST_F(ClipboardCommands, PasteIsOfferedForRecordFormsAndText) {
  EXPECT_FALSE(ClipboardOffersPaste());
  clipboard.blocks[fileio::kMpwClipboardFormat] = {1};
  EXPECT_TRUE(ClipboardOffersPaste());
  clipboard.blocks.clear();
  clipboard.blocks["image/png"] = {1};  // pictures cannot be pasted
  EXPECT_FALSE(ClipboardOffersPaste());
  clipboard.blocks[fileio::kMpzClipboardFormat] = {1};
  EXPECT_TRUE(ClipboardOffersPaste());
}

// The copy's region decides whether anything is copied: a lone point has
// neither width nor height and leaves the clipboard as it was. A copy
// moves the copied primitives behind the others and hands the region to
// the pictures.
TEST_F(ClipboardCommands, CopyRegionPicturesAndDrawingOrder) {
  ASSERT_TRUE(h.doc().InitDrawingData());
  std::vector<CopyExtents> regions;
  host.render_pictures = [&regions](command::CommandView*, document::COrvaneDoc&,
                                    const CopyExtents& e) {
    regions.push_back(e);
    return std::vector<platform::ClipboardBlock>{{kPngClipboardFormat, {1, 2}},
                                                 {kSvgClipboardFormat, {}}};
  };
  clipboard.blocks["old"] = {9};
  Line(5, 5, 5, 5, true);  // a line of length 0
  ASSERT_TRUE(Menu(kCopy));
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(clipboard.blocks.count("old"), 1u);
  EXPECT_TRUE(regions.empty());

  h.doc().SelectAll(0, 0, 0);
  Line(0, 0, 10, 0, true);
  Line(0, 0, 0, 20, false);
  ASSERT_TRUE(Menu(kCopy));
  EXPECT_EQ(h.beeps(), 1);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0].x1, 0);
  EXPECT_EQ(regions[0].x2, 10);
  EXPECT_EQ(regions[0].y1, 0);
  EXPECT_EQ(regions[0].y2, 0);
  // The pictures go with the record forms; an empty one is left out.
  EXPECT_EQ(clipboard.blocks.count(kPngClipboardFormat), 1u);
  EXPECT_EQ(clipboard.blocks.count(kSvgClipboardFormat), 0u);
  EXPECT_EQ(clipboard.blocks.count(fileio::kMpzClipboardFormat), 1u);
  // The copied line now closes the drawing.
  const auto lines = LiveLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], (std::vector<double>{0, 0, 10, 0}));
  EXPECT_EQ(lines[1], (std::vector<double>{0, 0, 0, 20}));
}

// Paste special offers the kinds on the clipboard (in a 3D projection only
// the two record forms) and starts the paste with the chosen one.
TEST_F(ClipboardCommands, PasteSpecialStartsThePasteWithTheChosenKind) {
  FakeText text;
  text.text = "T";
  platform::SetClipboardText(&text);
  struct Uninstall {
    ~Uninstall() { platform::SetClipboardText(nullptr); }
  } uninstall;
  ASSERT_TRUE(h.doc().InitDrawingData());
  RegisterClipboardCommands(&host);
  auto kinds = [](const std::vector<PasteSpecialChoice>& choices) {
    std::vector<int> out;
    for (const PasteSpecialChoice& c : choices) out.push_back(c.kind * 1000 + c.text_id);
    return out;
  };
  EXPECT_EQ(kinds(PasteSpecialChoices(0)), (std::vector<int>{1903}));
  Line(0, 0, 10, 0, true);
  ASSERT_TRUE(Menu(kCopy));
  h.doc().SelectAll(0, 0, 0);
  EXPECT_EQ(kinds(PasteSpecialChoices(0)), (std::vector<int>{99901, 98902, 1903}));
  EXPECT_EQ(kinds(PasteSpecialChoices(6)), (std::vector<int>{99901, 98902}));

  // Without a dialog: the beep.
  EXPECT_FALSE(PasteSpecial(h.app()));
  EXPECT_EQ(h.beeps(), 1);
  std::vector<std::vector<PasteSpecialChoice>> asked;
  int answer = -1;
  host.choose_paste_kind = [&](const std::vector<PasteSpecialChoice>& c) {
    asked.push_back(c);
    return answer;
  };
  EXPECT_FALSE(PasteSpecial(h.app()));  // cancelled: nothing
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(LiveLines().size(), 1u);
  answer = kPasteMpw;  // the MPW image, placed by the click
  EXPECT_TRUE(PasteSpecial(h.app()));
  h.RunUntilIdle();
  EXPECT_EQ(LiveLines().size(), 1u);
  h.ClickAt(20, 0);
  EXPECT_EQ(LiveLines().size(), 2u);
  EXPECT_EQ(h.beeps(), 1);
  // The menu items: paste special with something to paste, never the
  // insertion of a new embedded object.
  MenuContext context;
  context.has_drawing = true;
  context.paste_available = true;
  EXPECT_EQ(MenuItemEnabled(kPasteSpecialCommandId, context), std::optional<bool>(true));
  context.paste_available = false;
  EXPECT_EQ(MenuItemEnabled(kPasteSpecialCommandId, context), std::optional<bool>(false));
  EXPECT_EQ(MenuItemEnabled(57856, context), std::optional<bool>(false));
}

}  // namespace
