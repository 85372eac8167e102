#include "commands/edit/copy_paste_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/native_files.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/record_transform.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

namespace fs = std::filesystem;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
using D = CCopyPasteDlg;

constexpr int kCopyPaste = 33128;

// A folder of its own under the test temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = fs::path(::testing::TempDir()) / ("copypaste_" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code e;
    fs::remove_all(path_, e);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct LineSeen {
  double x1, y1, x2, y2;
  int layer, color, ltype, width, group;
};

std::vector<LineSeen> LinesOf(const PrimitiveRecord* records, int count) {
  std::vector<LineSeen> lines;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, count)) {
    const PrimitiveRecord* r = records + p.index;
    if (r->type() != geometry::OBJ_LINE) continue;
    lines.push_back({Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2),
                     r->layer(), r->color(), r->bytes[5], r->bytes[6], r->group()});
  }
  return lines;
}

class CopyPasteTest : public ::testing::Test {
 protected:
  CopyPasteTest() { fileio::InstallOldFormatConverters(); }

  CCopyPaste* Command() { return dynamic_cast<CCopyPaste*>(h.app().current_command()); }
  CCopyPasteDlg* Dialog() { return dynamic_cast<CCopyPasteDlg*>(h.app().CurrentOptionDialog()); }

  int Line(double x1, double y1, double x2, double y2, int layer = 1, int color = 1,
           int group = 1) {
    const int i = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    PrimitiveRecord* r = h.doc().RecordAt(i);
    r->set_attr(static_cast<std::uint16_t>(layer));
    r->set_color(static_cast<std::uint8_t>(color));
    r->set_group(static_cast<std::uint16_t>(group));
    return i;
  }
  void Store(const char* key, int value) { h.profile().WriteInt("CopyPaste", key, value); }
  void StoreText(const char* key, const std::string& value) {
    h.profile().WriteString("CopyPaste", key, value);
  }
  // The options of a named file in the folder.
  void UseFile(const std::string& name, int type = 1) {
    StoreText("Directory", folder.path().string());
    StoreText("FileName", name);
    Store("nFileType", type);
    Store("bUseNumber", 0);
  }
  void UseNumbers(bool serial) {
    StoreText("Directory", folder.path().string());
    Store("bUseNumber", 1);
    Store("bSerial", serial ? 1 : 0);
    Store("nFileType", 1);
  }
  // Starts the command and confirms the dialog on the copy (0) or paste
  // (1) page.
  void StartOn(int page) {
    if (!h.Running()) ASSERT_TRUE(h.StartMenu(kCopyPaste));
    ASSERT_NE(Dialog(), nullptr);
    ConfirmOn(page);
  }
  void ConfirmOn(int page) {
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(h.DialogSelectTab(page));
    h.DialogOk();
  }
  std::vector<LineSeen> Lines() { return LinesOf(h.doc().records(), h.doc().used_count()); }

  TempFolder folder;
  EditHarness h;
};

TEST(CopyPastePaths, NumbersKeepSixDigitsAndPathsJoinThePlatformWay) {
  const struct {
    long long counter;
    const char* name;
  } numbers[] = {{0, "__000000"}, {42, "__000042"}, {999999, "__999999"}, {1234567, "__234567"}};
  for (const auto& c : numbers) EXPECT_EQ(NumberedFileName(c.counter), c.name) << c.counter;
  EXPECT_EQ(CopyPastePath("/tmp/parts", "door", 0), fs::path("/tmp/parts/door.MPZ"));
  EXPECT_EQ(CopyPastePath("/tmp/parts/", "door", 3), fs::path("/tmp/parts/door.MPP"));
  // No fixed buffer: a long folder keeps every character.
  const std::string deep(600, 'a');
  EXPECT_EQ(CopyPastePath("/tmp/" + deep, "x", 1).string(), "/tmp/" + deep + "/x.MPX");
  CopyPasteSettings s;
  s.Directory = "/d";
  s.FileName = "free";
  s.nFileType = 2;
  EXPECT_EQ(CopyPastePathOf(s, 7), fs::path("/d/free.MPW"));
  s.bUseNumber = 1;
  EXPECT_EQ(CopyPastePathOf(s, 7), fs::path("/d/__000007.MPW"));
}

