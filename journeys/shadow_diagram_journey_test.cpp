// The time-shadow diagram through the real window: 補助/時刻日影図 on a
// drawing of one cuboid. キャンセル and Escape leave the drawing as it was,
// a pitch below five minutes is refused with its message while the dialog
// stays, and OK draws one closed outline on the measurement plane for every
// hour from 8 to 16, labelled with its time. The saved drawing, read back
// independently, holds each outline where the sun of that hour casts the
// cuboid's shadow, as the test works it out from the sun's altitude and
// bearing on the winter solstice at the typed latitude. 補助/等時間日影図 on
// the same cuboid draws the lines bounding the ground in shadow for the
// ticked and typed numbers of hours: every point of each line is in shadow
// for that long, as the test counts the minutes from 8 to 16 hours whose
// shadow covers it. 補助/日影チャート gives the hours each typed point lies in
// that shadow. While the time shadows are calculated, another program's
// Quit over a bus of the journey's own is refused: the calculation would
// draw into a drawing the quit had closed. So are its Quit and its pick
// while a chart is calculated without a window. The any date's arrow
// writes conditions that OK takes as they stand, also where the equation
// of time lies a breath below a whole minute.
#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/sunshadow/sun_dialogs.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/drawn_figures.h"
#include "journeys/face_grid.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "journeys/when_window_shows.h"
#include "platform/numbers.h"
#include "ui/dialog_pump.h"

namespace {

namespace sun = analysis::sunshadow;
using Xy = std::array<double, 2>;

// The cuboid (x and y: east and north) standing on z = 0, and the plane
// the outlines are measured on (the dialog's default height).
constexpr double kWest = 20000, kSouth = 20000, kEast = 26000, kNorth = 23000, kTop = 10000;
constexpr double kPlane = 4000;
constexpr double kLatitude = 35.0;
// The winter solstice's declination, as the dialog fills it.
constexpr double kDeclination = -23.45;
// The chart's measurement points: a grid of them on a layer of their own.
constexpr int kChartPointLayer = 8, kChartColumns = 40, kChartRows = 25;

// Runs `steps` once, at the first turn of the events a calculation lets
// run beneath it: a posted check looks again at every turn until then.
class WhenCalculating : public QObject {
 public:
  explicit WhenCalculating(std::function<void()> steps) : steps_(std::move(steps)) { PostCheck(); }
  bool ran() const { return ran_; }

 private:
  void PostCheck() {
    QMetaObject::invokeMethod(this, [this] {
      if (!ui::PumpingEvents()) return PostCheck();
      ran_ = true;
      steps_();
    }, Qt::QueuedConnection);
  }
  std::function<void()> steps_;
  bool ran_ = false;
};

void FillCuboid(document::COrvaneDoc& doc) {
  const Xy c[4] = {{kWest, kSouth}, {kEast, kSouth}, {kEast, kNorth}, {kWest, kNorth}};
  auto face = [&doc](const std::vector<std::array<double, 3>>& corners) {
    std::vector<double> xs, ys, zs;
    for (std::size_t k = 0; k <= corners.size(); ++k) {
      const auto& p = corners[k % corners.size()];
      xs.push_back(p[0]);
      ys.push_back(p[1]);
      zs.push_back(p[2]);
    }
    ASSERT_GE(doc.Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(), 1), 0);
  };
  face({{c[0][0], c[0][1], 0}, {c[3][0], c[3][1], 0}, {c[2][0], c[2][1], 0}, {c[1][0], c[1][1], 0}});
  face({{c[0][0], c[0][1], kTop}, {c[1][0], c[1][1], kTop}, {c[2][0], c[2][1], kTop}, {c[3][0], c[3][1], kTop}});
  for (int k = 0; k < 4; ++k) {
    const Xy& a = c[k];
    const Xy& b = c[(k + 1) % 4];
    face({{a[0], a[1], 0}, {b[0], b[1], 0}, {b[0], b[1], kTop}, {a[0], a[1], kTop}});
  }
}

double Cross(Xy o, Xy a, Xy b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); }

// The convex hull, counter-clockwise, without points on its sides.
std::vector<Xy> Hull(std::vector<Xy> p) {
  std::sort(p.begin(), p.end());
  std::vector<Xy> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 1e-6) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 1e-6) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// The outline of the cuboid's shadow on the plane at true solar time
