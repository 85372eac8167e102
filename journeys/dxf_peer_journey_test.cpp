// DXF drawings of another program opened through the real window and saved
// as the program's own flat file: the saved texts, read back by the
// independent reader, stand at the angle, height and place ezdxf reads in
// the DXF file (multi-line texts of the latest version turn by their own x
// direction; angular dimensions write their measure at the file's text
// height by their arc); the kinds the drawing cannot take are named with
// their counts. A Jw_cad drawing, which the program does not read, is
// refused by name.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;

// The project's folder (the data folder, journeys/tests/data, need not
// exist), and the drawings from outside beside it.
const std::filesystem::path kRoot = std::filesystem::path(ORV_TEST_DATA_DIR).parent_path().parent_path().parent_path();
const std::filesystem::path kSamples = kRoot.parent_path() / "shared" / "dxf" / "samples";

// What ezdxf reads of the file (exchange/tests/data/peer_reading.py): the
// multi-line texts and the angular dimensions, as the import converts them.
struct PeerMText {
  double angle, height, x, y;
};
struct PeerAngular {
  double value, height, vx, vy, radius, start;
};
struct Peer {
  bool read = false;
  std::vector<PeerMText> mtexts;
  std::vector<PeerAngular> angulars;
};

Peer ReadWithEzdxf(const std::filesystem::path& dxf) {
  Peer peer;
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"),
                {QString::fromStdString((kRoot / "exchange" / "tests" / "data" / "peer_reading.py").string()),
                 QString::fromStdString(dxf.string())});
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    ADD_FAILURE() << "ezdxf (Debian python3-ezdxf) did not read " << dxf << ": "
                  << QString::fromUtf8(process.readAllStandardError()).toStdString();
    return peer;
  }
  std::istringstream out(process.readAllStandardOutput().toStdString());
  std::string line;
  while (std::getline(out, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "MTEXT") {
      PeerMText m{};
      fields >> m.angle >> m.height >> m.x >> m.y;
      peer.mtexts.push_back(m);
    } else if (kind == "ANGULAR") {
      PeerAngular a{};
      fields >> a.value >> a.height >> a.vx >> a.vy >> a.radius >> a.start;
      peer.angulars.push_back(a);
    }
  }
  peer.read = true;
  return peer;
}

// Opens the DXF file at the start through its import sheet, taken as it
// stands; the message a person is given after the reading, if any, is kept
// in `told` and answered.
void OpenThroughTheWindow(Journey& journey, const std::filesystem::path& dxf, QString* told) {
  std::function<void(QWidget*)> sheet = [&journey, &sheet](QWidget* dialog) {
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == QStringLiteral("OK")) ok = button;
    if (!ok) return journey.AnswerNextDialog(sheet);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  };
  journey.AnswerNextDialog(sheet);
  journeys::AnswerMessageBoxWithin(told);
  journey.Start(dxf);
  ASSERT_TRUE(journey.answers_used()) << "the import sheet did not show";
}

// The saved text standing at the point (within 1e-6), or null.
const journeys::SavedText* TextAt(const journeys::IndependentDrawing& saved, double x, double y) {
  for (const journeys::SavedText& t : saved.texts)
    if (std::abs(t.x - x) <= 1e-6 && std::abs(t.y - y) <= 1e-6) return &t;
  return nullptr;
}

// Every multi-line text of the file is saved at its insertion point with
// the file's height, turned as ezdxf turns it.
void ExpectMTextsAsEzdxfReadsThem(const Peer& peer, const journeys::IndependentDrawing& saved) {
  ASSERT_FALSE(peer.mtexts.empty());
  for (const PeerMText& want : peer.mtexts) {
    SCOPED_TRACE(testing::Message() << "MTEXT at " << want.x << ", " << want.y);
    const journeys::SavedText* got = TextAt(saved, want.x, want.y);
    ASSERT_NE(got, nullptr) << saved.Describe();
    EXPECT_TRUE(journeys::SameAngle(got->angle, want.angle)) << got->angle << " for " << want.angle;
    EXPECT_NEAR(got->char_height, want.height, 1e-9);
  }
}

