/*
 * Runs the symbol insert and explode commands through a command harness and checks the dialog, the
 * drag preview and the records left in the drawing. The fixture stands in for the outside world:
 * symbol drawings are built in memory, and file and folder choosers give scripted answers. Insert
 * tests start the command, confirm its dialog and then click. Explode tests add references
 * straight to the document, select them and start the command, which does its work inside Start.
 * Results are read back by walking the live records, so their order in the drawing matters to
 * several expectations.
 */
#include "commands/layer/blocks/symbol_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/block_files.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

namespace fs = std::filesystem;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;

std::unique_ptr<COrvaneDoc> NewDoc() {
  auto doc = std::make_unique<COrvaneDoc>();
  if (!doc->InitDrawingData(1000)) return nullptr;
  return doc;
}

// Symbol drawings by path: the symbol cache and the hidden opening both
// hand them out.
class SymbolFiles : public document::LinkedFileCaches, public fileio::BlockFileServices {
 public:
  // A drawing of lines, each from (x1, y1, z1) to (x2, y2, z2).
  void Add(const std::string& path, const std::vector<std::array<double, 6>>& lines) {
    // The lines are built in a real document so that the saved records below have the same layout
    // as those of a loaded drawing.
    auto doc = NewDoc();
    for (const auto& l : lines) {
      PrimitiveRecord r{};
      r.set_type(geometry::OBJ_3DLINE);
      r.set_nrec(1);
      r.set_attr(1);
      Set(&r, geometry::fields::line3d::x1, l[0]);
      Set(&r, geometry::fields::line3d::y1, l[1]);
      Set(&r, geometry::fields::line3d::z1, l[2]);
      Set(&r, geometry::fields::line3d::x2, l[3]);
      Set(&r, geometry::fields::line3d::y2, l[4]);
      Set(&r, geometry::fields::line3d::z2, l[5]);
      doc->AddPrimitive(1, &r);
    }
    document::LinkedFileCacheEntry& entry = entries[path];
    // The end of the range is exclusive, so records 0 up to and including used_count() are copied.
    // This is a snapshot: later changes to the document do not reach it until it is assigned
    // again.
    entry.saved_records.assign(doc->records(), doc->records() + doc->used_count() + 1);
    entry.path = path;
    // A borrowed pointer; docs owns the document. Moving the unique_ptr on the next line does not
    // move the document itself, so the pointer stays good as long as docs keeps that entry.
    entry.document = doc.get();
    docs[path] = std::move(doc);
  }

  // LinkedFileCaches
  document::LinkedFileCacheEntry* LoadSymbol(std::string_view path) override {
    // Paths are compared without regard to case, unlike the exact lookup in OpenHidden. The
    // returned address stays valid while more symbols are added, because map nodes do not move.
    for (auto& [p, e] : entries)
      if (platform::EqualsCp932NoCase(p, path)) return &e;
    return nullptr;
  }
  document::LinkedFileCacheEntry* LoadOverlay(std::string_view) override { return nullptr; }

  // BlockFileServices
  bool ChooseFiles(const fileio::BlockOpenRequest&, std::string*, bool*) override { return false; }
  fileio::WindowlessDrawing OpenHidden(const std::string& path) override {
    fileio::WindowlessDrawing hidden;
    // Counted before the lookup, so an opening that finds no file counts too.
    ++openings;
    auto found = docs.find(path);
    if (found == docs.end()) return hidden;
    hidden.doc = NewDoc();
    const COrvaneDoc& from = *found->second;
    // The caller gets its own copy and can change it without touching the stored drawing. A
    // primitive may span several records, so p.count of them are handed over together, starting at
    // p.index.
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(from.records(), from.used_count()))
      hidden.doc->AddPrimitive(p.count, from.records() + p.index);
    return hidden;
  }
  std::unique_ptr<COrvaneDoc> NewHidden() override { return NewDoc(); }
  std::vector<std::string> OpenDrawingPaths() override { return {}; }
  fileio::BlockLoadAnswer AskBlockLoad(std::string*, const std::string&, const COrvaneDoc&,
                                       const fileio::FileBlock&) override {
    return fileio::BlockLoadAnswer::kSkip;
  }
  bool PromptSaveFileName(const std::string&, std::string*) override { return false; }
  bool SaveCopyAs(COrvaneDoc&, const std::string&) override { return false; }

  std::map<std::string, document::LinkedFileCacheEntry> entries;
  std::map<std::string, std::unique_ptr<COrvaneDoc>> docs;
  int openings = 0;
};

