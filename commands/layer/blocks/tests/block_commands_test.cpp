#include "commands/layer/blocks/block_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "document/recording_view.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

using geometry::PrimitiveRecord;
using document::COrvaneDoc;
constexpr int kBlock = 32961, kInsert = 32962;

std::unique_ptr<COrvaneDoc> NewDoc() {
  auto doc = std::make_unique<COrvaneDoc>();
  if (!doc->InitDrawingData(1000)) return nullptr;
  return doc;
}

// Drawings kept in memory by path; the open dialog answers with `chosen`.
class ScriptedFiles : public fileio::BlockFileServices {
 public:
  bool ChooseFiles(const fileio::BlockOpenRequest&, std::string* names, bool*) override {
    if (chosen.empty()) return false;
    *names = chosen + std::string(1, '\0');
    return true;
  }
  fileio::WindowlessDrawing OpenHidden(const std::string& path) override {
    fileio::WindowlessDrawing hidden;
    auto found = drawings.find(path);
    if (found != drawings.end()) hidden.doc = found->second();
    return hidden;
  }
  std::unique_ptr<COrvaneDoc> NewHidden() override { return NewDoc(); }
  std::vector<std::string> OpenDrawingPaths() override { return open; }
  fileio::BlockLoadAnswer AskBlockLoad(std::string*, const std::string&, const COrvaneDoc&,
                                       const fileio::FileBlock&) override {
    return fileio::BlockLoadAnswer::kLoad;
  }
  bool PromptSaveFileName(const std::string&, std::string*) override { return false; }
  bool SaveCopyAs(COrvaneDoc&, const std::string&) override { return false; }

  std::map<std::string, std::function<std::unique_ptr<COrvaneDoc>()>> drawings;
  std::string chosen;
  std::vector<std::string> open;
};

class BlockCommandTest : public ::testing::Test {
 protected:
  BlockCommandTest() {
    RegisterBlockCommands();
    h.app().CreateCommands();
    platform::SetAppProfile(&h.profile());
    h.doc().AddView(&drawn);
    fileio::InstallBlockFileServices(&files);
  }
  ~BlockCommandTest() override {
    fileio::InstallBlockFileServices(nullptr);
    h.doc().RemoveView(&drawn);
    platform::SetAppProfile(nullptr);
  }

  bool Start(int id) {
    const bool started = h.app().OnMenuCommand(id);
    h.RunUntilIdle();
    return started;
  }
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  CBlockPlaceDlg* PlaceDialog() { return dynamic_cast<CBlockPlaceDlg*>(Dialog()); }
  CBLInsert* Insert() { return dynamic_cast<CBLInsert*>(h.app().current_command()); }

  int Line(double x1, double y1, double x2, double y2, int group = 1) {
    const int i = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(group));
    return i;
  }
  void Select(int index) {
    h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  std::vector<const PrimitiveRecord*> Live(int type = -1) {
    std::vector<const PrimitiveRecord*> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (type < 0 || h.doc().records()[p.index].type() == type)
        out.push_back(h.doc().records() + p.index);
    return out;
  }
  // Registers the selection as `name` with the base point at (bx, by).
  void RegisterSelection(const std::string& name, double bx, double by, bool keep = false) {
    ASSERT_TRUE(Start(kBlock));
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->UserSetChecked(CBlockRegistDlg::kKeep, keep);
    h.DialogOk({{CBlockRegistDlg::kName, name}});
    h.ClickAt(bx, by);
  }
  // A block "A" of two lines, from (0, 0) to (10, 0) and (0, 0) to (0, 5).
  void MakeBlockA() {
    Select(Line(100, 100, 110, 100));
    Select(Line(100, 100, 100, 105));
    RegisterSelection("A", 100, 100);
    h.DialogCancel();
  }
  // Starts BINSERT and confirms the placement dialog on block `name`.
  void StartInsert(const std::string& name, const std::map<int, std::string>& values = {}) {
    ASSERT_TRUE(Start(kInsert));
    CBlockPlaceDlg* d = PlaceDialog();
    ASSERT_NE(d, nullptr);
    const auto& names = d->names();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) d->UserSelect(CBlockPlaceDlg::kList, static_cast<int>(i));
    h.DialogOk(values);
  }

  command::testing::CommandHarness h;
  document::RecordingDocumentView drawn;
  ScriptedFiles files;
};

TEST_F(BlockCommandTest, RegisteredLinesLeaveTheDrawingAndComeBackWithOneUndo) {
  MakeBlockA();
  const int index = h.doc().FindBlockIndex("A");
  ASSERT_GE(index, 0);
  const document::BlockDefinition& entry = *h.doc().block_table().entry(index);
  EXPECT_EQ(document::BlockFlags(entry) & 1, 0);
  double box[6];
  document::GetBlockExtents(entry, box);
  EXPECT_DOUBLE_EQ(box[0], 0);
  EXPECT_DOUBLE_EQ(box[3], 10);
  EXPECT_DOUBLE_EQ(box[4], 5);
  EXPECT_TRUE(Live(geometry::OBJ_LINE).empty());
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 2u);
}

}  // namespace
}  // namespace commands::layer
