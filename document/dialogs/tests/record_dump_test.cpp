/*
 * Checks the text listing of raw primitive records and the dialog that shows, searches and copies
 * it. The listing tests hand hand-made runs to ListRecords and compare whole lines, so spacing and
 * number formats are part of what they fix. The dialog tests go from a typed range to the listed
 * lines, then to the selection, the clipboard writer and the stored window size. Message boxes,
 * beeps and settings are caught by the fixture's own objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/dialogs/record_dump_dialog.h"
#include "document/dialogs/record_listing.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;

// The record is zeroed before the type is set, so fields a test does not fill in list as 0.
PrimitiveRecord Record(std::uint8_t type) {
  PrimitiveRecord r{};
  r.set_type(type);
  return r;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A line, an arc with its continuation record, then the end marker and a
// record behind it that must never be listed.
std::vector<PrimitiveRecord> SmallRun() {
  std::vector<PrimitiveRecord> run;
  PrimitiveRecord line = Record(geometry::OBJ_LINE);
  line.set_flag(1);
  // The low byte, 5, is listed under L and the high byte, 0x23, as 35 under S.
  line.set_attr(0x2305);
  line.set_color(7);
  line.set_ltype(2);
  line.set_width(3);
  line.set_material(9);
  line.set_nrec(1);
  line.set_group(12);
  // Both undo numbers share the U field in hexadecimal, creundo first: 2 and -1 read as 2ff.
  line.set_delundo(-1);
  line.set_creundo(2);
  // Above 32767, so the field must be listed as an unsigned 16-bit number.
  line.set_linkno(40000);
  line.Set<double>(16, 1.5);
  line.Set<double>(24, -2.0);
  line.Set<double>(32, 3.0);
  line.Set<double>(40, 4.0);
  run.push_back(line);
  PrimitiveRecord arc = Record(geometry::OBJ_ARC);
  arc.set_nrec(2);
  run.push_back(arc);
  PrimitiveRecord cont = Record(geometry::CMARK);
  cont.set_flag(4);
  cont.Set<double>(16, 10.0);
  cont.Set<double>(24, 0.0);
  cont.Set<double>(32, 90.0);
  run.push_back(cont);
  run.push_back(Record(geometry::EMARK));
  run.push_back(Record(geometry::OBJ_POINT));
  return run;
}

TEST(RecordListing, HeaderTagsFieldsAndContinuations) {
  const std::vector<PrimitiveRecord> run = SmallRun();
  const std::vector<std::string> lines = ListRecords(run.data(), run.size(), 0, 0);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Start No = 0");
  EXPECT_EQ(lines[1], std::string(36, '-'));
  EXPECT_EQ(lines[2], "No=         0");
  EXPECT_EQ(lines[3], "[OBJ_LINE]");
  EXPECT_EQ(lines[4], "F:  1,L:  5,C:  7,T:  2,W:  3,N=     1,G:    12,S: 35,P:  9,U: 2ff,D: 40000");
  EXPECT_EQ(lines[5], "x1=1.500000 , y1=-2.000000");
  EXPECT_EQ(lines[6], "x2=3.000000 , y2=4.000000");
  EXPECT_TRUE(Contains(lines, "[OBJ_ARC]"));
  EXPECT_TRUE(Contains(lines, "[CMARK]"));
  EXPECT_TRUE(Contains(lines, "flag=  4"));
  EXPECT_TRUE(Contains(lines, "r=10.000000 , sdeg=0.000000 , edeg=90.000000"));
  // End 0 lists through the end marker (with its raw dump) and stops there.
  EXPECT_TRUE(Contains(lines, "[EMARK]"));
  EXPECT_TRUE(Contains(lines, "No=         3"));
  EXPECT_FALSE(Contains(lines, "No=         4"));
  // A zero byte is not printable and shows as a question mark in the text column.
  EXPECT_EQ(lines.back(), "00:00 00 00 00 00 00 00 00 | ????????");
}

TEST(RecordListing, RangesStayInsideTheRun) {
  const std::vector<PrimitiveRecord> run = SmallRun();
  struct Case {
    long start, end, length;
    std::vector<std::string> first_lines;
    int records;
  };
  // The end is exclusive, and an end of 0 means up to and including the end marker, with no End No
  // line. So 1 to 0 lists records 1, 2 and 3. A start below zero begins at record 0 but is printed
  // as it was given.
  const Case cases[] = {
      {-5, 2, 5, {"Start No = -5", "End No = 2"}, 2},
      {1, 0, 5, {"Start No = 1"}, 3},
      {7, 0, 5, {"Start No = 7"}, 0},
      // An end beyond the records handed over lists only those.
      {0, 1000, 2, {"Start No = 0", "End No = 1000"}, 2},
      {0, 0, 0, {"Start No = 0"}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ListRecords(run.data(), c.length, c.start, c.end);
    for (std::size_t i = 0; i < c.first_lines.size(); ++i) EXPECT_EQ(lines[i], c.first_lines[i]);
    // Each listed record begins with one rule of 36 dashes, so counting the rules counts the
    // records.
    const long records = std::count(lines.begin(), lines.end(), std::string(36, '-'));
    EXPECT_EQ(records, c.records) << c.start << " " << c.end << " " << c.length;
  }
}

TEST(RecordListing, FreedHeadAndUnknownTypesShowTheirRawBytes) {
  std::vector<PrimitiveRecord> run{Record(geometry::OBJ_FREE), Record(geometry::EMARK)};
  run[0].set_nrec(1);
  std::memcpy(run[0].bytes + 16, "ABCDEFGH", 8);
  const std::vector<std::string> lines = ListRecords(run.data(), run.size(), 0, 0);
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[3], "[Unknown]");
  EXPECT_EQ(lines[4], "---dump---");
  EXPECT_EQ(lines[6], "00:01 00 00 00 00 00 00 00 | ????????");
  EXPECT_EQ(lines[7], "00:41 42 43 44 45 46 47 48 | ABCDEFGH");
  EXPECT_EQ(lines[13], std::string(36, '-'));
  // A freed record has no field line, nor has the end marker; their bytes appear in the dump
  // alone.
  for (const std::string& line : lines) EXPECT_NE(line.rfind("F:", 0), 0u) << line;
}

TEST(RecordListing, TextStringRecordsCutAtZeroSymbols) {
  std::vector<PrimitiveRecord> run(5, Record(geometry::CMARK));
  run[0] = Record(geometry::OBJ_TEXT);
  run[0].set_nrec(4);
  // The fifth byte copied is the terminating zero, which ends the string inside the record.
  std::memcpy(run[2].bytes + 32, "\x83\x65\x83\x4c", 5);  // "テキ" in CP932
  // A zero symbol ends the line right after its opening quote, as the second check below expects.
  run[3].bytes[2] = 0;
  run[3].bytes[3] = '.';
  run[3].bytes[4] = 0xFE;  // nodg is signed
  std::memcpy(run[3].bytes + 16, "value", 6);
  run[4] = Record(geometry::EMARK);
  const std::vector<std::string> lines = ListRecords(run.data(), run.size(), 0, 0);
  EXPECT_TRUE(Contains(lines, "テキ"));
  EXPECT_TRUE(Contains(lines, "dgsymbol='"));
  EXPECT_TRUE(Contains(lines, "nodg=-2 , nodec=0"));
  EXPECT_TRUE(Contains(lines, "value"));
}

TEST(RecordListing, HexRowsAndSearch) {
  // Bytes from 0x20 to 0x7E stand for themselves here, a space included, while 0x7F and 0xAB
  // become question marks. A short row is padded in both columns to the width of eight bytes.
  const std::uint8_t bytes[10] = {0x41, 0x00, 0x7F, 0x20, 1, 2, 3, 4, 0xAB, 0x7E};
  EXPECT_EQ(HexDumpRows(bytes, 3), std::vector<std::string>{"00:41 00 7f                | A??     "});
  EXPECT_EQ(HexDumpRows(bytes, 10),
            (std::vector<std::string>{"00:41 00 7f 20 01 02 03 04 | A?? ????",
                                      "08:ab 7e                   | ?~      "}));

  const std::vector<std::string> lines{"alpha", "beta", "alphabet", "gamma"};
  struct Case {
    std::string text;
    int selected, expected;
  };
  // The search begins on the line after the selection and matches part of a line, so alpha from
  // row 0 finds alphabet. It may come back to the selected row itself, as gamma does. An empty
  // text gives back the selection.
  const Case cases[] = {
      {"alpha", -1, 0}, {"alpha", 0, 2}, {"alpha", 2, 0},  // wraps once
      {"Alpha", -1, -1},                                   // case-sensitive
      {"gamma", 3, 3},  {"delta", 1, -1}, {"", 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindListingLine(lines, c.text, c.selected), c.expected) << c.text << c.selected;
}

class RecordDumpDialogTest : public ::testing::Test {
 protected:
  // The profile needs the store and the service scope needs the sink, which the order of the
  // members below provides.
  RecordDumpDialogTest() : profile_(store_, "Software\\TeskSystem\\VEL-MOR4"), services_(&sink_) {
    platform::SetAppProfile(&profile_);
  }
  ~RecordDumpDialogTest() override { platform::SetAppProfile(nullptr); }

  platform::SettingsStore store_;
  platform::Profile profile_;
  platform::RecordingUserServices sink_;
  platform::ScopedUserServices services_;
};

TEST_F(RecordDumpDialogTest, DumpsSearchesAndCopies) {
  const std::vector<PrimitiveRecord> run = SmallRun();
  CRecordDumpDlg dialog;
  // The count of 4 leaves out the point behind the end marker.
  dialog.SetRecords(run.data(), 4);
  dialog.SetRange(0, 0);
  std::vector<std::string> copies;
  ClipboardResult answer = ClipboardResult::kOk;
  // The writer reads answer by reference, so changing the variable later changes what the next
  // copy reports.
  dialog.SetClipboardWriter([&](const std::string& text) {
    copies.push_back(text);
    return answer;
  });
  dialog.Open();
  EXPECT_EQ(dialog.Text(kDumpStart), "0");
  EXPECT_TRUE(dialog.lines().empty());
  dialog.OnCopyAll();  // an empty list copies an empty text
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0], "");

  dialog.UserSetText(kDumpStart, "1");
  dialog.UserSetText(kDumpEnd, "2");
  dialog.PressButton(kDumpButton);
  // Two heading lines and six lines for record 1. The end, 2, is exclusive, so the arc's
  // continuation is not listed and No= occurs once.
  ASSERT_EQ(dialog.lines().size(), 8u);
  EXPECT_EQ(dialog.lines()[2], std::string(36, '-'));
  EXPECT_EQ(dialog.lines()[4], "[OBJ_ARC]");

  dialog.UserSetText(kDumpSearchText, "No=");
  dialog.PressButton(kDumpSearchButton);
  EXPECT_EQ(dialog.Selection(kDumpList), 3);
  dialog.PressButton(kDumpSearchButton);  // the only match: found again from the top
  EXPECT_EQ(dialog.Selection(kDumpList), 3);
  EXPECT_TRUE(sink_.beeps.empty());
  dialog.UserSetText(kDumpSearchText, "EMARK");
  dialog.PressButton(kDumpSearchButton);
  // A failed search beeps once and leaves the selection where it was.
  EXPECT_EQ(sink_.beeps.size(), 1u);
  EXPECT_EQ(dialog.Selection(kDumpList), 3);

  dialog.OnCopyAll();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1].rfind("Start No = 1\r\nEnd No = 2\r\n---", 0), 0u);
  // Each line ends in a carriage return and line feed, the last one too.
  EXPECT_EQ(copies[1].substr(copies[1].size() - 2), "\r\n");

  answer = ClipboardResult::kCannotOpen;
  dialog.OnCopyAll();
  answer = ClipboardResult::kCannotEmpty;
  dialog.OnCopyAll();
  answer = ClipboardResult::kNoMemory;
  dialog.OnCopyAll();
  // Three failures but two messages: running out of memory shows none.
  ASSERT_EQ(sink_.messages.size(), 2u);
  EXPECT_EQ(sink_.messages[0].text, "Cannot open the Clipboard");
  EXPECT_EQ(sink_.messages[1].text, "Cannot empty the Clipboard");
}

TEST_F(RecordDumpDialogTest, SizeIsKeptAndGrowsOnlyDownwards) {
  {
    CRecordDumpDlg dialog;
    dialog.SetInitialSize({400, 300});
    dialog.Open();
    EXPECT_EQ(dialog.window_size().cx, 400);
    EXPECT_EQ(dialog.MinTrackSize().cy, 300);
    EXPECT_EQ(dialog.MaxTrackWidth(), 400);
    // OnSize gives the change since the last size, 380 - 300 = 80 in height. The zero size of a
    // minimised window gives no change and does not replace the height of 380 that is stored on
    // closing.
    const WindowSize delta = dialog.OnSize({400, 380});
    EXPECT_EQ(delta.cx, 0);
    EXPECT_EQ(delta.cy, 80);
    const WindowSize none = dialog.OnSize({0, 0});  // minimised
    EXPECT_EQ(none.cy, 0);
    dialog.PressButton(2);
    EXPECT_EQ(dialog.result(), 2);
  }
  EXPECT_EQ(profile_.GetInt("MpzDump", "cy", 0), 380);
  CRecordDumpDlg again;
  again.SetInitialSize({400, 300});
  again.Open();
  // The stored height wins over the initial 300 when the dialog opens.
  EXPECT_EQ(again.window_size().cy, 380);
}

TEST_F(RecordDumpDialogTest, OpenerListsTheDrawingUpToItsEndMarker) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  std::vector<PrimitiveRecord> run = SmallRun();
  doc.AddPrimitive(1, &run[0]);
  // The arc and its continuation go in with one call, as they form one primitive of two records.
  doc.AddPrimitive(2, &run[1]);
  std::vector<std::string> shown;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    model.Open();
    EXPECT_EQ(model.Text(kDumpEnd), std::to_string(doc.used_count()));
    // An end of 0 asks for the listing through the end marker instead of up to the used count
    // filled in by the opener.
    model.UserSetText(kDumpEnd, "0");
    // Record 2 is the arc's continuation: a listing may begin in the middle of a primitive.
    model.UserSetText(kDumpStart, "2");
    model.PressButton(kDumpButton);
    shown = static_cast<CRecordDumpDlg&>(model).lines();
    model.PressButton(2);
    return model.result();
  });
  EXPECT_EQ(ShowRecordDump(doc, 0, doc.used_count()), 2);
  // The runner captures locals of this test by reference and must not outlive it.
  ui::SetModalRunner(nullptr);
  EXPECT_TRUE(Contains(shown, "[CMARK]"));
  EXPECT_TRUE(Contains(shown, "[EMARK]"));
  EXPECT_FALSE(Contains(shown, "No=         4"));
}

}  // namespace
}  // namespace document