TEST_F(CopyPasteTest, ThirtyEightKeysRoundTripAndClamp) {
  CopyPasteSettings s;
  s.Directory = "/parts";
  s.FileName = "door";
  s.FileNumber = "12";
  s.Rotate = 30.5;
  s.Scale = 2;
  s.Layer = 7;
  s.GroupEach = 1;
  s.Save(h.app());
  EXPECT_EQ(s.Bindings().size() + 3, 38u);
  CopyPasteSettings back;
  back.Load(h.app());
  EXPECT_EQ(back.Directory, "/parts");
  EXPECT_EQ(back.FileName, "door");
  EXPECT_EQ(back.FileNumber, "12");
  EXPECT_EQ(back.Rotate, 30.5);
  EXPECT_EQ(back.Scale, 2);
  EXPECT_EQ(back.Layer, 7);
  EXPECT_EQ(back.GroupEach, 1);
  CopyPasteSettings bad;
  bad.Mode = 5;
  bad.nFileType = -1;
  bad.Layer = 300;
  bad.Width = 0;
  bad.Group = 70000;
  bad.FillColor = 300;
  bad.Clamp();
  EXPECT_EQ(bad.Mode, 1);
  EXPECT_EQ(bad.nFileType, 0);
  EXPECT_EQ(bad.Layer, 255);
  EXPECT_EQ(bad.Width, 1);
  EXPECT_EQ(bad.Group, 65535);
  EXPECT_EQ(bad.FillColor, 253);
}

// Every extension: the selection written with its base point at the
// origin and read back with its attributes.
TEST_F(CopyPasteTest, FilesOfEveryExtensionAreWrittenAndReadBack) {
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(kCopyPasteExtensions[type]);
    h.doc().InitDrawingData();
    const int a = Line(110, 220, 130, 220, 3, 5, 7);
    Line(0, 0, 5, 5);  // not selected: stays out of the file
    h.Select(a);
    const fs::path path = CopyPastePath(folder.path().string(), "part", type);
    ASSERT_EQ(WriteSelectionFile(h.doc(), {100, 200}, false, path), WriteResult::kWritten);
    ASSERT_TRUE(fs::exists(path));
    // The drawing keeps its figures and its selection.
    EXPECT_EQ(Lines().size(), 2u);
    PasteSource source;
    ASSERT_EQ(ReadSourceFile(path, type, &source), ReadResult::kRead);
    const std::vector<LineSeen> lines = LinesOf(source.records.data(), source.count());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x1, 10, 0.01);
    EXPECT_NEAR(lines[0].y1, 20, 0.01);
    EXPECT_NEAR(lines[0].x2, 30, 0.01);
    EXPECT_EQ(lines[0].layer, 3);
    if (type < 2) {
      // The native files keep every attribute as it was.
      EXPECT_EQ(lines[0].color, 5);
      EXPECT_EQ(lines[0].group, 7);
    }
    // The records end in an end marker with room behind it, whether the
    // drawing's own array was handed over or copied.
    EXPECT_GE(source.records.capacity(), source.count() + 1000);
    EXPECT_EQ(source.records[source.count()], geometry::EndMarkerRecord());
    EXPECT_FALSE(source.drawing);
  }
  // The compound file opens in the python3-olefile peer with its streams.
  if (fileio::testing::HaveOlePeer())
    EXPECT_EQ(fileio::testing::PeerCheckCompoundFiles(folder.path(), {folder.path() / "part.MPZ"}),
              "");
}

TEST_F(CopyPasteTest, CopyThenPasteArrivesDisplacedAsOneUndoStep) {
  UseFile("door");
  const int a = Line(10, 10, 20, 10, 4, 6, 9);
  h.Select(a);
  StartOn(0);
  EXPECT_EQ(h.last_prompt(), "コピーする基点を指示");
  h.ClickAt(10, 10);
  EXPECT_TRUE(fs::exists(folder.path() / "door.MPX"));
  // The copy clears the selection and the dialog comes back.
  EXPECT_EQ(h.doc().selected_count(), 0);
  ASSERT_NE(Dialog(), nullptr);
  ConfirmOn(1);
  EXPECT_EQ(h.last_prompt(), "ペーストする基点を指示");
  ASSERT_NE(Command(), nullptr);
  EXPECT_GE(Command()->preview().count(), 1);
  const int steps = h.undo_steps();
  h.ClickAt(100, 50);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  std::vector<LineSeen> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[1].x1, 100);
  EXPECT_DOUBLE_EQ(lines[1].y1, 50);
  EXPECT_DOUBLE_EQ(lines[1].x2, 110);
  EXPECT_EQ(lines[1].layer, 4);
  EXPECT_EQ(lines[1].color, 6);
  EXPECT_EQ(lines[1].group, 9);
  // Without the serial option the same figures go in again at every click.
  h.ClickAt(0, 300);
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_EQ(h.undo_steps(), steps + 2);
}

