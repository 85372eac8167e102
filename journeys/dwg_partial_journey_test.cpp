// A DWG plan another program wrote, opened through the real window: the
// file menu's open dialog with the file's path typed, the import sheet's
// OK, then 名前をつけて保存 as a native drawing. The saved file, read by the
// independent reader, holds the plan's lines, arc, circle, text and block
// reference where ezdxf finds them in the plan's DXF twin. The same plan
// with one line damaged opens with everything else, after a message that
// names the line left out.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMessageBox>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"

namespace {

using journeys::IndependentDrawing;
using journeys::Journey;

constexpr char kPlan[] = "libredwg_plan_r14.dwg";
constexpr char kTwin[] = "libredwg_plan_r12.dxf";

std::filesystem::path Sample(const char* name) { return std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + name; }

// One figure of the model space as ezdxf reads the DXF twin (the reader
// that shares no code with the program): its kind, layer, points (a line's
// ends, a centre, an insertion point, a polyline's vertices) and values (a
// radius and angles in degrees; a text's height; a reference's scales and
// turn), a text's string or a reference's block name.
struct TwinFigure {
  std::string type, layer, text;
  std::vector<std::array<double, 2>> points;
  std::vector<double> values;
  bool closed = false;
};

std::vector<TwinFigure> ReadTwinWithEzdxf(const std::filesystem::path& dxf) {
  static const char* const kScript =
      "import sys, json, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "xy = lambda p: [p[0], p[1]]\n"
      "for e in doc.modelspace():\n"
      "    t = e.dxftype(); f = {'type': t, 'layer': e.dxf.layer, 'points': [], 'values': []}\n"
      "    if t == 'LINE': f['points'] = [xy(e.dxf.start), xy(e.dxf.end)]\n"
      "    elif t == 'CIRCLE': f['points'] = [xy(e.dxf.center)]; f['values'] = [e.dxf.radius]\n"
      "    elif t == 'ARC':\n"
      "        f['points'] = [xy(e.dxf.center)]\n"
      "        f['values'] = [e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]\n"
      "    elif t == 'TEXT':\n"
      "        f['points'] = [xy(e.dxf.insert)]; f['values'] = [e.dxf.height]; f['text'] = e.dxf.text\n"
      "    elif t == 'POLYLINE':\n"
      "        f['points'] = [xy(v.dxf.location) for v in e.vertices]; f['closed'] = e.is_closed\n"
      "    elif t == 'INSERT':\n"
      "        f['points'] = [xy(e.dxf.insert)]; f['text'] = e.dxf.name\n"
      "        f['values'] = [e.dxf.xscale, e.dxf.yscale, e.dxf.rotation]\n"
      "    print(json.dumps(f))\n";
  QProcess peer;
  peer.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QString::fromLatin1(kScript), QString::fromStdString(dxf.string())});
  std::vector<TwinFigure> figures;
  if (!peer.waitForFinished(60000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
    peer.kill();
    ADD_FAILURE() << "ezdxf (Debian python3-ezdxf) did not read " << dxf << ": "
                  << QString::fromUtf8(peer.readAllStandardError()).toStdString() << peer.errorString().toStdString();
    return figures;
  }
  for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.isEmpty()) continue;
    TwinFigure f;
    f.type = o.value(QStringLiteral("type")).toString().toStdString();
    f.layer = o.value(QStringLiteral("layer")).toString().toStdString();
    f.text = o.value(QStringLiteral("text")).toString().toStdString();
    f.closed = o.value(QStringLiteral("closed")).toBool();
    for (const QJsonValue& p : o.value(QStringLiteral("points")).toArray())
      f.points.push_back({p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()});
    for (const QJsonValue& v : o.value(QStringLiteral("values")).toArray()) f.values.push_back(v.toDouble());
    figures.push_back(std::move(f));
  }
  return figures;
}

