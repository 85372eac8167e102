// Importing records of another drawing: where a selection lands, what is
// skipped past record 200, the undo history and the selection block a drag
// carries.
#include "render/library/record_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "render/files/render_file.h"
#include "render/preview/tests/editor_test_support.h"

namespace render::library {
namespace {

namespace fs = std::filesystem;

class RecordImportTest : public render::testing::EditorTest {
 protected:
  RecordImportTest() {
    InitTables(import.target, 256, nullptr, 0);
    // Source record n has intensity n, target records intensity 1000 + n.
    for (int n = 1; n <= 200; ++n) {
      import.source[n].Intensity = n;
      import.target[n].Intensity = 1000 + n;
    }
  }
  std::vector<int> Intensities(std::initializer_list<int> records) {
    std::vector<int> out;
    for (int r : records) out.push_back(static_cast<int>(import.target[r].Intensity));
    return out;
  }
  LightImport import;
};

TEST_F(RecordImportTest, TheSelectionKeepsItsShapeFromTheAnchor) {
  std::vector<int> changed;
  import.target_changed = [&](int record) { changed.push_back(record); };
  import.Import({3, 4, 7}, 10);  // records 4, 5, 8 onto the item of record 11
  EXPECT_EQ(Intensities({11, 12, 13, 14, 15}), (std::vector<int>{4, 5, 1013, 1014, 8}));
  EXPECT_EQ(changed, (std::vector<int>{11, 12, 15}));
  EXPECT_TRUE(services.messages.empty());

  import.Import({0, 1}, -1);  // no target selected: record 1 first
  EXPECT_EQ(Intensities({1, 2}), (std::vector<int>{1, 2}));
}

TEST_F(RecordImportTest, RecordsPastTwoHundredAreSkippedWithOneMessage) {
  import.Import({5, 6, 7}, 199);
  EXPECT_EQ(import.target[200].Intensity, 6);
  EXPECT_EQ(import.target[0].Intensity, 0) << "slot 0 never changes";
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "無効なライト番号にインポートしようとしました。");

  MaterialImport materials;
  materials.Import({0, 1}, 199);
  EXPECT_EQ(services.messages.back().text, "無効な材質番号にインポートしようとしました。");
}

TEST_F(RecordImportTest, UndoRedoAndANewImportDropsTheRedoStep) {
  EXPECT_FALSE(import.CanUndo());
  EXPECT_FALSE(import.CanRedo());
  import.Import({0}, 4);  // record 1 onto 5
  import.Import({1}, 4);  // record 2 onto 5
  EXPECT_EQ(import.target[5].Intensity, 2);
  import.Redo();  // nothing to redo
  EXPECT_EQ(import.target[5].Intensity, 2);
  import.Undo();
  EXPECT_EQ(import.target[5].Intensity, 1);
  EXPECT_TRUE(import.CanRedo());
  import.Undo();
  EXPECT_EQ(import.target[5].Intensity, 1005) << "both undone: as before both";
  EXPECT_FALSE(import.CanUndo());
  import.Redo();
  EXPECT_EQ(import.target[5].Intensity, 1);
  import.Import({9}, 19);
  EXPECT_FALSE(import.CanRedo()) << "the redo branch is gone";
  EXPECT_EQ(import.steps(), 2);
  import.Import({}, 0);  // an empty step still counts
  EXPECT_EQ(import.steps(), 3);
  import.Undo();
  EXPECT_EQ(import.target[20].Intensity, 10);
}

TEST_F(RecordImportTest, TheSourceComesFromTheDrawingsRenderFile) {
  std::random_device random;
  const fs::path dir = fs::temp_directory_path() / ("orv_import_" + std::to_string(random()));
  fs::create_directories(dir);
  LightRecord lights[256]{};
  InitTables(lights, 256, nullptr, 0);
  lights[4].Kind = 4;
  lights[4].Intensity = 7;
  ASSERT_EQ(WriteRenderFile({lights, nullptr, nullptr, nullptr}, dir / "house.mpz", false), RenderFileWrite::kWritten);
  import.ReadSource(dir / "house.mpz");
  EXPECT_EQ(import.source[4].Kind, 4);
  EXPECT_EQ(import.source[4].Intensity, 7);
  EXPECT_EQ(import.source[5].Intensity, 1) << "the others at their defaults";

  // A damaged or missing file: default records, no message.
  std::ofstream(dir / "bad.mml", std::ios::binary) << "\x01\x02garbage";
  import.ReadSource(dir / "bad.mpz");
  EXPECT_EQ(import.source[4].Kind, lights[5].Kind);
  import.ReadSource(dir / "none.mpz");
  EXPECT_EQ(import.source[4].Intensity, 1);
  EXPECT_TRUE(services.messages.empty());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(SelectionBlock, OnlyExactWellFormedBlocksAreRead) {
  EXPECT_EQ(ReadSelectionBlock(MakeSelectionBlock({3, 4, 7})), (std::vector<int>{3, 4, 7}));
  EXPECT_EQ(ReadSelectionBlock(MakeSelectionBlock({})), std::vector<int>{});
  std::vector<int> all(200);
  for (int i = 0; i < 200; ++i) all[i] = i;
  EXPECT_TRUE(ReadSelectionBlock(MakeSelectionBlock(all)));
  std::string extra = MakeSelectionBlock({1});
  extra += '\0';
  const std::string cases[] = {
      "",
      "\x01\x00\x00",
      MakeSelectionBlock({1}).substr(0, 7),  // count says more than there is
      extra,                                 // and less
      MakeSelectionBlock({200}),             // past the list
      MakeSelectionBlock({-1}),
      MakeSelectionBlock({4, 3}),  // not ascending
      MakeSelectionBlock({2, 2}),
      std::string("\xff\xff\xff\x7f", 4),  // a huge count
      std::string("\xff\xff\xff\xff", 4),  // a negative one
  };
  for (const std::string& bad : cases) EXPECT_FALSE(ReadSelectionBlock(bad)) << bad.size();
  all.push_back(200);
  EXPECT_FALSE(ReadSelectionBlock(MakeSelectionBlock(all))) << "201 positions";
}

}  // namespace
}  // namespace render::library