// `hour`: the sun's altitude a and bearing from the hour angle, declination
// and latitude; a point `rise` above the plane falls rise / tan(a) away from
// its foot, straight away from the sun. Above the plane the cuboid is its
// cross-section swept up to the top, so its shadow is the hull of that
// cross-section and the top's shadow.
std::vector<Xy> ExpectedOutline(double hour, double plane = kPlane) {
  const double k = std::acos(-1.0) / 180;
  const double h = (hour - 12) * 15 * k, d = kDeclination * k, f = kLatitude * k;
  const double sin_altitude = std::sin(f) * std::sin(d) + std::cos(f) * std::cos(d) * std::cos(h);
  const double altitude = std::asin(sin_altitude);
  // Bearing of the sun from the south, positive towards the west.
  const double bearing = std::atan2(std::cos(d) * std::sin(h),
                                    (std::sin(altitude) * std::sin(f) - std::sin(d)) / std::cos(f));
  const double reach = (kTop - plane) / std::tan(altitude);
  // The sun stands to the south-west for a positive bearing: the shadow
  // runs north-east.
  const double dx = reach * std::sin(bearing), dy = reach * std::cos(bearing);
  std::vector<Xy> corners;
  for (Xy c : {Xy{kWest, kSouth}, Xy{kEast, kSouth}, Xy{kEast, kNorth}, Xy{kWest, kNorth}}) {
    corners.push_back(c);
    corners.push_back({c[0] + dx, c[1] + dy});
  }
  return Hull(corners);
}

bool InConvex(const std::vector<Xy>& hull, Xy p) {
  for (std::size_t i = 0; i < hull.size(); ++i)
    if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0) return false;
  return true;
}

// The hours from 8 to 16 that the cuboid's shadow covers the point, counted
// by the minute.
double HoursInShadow(Xy p, const std::vector<std::vector<Xy>>& outlines) {
  int minutes = 0;
  for (const auto& outline : outlines) minutes += InConvex(outline, p) ? 1 : 0;
  return minutes / 60.0;
}

std::vector<std::vector<Xy>> OutlinesOfEveryMinute(double plane = kPlane) {
  std::vector<std::vector<Xy>> outlines;
  for (int m = 0; m < 8 * 60; ++m) outlines.push_back(ExpectedOutline(8 + (m + 0.5) / 60, plane));
  return outlines;
}

std::string Listed(const std::vector<Xy>& points) {
  std::ostringstream out;
  for (const Xy& p : points) out << " (" << p[0] << ", " << p[1] << ")";
  return out.str();
}

// The outline of the saved face as its corners: the closing point and
// points in the middle of a straight side dropped.
std::vector<Xy> CornersOf(const journeys::SavedFace& face) {
  std::vector<Xy> p;
  for (const auto& q : face.points) p.push_back({q[0], q[1]});
  if (p.size() > 1 && std::hypot(p.front()[0] - p.back()[0], p.front()[1] - p.back()[1]) < 1e-6) p.pop_back();
  std::vector<Xy> corners;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Xy& a = p[(i + p.size() - 1) % p.size()];
    const Xy& b = p[(i + 1) % p.size()];
    const double side = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (side > 0 && std::fabs(Cross(a, p[i], b)) / side > 1e-3) corners.push_back(p[i]);
  }
  return corners;
}

bool SameCorners(std::vector<Xy> saved, std::vector<Xy> expected) {
  if (saved.size() != expected.size()) return false;
  std::sort(saved.begin(), saved.end());
  std::sort(expected.begin(), expected.end());
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (std::hypot(saved[i][0] - expected[i][0], saved[i][1] - expected[i][1]) > 1e-3) return false;
  return true;
}

void OpenShadowDialog(journeys::Journey& journey, const QString& item) {
  journey.Menu({QStringLiteral("補助"), item});
  ASSERT_TRUE(journeys::DialogTitled(journey, item)) << journey.ActiveDialogTitle().toStdString();
}

// The program started for another program, which opens the file and
// brings its window forward: its object of the drawing.
void OpenForTheClient(journeys::Journey& journey, journeys::Client& client, const std::filesystem::path& file,
                      QString* drawing) {
  journey.StartForAutomation();
  ASSERT_TRUE(client.connected());
  *drawing = client.Open(journey, file);
  ASSERT_FALSE(drawing->isEmpty());
  ASSERT_EQ(journeys::ErrorOf(client.Call(journey, *drawing, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == file; })) << "the drawing is not in front";
}

