// Opening DWG files of the older family through the document, as the
// program's open does: the drawing arrives on its own layers, and a damaged
// file opens nothing and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::dwg {
namespace {

class DwgOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    ExchangeEnvironment environment;
    environment.profile = &profile;
    InstallDwgExchange(environment);
    folder = std::filesystem::temp_directory_path() / ("orv_dwg_open_r12_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    fileio::SetDwgExchange(nullptr);
    platform::SetAppProfile(nullptr);
    if (!std::getenv("ORV_KEEP_TEST_FILES")) std::filesystem::remove_all(folder);
  }
  static std::string Sample(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + name, &bytes));
    return bytes;
  }
  // The names of the layers the document's records lie on.
  static std::set<std::string> UsedLayers(const document::COrvaneDoc& doc) {
    std::set<std::string> names;
    for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
      names.insert(doc.layer_table()[doc.RecordAt(i)->layer()].name());
    return names;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::filesystem::path folder;
};

TEST_F(DwgOpenTest, AnR12DrawingOpensOnItsSixViewLayers) {
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r11_ACEB10.dwg",
                             folder / "r11_ACEB10.dwg");
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "r11_ACEB10.dwg", &doc, &state));
  EXPECT_GT(doc.used_count(), 100);
  const std::set<std::string> used = UsedLayers(doc);
  for (const char* view : {"EB10-TOP", "EB10-LEFT", "EB10-FRONT", "EB10-RIGHT", "EB10-BOTTOM", "EB10-REAR"})
    EXPECT_TRUE(used.count(view)) << view;
}

TEST_F(DwgOpenTest, DrawingsOfTheLaterFamilyOpenOnTheirLayers) {
  const struct {
    const char* file;
    std::vector<const char*> layers;
  } cases[] = {
      {"r14_v.dwg", {"R-DOOR-OTLN", "R-DOOR-ANNO"}},
      {"example_r13.dwg", {}},
      {"sample_AC1015.dwg", {"Layer1", "Layer2"}},
  };
  for (const auto& c : cases) {
    std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + c.file, folder / c.file);
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::OpenDrawing(folder / c.file, &doc, &state)) << c.file;
    EXPECT_GT(doc.used_count(), 10) << c.file;
    const std::set<std::string> used = UsedLayers(doc);
    for (const char* layer : c.layers) EXPECT_TRUE(used.count(layer)) << c.file << " " << layer;
  }
}

