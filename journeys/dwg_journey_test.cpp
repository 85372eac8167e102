// DWG drawings through the real window: the program started on an R12
// file shows it on its layers; saved with Ctrl+S as AC1009 DWG through the
// export sheet, it reads back the same. An R14 plan saved under a new name
// through the save-as dialog, as Release 14 on the export sheet, reads back
// with the same layers and figures. Each saved file is also read by an
// independent DWG reader: its lines, circles, arcs and texts lie where that
// reader finds them in the sample. A circle's radius and diameter
// dimensions saved through the save-as dialog as DXF and as DWG read in
// ezdxf and in the DWG reader from the points they were drawn with, and so
// does a rotated dimension beside them. A leader's note with braces and a
// backslash reads in ezdxf as it was written.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryFile>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/tests/dimension_fixture.h"
#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/record_buffer.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/readers_agree.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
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

// --- The independent peer (scripts/dwg_peer.sh sets it up in the build
// folder): what it reads of a DWG file, sharing no code with the program.

// One entity as the peer dumps it: its kind, the block it is drawn in
// ("*Model_Space" or a block's name), its layer, the points and values a
// user sees: a line's ends, a circle's or an arc's centre and radius (and
// the arc's angles), a text's string, height and base line. (A text's
// abscissa is left out: the program may keep a centred text as one fitted
// about the same centre, its ends from its own font's widths.)
struct PeerEntity {
  std::string type, block, layer, text;
  std::vector<std::array<double, 2>> points;
  std::vector<double> values;
};

struct PeerDrawing {
  bool read = false;
  std::string error, version;
  std::vector<PeerEntity> entities;
  // The DIMENSIONs of model space apart: their definition points 10 and,
  // where they have one, 15 (the peer's "definitionPoint" and
  // "centerPoint") and their type.
  std::vector<PeerEntity> dimensions;
  // The names of the file's layers, in its order.
  std::vector<std::string> layers;
};

std::array<double, 2> Xy(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return {a.at(0).toDouble(), a.at(1).toDouble()};
}

// The peer's dump of the file with that reader ("libredwg" reads every
// version, "libdxfrw" R13 and later); `read` false with the reason when
// the peer is missing or refuses the file: the test fails then.
PeerDrawing ReadWithPeer(const std::filesystem::path& dwg, const char* reader) {
  PeerDrawing drawing;
  const QString script = QStringLiteral(ORV_DWG_PEER_DIR "/dwgpeer.mjs");
  if (!std::filesystem::is_regular_file(script.toStdString()) ||
      !std::filesystem::is_directory(ORV_DWG_PEER_DIR "/node_modules")) {
    drawing.error = "the DWG peer is not set up in " ORV_DWG_PEER_DIR " (scripts/dwg_peer.sh)";
    return drawing;
  }
  // The dump goes to a file: node writes to a pipe asynchronously and its
  // exit drops what the reader has not taken yet, so a busy machine cut
  // the dump short; writes to a file are synchronous.
  QTemporaryFile file;
  if (!file.open()) {
    drawing.error = "no file for the DWG peer's dump";
    return drawing;
  }
  const std::filesystem::path dump = file.fileName().toStdString();
  QProcess peer;
  peer.setStandardOutputFile(file.fileName(), QIODevice::Truncate);
  peer.start(QStringLiteral("node"), {script, QStringLiteral("dump"), QStringLiteral("--reader=") + reader,
                                      QString::fromStdString(dwg.string())});
  if (!peer.waitForFinished(120000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
    peer.kill();
    drawing.error = "the DWG peer did not run on " + dwg.string() + ": " + peer.errorString().toStdString() + " " +
                    QString::fromUtf8(peer.readAllStandardError()).toStdString();
    return drawing;
  }
  std::string bytes;
  if (!platform::ReadWholeFile(dump, &bytes)) {
    drawing.error = "the DWG peer left no dump " + dump.string();
    return drawing;
  }
  for (const QByteArray& line : QByteArray::fromStdString(bytes).split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    const QString kind = o.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("file")) {
      drawing.read = o.value(QStringLiteral("ok")).toBool();
      drawing.version = o.value(QStringLiteral("version")).toString().toStdString();
      continue;
    }
    if (kind == QLatin1String("layer")) {
      drawing.layers.push_back(o.value(QStringLiteral("name")).toString().toStdString());
      continue;
    }
    if (kind != QLatin1String("entity")) continue;
    PeerEntity e;
    e.type = o.value(QStringLiteral("type")).toString().toStdString();
    e.block = o.value(QStringLiteral("block")).toString().toStdString();
    // A dimension's picture (its anonymous block "*D...") is drawn anew from
    // the dimension by the program.
    if (e.block.rfind("*D", 0) == 0) continue;
    e.layer = o.value(QStringLiteral("layer")).toString().toStdString();
    if (e.type == "DIMENSION") {
      for (const char* point : {"definitionPoint", "centerPoint"})
        if (o.contains(QLatin1String(point))) e.points.push_back(Xy(o.value(QLatin1String(point))));
      e.values = {o.value(QStringLiteral("dimensionType")).toDouble()};
      drawing.dimensions.push_back(std::move(e));
      continue;
    }
    if (e.type == "LINE") {
      e.points = {Xy(o.value(QStringLiteral("start"))), Xy(o.value(QStringLiteral("end")))};
      std::sort(e.points.begin(), e.points.end());
    } else if (e.type == "CIRCLE" || e.type == "ARC") {
      e.points = {Xy(o.value(QStringLiteral("center")))};
      e.values = {o.value(QStringLiteral("radius")).toDouble()};
      if (e.type == "ARC")
        for (const char* angle : {"start_angle", "end_angle"}) e.values.push_back(o.value(QLatin1String(angle)).toDouble());
    } else if (e.type == "TEXT") {
      e.text = o.value(QStringLiteral("text")).toString().toStdString();
      // Blanks show nothing.
      if (QString::fromStdString(e.text).trimmed().isEmpty()) continue;
      e.values = {o.value(QStringLiteral("height")).toDouble(), Xy(o.value(QStringLiteral("insert")))[1]};
    } else {
      continue;
    }
    drawing.entities.push_back(std::move(e));
  }
  if (!drawing.read && drawing.error.empty())
    drawing.error = "the DWG peer refuses " + dwg.string() + ": " + QString::fromUtf8(peer.readAllStandardError()).toStdString();
  return drawing;
}

