#include <gtest/gtest.h>

#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "document/paper.h"
#include "document/references.h"
#include "fileio/byte_order.h"
#include "fileio/compound_file.h"
#include "fileio/conversion_table.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/interrupted_saves.h"
#include "fileio/linked_file_cache.h"
#include "fileio/new_drawing.h"
#include "fileio/save_commands.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
using testing::FigureDifference;
using testing::LiveFigures;
using testing::ReadBytes;
using testing::TestFolder;

PrimitiveRecord Line(int layer, int color) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_attr(static_cast<std::uint16_t>(layer));
  r.set_color(static_cast<std::uint8_t>(color));
  r.set_ltype(1);
  r.set_width(1);
  r.set_nrec(1);
  r.Set<double>(32, 100.0);
  return r;
}

// Hooks that record what the file code asked of the rest of the program.
class RecordingHooks : public DrawingFileHooks {
 public:
  void WriteRenderFile(COrvaneDoc&, const std::filesystem::path& path) override {
    render_files.push_back(path);
  }
  void AddJumpEntry(const std::filesystem::path& path) override { jump_entries.push_back(path); }
  void ReportShareViolation(const std::filesystem::path& path) override {
    share_violations.push_back(path);
  }
  bool ViewsBusy(const COrvaneDoc&) override { return busy; }
  bool IsRemovable(const std::filesystem::path&) override { return removable; }
  bool OtherDocumentHasPath(const COrvaneDoc&, const std::filesystem::path& path) override {
    return path == open_elsewhere;
  }
  std::filesystem::path AutoSaveFolder() override { return auto_save_folder; }

  std::vector<std::filesystem::path> render_files, jump_entries, share_violations;
  std::filesystem::path open_elsewhere, auto_save_folder;
  bool busy = false;
  bool removable = false;
};

// The save dialog, scripted: each call records the proposed path and
// answers with the next scripted path (Cancel when none are left).
class ScriptedPrompt : public SavePathPrompt {
 public:
  bool Prompt(std::filesystem::path* path, bool, COrvaneDoc*, DrawingFileState*) override {
    proposed.push_back(*path);
    if (answers.empty()) return false;
    *path = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  std::vector<std::filesystem::path> answers, proposed;
};

class DrawingIo : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    SetFileHooks(&hooks);
    SetSavePathPrompt(&prompt);
    SessionFlags() = {};
    folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    profile.WriteString("General", "TmpPath", (folder / "tmp").string());
    std::filesystem::create_directories(folder / "tmp");
    SetProgramFolder(folder / "program");
  }
  void TearDown() override {
    // The peer reads every compound file the test wrote.
    if (testing::HaveOlePeer()) {
      std::vector<std::filesystem::path> written;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && IsCompoundFile(entry.path())) written.push_back(entry.path());
      if (!written.empty()) {
        EXPECT_EQ(testing::PeerCheckCompoundFiles(folder, written), "");
      }
    }
    platform::SetAppProfile(nullptr);
    SetFileHooks(nullptr);
    SetSavePathPrompt(nullptr);
  }

  // A drawing of three lines and one block definition.
  void MakeDrawing(COrvaneDoc* doc, DrawingFileState* state, const std::string& title = "Plan1") {
    ASSERT_TRUE(NewDrawing(doc, state));
    state->title = title;
    for (auto [layer, color] : {std::pair{3, 5}, {4, 5}, {3, 6}}) {
      const PrimitiveRecord line = Line(layer, color);
      ASSERT_GE(doc->AddPrimitive(1, &line), 0);
    }
    document::BlockTable& blocks = doc->block_table();
    blocks.set_count(1);
    std::memcpy(blocks.entry(0)->bytes, "DOOR", 4);
    StoreI32(blocks.entry(0)->bytes + 36, 1);
    ASSERT_TRUE(blocks.records(0)->Reallocate(3));
    (*blocks.records(0))[0] = Line(3, 5);
    (*blocks.records(0))[1] = geometry::EndMarkerRecord();
    blocks.records(0)->set_count(1);
    doc->SetModifiedFlag(true);
  }

  std::vector<PrimitiveRecord> Records(const COrvaneDoc& doc) {
    return {doc.records(), doc.records() + doc.used_count() + 1};
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  RecordingHooks hooks;
  ScriptedPrompt prompt;
  std::filesystem::path folder;
};

TEST(FileFormats, OpenAndSaveChooseByExtension) {
  const struct {
    const char* path;
    std::optional<FileFormat> open;
    FileFormat save;
  } cases[] = {
      {"a/PLAN.MPZ", FileFormat::Mpz, FileFormat::Mpz},
      {"a/plan.mpx", FileFormat::Mpx, FileFormat::Mpx},
      {"a/PLAN.MML", FileFormat::Mml, FileFormat::Mpz},
      {"a/PLAN.SYM", FileFormat::Sym, FileFormat::Mpz},
      {"a/PLAN.dxf", FileFormat::Dxf, FileFormat::Dxf},
      {"a/PLAN.p21", FileFormat::P21, FileFormat::P21},
      {"a/PLAN.bmp", std::nullopt, FileFormat::Bmp},
      {"a/PLAN.TIF", std::nullopt, FileFormat::Tif},
      {"a/PLAN.TXT", std::nullopt, FileFormat::Mpz},
      {"a/PLAN", std::nullopt, FileFormat::Mpz},
      // The first key contained wins: MPP before MPX.
      {"a/PLAN.MPPX", FileFormat::Mpp, FileFormat::Mpp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenFormatFor(c.path), c.open) << c.path;
    EXPECT_EQ(SaveFormatFor(c.path), c.save) << c.path;
  }
}

TEST_F(DrawingIo, SavedDrawingOpensAgainInBothContainers) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  SetFixedText(state.settings.comment.data(), 256, "ground floor");
  doc.set_material_by_layer(1);  // kept in the header's rendering value
  const auto records = Records(doc);
  for (const char* name : {"PLAN.MPZ", "PLAN.MPX"}) {
    ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state)) << name;
    COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(folder / name, &back, &back_state)) << name;
    EXPECT_EQ(Records(back), records) << name;
    EXPECT_EQ(back.live_count(), 3);
    ASSERT_EQ(back.block_table().count(), 1);
    EXPECT_EQ((*back.block_table().records(0))[0], Line(3, 5));
    EXPECT_EQ(FixedText(back_state.settings.comment.data(), 256), "ground floor");
    EXPECT_EQ(back.material_by_layer(), 1);
    EXPECT_EQ(back_state.settings.render_value, 1);
    EXPECT_EQ(back_state.path, folder / name);
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(HeaderVersion(*reinterpret_cast<const NativeFileHeader*>(back.header_block())), 4);
  }
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(hooks.render_files.size(), 2u);
  EXPECT_EQ(profile.GetString("General", "FilePath"), folder.string() + "/");
}

// A compound drawing renamed to ".MPX" opens with its figures, and saving
// it under that name writes them as a plain file: never the empty drawing
// its container's first bytes would make of it read as a plain header.
TEST_F(DrawingIo, CompoundDrawingUnderAPlainNameKeepsItsFigures) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  SetFixedText(state.settings.comment.data(), 256, "renamed");
  const auto records = Records(doc);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  std::filesystem::rename(folder / "PLAN.MPZ", folder / "PLAN.MPX");
  for (int pass = 0; pass < 2; ++pass) {
    COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(folder / "PLAN.MPX", &back, &back_state)) << "pass " << pass;
    EXPECT_EQ(Records(back), records) << "pass " << pass;
    ASSERT_EQ(back.block_table().count(), 1) << "pass " << pass;
    EXPECT_EQ(FixedText(back_state.settings.comment.data(), 256), "renamed") << "pass " << pass;
    // The first pass saves the drawing read from the compound file as the
    // plain file its name asks for; the second reads that plain file.
    if (pass == 0) ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPX", &back, &back_state));
  }
  EXPECT_FALSE(IsCompoundFile(folder / "PLAN.MPX"));
  EXPECT_TRUE(user.messages.empty());
}

// An open decides from what the records it reads hold which steps follow:
// a record that a file holds selected, or deleted at an undo level, is
// deselected or dropped wherever it stands, thousands of records in too.
TEST_F(DrawingIo, OpeningClearsSelectionAndUndoWhereverTheRecordsStand) {
  struct Case {
    const char* name;
    int line;  // of 10,000
    bool selected, deleted;
  };
  const Case cases[] = {
      {"the first line selected", 0, true, false},
      {"a line far in selected", 9000, true, false},
      {"a line far in deleted at an undo level", 9000, false, true},
  };
  constexpr int kLines = 10000;
  for (const char* name : {"MANY.MPX", "MANY.MPZ"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.name);
      COrvaneDoc doc;
      DrawingFileState state;
      ASSERT_TRUE(NewDrawing(&doc, &state));
      for (int i = 0; i < kLines; ++i) doc.AddLine(i + 0.25, 0, i + 1, 1, 0, 0);
      ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state));
      // The line's record in the file, found by its first x, marked there.
      std::string bytes;
      ASSERT_TRUE(platform::ReadWholeFile(folder / name, &bytes));
      const double x = c.line + 0.25;
      std::string key(8, '\0');
      std::memcpy(key.data(), &x, 8);
      // Past the 8192-byte header, whose extents hold the first x too.
      const std::size_t header = bytes.find("VELMOR for Windows");
      ASSERT_NE(header, std::string::npos);
      std::size_t at = bytes.find(key, header + 8192);
      ASSERT_NE(at, std::string::npos);
      ASSERT_GE(at, 16u);
      at -= 16;
      ASSERT_EQ(static_cast<std::uint8_t>(bytes[at]), geometry::OBJ_LINE);
      if (c.selected) bytes[at + 1] = static_cast<char>(bytes[at + 1] | geometry::kFlagSelected);
      if (c.deleted) bytes[at + 12] = 1;
      ASSERT_TRUE(platform::WriteFileAtomically(folder / name, bytes));

      COrvaneDoc back;
      DrawingFileState back_state;
      ASSERT_TRUE(OpenDrawing(folder / name, &back, &back_state));
      EXPECT_EQ(back.selected_count(), 0);
      EXPECT_EQ(back.used_count(), c.deleted ? kLines - 1 : kLines);
      EXPECT_EQ(back.live_count(), back.used_count());
      bool found = false;
      for (int i = 0; i < back.used_count(); ++i) {
        const geometry::PrimitiveRecord& r = back.records()[i];
        EXPECT_EQ(r.flag() & geometry::kFlagSelected, 0) << "record " << i;
        EXPECT_EQ(r.delundo(), 0) << "record " << i;
        if (r.Get<double>(16) == x) found = true;
      }
      EXPECT_EQ(found, !c.deleted);
      EXPECT_FALSE(back_state.kinds_read.has_value());
    }
  }
}