// Whether a saved figure lies on the layer that the file's layer of that
// name became: the file's layer "0" goes to the drawing's last layer, 255,
// each other one to a layer of its name.
bool OnLayer(const IndependentDrawing& saved, int layer, const std::string& file_layer) {
  if (file_layer == "0") return layer == 255;
  const auto it = saved.layer_names.find(layer);
  return it != saved.layer_names.end() && it->second == file_layer;
}

bool Near(double a, double b) { return std::abs(a - b) <= 1e-6; }

// The twin's figures the saved drawing holds, as a user sees them: lines
// between the same ends, the polyline as its sides, the arc and the circle
// with the same centre, radius and angles, the text's string at its
// insertion point and of its height, the reference to the same block at the same point,
// scales and turn, each on the twin's layer. The descriptions of those it
// lacks.
std::vector<std::string> Missing(const IndependentDrawing& saved, const std::vector<TwinFigure>& twin) {
  std::vector<std::string> missing;
  const auto line_on = [&](std::array<double, 2> p, std::array<double, 2> q, const std::string& layer) {
    for (const journeys::SavedLine& l : saved.lines) {
      const bool ends = (Near(l.x1, p[0]) && Near(l.y1, p[1]) && Near(l.x2, q[0]) && Near(l.y2, q[1])) ||
                        (Near(l.x1, q[0]) && Near(l.y1, q[1]) && Near(l.x2, p[0]) && Near(l.y2, p[1]));
      if (ends && OnLayer(saved, l.layer, layer)) return true;
    }
    return false;
  };
  for (const TwinFigure& f : twin) {
    std::string what = f.type + " on " + f.layer;
    for (const auto& p : f.points) what += " (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")";
    for (double v : f.values) what += " " + std::to_string(v);
    if (!f.text.empty()) what += " \"" + f.text + "\"";
    bool found = false;
    if (f.type == "LINE") {
      found = line_on(f.points[0], f.points[1], f.layer);
    } else if (f.type == "POLYLINE") {
      found = f.points.size() > 1;
      for (std::size_t k = 0; k + 1 < f.points.size(); ++k) found = found && line_on(f.points[k], f.points[k + 1], f.layer);
      if (f.closed) found = found && line_on(f.points.back(), f.points.front(), f.layer);
    } else if (f.type == "CIRCLE" || f.type == "ARC") {
      for (const journeys::SavedRound& r : f.type == "CIRCLE" ? saved.circles : saved.arcs) {
        found = Near(r.x, f.points[0][0]) && Near(r.y, f.points[0][1]) && Near(r.r, f.values[0]) &&
                OnLayer(saved, r.layer, f.layer);
        if (f.type == "ARC")
          found = found && journeys::SameAngle(r.start, f.values[1]) && journeys::SameAngle(r.end, f.values[2]);
        if (found) break;
      }
    } else if (f.type == "TEXT") {
      for (const journeys::SavedText& t : saved.texts) {
        found = t.string == f.text && Near(t.x, f.points[0][0]) && Near(t.y, f.points[0][1]) &&
                Near(t.char_height, f.values[0]) &&
                OnLayer(saved, t.layer, f.layer);
        if (found) break;
      }
    } else if (f.type == "INSERT") {
      for (const journeys::SavedReference& r : saved.references) {
        found = r.name == f.text && Near(r.x, f.points[0][0]) && Near(r.y, f.points[0][1]) &&
                Near(r.xscale, f.values[0]) && Near(r.yscale, f.values[1]) && journeys::SameAngle(r.rotate, f.values[2]) &&
                OnLayer(saved, r.layer, f.layer);
        if (found) break;
      }
    } else {
      what += " (a kind the plan was not drawn with)";
    }
    if (!found) missing.push_back(what);
  }
  return missing;
}