bool Same(const PeerEntity& a, const PeerEntity& b, bool with_layers, double tolerance) {
  if (a.type != b.type || a.block != b.block || a.text != b.text || a.points.size() != b.points.size() || a.values.size() != b.values.size() ||
      (with_layers && a.layer != b.layer))
    return false;
  for (std::size_t k = 0; k < a.points.size(); ++k)
    for (int axis = 0; axis < 2; ++axis)
      if (std::abs(a.points[k][axis] - b.points[k][axis]) > tolerance) return false;
  for (std::size_t k = 0; k < a.values.size(); ++k) {
    double d = std::abs(a.values[k] - b.values[k]);
    if (a.type == "ARC" && k > 0) d = std::abs(std::remainder(a.values[k] - b.values[k], 360.0));
    if (d > tolerance) return false;
  }
  return true;
}

std::string Describe(const PeerEntity& e) {
  std::ostringstream out;
  out.precision(12);
  out << e.type << " in " << e.block << " on " << e.layer;
  for (const auto& p : e.points) out << " (" << p[0] << ", " << p[1] << ")";
  for (double v : e.values) out << " " << v;
  if (!e.text.empty()) out << " \"" << e.text << "\"";
  return out.str();
}

// Each line, circle, arc and text that the peer reads in the opened sample
// it reads in the saved file too: in the same block, with the same ends,
// centres, radii, angles, strings, heights and base lines (on the same
// layers where the reader gives them), each within `tolerance`. With
// `nothing_more` the saved file holds no other ones either.
void ExpectSameFigures(const std::filesystem::path& sample, const std::filesystem::path& saved, const char* reader,
                       bool with_layers, bool nothing_more, double tolerance = 1e-6) {
  const PeerDrawing before = ReadWithPeer(sample, reader), after = ReadWithPeer(saved, reader);
  ASSERT_TRUE(before.read) << before.error;
  ASSERT_TRUE(after.read) << after.error;
  ASSERT_FALSE(before.entities.empty()) << "the peer reads no figures in " << sample;
  std::vector<PeerEntity> left = after.entities;
  std::vector<std::string> lost;
  for (const PeerEntity& e : before.entities) {
    const auto it = std::find_if(left.begin(), left.end(),
                                 [&](const PeerEntity& f) { return Same(e, f, with_layers, tolerance); });
    if (it == left.end()) lost.push_back(Describe(e));
    else left.erase(it);
  }
  std::vector<std::string> added;
  for (const PeerEntity& e : left) added.push_back(Describe(e));
  EXPECT_TRUE(lost.empty()) << lost.size() << " figures of the sample do not come back, the first: " << lost.front();
  if (nothing_more)
    EXPECT_TRUE(added.empty()) << added.size() << " figures come back that the sample lacks, the first: " << added.front();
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
  // The figures' places and strings as an independent reader reads them:
  // those of the sample.
  // (The save writes more lines and texts: the sample's polylines, solids
  // and attribute definitions go as the lines and texts they show.)
  ExpectSameFigures(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r11_ACEB10.dwg", journey.DrawingPath(), "libredwg",
                    /*with_layers=*/false, /*nothing_more=*/false);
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
  for (const char* reader : {"libdxfrw", "libredwg"}) {
    SCOPED_TRACE(reader);
    ExpectSameFigures(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r14_v.dwg", saved, reader, /*with_layers=*/true,
                      /*nothing_more=*/true);
  }
}