TEST_F(CopyPasteTest, SerialCopiesAndPastesRunThroughTheNumbers) {
  UseNumbers(true);
  for (int i = 0; i < 3; ++i) Line(0, i * 10.0, 10, i * 10.0, 1, 1, i + 1);
  // Copies move the selection behind the other records: lines are found by
  // their height.
  auto index_at = [&](double y) {
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (Get(h.doc().RecordAt(p.index), line::y1) == y) return p.index;
    return -1;
  };
  // Three copies, one line each, picked one after another.
  h.Select(index_at(0));
  StartOn(0);
  // Base points away from the lines, 200 below each.
  h.ClickAt(300, -200);
  for (int i = 1; i < 3; ++i) {
    // The serial copy asks for the next selection; Escape there brings the
    // dialog, which shows the next number.
    EXPECT_EQ(Command()->counter(), i);
    h.Key(27);
    ASSERT_NE(Dialog(), nullptr);
    h.doc().SelectAll(0, 0, 1);
    h.Select(index_at(i * 10.0));
    ConfirmOn(0);
    EXPECT_EQ(h.last_prompt(), "コピーする基点を指示");
    h.ClickAt(300, i * 10.0 - 200);
  }
  for (int n = 0; n < 3; ++n)
    EXPECT_TRUE(fs::exists(folder.path() / (NumberedFileName(n) + ".MPX"))) << n;
  EXPECT_EQ(Command()->counter(), 3);
  h.Key(27);  // Escape: back to the dialog
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(h.DialogSelectTab(1));
  ASSERT_TRUE(h.DialogPageSetText(D::kNumber, "0"));
  h.DialogOk();
  const int before = static_cast<int>(Lines().size());
  h.ClickAt(500, 0);
  h.ClickAt(500, 100);
  h.user().Clear();
  h.ClickAt(500, 200);
  // The three pieces arrive in their order, each where it was clicked.
  const std::vector<LineSeen> lines = Lines();
  ASSERT_EQ(static_cast<int>(lines.size()), before + 3);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(lines[static_cast<std::size_t>(before + n)].group, n + 1);
    EXPECT_DOUBLE_EQ(lines[static_cast<std::size_t>(before + n)].y1, n * 100.0 + 200);
  }
  // The fourth file is missing: its path is shown and the dialog returns.
  const std::string missing = (folder.path() / (NumberedFileName(3) + ".MPX")).string();
  EXPECT_EQ(h.last_message(), "ファイルが見つかりません\n" + missing);
  EXPECT_NE(Dialog(), nullptr);
  h.DialogCancel();
}

TEST_F(CopyPasteTest, RefusedOptionsBringTheDialogBack) {
  h.Select(Line(0, 0, 1, 0));
  const struct {
    const char* what;
    std::string directory, name, number;
    int use_number;
    std::string message;
  } cases[] = {
      {"no folder", "", "a", "0", 0, "フォルダ名を指定してください"},
      {"missing folder", (folder.path() / "nowhere").string(), "a", "0", 0,
       "フォルダが見つかりません\n" + (folder.path() / "nowhere").string()},
      {"no name", folder.path().string(), "", "0", 0, "ファイル名を指定してください"},
      {"no number", folder.path().string(), "", "", 1, "番号を指定してください"},
      {"negative number", folder.path().string(), "", "-1", 1, "番号は０以上です"},
  };
  ASSERT_TRUE(h.StartMenu(kCopyPaste));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(h.DialogSelectTab(0));
    h.DialogPageSetText(D::kPath, c.directory);
    h.DialogPageSetText(D::kFileName, c.name);
    h.DialogPageSetText(D::kNumber, c.number);
    h.DialogPageSetChecked(D::kUseNumber, c.use_number != 0);
    h.DialogOk();
    EXPECT_EQ(h.last_message(), c.message);
    EXPECT_NE(Dialog(), nullptr);
  }
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(CopyPasteTest, OverwritingAsksAndNoReturnsToTheDialog) {
  UseFile("kept");
  std::ofstream(folder.path() / "kept.MPX") << "old";
  h.Select(Line(0, 0, 1, 0));
  h.user().QueueReply(platform::kIdNo);
  StartOn(0);
  EXPECT_EQ(h.last_message(), "ファイルを上書きしてもよいですか？\n[" +
                                  (folder.path() / "kept.MPX").string() + "]");
  EXPECT_NE(Dialog(), nullptr);
  std::ifstream in(folder.path() / "kept.MPX");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  h.DialogCancel();
}

// A write that fails keeps the selection and the number (the writer shows
// why, with the path).
TEST_F(CopyPasteTest, AFailedWriteKeepsSelectionAndCounter) {
  UseNumbers(true);
  // A folder stands where the file should go.
  fs::create_directories(folder.path() / (NumberedFileName(0) + ".MPX"));
  h.Select(Line(0, 0, 1, 0));
  StartOn(0);
  h.user().Clear();
  h.ClickAt(0, 0);
  ASSERT_FALSE(h.user().messages.empty());
  EXPECT_NE(h.user().messages.back().text.find(NumberedFileName(0)), std::string::npos);
  EXPECT_EQ(h.doc().selected_count(), 1);
  EXPECT_EQ(Command()->counter(), 0);
  EXPECT_NE(Dialog(), nullptr);
  h.DialogCancel();
}