// The preview placed by a click at (5000, 38000); the dialog `title` comes
// back and キャンセル ends the command; the drawing saved and read back
// independently: what it holds beyond `before`.
void PlaceAndLeave(journeys::Journey& journey, const QString& title, const journeys::IndependentDrawing& before,
                   journeys::IndependentDrawing* added) {
  journey.Click({5000, 38000});
  ASSERT_TRUE(journeys::DialogTitled(journey, title)) << "the main dialog did not come back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  *added = saved.AddedSince(before);
}

void OpenTimeShadowDialog(journeys::Journey& journey) { OpenShadowDialog(journey, QStringLiteral("時刻日影図")); }

TEST(ShadowDiagramJourney, TimeShadowsOfTheCuboidLieWhereTheSunCastsThem) {
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::StartWith3D(journey, "SUN.MPX", FillCuboid);
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;
  ASSERT_EQ(before.faces.size(), 6u) << before.Describe();

  // キャンセル and Escape close the dialog and end the command, drawing nothing.
  for (const char* way : {"キャンセル", "Escape"}) {
    SCOPED_TRACE(way);
    OpenTimeShadowDialog(journey);
    if (std::string(way) == "Escape") {
      journey.Escape();
    } else {
      journey.ClickDialogButton(QString::fromUtf8(way));
    }
    EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  }

  OpenTimeShadowDialog(journey);
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  journeys::TypeOverControl(journey, sun::kPitch, "4");
  QString told;
  journeys::AnswerMessageBoxWithin(&told);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.WaitUntil([&told] { return !told.isEmpty(); })) << "a pitch of 4 minutes was taken";
  EXPECT_EQ(told, QStringLiteral("計算ピッチは5分以上でお願いします。"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("時刻日影図"))) << "the refusal closed the dialog";

  journeys::TypeOverControl(journey, sun::kPitch, "60");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey, 60000)) << journey.running_command().toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);

  struct Hour {
    double hour;
    const char* label;
  };
  const Hour hours[] = {{8, "8:00"},  {9, "9:00"},  {10, "10:00"}, {11, "11:00"}, {12, "12:00"},
                        {13, "13:00"}, {14, "14:00"}, {15, "15:00"}, {16, "16:00"}};
  std::vector<std::string> labels;
  for (const Hour& h : hours) labels.push_back(h.label);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(added.Strings(), labels) << added.Describe();

  ASSERT_EQ(added.faces.size(), std::size(hours)) << added.Describe();
  std::vector<bool> used(added.faces.size(), false);
  for (const Hour& h : hours) {
    SCOPED_TRACE(h.label);
    const std::vector<Xy> expected = ExpectedOutline(h.hour);
    bool found = false;
    for (std::size_t i = 0; i < added.faces.size() && !found; ++i) {
      const journeys::SavedFace& face = added.faces[i];
      if (used[i] || !face.closed || !SameCorners(CornersOf(face), expected)) continue;
      found = used[i] = true;
      for (const auto& p : face.points) EXPECT_NEAR(p[2], kPlane, 1e-6) << "an outline off the measurement plane";
      // The label stands at the outline's northernmost corner (the first
      // of two at one height).
      auto north = face.points.begin();
      for (auto p = face.points.begin(); p != face.points.end(); ++p)
        if ((*p)[1] > (*north)[1] + 1e-5) north = p;
      const auto text = std::find_if(added.texts.begin(), added.texts.end(),
                                     [&h](const journeys::SavedText& t) { return t.string == h.label; });
      ASSERT_NE(text, added.texts.end());
      EXPECT_NEAR(text->x, (*north)[0], 1e-3);
      EXPECT_NEAR(text->y, (*north)[1], 1e-3);
    }
    EXPECT_TRUE(found) << "no outline with the corners" << Listed(expected) << "\n" << added.Describe();
  }
}