TEST_F(DwgOpenTest, ADamagedDwgOfEitherFamilyOpensNothingAndSaysWhy) {
  const struct {
    const char* file;
    std::size_t (*damaged_byte)(const std::string&);
    const char* says;
  } cases[] = {
      // A coordinate of the first entity: its check sum fails.
      {"r11_entities-2d.dwg", [](const std::string&) -> std::size_t { return 1743 + 10; },
       "the check sum of an entity does not match"},
      // A byte of the classes, which the second section locator places:
      // the section's check sum fails.
      {"2000_entities-2d.dwg",
       [](const std::string& b) -> std::size_t {
         std::size_t classes = 0;
         for (int k = 3; k >= 0; --k) classes = (classes << 8) | static_cast<unsigned char>(b[0x19 + 9 + 1 + k]);
         return classes + 16 + 4 + 3;
       },
       "the check sum of the class section does not match"},
  };
  for (const auto& c : cases) {
    user.Clear();
    std::string bytes = Sample(c.file);
    bytes[c.damaged_byte(bytes)] ^= 0x40;
    std::ofstream(folder / "broken.dwg", std::ios::binary | std::ios::trunc) << bytes;
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    EXPECT_FALSE(fileio::OpenDrawing(folder / "broken.dwg", &doc, &state)) << c.file;
    EXPECT_EQ(doc.used_count(), 0) << c.file;
    ASSERT_FALSE(user.messages.empty()) << c.file;
    const std::string& text = user.messages.back().text;
    EXPECT_NE(text.find("AutoCADドキュメントの読み込みに失敗しました"), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

TEST_F(DwgOpenTest, APlanSavedAsDwgReopensWithTheFiguresItHadAsDxf) {
  // The plan: a drawing of every kind the family holds, opened from DXF.
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r11_entities-2d.dxf", folder / "plan.dxf");
  document::COrvaneDoc plan;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "plan.dxf", &plan, &state));
  ASSERT_GT(plan.used_count(), 10);
  for (int version : {1, 0}) {  // AC1009, AC1006
    SCOPED_TRACE(version);
    profile.WriteInt("DWGWrite", "DwgVersion", version);
    // The same plan saved both ways and opened again: DXF is the reference.
    const auto dxf = folder / ("saved" + std::to_string(version) + ".dxf");
    const auto dwg = folder / ("saved" + std::to_string(version) + ".dwg");
    plan.SetModifiedFlag(true);
    ASSERT_TRUE(fileio::SaveDrawing(dxf, &plan, &state, false));
    plan.SetModifiedFlag(true);
    ASSERT_TRUE(fileio::SaveDrawing(dwg, &plan, &state, false));
    EXPECT_FALSE(plan.IsModified());
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(dwg, &bytes));
    EXPECT_EQ(bytes.substr(0, 6), version == 0 ? "AC1006" : "AC1009");
    document::COrvaneDoc from_dxf, from_dwg;
    fileio::DrawingFileState dxf_state, dwg_state;
    ASSERT_TRUE(fileio::OpenDrawing(dxf, &from_dxf, &dxf_state));
    ASSERT_TRUE(fileio::OpenDrawing(dwg, &from_dwg, &dwg_state));
    // Heads by head; AC1006 has no extended data, so a dimension loses its
    // style overrides there: its arrowheads, which the plan's override
    // suppresses, come back as two polylines the DXF reference lacks, and
    // its text takes the drawing's style.
    const auto heads = [&](const document::COrvaneDoc& doc) {
      std::vector<const geometry::PrimitiveRecord*> list;
      for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
        list.push_back(doc.RecordAt(i));
      return list;
    };
    auto ours = heads(from_dwg);
    auto theirs = heads(from_dxf);
    if (version == 0) {
      const auto text = std::find_if(ours.begin(), ours.end(), [](const geometry::PrimitiveRecord* r) {
        return r->type() == geometry::OBJ_NUMTEXT;
      });
      ASSERT_GE(text - ours.begin(), 2);
      EXPECT_EQ((*(text - 1))->type(), geometry::OBJ_POLYLINE);
      EXPECT_EQ((*(text - 2))->type(), geometry::OBJ_POLYLINE);
      ours.erase(text - 2, text + 1);
      const auto reference = std::find_if(theirs.begin(), theirs.end(), [](const geometry::PrimitiveRecord* r) {
        return r->type() == geometry::OBJ_NUMTEXT;
      });
      ASSERT_NE(reference, theirs.end());
      theirs.erase(reference);
    }
    ASSERT_EQ(ours.size(), theirs.size());
    // Record by record; the DXF text rounds numbers to 15 digits, so their
    // 8-byte numbers may differ in the last bits only.
    for (std::size_t h = 0; h < theirs.size(); ++h) {
      ASSERT_EQ(ours[h]->nrec(), theirs[h]->nrec()) << "head " << h;
      for (int r = 0; r < std::max<int>(1, theirs[h]->nrec()); ++r) {
        const std::uint8_t* a = ours[h][r].bytes;
        const std::uint8_t* b = theirs[h][r].bytes;
        EXPECT_EQ(std::memcmp(a, b, 16), 0) << "head " << h << " of type " << int(theirs[h]->type());
        for (int at = 16; at < 64; at += 8) {
          if (std::memcmp(a + at, b + at, 8) == 0) continue;
          double x, y;
          std::memcpy(&x, a + at, 8);
          std::memcpy(&y, b + at, 8);
          EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y)))
              << "head " << h << " of type " << int(theirs[h]->type()) << " at " << at;
        }
      }
    }
    for (int n = 0; n < 256; ++n) EXPECT_EQ(from_dwg.layer_table()[n].name(), from_dxf.layer_table()[n].name()) << n;
  }
  // Nothing went wrong: the only word is the information of the kinds the
  // drawing has no figure for.
  for (const auto& message : user.messages)
    EXPECT_EQ(message.style & platform::kMbIconMask, platform::kMbIconInformation) << message.text;
}

