/*
 * Checks how drawing files become blocks and how blocks are written back as files, with no dialogs
 * or disk files. ScriptedServices answers every question the block code asks and serves drawings
 * built in memory by path; what is saved is copied into maps for comparison. The tests follow the
 * code's own route: choose paths, open each drawing hidden, move its records to the origin and
 * reduce them to plain ones, ask for a name, then store the block. The session's quiet flag must
 * be up while a hidden drawing is opened or saved and down again afterwards. Record fields are
 * read by byte offset; in a line, 16 and 24 hold the start point and 32 the end x.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/block_files.h"
#include "fileio/file_hooks.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using namespace geometry;
using document::COrvaneDoc;

// Returns null when the drawing data cannot be set up, so callers that depend on it can assert on
// the pointer.
std::unique_ptr<COrvaneDoc> NewDoc() {
  auto doc = std::make_unique<COrvaneDoc>();
  if (!doc->InitDrawingData(1000)) return nullptr;
  return doc;
}

// Drawings kept in memory by path, the dialogs' answers scripted.
class ScriptedServices : public BlockFileServices {
 public:
  // One scripted answer to the load question; replies are used up from the front, one per
  // question.
  struct LoadReply {
    BlockLoadAnswer answer;
    std::string name;  // empty: keep the proposed one
  };

  // An empty chosen string plays the cancelled dialog. The request is recorded before that, so it
  // can be checked either way. The comment switch is inverted, as if the user had clicked it.
  bool ChooseFiles(const BlockOpenRequest& request, std::string* names,
                   bool* show_comment) override {
    last_request = request;
    if (chosen.empty()) return false;
    *names = chosen;
    *show_comment = !*show_comment;
    return true;
  }
  // Samples the quiet flag during the call, the only moment it can be seen set. A path with no
  // entry gives a result without a document, which is how the tests play a missing or broken file.
  WindowlessDrawing OpenHidden(const std::string& path) override {
    quiet_during_open = SessionFlags().quiet_open;
    WindowlessDrawing hidden;
    auto found = drawings.find(path);
    if (found != drawings.end()) hidden.doc = found->second();
    return hidden;
  }
  std::unique_ptr<COrvaneDoc> NewHidden() override { return fail_new ? nullptr : NewDoc(); }
  std::vector<std::string> OpenDrawingPaths() override { return open; }
  // Records the name as proposed, before the reply changes it; a question repeated after a refused
  // replacement therefore shows up as a second entry. When the script runs out the answer is skip,
  // so an unexpected question cannot load anything.
  BlockLoadAnswer AskBlockLoad(std::string* name, const std::string& path, const COrvaneDoc&,
                               const FileBlock& block) override {
    asked.push_back(*name);
    EXPECT_GT(document::BlockRecordCount(block.entry), 0) << path;
    if (replies.empty()) return BlockLoadAnswer::kSkip;
    const LoadReply reply = replies.front();
    replies.pop_front();
    if (!reply.name.empty()) *name = reply.name;
    return reply.answer;
  }
  // The proposed name is kept even when the empty save_path makes this a cancel.
  bool PromptSaveFileName(const std::string& name, std::string* path) override {
    proposed = name;
    if (save_path.empty()) return false;
    *path = save_path;
    return true;
  }
  // Copies records and header, since the document belongs to the caller and may be gone when the
  // test looks. Only used_count() records are taken, without the end marker behind them.
  bool SaveCopyAs(COrvaneDoc& doc, const std::string& path) override {
    quiet_during_save = SessionFlags().quiet_open;
    saved[path].assign(doc.records(), doc.records() + doc.used_count());
    saved_header[path].assign(doc.header_block(), doc.header_block() + document::kHeaderBlockSize);
    return true;
  }

  // Functions instead of documents: each opening builds a fresh drawing, because reading a block
  // changes the records of the drawing it opened.
  std::map<std::string, std::function<std::unique_ptr<COrvaneDoc>()>> drawings;
  std::string chosen;
  std::vector<std::string> open;
  std::deque<LoadReply> replies;
  std::vector<std::string> asked;
  BlockOpenRequest last_request;
  std::string save_path, proposed;
  std::map<std::string, std::vector<PrimitiveRecord>> saved;
  std::map<std::string, std::vector<std::uint8_t>> saved_header;
  bool fail_new = false, quiet_during_open = false, quiet_during_save = false;
};

// A drawing with its origin at (100, 50): a line, a plain package of two
// lines, a block reference and its generated package.
std::unique_ptr<COrvaneDoc> SampleDrawing() {
  auto doc = NewDoc();
  doc->page_settings().origin_x = 100;
  doc->page_settings().origin_y = 50;
  doc->AddLine(100, 50, 110, 50, 0, 0);
  // One head and two lines; the record count in the head includes the head itself, hence 3.
  std::vector<PrimitiveRecord> package(3);
  package[0].set_type(OBJ_PACKAGE);
  package[0].set_nrec(3);
  doc->MakeLine(&package[1], 100, 60, 120, 60, 0, 0);
  doc->MakeLine(&package[2], 100, 70, 120, 70, 0, 0);
  doc->AddPrimitive(3, package.data());
  PrimitiveRecord block{};
  block.set_type(OBJ_BLOCK);
  block.set_nrec(1);
  doc->AddPrimitive(1, &block);
  std::vector<PrimitiveRecord> generated(2);
  generated[0].set_type(OBJ_PACKAGE);
  generated[0].set_nrec(2);
  // Byte 16 set to 1 marks a package generated for a block reference. It and the number at offset
  // 20 are both expected to be zero after reading.
  generated[0].bytes[16] = 1;
  generated[0].Set<std::uint16_t>(20, 9);
  doc->MakeLine(&generated[1], 100, 80, 130, 80, 0, 0);
  doc->AddPrimitive(2, generated.data());
  return doc;
}

// The length tells the drawings apart: once loaded, LineLength shows which file a block came from.
std::unique_ptr<COrvaneDoc> OneLine(double length) {
  auto doc = NewDoc();
  doc->AddLine(0, 0, length, 0, 0, 0);
  return doc;
}

class BlockFiles : public ::testing::Test {
 protected:
  // The profile is shared by the whole test program, so settings left by an earlier test are
  // removed first.
  void SetUp() override {
    ASSERT_TRUE(doc_.InitDrawingData());
    platform::AppProfile().DeleteSection(kBlockIOSection);
  }
  // Gives the x extent of the block's first record, which must be a line, or -1 when no block has
  // the name.
  double LineLength(const std::string& name) {
    const int i = doc_.block_table().Find(name);
    if (i < 0) return -1;
    const PrimitiveRecord* r = doc_.block_table().records(i)->data();
    return r->Get<double>(32) - r->Get<double>(16);
  }
  COrvaneDoc doc_;
  ScriptedServices services_;
  platform::RecordingUserServices user_;
  // Comes after user_ so that it is built later and destroyed earlier than the object it installs.
  platform::ScopedUserServices scoped_{&user_};
};

// The names arrive as one string with a NUL after each and one more at the end. A single entry is
// a full path; with more, the first is the folder for the rest. The s suffix keeps the embedded
// NULs, and a folder already ending in a slash gets no second one.
TEST(ChosenFileNames, OnePathOrAFolderWithNames) {
  using std::string_literals::operator""s;
  EXPECT_EQ(SplitChosenFileNames("/d/a.mpz\0\0"s), (std::vector<std::string>{"/d/a.mpz"}));
  EXPECT_EQ(SplitChosenFileNames("/d\0a.mpz\0b.dxf\0\0"s),
            (std::vector<std::string>{"/d/a.mpz", "/d/b.dxf"}));
  EXPECT_EQ(SplitChosenFileNames("/d/\0a.mpz\0b.dxf\0\0"s),
            (std::vector<std::string>{"/d/a.mpz", "/d/b.dxf"}));
  EXPECT_TRUE(SplitChosenFileNames(""s).empty());
}

TEST_F(BlockFiles, FilterIndexRemembersTheLastExtension) {
  using std::string_literals::operator""s;
  // The index counts from 1 in kBlockFileExtensions. Stored values 0, 9 and 12 are out of range
  // and are requested as 1. Of several chosen files the last decides: a.mpz with b.DXF stores 7,
  // whatever the case of the extension.
  struct Case {
    int stored;
    std::string chosen;
    int request, after;
  };
  const Case cases[] = {
      {0, "/d\0a.mpz\0b.DXF\0\0"s, 1, 7}, {7, "/d/a.Dxf\0\0"s, 7, 7}, {9, "/d/a.mpw\0\0"s, 1, 3},
      {4, "/d/a.txt\0\0"s, 4, 4},  // unknown: the value read is written back
      {12, "/d/a.txt\0\0"s, 1, 1},
  };
  for (const Case& c : cases) {
    platform::AppProfile().WriteInt(kBlockIOSection, kBlockFilterIndexKey, c.stored);
    services_.chosen = c.chosen;
    std::vector<std::string> paths;
    ASSERT_TRUE(ChooseBlockFiles(services_, &paths));
    EXPECT_EQ(services_.last_request.filter_index, c.request) << c.chosen;
    EXPECT_EQ(services_.last_request.default_pattern,
              std::string("*.") + kBlockFileExtensions[c.request - 1]);
    EXPECT_EQ(platform::AppProfile().GetInt(kBlockIOSection, kBlockFilterIndexKey, 0), c.after)
        << c.chosen;
  }
  EXPECT_NE(services_.last_request.filter.find("*.dxf"), std::string::npos);
  // From here the dialog is cancelled, which must be reported as false.
  services_.chosen.clear();
  std::vector<std::string> paths;
  EXPECT_FALSE(ChooseBlockFiles(services_, &paths));
}

TEST_F(BlockFiles, ReadingMovesToTheOriginAndDropsBlockReferences) {
  services_.drawings["/d/sample.mpz"] = SampleDrawing;
  FileBlock block;
  ASSERT_EQ(ReadBlockFile(services_, "/d/sample.mpz", &block), 1);
  EXPECT_TRUE(services_.quiet_during_open);
  EXPECT_FALSE(SessionFlags().quiet_open);
  // The count leaves out the end marker, which must still follow at r[count].
  const int count = document::BlockRecordCount(block.entry);
  ASSERT_EQ(count, 1 + 3 + 2);  // the block reference is gone
  const PrimitiveRecord* r = block.records.data();
  EXPECT_EQ(r[count].type(), EMARK);
  EXPECT_EQ(r[0].Get<double>(16), 0);
  EXPECT_EQ(r[0].Get<double>(24), 0);
  // The origin (100, 50) is subtracted from each point, so (100, 60) becomes (0, 10). Moving
  // members once with their package and again on their own would give x = -100.
  EXPECT_EQ(r[2].Get<double>(16), 0);  // a package member is moved once
  EXPECT_EQ(r[2].Get<double>(24), 10);
  EXPECT_EQ(r[3].Get<double>(24), 20);
  EXPECT_EQ(r[4].type(), OBJ_PACKAGE);
  EXPECT_EQ(r[4].bytes[16], 0);  // the block package became plain
  EXPECT_EQ(r[4].Get<std::uint16_t>(20), 0);
  EXPECT_EQ(r[5].Get<double>(24), 30);
  // The extents are taken after the move: the largest x is 130 - 100 = 30 and the largest y is 80
  // - 50 = 30.
  double box[6];
  document::GetBlockExtents(block.entry, box);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[3], 30);
  EXPECT_EQ(box[4], 30);
  // Reading leaves the block unnamed; the name is settled later by the load question.
  EXPECT_EQ(document::BlockName(block.entry), "");
  EXPECT_EQ(ReadBlockFile(services_, "/d/missing.mpz", &block), 0);
}

// A polyline head of `kind` with one line segment.
std::vector<PrimitiveRecord> Polyline(COrvaneDoc& doc, std::uint8_t kind) {
  // The cases below use kind 1 for a generated polyline, which is dropped, and kind 3 for a curve,
  // which stays.
  std::vector<PrimitiveRecord> r(2);
  r[0].set_type(OBJ_POLYLINE);
  r[0].set_nrec(2);
  r[0].bytes[16] = kind;
  doc.MakeLine(&r[1], 0, 0, 5, 5, 0, 0);
  return r;
}

// Preparing at the drawing's own origin (nothing moves): the undo-deleted,
// generated and block records go wherever they stand, the rest stays in
// order, unselected, and the array is compacted once.
TEST(PreparingFileRecords, DropsWhatIsNotPlainWhereverItStands) {
  struct Case {
    const char* name;
    std::function<void(COrvaneDoc&)> build;
    std::vector<int> types;  // what is left, record by record
  };
  auto line = [](COrvaneDoc& doc) { return doc.AddLine(0, 0, 1, 0, 0, 0); };
  const Case cases[] = {
      {"lines only, one selected", [&](COrvaneDoc& doc) {
         line(doc);
         doc.SetPrimitiveFlags(line(doc), kFlagSelected, 1);
       }, {OBJ_LINE, OBJ_LINE}},
      {"an undo-deleted line between two", [&](COrvaneDoc& doc) {
         line(doc);
         // The line is marked directly in its record, so it still occupies its place between the
         // two others when preparing begins.
         doc.records()[line(doc)].set_delundo(1);
         line(doc);
       }, {OBJ_LINE, OBJ_LINE}},
      {"a generated polyline inside a plain package", [&](COrvaneDoc& doc) {
         // Built up as head, polyline head, segment; the copy of element 2 then adds a plain line
         // of the package's own. The count is set last, when all 4 records are in. Dropping the
         // polyline must take its segment too and leave that copy, so two records of the package
         // remain.
         std::vector<PrimitiveRecord> package(1);
         package[0].set_type(OBJ_PACKAGE);
         const auto generated = Polyline(doc, 1);
         package.insert(package.end(), generated.begin(), generated.end());
         package.push_back(package[2]);
         package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
         doc.AddPrimitive(static_cast<int>(package.size()), package.data());
         line(doc);
       }, {OBJ_PACKAGE, OBJ_LINE, OBJ_LINE}},
      {"a curve kept, its generated polyline dropped", [&](COrvaneDoc& doc) {
         const auto curve = Polyline(doc, 3);
         doc.AddPrimitive(2, curve.data());
         const auto generated = Polyline(doc, 1);
         doc.AddPrimitive(2, generated.data());
       }, {OBJ_POLYLINE, OBJ_LINE}},
      {"a block package alone becomes plain", [&](COrvaneDoc& doc) {
         // Nothing in this drawing has to be dropped, so it checks that the package mark is
         // cleared even when no record is removed.
         std::vector<PrimitiveRecord> package(2);
         package[0].set_type(OBJ_PACKAGE);
         package[0].set_nrec(2);
         package[0].bytes[16] = 1;
         doc.MakeLine(&package[1], 0, 0, 3, 0, 0, 0);
         doc.AddPrimitive(2, package.data());
       }, {OBJ_PACKAGE, OBJ_LINE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = NewDoc();
    ASSERT_TRUE(doc);
    c.build(*doc);
    PrepareFileRecords(*doc, 0, 0);
    std::vector<int> types;
    for (int i = 0; i < doc->used_count(); ++i) {
      types.push_back(doc->records()[i].type());
      EXPECT_EQ(doc->records()[i].flag() & kFlagSelected, 0) << "record " << i;
      // A package that stays must have become plain, whichever case it came from.
      if (doc->records()[i].type() == OBJ_PACKAGE) EXPECT_EQ(doc->records()[i].bytes[16], 0);
    }
    EXPECT_EQ(types, c.types);
    // The end marker has to move down with the records and stand right behind the last used one.
    // Equal live and used counts show that no freed record was left in the array.
    EXPECT_EQ(doc->records()[doc->used_count()].type(), EMARK);
    EXPECT_EQ(doc->live_count(), doc->used_count());
    EXPECT_EQ(doc->selected_count(), 0);
  }
}

// A primitive whose record count runs past the drawing's records (a
// damaged file) is not moved to the origin, where its members would be read
// beyond the array: the validation after the move frees it.
TEST(PreparingFileRecords, APrimitiveRunningPastTheRecordsIsFreedUnmoved) {
  auto doc = NewDoc();
  ASSERT_TRUE(doc);
  doc->AddLine(10, 10, 20, 10, 0, 0);
  std::vector<PrimitiveRecord> poly(2);
  poly[0].set_type(OBJ_3DPOLY);
  poly[0].set_nrec(2);
  poly[1].set_type(OBJ_3DLINE);
  // The primitive is added with a correct count and damaged only afterwards, so that it is
  // properly stored first. The counts then claim 65535 and 61440 records in a drawing that holds
  // three.
  const int head = doc->AddPrimitive(2, poly.data());
  ASSERT_GE(head, 0);
  // The head and its member claim records far past the array's end.
  doc->RecordAt(head)->set_nrec(0xFFFF);
  doc->RecordAt(head + 1)->set_nrec(0xF000);
  PrepareFileRecords(*doc, 10, 10);
  // The sound line in front is still moved, from x = 10 to 0, so one damaged primitive does not
  // stop the rest from being prepared.
  EXPECT_EQ(doc->records()[0].type(), OBJ_LINE);
  EXPECT_EQ(doc->records()[0].Get<double>(16), 0);
  for (int i = 0; i < doc->used_count(); ++i) EXPECT_NE(doc->records()[i].type(), OBJ_3DPOLY) << i;
  EXPECT_EQ(doc->records()[doc->used_count()].type(), EMARK);
}

TEST_F(BlockFiles, LoadingAsksAndReplaces) {
  services_.drawings["/d/A.mpz"] = [] { return OneLine(1); };
  services_.drawings["/d/B.mpz"] = [] { return OneLine(2); };
  services_.drawings["/d/C.mpz"] = [] { return OneLine(3); };
  // The length is given because a string built from a plain literal would end at the first NUL; 42
  // covers all six entries and the closing NUL.
  services_.chosen = std::string("/d\0edit.mpz\0A.mpz\0broken.mpz\0B.mpz\0C.mpz\0\0", 42);
  // Matches /d/edit.mpz although the case differs, so that file is refused with a message and
  // never offered.
  services_.open = {"/D/EDIT.MPZ"};
  // A is loaded; B answered No to the replace question of the name A, then
  // renamed; C loaded with "all", replacing A without a question.
  services_.replies = {{BlockLoadAnswer::kLoad, ""},
                       {BlockLoadAnswer::kLoad, "A"},
                       {BlockLoadAnswer::kLoad, "B2"},
                       {BlockLoadAnswer::kLoadAll, "A"}};
  user_.QueueReply(platform::kIdOk);  // the message about the edited drawing
  user_.QueueReply(platform::kIdNo);  // do not replace A with B
  std::string name;
  int index = -2, replaced = -1;
  // B is first renamed to A, which exists; after the No it is asked again with A as the proposal
  // and ends up as B2. C then takes the place of A. broken.mpz has no drawing and is passed over
  // without a question or message.
  EXPECT_EQ(LoadBlockFiles(doc_, services_, &name, &index, &replaced), 1);
  ASSERT_GE(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[0].text, "現在編集中のﾌｧｲﾙは登録できません。");
  EXPECT_EQ(user_.messages[1].text, "ﾌﾞﾛｯｸ[A]を置き換えますか？");
  EXPECT_EQ(user_.messages.size(), 2u);  // "all" replaces without asking
  EXPECT_EQ(services_.asked, (std::vector<std::string>{"A", "B", "A", "C"}));
  EXPECT_EQ(doc_.block_table().count(), 2);
  // Length 3 is that of C, so the definition was exchanged and not merely kept under its name. A
  // holds its index 0, and the count stays at 2.
  EXPECT_DOUBLE_EQ(LineLength("A"), 3);
  EXPECT_DOUBLE_EQ(LineLength("B2"), 2);
  // The results describe the last block loaded, C under the name A, not the first.
  EXPECT_EQ(name, "A");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(replaced, 1);
}

TEST_F(BlockFiles, QuitAndSkipChangeNothing) {
  services_.drawings["/d/A.mpz"] = [] { return OneLine(1); };
  services_.drawings["/d/B.mpz"] = [] { return OneLine(2); };
  services_.chosen = std::string("/d\0A.mpz\0B.mpz\0\0", 16);
  services_.replies = {{BlockLoadAnswer::kSkip, ""}, {BlockLoadAnswer::kQuit, ""}};
  std::string name = "none";
  int index = -2, replaced = -1;
  // The call still returns 1 with nothing loaded, so the return value does not tell whether a
  // block was added. The caller's name is left as it was.
  EXPECT_EQ(LoadBlockFiles(doc_, services_, &name, &index, &replaced), 1);
  EXPECT_EQ(doc_.block_table().count(), 0);
  EXPECT_EQ(name, "none");
  services_.chosen = std::string("/d\0A.mpz\0B.mpz\0\0", 16);
  services_.replies = {{BlockLoadAnswer::kQuit, ""}};
  // Forgets the first round, so the count below covers only the questions of the second.
  services_.asked.clear();
  LoadBlockFiles(doc_, services_, &name, &index, &replaced);
  EXPECT_EQ(services_.asked.size(), 1u);  // B is never offered
  EXPECT_EQ(doc_.block_table().count(), 0);
}

TEST_F(BlockFiles, SavedBlockLoadsBackUnchanged) {
  services_.drawings["/d/sample.mpz"] = SampleDrawing;
  services_.chosen = std::string("/d/sample.mpz\0\0", 15);
  services_.replies = {{BlockLoadAnswer::kLoad, "PART"}};
  std::string name;
  int index, replaced;
  LoadBlockFiles(doc_, services_, &name, &index, &replaced);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(replaced, 0);
  const document::BlockDefinition entry = *doc_.block_table().entry(0);

  // An unknown block gives 0, but a cancelled file dialog gives 1. "part" finds PART, so block
  // names are compared without regard to case.
  EXPECT_EQ(SaveBlockAsFile(doc_, services_, "NONE"), 0);
  EXPECT_EQ(SaveBlockAsFile(doc_, services_, "part"), 1);  // cancelled: nothing written
  EXPECT_TRUE(services_.saved.empty());
  services_.save_path = "/d/part.mpz";
  ASSERT_EQ(SaveBlockAsFile(doc_, services_, "PART"), 1);
  EXPECT_EQ(services_.proposed, "PART");
  EXPECT_TRUE(services_.quiet_during_save);
  EXPECT_FALSE(SessionFlags().quiet_open);
  const std::vector<PrimitiveRecord>& saved = services_.saved["/d/part.mpz"];
  const int count = document::BlockRecordCount(entry);
  // The saved drawing holds the block's records exactly, with no end marker counted among them.
  ASSERT_EQ(static_cast<int>(saved.size()), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(saved[i], doc_.block_table().records(0)->data()[i]);
  const std::vector<std::uint8_t>& header = services_.saved_header["/d/part.mpz"];
  // The 48 bytes from offset 112 of the block entry are carried to offset 208 of the header, and
  // bytes 320 to 335 must be zero.
  EXPECT_EQ(std::memcmp(header.data() + 208, entry.bytes + 112, 48), 0);
  for (int i = 320; i < 336; ++i) EXPECT_EQ(header[i], 0) << i;

  // Loaded again: the same records, the base point at the origin.
  services_.drawings["/d/part.mpz"] = [&] {
    // Rebuilds a drawing from the saved records alone, with the origin a new document has. Equal
    // records afterwards show that the second reading shifted nothing and dropped nothing.
    auto doc = NewDoc();
    doc->AddPrimitive(count, saved.data());
    return doc;
  };
  FileBlock again;
  ASSERT_EQ(ReadBlockFile(services_, "/d/part.mpz", &again), 1);
  ASSERT_EQ(document::BlockRecordCount(again.entry), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(again.records[i], saved[i]) << i;
}

TEST_F(BlockFiles, WritingClearsTheQuietFlagOnFailure) {
  // An end marker alone is the smallest record list, enough here because no hidden drawing can be
  // created to receive it.
  RecordBuffer records;
  PrimitiveRecord end = EndMarkerRecord();
  records.Append(end);
  document::BlockDefinition entry{};
  services_.fail_new = true;
  EXPECT_EQ(WriteBlockFile(services_, "/d/x.mpz", entry, records,
                           std::vector<std::uint8_t>(document::kHeaderBlockSize)),
            0);
  // The flag belongs to the session, so one left set by a failed write would still be in force for
  // whatever is opened next.
  EXPECT_FALSE(SessionFlags().quiet_open);
}

}  // namespace
}  // namespace fileio
