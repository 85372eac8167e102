/*
 * Runs a Python reader on a saved drawing and turns the JSON it prints into plain structs that
 * tests can query. RunIndependentScript starts the process and reports trouble through an error
 * string; ReadIndependently then copies the JSON field by field and sets `read`, which callers
 * check before they use the lists. AddedSince compares two such drawings by the text keys that
 * KeyOf builds, whereas the Holds methods compare within a tolerance. Boxes merges the 3D figures
 * by their outermost package, and HoldsBox, ExpectBoxes and Describe build on it. PedanticProblems
 * stands apart: it runs a check of its own and reads the exit code itself.
 */
#include "journeys/independent_drawing.h"
#include "journeys/independent_script.h"
#include "journeys/journey_harness.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

namespace journeys {

namespace {

// A missing attribute reads as 0, but a missing package as -1: package numbers are indexes into
// the list of packages, where 0 is the first one.
void ReadAttributes(const QJsonObject& o, SavedAttributes* a) {
  a->layer = o.value(QStringLiteral("layer")).toInt();
  a->color = o.value(QStringLiteral("color")).toInt();
  a->ltype = o.value(QStringLiteral("ltype")).toInt();
  a->width = o.value(QStringLiteral("width")).toInt();
  a->link = o.value(QStringLiteral("link")).toInt();
  a->package = o.value(QStringLiteral("package")).toInt(-1);
}

// A missing value, or one that is not a number, reads as 0, so it cannot be told from a stored
// zero.
double Number(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toDouble(); }

// A missing list reads as an empty one, so the loops over it simply do not run.
QJsonArray List(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toArray(); }

// Each axis is compared on its own, limit included. With a tolerance of 1 a point off by 0.9 in
// both x and y is near, though it lies about 1.27 away.
bool Near(std::array<double, 2> a, double x, double y, double tolerance) {
  return std::abs(a[0] - x) <= tolerance && std::abs(a[1] - y) <= tolerance;
}

// Every value of a figure, at full precision: two figures of one key are
// the same figure. (Not the number of its package: a save that moves a
// package among the records renumbers the packages after it, and their
// members are the figures they were.)
std::string Key(const SavedAttributes& a, std::initializer_list<double> values, const std::string& more = {}) {
  std::ostringstream key;
  // 17 significant digits tell any two different doubles apart, so a coordinate that moved by its
  // last bit gives another key. There is no tolerance here.
  key.precision(17);
  // The package enters only as 1 or 0, in one or not: a member that goes from package 3 to package
  // 4 keeps its key, a figure taken out of its package does not.
  key << a.layer << ' ' << a.color << ' ' << a.ltype << ' ' << a.width << ' ' << (a.package >= 0);
  for (double v : values) key << ' ' << v;
  key << ' ' << more;
  return key.str();
}

std::string KeyOf(const SavedPoint& p) { return Key(p, {p.x, p.y, p.h}); }
std::string KeyOf(const SavedLine& l) { return Key(l, {l.x1, l.y1, l.x2, l.y2, l.h, l.t}); }
std::string KeyOf(const SavedRound& c) {
  return Key(c, {c.x, c.y, c.r, c.start, c.end, c.h, c.t, static_cast<double>(c.fill)});
}
// The leading 1 or 0 keeps an elliptic arc apart from a full ellipse with the same numbers.
std::string KeyOf(const SavedEllipse& e) {
  return Key(e, {e.arc ? 1.0 : 0.0, e.x, e.y, e.xr, e.yr, e.rotate, e.start, e.end, e.h, e.t});
}
// The string goes last, after all the numbers: it may hold blanks and digits of its own, which
// must not run into the fields before it.
std::string KeyOf(const SavedText& t) {
  return Key(t, {t.numeric ? 1.0 : 0.0, t.x, t.y, t.h, t.char_width, t.char_height, t.spacing, t.angle,
                 static_cast<double>(t.origin), t.box ? 1.0 : 0.0, t.vertical ? 1.0 : 0.0}, t.string);
}
// Commas join the numbers of one item and a blank ends it, so two corners "1,2 3,4 " do not look
// like one straight segment "1,2,3,4 ".
std::string KeyOf(const SavedPolyline& p) {
  std::ostringstream corners;
  corners.precision(17);
  for (const auto& c : p.corners) corners << c[0] << ',' << c[1] << ' ';
  for (const auto& g : p.straight) corners << g[0] << ',' << g[1] << ',' << g[2] << ',' << g[3] << ' ';
  return Key(p, {static_cast<double>(p.kind), p.closed ? 1.0 : 0.0, static_cast<double>(p.segments)}, corners.str());
}
// The points count in their order: the same outline started at another corner is another key.
std::string KeyOf(const SavedFace& f) {
  std::ostringstream points;
  points.precision(17);
  for (const auto& c : f.points) points << c[0] << ',' << c[1] << ',' << c[2] << ' ';
  return Key(f, {f.closed ? 1.0 : 0.0}, points.str());
}

// The direction counts too: a 3D line with its ends swapped has another key, unlike the 2D lines
// in HoldsLine.
std::string KeyOf(const SavedLine3d& l) {
  return Key(l, {l.p1[0], l.p1[1], l.p1[2], l.p2[0], l.p2[1], l.p2[2]});
}
std::string KeyOf(const SavedReference& r) { return Key(r, {r.x, r.y, r.z, r.xscale, r.yscale, r.rotate}, r.name); }

// Returns the figures of `after` that have no equal in `before`, in the order of `after`. Equal
// figures are counted, not merged: with two equal lines before and three after, one comes back.
// Figures that are only in `before` are not reported.
template <typename Figure>
std::vector<Figure> Unmatched(const std::vector<Figure>& after, const std::vector<Figure>& before) {
  std::multiset<std::string> held;
  for (const Figure& f : before) held.insert(KeyOf(f));
  std::vector<Figure> added;
  for (const Figure& f : after) {
    // Each match uses up one held key. Erasing through the iterator removes just that one; erasing
    // by key would drop all its twins and report the next equal figure as added.
    const auto it = held.find(KeyOf(f));
    if (it == held.end()) added.push_back(f);
    else held.erase(it);
  }
  return added;
}

}  // namespace

// Starts from a copy, so what is not narrowed down below stays that of the later drawing. The
// packages have to stay whole, because the package numbers of the figures left index into that
// list and Boxes follows them.
IndependentDrawing IndependentDrawing::AddedSince(const IndependentDrawing& before) const {
  IndependentDrawing added = *this;
  // These numbers were read for the whole drawing and would not fit the shortened lists.
  added.kinds.clear();
  added.points = Unmatched(points, before.points);
  added.lines = Unmatched(lines, before.lines);
  added.circles = Unmatched(circles, before.circles);
  added.arcs = Unmatched(arcs, before.arcs);
  added.ellipses = Unmatched(ellipses, before.ellipses);
  added.texts = Unmatched(texts, before.texts);
  added.polylines = Unmatched(polylines, before.polylines);
  added.faces = Unmatched(faces, before.faces);
  added.lines3d = Unmatched(lines3d, before.lines3d);
  added.references = Unmatched(references, before.references);
  return added;
}

// The line may run either way: one saved from q to p counts as one from p to q.
bool IndependentDrawing::HoldsLine(std::array<double, 2> p, std::array<double, 2> q, double tolerance) const {
  for (const SavedLine& line : lines)
    if ((Near(p, line.x1, line.y1, tolerance) && Near(q, line.x2, line.y2, tolerance)) ||
        (Near(q, line.x1, line.y1, tolerance) && Near(p, line.x2, line.y2, tolerance)))
      return true;
  return false;
}

bool IndependentDrawing::HoldsPoint(std::array<double, 2> p, double tolerance) const {
  for (const SavedPoint& point : points)
    if (Near(p, point.x, point.y, tolerance)) return true;
  return false;
}

// Looks through the circles only, not the arcs. The tolerance for the centre serves for the radius
// as well.
bool IndependentDrawing::HoldsCircle(std::array<double, 2> centre, double r, double tolerance) const {
  for (const SavedRound& circle : circles)
    if (Near(centre, circle.x, circle.y, tolerance) && std::abs(circle.r - r) <= tolerance) return true;
  return false;
}

// The remainder folds the difference into -180 to 180, so 360 and 0 are the same angle, and -90
// and 270 too. Comparing the plain difference would part them by a full turn.
bool SameAngle(double a, double b) { return std::abs(std::remainder(a - b, 360.0)) <= 1e-6; }

// `tolerance` covers the centre and the radius; the angles have the fixed one of SameAngle. Start
// and end are not interchangeable: an arc from 30 to 150 is not one from 150 to 30.
bool IndependentDrawing::HoldsArc(std::array<double, 2> centre, double r, double start, double end,
                                  double tolerance) const {
  for (const SavedRound& arc : arcs)
    if (Near(centre, arc.x, arc.y, tolerance) && std::abs(arc.r - r) <= tolerance && SameAngle(arc.start, start) &&
        SameAngle(arc.end, end))
      return true;
  return false;
}

namespace {

// The first point sets both corners, whatever the box held before. Without the flag a box that
// starts at zeros would always reach to the origin.
void Widen(SavedBox* box, bool* empty, const std::array<double, 3>& p) {
  for (int axis = 0; axis < 3; ++axis) {
    if (*empty || p[axis] < box->min[axis]) box->min[axis] = p[axis];
    if (*empty || p[axis] > box->max[axis]) box->max[axis] = p[axis];
  }
  *empty = false;
}

}  // namespace

// Only faces and 3D lines give boxes. If package 1 lies in package 0, a face in package 1 and a 3D
// line in package 0 share one box, while a 3D line in no package has a box to itself.
std::vector<SavedBox> IndependentDrawing::Boxes() const {
  // Each figure's box goes to its package of the top level, or stands on
  // its own; keyed by the order in the file (a package before its members).
  struct Growing {
    SavedBox box;
    bool empty = true;
  };
  // The first number of the key is 0 for a package and 1 for a figure on its own, so the boxes
  // come out with the packages first, then the single figures, each group in file order.
  std::map<std::pair<int, int>, Growing> boxes;
  // Climbs from a package to the one around it until there is none. -1 comes back as it is, as
  // does a number outside the list. The guard ends the climb after 1000 steps, should packages
  // name each other in a circle.
  const auto top = [this](int package) {
    for (int guard = 0; package >= 0 && package < static_cast<int>(packages.size()) &&
                        packages[package].package >= 0 && guard < 1000;
         ++guard)
      package = packages[package].package;
    return package;
  };
  // Counts on over faces and 3D lines alike, members of packages included, so that no two single
  // figures share a key. The gaps this leaves do no harm, as only the order matters.
  int own = 0;
  const auto add = [&](const SavedAttributes& figure, const std::array<double, 3>& p, int figure_number) {
    const int package = top(figure.package);
    Growing& g = boxes[package >= 0 ? std::make_pair(0, package) : std::make_pair(1, figure_number)];
    Widen(&g.box, &g.empty, p);
  };
  for (const SavedFace& face : faces) {
    // All points of a face carry the same number and so widen one box. A face without points gives
    // no box at all.
    for (const auto& p : face.points) add(face, p, own);
    ++own;
  }
  for (const SavedLine3d& line : lines3d) {
    add(line, line.p1, own);
    add(line, line.p2, own);
    ++own;
  }
  std::vector<SavedBox> out;
  for (const auto& [key, g] : boxes)
    if (!g.empty) out.push_back(g.box);
  return out;
}

// True as soon as one box fits in both corners; other boxes do not matter. ExpectBoxes is the one
// that also minds what is left over.
bool IndependentDrawing::HoldsBox(std::array<double, 3> min, std::array<double, 3> max, double tolerance) const {
  for (const SavedBox& box : Boxes()) {
    bool same = true;
    for (int axis = 0; axis < 3; ++axis)
      same = same && std::abs(box.min[axis] - min[axis]) <= tolerance && std::abs(box.max[axis] - max[axis]) <= tolerance;
    if (same) return true;
  }
  return false;
}

// Matches wanted and saved boxes one to one, in any order. A box wanted twice must be there twice,
// and a saved box nobody asked for fails the test as well.
void ExpectBoxes(const IndependentDrawing& saved, const std::vector<SavedBox>& boxes, double tolerance) {
  std::vector<SavedBox> left = saved.Boxes();
  std::ostringstream missing;
  missing.precision(10);
  for (const SavedBox& want : boxes) {
    const auto same = [&want, tolerance](const SavedBox& box) {
      for (int axis = 0; axis < 3; ++axis)
        if (std::abs(box.min[axis] - want.min[axis]) > tolerance || std::abs(box.max[axis] - want.max[axis]) > tolerance)
          return false;
      return true;
    };
    const auto it = std::find_if(left.begin(), left.end(), same);
    if (it != left.end()) {
      // A box that has been matched is taken out, so it cannot stand for a second wanted box; what
      // remains at the end are the surplus ones.
      left.erase(it);
      continue;
    }
    missing << " (" << want.min[0] << ", " << want.min[1] << ", " << want.min[2] << ")-(" << want.max[0] << ", "
            << want.max[1] << ", " << want.max[2] << ")";
  }
  // Both parts are needed: the text lists wanted boxes that were not found, `left` holds saved
  // boxes that were not wanted. A failure here does not end the test.
  EXPECT_TRUE(missing.str().empty() && left.empty())
      << "the saved 3D figures are not the ones wanted; missing:" << missing.str() << "; " << left.size()
      << " more; the drawing holds:\n"
      << saved.Describe();
}

void ExpectSavedBoxes(const std::filesystem::path& mpx, const std::vector<SavedBox>& boxes, double tolerance) {
  const IndependentDrawing saved = ReadIndependently(mpx);
  // A drawing that did not read would otherwise pass when no boxes are wanted. The ASSERT leaves
  // only this function, so the calling test goes on after it.
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectBoxes(saved, boxes, tolerance);
}

// Sorted, so that a comparison does not depend on the order of the texts in the file. Equal
// strings are all kept.
std::vector<std::string> IndependentDrawing::Strings() const {
  std::vector<std::string> strings;
  for (const SavedText& text : texts) strings.push_back(text.string);
  std::sort(strings.begin(), strings.end());
  return strings;
}

// Meant for failure messages: coordinates are cut to 10 significant digits, so two figures that
// print alike may still have different keys.
std::string IndependentDrawing::Describe() const {
  std::ostringstream out;
  out.precision(10);
  for (const SavedPoint& p : points) out << "point (" << p.x << ", " << p.y << ")\n";
  for (const SavedLine& l : lines) out << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")\n";
  for (const SavedRound& c : circles) out << "circle (" << c.x << ", " << c.y << ") r " << c.r << "\n";
  for (const SavedRound& a : arcs)
    out << "arc (" << a.x << ", " << a.y << ") r " << a.r << " " << a.start << "-" << a.end << "\n";
  for (const SavedEllipse& e : ellipses)
    out << (e.arc ? "elliptic arc (" : "ellipse (") << e.x << ", " << e.y << ") axes " << e.xr << ", " << e.yr
        << " turned " << e.rotate << " " << e.start << "-" << e.end << "\n";
  // The value goes through std::to_string and so always shows six decimals: 3.5 prints as
  // 3.500000.
  for (const SavedText& t : texts)
    out << (t.numeric ? "numeric text \"" : "text \"") << t.string << "\" at (" << t.x << ", " << t.y
        << ") height " << t.char_height << (t.numeric ? " value " + std::to_string(t.value) : std::string()) << "\n";
  for (const SavedPolyline& p : polylines) {
    out << (p.closed ? "closed polyline" : "polyline") << " of kind " << p.kind << ", " << p.segments << " segments:";
    // Only the straight segments are listed with their ends; the count before them covers all
    // segments.
    for (const auto& g : p.straight) out << " (" << g[0] << ", " << g[1] << ")-(" << g[2] << ", " << g[3] << ")";
    out << "\n";
  }
  for (const SavedFace& f : faces) out << "face of " << f.points.size() << " points\n";
  for (const SavedLine3d& l : lines3d)
    out << "3D line (" << l.p1[0] << ", " << l.p1[1] << ", " << l.p1[2] << ")-(" << l.p2[0] << ", " << l.p2[1] << ", "
        << l.p2[2] << ")\n";
  for (const SavedReference& r : references)
    out << "reference of \"" << r.name << "\" at (" << r.x << ", " << r.y << ") turned " << r.rotate << "\n";
  // The boxes come in addition to the faces and 3D lines above, which they sum up package by
  // package.
  for (const SavedBox& b : Boxes())
    out << "3D figure from (" << b.min[0] << ", " << b.min[1] << ", " << b.min[2] << ") to (" << b.max[0] << ", "
        << b.max[1] << ", " << b.max[2] << ")\n";
  return out.str();
}

// Blocks until the script ends, for at most 60 seconds. True means `out` holds the parsed object;
// on false `error` says what went wrong. `files` is used in the messages only: the paths the
// script reads have to be in `arguments`.
bool RunIndependentScript(const char* script, const QStringList& arguments, const std::string& files,
                          QJsonObject* out, std::string* error) {
  QProcess reader;
  // The script gets the folder of the shared tools as its first argument, ahead of the caller's
  // own.
  reader.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QString::fromUtf8(script), QStringLiteral(ORV_SHARED_TOOLS_DIR)} + arguments);
  // Covers three cases: the program did not start, it ran past the time limit, or it crashed. The
  // kill ends a script that is still running.
  if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit) {
    reader.kill();
    *error = "the independent reader did not run on " + files + ": " + reader.errorString().toStdString();
    return false;
  }
  const QByteArray printed = reader.readAllStandardOutput();
  // The script ran but ended with an error of its own; what it wrote to its error output becomes
  // the message.
  if (reader.exitCode() != 0) {
    *error = "the independent reader refuses " + files + ": " +
             QString::fromUtf8(reader.readAllStandardError()).trimmed().toStdString();
    return false;
  }
  QJsonParseError parse{};
  *out = QJsonDocument::fromJson(printed, &parse).object();
  // An exit code of 0 does not yet mean JSON was printed, so a parse error counts as a failure
  // too.
  if (parse.error != QJsonParseError::NoError) {
    *error = "the independent reader printed nothing readable for " + files + ": " + parse.errorString().toStdString();
    return false;
  }
  return true;
}