TEST_F(DwgOpenTest, AnR12DrawingSavedAsDwgReopensAsItsDxfSaveDoes) {
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r11_ACEB10.dwg", folder / "plan.dwg");
  document::COrvaneDoc plan;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "plan.dwg", &plan, &state));
  profile.WriteInt("DWGWrite", "DwgVersion", 1);
  profile.WriteInt("DWGWrite", "nLayerName", 1);
  profile.WriteInt("DWGWrite", "nBlockName", 1);
  plan.SetModifiedFlag(true);
  ASSERT_TRUE(fileio::SaveDrawing(folder / "saved.dxf", &plan, &state, false));
  plan.SetModifiedFlag(true);
  ASSERT_TRUE(fileio::SaveDrawing(folder / "saved.dwg", &plan, &state, false));
  document::COrvaneDoc from_dxf, from_dwg;
  fileio::DrawingFileState dxf_state, dwg_state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "saved.dxf", &from_dxf, &dxf_state));
  ASSERT_TRUE(fileio::OpenDrawing(folder / "saved.dwg", &from_dwg, &dwg_state));
  // The primitives of every kind and their layers, as many as the DXF save
  // gives back.
  const auto kinds = [](const document::COrvaneDoc& doc) {
    std::map<std::pair<int, std::string>, int> count;
    for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
      ++count[{doc.RecordAt(i)->type(), doc.layer_table()[doc.RecordAt(i)->layer()].name()}];
    return count;
  };
  EXPECT_EQ(kinds(from_dwg), kinds(from_dxf));
  EXPECT_EQ(from_dwg.used_count(), from_dxf.used_count());
  EXPECT_EQ(UsedLayers(from_dwg), UsedLayers(plan));
}

TEST_F(DwgOpenTest, ALeaderDrawingOfAC1014GivesTheRecordsOfItsDxfTwin) {
  // Its leader takes its arrow and sizes from its style and the style's
  // overrides, its text and lines from their own kinds. (The twins of the
  // other samples differ from their DWG where the twins' writer numbers
  // anonymous blocks anew, adds the control points of splines given by fit
  // points and, from AC1015, leaves out the style values that equal their
  // defaults.)
  document::COrvaneDoc from_dwg, from_dxf;
  fileio::DrawingFileState dwg_state, dxf_state;
  for (const char* ext : {".dwg", ".dxf"})
    std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r14_Leader" + ext,
                               folder / (std::string("r14_Leader") + ext));
  ASSERT_TRUE(fileio::OpenDrawing(folder / "r14_Leader.dwg", &from_dwg, &dwg_state));
  ASSERT_TRUE(fileio::OpenDrawing(folder / "r14_Leader.dxf", &from_dxf, &dxf_state));
  const auto heads = [](const document::COrvaneDoc& doc) {
    std::vector<const geometry::PrimitiveRecord*> list;
    for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
      list.push_back(doc.RecordAt(i));
    return list;
  };
  const auto ours = heads(from_dwg), theirs = heads(from_dxf);
  ASSERT_EQ(ours.size(), theirs.size());
  ASSERT_TRUE(std::any_of(ours.begin(), ours.end(),
                          [](const geometry::PrimitiveRecord* r) { return r->type() == geometry::OBJ_LEADER; }));
  for (std::size_t h = 0; h < theirs.size(); ++h) {
    const std::string where = "head " + std::to_string(h) + " of type " + std::to_string(theirs[h]->type());
    ASSERT_EQ(ours[h]->nrec(), theirs[h]->nrec()) << where;
    for (int r = 0; r < std::max<int>(1, theirs[h]->nrec()); ++r) {
      const std::uint8_t* a = ours[h][r].bytes;
      const std::uint8_t* b = theirs[h][r].bytes;
      EXPECT_EQ(std::memcmp(a, b, 16), 0) << where << " record " << r;
      for (int at = 16; at < 64; at += 8) {
        if (std::memcmp(a + at, b + at, 8) == 0) continue;
        double x, y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y))) << where << " record " << r << " at " << at;
      }
    }
  }
  // Nothing went wrong: the only word is the information of the kinds the
  // drawing has no figure for.
  for (const auto& message : user.messages)
    EXPECT_EQ(message.style & platform::kMbIconMask, platform::kMbIconInformation) << message.text;
}