// A circle's radius and diameter dimensions and a rotated dimension beside
// it, as drawn: the centre and a point on the circle 1275.75 away (3:4:5),
// the two ends of a chord through the centre, and a dimension line of
// 1500.5 at 36.87 degrees (4:3) whose extension lines run 500 square to it
// from the measured points. On layers and in colours of their own.
struct DrawnDimension {
  int kind;                // 2 rotated, 4 radius, 5 diameter, as the drawing holds it
  int dxf_type, dwg_type;  // the DIMENSION's type (70), its block its own (0x20) in DWG
  double x1, y1, x2, y2, measure;
  bool round() const { return kind == 4 || kind == 5; }
  // Point 10: a radius's centre, a diameter's near end, a rotated
  // dimension's second end.
  std::array<double, 2> Point10() const { return round() ? std::array{x1, y1} : std::array{x2, y2}; }
};
constexpr double kCentreX = 5000.25, kCentreY = 3000.5, kRadius = 1275.75;
const DrawnDimension kDimensions[] = {
    {2, 0, 0x20, 2000.25, 6000.5, 3200.65, 6900.8, 1500.5},
    {4, 4, 0x24, kCentreX, kCentreY, 5765.7, 4021.1, kRadius},
    {5, 3, 0x23, 3724.5, kCentreY, 6276, kCentreY, 2 * kRadius},
};

// The dimension of these values added on DIMS (layer 6) in colour 3.
void AddDimensionOnDims(document::COrvaneDoc& doc, const document::DimensionValues& v) {
  geometry::RecordBuffer made;
  const int count = document::MakeDimension(doc, v, &made);
  ASSERT_GT(count, 0);
  journeys::GiveAttributes(doc, doc.AddPrimitive(count, &made[0]), {6, 3, 0, 1, 1});
}

void DrawCircleWithItsDimensions(document::COrvaneDoc& doc) {
  doc.layer_table()[4].set_name("COLUMN");
  doc.layer_table()[6].set_name("DIMS");
  journeys::GiveAttributes(doc, doc.AddCircle(kCentreX, kCentreY, kRadius, 0, 0), {4, 5, 0, 1, 1});
  for (const DrawnDimension& d : kDimensions) {
    document::DimensionValues v = document::StraightDimensionValues();
    v.dimid = d.kind;
    v.x1 = d.x1, v.y1 = d.y1, v.x2 = d.x2, v.y2 = d.y2;
    // The measured points, 500 off the dimension line, square to it.
    v.ex1 = d.x1 + 300, v.ey1 = d.y1 - 400, v.ex2 = d.x2 + 300, v.ey2 = d.y2 - 400;
    v.value = d.measure;
    AddDimensionOnDims(doc, v);
  }
}

// What ezdxf reads of a DXF file: the circle (centre, radius, 1 when on
// COLUMN), then each DIMENSION in the file's order (its type, ezdxf's own
// measure of it, its points 10 and 15, 1 when on DIMS).
const char* const kEzdxfDimensions =
    "import sys, ezdxf\n"
    "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "for e in msp.query('CIRCLE'):\n"
    "    print(repr(e.dxf.center[0]), repr(e.dxf.center[1]), repr(e.dxf.radius), int(e.dxf.layer == 'COLUMN'))\n"
    "for e in msp.query('DIMENSION'):\n"
    "    p, q = e.dxf.get('defpoint', (0, 0, 0)), e.dxf.get('defpoint4', (0, 0, 0))\n"
    "    print(e.dxf.dimtype & 7, repr(float(e.get_measurement())), repr(p[0]), repr(p[1]), repr(q[0]), repr(q[1]),\n"
    "          int(e.dxf.layer == 'DIMS'))\n";

// The write sheet set to start on `version` (0 AC1006 .. 3 AC1014), with
// layers named as "nLayerName" `layer_name` says, and no progress windows
// between the dialogs.
void SetWriteSettings(journeys::Journey& journey, unsigned version, unsigned layer_name) {
  journey.SetSetting("DWGWrite", "DwgVersion", version);
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  journey.SetSetting("DWGWrite", "nLayerName", layer_name);
}

