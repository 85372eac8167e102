// DWG drawings of the older family through the real window: the program
// started on an R12 file shows it on its layers; saved with Ctrl+S as
// AC1009 DWG through the export sheet, it reads back the same.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <filesystem>
#include <set>
#include <string>

#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "journeys/journey_harness.h"
#include "platform/atomic_file.h"
#include "view/qt/drawing_view.h"

namespace {

std::set<std::string> UsedLayers(const document::COrvaneDoc& doc) {
  std::set<std::string> names;
  for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
    if (doc.RecordAt(i)->type() != 0) names.insert(doc.layer_table()[doc.RecordAt(i)->layer()].name());
  return names;
}

// A DWG file read into a fresh document by the program's reader, without
// its sheet.
std::unique_ptr<document::COrvaneDoc> ReadDwg(const std::filesystem::path& path) {
  auto doc = std::make_unique<document::COrvaneDoc>();
  if (!doc->InitDrawingData()) return nullptr;
  exchange::dwg::CDwgSession session{exchange::dwg::ExchangeEnvironment{}};
  if (!session.Init(true) || session.LoadFile(path) != 0) return nullptr;
  exchange::dwg::CDwgReader reader;
  reader.SetTarget(doc.get(), &session);
  const int done = reader.Run();
  session.Close();
  return done ? std::move(doc) : nullptr;
}

TEST(DwgJourney, AnR12DrawingOpensOnItsSixLayersAndSavesAsAc1009) {
  journeys::Journey journey;
  // The export sheet starts on AC1009; no progress windows come between
  // the sheets.
  journey.SetSetting("DWGWrite", "DwgVersion", 1);
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0);
  // Layers and blocks are written by their names, as they read.
  journey.SetSetting("DWGWrite", "nLayerName", 1);
  journey.SetSetting("DWGWrite", "nBlockName", 1);
  const std::filesystem::path file = journey.folder() / "r11_ACEB10.dwg";
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r11_ACEB10.dwg", file);
  // Opening shows the import sheet; its OK reads the drawing.
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Start(file);
  EXPECT_TRUE(journey.answers_used());
  // The window shows the drawing, its figures on the six view layers.
  ASSERT_NE(journey.view(), nullptr);
  const document::COrvaneDoc& opened = journey.view()->document();
  EXPECT_GT(opened.used_count(), 100);
  const std::set<std::string> used = UsedLayers(opened);
  for (const char* view : {"EB10-TOP", "EB10-LEFT", "EB10-FRONT", "EB10-RIGHT", "EB10-BOTTOM", "EB10-REAR"})
    EXPECT_TRUE(used.count(view)) << view;

  // Ctrl+S keeps the DWG name; the export sheet's OK writes AC1009, after
  // the question whether to choose Release 14 for the dimensions is
  // answered No.
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.AnswerNextDialog([](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->text().indexOf(QStringLiteral("Release14")), -1) << box->text().toStdString();
    QAbstractButton* no = box->button(QMessageBox::No);
    ASSERT_NE(no, nullptr);
    QTest::mouseClick(no, Qt::LeftButton);
  });
  journey.Save();
  EXPECT_TRUE(journey.answers_used());
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(journey.DrawingPath(), &bytes));
  EXPECT_EQ(bytes.substr(0, 6), "AC1009");
  const auto back = ReadDwg(journey.DrawingPath());
  ASSERT_TRUE(back);
  EXPECT_EQ(UsedLayers(*back), used);
  // The kinds a save keeps as they are (circles, arcs, texts, blocks,
  // 3D polylines, dimensions) come back as many.
  for (int type : {geometry::OBJ_CIRCLE, geometry::OBJ_ARC, geometry::OBJ_TEXT, geometry::OBJ_BLOCK,
                   geometry::OBJ_3DPOLY, geometry::OBJ_NUMTEXT})
    EXPECT_EQ(journeys::LivePrimitives(*back, type).size(), journeys::LivePrimitives(opened, type).size())
        << "type " << type;
}

}  // namespace