// ファイル/開く with the plan's whole path typed into the open dialog's
// name box and Return; `after_load` answers what the load shows before the
// import sheet (none when empty); then the import sheet's OK. The drawing
// opens in a window of its own.
void OpenThroughTheFileMenu(Journey& journey, const std::filesystem::path& file,
                            const std::function<void(QWidget*)>& after_load = {}) {
  journey.AnswerNextDialog([file](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the open dialog open";
  });
  if (after_load) journey.AnswerNextDialog(after_load);
  QString sheet_title;
  journey.AnswerNextDialog([&journey, &sheet_title](QWidget* dialog) {
    sheet_title = dialog->windowTitle();
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog, the load's message or the import sheet did not show; shown: "
                                      << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(sheet_title.contains(QString::fromStdString(file.filename().string()))) << sheet_title.toStdString();
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == file; }))
      << "the plan's window is not the active one: " << journey.DrawingPath();
}

// The program started on a new drawing, with no progress windows between
// the dialogs, and the plan copied into the journey's folder (damaged at
// `flip` when not 0).
std::filesystem::path StartBesidePlan(Journey& journey, std::size_t flip = 0) {
  journey.SetSetting("DWGReadWrite", "bDispProgress", 0);
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(Sample(kPlan), &bytes));
  if (flip) bytes[flip] = static_cast<char>(bytes[flip] ^ 0x10);
  const std::filesystem::path file = journey.folder() / "plan.dwg";
  std::ofstream(file, std::ios::binary) << bytes;
  journey.Start(std::filesystem::path{});
  return file;
}

TEST(DwgPartialJourney, APlanAnotherProgramWroteOpensWholeAndSavesAsItsTwinHoldsIt) {
  Journey journey;
  const std::filesystem::path plan = StartBesidePlan(journey);
  OpenThroughTheFileMenu(journey, plan);
  const IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "PLAN.MPX");
  ASSERT_TRUE(saved.read);
  const std::vector<TwinFigure> twin = ReadTwinWithEzdxf(Sample(kTwin));
  ASSERT_EQ(twin.size(), 7u) << "the twin is the plan of two lines, an arc, a circle, a text, a polyline and a reference";
  const std::vector<std::string> missing = Missing(saved, twin);
  EXPECT_TRUE(missing.empty()) << missing.size() << " of the plan's figures are not in the saved drawing, the first: "
                               << missing.front() << "\nIt holds:\n" << saved.Describe();
  // Nothing more: the two lines and the polyline's four sides.
  EXPECT_EQ(saved.lines.size(), 6u) << saved.Describe();
  EXPECT_EQ(saved.Strings(), std::vector<std::string>({"HELLO"}));
}

TEST(DwgPartialJourney, APlanWithOneLineDamagedOpensWithTheRestAfterAMessageNamingIt) {
  Journey journey;
  // A coordinate of the first line (object 37): its check sum fails.
  const std::filesystem::path plan = StartBesidePlan(journey, 4500 + 12);
  QString told;
  OpenThroughTheFileMenu(journey, plan, [&told](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not a message: " << dialog->windowTitle().toStdString();
    told = box->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr) << "the message has no OK: " << told.toStdString();
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  });
  EXPECT_EQ(told, QStringLiteral("AutoCADドキュメントの一部を読み込めませんでした\n"
                                 "1 object could not be read and was left out: LINE 37"));
  const IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "PLAN.MPX");
  ASSERT_TRUE(saved.read);
  std::vector<TwinFigure> twin = ReadTwinWithEzdxf(Sample(kTwin));
  ASSERT_FALSE(twin.empty());
  // The twin's first figure is that line, from 0,0 to 100,0.
  ASSERT_EQ(twin.front().type, "LINE");
  EXPECT_FALSE(saved.HoldsLine(twin.front().points[0], twin.front().points[1])) << saved.Describe();
  twin.erase(twin.begin());
  const std::vector<std::string> missing = Missing(saved, twin);
  EXPECT_TRUE(missing.empty()) << missing.size() << " of the plan's other figures are not in the saved drawing, the first: "
                               << missing.front() << "\nIt holds:\n" << saved.Describe();
  EXPECT_EQ(saved.lines.size(), 5u) << saved.Describe();
}

}  // namespace