TEST_F(CopyPasteTest, DamagedAndForeignFilesAreRefusedWithTheirMessage) {
  const struct {
    const char* name;
    int type;
    std::string bytes;
  } cases[] = {
      {"junk.MPX", 1, std::string(300, '\x7f')},
      {"empty.MPZ", 0, ""},
      {"text.MPW", 2, "not a drawing at all"},
      {"short.MPP", 3, std::string(10, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder.path() / c.name, std::ios::binary) << c.bytes;
    PasteSource source;
    h.user().Clear();
    EXPECT_EQ(ReadSourceFile(folder.path() / c.name, c.type, &source), ReadResult::kNotRead);
    EXPECT_EQ(source.count(), 0);
    EXPECT_FALSE(source.drawing);
    EXPECT_FALSE(h.user().messages.empty());
  }
  PasteSource source;
  EXPECT_EQ(ReadSourceFile(folder.path() / "none.MPX", 1, &source), ReadResult::kMissing);
}

// A source open in a window is read into a drawing of its own: the
// window's drawing keeps its records and stays open.
TEST_F(CopyPasteTest, ASourceOpenInAWindowIsReadAgainUntouched) {
  fs::create_directories(folder.path() / "tmp");
  h.app().drawing_documents().set_temporary_folder(folder.path() / "tmp");
  for (int type : {0, 1}) {
    SCOPED_TRACE(kCopyPasteExtensions[type]);
    h.doc().InitDrawingData();
    h.Select(Line(5, 5, 15, 5));
    const fs::path path = CopyPastePath(folder.path().string(), "open", type);
    ASSERT_EQ(WriteSelectionFile(h.doc(), {0, 0}, false, path), WriteResult::kWritten);
    fileio::OpenedDrawing* window = h.app().OpenDocumentByPath(path, false, false, false, 0);
    ASSERT_NE(window, nullptr);
    const int used = window->doc->used_count();
    const std::size_t held = h.app().drawing_documents().drawings().size();
    PasteSource source;
    ASSERT_EQ(ReadSourceFile(path, type, &source), ReadResult::kRead);
    EXPECT_EQ(source.count(), 1);
    EXPECT_EQ(window->doc->used_count(), used);
    EXPECT_EQ(h.app().drawing_documents().drawings().size(), held);
    // The copy it was read from is gone.
    int copies = 0;
    for (const auto& entry :
         fs::directory_iterator(h.app().drawing_documents().temporary_folder()))
      copies += entry.path().filename().string().rfind("VEL", 0) == 0;
    EXPECT_EQ(copies, 0);
    h.app().drawing_documents().CloseDrawing(window->doc.get());
  }
}

// The selection file holds byte for byte what a new drawing of the moved
// copies writes when saved the ordinary way, with its records kept aside
// and put back: the copy's shorter route changes nothing in the file.
TEST_F(CopyPasteTest, TheSelectionFileIsTheNewDrawingOfTheCopiesSavedPlainly) {
  h.Select(Line(110, 220, 130, 240, 3, 5, 7));
  Line(0, 0, 5, 5);  // not selected
  h.Select(h.doc().AddCircle(120, 230, 15, 0, 0));
  h.Select(h.doc().AddText("AB", 140, 250, 3));
  h.Select(Line(100, 200, 100, 260, 2, 4, 9));
  // Tables of the drawing's own: they go along with the copies.
  h.doc().layer_table()[3].set_name("WALL");
  h.doc().color_table()[5].bytes[0] ^= 0x5A;
  h.doc().ltype_table()[2].bytes[1] ^= 0x5A;
  h.doc().width_table()[4].bytes[0] ^= 0x5A;
  for (int type : {1, 0}) {
    SCOPED_TRACE(kCopyPasteExtensions[type]);
    const fs::path written = CopyPastePath(folder.path().string(), "written", type);
    ASSERT_EQ(WriteSelectionFile(h.doc(), {100, 200}, false, written), WriteResult::kWritten);
    // Later saves keep their records aside again.
    EXPECT_FALSE(fileio::SessionFlags().write_only);
    // The selection now closes the drawing; gathering it again finds it.
    const int first = GatherSelection(&h.doc());
    ASSERT_GE(first, 0);
    const int count = h.doc().used_count() - first;
    fileio::OpenedDrawing plain;
    ASSERT_TRUE(fileio::NewDrawing(plain.doc.get(), plain.state.get()));
    document::COrvaneDoc& out = *plain.doc;
    fileio::DeleteContents(&out, plain.state.get());
    const int at = out.AddPrimitive(count, h.doc().records() + first);
    ASSERT_GE(at, 0);
    document::ClearCopiedRecordState(out.records() + at, count);
    geometry::MovePrimitives(out.records() + at, count, -100, -200, 0);
    std::copy_n(h.doc().layer_table(), 256, out.layer_table());
    std::copy_n(h.doc().color_table(), 256, out.color_table());
    std::copy_n(h.doc().ltype_table(), 256, out.ltype_table());
    std::copy_n(h.doc().width_table(), 256, out.width_table());
    out.SetPrimitiveFlagsFrom(0, geometry::kFlagSelected, 0);
    out.set_selected_count(0);
    out.page_settings().origin_x = out.page_settings().origin_y = 0;
    plain.state->settings.origin_x = plain.state->settings.origin_y = 0;
    const fs::path saved = CopyPastePath(folder.path().string(), "plain", type);
    ASSERT_TRUE(fileio::SaveCopyAs(saved, &out, plain.state.get()));
    const std::string bytes = fileio::testing::ReadBytes(written);
    EXPECT_GT(bytes.size(), static_cast<std::size_t>(count) * sizeof(PrimitiveRecord));
    EXPECT_TRUE(bytes == fileio::testing::ReadBytes(saved));
  }
}

TEST_F(CopyPasteTest, AFileWithItsOwnOriginIsPlacedRelativeToIt) {
  fileio::OpenedDrawing drawing;
  ASSERT_TRUE(fileio::NewDrawing(drawing.doc.get(), drawing.state.get()));
  fileio::DeleteContents(drawing.doc.get(), drawing.state.get());
  drawing.doc->AddLine(105, 52, 110, 52, 0, 0);
  // The drawing's origin is its page's; the file takes it from there.
  drawing.doc->page_settings().origin_x = 100;
  drawing.doc->page_settings().origin_y = 50;
  const fs::path path = folder.path() / "origin.MPX";
  ASSERT_TRUE(fileio::SaveCopyAs(path, drawing.doc.get(), drawing.state.get()));
  PasteSource source;
  ASSERT_EQ(ReadSourceFile(path, 1, &source), ReadResult::kRead);
  const std::vector<LineSeen> lines = LinesOf(source.records.data(), source.count());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].x1, 5);
  EXPECT_DOUBLE_EQ(lines[0].y1, 2);
}