// The calculation of equal-time lines runs beside the events with its
// progress window shown, and draws the lines into the drawing once it has
// ended. A client saves the drawing meanwhile (OK stored the conditions in
// it), so no unsaved change holds the program, and quits: the Quit is
// refused, the program stays, and the lines of each duration are drawn and
// saved as without the calls.
TEST(ShadowDiagramJourney, QuitWhileTheShadowsAreCalculatedIsRefusedAndTheLinesAreDrawn) {
  journeys::PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::Client client(bus, QStringLiteral("shadow-client"));
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path file = journey.WriteDrawing("SUN.MPX", FillCuboid);
  QString drawing;
  ASSERT_NO_FATAL_FAILURE(OpenForTheClient(journey, client, file, &drawing));
  const journeys::IndependentDrawing before = journeys::ReadIndependently(file);
  ASSERT_TRUE(before.read) << before.error;

  OpenShadowDialog(journey, QStringLiteral("等時間日影図"));
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  journeys::ClickControl(journey, sun::kFirstHours + 2);  // 2 hours
  journeys::ClickControl(journey, sun::kFirstHours + 5);  // 4 hours
  QString saved_by_client = QStringLiteral("not called"), refused;
  bool calculating_throughout = false;
  journeys::WhenWindowShows during_calculation(
      [](const QWidget* w) { return w->windowTitle() == QStringLiteral("等時間日影 : ただいま計算中 ..."); },
      [&](QWidget* progress) {
        saved_by_client = journeys::ErrorOf(client.Call(journey, drawing, QStringLiteral("Save")));
        refused = journeys::ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Quit")));
        calculating_throughout = progress->isVisible();
      });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey, 60000)) << journey.running_command().toStdString();
  ASSERT_TRUE(during_calculation.ran()) << "the progress window did not show";
  EXPECT_TRUE(calculating_throughout) << "the calculation ended under the calls";
  EXPECT_EQ(saved_by_client, QString()) << "Save while the shadows are calculated";
  EXPECT_TRUE(refused.contains(QStringLiteral("busy"))) << "Quit: " << refused.toStdString();
  ASSERT_TRUE(journey.frame().isVisible()) << "the main window went";
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  EXPECT_EQ(added.Strings(), (std::vector<std::string>{"2", "4"})) << added.Describe();
  ASSERT_EQ(added.faces.size(), 2u) << added.Describe();
  for (const journeys::SavedFace& face : added.faces) EXPECT_TRUE(face.closed) << added.Describe();
}

TEST(ShadowDiagramJourney, EqualTimeLinesBoundTheGroundInShadowThatLong) {
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::StartWith3D(journey, "SUN.MPX", FillCuboid);
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;
  const QString item = QStringLiteral("等時間日影図");

  OpenShadowDialog(journey, item);
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  OpenShadowDialog(journey, item);
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  journeys::ClickControl(journey, sun::kFirstHours + 2);  // 2 hours
  journeys::ClickControl(journey, sun::kFirstHours + 5);  // 4 hours
  // More hours than the day from 8 to 16 holds are refused.
  journeys::TypeOverControl(journey, sun::kValueText, "2.5,13");
  QString told;
  journeys::AnswerMessageBoxWithin(&told);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journey.WaitUntil([&told] { return !told.isEmpty(); })) << "13 hours were taken";
  EXPECT_EQ(told, QStringLiteral("計算時間は8時間以内の正の数でお願いします。"));
  ASSERT_TRUE(journeys::DialogTitled(journey, item)) << "the refusal closed the dialog";
  journeys::TypeOverControl(journey, sun::kValueText, "3");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey, 60000)) << journey.running_command().toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  EXPECT_EQ(added.Strings(), (std::vector<std::string>{"2", "3", "4"})) << added.Describe();

  const auto outlines = OutlinesOfEveryMinute();
  // The lines follow a grid of the shadowed area: each corner lies within
  // a cell (some 400 units here) of the ground shadowed exactly that long.
  constexpr double kCell = 400;
  std::map<int, int> lines_of;
  for (const journeys::SavedFace& face : added.faces) {
    const auto label = std::min_element(added.texts.begin(), added.texts.end(), [&](const auto& a, const auto& b) {
      auto d = [&](const journeys::SavedText& t) {
        double best = 1e300;
        for (const auto& q : face.points) best = std::min(best, std::hypot(q[0] - t.x, q[1] - t.y));
        return best;
      };
      return d(a) < d(b);
    });
    ASSERT_NE(label, added.texts.end());
    const double hours = platform::ParseDouble(label->string);
    SCOPED_TRACE(label->string + " hours");
    ++lines_of[static_cast<int>(hours * 2)];
    EXPECT_TRUE(face.closed);
    int off = 0;
    for (const auto& q : face.points) {
      EXPECT_NEAR(q[2], kPlane, 1e-6);
      double least = 1e300, most = -1e300;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const double h = HoursInShadow({q[0] + dx * kCell, q[1] + dy * kCell}, outlines);
          least = std::min(least, h);
          most = std::max(most, h);
        }
      if (!(least <= hours + 0.05 && most >= hours - 0.05)) {
        if (off++ < 3) ADD_FAILURE() << "(" << q[0] << ", " << q[1] << ") is shadowed " << HoursInShadow({q[0], q[1]}, outlines) << " hours";
      }
    }
    EXPECT_EQ(off, 0) << "of " << face.points.size() << " corners";
  }
  EXPECT_EQ(lines_of, (std::map<int, int>{{4, 1}, {6, 1}, {8, 1}})) << "one line of each duration\n" << added.Describe();
}