// What a block reference shows is a package derived from its definition:
// a file keeps the reference alone, and a read builds the package, so a
// drawing whose writer left the packages out (as every native save does)
// shows its blocks, and reading a drawing again never doubles them.
TEST_F(DrawingIo, BlockReferencesGetTheirPackagesWhenReadAndFilesHoldNone) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  const int reference = doc.AddBlockReference("DOOR", 100, 200, 0, 2, 2, 0);
  ASSERT_GE(reference, 0);
  ASSERT_GE(doc.ExpandBlockReference(reference), 0);
  const auto packages = [](const unsigned char* records, int count) {
    int found = 0;
    for (int i = 0; i < count; ++i)
      if (records[i * 64] == geometry::OBJ_PACKAGE) ++found;
    return found;
  };
  const auto doc_packages = [&](const COrvaneDoc& d) {
    return packages(reinterpret_cast<const unsigned char*>(d.records()), d.used_count());
  };
  ASSERT_EQ(doc_packages(doc), 1);
  const auto in_memory = Records(doc);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPX", &doc, &state));
  // The drawing in memory keeps its package; the file holds the reference.
  EXPECT_EQ(Records(doc), in_memory);
  NativeFileContent content;
  ASSERT_TRUE(ReadFlatFile(folder / "PLAN.MPX", &content));
  const NativeDrawing& stored = content.drawing;
  EXPECT_EQ(packages(stored.RecordBytes(), stored.record_count), 0);
  EXPECT_EQ(stored.record_count, 3 + 2);  // three lines and the reference's two records

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(folder / "PLAN.MPX", &back, &back_state));
    ASSERT_EQ(doc_packages(back), 1);
    // The package holds the block's line placed by the reference, linked
    // to it by one number.
    int owner = -1, package = -1;
    for (int i = 0; i < back.used_count(); i += geometry::RecordStep(back.records()[i])) {
      if (back.records()[i].type() == geometry::OBJ_BLOCK) owner = i;
      if (back.records()[i].type() == geometry::OBJ_PACKAGE) package = i;
    }
    ASSERT_GE(owner, 0);
    ASSERT_GE(package, 0);
    const PrimitiveRecord* p = back.records() + package;
    EXPECT_NE(p->Get<std::uint16_t>(20), 0);
    EXPECT_EQ(p->Get<std::uint16_t>(20), back.records()[owner].Get<std::uint16_t>(20));
    ASSERT_EQ(p->nrec(), 2);
    EXPECT_EQ(p[1].type(), geometry::OBJ_LINE);
    EXPECT_EQ(back.block_table().count(), 1);
    // Saved again and read once more: still one package.
    ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPX", &back, &back_state));
  }
}

// A drawing moved with the files it refers to finds them again by their
// relative paths, and the read makes the stored paths current: the absolute
// path becomes where the file is now.
TEST_F(DrawingIo, FileReferencesFollowADrawingThatMovedWithTheirFiles) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  std::filesystem::create_directories(folder / "A");
  std::ofstream(folder / "A" / "pic.bmp") << "x";
  document::DocumentReferences references(doc, nullptr, nullptr);
  const std::string base = platform::Utf8ToCp932((folder / "A" / "PLAN.MPX").string());
  const int image =
      references.AddImageReference(&base, platform::Utf8ToCp932((folder / "A" / "pic.bmp").string()), {});
  ASSERT_GE(image, 0);
  ASSERT_TRUE(SaveDrawing(folder / "A" / "PLAN.MPX", &doc, &state));
  std::filesystem::rename(folder / "A", folder / "B");

  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "B" / "PLAN.MPX", &back, &back_state));
  int found = -1;
  for (int i = 0; i < back.used_count(); i += geometry::RecordStep(back.records()[i]))
    if (back.records()[i].type() == geometry::OBJ_IMAGE) found = i;
  ASSERT_GE(found, 0);
  std::string absolute, relative;
  ASSERT_TRUE(geometry::MakeLinkedFilePaths(back.records() + found, back.used_count() - found, &absolute,
                                            &relative));
  // Stored paths take the file format's separator where the program
  // composes them.
  std::replace(absolute.begin(), absolute.end(), '\\', '/');
  EXPECT_EQ(absolute, platform::Utf8ToCp932((folder / "B" / "pic.bmp").string()));
}

TEST_F(DrawingIo, RenderFileNamesTheDrawingAndUnknownExtensionsAreRefusedQuietly) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  std::ofstream(folder / "PLAN.MML") << "render";
  std::ofstream(folder / "PLAN.TXT") << "text";
  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "PLAN.MML", &back, &back_state));
  EXPECT_EQ(back_state.path, folder / "PLAN.MPZ");
  EXPECT_EQ(back.live_count(), 3);
  // A lower-case drawing is found from its render file too.
  ASSERT_TRUE(SaveDrawing(folder / "other.mpz", &doc, &state));
  std::ofstream(folder / "other.mml") << "render";
  ASSERT_TRUE(OpenDrawing(folder / "other.mml", &back, &back_state));
  EXPECT_EQ(back_state.path, folder / "other.mpz");
  COrvaneDoc text;
  DrawingFileState text_state;
  EXPECT_FALSE(OpenDrawing(folder / "MISSING.MPZ", &text, &text_state));
  EXPECT_TRUE(user.messages.empty());
  // A file of a kind no reader takes (a text, a Jw_cad drawing) is refused
  // naming the file and its extension; a quiet open asks nobody.
  std::ofstream(folder / "PLAN.jww") << "JwwData.";
  for (const char* name : {"PLAN.TXT", "PLAN.jww"}) {
    user.Clear();
    EXPECT_FALSE(OpenDrawing(folder / name, &text, &text_state)) << name;
    ASSERT_EQ(user.messages.size(), 1u) << name;
    EXPECT_EQ(user.messages[0].text, std::string(kUnknownFormatMessage) + " " +
                                         UpperExtension(folder / name) + "\n" + (folder / name).string());
  }
  user.Clear();
  SessionFlags().quiet_open = true;
  EXPECT_FALSE(OpenDrawing(folder / "PLAN.jww", &text, &text_state));
  SessionFlags().quiet_open = false;
  EXPECT_TRUE(user.messages.empty());
  // A format whose converter is not there yet fails with a message.
  std::ofstream(folder / "PLAN.DWG") << "dwg";
  EXPECT_FALSE(OpenDrawing(folder / "PLAN.DWG", &text, &text_state));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("DWG"), std::string::npos);
}

TEST_F(DrawingIo, DamagedFileLeavesAnEmptyDrawing) {
  std::ofstream(folder / "BAD.MPZ", std::ios::binary) << std::string(9000, 'x');
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  EXPECT_FALSE(OpenDrawing(folder / "BAD.MPZ", &doc, &state));
  EXPECT_EQ(doc.used_count(), 0);
  EXPECT_EQ(doc.records()[0].type(), geometry::EMARK);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました\n" + (folder / "BAD.MPZ").string());
}

TEST_F(DrawingIo, BackupCopyIsMadeOnlyOverAnExistingFile) {
  profile.WriteInt("General", "AutoBackUp", 1);
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "plan.mpz", &doc, &state));
  EXPECT_FALSE(std::filesystem::exists(folder / "Backup~plan.MPZ"));
  const std::string first = ReadBytes(folder / "plan.mpz");
  const PrimitiveRecord line = Line(9, 9);
  doc.AddPrimitive(1, &line);
  ASSERT_TRUE(SaveDrawing(folder / "plan.mpz", &doc, &state));
  EXPECT_TRUE(ReadBytes(folder / "Backup~plan.MPZ") == first);
  EXPECT_FALSE(ReadBytes(folder / "plan.mpz") == first);
  EXPECT_EQ(BackupPathFor("/A/PLAN.MPZ", "Backup~"), std::filesystem::path("/A/Backup~PLAN.MPZ"));
}

// A backup that cannot be written (a folder stands where it goes) lets the
// save go on, and the user is told which copy is missing instead of being
// left to believe the drawing's old state was kept. The render file beside
// the drawing is backed up by the same rule and told of the same way.
TEST_F(DrawingIo, ABackupThatCannotBeWrittenIsToldAndTheSaveStillGoesThrough) {
  profile.WriteInt("General", "AutoBackUp", 1);
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "plan.mpx", &doc, &state));
  std::ofstream(folder / "plan.mml") << "render";
  std::filesystem::create_directory(folder / "Backup~plan.MPX");
  const std::string first = ReadBytes(folder / "plan.mpx");
  const PrimitiveRecord line = Line(9, 9);
  doc.AddPrimitive(1, &line);
  user.Clear();
  ASSERT_TRUE(SaveDrawing(folder / "plan.mpx", &doc, &state));
  EXPECT_FALSE(ReadBytes(folder / "plan.mpx") == first) << "the save itself was not written";
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Backup~plan.MML")) << "the render file's backup";
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            std::string(kBackupNotMadeMessage) + "\n" + (folder / "Backup~plan.MPX").string());

  // A backup that could be made says nothing.
  std::filesystem::remove(folder / "Backup~plan.MPX");
  user.Clear();
  ASSERT_TRUE(SaveDrawing(folder / "plan.mpx", &doc, &state));
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Backup~plan.MPX"));
}