// The paste's read spares itself the walks whose work the open has done.
// Whatever a file holds, the records it keeps must be those of the paste
// source made without that help, byte for byte: each file is read both ways.
TEST_F(CopyPasteTest, TheSourceRecordsDoNotDependOnWhatTheOpenTold) {
  namespace circle = geometry::fields::circle;
  using Fill = std::function<void(document::COrvaneDoc&)>;
  const auto record = [](document::COrvaneDoc& doc, int i) { return doc.RecordAt(i); };
  const Fill plain_kinds = [](document::COrvaneDoc& doc) {
    doc.AddPoint(1, 2, 0, 0);
    doc.AddLine(0, 0, 10, 0, 0, 0);
    doc.AddCircle(5, 5, 3, 0, 0);
    const int t = doc.AddText("ABC", 1, 1, 0);
    Set(doc.RecordAt(t), geometry::fields::text::kaiten, -30.0);
    doc.AddLine(0, 0, 0, 10, 0, 0);
  };
  struct Case {
    const char* name;
    Fill fill;
  };
  const Case cases[] = {
      {"lines", [](document::COrvaneDoc& doc) {
         for (int i = 0; i < 50; ++i) doc.AddLine(i, 0, i, 7, 0, 0);
       }},
      {"points, lines, circles and texts", plain_kinds},
      // A line whose ends lie too close for a base point of 1 to keep them
      // apart: moved, it is one point.
      {"a line the move brings to one point", [](document::COrvaneDoc& doc) {
         doc.AddLine(1e-17, 3, 0, 3, 0, 0);
         doc.AddLine(0, 0, 4, 4, 0, 0);
       }},
      {"holes, strays and bad attributes", [&](document::COrvaneDoc& doc) {
         plain_kinds(doc);
         doc.AddLine(5, 5, 5, 5, 0, 0);  // one point: freed by the checks
         record(doc, doc.AddLine(1, 1, 2, 2, 0, 0))->set_type(geometry::OBJ_FREE);
         record(doc, doc.AddLine(1, 1, 3, 3, 0, 0))->set_type(geometry::CMARK);
         record(doc, doc.AddLine(1, 1, 4, 4, 0, 0))->set_type(geometry::OBJ2_LEADL);
         PrimitiveRecord* odd = record(doc, doc.AddLine(1, 1, 5, 5, 0, 0));
         odd->set_color(0);
         odd->set_attr(0);
         odd->set_flag(geometry::kFlagMember | geometry::kFlagReversed);
         doc.AddLine(2, 2, 6, 6, 0, 0);
         record(doc, doc.AddLine(2, 2, 7, 7, 0, 0))->set_nrec(40);  // runs past the end
       }},
      // Arcs with angles out of range: one whose angles meet only once they
      // are brought into range, one whose angles stay apart.
      {"arcs", [&](document::COrvaneDoc& doc) {
         plain_kinds(doc);
         doc.AddArc(0, 0, 5, 10, 80, 0, 0);
         const auto angles = [&doc](int a, double sdeg, double edeg) {
           Set(doc.RecordAt(a), circle::sdeg, sdeg);
           Set(doc.RecordAt(a), circle::edeg, edeg);
         };
         angles(doc.AddArc(0, 0, 5, 10, 80, 0, 0), -10, 350);
         angles(doc.AddArc(1, 1, 5, 10, 80, 0, 0), 370, 725);
       }},
      {"undo levels and a selection", [&](document::COrvaneDoc& doc) {
         plain_kinds(doc);
         record(doc, doc.AddLine(0, 1, 2, 3, 0, 0))->bytes[12] = 2;  // deleted at level 2
         record(doc, doc.AddLine(0, 1, 2, 4, 0, 0))->bytes[13] = 1;  // created at level 1
         doc.SetPrimitiveFlags(doc.AddLine(0, 1, 2, 5, 0, 0), geometry::kFlagSelected, 1);
       }},
      {"a polyline", [&](document::COrvaneDoc& doc) {
         plain_kinds(doc);
         const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
         std::vector<PrimitiveRecord> buffer(8);
         const int n = doc.MakePolyline(buffer.data(), 4, xs, ys, 0, 0, 0, 0, 0);
         doc.AddPrimitive(n, buffer.data());
       }},
      {"a block", [&](document::COrvaneDoc& doc) {
         const int start = doc.used_count();
         doc.AddLine(0, 0, 1000, 0, 0, 0);
         doc.SetPrimitiveFlags(start, geometry::kFlagSelected, 1);
         doc.DefineBlock(start, "L", 0, 0, 0, 0);
         doc.DeleteFrom(start);
         doc.Compact();
         doc.SelectAll(0, 0, 1);
         doc.AddBlockReference("L", 20, 30, 0, 1, 1, 0);
         plain_kinds(doc);
       }},
  };
  const std::pair<double, double> origins[] = {{0, 0}, {1, 0.5}};
  for (const Case& c : cases) {
    for (const auto& [ox, oy] : origins) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ox) + "," + std::to_string(oy));
      fileio::OpenedDrawing drawing;
      ASSERT_TRUE(fileio::NewDrawing(drawing.doc.get(), drawing.state.get()));
      fileio::DeleteContents(drawing.doc.get(), drawing.state.get());
      c.fill(*drawing.doc);
      // Written as the records stand: a save would check them first.
      fileio::NativeDrawing file = fileio::CaptureDrawing(*drawing.doc, *drawing.state);
      file.OwnRecords();
      file.settings.origin_x = ox;
      file.settings.origin_y = oy;
      const fs::path path = folder.path() / "source.MPX";
      ASSERT_TRUE(fileio::WriteFlatFile(path, file, nullptr, {}));

      PasteSource pasted;
      ASSERT_EQ(ReadSourceFile(path, 1, &pasted), ReadResult::kRead);
      auto opened = std::make_unique<fileio::OpenedDrawing>();
      {
        fileio::QuietOpen quiet;
        ASSERT_TRUE(fileio::OpenDrawing(path, opened->doc.get(), opened->state.get()));
      }
      opened->state->lock.Release();
      PasteSource walked;
      ASSERT_TRUE(TakeSourceRecords(std::move(opened), 1, &walked));

      ASSERT_EQ(pasted.count(), walked.count());
      EXPECT_GT(pasted.count(), 0);
      const auto bytes = [](const PasteSource& s) {
        return std::string(reinterpret_cast<const char*>(s.records.data()),
                           static_cast<std::size_t>(s.count() + 1) * sizeof(PrimitiveRecord));
      };
      EXPECT_TRUE(bytes(pasted) == bytes(walked));
    }
  }
}