TEST_F(DwgOpenTest, AnR14PlanOpensAsItsDxfTwinAndOneUnreadableLineIsLeftOutAndNamed) {
  // The plan's writer stores no line type for its model space's entities;
  // the second case has the first line's check sum fail.
  const auto heads = [](const document::COrvaneDoc& doc) {
    std::vector<const geometry::PrimitiveRecord*> list;
    for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
      list.push_back(doc.RecordAt(i));
    return list;
  };
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/libredwg_plan_r12.dxf", folder / "twin.dxf");
  document::COrvaneDoc twin;
  fileio::DrawingFileState twin_state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "twin.dxf", &twin, &twin_state));
  const auto reference = heads(twin);
  // The twin's first figure is that line: 0,0 to 100,0 on WALLS.
  ASSERT_EQ(reference.front()->type(), geometry::OBJ_LINE);
  const struct {
    const char* what;
    bool damaged;
    const char* message;
  } cases[] = {
      {"whole", false, nullptr},
      {"its first line damaged", true,
       "AutoCADドキュメントの一部を読み込めませんでした\n1 object could not be read and was left out: LINE 37"},
  };
  for (const auto& c : cases) {
    user.Clear();
    std::string bytes = Sample("libredwg_plan_r14.dwg");
    if (c.damaged) bytes[4500 + 12] ^= 0x10;  // a coordinate of the line, object 37
    std::ofstream(folder / "plan.dwg", std::ios::binary | std::ios::trunc) << bytes;
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::OpenDrawing(folder / "plan.dwg", &doc, &state)) << c.what;
    if (c.message) {
      ASSERT_EQ(user.messages.size(), 1u) << c.what;
      EXPECT_EQ(user.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(user.messages.empty()) << user.messages.front().text;
    }
    auto theirs = reference;
    if (c.damaged) theirs.erase(theirs.begin());
    const auto ours = heads(doc);
    ASSERT_EQ(ours.size(), theirs.size()) << c.what;
    for (std::size_t h = 0; h < theirs.size(); ++h) {
      const std::string where = std::string(c.what) + " head " + std::to_string(h) + " of type " +
                                std::to_string(theirs[h]->type());
      ASSERT_EQ(ours[h]->nrec(), theirs[h]->nrec()) << where;
      for (int r = 0; r < std::max<int>(1, theirs[h]->nrec()); ++r) {
        const std::uint8_t* a = ours[h][r].bytes;
        const std::uint8_t* b = theirs[h][r].bytes;
        EXPECT_EQ(std::memcmp(a, b, 16), 0) << where << " record " << r;
        for (int at = 16; at < 64; at += 8) {
          if (std::memcmp(a + at, b + at, 8) == 0) continue;
          double x, y;
          std::memcpy(&x, a + at, 8);
          std::memcpy(&y, b + at, 8);
          EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y))) << where << " record " << r << " at " << at;
        }
      }
    }
  }
}

}  // namespace
}  // namespace exchange::dwg