TEST_F(DrawingIo, ConversionTableChangesTheFileButNotTheDrawing) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  std::ofstream(folder / "table.ini") << "[LayerTable]\r\n3=300\r\n4=8\r\n[ColorTable]\r\n5=7\r\n"
                                         "[LayerName]\r\n4=" << std::string(40, 'N') << "\r\n";
  doc.ResetConversionTables();
  ASSERT_TRUE(LoadConversionTable(folder / "table.ini", &doc.conversion_tables()));
  EXPECT_FALSE(LoadConversionTable(folder / "missing.ini", &doc.conversion_tables()));
  state.conversion_option = true;
  const auto before = Records(doc);
  const std::string layer4_name = doc.layer_table()[4].name();
  ASSERT_TRUE(SaveDrawing(folder / "OUT.MPX", &doc, &state));
  EXPECT_EQ(Records(doc), before);
  EXPECT_FALSE(state.conversion_option);  // cleared after the save

  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "OUT.MPX", &back, &back_state));
  const struct {
    int layer, color;
  } expected[] = {{3, 7}, {8, 7}, {3, 6}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.records()[i].layer(), expected[i].layer) << i;
    EXPECT_EQ(back.records()[i].color(), expected[i].color) << i;
  }
  EXPECT_EQ((*back.block_table().records(0))[0].color(), 7);
  EXPECT_EQ(back.layer_table()[4].name(), std::string(31, 'N'));
  EXPECT_EQ(doc.layer_table()[4].name(), layer4_name);
  EXPECT_EQ((*doc.block_table().records(0))[0].color(), 5);
}

// Every entry of the layer and colour tables the file holds comes back
// from a save as it was, the first and the last ones too: names, states,
// colours and pens.
TEST_F(DrawingIo, LayerAndColourTablesSurviveTheSaveToTheirLastEntries) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  namespace le = document::layer_entry;
  namespace ce = document::color_entry;
  const struct {
    int layer;
    const char* name;
    std::uint8_t flags;
    std::uint16_t color;
  } layers[] = {
      {1, "\x95\xc7", le::kInUse, 3},                 // 壁
      {200, "GRID-200", le::kHidden | le::kInUse, 12},
      {254, "LAST-BUT-ONE", le::kLocked, 250},
      {255, "\x8d\xc5\x8c\xe3", le::kHidden | le::kLocked, 252},  // 最後
  };
  for (const auto& l : layers) {
    document::AttributeEntry& e = doc.layer_table()[l.layer];
    e.set_name(l.name);
    e.bytes[le::kFlags] = l.flags;
    e.Set<std::uint16_t>(le::kColor, l.color);
  }
  for (const auto& [entry, rgb, pen] : {std::tuple{1, document::PaletteRgb(12, 34, 56), 3},
                                        {128, document::PaletteRgb(200, 1, 2), 7},
                                        {252, document::PaletteRgb(250, 240, 230), 9}}) {
    document::AttributeEntry& e = doc.color_table()[entry];
    e.Set<std::uint32_t>(ce::kColor, rgb);
    e.Set<std::uint32_t>(ce::kColorCopy, rgb);
    e.Set<std::uint16_t>(ce::kPenWidth, static_cast<std::uint16_t>(pen));
  }
  for (const char* name : {"TABLES.MPX", "TABLES.MPZ"}) {
    ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state)) << name;
    COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(folder / name, &back, &back_state)) << name;
    for (int i = 1; i <= 255; ++i)
      EXPECT_EQ(std::memcmp(back.layer_table()[i].bytes, doc.layer_table()[i].bytes, 64), 0)
          << name << " layer " << i << " " << back.layer_table()[i].name();
    for (int i = 1; i <= 252; ++i)
      EXPECT_EQ(std::memcmp(back.color_table()[i].bytes, doc.color_table()[i].bytes, 64), 0)
          << name << " colour " << i;
    EXPECT_EQ(back.layer_table()[255].name(), "\x8d\xc5\x8c\xe3") << name;
  }
}

TEST_F(DrawingIo, SaveOptionsStayWhenAskedTo) {
  profile.WriteInt("Save", "bContinueSaveOption", 1);
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  state.compatible_option = true;
  ASSERT_TRUE(SaveDrawing(folder / "A.MPZ", &doc, &state));
  EXPECT_TRUE(state.compatible_option);
}

TEST_F(DrawingIo, AutoSaveWritesToTheTemporaryFolderAndChangesNothing) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state, "Plan1");
  ASSERT_TRUE(AutoSave(&doc, &state, false));
  EXPECT_TRUE(std::filesystem::exists(folder / "tmp" / "~Plan1.MPZ"));
  EXPECT_EQ(state.title, "Plan1");
  EXPECT_TRUE(state.path.empty());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(hooks.jump_entries.empty());
  ASSERT_TRUE(AutoSave(&doc, &state, true));
  EXPECT_TRUE(std::filesystem::exists(folder / "tmp" / "~Plan1.MPX"));
  hooks.busy = true;
  EXPECT_FALSE(AutoSave(&doc, &state, false));
  hooks.busy = false;
  // The folder the application holds now, though the stored setting names
  // another (a first run has stored none, and its folder is not the system's).
  hooks.auto_save_folder = folder / "held";
  std::filesystem::create_directories(hooks.auto_save_folder);
  ASSERT_TRUE(AutoSave(&doc, &state, false));
  EXPECT_TRUE(std::filesystem::exists(folder / "held" / "~Plan1.MPZ"));
  EXPECT_EQ(AutoSaveFolder(), folder / "held");
  hooks.auto_save_folder.clear();
  ReleaseAutoSaveName(state);
}

// A crash loses at most the work since the last auto-save: the copies in
// "General"/"TmpPath" outlive a program killed while it was writing the
// next one, and the next start, which clears what the killed save left,
// leaves them to be opened.
TEST_F(DrawingIo, AutoSaveCopiesSurviveAKillAndTheNextStart) {
  const std::filesystem::path tmp = folder / "tmp";
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state, "Killed");
  const auto figures = LiveFigures(doc);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!AutoSave(&doc, &state, false) || !AutoSave(&doc, &state, true)) _exit(1);
    // The next auto-save is being written when the program is killed.
    platform::AtomicFileWriter writer;
    if (writer.Open(tmp / "~Killed.MPZ")) writer.Write(std::string(100000, 'x'));
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ReleaseAutoSaveName(state);

  // The next start, long enough after the kill for the killed save's
  // temporary file to count as abandoned.
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  int abandoned = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tmp)) {
    std::filesystem::last_write_time(entry.path(), an_hour_ago);
    abandoned += entry.path().filename().string().rfind(".~Killed.MPZ.", 0) == 0;
  }
  ASSERT_EQ(abandoned, 1) << "the killed auto-save's temporary file";
  EXPECT_EQ(fileio::RemoveInterruptedSaves(tmp), 1);
  for (const char* name : {"~Killed.MPZ", "~Killed.MPX"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(tmp / name));
    COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(tmp / name, &back, &back_state));
    EXPECT_EQ(testing::FigureDifference(figures, LiveFigures(back)), "");
  }
}

TEST_F(DrawingIo, TwoDrawingsOfTheSameNameAutoSaveToDistinctFiles) {
  DrawingFileState a, b, c;
  a.path = "/one/PLAN.MPZ";
  b.path = "/two/PLAN.DWG";
  c.path = "/one/OTHER.MPZ";
  const auto first = AutoSavePath(a, false);
  const auto second = AutoSavePath(b, false);
  EXPECT_EQ(first.filename(), "~PLAN.MPZ");
  EXPECT_EQ(second.filename(), "~PLAN(2).MPZ");
  EXPECT_EQ(AutoSavePath(a, false), first);  // stable while open
  EXPECT_EQ(AutoSavePath(c, false).filename(), "~OTHER.MPZ");
  ReleaseAutoSaveName(a);
  ReleaseAutoSaveName(b);
  ReleaseAutoSaveName(c);
  EXPECT_EQ(AutoSavePath(b, false).filename(), "~PLAN.MPZ");
  ReleaseAutoSaveName(b);
}

TEST_F(DrawingIo, AutoSaveClockRule) {
  AutoSaveClock clock(100);
  // Nothing stored yet: on, as the settings' default shows it.
  EXPECT_TRUE(clock.Due(100 + 4000, false, false));
  profile.WriteInt("General", "AutoSave", 0);
  EXPECT_FALSE(clock.Due(100 + 4000, false, false));  // switched off
  profile.WriteInt("General", "AutoSave", 1);
  EXPECT_FALSE(clock.Due(100 + 1799, false, false));
  EXPECT_TRUE(clock.Due(100 + 1800, false, false));
  EXPECT_FALSE(clock.Due(100 + 1800, true, false));
  EXPECT_FALSE(clock.Due(100 + 1800, false, true));
  profile.WriteInt("General", "AutoSaveTime", 60);
  clock.Saved(200);
  EXPECT_TRUE(clock.Due(260, false, false));
}

TEST_F(DrawingIo, SaveProposesTheCutTitleAndTakesTheChosenPath) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state, "Plan 1");
  EXPECT_EQ(ProposedSavePath(state, true), "Plan.MPZ");
  state.title = "A#B";
  EXPECT_EQ(ProposedSavePath(state, true), "A.MPZ");
  EXPECT_TRUE(ProposedSavePath(state, false).empty());

  state.title = "Plan 1";
  prompt.answers = {folder / "Chosen.MPZ"};
  ASSERT_TRUE(OnFileSave(&doc, &state));
  ASSERT_EQ(prompt.proposed.size(), 1u);
  EXPECT_EQ(prompt.proposed[0], "Plan.MPZ");
  EXPECT_EQ(state.path, folder / "Chosen.MPZ");
  EXPECT_EQ(state.title, "Chosen.MPZ");
  EXPECT_FALSE(doc.IsModified());

  // Save again goes straight to the file; a copy leaves the path alone.
  ASSERT_TRUE(OnFileSave(&doc, &state));
  EXPECT_EQ(prompt.proposed.size(), 1u);
  prompt.answers = {folder / "Copy.MPX"};
  ASSERT_TRUE(OnFileSaveCopyAs(&doc, &state));
  EXPECT_EQ(state.path, folder / "Chosen.MPZ");
  EXPECT_TRUE(std::filesystem::exists(folder / "Copy.MPX"));
  EXPECT_FALSE(OnFileSaveAs(&doc, &state));  // cancelled
  EXPECT_EQ(state.path, folder / "Chosen.MPZ");
}