TEST_F(CopyPasteTest, ScaleAndEntryRatioMultiplyATextKeepsItsPaperSize) {
  PrimitiveRecord records[2] = {};
  geometry::PrimitiveRecord& l = records[0];
  l.set_type(geometry::OBJ_LINE);
  l.set_nrec(1);
  Set(&l, line::x2, 1.0);
  records[1] = geometry::EndMarkerRecord();
  CopyPasteSettings s;
  s.bScale = 1;
  s.Scale = 2;
  PlaceRecords(records, 1, PlacementOf(s, 2.0, 0, {0, 0}));
  EXPECT_DOUBLE_EQ(Get(&records[0], line::x2), 4.0);
  // Ratios of 0, negative or not finite count as 1.
  for (double bad : {0.0, -2.0, std::nan("")}) EXPECT_EQ(PlacementOf(s, bad, 0, {}).ratio, 1.0);
  // A text in paper units: Scale doubles its height, the ratio does not.
  h.doc().InitDrawingData();
  const int t = h.doc().AddText("A", 0, 0, 0);
  PrimitiveRecord* text = h.doc().RecordAt(t);
  Set(text, geometry::fields::text::h, 3.0);
  Set(text, geometry::fields::text::scaleflag, std::uint8_t{1});
  PlaceRecords(text, text->nrec(), PlacementOf(s, 2.0, 0, {0, 0}));
  EXPECT_DOUBLE_EQ(Get(text, geometry::fields::text::h), 6.0);
}