// "日影時間     03:12:00" as hours.
double HoursOfLine(const QString& line) {
  const QStringList hms = line.section(QStringLiteral("時間"), 1).trimmed().split(QLatin1Char(':'));
  if (hms.size() != 3) return -1;
  return hms[0].toInt() + hms[1].toInt() / 60.0 + hms[2].toInt() / 3600.0;
}

// The shadow and sunlight times, in hours, the result dialog's list shows
// for each point.
void ReadChartTimes(journeys::Journey& journey, std::vector<double>* shadow, std::vector<double>* sunlight) {
  QWidget* control = journeys::DialogControl(journey, 2036);
  ASSERT_NE(control, nullptr);
  auto* list = qobject_cast<QListWidget*>(control);
  if (!list) list = control->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < list->count(); ++i) {
    const QString line = list->item(i)->text();
    if (line.contains(QStringLiteral("日影時間帯"))) continue;
    if (line.contains(QStringLiteral("日影時間"))) shadow->push_back(HoursOfLine(line));
    if (line.contains(QStringLiteral("日照時間"))) sunlight->push_back(HoursOfLine(line));
  }
}

// 補助/日影チャート with points picked by typing: the result dialog lists each
// point's shadow time and sunlight time, as long as the test counts the
// cuboid's shadow on it by the minute; キャンセル there ends the command and
// draws nothing.
TEST(ShadowDiagramJourney, ChartPointsAreShadowedAsLongAsTheSunGives) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("Shadow", "MeasurePoint", 0u);
  journeys::StartWith3D(journey, "SUN.MPX", FillCuboid);
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;
  const QString item = QStringLiteral("日影チャート");

  OpenShadowDialog(journey, item);
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("測定点"))) << journey.prompt().toStdString();
  // North of the cuboid, north-west of it, and east of it in the sun.
  const std::vector<Xy> points = {{23000, 27000}, {14000, 30000}, {40000, 21000}};
  for (const Xy& p : points) {
    journey.TypeLine(QStringLiteral("*%1,%2").arg(p[0]).arg(p[1]));
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt().contains(QStringLiteral("日影")); }))
        << "the prompt shows no shadow time: " << journey.prompt().toStdString();
  }
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(journeys::DialogTitled(journey, item)) << journey.ActiveDialogTitle().toStdString();
  std::vector<double> shadow, sunlight;
  ASSERT_NO_FATAL_FAILURE(ReadChartTimes(journey, &shadow, &sunlight));
  ASSERT_EQ(shadow.size(), points.size()) << "one shadow time a point";
  ASSERT_EQ(sunlight.size(), points.size());
  const auto outlines = OutlinesOfEveryMinute(0);
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    const double expected = HoursInShadow(points[k], outlines);
    // Counted by the minute here; the program may count finer.
    EXPECT_NEAR(shadow[k], expected, 2.0 / 60);
    EXPECT_NEAR(shadow[k] + sunlight[k], 8, 2.0 / 3600);
  }
  EXPECT_GT(shadow[0], 1) << "the point north of the cuboid lies in its shadow for hours";
  EXPECT_EQ(shadow[2], 0) << "the point east of the cuboid is never in its shadow";

  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  EXPECT_TRUE(added.texts.empty() && added.lines.empty() && added.faces.empty() && added.lines3d.empty())
      << "キャンセル drew a chart\n" << added.Describe();
}

}  // namespace

namespace {

// The clock "03:12:00" at the end of a result line.
QString ClockOfLine(const QString& line) { return line.section(QStringLiteral("時間"), 1).trimmed(); }

// 補助/日影チャート with three typed points, then OK in the result dialog: the
// chart follows the cursor and a click puts it into the drawing there. The
// saved drawing, read back independently, holds one block a point, top to
// bottom in the order typed, the blocks one height apart: the title naming
// the point starts at the clicked x, and the line below it gives the shadow
// time the result dialog showed, its label and value to the right of the
// title. The frame the preview showed is not kept. The main dialog comes
// back and キャンセル ends the command.
TEST(ShadowDiagramJourney, AChartPlacedByAClickLiesInTheDrawingThere) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("Shadow", "MeasurePoint", 0u);
  journey.SetSetting("General", "SnapMode", 0u);
  journeys::StartWith3D(journey, "SUNCHART.MPX", FillCuboid);
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;
  const QString item = QStringLiteral("日影チャート");