TEST(DxfPeerJourney, MultiLineTextsOfTheLatestVersionTurnByTheirOwnDirection) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path dxf = journey.folder() / "COLORS.DXF";
  std::filesystem::copy_file(kSamples / "colors.dxf", dxf);
  const Peer peer = ReadWithEzdxf(dxf);
  ASSERT_TRUE(peer.read);
  QString told;
  OpenThroughTheWindow(journey, dxf, &told);
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "COLORS.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectMTextsAsEzdxfReadsThem(peer, saved);
  EXPECT_TRUE(told.isEmpty()) << told.toStdString();
}

TEST(DxfPeerJourney, AngularDimensionsWriteTheirMeasureAtTheFilesHeightByTheArc) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path dxf = journey.folder() / "UNCOMMON.DXF";
  std::filesystem::copy_file(kSamples / "uncommon.dxf", dxf);
  const Peer peer = ReadWithEzdxf(dxf);
  ASSERT_TRUE(peer.read);
  QString told;
  OpenThroughTheWindow(journey, dxf, &told);
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "UNCOMMON.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectMTextsAsEzdxfReadsThem(peer, saved);

  // The three angular dimensions: their measures, whole degrees, at the
  // height the file gives, by their arcs and within the angle measured.
  ASSERT_EQ(peer.angulars.size(), 3u);
  for (const PeerAngular& want : peer.angulars) {
    const std::string shown = std::to_string(static_cast<int>(std::lround(want.value)));
    SCOPED_TRACE("the dimension showing " + shown);
    const journeys::SavedText* got = nullptr;
    for (const journeys::SavedText& t : saved.texts)
      if (t.string == shown) got = &t;
    ASSERT_NE(got, nullptr) << saved.Describe();
    EXPECT_NEAR(got->char_height, want.height, 1e-9);
    EXPECT_NEAR(std::hypot(got->x - want.vx, got->y - want.vy), want.radius, want.radius * 0.5 + want.height * 3)
        << got->x << ", " << got->y;
    double seen = std::atan2(got->y - want.vy, got->x - want.vx) * 180 / 3.141592653589793 - want.start;
    seen = std::fmod(std::fmod(seen, 360) + 360, 360);
    EXPECT_LE(seen, want.value) << got->x << ", " << got->y;
  }

  // The kinds the drawing has no figure for were named with their counts
  // when the file was read.
  EXPECT_TRUE(journey.WaitUntil([&] { return !told.isEmpty(); })) << "no word of the kinds left out";
  for (const char* kind : {"RAY 3", "XLINE 2", "3DSOLID 1", "MULTILEADER 2", "MESH 1"})
    EXPECT_TRUE(told.contains(QString::fromUtf8(kind))) << kind << " not in: " << told.toStdString();
}

TEST(DxfPeerJourney, AJwCadDrawingIsRefusedByNameAndTheOpenDrawingStays) {
  Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path jww = journey.folder() / "SITE.jww";
  {
    std::ofstream out(jww, std::ios::binary);
    out << "JwwData." << std::string(64, '\0');
  }
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 0, 0, 100, 0);
    doc.AddPrimitive(1, &line);
  }));
  QString told;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::AnswerMessageBoxWithin(&told);
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(jww.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
  ASSERT_TRUE(journey.WaitUntil([&] { return !told.isEmpty(); })) << "the refusal gave no message";
  EXPECT_TRUE(told.contains(QString::fromStdString(jww.string()))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("JWW"))) << told.toStdString();
  // The drawing that was open stays the active one, whole.
  EXPECT_EQ(journey.DrawingPath(), journey.folder() / "PLAN.MPX");
  EXPECT_TRUE(journey.ShowsFigureAt({50, 0}, 3));
}

}  // namespace