// On failure the drawing comes back with `read` false and `error` set, and nothing else filled in.
// Once the JSON is there nothing below fails: what is missing in it reads as 0, an empty string or
// an empty list, except where -1 is given as the default.
IndependentDrawing ReadIndependently(const std::filesystem::path& mpx) {
  IndependentDrawing drawing;
  QJsonObject o;
  if (!RunIndependentScript(ORV_JOURNEY_INDEPENDENT_READER, {QString::fromStdString(mpx.string())}, mpx.string(), &o,
                            &drawing.error))
    return drawing;
  drawing.read = true;
  drawing.scale = Number(o, "scale");
  drawing.paper = o.value(QStringLiteral("paper")).toInt();
  drawing.orientation = o.value(QStringLiteral("orientation")).toInt();
  const QJsonArray paper = List(o, "paper_size");
  // Reading past the end of a JSON array gives an undefined value, which turns into 0, so a
  // missing size becomes 0 by 0.
  drawing.paper_size = {paper.at(0).toDouble(), paper.at(1).toDouble()};
  const QJsonArray origin = List(o, "origin"), left_top = List(o, "paper_left_top");
  drawing.origin = {origin.at(0).toDouble(), origin.at(1).toDouble()};
  drawing.paper_left_top = {left_top.at(0).toDouble(), left_top.at(1).toDouble()};
  // Kept as a list of whatever length the script gave; a missing range stays empty instead of
  // turning into zeros.
  for (const QJsonValue& v : List(o, "print_range")) drawing.print_range.push_back(v.toDouble());
  for (const QJsonValue& v : List(o, "view_window")) drawing.view_window.push_back(v.toDouble());
  const QJsonArray grid_origin = List(o, "grid_origin"), grid_pitch = List(o, "grid_pitch");
  drawing.grid_origin = {grid_origin.at(0).toDouble(), grid_origin.at(1).toDouble()};
  drawing.grid_pitch = {grid_pitch.at(0).toDouble(), grid_pitch.at(1).toDouble()};
  const QJsonObject drafter = o.value(QStringLiteral("drafter")).toObject();
  drawing.drafter_on = drafter.value(QStringLiteral("on")).toInt() != 0;
  drawing.drafter_mode = drafter.value(QStringLiteral("mode")).toInt();
  drawing.drafter_angle = drafter.value(QStringLiteral("angle")).toDouble();
  const QJsonObject main_view = o.value(QStringLiteral("main_view")).toObject();
  // -1 means the reader gave no projection, which keeps that apart from projection 0. The work
  // plane below does the same.
  drawing.projection = main_view.value(QStringLiteral("projection")).toInt(-1);
  for (const QJsonValue& v : List(main_view, "camera")) drawing.camera.push_back(v.toDouble());
  drawing.work_plane = main_view.value(QStringLiteral("work_plane")).toInt(-1);
  for (const QJsonValue& v : List(main_view, "work_plane_origin")) drawing.work_plane_origin.push_back(v.toDouble());
  for (const QJsonValue& v : List(main_view, "work_plane_axes")) drawing.work_plane_axes.push_back(v.toDouble());
  const QJsonObject layers = o.value(QStringLiteral("layers")).toObject();
  // JSON keys are strings, so the layer number is parsed back from the key.
  for (auto it = layers.begin(); it != layers.end(); ++it)
    drawing.layer_names[it.key().toInt()] = it.value().toString().toStdString();
  for (const QJsonValue& v : List(o, "hidden_layers")) drawing.hidden_layers.push_back(v.toInt());
  for (const QJsonValue& v : List(o, "locked_layers")) drawing.locked_layers.push_back(v.toInt());
  for (const QJsonValue& v : List(o, "layer_states")) {
    const QJsonObject state = v.toObject();
    IndependentDrawing::LayerState read;
    read.name = state.value(QStringLiteral("name")).toString().toStdString();
    for (const QJsonValue& n : List(state, "hidden")) read.hidden.push_back(n.toInt());
    drawing.layer_states.push_back(std::move(read));
  }
  const QJsonObject kinds = o.value(QStringLiteral("kinds")).toObject();
  for (auto it = kinds.begin(); it != kinds.end(); ++it) drawing.kinds[it.key().toStdString()] = it.value().toInt();
  for (const QJsonValue& v : List(o, "points")) {
    const QJsonObject p = v.toObject();
    SavedPoint point;
    ReadAttributes(p, &point);
    point.x = Number(p, "x"), point.y = Number(p, "y"), point.h = Number(p, "h");
    drawing.points.push_back(point);
  }
  for (const QJsonValue& v : List(o, "lines")) {
    const QJsonObject l = v.toObject();
    SavedLine line;
    ReadAttributes(l, &line);
    line.x1 = Number(l, "x1"), line.y1 = Number(l, "y1"), line.x2 = Number(l, "x2"), line.y2 = Number(l, "y2");
    line.h = Number(l, "h"), line.t = Number(l, "t");
    drawing.lines.push_back(line);
  }
  // Circles and arcs have the same fields and share this loop. The first letter of the list's name
  // picks the target, so another name that starts with c would land among the circles.
  for (const char* kind : {"circles", "arcs"})
    for (const QJsonValue& v : List(o, kind)) {
      const QJsonObject c = v.toObject();
      SavedRound round;
      ReadAttributes(c, &round);
      round.x = Number(c, "x"), round.y = Number(c, "y"), round.r = Number(c, "r");
      round.start = Number(c, "start"), round.end = Number(c, "end"), round.h = Number(c, "h"), round.t = Number(c, "t");
      round.fill = c.value(QStringLiteral("fill")).toInt();
      (kind[0] == 'c' ? drawing.circles : drawing.arcs).push_back(round);
    }
  for (const QJsonValue& v : List(o, "ellipses")) {
    const QJsonObject e = v.toObject();
    SavedEllipse ellipse;
    ReadAttributes(e, &ellipse);
    // Type 8 is taken as an elliptic arc, any other type as a full ellipse.
    ellipse.arc = e.value(QStringLiteral("type")).toInt() == 8;
    ellipse.x = Number(e, "x"), ellipse.y = Number(e, "y"), ellipse.xr = Number(e, "xr"), ellipse.yr = Number(e, "yr");
    ellipse.rotate = Number(e, "rotate"), ellipse.start = Number(e, "start"), ellipse.end = Number(e, "end");
    ellipse.h = Number(e, "h"), ellipse.t = Number(e, "t");
    drawing.ellipses.push_back(ellipse);
  }
  for (const QJsonValue& v : List(o, "texts")) {
    const QJsonObject t = v.toObject();
    SavedText text;
    ReadAttributes(t, &text);
    // Type 20 is taken as a numeric text, any other as a plain one. The value below is read for
    // both kinds and is 0 where there is none.
    text.numeric = t.value(QStringLiteral("type")).toInt() == 20;
    text.string = t.value(QStringLiteral("string")).toString().toStdString();
    text.x = Number(t, "x"), text.y = Number(t, "y"), text.h = Number(t, "h");
    text.char_width = Number(t, "char_width"), text.char_height = Number(t, "char_height");
    text.spacing = Number(t, "spacing"), text.angle = Number(t, "angle");
    text.origin = t.value(QStringLiteral("origin")).toInt();
    text.box = t.value(QStringLiteral("box")).toInt() != 0;
    text.vertical = t.value(QStringLiteral("vertical")).toInt() != 0;
    text.value = Number(t, "value");
    drawing.texts.push_back(text);
  }
  for (const QJsonValue& v : List(o, "polylines")) {
    const QJsonObject p = v.toObject();
    SavedPolyline polyline;
    ReadAttributes(p, &polyline);
    polyline.kind = p.value(QStringLiteral("kind")).toInt();
    polyline.closed = p.value(QStringLiteral("closed")).toBool();
    for (const QJsonValue& segment : List(p, "segments")) {
      const QJsonObject g = segment.toObject();
      // Only segments of the kind "line" have their ends kept; the others show up in the count
      // below.
      if (g.value(QStringLiteral("kind")).toString() == QLatin1String("line"))
        polyline.straight.push_back({Number(g, "x1"), Number(g, "y1"), Number(g, "x2"), Number(g, "y2")});
    }
    // Counts every segment, whatever its kind: with three lines and one other segment this is 4,
    // while `straight` holds 3.
    polyline.segments = static_cast<int>(List(p, "segments").size());
    for (const QJsonValue& c : List(p, "corners"))
      polyline.corners.push_back({c.toArray().at(0).toDouble(), c.toArray().at(1).toDouble()});
    drawing.polylines.push_back(polyline);
  }
  for (const QJsonValue& v : List(o, "faces")) {
    const QJsonObject f = v.toObject();
    SavedFace face;
    ReadAttributes(f, &face);
    face.closed = f.value(QStringLiteral("closed")).toBool();
    for (const QJsonValue& p : List(f, "points")) {
      const QJsonArray xyz = p.toArray();
      face.points.push_back({xyz.at(0).toDouble(), xyz.at(1).toDouble(), xyz.at(2).toDouble()});
    }
    drawing.faces.push_back(face);
  }
  // Missing coordinates read as 0, so a point given with x and y only lies at z 0.
  const auto xyz = [](const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return std::array<double, 3>{a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
  };
  for (const QJsonValue& v : List(o, "lines3d")) {
    const QJsonObject l = v.toObject();
    SavedLine3d line;
    ReadAttributes(l, &line);
    line.p1 = xyz(l.value(QStringLiteral("p1"))), line.p2 = xyz(l.value(QStringLiteral("p2")));
    drawing.lines3d.push_back(line);
  }
  for (const QJsonValue& v : List(o, "lights")) {
    const QJsonObject l = v.toObject();
    SavedLight light;
    ReadAttributes(l, &light);
    light.number = l.value(QStringLiteral("number")).toInt();
    light.position = xyz(l.value(QStringLiteral("position"))), light.toward = xyz(l.value(QStringLiteral("toward")));
    drawing.lights.push_back(light);
  }
  for (const QJsonValue& v : List(o, "cameras")) {
    const QJsonObject c = v.toObject();
    SavedCamera camera;
    ReadAttributes(c, &camera);
    camera.number = c.value(QStringLiteral("number")).toInt();
    camera.name = c.value(QStringLiteral("name")).toString().toStdString();
    camera.eye = xyz(c.value(QStringLiteral("eye"))), camera.target = xyz(c.value(QStringLiteral("target")));
    drawing.cameras.push_back(camera);
  }
  // The list must keep the order of the JSON, with no entry left out: the `package` of a figure,
  // or of another package, is an index into it, and Boxes looks packages up by it.
  for (const QJsonValue& v : List(o, "packages")) {
    const QJsonObject p = v.toObject();
    SavedPackage package;
    ReadAttributes(p, &package);
    package.members = p.value(QStringLiteral("members")).toInt();
    drawing.packages.push_back(package);
  }
  for (const QJsonValue& v : List(o, "references")) {
    const QJsonObject r = v.toObject();
    SavedReference reference;
    ReadAttributes(r, &reference);
    reference.name = r.value(QStringLiteral("name")).toString().toStdString();
    reference.x = Number(r, "x"), reference.y = Number(r, "y"), reference.z = Number(r, "z");
    reference.xscale = Number(r, "xscale"), reference.yscale = Number(r, "yscale"), reference.rotate = Number(r, "rotate");
    drawing.references.push_back(reference);
  }
  return drawing;
}

// Returns the complaints of the reader's check, one string each. That the check did not run or
// could not read the file is reported as a test failure, not in the result, so an empty list alone
// does not tell that the drawing was checked.
std::vector<std::string> PedanticProblems(const std::filesystem::path& mpx) {
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(ORV_SHARED_TOOLS_DIR "/mpx_reader.py"), QStringLiteral("check"),
                QString::fromStdString(mpx.string()), QStringLiteral("--pedantic")});
  std::vector<std::string> problems;
  if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit) {
    reader.kill();
    ADD_FAILURE() << "the independent reader's check did not run on " << mpx << ": "
                  << reader.errorString().toStdString();
    return problems;
  }
  // Both outputs are searched, so it does not matter which of them the check writes its complaints
  // to.
  const QString printed = QString::fromUtf8(reader.readAllStandardOutput() + reader.readAllStandardError());
  for (const QString& line : printed.split(QLatin1Char('\n')))
    if (line.contains(QLatin1String("problem"))) problems.push_back(line.trimmed().toStdString());
  // Exit 1 is its word that a figure does not fit; anything else, that it
  // could not read the file at all.
  if (reader.exitCode() == 1 && problems.empty()) problems.push_back(printed.trimmed().toStdString());
  // The failure is added without ending the test, and the lines found so far are still returned.
  if (reader.exitCode() > 1) ADD_FAILURE() << "the independent reader refused " << mpx << ": " << printed.toStdString();
  return problems;
}

}  // namespace journeys