  OpenShadowDialog(journey, item);
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("測定点"))) << journey.prompt().toStdString();
  const std::vector<Xy> points = {{23000, 27000}, {14000, 30000}, {40000, 21000}};
  for (const Xy& p : points) {
    journey.TypeLine(QStringLiteral("*%1,%2").arg(p[0]).arg(p[1]));
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt().contains(QStringLiteral("日影")); }))
        << "the prompt shows no shadow time: " << journey.prompt().toStdString();
  }
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(journeys::DialogTitled(journey, item)) << journey.ActiveDialogTitle().toStdString();
  QWidget* control = journeys::DialogControl(journey, 2036);
  ASSERT_NE(control, nullptr);
  auto* list = qobject_cast<QListWidget*>(control);
  if (!list) list = control->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> shown_times;
  for (int i = 0; i < list->count(); ++i) {
    const QString line = list->item(i)->text();
    if (line.contains(QStringLiteral("日影時間帯"))) continue;
    if (line.contains(QStringLiteral("日影時間"))) shown_times.push_back(ClockOfLine(line).toStdString());
  }
  ASSERT_EQ(shown_times.size(), points.size()) << "one shadow time a point";

  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, item)) << journey.prompt().toStdString();
  journeys::IndependentDrawing added;
  ASSERT_NO_FATAL_FAILURE(PlaceAndLeave(journey, item, before, &added));
  const Xy corner = journeys::LandedAt(5000, 38000);
  std::vector<const journeys::SavedText*> titles(points.size(), nullptr), labels, values;
  for (const journeys::SavedText& t : added.texts) {
    for (std::size_t k = 0; k < points.size(); ++k) {
      std::ostringstream named;
      named.setf(std::ios::fixed);
      named.precision(6);
      named << "(" << points[k][0] << ", " << points[k][1] << ", ";
      if (t.string.find(named.str()) != std::string::npos) titles[k] = &t;
    }
    if (t.string == "日影時間") labels.push_back(&t);
    if (t.string.size() == 8 && t.string[2] == ':' && t.string[5] == ':') values.push_back(&t);
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(titles[k], nullptr) << "no title names the point\n" << added.Describe();
    EXPECT_NEAR(titles[k]->x, corner[0], 1e-6) << "the chart does not start at the click";
    if (k > 0) EXPECT_LT(titles[k]->y, titles[k - 1]->y) << "the blocks are not in the order typed";
    if (k > 1) EXPECT_NEAR(titles[k - 1]->y - titles[k]->y, titles[k - 2]->y - titles[k - 1]->y, 1e-6);
    // The shadow line is the first below the title: the label and value
    // on it, the highest such line below the title.
    const journeys::SavedText* label = nullptr;
    for (const journeys::SavedText* l : labels)
      if (l->y < titles[k]->y && (!label || l->y > label->y)) label = l;
    ASSERT_NE(label, nullptr) << added.Describe();
    EXPECT_GT(label->x, corner[0]);
    const journeys::SavedText* value = nullptr;
    for (const journeys::SavedText* v : values)
      if (std::abs(v->y - label->y) < 1e-6) value = v;
    ASSERT_NE(value, nullptr) << "no time beside the label\n" << added.Describe();
    EXPECT_EQ(value->string, shown_times[k]);
    // One digit of point numbers: the label stands two pitches in, the
    // value six further.
    EXPECT_NEAR((value->x - label->x) / (label->x - corner[0]), 3, 1e-6) << added.Describe();
    if (k == 1) {
      // The chart's top is the blocks' height less two line steps above
      // the click, and the first title a line below the top.
      const double block = titles[0]->y - titles[1]->y, line_step = titles[1]->y - label->y;
      EXPECT_NEAR(titles[0]->y - corner[1], 3 * block - 2 * line_step, 1e-6) << added.Describe();
    }
  }
  // The preview's frame (its rules along the top and the bottom and its
  // left upright start at the click's x) is not kept; the chart's own
  // lines start at the labels.
  for (const auto& l : added.lines)
    EXPECT_FALSE(std::abs(std::min(l.x1, l.x2) - corner[0]) < 1e-6)
        << "the preview's frame was added\n" << added.Describe();
}