// The document's own path is the one its file state holds: whatever reads
// it (the drawing sheet's file name, exports, plug-ins) follows opening,
// save-as and detaching, and is never left empty beside a set path.
TEST_F(DrawingIo, HeldDrawingsPathFollowsOpenSaveAsAndDetach) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPX", &doc, &state));
  doc.set_file_path("/elsewhere/ALONE.MPX");

  DrawingDocuments documents;
  OpenedDrawing* opened = documents.OpenDocumentByPath(folder / "PLAN.MPX", false, false, false, 0);
  ASSERT_NE(opened, nullptr);
  COrvaneDoc* held = opened->doc.get();
  DrawingFileState* held_state = opened->state.get();
  struct Step {
    const char* what;
    std::function<bool()> act;
    std::filesystem::path path;
  };
  const Step steps[] = {
      {"opened", [] { return true; }, folder / "PLAN.MPX"},
      {"saved as",
       [&] {
         prompt.answers = {folder / "NEW.MPX"};
         return OnFileSaveAs(held, held_state);
       },
       folder / "NEW.MPX"},
      {"a copy saved",
       [&] {
         prompt.answers = {folder / "COPY.MPX"};
         return OnFileSaveCopyAs(held, held_state);
       },
       folder / "NEW.MPX"},
      {"save-as cancelled", [&] { return !OnFileSaveAs(held, held_state); }, folder / "NEW.MPX"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.act());
    EXPECT_EQ(held->file_path(), step.path);
    EXPECT_EQ(held->file_path(), held_state->path);
  }
  // A drawing the set does not hold keeps the path it was given.
  EXPECT_EQ(doc.file_path(), std::filesystem::path("/elsewhere/ALONE.MPX"));

  // A detached reference copy has no file of its own.
  OpenedDrawing* detached = documents.OpenDetachedDocument(folder / "PLAN.MPX", 1);
  ASSERT_NE(detached, nullptr);
  EXPECT_TRUE(detached->doc->file_path().empty());
}

// A drawing opened for reference use (a symbol's, an overlay's) is shown
// in no view of its own, yet its extents box every reference to it: they
// are those of its figures, not of a new drawing's paper.
TEST_F(DrawingIo, ADetachedReferenceDrawingIsMeasuredByItsFigures) {
  COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(NewDrawing(&doc, &state));
  doc.AddLine(-400.5, 0, 600.25, 0, 0, 0);
  doc.AddLine(0, -300.75, 0, 700.5, 0, 0);
  ASSERT_TRUE(SaveDrawing(folder / "CROSS.MPX", &doc, &state));
  DrawingDocuments documents;
  for (int reference_mode : {1, 2}) {
    SCOPED_TRACE(reference_mode);
    OpenedDrawing* detached = documents.OpenDetachedDocument(folder / "CROSS.MPX", reference_mode);
    ASSERT_NE(detached, nullptr);
    const double* e = detached->doc->extents();
    const double want[6] = {-400.5, -300.75, 0, 600.25, 700.5, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], want[i], 1e-9) << i;
  }
}

TEST_F(DrawingIo, RefusedNamesAskAgain) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "MINE.MPZ", &doc, &state));
  std::ofstream(folder / "OPEN.MPZ") << "x";
  hooks.open_elsewhere = folder / "OPEN.MPZ";
  state.path = folder / "MINE.MPZ";
  state.read_only = true;
  prompt.answers = {folder / "mine.mpz", folder / "OPEN.MPZ", folder / "NEW.MPZ"};
  ASSERT_TRUE(OnFileSave(&doc, &state));
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0].text, kReadOnlyRenameMessage);
  EXPECT_EQ(user.messages[1].text, kOpenNameRenameMessage);
  EXPECT_EQ(state.path, folder / "NEW.MPZ");
  EXPECT_FALSE(state.read_only);
}

TEST_F(DrawingIo, FailedSaveKeepsThePathAndTheFile) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  state.path = folder / "KEEP.MPZ";
  EXPECT_FALSE(DoSave(folder / "no-such-folder" / "X.MPZ", true, &doc, &state));
  EXPECT_EQ(state.path, folder / "KEEP.MPZ");
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            "ファイルがオープンできません。\n" + (folder / "no-such-folder" / "X.MPZ").string());
  EXPECT_TRUE(hooks.render_files.empty());  // no render file beside a failed save
}

TEST_F(DrawingIo, OpenDrawingHoldsItsFileInUse) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "SHARED.MPZ", &doc, &state));
  ASSERT_TRUE(SaveDrawing(folder / "PLAIN.MPX", &doc, &state));
  {
    COrvaneDoc first;
    DrawingFileState first_state;
    ASSERT_TRUE(OpenDrawing(folder / "SHARED.MPZ", &first, &first_state));
    EXPECT_FALSE(CanOpenStorage(folder / "SHARED.MPZ"));
    EXPECT_FALSE(CanWriteStorageExclusively(folder / "SHARED.MPZ"));
    COrvaneDoc second;
    DrawingFileState second_state;
    EXPECT_FALSE(OpenDrawing(folder / "SHARED.MPZ", &second, &second_state));
    ASSERT_EQ(hooks.share_violations.size(), 1u);
    // Saving over a file held elsewhere is refused.
    EXPECT_FALSE(DoSave(folder / "SHARED.MPZ", false, &doc, &state));
    EXPECT_EQ(user.messages.back().text, kNotWritableMessage);
    // A plain file is not a compound file: it passes the check.
    COrvaneDoc plain;
    DrawingFileState plain_state;
    ASSERT_TRUE(OpenDrawing(folder / "PLAIN.MPX", &plain, &plain_state));
    EXPECT_TRUE(CanOpenStorage(folder / "PLAIN.MPX"));
  }
  EXPECT_TRUE(CanOpenStorage(folder / "SHARED.MPZ"));
}

TEST_F(DrawingIo, FormatsThatCannotHoldEmbeddedObjectsAskFirst) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  PrimitiveRecord item{};
  item.set_type(geometry::OBJ_RECTITEM);
  item.set_nrec(1);
  doc.AddPrimitive(1, &item);
  CompoundEntry object;
  object.name = "Embedding 1";
  object.storage = true;
  object.children.push_back(CompoundEntry::Stream("CONTENTS", "object"));
  state.objects.storages.push_back(object);
  ASSERT_EQ(GetOleItemFlags(doc, state), 1);

  std::ofstream(folder / "PLAN.MPX") << "old";
  user.QueueReply(platform::kIdCancel);
  EXPECT_FALSE(SaveDrawing(folder / "PLAN.MPX", &doc, &state));
  EXPECT_EQ(ReadBytes(folder / "PLAN.MPX"), "old");
  EXPECT_FALSE(state.objects.empty());

  // The compound file keeps the object.
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "PLAN.MPZ", &back, &back_state));
  ASSERT_EQ(back_state.objects.storages.size(), 1u);
  EXPECT_EQ(back_state.objects.storages[0].Child("CONTENTS")->data, "object");

  user.QueueReply(platform::kIdOk);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPX", &doc, &state));
  EXPECT_TRUE(state.objects.empty());
  EXPECT_EQ(GetOleItemFlags(doc, state), 0);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(DrawingIo, TemplateAndFrameDrawingOfANewDrawing) {
  // A template whose header has revision 1: reduced mode taken, not overlap
  // or the current attributes.
  std::filesystem::create_directories(folder / "program");
  NativeDrawing base = testing::SampleDrawing(1);
  base.settings.print.reduced_mode = 0;
  base.settings.print.overlap = 9;
  base.settings.print.rotate90 = 1;
  base.settings.current.color = 77;
  ASSERT_TRUE(WriteCompoundDrawing(folder / "program" / "orvane.mpz", base, nullptr, {}, {}));
  std::string bytes = ReadBytes(folder / "program" / "orvane.mpz");
  {
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    EXPECT_EQ(state.settings.print.reduced_mode, 0);
    EXPECT_EQ(state.settings.print.overlap, 9);
    EXPECT_EQ(state.settings.print.rotate90, 1);
    EXPECT_EQ(doc.current_attributes().color, 77);
    EXPECT_EQ(doc.used_count(), 0);  // no frame drawing: no primitives
    EXPECT_EQ(doc.block_table().count(), 1);
    EXPECT_EQ(doc.layer_table()[7].name(), "L7");
    EXPECT_TRUE(user.messages.empty());
  }
  profile.WriteInt("General", "bPrReadRotate90", 0);
  {
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    EXPECT_EQ(state.settings.print.rotate90, 0);
  }
  // The frame drawing gives its primitives, without placement records.
  NativeDrawing frame = testing::SampleDrawing(0);
  unsigned char item[64] = {32, 0, 1, 0, 1, 1, 1, 0, 1};
  frame.AppendPrimitive(item, 1);
  ASSERT_TRUE(WriteFlatFile(folder / "frame.mpx", frame, nullptr, {}));
  profile.WriteString("General", "InitDrawing", (folder / "frame.mpx").string());
  {
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    EXPECT_EQ(doc.used_count(), 4);
    EXPECT_EQ(doc.live_count(), 4);
    EXPECT_EQ(doc.records()[4].type(), geometry::EMARK);
  }
  profile.WriteString("General", "InitDrawing", (folder / "missing.mpx").string());
  {
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, kFrameFailedMessage);
  }
}

TEST_F(DrawingIo, ShareViolationDialogAndStartupMessage) {
  DrawingFileHooks plain;
  SetFileHooks(&plain);
  SessionFlags().drawing_opened = false;
  ShowShareViolation("/a/PLAN.MPZ");
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            "共有違反が発生しました。\n/a/PLAN.MPZは開くことができません。\nVEL-MOR for Windowsを終了します。");
  SessionFlags().drawing_opened = true;
  user.QueueReply(platform::kIdCancel);
  EXPECT_EQ(ShowShareViolation("/a/PLAN.MPZ"), platform::kIdCancel);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[1].caption, "ﾌｧｲﾙの共有違反");
  EXPECT_EQ(user.messages[1].text,
            "現在、このﾌｧｲﾙは使われています。\n読み込み専用で開きますか？\n"
            "開いた後で「上書き保存」はできません。\n登録する場合は「名前を変えて保存」してください。"
            "\n\n/a/PLAN.MPZ");
}