// Answers the folder and file choosers from the two strings. An empty string plays a cancelled
// chooser, but its title is recorded even then, so a test can check what was asked.
class ScriptedChoosers : public SymbolChoosers {
 public:
  bool ChooseFolder(const std::string& title, const std::string&, std::string* chosen) override {
    titles.push_back(title);
    if (folder.empty()) return false;
    *chosen = folder;
    return true;
  }
  bool ChooseFile(const std::string& title, const std::string& filter, const std::string&,
                  const std::string&, std::string* chosen) override {
    titles.push_back(title);
    filters.push_back(filter);
    if (file.empty()) return false;
    *chosen = file;
    return true;
  }
  std::string folder, file;
  std::vector<std::string> titles, filters;
};

class SymbolCommandTest : public ::testing::Test {
 protected:
  // refs takes the harness document and the address of files, so both must be declared above it in
  // the class: members are built in the order of declaration, not of this list.
  SymbolCommandTest() : refs(h.doc(), &files, nullptr) {
    RegisterBlockCommands();
    h.app().CreateCommands();
    h.app().settings.SnapMode = 0;
    platform::SetAppProfile(&h.profile());
    fileio::InstallBlockFileServices(&files);
    SetSymbolChoosers(&choosers);
    // The process id keeps test processes running at the same time out of each other's folders.
    // Removing the folder first clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("orv_symbols_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "lib");
  }
  ~SymbolCommandTest() override {
    // The installed pointers lead to members of this fixture. The destructor body runs before the
    // members are destroyed, so resetting them here leaves nothing pointing at a dead object.
    SetSymbolChoosers(nullptr);
    fileio::InstallBlockFileServices(nullptr);
    platform::SetAppProfile(nullptr);
    fs::remove_all(root);
  }

  std::string Lib() const { return (root / "lib").string(); }
  // A symbol file in the folder: on disk (listed and found) and in memory.
  std::string Symbol(const std::string& name, const std::vector<std::array<double, 6>>& lines) {
    // The file on disk only has to exist, so its content is a placeholder word. The geometry comes
    // from the in-memory copy, stored under the same full path.
    const fs::path file = root / "lib" / name;
    std::ofstream(file) << "symbol";
    files.Add(file.string(), lines);
    return file.string();
  }
  // A flat 10 x 5 symbol.
  std::string FlatSymbol() { return Symbol("s.mpz", {{0, 0, 0, 10, 0, 0}, {0, 0, 0, 0, 5, 0}}); }

  // Null when no option dialog is up or when it is of another type; tests use this to tell the
  // dialog stage from the placing stage.
  CSymInsertDlg* Dialog() { return dynamic_cast<CSymInsertDlg*>(h.app().CurrentOptionDialog()); }
  CSymInsert* Insert() { return dynamic_cast<CSymInsert*>(h.app().current_command()); }
  // SINSERT confirmed on `name` in the folder, with the switches given.
  void StartInsert(const std::string& name, std::map<int, std::string> values = {},
                   const std::vector<int>& ticked = {}) {
    // A failed ASSERT in a helper returns from the helper only, not from the test. That is why
    // callers check Insert() again before they use it.
    ASSERT_TRUE(h.Start(CSymInsert::kCommandId));
    ASSERT_NE(Dialog(), nullptr);
    for (int id : ticked) Dialog()->UserSetChecked(id, true);
    // The folder and the name are written into the by-value map last, so they win over the same
    // keys passed by the caller.
    values[CSymInsertDlg::kPath] = Lib();
    values[CSymInsertDlg::kFileName] = name;
    h.DialogOk(values);
  }
  // Indexes of the live primitives of one type, in record order. Placed(1) relies on that order to
  // mean the symbol placed second.
  std::vector<int> Live(int type) {
    std::vector<int> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (h.doc().records()[p.index].type() == type) out.push_back(p.index);
    return out;
  }
  document::SymbolPlacement Placed(int n = 0) {
    const std::vector<int> symbols = Live(geometry::OBJ_SYMBOL);
    // Too large an index gives a default placement instead of reading past the list, so tests
    // check the number of symbols first where it matters.
    if (n >= static_cast<int>(symbols.size())) return {};
    return document::ReadSymbolPlacement(h.doc().records() + symbols[static_cast<std::size_t>(n)]);
  }