// 169 flat faces at heights up to 1,255 on layer 2, and a grid of 1,000
// measurement points on their own layer.
void FillChartScene(document::COrvaneDoc& doc) {
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = 2;
  a.color = 5;
  journeys::AddFaceGrid(doc, 13);
  a.layer = kChartPointLayer;
  for (int i = 0; i < kChartColumns; ++i)
    for (int j = 0; j < kChartRows; ++j) doc.AddPoint(7000.25 + i * 30.5, 15000.75 + j * 50.25, 0, 0);
  a.layer = 3;
}

// The chart of points read from their layer, among fewer buildings than
// make it show a progress window, is calculated beside the events with no
// window at all. A client's Quit then was answered as done while the
// program stayed, and its ask for a point waited inside the calculation,
// which could not end before someone answered. Both are refused as under
// the progress window; the client's save goes through, and the result
// dialog lists every point's times, which キャンセル throws away.
TEST(ShadowDiagramJourney, QuitAndPickWhileAChartIsCalculatedWithoutAWindowAreRefused) {
  journeys::PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  journeys::Journey journey(std::chrono::seconds(150));
  journeys::Client client(bus, QStringLiteral("chart-client"));
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Shadow", "MeasurePoint", 1u);
  journey.SetSetting("Shadow", "PointLayer", static_cast<unsigned>(kChartPointLayer));
  const std::filesystem::path file = journey.WriteDrawing("CHART.MPX", FillChartScene);
  const journeys::IndependentDrawing before = journeys::ReadIndependently(file);
  ASSERT_TRUE(before.read) << before.error;
  QString drawing;
  ASSERT_NO_FATAL_FAILURE(OpenForTheClient(journey, client, file, &drawing));

  const QString item = QStringLiteral("日影チャート");
  OpenShadowDialog(journey, item);
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  QString saved_by_client = QStringLiteral("not called"), quit_refused, pick_refused;
  bool window_shown = true;
  WhenCalculating during_calculation([&] {
    window_shown = QApplication::activeModalWidget() != nullptr || !journey.frame().isEnabled();
    saved_by_client = journeys::ErrorOf(client.Call(journey, drawing, QStringLiteral("Save")));
    quit_refused = journeys::ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Quit")));
    pick_refused = journeys::ErrorOf(client.Call(journey, drawing, QStringLiteral("GCIN"), {7100.5, 15100.25}));
  });
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogTitled(journey, item, 120000)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(during_calculation.ran()) << "the calculation let no events run";
  EXPECT_FALSE(window_shown) << "the chart was calculated under a window";
  EXPECT_EQ(saved_by_client, QString()) << "Save while the chart is calculated";
  EXPECT_TRUE(quit_refused.contains(QStringLiteral("busy"))) << "Quit: " << quit_refused.toStdString();
  EXPECT_TRUE(pick_refused.contains(QStringLiteral("busy"))) << "GCIN: " << pick_refused.toStdString();
  EXPECT_TRUE(journey.frame().isVisible()) << "the main window went";
  EXPECT_NE(journey.prompt(), QStringLiteral("点を指示")) << "a pick is still asked for";
  std::vector<double> shadow, sunlight;
  ASSERT_NO_FATAL_FAILURE(ReadChartTimes(journey, &shadow, &sunlight));
  ASSERT_EQ(shadow.size(), static_cast<std::size_t>(kChartColumns * kChartRows)) << "a shadow time a point";
  ASSERT_EQ(sunlight.size(), shadow.size());
  for (std::size_t k = 0; k < shadow.size(); ++k) EXPECT_NEAR(shadow[k] + sunlight[k], 8, 2.0 / 3600) << "point " << k;

  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  EXPECT_TRUE(added.texts.empty() && added.lines.empty() && added.faces.empty() && added.lines3d.empty())
      << "キャンセル drew a chart\n" << added.Describe();
}