TEST_F(DrawingIo, RemovableDriveRules) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state, "Plan1");
  PrimitiveRecord item{};
  item.set_type(geometry::OBJ_RECTITEM);
  item.set_nrec(1);
  doc.AddPrimitive(1, &item);
  hooks.removable = true;
  // Writing a drawing with embedded objects to a removable drive is refused.
  EXPECT_FALSE(DoSave(folder / "FLOPPY.MPZ", true, &doc, &state));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text.substr(0, 7), "Plan1\n\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "FLOPPY.MPZ"));
  profile.WriteInt("General", "bEnableOleSaveFD", 1);
  EXPECT_TRUE(DoSave(folder / "FLOPPY.MPZ", true, &doc, &state));

  // Reading one with a linked object from a removable drive is refused too.
  CompoundEntry link;
  link.name = "Embedding 1";
  link.storage = true;
  link.children.push_back(CompoundEntry::Stream("\001Ole", std::string("\x01\0\0\x02\x01\0\0\0", 8)));
  state.objects.storages.push_back(link);
  ASSERT_EQ(GetOleItemFlags(doc, state), 3);
  ASSERT_TRUE(SaveDrawing(folder / "LINKED.MPZ", &doc, &state));
  profile.WriteInt("General", "bEnableOleSaveFD", 0);
  user.Clear();
  COrvaneDoc back;
  DrawingFileState back_state;
  EXPECT_FALSE(OpenDrawing(folder / "LINKED.MPZ", &back, &back_state));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text.find((folder / "LINKED.MPZ").string() + "\n\n"), 0u);
  hooks.removable = false;
  EXPECT_TRUE(OpenDrawing(folder / "LINKED.MPZ", &back, &back_state));
}

// A compound drawing read from a removable drive lets go of its file when
// it has no embedded items and "bMpzCreateNewStrage" is on; otherwise the
// open drawing holds it.
TEST_F(DrawingIo, RemovableCompoundDrawingLetsGoOfItsFile) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state, "Plan1");
  ASSERT_TRUE(SaveDrawing(folder / "PLAIN.MPZ", &doc, &state));
  ASSERT_TRUE(SaveDrawing(folder / "PLAIN.MPX", &doc, &state));
  const struct {
    const char* file;
    bool removable;
    int create_new;
    bool held;
  } cases[] = {{"PLAIN.MPZ", true, 1, false},
               {"PLAIN.MPZ", true, 0, true},
               {"PLAIN.MPZ", false, 1, true},
               {"PLAIN.MPX", true, 1, true}};
  for (const auto& c : cases) {
    hooks.removable = c.removable;
    profile.WriteInt("General", "bMpzCreateNewStrage", c.create_new);
    COrvaneDoc back;
    DrawingFileState back_state;
    ASSERT_TRUE(OpenDrawing(folder / c.file, &back, &back_state)) << c.file;
    EXPECT_EQ(back_state.lock.held(), c.held)
        << c.file << " removable " << c.removable << " setting " << c.create_new;
    EXPECT_EQ(back_state.path, folder / c.file);
  }
  hooks.removable = false;
}

TEST_F(DrawingIo, VersionZeroCompoundFileGivesAnEmptyDrawing) {
  NativeDrawing empty = testing::SampleDrawing(1);
  EmbeddedObjects objects;
  CompoundEntry object;
  object.name = "Embedding 1";
  object.storage = true;
  object.children.push_back(CompoundEntry::Stream("CONTENTS", "x"));
  objects.storages.push_back(object);
  ASSERT_TRUE(WriteCompoundDrawing(folder / "ZERO.MPZ", empty, nullptr, {}, objects));
  // Turn the header into version 0 inside the compound file.
  CompoundEntry root;
  ASSERT_TRUE(ParseCompoundFile(ReadBytes(folder / "ZERO.MPZ"), &root, nullptr));
  for (CompoundEntry& child : root.children)
    if (child.name == "Contents") child.data[34] = 0;
  std::string bytes;
  ASSERT_TRUE(BuildCompoundFile(root, &bytes, nullptr));
  std::ofstream(folder / "ZERO.MPZ", std::ios::binary | std::ios::trunc) << bytes;
  COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "ZERO.MPZ", &doc, &state));
  EXPECT_EQ(doc.used_count(), 0);
  EXPECT_TRUE(state.objects.empty());
}

// A damaged compound file whose root entry names a sibling (the format
// leaves those fields unused) that is also the root's child: the child is
// read as the root's, from the bytes and from the file, and the drawing
// opens.
TEST_F(DrawingIo, RootEntryWithSiblingsStillGivesItsChildren) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  std::string bytes = ReadBytes(folder / "PLAN.MPZ");
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  const std::uint64_t root = (std::uint64_t{LoadU32(data + 0x30)} + 1) << LoadU16(data + 0x1E);
  ASSERT_LT(root + 128, bytes.size());
  ASSERT_EQ(LoadU32(data + root + 0x44), 0xFFFFFFFFu);  // no left sibling
  const std::uint32_t child = LoadU32(data + root + 0x4C);
  StoreU32(data + root + 0x44, child);
  std::ofstream(folder / "SIBLING.MPZ", std::ios::binary | std::ios::trunc) << bytes;
  CompoundEntry from_bytes, from_file;
  ASSERT_TRUE(ParseCompoundFile(bytes, &from_bytes, nullptr));
  ASSERT_TRUE(ReadCompoundFile(folder / "SIBLING.MPZ", &from_file, nullptr));
  for (const CompoundEntry* read : {&from_bytes, &from_file}) {
    ASSERT_NE(read->Child("Contents"), nullptr);
    EXPECT_FALSE(read->Child("Contents")->data.empty());
  }
  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "SIBLING.MPZ", &back, &back_state));
  EXPECT_EQ(back.used_count(), doc.used_count());
}

// The bytes of a file read in memory give what opening the file gives, in
// both containers; damaged bytes leave an empty drawing and say nothing.
TEST_F(DrawingIo, BytesInMemoryReadAsTheFileOpens) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  for (const char* name : {"PLAN.MPZ", "PLAN.MPX"}) {
    ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state)) << name;
    const std::string bytes = ReadBytes(folder / name);
    COrvaneDoc opened, read;
    DrawingFileState opened_state, read_state;
    ASSERT_TRUE(OpenDrawing(folder / name, &opened, &opened_state)) << name;
    ASSERT_TRUE(ReadNativeDrawingBytes(bytes, &read, &read_state)) << name;
    EXPECT_EQ(Records(read), Records(opened)) << name;
    EXPECT_EQ(read.block_table().count(), 1) << name;
    user.Clear();
    for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 600)}) {
      EXPECT_FALSE(ReadNativeDrawingBytes(damaged, &read, &read_state)) << name;
      EXPECT_EQ(read.used_count(), 0) << name;
      EXPECT_EQ(read.block_table().count(), 0) << name;
    }
    EXPECT_TRUE(user.messages.empty()) << name;
  }
}

TEST_F(DrawingIo, NewDrawingDefaultsComeFromTheSettings) {
  profile.WriteString("General", "PlotScale", "0.02");
  profile.WriteInt("General", "PaperType", 5);
  profile.WriteInt("General", "PaperDirection", 1);
  profile.WriteString("General", "PaperSizeX", "210");
  profile.WriteString("General", "PaperSizeY", "297");
  profile.WriteString("General", "PaperOrgX", "-100");
  profile.WriteString("General", "PaperOrgY", "14850");
  profile.WriteInt("General", "WakuColor", 0x123456);
  profile.WriteInt("General", "bSplineMasterDraw", 1);
  const DrawingSettings s = NewDrawingSettings();
  EXPECT_DOUBLE_EQ(s.scale, 0.02);
  EXPECT_EQ(s.paper, 5);
  EXPECT_EQ(s.orientation, 1);
  EXPECT_DOUBLE_EQ(s.paper_left, -100);
  EXPECT_DOUBLE_EQ(s.print.specified_scale, 0.02);
  EXPECT_EQ(s.print.reduced_mode, 1);
  EXPECT_EQ(s.print.spline_master_draw, 1);
  EXPECT_EQ(s.frame_color, 0x123456);
  EXPECT_EQ(s.frame_shown, 1);
  EXPECT_EQ(s.workplane_choice, 1);
  EXPECT_DOUBLE_EQ(s.grid_pitch[2], 1000.0);
  EXPECT_DOUBLE_EQ(s.header_font.height_mm, 5.0);
  // The print range is the paper rectangle.
  EXPECT_DOUBLE_EQ(s.print_range[0], -100);
  EXPECT_DOUBLE_EQ(s.print_range[1], 14850 - 297 / 0.02);
  EXPECT_DOUBLE_EQ(s.print_range[2], -100 + 210 / 0.02);
  EXPECT_DOUBLE_EQ(s.print_range[3], 14850);
}