TEST_F(CopyPasteTest, MagFactorWritesHalfSizeAndARatioTwoPasteRestoresIt) {
  h.doc().page_settings().annotation_ratio = 2;
  h.Select(Line(0, 0, 10, 0));
  const fs::path path = folder.path() / "mag.MPX";
  ASSERT_EQ(WriteSelectionFile(h.doc(), {0, 0}, true, path), WriteResult::kWritten);
  PasteSource source;
  ASSERT_EQ(ReadSourceFile(path, 1, &source), ReadResult::kRead);
  EXPECT_DOUBLE_EQ(LinesOf(source.records.data(), source.count())[0].x2, 5);
  PlaceRecords(source.records.data(), source.count(),
               PlacementOf(CopyPasteSettings{}, EntryScaleRatio(&h.doc()), 0, {0, 0}));
  EXPECT_DOUBLE_EQ(LinesOf(source.records.data(), source.count())[0].x2, 10);
}

TEST_F(CopyPasteTest, GroupEachGivesEveryPastedGroupAFreeNumber) {
  for (int g = 5; g <= 9; ++g) Line(0, g, 1, g, 1, 1, g);
  const int first = h.doc().used_count();
  Line(0, 100, 1, 100, 1, 1, 5);
  Line(0, 101, 1, 101, 1, 1, 7);
  Line(0, 102, 1, 102, 1, 1, 5);
  std::vector<std::uint8_t> used(kGroupMapBytes, 0);
  // The map as it was before the paste.
  for (int g = 5; g <= 9; ++g) used[static_cast<std::size_t>(g / 8)] |= 1 << (g % 8);
  CopyPasteSettings s;
  s.GroupChange = 1;
  s.GroupEach = 1;
  s.LayerChange = 1;
  s.Layer = 12;
  ApplyAttributeChanges(h.doc(), first, s, used.data());
  const std::vector<LineSeen> lines = Lines();
  EXPECT_EQ(lines[5].group, 10);
  EXPECT_EQ(lines[6].group, 11);
  EXPECT_EQ(lines[7].group, 10);
  EXPECT_EQ(lines[5].layer, 12);
  EXPECT_EQ(lines[0].layer, 1);  // figures before the paste keep theirs
}

TEST_F(CopyPasteTest, EightCtrlTurnsOfFortyFiveComeBackToTheStart) {
  h.app().WriteProfileDouble("General", "CtrlRAngle", 45);
  UseFile("turn");
  h.Select(Line(0, 0, 10, 0));
  StartOn(0);
  h.ClickAt(0, 0);
  ConfirmOn(1);
  ASSERT_NE(Command(), nullptr);
  const std::vector<LineSeen> start = LinesOf(Command()->preview().data(), Command()->preview().count());
  for (int i = 0; i < 8; ++i) {
    h.ClickAt(0, 0, 1, 8);  // Ctrl
    EXPECT_GE(Command()->ctrl_angle(), 0);
    EXPECT_LT(Command()->ctrl_angle(), 360);
    if (i == 1) EXPECT_DOUBLE_EQ(Command()->ctrl_angle(), 90);
  }
  EXPECT_NEAR(Command()->ctrl_angle(), 0, 1e-9);
  const std::vector<LineSeen> back = LinesOf(Command()->preview().data(), Command()->preview().count());
  ASSERT_EQ(back.size(), start.size());
  EXPECT_NEAR(back[0].x2, start[0].x2, 1e-9);
  EXPECT_NEAR(back[0].y2, start[0].y2, 1e-9);
  // Nothing was pasted by the turns.
  EXPECT_EQ(Lines().size(), 1u);
  h.Key(27);
  h.DialogCancel();
}

TEST_F(CopyPasteTest, PasteTakesBlocksAsPackagesAndTextsWithoutStyle) {
  h.doc().InitDrawingData();
  const int t = h.doc().AddText("ABC", 0, 0, 0);
  Set(h.doc().RecordAt(t), geometry::fields::text::style, std::int8_t{5});
  FixUpPastedRecords(h.doc(), 0);
  EXPECT_EQ(Get(h.doc().RecordAt(t), geometry::fields::text::style), 0);
}

// ----- The dialog

