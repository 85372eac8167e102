// DWG drawings through the real window: the program started on an R12
// file shows it on its layers; saved with Ctrl+S as AC1009 DWG through the
// export sheet, it reads back the same. An R14 plan saved under a new name
// through the save-as dialog, as Release 14 on the export sheet, reads back
// with the same layers and figures.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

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

// Starts the program on a copy of a sample drawing, the export sheet set
// to start on `version`, no progress windows between the sheets, layers
// and blocks written by their names as they read. Opening shows the import
// sheet; its OK reads the drawing.
void StartOnSample(journeys::Journey& journey, const char* sample, int version) {
  journey.SetSetting("DWGWrite", "DwgVersion", static_cast<std::uint32_t>(version));
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0);
  journey.SetSetting("DWGWrite", "nLayerName", 1);
  journey.SetSetting("DWGWrite", "nBlockName", 1);
  const std::filesystem::path file = journey.folder() / sample;
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + sample, file);
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Start(file);
  EXPECT_TRUE(journey.answers_used());
}

TEST(DwgJourney, AnR12DrawingOpensOnItsSixLayersAndSavesAsAc1009) {
  journeys::Journey journey;
  StartOnSample(journey, "r11_ACEB10.dwg", 1);  // AC1009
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

// Down arrows on a combo box until it shows an item holding `part`.
bool ChooseByKeys(QComboBox* combo, const QString& part) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int k = 0; k <= combo->count() && !combo->currentText().contains(part); ++k)
    QTest::keyClick(combo, Qt::Key_Down);
  return combo->currentText().contains(part);
}

TEST(DwgJourney, AnR14PlanSavedAsRelease14UnderANewNameReadsBackTheSame) {
  journeys::Journey journey;
  // The sheet would start on GX3: Release 14 is chosen on it below.
  StartOnSample(journey, "r14_v.dwg", 0);
  ASSERT_NE(journey.view(), nullptr);
  const document::COrvaneDoc& opened = journey.view()->document();
  const std::set<std::string> used = UsedLayers(opened);
  EXPECT_TRUE(used.count("R-DOOR-OTLN") && used.count("R-DOOR-ANNO"));
  const std::size_t lines = journeys::LivePrimitives(opened, geometry::OBJ_LINE).size();
  const std::size_t texts = journeys::LivePrimitives(opened, geometry::OBJ_TEXT).size();
  EXPECT_GT(lines, 0u);
  EXPECT_GT(texts, 0u);

  // The save-as dialog: a new name over the proposed one, the DWG type,
  // then its Save.
  const std::filesystem::path saved = journey.folder() / "plan_r14.dwg";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "the save dialog has no name field";
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(saved.filename().string()));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr) << "the save dialog has no list of types";
    ASSERT_TRUE(ChooseByKeys(types, QStringLiteral("*.dwg"))) << "no DWG type offered";
    EXPECT_EQ(name->text().toStdString(), saved.filename().string());
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    if (!save) save = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(save, nullptr) << "the save dialog has no Save button";
    QTest::mouseClick(save, Qt::LeftButton);
  });
  // The export sheet: Release 14 in its version list, then OK.
  journey.AnswerNextDialog([&](QWidget* sheet) {
    QComboBox* version = nullptr;
    for (QComboBox* combo : sheet->findChildren<QComboBox*>())
      if (combo->findText(QStringLiteral("Release14")) >= 0) version = combo;
    ASSERT_NE(version, nullptr) << "the export sheet offers no Release14";
    ASSERT_TRUE(ChooseByKeys(version, QStringLiteral("Release14")));
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>())
      if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) ok = button;
    ASSERT_NE(ok, nullptr) << "the export sheet has no OK";
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  journey.Settle();
  EXPECT_TRUE(journey.answers_used()) << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(journey.DrawingPath(), saved);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(saved, &bytes)) << saved;
  EXPECT_EQ(bytes.substr(0, 6), "AC1014");
  const auto back = ReadDwg(saved);
  ASSERT_TRUE(back);
  EXPECT_EQ(UsedLayers(*back), used);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), lines);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_TEXT).size(), texts);
}

}  // namespace