// 倍率表 of the time-shadow dialog, after a latitude of its own was typed
// there (43.0667, away from the default) and the hours from 9 to 15, with
// a declination typed (11.0) or the one the summer solstice gives (夏至
// chosen as the day: 23.45): the sheet placed by a click holds, for each
// hour, the sun's azimuth and the shadow's magnification as the test works
// them out by hand (sin(altitude) = sin(lat) sin(dec) + cos(lat) cos(dec)
// cos(H), the azimuth from the south towards the west, the magnification
// 1 / tan(altitude)), rounded up to three decimals as the sheet comes.
TEST(ShadowDiagramJourney, TheSheetOfAzimuthsAndMagnificationsFollowsTheLatitudeAndTheDay) {
  struct Row {
    const char* name;
    std::function<void(journeys::Journey&)> day;
    std::vector<std::string> hours;  // time, azimuth, magnification of each hour
  };
  const Row rows[] = {
      {"a typed declination", [](journeys::Journey& journey) { journeys::TypeOverControl(journey, sun::kDeclination, "11.0"); },
       {" 9:00", "- 64.264°", " 1.209", "10:00", "- 48.053°", " 0.879", "11:00", "- 26.567°", " 0.691",
        "12:00", "   0.000°", " 0.627", "13:00", "  26.568°", " 0.691", "14:00", "  48.054°", " 0.879",
        "15:00", "  64.265°", " 1.209"}},
      {"the summer solstice",
       [](journeys::Journey& journey) {
         journeys::ChooseWithKeys(journeys::DialogControl(journey, sun::kDayKind), QStringLiteral("夏至"));
       },
       {" 9:00", "- 76.792°", " 0.894", "10:00", "- 61.236°", " 0.615", "11:00", "- 37.062°", " 0.429",
        "12:00", "   0.000°", " 0.357", "13:00", "  37.063°", " 0.429", "14:00", "  61.237°", " 0.615",
        "15:00", "  76.793°", " 0.894"}},
  };
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::StartWith3D(journey, "SUNSHEET.MPX");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journey.Save();
    const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(before.read) << before.error;
    OpenTimeShadowDialog(journey);
    journeys::TypeOverControl(journey, sun::kLatitude, "43.0667");
    ASSERT_NO_FATAL_FAILURE(row.day(journey));
    journeys::TypeOverControl(journey, sun::kStartHour, "9");
    journeys::TypeOverControl(journey, sun::kEndHour, "15");
    journeys::TypeOverControl(journey, sun::kPitch, "60");
    journey.ClickDialogButton(QStringLiteral("倍率表"));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("方位角・倍率一覧シート")))
        << "倍率表 opened " << journey.ActiveDialogTitle().toStdString();
    journey.ClickDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("方位角・倍率一覧シート"))) << journey.prompt().toStdString();
    journeys::IndependentDrawing added;
    ASSERT_NO_FATAL_FAILURE(PlaceAndLeave(journey, QStringLiteral("時刻日影図"), before, &added));
    std::vector<std::string> expected = row.hours;
    for (const char* header : {"時刻", "太陽方位角", "影の倍率"}) expected.push_back(header);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(added.Strings(), expected) << added.Describe();
  }
}

// 任意日 2026/12/11 and the arrow: its equation of time, 6.9998 minutes,
// is written as whole minutes, and OK takes the conditions the arrow wrote
// without a message: the outlines of every hour are drawn, the cuboid
// stays as it was.
TEST(ShadowDiagramJourney, TheConditionsAnAnyDatesArrowWritesAreTakenByOk) {
  journeys::Journey journey(std::chrono::seconds(120));
  journeys::StartWith3D(journey, "SUNDATE.MPX", FillCuboid);
  journey.Save();
  const journeys::IndependentDrawing before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(before.read) << before.error;
  ASSERT_EQ(before.faces.size(), 6u) << before.Describe();

  OpenTimeShadowDialog(journey);
  journeys::TypeOverControl(journey, sun::kLatitude, "35");
  journeys::ChooseWithKeys(journeys::DialogControl(journey, sun::kDayKind), QStringLiteral("任意日"));
  journeys::TypeOverControl(journey, sun::kAnyDate, "2026/12/11");
  journey.ClickDialogButton(QStringLiteral("↓"));
  auto* equation = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, sun::kEquation));
  auto* declination = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, sun::kDeclination));
  ASSERT_NE(equation, nullptr);
  ASSERT_NE(declination, nullptr);
  EXPECT_EQ(equation->text(), QStringLiteral("7/0.0"));
  EXPECT_EQ(declination->text(), QStringLiteral("-22/58/31"));
  journeys::TypeOverControl(journey, sun::kPitch, "60");
  // The watcher outlives this test when no box comes.
  static QString told;
  told.clear();
  journeys::AnswerMessageBoxWithin(&told);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::CommandEnds(journey, 60000))
      << "OK refused the arrow's conditions: " << told.toStdString();
  EXPECT_TRUE(told.isEmpty()) << told.toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const journeys::IndependentDrawing added = saved.AddedSince(before);
  EXPECT_EQ(added.faces.size(), 9u) << added.Describe();
  std::vector<std::string> labels = {"8:00", "9:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00"};
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(added.Strings(), labels) << added.Describe();
  EXPECT_EQ(saved.faces.size(), before.faces.size() + added.faces.size()) << "a face of the cuboid changed";
}

}  // namespace