// Saved through 名前をつけて保存 as DXF and as DWG of Release 14 (the write
// sheet's OK), the dimensions read in the peers from the points they were
// drawn with: ezdxf measures the radius, the diameter and the rotated
// dimension (along its rotation) as the drawing does; the circle and the
// layers stay as they were.
TEST(DwgJourney, DimensionsSavedAsDxfAndDwgMeasureInThePeersAsDrawn) {
  journeys::Journey journey(std::chrono::seconds(180));
  SetWriteSettings(journey, 3, 1);
  journey.Start(journey.WriteDrawing("ROUND.MPX", DrawCircleWithItsDimensions));
  ASSERT_NE(journey.view(), nullptr);

  const std::filesystem::path dxf = journey.folder() / "ROUND.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  {
    SCOPED_TRACE("DXF, read by ezdxf");
    const std::vector<double> read =
        journeys::NumbersPrintedBy(kEzdxfDimensions, {QString::fromStdString(dxf.string())});
    ASSERT_EQ(read.size(), 4 + 7 * std::size(kDimensions));
    EXPECT_NEAR(read[0], kCentreX, 1e-9);
    EXPECT_NEAR(read[1], kCentreY, 1e-9);
    EXPECT_NEAR(read[2], kRadius, 1e-9);
    EXPECT_EQ(read[3], 1) << "the circle left its layer";
    for (std::size_t k = 0; k < std::size(kDimensions); ++k) {
      const DrawnDimension& drawn = kDimensions[k];
      SCOPED_TRACE("the dimension of kind " + std::to_string(drawn.kind));
      const double* got = &read[4 + 7 * k];
      EXPECT_EQ(got[0], drawn.dxf_type);
      EXPECT_NEAR(got[1], drawn.measure, 1e-6);
      EXPECT_NEAR(got[2], drawn.Point10()[0], 1e-6);
      EXPECT_NEAR(got[3], drawn.Point10()[1], 1e-6);
      if (drawn.round()) {
        EXPECT_NEAR(got[4], drawn.x2, 1e-6);
        EXPECT_NEAR(got[5], drawn.y2, 1e-6);
      }
      EXPECT_EQ(got[6], 1) << "the dimension left its layer";
    }
  }

  const std::filesystem::path dwg = journey.folder() / "ROUND.DWG";
  journeys::SaveAsThroughTheMenu(journey, dwg, QStringLiteral("DWGﾌｧｲﾙ"), /*write_sheet=*/true);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dwg, &bytes)) << dwg;
  EXPECT_EQ(bytes.substr(0, 6), "AC1014");
  SCOPED_TRACE("DWG, read by libredwg");
  const PeerDrawing read = ReadWithPeer(dwg, "libredwg");
  ASSERT_TRUE(read.read) << read.error;
  const auto circle = std::find_if(read.entities.begin(), read.entities.end(),
                                   [](const PeerEntity& e) { return e.type == "CIRCLE"; });
  ASSERT_NE(circle, read.entities.end());
  EXPECT_EQ(circle->layer, "COLUMN");
  EXPECT_NEAR(circle->points[0][0], kCentreX, 1e-9);
  EXPECT_NEAR(circle->points[0][1], kCentreY, 1e-9);
  EXPECT_NEAR(circle->values[0], kRadius, 1e-9);
  ASSERT_EQ(read.dimensions.size(), std::size(kDimensions));
  for (std::size_t k = 0; k < std::size(kDimensions); ++k) {
    const DrawnDimension& drawn = kDimensions[k];
    const PeerEntity& got = read.dimensions[k];
    SCOPED_TRACE(Describe(got));
    EXPECT_EQ(got.layer, "DIMS");
    EXPECT_EQ(got.values[0], drawn.dwg_type);
    ASSERT_GE(got.points.size(), 1u) << "no definition point 10";
    EXPECT_NEAR(got.points[0][0], drawn.Point10()[0], 1e-6);
    EXPECT_NEAR(got.points[0][1], drawn.Point10()[1], 1e-6);
    if (!drawn.round()) continue;
    ASSERT_EQ(got.points.size(), 2u) << "no definition point 15";
    EXPECT_NEAR(got.points[1][0], drawn.x2, 1e-6);
    EXPECT_NEAR(got.points[1][1], drawn.y2, 1e-6);
    // What a reader measures: the radius from the centre, the diameter
    // from end to end.
    EXPECT_NEAR(std::hypot(got.points[1][0] - got.points[0][0], got.points[1][1] - got.points[0][1]), drawn.measure,
                1e-6);
  }
}