  command::testing::CommandHarness h;
  SymbolFiles files;
  document::DocumentReferences refs;
  ScriptedChoosers choosers;
  fs::path root;
};

TEST(SymbolFiles, ExtensionsAndListsByFilter) {
  const fs::path dir = fs::temp_directory_path() / ("orv_symbol_list_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "E.MPZ");  // a folder is never listed
  // The upper and lower case names show that the filters ignore case, and d.txt belongs to no
  // filter.
  for (const char* name : {"A.MPZ", "B.MPZX", "c.mpx", "d.txt", "e.sym", "f.dxf"})
    std::ofstream(dir / name) << "x";
  const struct {
    int filter;
    std::vector<std::string> listed;
  } cases[] = {
      {1, {"A.MPZ", "B.MPZX"}},  // the extension only has to contain the text
      {2, {"c.mpx"}},
      {6, {"e.sym"}},
      {0, {"A.MPZ", "B.MPZX", "c.mpx", "e.sym"}},  // never DXF
  };
  // Whole vectors are compared, so the order of the names is checked as well as the selection.
  for (const auto& c : cases) EXPECT_EQ(SymbolFilesIn(dir, c.filter), c.listed) << c.filter;
  EXPECT_TRUE(SymbolFilesIn(dir / "missing", 0).empty());
  fs::remove_all(dir);

  // Here the extension must match exactly, apart from case, and only the part after the last dot
  // counts: "a.b.Sym" passes, while "x.mpzx" fails although the list filter above accepts that
  // extension. DXF and DWG names pass here though the list leaves DXF out.
  const struct {
    const char* name;
    bool symbol;
  } names[] = {{"x.dxf", true}, {"x.DWG", true}, {"a.b.Sym", true}, {"x.mpzx", false},
               {"x.txt", false}, {"mpz", false}, {"x.", false}};
  for (const auto& n : names) EXPECT_EQ(HasSymbolExtension(n.name), n.symbol) << n.name;
}

TEST(SymbolAngle, TheTurnBetweenTwoDirectionsIsAtMost180) {
  // Points lie on a circle of radius 2 about (5, 7). A centre away from the origin shows that
  // directions are taken from the centre and not from the raw coordinates.
  const auto at = [](double degrees) {
    const double r = degrees * M_PI / 180;
    return std::array<double, 2>{5 + 2 * std::cos(r), 7 + 2 * std::sin(r)};
  };
  // From 350 to 10 the plain difference is -340, which must come out as 20; from 0 to 270 it is
  // the shorter way round, 90. The pair 30 and 200 differs by 170 and needs no folding.
  const struct {
    double first, second, angle;
  } cases[] = {{350, 10, 20}, {10, 350, 20}, {0, 270, 90}, {30, 200, 170}};
  for (const auto& c : cases) {
    const auto a = at(c.first), b = at(c.second);
    EXPECT_NEAR(SweptAngleDeg(5, 7, a[0], a[1], b[0], b[1]), c.angle, 1e-9) << c.first;
  }
}

TEST_F(SymbolCommandTest, PreviewIsOnWithoutTheSettingAndTheDialogListsAndPreviewsFiles) {
  FlatSymbol();
  std::ofstream(root / "lib" / "t.txt") << "x";
  ASSERT_TRUE(h.Start(CSymInsert::kCommandId));
  CSymInsertDlg& d = *Dialog();
  EXPECT_TRUE(d.Checked(CSymInsertDlg::kPreview));
  d.UserSetText(CSymInsertDlg::kPath, Lib());
  // Setting the text alone is not the whole of a user's edit; leaving the control is what makes
  // the dialog act on the new folder.
  d.UserLeaveControl(CSymInsertDlg::kPath);
  ASSERT_EQ(d.Control(CSymInsertDlg::kFiles).items, std::vector<std::string>{"s.mpz"});
  // Listing a folder selects nothing, so there is nothing to preview yet even with the preview
  // switched on.
  EXPECT_TRUE(d.preview_path().empty());
  d.UserSelect(CSymInsertDlg::kFiles, 0);
  EXPECT_EQ(d.Text(CSymInsertDlg::kFileName), "s.mpz");
  EXPECT_EQ(d.preview_path(), root / "lib" / "s.mpz");
  // A typed name the list never shows is previewed too.
  d.UserSetText(CSymInsertDlg::kFileName, "x.dxf");
  d.UserLeaveControl(CSymInsertDlg::kFileName);
  // No x.dxf exists on disk: the preview path is put together from the folder and the typed name
  // without asking whether the file is there.
  EXPECT_EQ(d.preview_path(), root / "lib" / "x.dxf");
  d.UserSetChecked(CSymInsertDlg::kPreview, false);
  EXPECT_TRUE(d.preview_path().empty());
  // The choosers: the folder browser and the file dialog with their texts.
  choosers.file = (root / "lib" / "s.mpz").string();
  // The chooser returns a full path, of which the name field must keep only the last part.
  d.PressButton(CSymInsertDlg::kBrowseFile);
  EXPECT_EQ(d.Text(CSymInsertDlg::kFileName), "s.mpz");
  EXPECT_EQ(choosers.titles.back(), platform::MessageText(CSymInsertDlg::kFileTitle));
  EXPECT_EQ(choosers.filters.back(), platform::MessageText(CSymInsertDlg::kFileFilter));
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(SymbolCommandTest, SimpleAndDetailedForms) {
  ASSERT_TRUE(h.Start(CSymInsert::kCommandId));
  CSymInsertDlg& d = *Dialog();
  // The dialog opens in the simple form, with one rotation and one scale for all axes; the
  // per-axis fields are hidden until the detail button is pressed.
  EXPECT_FALSE(d.Visible(CSymInsertDlg::kRotateField[0]));
  EXPECT_TRUE(d.Enabled(CSymInsertDlg::kRotateOn));
  EXPECT_EQ(d.Text(CSymInsertDlg::kDetail), platform::MessageText(CSymInsertDlg::kTextSimple));
  d.PressButton(CSymInsertDlg::kDetail);
  EXPECT_TRUE(d.Visible(CSymInsertDlg::kRotateField[0]));
  EXPECT_TRUE(d.Visible(CSymInsertDlg::kScaleEval[2]));
  // In the detailed form the per-axis fields take over, so the single switches and values are
  // disabled.
  for (int id : {CSymInsertDlg::kRotateOn, CSymInsertDlg::kRotate, CSymInsertDlg::kScaleOn,
                 CSymInsertDlg::kScale})
    EXPECT_FALSE(d.Enabled(id)) << id;
  EXPECT_EQ(d.Text(CSymInsertDlg::kDetail), platform::MessageText(CSymInsertDlg::kTextDetailed));
  // "=": X takes Y's value, Z takes X's; "+-", "0" and "1".
  d.UserSetText(CSymInsertDlg::kRotateField[1], "15");
  d.PressButton(CSymInsertDlg::kRotateCopy[0]);
  EXPECT_EQ(d.Text(CSymInsertDlg::kRotateField[0]), "15");
  d.PressButton(CSymInsertDlg::kRotateCopy[2]);
  EXPECT_EQ(d.Text(CSymInsertDlg::kRotateField[2]), "15");
  d.PressButton(CSymInsertDlg::kRotateSign[2]);
  EXPECT_EQ(d.Text(CSymInsertDlg::kRotateField[2]), "-15");
  d.PressButton(CSymInsertDlg::kRotateZero[1]);
  EXPECT_EQ(d.Text(CSymInsertDlg::kRotateField[1]), "0");
  d.UserSetText(CSymInsertDlg::kScaleField[1], "3");
  d.PressButton(CSymInsertDlg::kScaleOne[1]);
  EXPECT_EQ(d.Text(CSymInsertDlg::kScaleField[1]), "1");
  h.DialogCancel();
}

TEST_F(SymbolCommandTest, ScaleTimesTheEntryRatioAndTheDrafterTurnsPreviewAndSymbol) {
  FlatSymbol();
  // The typed scale is multiplied by this ratio: 2 times 100 gives the 200 expected on every axis
  // below.
  h.doc().page_settings().annotation_ratio = 100;
  StartInsert("s.mpz", {{CSymInsertDlg::kScale, "2"}}, {CSymInsertDlg::kScaleOn});
  ASSERT_NE(Insert(), nullptr);
  // A symbol without height is dragged as a flat rectangle, which takes four lines.
  EXPECT_EQ(Insert()->drag_box().count(), 4);
  h.ClickAt(50, 60);
  ASSERT_EQ(Live(geometry::OBJ_SYMBOL).size(), 1u);
  const document::SymbolPlacement p = Placed();
  EXPECT_DOUBLE_EQ(p.xscale, 200);
  EXPECT_DOUBLE_EQ(p.yscale, 200);
  EXPECT_DOUBLE_EQ(p.zscale, 200);
  EXPECT_DOUBLE_EQ(p.x, 50);
  EXPECT_EQ(h.undo_steps() > 0, true);
  // The right button ends placing and brings the dialog back, so the second half can run with
  // other settings in the same command.
  h.ClickAt(0, 0, 2);
  ASSERT_NE(Dialog(), nullptr);
  h.doc().page_settings().annotation_ratio = 1;
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  // With the scale switch off and the ratio back at 1, the second symbol must come out at scale 1;
  // the 2 typed earlier no longer counts.
  Dialog()->UserSetChecked(CSymInsertDlg::kScaleOn, false);
  h.DialogOk();
  // The box's corner (10, 5) turned by 30 degrees about the cursor.
  h.MoveAt(0, 0);
  // With cos 30 = 0.8660 and sin 30 = 0.5, the corner (10, 5) goes to x = 8.660 - 2.5 = 6.160 and
  // y = 5 + 4.330 = 9.330.
  const PrimitiveRecord& first = Insert()->drag_box()[0];
  const double r = M_PI / 6;
  EXPECT_NEAR(Get(&first, geometry::fields::line3d::x1), 10 * std::cos(r) - 5 * std::sin(r), 1e-9);
  EXPECT_NEAR(Get(&first, geometry::fields::line3d::y1), 10 * std::sin(r) + 5 * std::cos(r), 1e-9);
  h.ClickAt(0, 0);
  EXPECT_DOUBLE_EQ(Placed(1).zrotate, 30);
  EXPECT_DOUBLE_EQ(Placed(1).xscale, 1);
}

TEST_F(SymbolCommandTest, CtrlClicksTurnThePreviewAndTheNextClickPlacesTurned) {
  // One slanting line is enough to give extents of 10 x 5 x 3, and so a box with all twelve edges.
  Symbol("box.mpz", {{0, 0, 0, 10, 5, 3}});
  h.app().settings.CtrlRAngle = 90;
  StartInsert("box.mpz");
  ASSERT_NE(Insert(), nullptr);
  EXPECT_EQ(Insert()->drag_box().count(), 12);  // a symbol with height
  // A click with Ctrl adds CtrlRAngle to the turn and places nothing, so two of them make 90 + 90
  // = 180.
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  h.ClickAt(0, 0, 1, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(Insert()->ctrl_turn(), 180);
  EXPECT_TRUE(Live(geometry::OBJ_SYMBOL).empty());
  h.ClickAt(0, 0);
  ASSERT_EQ(Live(geometry::OBJ_SYMBOL).size(), 1u);
  EXPECT_DOUBLE_EQ(Placed().zrotate, 180);
  h.ClickAt(0, 0, 2);
  h.DialogOk();
  // The turn belongs to one round of placing; confirming the dialog again starts from 0.
  EXPECT_DOUBLE_EQ(Insert()->ctrl_turn(), 0);
}

TEST_F(SymbolCommandTest, NamesWithoutASymbolExtensionBringTheDialogBack) {
  FlatSymbol();
  // Only the extension decides: x.dxf is not on disk and still goes on to placing, while s.txt and
  // the empty name return to the dialog without a message.
  const struct {
    const char* name;
    bool placing;
  } cases[] = {{"s.txt", false}, {"", false}, {"x.dxf", true}, {"s.mpz", true}};
  for (const auto& c : cases) {
    StartInsert(c.name);
    EXPECT_EQ(Dialog() == nullptr, c.placing) << c.name;
    EXPECT_TRUE(h.user().messages.empty()) << c.name;
    // Each pass must leave no command running for the next one. Escape out of placing can lead
    // back to the dialog, hence the second check.
    if (Dialog())
      h.DialogCancel();
    else
      h.Key(27);
    if (Dialog()) h.DialogCancel();
  }
}

TEST_F(SymbolCommandTest, AFileThatDoesNotOpenKeepsThePreviousExtents) {
  FlatSymbol();
  StartInsert("s.mpz");
  ASSERT_NE(Insert(), nullptr);
  // Elements 3 and 4 hold the far x and y of the symbol, 10 and 5 for the flat one.
  EXPECT_DOUBLE_EQ(Insert()->extents()[3], 10);
  h.ClickAt(0, 0, 2);
  h.DialogOk({{CSymInsertDlg::kFileName, "gone.mpz"}});
  // The missing file does not stop the command. It goes on to placing, and the box is still drawn
  // from the size of the symbol read before.
  ASSERT_NE(Insert(), nullptr);
  EXPECT_DOUBLE_EQ(Insert()->extents()[3], 10);
  EXPECT_DOUBLE_EQ(Insert()->extents()[4], 5);
  EXPECT_EQ(Insert()->drag_box().count(), 4);
}

TEST_F(SymbolCommandTest, TheDrawingButtonMeasuresTheTurnOfItsAxis) {
  ASSERT_TRUE(h.Start(CSymInsert::kCommandId));
  Dialog()->PressButton(CSymInsertDlg::kDetail);
  Dialog()->PressButton(CSymInsertDlg::kRotatePick[2]);
  h.RunUntilIdle();
  // The dialog has to give way while points are picked in the drawing; it returns after the third
  // point.
  EXPECT_EQ(Dialog(), nullptr);
  // Typed points, exact where clicks would be rounded to pixels; after the
  // first one a typed point is relative to the one before.
  h.Type("0,0");
  h.Type("98.4807753,-17.3648178");  // 350 degrees about the centre
  // Relative to the point before, this keeps x = 98.4807753 and raises y from -17.3648178 to
  // 17.3648178, which is 10 degrees. From 350 to 10 the turn is 20.
  h.Type("0,34.7296356");            // 10 degrees
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_NEAR(Insert()->settings().ZRotate, 20, 1e-6);
  EXPECT_EQ(Dialog()->Text(CSymInsertDlg::kRotateField[2]).substr(0, 2), "20");
  EXPECT_DOUBLE_EQ(Insert()->settings().XRotate, 0);
  h.DialogCancel();
}

TEST_F(SymbolCommandTest, ExplodingStartsEachReferenceFromTheSymbolAsLoaded) {
  const std::string path = FlatSymbol();
  document::SymbolPlacement p1, p2;
  p1.x = 100;
  // Scale comes first, then the turn, then the shift: (10, 0) becomes (20, 0), then (0, 20), then
  // (200, 20), and (0, 5) becomes (0, 10), then (-10, 0), then (190, 0).
  p2.x = 200, p2.xscale = p2.yscale = 2, p2.zrotate = 90;
  const int r1 = refs.AddSymbolReference(nullptr, path, p1);
  const int r2 = refs.AddSymbolReference(nullptr, path, p2);
  ASSERT_GE(r1, 0);
  ASSERT_GE(r2, 0);
  // A missing file: that reference stays.
  const int r3 = refs.AddSymbolReference(nullptr, (root / "lib" / "gone.mpz").string(), p1);
  const int plain = h.doc().AddLine(0, 0, 1, 1, 0, 0);
  for (int i : {r1, r2, r3, plain}) h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
  // The flags were set record by record, so the selection is counted before the command looks at
  // it.
  h.doc().CountSelected();
  h.app().settings.KeepSel = 1;
  ASSERT_TRUE(h.Start(CSymbolExplode::kCommandId));
  // With KeepSel on, the command explodes the present selection and ends within Start.
  EXPECT_EQ(h.app().current_command(), nullptr);
  ASSERT_EQ(Live(geometry::OBJ_SYMBOL).size(), 1u);
  std::vector<std::array<double, 4>> ends;
  for (int i : Live(geometry::OBJ_3DLINE)) {
    const PrimitiveRecord& r = h.doc().records()[i];
    EXPECT_TRUE(r.flag() & geometry::kFlagSelected);
    ends.push_back({Get(&r, geometry::fields::line3d::x1), Get(&r, geometry::fields::line3d::y1),
                    Get(&r, geometry::fields::line3d::x2), Get(&r, geometry::fields::line3d::y2)});
  }
  ASSERT_EQ(ends.size(), 4u);
  // Both references name the same file. If the second started from lines already moved for the
  // first, its ends would carry the shift of 100 as well.
  const std::array<double, 4> expected[] = {
      {100, 0, 110, 0}, {100, 0, 100, 5}, {200, 0, 200, 20}, {200, 0, 190, 0}};
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(ends[k][c], expected[k][c], 1e-9) << k << " " << c;
  // The line that is no reference is as it was.
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
  // A single undo brings back both exploded references and removes all their lines, so the whole
  // explosion has to be one step.
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_SYMBOL).size(), 3u);
  EXPECT_TRUE(Live(geometry::OBJ_3DLINE).empty());
}

TEST_F(SymbolCommandTest, WithoutKeepSelTheSelectionIsClearedAndTheNextOneAsked) {
  const std::string path = FlatSymbol();
  const int r = refs.AddSymbolReference(nullptr, path, document::SymbolPlacement{});
  h.doc().SetPrimitiveFlags(r, geometry::kFlagSelected, 1);
  h.doc().CountSelected();
  ASSERT_TRUE(h.Start(CSymbolExplode::kCommandId));
  // KeepSel is left unset here, so the command stays active after the explosion and waits for
  // another selection.
  EXPECT_NE(h.app().current_command(), nullptr);
  EXPECT_EQ(Live(geometry::OBJ_3DLINE).size(), 2u);
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(SymbolCommandTest, ReferencesBroughtInByTheExplosionAreNotExplodedAgain) {
  const std::string inner = Symbol("inner.mpz", {{0, 0, 0, 1, 0, 0}});
  const std::string outer = Symbol("outer.mpz", {{0, 0, 0, 10, 0, 0}});
  {
    // The outer symbol holds a reference to the inner one.
    COrvaneDoc& outer_doc = *files.docs[outer];
    document::DocumentReferences outer_refs(outer_doc, &files, nullptr);
    ASSERT_GE(outer_refs.AddSymbolReference(nullptr, inner, document::SymbolPlacement{}), 0);
    // Add took its snapshot before the inner reference existed, so the saved records are taken
    // again; otherwise the explosion would bring in the line alone.
    files.entries[outer].saved_records.assign(outer_doc.records(),
                                              outer_doc.records() + outer_doc.used_count() + 1);
  }
  const int r = refs.AddSymbolReference(nullptr, outer, document::SymbolPlacement{});
  h.doc().SetPrimitiveFlags(r, geometry::kFlagSelected, 1);
  h.doc().CountSelected();
  h.app().settings.KeepSel = 1;
  ASSERT_TRUE(h.Start(CSymbolExplode::kCommandId));
  // The copied reference stays a reference, selected with the copied line.
  const std::vector<int> symbols = Live(geometry::OBJ_SYMBOL);
  // The outer reference is gone and the one symbol left is the copy of the inner reference.
  // Exploding that as well would leave no symbol and two lines.
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_TRUE(h.doc().records()[symbols[0]].flag() & geometry::kFlagSelected);
  EXPECT_EQ(Live(geometry::OBJ_3DLINE).size(), 1u);
}

}  // namespace
}  // namespace commands::layer