// A new drawing's page is the settings' page, and the page the user sets
// (through the scale-and-paper dialog's values) is what the file's header
// says and what a reopened drawing has: scale, paper, orientation, size,
// position, origin and its mark.
TEST_F(DrawingIo, PageSurvivesSaveAndReopen) {
  {
    profile.WriteString("General", "PlotScale", "0.02");
    profile.WriteInt("General", "PaperType", 4);
    profile.WriteInt("General", "PaperDirection", 1);
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    const document::PageSettings& page = doc.page_settings();
    EXPECT_DOUBLE_EQ(page.drawing_scale, 0.02);
    EXPECT_EQ(page.paper_size_index, 4);
    EXPECT_EQ(page.paper_orientation, 1);
    // Without sizes in the settings, the paper's own (A3 portrait).
    EXPECT_DOUBLE_EQ(page.paper_width, 297);
    EXPECT_DOUBLE_EQ(page.paper_height, 420);
    EXPECT_DOUBLE_EQ(page.paper_origin_y, 420 / 0.02);
    profile.WriteString("General", "PlotScale", "");
    profile.WriteString("General", "PaperType", "");
    profile.WriteString("General", "PaperDirection", "");
  }
  const struct {
    const char* denominator;
    int paper, orientation;
    double width, height;  // the free size's own, else the paper's
  } cases[] = {
      {"100", 4, 0, 420, 297},  // A3 landscape at 1:100
      {"50", 5, 1, 210, 297},   // A4 portrait at 1:50
      {"100", 2, 1, 594, 841},  // A1 portrait
      {"50", 3, 0, 594, 420},   // A2, the settings' default paper
      {"50", 0, 0, 500, 350},   // a free size
  };
  for (const auto& c : cases) {
    for (const char* name : {"PAGE.MPX", "PAGE.MPZ"}) {
      SCOPED_TRACE(std::string(c.denominator) + " paper " + std::to_string(c.paper) + " " + name);
      COrvaneDoc doc;
      DrawingFileState state;
      MakeDrawing(&doc, &state);
      document::ScaleSetValues values = document::ScaleSetValuesFromDocument(doc);
      values.scale_text = c.denominator;
      values.paper_size_index = c.paper;
      values.orientation = c.orientation;
      values.paper_width = c.width;
      values.paper_height = c.height;
      ASSERT_EQ(document::ApplyScaleSet(doc, values, profile), 1);
      doc.page_settings().origin_x = 12.5;
      doc.page_settings().origin_y = -7;
      doc.page_settings().origin_mark = 1;
      const document::PageSettings set = doc.page_settings();
      ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state));

      const std::string bytes = ReadBytes(folder / name);
      if (std::string(name) == "PAGE.MPX") {
        ASSERT_GE(bytes.size(), 8192u);
        const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_DOUBLE_EQ(LoadF64(h + 376), set.drawing_scale);
        EXPECT_EQ(LoadI32(h + 384), c.paper);
        EXPECT_EQ(LoadI32(h + 388), c.orientation);
        EXPECT_DOUBLE_EQ(LoadF64(h + 392), c.width);
        EXPECT_DOUBLE_EQ(LoadF64(h + 400), c.height);
        EXPECT_DOUBLE_EQ(LoadF64(h + 320), 12.5);
      }
      COrvaneDoc back;
      DrawingFileState back_state;
      ASSERT_TRUE(OpenDrawing(folder / name, &back, &back_state));
      const document::PageSettings& page = back.page_settings();
      EXPECT_DOUBLE_EQ(page.drawing_scale, set.drawing_scale);
      EXPECT_EQ(page.paper_size_index, c.paper);
      EXPECT_EQ(page.paper_orientation, c.orientation);
      EXPECT_DOUBLE_EQ(page.paper_width, c.width);
      EXPECT_DOUBLE_EQ(page.paper_height, c.height);
      EXPECT_DOUBLE_EQ(page.paper_origin_x, set.paper_origin_x);
      EXPECT_DOUBLE_EQ(page.paper_origin_y, set.paper_origin_y);
      EXPECT_DOUBLE_EQ(page.origin_x, 12.5);
      EXPECT_DOUBLE_EQ(page.origin_y, -7);
      EXPECT_EQ(page.origin_mark, 1);
      EXPECT_EQ(page.paper_frame, set.paper_frame);
    }
  }
}

TEST_F(DrawingIo, DeleteContentsAndSaveCopy) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  state.path = folder / "OWN.MPZ";
  ASSERT_TRUE(SaveCopyAs(folder / "COPY.MPZ", &doc, &state));
  EXPECT_EQ(state.path, folder / "OWN.MPZ");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(SaveCopyAs(folder / "missing" / "COPY.MPZ", &doc, &state));
  ASSERT_EQ(user.messages.size(), 1u);  // the writer's own report
  DeleteContents(&doc, &state);
  EXPECT_EQ(doc.used_count(), 0);
  EXPECT_EQ(doc.live_count(), 0);
  EXPECT_EQ(doc.records()[0].type(), geometry::EMARK);
}

TEST_F(DrawingIo, CloseIsRefusedWhileACommandRuns) {
  EXPECT_TRUE(OnFileClose(false));
  EXPECT_FALSE(OnFileClose(true));
  EXPECT_EQ(user.beeps.size(), 1u);
}

// A converter of a foreign format that records its calls.
class FakeConverter : public FormatConverter {
 public:
  bool Import(const std::filesystem::path& path, COrvaneDoc* doc, DrawingFileState*) override {
    imported.push_back(path);
    const PrimitiveRecord line = Line(2, 2);
    return doc->AddPrimitive(1, &line) >= 0;
  }
  bool Export(const std::filesystem::path& path, COrvaneDoc* doc, DrawingFileState*) override {
    if (throws) throw std::runtime_error("converter failed");
    // A converter may change the records for its format.
    doc->RecordAt(0)->set_color(99);
    std::ofstream(path) << "dxf";
    exported.push_back(path);
    return true;
  }
  std::vector<std::filesystem::path> imported, exported;
  bool throws = false;
};

TEST_F(DrawingIo, ForeignFormatsPlugInThroughConverters) {
  FakeConverter dxf;
  SetFormatConverter(FileFormat::Dxf, &dxf);
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  const auto before = Records(doc);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.DXF", &doc, &state));
  EXPECT_EQ(Records(doc), before);  // the converter's changes are undone
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(hooks.jump_entries.back(), folder / "PLAN.DXF");

  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "PLAN.DXF", &back, &back_state));
  EXPECT_EQ(back.used_count(), 1);
  EXPECT_EQ(back_state.path, folder / "PLAN.DXF");

  // A copy whose writer fails unexpectedly is reported, not swallowed.
  dxf.throws = true;
  prompt.answers = {folder / "COPY.DXF"};
  EXPECT_FALSE(OnFileSaveCopyAs(&doc, &state));
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages.back().text, kCopyNotWrittenMessage);
  EXPECT_EQ(Records(doc), before);
  SetFormatConverter(FileFormat::Dxf, nullptr);
}

// 別名で保存 writes a copy and leaves the drawing on its own file, which
// still lacks its changes: the changed mark stays as it was, whatever the
// copy's format (a foreign writer's finish cleared it, and closing then
// lost the changes without a question).
TEST_F(DrawingIo, SaveCopyKeepsTheChangedMarkInEveryFormat) {
  FakeConverter dxf;
  SetFormatConverter(FileFormat::Dxf, &dxf);
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "OWN.MPX", &doc, &state));
  state.path = folder / "OWN.MPX";
  for (const char* copy : {"COPY.DXF", "COPY.MPX", "COPY.MPZ"}) {
    for (const bool changed : {true, false}) {
      SCOPED_TRACE(std::string(copy) + (changed ? " of a changed drawing" : " of a saved drawing"));
      doc.SetModifiedFlag(changed);
      prompt.answers = {folder / copy};
      ASSERT_TRUE(OnFileSaveCopyAs(&doc, &state));
      EXPECT_TRUE(std::filesystem::exists(folder / copy));
      EXPECT_EQ(doc.IsModified(), changed);
      EXPECT_EQ(state.path, folder / "OWN.MPX");
      std::filesystem::remove(folder / copy);
    }
  }
  SetFormatConverter(FileFormat::Dxf, nullptr);
}

TEST_F(DrawingIo, SaveDialogFilterAndChoice) {
  const struct {
    const char* path;
    int index;
  } cases[] = {{"a.MPZ", 1}, {"a.mpx", 2}, {"a.mpw", 3}, {"a.MPP", 4}, {"a.mdl", 5},
               {"a.dwg", 6}, {"a.DXF", 7}, {"a.jwc", 8}, {"a.sfc", 9}, {"a.p21", 10},
               {"a.txt", 0}, {"a", 0}};
  for (const auto& c : cases) EXPECT_EQ(SaveFilterIndex(c.path), c.index) << c.path;
  const std::string_view filter = platform::MessageText(40003);
  const std::string_view first = "ORVANE図面ﾌｧｲﾙ(*.mpz)|*.mpz|";
  EXPECT_EQ(filter.substr(0, first.size()), first);
  EXPECT_EQ(filter.substr(filter.size() - 2), "||");

  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  state.compatible_option = true;
  PrepareSaveDialog(&doc, &state);
  EXPECT_FALSE(state.compatible_option);
  std::ofstream(folder / "t.ini") << "[ColorTable]\n5=7\n";
  SaveDialogChoice choice;
  choice.comment = std::string(300, 'c');
  choice.conversion_table = true;
  choice.table_file = (folder / "t.ini").string();
  TakeSaveDialogChoice(choice, &doc, &state);
  EXPECT_TRUE(state.conversion_option);
  EXPECT_EQ(doc.conversion_tables().color_map[5], 7u);
  EXPECT_EQ(FixedText(state.settings.comment.data(), 256), std::string(255, 'c'));
  EXPECT_EQ(profile.GetInt("Save", "bAttribTable", 0), 1);
  choice.table_file = (folder / "none.ini").string();
  TakeSaveDialogChoice(choice, &doc, &state);
  EXPECT_FALSE(state.conversion_option);
  EXPECT_EQ(profile.GetInt("Save", "bAttribTable", 1), 0);
}