// A plan whose layers are named by their number and their name (the write
// sheet's "nLayerName" 2): layer 9 of 15 double-byte characters goes out as
// "9_" and them, 32 bytes, which Release 12 cannot hold. Saved as a DWG of
// Release 12 through 名前をつけて保存 (the write sheet's OK), the file is
// written (the sheet's question whether to set the layer names again
// answered いいえ), its layer named by its first 31 bytes at a whole
// character, as libredwg reads it, with the plan's line and arc where they were drawn;
// the drawing is saved under the new name. The save failed and wrote
// nothing.
TEST(DwgJourney, ALongLayerNameSavedAsRelease12DwgIsCutToWhatItHolds) {
  journeys::Journey journey(std::chrono::seconds(180));
  SetWriteSettings(journey, 1, 2);
  journey.Start(journey.WriteDrawing("FLOOR.MPX", [](document::COrvaneDoc& doc) {
    doc.layer_table()[9].set_name(platform::Utf8ToCp932("一階平面図既存部分壁芯線通り芯"));
    journeys::GiveAttributes(doc, doc.AddLine(1000.25, 2000.5, 7000.75, 2000.5, 0, 0), {9, 3, 0, 2, 1});
    journeys::GiveAttributes(doc, doc.AddArc(4000.5, 5000.25, 1200.5, 20.5, 200.25, 0, 0), {9, 6, 0, 1, 1});
  }));
  const std::filesystem::path dwg = journey.folder() / "FLOOR.DWG";
  // The sheet's OK asks whether to set the layer names again, Release 12
  // taking no double-byte ones: いいえ goes on with them.
  QString asked;
  journeys::SaveAsThroughTheMenu(journey, dwg, QStringLiteral("DWGﾌｧｲﾙ"), [&journey, &asked](QWidget*) {
    journeys::AnswerModalWithin([&journey, &asked](QWidget* question) {
      for (QLabel* label : question->findChildren<QLabel*>()) asked += label->text();
      journey.ClickDialogButton(QStringLiteral("いいえ"));
    });
  });
  EXPECT_TRUE(asked.contains(QStringLiteral("レイヤ名に不適切な文字が使われています。"))) << asked.toStdString();
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dwg, &bytes)) << dwg;
  EXPECT_EQ(bytes.substr(0, 6), "AC1009");
  const PeerDrawing read = ReadWithPeer(dwg, "libredwg");
  ASSERT_TRUE(read.read) << read.error;
  std::string layers;
  for (const std::string& name : read.layers) layers += name + "|";
  EXPECT_NE(std::find(read.layers.begin(), read.layers.end(), "9_一階平面図既存部分壁芯線通り"), read.layers.end())
      << "the layer is not named by its first 31 bytes: " << layers;
  // (libredwg reads every entity of a file before Release 13 on layer "0".)
  std::vector<std::string> kinds;
  for (const PeerEntity& e : read.entities) {
    kinds.push_back(e.type);
    if (e.type == "LINE") {
      ASSERT_EQ(e.points.size(), 2u);
      EXPECT_NEAR(e.points[0][0], 1000.25, 1e-9);
      EXPECT_NEAR(e.points[1][0], 7000.75, 1e-9);
      EXPECT_NEAR(e.points[0][1], 2000.5, 1e-9);
    } else if (e.type == "ARC") {
      EXPECT_NEAR(e.points[0][0], 4000.5, 1e-9);
      EXPECT_NEAR(e.points[0][1], 5000.25, 1e-9);
      EXPECT_NEAR(e.values[0], 1200.5, 1e-9);
      EXPECT_NEAR(e.values[1], 20.5, 1e-9);
      EXPECT_NEAR(e.values[2], 200.25, 1e-9);
    }
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"ARC", "LINE"}));
  EXPECT_EQ(journey.DrawingPath(), dwg);
}

// An arc of the wall and its length measured by an arc-length dimension
// (the dimension command's 弧長), off the origin and the defaults: centre
// (5000.25, 3000.5), radius 1500.5 from 30 to 120.5 degrees, the measured
// points 1000 from the centre on the two radii.
constexpr double kArcX = 5000.25, kArcY = 3000.5, kArcR = 1500.5, kArcFrom = 30, kArcTo = 120.5;
std::array<double, 2> OnTheArc(double radius, double degrees) {
  return {kArcX + radius * std::cos(degrees * M_PI / 180), kArcY + radius * std::sin(degrees * M_PI / 180)};
}

void DrawAnArcWithItsLength(document::COrvaneDoc& doc) {
  doc.layer_table()[4].set_name("WALL");
  doc.layer_table()[6].set_name("DIMS");
  journeys::GiveAttributes(doc, doc.AddArc(kArcX, kArcY, kArcR, kArcFrom, kArcTo, 0, 0), {4, 5, 0, 2, 1});
  document::DimensionValues v = document::StraightDimensionValues();
  v.dimid = 6;
  v.cx = kArcX, v.cy = kArcY;
  const auto p1 = OnTheArc(kArcR, kArcFrom), p2 = OnTheArc(kArcR, kArcTo);
  const auto e1 = OnTheArc(1000, kArcFrom), e2 = OnTheArc(1000, kArcTo);
  v.x1 = p1[0], v.y1 = p1[1], v.x2 = p2[0], v.y2 = p2[1];
  v.ex1 = e1[0], v.ey1 = e1[1], v.ex2 = e2[0], v.ey2 = e2[1];
  v.value = kArcR * (kArcTo - kArcFrom) * M_PI / 180;
  AddDimensionOnDims(doc, v);
}

// What ezdxf reads of each DIMENSION of a DXF file: its type, its points
// 10, 13, 14 and 15, the text it shows in place of its measure (-1 when
// none), 1 when on DIMS.
const char* const kEzdxfAngularDimensions =
    "import sys, ezdxf\n"
    "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "for e in msp.query('DIMENSION'):\n"
    "    d = e.dxf\n"
    "    points = [d.get(n, (0, 0, 0)) for n in ('defpoint', 'defpoint2', 'defpoint3', 'defpoint4')]\n"
    "    text = d.get('text', '')\n"
    "    print(d.dimtype & 7, *[repr(c) for p in points for c in (p[0], p[1])],\n"
    "          repr(float(text)) if text not in ('', '<>') else -1, int(d.layer == 'DIMS'))\n";