TEST_F(CopyPasteTest, DialogParsesClampsAndTicks) {
  EXPECT_EQ(D::LayerFromText("300:walls", 1), 255);
  EXPECT_EQ(D::LayerFromText("12:x", 1), 12);
  EXPECT_EQ(D::LayerFromText("", 4), 4);
  EXPECT_EQ(D::WidthFromText("0", 5), 1);
  EXPECT_EQ(D::WidthFromText("16:0.35", 5), 16);
  EXPECT_EQ(D::GroupFromText("70000", 1), 65535);
  EXPECT_EQ(D::GroupFromText("-3", 1), 0);

  std::ofstream(folder.path() / "b.mpx") << "x";
  std::ofstream(folder.path() / "A.MPX") << "x";
  std::ofstream(folder.path() / "c.mpz") << "x";
  UseFile("b");
  ASSERT_TRUE(h.StartMenu(kCopyPaste));
  ASSERT_NE(Dialog(), nullptr);
  CCopyPasteDlg& d = *Dialog();
  ASSERT_TRUE(h.DialogSelectTab(0));
  ui::DialogModel* page = d.ShownPage();
  ASSERT_NE(page, nullptr);
  // The folder's files of the extension, any case, sorted; the file name
  // selects its item.
  EXPECT_EQ(page->Control(D::kFiles).items, (std::vector<std::string>{"A.MPX", "b.mpx"}));
  EXPECT_EQ(page->Selection(D::kFiles), 1);
  EXPECT_EQ(d.preview_path(0), folder.path() / "b.MPX");
  // A typed number ticks the number option and empties the preview; a
  // picked file clears it again.
  page->UserSetText(D::kNumber, "5");
  EXPECT_TRUE(page->Checked(D::kUseNumber));
  page->UserSetChecked(D::kPreview, true);
  EXPECT_TRUE(d.preview_path(0).empty());
  page->UserSelect(D::kFiles, 0);
  EXPECT_FALSE(page->Checked(D::kUseNumber));
  EXPECT_EQ(page->Text(D::kFileName), "A");
  EXPECT_EQ(d.preview_path(0), folder.path() / "A.MPX");
  // Values typed on one page survive a visit to the other.
  ASSERT_TRUE(h.DialogSelectTab(1));
  ui::DialogModel* paste = d.ShownPage();
  EXPECT_EQ(paste->Text(D::kFileName), "A");
  paste->UserSetText(D::kLayer, "300:x");
  paste->UserLeaveControl(D::kLayer);
  EXPECT_EQ(paste->Text(D::kLayer).rfind("255:", 0), 0u);
  paste->UserSetText(D::kWidth, "0");
  paste->UserSetText(D::kGroup, "70000");
  paste->UserSetText(D::kRotateValue, "30");
  ASSERT_TRUE(h.DialogSelectTab(0));
  ASSERT_TRUE(h.DialogSelectTab(1));
  EXPECT_EQ(d.ShownPage()->Text(D::kRotateValue), "30");
  h.DialogOk();
  const CopyPasteSettings& s = Command() ? Command()->settings() : d.values;
  EXPECT_EQ(s.Mode, 1);
  EXPECT_EQ(s.Layer, 255);
  EXPECT_EQ(s.Width, 1);
  EXPECT_EQ(s.Group, 65535);
  EXPECT_EQ(s.Rotate, 30);
  EXPECT_EQ(h.profile().GetInt("CopyPaste", "Mode", -1), 1);
}

// The folder chooser: "--------.---" unchanged sets only the folder; an
// existing file also sets its name and type and turns numbering off.
TEST_F(CopyPasteTest, FolderChooserTakesAFolderOrAFile) {
  struct Script : CopyPasteChoosers {
    bool ChooseFolder(const std::string& folder, const std::string& name, bool save,
                      std::string* chosen) override {
      asked_name = name;
      *chosen = answer;
      return true;
    }
    bool ChooseColor(int rgb, int* chosen) override {
      *chosen = 0x123456;
      return true;
    }
    std::string answer, asked_name;
  } script;
  SetCopyPasteChoosers(&script);
  UseFile("old", 0);
  ASSERT_TRUE(h.StartMenu(kCopyPaste));
  ASSERT_TRUE(h.DialogSelectTab(1));
  ui::DialogModel* page = Dialog()->ShownPage();
  page->UserSetChecked(D::kUseNumber, true);
  script.answer = (folder.path() / "sub" / "--------.---").string();
  page->PressButton(D::kBrowseFolder);
  EXPECT_EQ(script.asked_name, "--------.---");
  EXPECT_EQ(page->Text(D::kPath), (folder.path() / "sub").string());
  EXPECT_EQ(page->Text(D::kFileName), "old");
  EXPECT_TRUE(page->Checked(D::kUseNumber));
  script.answer = (folder.path() / "A.mpx").string();
  page->PressButton(D::kBrowseFolder);
  EXPECT_EQ(page->Text(D::kPath), folder.path().string());
  EXPECT_EQ(page->Text(D::kFileName), "A");
  EXPECT_EQ(page->Selection(D::kExtension), 1);
  EXPECT_FALSE(page->Checked(D::kUseNumber));
  // "C" takes an RGB fill colour that OK keeps.
  page->PressButton(D::kFillColorDialog);
  EXPECT_EQ(page->Selection(D::kFill), 253);
  h.DialogCancel();
  EXPECT_EQ(Dialog(), nullptr);
  SetCopyPasteChoosers(nullptr);
}

}  // namespace
}  // namespace commands::edit::testing