// Edits free the records they delete or replace where they stood and append
// what they make; Undo and Redo move figures between the array and the undo
// buffer the same way. The file holds exactly the live figures, its count
// says how many records they fill, and the drawing in memory (its gaps,
// its undo steps) is as it was before the save.
TEST_F(DrawingIo, EditedDrawingSavesExactlyItsLiveFigures) {
  // 22 lines, 5 circles and 3 arcs; the edits change line 3 and circle 1.
  auto make = [](COrvaneDoc* doc, DrawingFileState* state) {
    ASSERT_TRUE(NewDrawing(doc, state));
    for (int i = 0; i < 22; ++i) ASSERT_GE(doc->AddLine(0, i * 10, 100, i * 10 + 5, 0, 0), 0);
    for (int i = 0; i < 5; ++i) ASSERT_GE(doc->AddCircle(200 + i * 30, 0, 10, 0, 0), 0);
    for (int i = 0; i < 3; ++i) ASSERT_GE(doc->AddArc(400, i * 40, 15, 0, 90 + i, 0, 0), 0);
  };
  auto head_of = [](COrvaneDoc& doc, int type, int nth) {
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      if (doc.records()[p.index].type() == type && nth-- == 0) return p.index;
    return -1;
  };
  // Each edit as one undo step, the way the commands record theirs.
  auto erase = [&](COrvaneDoc& doc) {
    doc.BeginUndoStep();
    doc.DeletePrimitive(head_of(doc, geometry::OBJ_LINE, 3));
  };
  auto move = [&](COrvaneDoc& doc) {
    doc.BeginUndoStep();
    const int head = head_of(doc, geometry::OBJ_CIRCLE, 1);
    std::vector<PrimitiveRecord> moved(doc.records() + head, doc.records() + head + 2);
    moved[0].Set<double>(16, moved[0].Get<double>(16) + 7);
    doc.DeletePrimitive(head);
    doc.MarkPrimitiveCreated(doc.AddPrimitive(2, moved.data()));
  };
  const struct {
    const char* name;
    std::function<void(COrvaneDoc&)> edit;
    int undo_steps_after;  // taken back (and brought again) before the save
  } cases[] = {
      {"delete", erase, 0},
      {"move", move, 0},
      {"move undone", move, 1},
      {"delete undone and redone", erase, 2},
  };
  for (const auto& c : cases) {
    for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
      SCOPED_TRACE(std::string(c.name) + " " + name);
      COrvaneDoc doc;
      DrawingFileState state;
      make(&doc, &state);
      const auto original = LiveFigures(doc);
      c.edit(doc);
      if (c.undo_steps_after >= 1) doc.UndoStep();
      if (c.undo_steps_after >= 2) doc.RedoStep();
      const auto edited = LiveFigures(doc);
      const auto in_memory = Records(doc);
      const int undo_steps = doc.undo_count();
      ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state));
      EXPECT_EQ(Records(doc), in_memory) << "the save changed the drawing";
      EXPECT_EQ(doc.undo_count(), undo_steps);

      COrvaneDoc back;
      DrawingFileState back_state;
      ASSERT_TRUE(OpenDrawing(folder / name, &back, &back_state));
      EXPECT_EQ(FigureDifference(edited, LiveFigures(back)), "");
      EXPECT_EQ(HeaderI32(*reinterpret_cast<const NativeFileHeader*>(back.header_block()), 88),
                back.used_count());

      // Undo after the save still takes the edit back, and that saves too.
      if (c.undo_steps_after == 1) continue;
      doc.UndoStep();
      EXPECT_EQ(FigureDifference(original, LiveFigures(doc)), "");
      ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state));
      COrvaneDoc undone;
      DrawingFileState undone_state;
      ASSERT_TRUE(OpenDrawing(folder / name, &undone, &undone_state));
      EXPECT_EQ(FigureDifference(original, LiveFigures(undone)), "");
    }
  }
  EXPECT_TRUE(user.messages.empty());
}

// The header's extents (at 208: maximum x, y, z, then minimum x, y, z) are
// those of the figures at the save, however far from the paper they lie;
// an empty drawing's are its paper's.
TEST_F(DrawingIo, TheHeaderCarriesTheFiguresExtents) {
  COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(NewDrawing(&doc, &state));
  ASSERT_TRUE(SaveDrawing(folder / "EMPTY.MPX", &doc, &state));
  const auto extents = [](const std::string& bytes) {
    std::array<double, 6> e{};
    if (bytes.size() >= 208 + sizeof e) std::memcpy(e.data(), bytes.data() + 208, sizeof e);
    return e;
  };
  const document::PageSettings& page = doc.page_settings();
  const std::array<double, 6> paper = extents(ReadBytes(folder / "EMPTY.MPX"));
  EXPECT_DOUBLE_EQ(paper[0], page.paper_origin_x + page.paper_width / page.drawing_scale);
  EXPECT_DOUBLE_EQ(paper[4], page.paper_origin_y - page.paper_height / page.drawing_scale);

  ASSERT_GE(doc.AddLine(150000, 90000, 180000, 120000, 0, 0), 0);
  ASSERT_GE(doc.AddLine(-5000, 100000, 160000, 95000, 0, 0), 0);
  ASSERT_TRUE(SaveDrawing(folder / "FAR.MPX", &doc, &state));
  const std::array<double, 6> want = {180000, 120000, 0, -5000, 90000, 0};
  EXPECT_EQ(extents(ReadBytes(folder / "FAR.MPX")), want);
}

// A disk that fills up during a save: the compound-file builder ends at once
// when its sink refuses bytes (libgsf's closing of the file retried a refused
// block for good), and the save reports the write error, leaves the file
// that was there as it was and no temporary file beside it.
TEST_F(DrawingIo, FullDiskFailsTheSaveAtOnceAndKeepsTheFile) {
  CompoundEntry root;
  root.storage = true;
  root.children.push_back(CompoundEntry::Stream("Contents", std::string(300000, 'x')));
  for (std::uint64_t limit : {0ull, 511ull, 4096ull, 100000ull, 299999ull}) {
    EXPECT_FALSE(BuildCompoundFile(
        root, [limit](std::uint64_t offset, const void*, std::size_t size) { return offset + size <= limit; },
        nullptr))
        << limit;
  }

  for (const char* name : {"FULL.MPX", "FULL.MPZ"}) {
    SCOPED_TRACE(name);
    COrvaneDoc doc;
    DrawingFileState state;
    MakeDrawing(&doc, &state);
    ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state));
    const std::string before = ReadBytes(folder / name);
    for (int i = 0; i < 4000; ++i) ASSERT_GE(doc.AddLine(i, 0, i, 10, 0, 0), 0);
    user.messages.clear();
    {
      // The file system refuses every byte past 64 KB, as a full disk does.
      struct rlimit old_limit{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
      struct rlimit small = old_limit;
      small.rlim_cur = 64 * 1024;
      auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      const bool saved = SaveDrawing(folder / name, &doc, &state);
      setrlimit(RLIMIT_FSIZE, &old_limit);
      std::signal(SIGXFSZ, old_handler);
      EXPECT_FALSE(saved);
    }
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, FileErrorText(kWriteErrorMessage, folder / name));
    EXPECT_EQ(ReadBytes(folder / name), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// A save killed while it writes leaves its hidden temporary file beside the
// drawing (the drawing itself is the old complete file); the next save into
// that folder removes it, and nothing a running save holds, nothing fresh
// and nothing that is not a drawing's.
TEST_F(DrawingIo, TemporaryFilesOfAKilledSaveGoAtTheNextSave) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  const std::string saved = ReadBytes(folder / "PLAN.MPZ");

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::AtomicFileWriter writer;
    if (writer.Open(folder / "PLAN.MPZ")) writer.Write(std::string(100000, 'x'));
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".PLAN.MPZ.", 0) == 0) left.push_back(entry.path());
  ASSERT_EQ(left.size(), 1u) << "the killed save's temporary file";
  EXPECT_EQ(ReadBytes(folder / "PLAN.MPZ"), saved) << "the drawing is the old complete file";

  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  auto make = [&](const std::string& name, bool old) {
    const auto path = folder / name;
    std::ofstream(path) << "partial";
    if (old) std::filesystem::last_write_time(path, an_hour_ago);
    return path;
  };
  std::filesystem::last_write_time(left[0], an_hour_ago);
  const auto running = make(".PLAN.MPX.Ab12Cd", true);  // held by a save that runs
  const int held = ::open(running.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto fresh = make(".PLAN.MPZ.Fresh1", false);
  const auto other = make(".notes.txt.abc123", true);
  const auto auto_saved = make("~PLAN.MPZ", true);

  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  EXPECT_FALSE(std::filesystem::exists(left[0]));
  for (const auto& kept : {running, fresh, other, auto_saved})
    EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
  ::close(held);
  std::filesystem::remove(running);
}

// A FIFO or a device named like a drawing is refused at once with the
// open error, whatever the format (most readers waited on a FIFO for good).
TEST_F(DrawingIo, NonRegularFilesAreRefusedAtOnce) {
  for (const char* name : {"PIPE.MPX", "PIPE.MPZ", "PIPE.DXF", "PIPE.JWC", "PIPE.SFC"}) {
    ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0) << name;
    COrvaneDoc doc;
    DrawingFileState state;
    user.messages.clear();
    EXPECT_FALSE(OpenDrawing(folder / name, &doc, &state)) << name;
    ASSERT_EQ(user.messages.size(), 1u) << name;
    EXPECT_EQ(user.messages[0].text, FileErrorText(kOpenFailedMessage, folder / name));
  }
  std::filesystem::create_symlink("/dev/zero", folder / "ZERO.MPX");
  COrvaneDoc doc;
  DrawingFileState state;
  EXPECT_FALSE(OpenDrawing(folder / "ZERO.MPX", &doc, &state));
}

// Runs without a person save only where Save asks nothing: over the
// drawing's own writable file.
TEST_F(DrawingIo, SaveOverItsOwnFileNeedsNoDialog) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  EXPECT_FALSE(SavesOverOwnFile(state)) << "no file yet";
  ASSERT_TRUE(SaveDrawing(folder / "OWN.MPZ", &doc, &state));
  state.path = folder / "OWN.MPZ";
  EXPECT_TRUE(SavesOverOwnFile(state));
  state.opened_from_copy = true;
  EXPECT_FALSE(SavesOverOwnFile(state));
  state.opened_from_copy = false;
  state.read_only = true;
  EXPECT_FALSE(SavesOverOwnFile(state));
  state.read_only = false;
  if (::geteuid() != 0) {  // the superuser writes any file
    std::filesystem::permissions(state.path, std::filesystem::perms::owner_read);
    EXPECT_FALSE(SavesOverOwnFile(state));
  }
}