// The arc-length dimension saved as DXF through 名前をつけて保存 (the write
// sheet's OK) reads in ezdxf as the angular dimension of three points it
// is drawn as, from the centre and the measured points it was drawn with,
// showing the length the drawing shows; the file opened again through the
// window (a copy, in a window of its own) and saved as the program's own
// drawing holds the dimension on its arc with that length, read by the
// independent reader. It went out as a linear dimension of no points: ezdxf
// measured 0, and it came back as a dimension of length 0 at the origin
// showing 0.
TEST(DwgJourney, AnArcLengthDimensionSavedAsDxfKeepsItsArcAndItsLength) {
  journeys::Journey journey(std::chrono::seconds(180));
  SetWriteSettings(journey, 3, 1);
  // Dimensions are read as dimensions, not as what they are drawn with.
  journey.SetSetting("DWGRead", "nDimExplode", 0u);
  const std::filesystem::path drawn = journey.WriteDrawing("ARC.MPX", DrawAnArcWithItsLength);
  std::string error;
  std::string shown;
  for (const journeys::DecodedFigure& f : journeys::IndependentFigures(drawn, &error))
    if (f.type == geometry::OBJ_DIM) shown = f.strings.at("text");
  ASSERT_FALSE(shown.empty()) << error;
  EXPECT_NEAR(platform::ParseDouble(shown), kArcR * (kArcTo - kArcFrom) * M_PI / 180, 1);
  journey.Start(drawn);
  ASSERT_NE(journey.view(), nullptr);

  const std::filesystem::path dxf = journey.folder() / "ARC.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  const std::vector<double> read =
      journeys::NumbersPrintedBy(kEzdxfAngularDimensions, {QString::fromStdString(dxf.string())});
  ASSERT_EQ(read.size(), 11u);
  EXPECT_EQ(read[0], 5) << "not an angular dimension of three points";
  EXPECT_NEAR(std::hypot(read[1] - kArcX, read[2] - kArcY), kArcR, 1e-6) << "point 10 is off the arc";
  const auto e1 = OnTheArc(1000, kArcFrom), e2 = OnTheArc(1000, kArcTo);
  EXPECT_NEAR(read[3], e1[0], 1e-6);
  EXPECT_NEAR(read[4], e1[1], 1e-6);
  EXPECT_NEAR(read[5], e2[0], 1e-6);
  EXPECT_NEAR(read[6], e2[1], 1e-6);
  EXPECT_NEAR(read[7], kArcX, 1e-6);
  EXPECT_NEAR(read[8], kArcY, 1e-6);
  EXPECT_EQ(read[9], platform::ParseDouble(shown)) << "the dimension does not show the arc's length";
  EXPECT_EQ(read[10], 1) << "the dimension left its layer";

  const std::filesystem::path copy = journey.folder() / "BACK.DXF", back = journey.folder() / "BACK.MPX";
  std::filesystem::copy_file(dxf, copy);
  journey.AnswerNextDialog([copy](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(copy.string()));
  });
  journeys::AnswerNextDialogWithOk(journey, [](QWidget*) {});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog or the import sheet did not show";
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == copy; })) << journey.DrawingPath();
  journeys::SaveAsThroughTheMenu(journey, back, QStringLiteral("ORVANE単一図面ﾌｧｲﾙ"), /*write_sheet=*/false);
  int dimensions = 0;
  for (const journeys::DecodedFigure& f : journeys::IndependentFigures(back, &error)) {
    if (f.type != geometry::OBJ_DIM) continue;
    ++dimensions;
    EXPECT_EQ(f.strings.at("text"), shown);
    const auto p1 = OnTheArc(kArcR, kArcFrom), p2 = OnTheArc(kArcR, kArcTo);
    EXPECT_NEAR(f.numbers.at("diml.xdim1"), p1[0], 1e-6);
    EXPECT_NEAR(f.numbers.at("diml.ydim1"), p1[1], 1e-6);
    EXPECT_NEAR(f.numbers.at("diml.xdim2"), p2[0], 1e-6);
    EXPECT_NEAR(f.numbers.at("diml.ydim2"), p2[1], 1e-6);
    EXPECT_NEAR(f.numbers.at("dima.xdim"), kArcX, 1e-6);
    EXPECT_NEAR(f.numbers.at("dima.ydim"), kArcY, 1e-6);
  }
  EXPECT_EQ(dimensions, 1) << error;
  // The arc it measures stays as it was (the dimension's own arc is a
  // member of what it shows).
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(back);
  ASSERT_TRUE(saved.read) << saved.error;
  std::vector<journeys::SavedRound> arcs;
  for (const journeys::SavedRound& a : saved.arcs)
    if (a.package < 0) arcs.push_back(a);
  ASSERT_EQ(arcs.size(), 1u) << saved.Describe();
  EXPECT_DOUBLE_EQ(arcs[0].r, kArcR);
  EXPECT_DOUBLE_EQ(arcs[0].x, kArcX);
  EXPECT_DOUBLE_EQ(arcs[0].start, kArcFrom);
  EXPECT_DOUBLE_EQ(arcs[0].end, kArcTo);
  EXPECT_EQ(arcs[0].color, 5);
}

// The plain text of each MTEXT a DXF file holds, as ezdxf reads it: its
// count of characters, then their code points.
const char* const kEzdxfNotes =
    "import sys, ezdxf\n"
    "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "for e in msp.query('MTEXT'):\n"
    "    t = e.plain_text()\n"
    "    print(len(t), *[ord(c) for c in t])\n";

std::vector<double> CodePoints(const std::u32string& text) {
  std::vector<double> out = {static_cast<double>(text.size())};
  for (char32_t c : text) out.push_back(static_cast<double>(c));
  return out;
}

// Notes that hold what marks formatting in the file's multi-line texts:
// braces, a backslash before letters, a backslash as the last character,
// a double-byte character whose second byte is a backslash's (表) and two
// lines; saved as DXF through 名前をつけて保存, each leader's note reads in
// ezdxf as the user wrote it, the second line on a line of its own.
TEST(DwgJourney, ALeadersNoteWithBracesAndBackslashesReadsAsWritten) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("DWGWrite", "DwgVersion", 3u);
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  const std::u32string notes[] = {U"{仕上} 床 C:\\Files\\表.txt", U"見積\\Ptotal\\", U"{A}\n表示"};
  journey.Start(journey.WriteDrawing("NOTES.MPX", [&notes](document::COrvaneDoc& doc) {
    double y = 8000.5;
    for (const std::u32string& note : notes) {
      document::LeaderValues leader;
      leader.leadid = 1;
      leader.arrowstyle1 = 1;
      leader.xs = {1000.25, 2500.5, 4000};
      leader.ys = {y, y + 500, y + 500};
      leader.sa1 = 2, leader.sa2 = 3;
      leader.text_x = 4100, leader.text_y = y + 600;
      // The note's lines end in carriage returns, as a typed text's do.
      std::string utf8;
      for (char32_t c : note) {
        if (c == U'\n') utf8 += "\r\n";
        else utf8 += QString::fromUcs4(&c, 1).toStdString();
      }
      leader.text = platform::Utf8ToCp932(utf8);
      geometry::RecordBuffer run;
      ASSERT_GT(document::MakeLeader(doc, leader, &run), 0);
      journeys::GiveAttributes(doc, doc.AddPrimitive(run.count(), run.data()), {4, 6, 0, 1, 1});
      y -= 3000;
    }
  }));
  const std::filesystem::path dxf = journey.folder() / "NOTES.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  const std::vector<double> read = journeys::NumbersPrintedBy(kEzdxfNotes, {QString::fromStdString(dxf.string())});
  std::vector<double> expected;
  for (const std::u32string& note : notes) {
    const std::vector<double> one = CodePoints(note);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  EXPECT_EQ(read, expected);
}

// The string of each TEXT a DXF file holds, as ezdxf reads it: its count
// of characters, then their code points.
const char* const kEzdxfTexts =
    "import sys, ezdxf\n"
    "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "for e in msp.query('TEXT'):\n"
    "    t = e.plain_text()\n"
    "    print(len(t), *[ord(c) for c in t])\n";

// Texts holding carets (an area "10m^2", a caret after a double-byte
// character whose second byte is a caret's, タ), saved as DXF through
// 名前をつけて保存: ezdxf reads each as the user wrote it, not a control
// character in place of the caret and the character after it; the file
// opened again through the window and saved as the program's own drawing
// keeps the strings as well.
TEST(DwgJourney, TextsWithCaretsReadAsWrittenInThePeerAndWhenOpenedAgain) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.SetSetting("DWGWrite", "DwgVersion", 3u);
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  const std::u32string texts[] = {U"10m^2", U"タ^2 面積"};
  journey.Start(journey.WriteDrawing("AREA.MPX", [&texts](document::COrvaneDoc& doc) {
    double y = 8000.5;
    for (const std::u32string& text : texts) {
      const std::string utf8 = QString::fromUcs4(text.data(), static_cast<int>(text.size())).toStdString();
      journeys::GiveAttributes(doc, doc.AddText(platform::Utf8ToCp932(utf8), 1000.25, y, 0), {4, 6, 0, 1, 1});
      y -= 3000;
    }
  }));
  const std::filesystem::path dxf = journey.folder() / "AREA.DXF";
  journeys::SaveAsThroughTheMenu(journey, dxf, QStringLiteral("DXFﾌｧｲﾙ"), /*write_sheet=*/true);
  std::vector<double> expected;
  for (const std::u32string& text : texts) {
    const std::vector<double> one = CodePoints(text);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  EXPECT_EQ(journeys::NumbersPrintedBy(kEzdxfTexts, {QString::fromStdString(dxf.string())}), expected);

  // A copy of the file opened through ファイル/開く (the drawing in front
  // stands for the file itself), its import sheet taken as it stands.
  const std::filesystem::path copy = journey.folder() / "AREA_COPY.DXF";
  std::filesystem::copy_file(dxf, copy);
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::AnswerNextDialogWithOk(journey, {});
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(copy.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog or the import sheet did not show";
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == copy; })) << "the DXF file did not open";
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "AREA_BACK.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  std::multiset<std::string> strings, wanted;
  for (const journeys::SavedText& t : saved.texts) strings.insert(t.string);
  for (const std::u32string& text : texts)
    wanted.insert(QString::fromUcs4(text.data(), static_cast<int>(text.size())).toStdString());
  EXPECT_EQ(strings, wanted) << saved.Describe();
}