TEST_F(DrawingIo, DocumentHeaderBlockIsBuiltAndApplied) {
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state);
  state.settings.print.overlap = 6;
  doc.current_attributes().color = 9;
  EXPECT_EQ(BuildFileHeader(doc, state, nullptr, {}), 1);
  const auto& header = *reinterpret_cast<const NativeFileHeader*>(doc.header_block());
  EXPECT_EQ(HeaderVersion(header), 4);
  EXPECT_EQ(HeaderI32(header, 88), 3);
  EXPECT_EQ(HeaderI32(header, 760), 9);
  DrawingFileState other;
  doc.current_attributes().color = 1;
  EXPECT_EQ(ApplyFileHeader(&doc, &other, nullptr), 1);
  EXPECT_EQ(other.settings.print.overlap, 6);
  EXPECT_EQ(doc.current_attributes().color, 9);
}

TEST_F(DrawingIo, EmbeddedObjectSubtreeSurvivesOpenAndSaveOfTheDocument) {
  // A compound file as another program would have left it.
  CompoundEntry object = CompoundEntry::Storage("Embedding 1");
  object.class_id = {0x00, 0x03, 0x08, 0x20, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  object.children.push_back(CompoundEntry::Stream("\001Ole", std::string(20, '\0')));
  object.children.push_back(CompoundEntry::Stream("\001CompObj", std::string(90, 'c')));
  std::string big(9000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  object.children.push_back(CompoundEntry::Stream("CONTENTS", big));
  CompoundEntry nested = CompoundEntry::Storage("Nested");
  nested.children.push_back(CompoundEntry::Stream("Inner", "inner"));
  object.children.push_back(nested);
  EmbeddedObjects objects;
  objects.storages.push_back(object);
  objects.item_list = std::string("\x01\x00\x07item", 7);
  NativeDrawing drawing = testing::SampleDrawing(1);
  unsigned char placement[64] = {32, 0, 1, 0, 1, 1, 1, 0, 1};
  // A placement has a size: one without is dropped when the drawing is read.
  const double width = 40, height = 30;
  std::memcpy(placement + 32, &width, 8);
  std::memcpy(placement + 40, &height, 8);
  drawing.AppendPrimitive(placement, 1);
  ASSERT_TRUE(WriteCompoundDrawing(folder / "IN.MPZ", drawing, nullptr, {}, objects));

  COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "IN.MPZ", &doc, &state));
  EXPECT_EQ(GetOleItemFlags(doc, state), 1);
  ASSERT_TRUE(SaveDrawing(folder / "OUT.MPZ", &doc, &state));
  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "OUT.MPZ", &back, &back_state));
  EXPECT_EQ(back_state.objects.item_list, objects.item_list);

  if (!testing::HaveOlePeer()) GTEST_SKIP() << "python3-olefile is missing";
  const char* script = R"(
import sys, olefile
def tree(path):
    ole = olefile.OleFileIO(path)
    out = {'root': ole.getclsid('Embedding 1')}
    for entry in ole.listdir(streams=True, storages=True):
        if entry[0] == 'Embedding 1':
            kind = ole.get_type(entry)
            out['/'.join(entry)] = ole.openstream(entry).read() if kind == olefile.STGTY_STREAM else ole.getclsid(entry)
    return out
a, b = tree(sys.argv[1]), tree(sys.argv[2])
print(len(a), 'identical' if a == b else 'different')
)";
  int status = 0;
  const std::string out = testing::RunPython(
      folder, script, (folder / "IN.MPZ").string() + " " + (folder / "OUT.MPZ").string(), &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "7 identical\n");
}

TEST_F(DrawingIo, TimerAutoSavesModifiedUserDrawings) {
  profile.WriteInt("General", "AutoSave", 1);
  profile.WriteInt("General", "AutoSaveTime", 60);
  COrvaneDoc a, b, cached;
  DrawingFileState a_state, b_state, cached_state;
  MakeDrawing(&a, &a_state, "First");
  MakeDrawing(&b, &b_state, "Second");
  MakeDrawing(&cached, &cached_state, "Symbol");
  b.SetModifiedFlag(false);
  cached_state.reference_mode = 1;
  const std::vector<OpenDrawingRef> drawings = {{&a, &a_state}, {&b, &b_state}, {&cached, &cached_state}};
  AutoSaveClock clock(0);
  EXPECT_EQ(RunTimedAutoSave(&clock, 30, false, drawings), 0);
  EXPECT_EQ(RunTimedAutoSave(&clock, 60, true, drawings), 0);  // a command runs
  EXPECT_EQ(RunTimedAutoSave(&clock, 61, false, drawings), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "tmp" / "~First.MPZ"));
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp" / "~Second.MPZ"));
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp" / "~Symbol.MPZ"));
  EXPECT_EQ(user.prompt_texts, (std::vector<std::string>{kAutoSavingPrompt, kAutoSavedPrompt}));
  EXPECT_EQ(RunTimedAutoSave(&clock, 100, false, drawings), 0);  // the clock restarted

  EXPECT_FALSE(AutoSaveBeforeCommand(&a, &a_state));
  profile.WriteInt("General", "AutoSaveCommand", 1);
  EXPECT_TRUE(AutoSaveBeforeCommand(&a, &a_state));
  EXPECT_TRUE(std::filesystem::exists(folder / "tmp" / "~First.MPX"));
  EXPECT_TRUE(a.IsModified());
}

// An auto-save that cannot be written (the folder is a file, a folder
// stands where the copy goes, the folder is gone) is told by its writer,
// the prompt line never says the drawing was kept, and the drawing stays
// modified.
TEST_F(DrawingIo, ATimedAutoSaveThatCannotBeWrittenIsToldAndNeverSaidSaved) {
  profile.WriteInt("General", "AutoSave", 1);
  profile.WriteInt("General", "AutoSaveTime", 60);
  struct Case {
    const char* what;
    std::function<std::filesystem::path(const std::filesystem::path& root)> folder;
    bool names_the_copy;  // the check before writing names no file
  } cases[] = {
      {"the folder is a file",
       [](const std::filesystem::path& root) {
         const std::filesystem::path file = root / "AS_FILE";
         std::ofstream(file) << "x";
         return file;
       },
       true},
      {"a folder where the copy goes",
       [](const std::filesystem::path& root) {
         const std::filesystem::path dir = root / "AS_DIR";
         std::filesystem::create_directories(dir / "~First.MPZ");
         return dir;
       },
       false},
      {"the folder is gone", [](const std::filesystem::path& root) { return root / "AS_GONE" / "sub"; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user.Clear();
    const std::filesystem::path tmp = c.folder(folder);
    profile.WriteString("General", "TmpPath", tmp.string());
    COrvaneDoc a;
    DrawingFileState a_state;
    MakeDrawing(&a, &a_state, "First");
    ASSERT_TRUE(a.IsModified());
    AutoSaveClock clock(0);
    EXPECT_EQ(RunTimedAutoSave(&clock, 61, false, {{&a, &a_state}}), 0);
    EXPECT_TRUE(a.IsModified());
    ASSERT_EQ(user.messages.size(), 1u) << "the failed auto-save said nothing";
    if (c.names_the_copy)
      EXPECT_NE(user.messages[0].text.find((tmp / "~First.MPZ").string()), std::string::npos)
          << user.messages[0].text;
    ASSERT_FALSE(user.prompt_texts.empty());
    EXPECT_NE(user.prompt_texts.back(), kAutoSavedPrompt) << "a copy that was not written is said kept";
    for (const std::string& text : user.prompt_texts) EXPECT_NE(text, kAutoSavedPrompt);
    ReleaseAutoSaveName(a_state);
  }
}

// A writer that shows its progress lets the timer run while it writes:
// the timer then neither auto-saves the drawing (the copy would hold the
// records as the writer has them changed for its format) nor reloads linked
// files (they may be what it is reading). Both stay due and run at the
// first tick after the write.
class TickingConverter : public FormatConverter {
 public:
  bool Import(const std::filesystem::path&, COrvaneDoc*, DrawingFileState*) override { return false; }
  bool Export(const std::filesystem::path& path, COrvaneDoc* doc, DrawingFileState*) override {
    doc->RecordAt(0)->set_color(99);  // changed for the format
    tick();
    std::ofstream(path) << "dxf";
    return true;
  }
  std::function<void()> tick;
};

TEST_F(DrawingIo, TheTimerWaitsForADrawingBeingWritten) {
  profile.WriteInt("General", "AutoSave", 1);
  profile.WriteInt("General", "AutoSaveTime", 60);
  COrvaneDoc doc;
  DrawingFileState state;
  MakeDrawing(&doc, &state, "Plan");
  const int color = doc.RecordAt(0)->color();
  AutoSaveClock clock(0);
  ReloadSchedule timed{1, 60, 0}, on_repaint{2, 60, 0};
  int reloads = 0, saved_during = -1;
  TickingConverter dxf;
  dxf.tick = [&] {
    saved_during = RunTimedAutoSave(&clock, 61, false, {{&doc, &state}});
    reloads += ReloadOnTimer(&timed, 61, false, [] { return 1; });
    reloads += ReloadOnRepaint(&on_repaint, [] { return 1; });
    EXPECT_FALSE(AutoSave(&doc, &state, true));
  };
  SetFormatConverter(FileFormat::Dxf, &dxf);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.DXF", &doc, &state));
  SetFormatConverter(FileFormat::Dxf, nullptr);
  EXPECT_EQ(saved_during, 0);
  EXPECT_EQ(reloads, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp" / "~Plan.MPZ")) << "auto-saved during the write";
  EXPECT_FALSE(std::filesystem::exists(folder / "tmp" / "~Plan.MPX")) << "auto-saved during the write";
  EXPECT_EQ(doc.RecordAt(0)->color(), color);

  // The first tick after: the copy holds the drawing as it is, not as the
  // writer had it.
  doc.SetModifiedFlag(true);
  EXPECT_EQ(RunTimedAutoSave(&clock, 62, false, {{&doc, &state}}), 1);
  EXPECT_EQ(ReloadOnTimer(&timed, 62, false, [] { return 1; }), 1);
  EXPECT_EQ(ReloadOnRepaint(&on_repaint, [] { return 1; }), 1);
  COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "tmp" / "~Plan.MPZ", &back, &back_state));
  EXPECT_EQ(back.RecordAt(0)->color(), color);
  ReleaseAutoSaveName(state);
}

}  // namespace
}  // namespace fileio