// A layer whose written name runs past the 31 bytes a Release 12 record
// holds ("%d_%s" of layer 12 and a 29-byte name, 32 bytes): the save as
// AC1009 through 名前をつけて保存 and the write sheet's OK writes the file,
// that layer alone left out and its line on layer "0", where the save
// used to refuse the whole file. The peer reads every figure at its place;
// the program's reader finds the arc and the text on their own layer.
TEST(DwgJourney, ALayerNameTooLongForRelease12IsCutAndTheOthersStayWhole) {
  journeys::Journey journey(std::chrono::seconds(180));
  journey.SetSetting("DWGWrite", "DwgVersion", 1u);
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0u);
  journey.SetSetting("DWGWrite", "nLayerName", 2u);
  const std::string long_name = "OUTER_WALL_FINISH_LAYER_ABCDE";
  ASSERT_EQ(long_name.size(), 29u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [&](document::COrvaneDoc& doc) {
    doc.layer_table()[12].set_name(long_name);
    doc.layer_table()[13].set_name("DOOR");
    journeys::GiveAttributes(doc, doc.AddLine(1000.25, 2000.5, 7000.75, 2600.125, 0, 0), {12, 2, 0, 1, 1});
    journeys::GiveAttributes(doc, doc.AddArc(4000.5, 5000.25, 1200.75, 30, 210, 0, 0), {13, 5, 0, 1, 1});
    journeys::GiveAttributes(doc, doc.AddText("D-1", 6000.5, 4000.25, 0), {13, 3, 0, 1, 1});
  });
  journey.Start(plan);
  ASSERT_NE(journey.view(), nullptr);
  const std::filesystem::path saved = journey.folder() / "plan_r12.dwg";
  QString sheet_title;
  journeys::SaveAsThroughTheMenu(journey, saved, QStringLiteral("DWGﾌｧｲﾙ"), /*write_sheet=*/true, &sheet_title);
  EXPECT_FALSE(sheet_title.isEmpty()) << "no write sheet was shown";
  EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(saved, &bytes)) << "nothing was written";
  EXPECT_EQ(bytes.substr(0, 6), "AC1009");

  const PeerDrawing peer = ReadWithPeer(saved, "libredwg");
  ASSERT_TRUE(peer.read) << peer.error;
  EXPECT_EQ(peer.version, "AC1009");
  bool line = false, arc = false, text = false;
  for (const PeerEntity& e : peer.entities) {
    if (e.block != "*Model_Space") continue;
    if (e.type == "LINE" && std::abs(e.points[0][0] - 1000.25) < 1e-6 && std::abs(e.points[1][1] - 2600.125) < 1e-6)
      line = true;
    if (e.type == "ARC" && std::abs(e.values[0] - 1200.75) < 1e-6) arc = true;
    if (e.type == "TEXT" && e.text == "D-1") text = true;
  }
  EXPECT_TRUE(line && arc && text) << "line " << line << ", arc " << arc << ", text " << text;

  const auto back = ReadDwg(saved);
  ASSERT_TRUE(back);
  // The reader puts "13_DOOR" on layer 13 named DOOR. The long layer went
  // out as "12_" and its name cut to the 31 bytes Release 12 holds, so it
  // comes back as layer 12 without its last letter.
  ASSERT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 1u);
  ASSERT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_ARC).size(), 1u);
  ASSERT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_TEXT).size(), 1u);
  for (int type : {geometry::OBJ_ARC, geometry::OBJ_TEXT}) {
    const geometry::PrimitiveRecord* r = journeys::LivePrimitives(*back, type)[0];
    EXPECT_EQ(r->layer(), 13) << "type " << type;
    EXPECT_EQ(back->layer_table()[r->layer()].name(), "DOOR") << "type " << type;
  }
  const geometry::PrimitiveRecord* line_back = journeys::LivePrimitives(*back, geometry::OBJ_LINE)[0];
  EXPECT_EQ(line_back->layer(), 12);
  EXPECT_EQ(back->layer_table()[line_back->layer()].name(), long_name.substr(0, long_name.size() - 1));
}

}  // namespace
