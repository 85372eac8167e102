// A saved drawing as a reader that shares no code with the program reads
// it (the independent reader of the shared tools, run by
// journeys/independent_read.py): the journeys compare what a user drew with
// these values, so a writer and a reader wrong in the same way cannot pass.
//
//   const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
//   ASSERT_TRUE(saved.read) << saved.error;
//   EXPECT_TRUE(saved.HoldsLine({0, 0}, {1000, 0}));
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace journeys {

struct SavedAttributes {
  int layer = 0, color = 0, ltype = 0, width = 0;
  // The link number a dimension part shares with the text of its measure
  // (0: none).
  int link = 0;
  // The package the figure is a member of (-1: none).
  int package = -1;
};

struct SavedPoint : SavedAttributes {
  double x = 0, y = 0, h = 0;
};

struct SavedLine : SavedAttributes {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, h = 0, t = 0;
};

// A circle or an arc: its angles in degrees, counter-clockwise from start
// to end (a circle: 0 and 360).
struct SavedRound : SavedAttributes {
  double x = 0, y = 0, r = 0, start = 0, end = 0, h = 0, t = 0;
  // The colour number it is filled with (0: not filled).
  int fill = 0;
};

struct SavedEllipse : SavedAttributes {
  bool arc = false;
  double x = 0, y = 0, xr = 0, yr = 0, rotate = 0, start = 0, end = 0, h = 0, t = 0;
};

struct SavedText : SavedAttributes {
  bool numeric = false;
  // The string as UTF-8, its line breaks as stored.
  std::string string;
  double x = 0, y = 0, h = 0, char_width = 0, char_height = 0, spacing = 0, angle = 0;
  int origin = 0;
  bool box = false, vertical = false;
  // The number a numeric text keeps beside its string, in millimetres (0
  // for a plain text).
  double value = 0;
};

struct SavedPolyline : SavedAttributes {
  // 0 a plain polyline; 2, 3, 4 a curve's control polygon (quadratic,
  // cubic B-spline, Bezier).
  int kind = 0;
  bool closed = false;
  // The straight segments in order, x1, y1, x2, y2.
  std::vector<std::array<double, 4>> straight;
  // The start of the first segment and the end of each; empty when a
  // segment is no straight line.
  std::vector<std::array<double, 2>> corners;
  int segments = 0;
};

struct SavedFace : SavedAttributes {
  bool closed = false;
  std::vector<std::array<double, 3>> points;
};

struct SavedLine3d : SavedAttributes {
  std::array<double, 3> p1{}, p2{};
};

// A light placed in the drawing: its number in the light table, its
// position and the point it shines toward (zeros for a point light).
struct SavedLight : SavedAttributes {
  int number = 0;
  std::array<double, 3> position{}, toward{};
};

// A named camera of the drawing: its number, eye and target point.
struct SavedCamera : SavedAttributes {
  int number = 0;
  std::string name;
  std::array<double, 3> eye{}, target{};
};

struct SavedPackage : SavedAttributes {
  int members = 0;
};

// A block reference: the block's name (UTF-8), where its base point is
// placed, its scales and its turn about z in degrees.
struct SavedReference : SavedAttributes {
  std::string name;
  double x = 0, y = 0, z = 0, xscale = 0, yscale = 0, rotate = 0;
};

// The least and the greatest x, y and z of a figure's points.
struct SavedBox {
  std::array<double, 3> min{}, max{};
};

// Whether two directions in degrees are the same round the turn, within
// 1e-6 degrees.
bool SameAngle(double a, double b);

struct IndependentDrawing {
  bool read = false;
  // The reader's word when it refused the file.
  std::string error;
  double scale = 0;
  int paper = 0, orientation = 0;
  std::array<double, 2> paper_size{};
  // The drawing origin (what typed "*x,y" points count from), the paper's
  // top-left corner, both in drawing coordinates, and the stored print
  // range as left, bottom, right, top (empty when the file holds none).
  std::array<double, 2> origin{}, paper_left_top{};
  std::vector<double> print_range;
  // The view the header keeps: its visible window as left, bottom, right,
  // top (empty when the file holds none); the grid's origin and pitch; the
  // drafter's switch, mode and angle in degrees.
  std::vector<double> view_window;
  std::array<double, 2> grid_origin{}, grid_pitch{};
  bool drafter_on = false;
  int drafter_mode = 0;
  double drafter_angle = 0;
  // The main view's projection kind (0 plan, 1 plan seen by the camera,
  // 2-5 east, south, west and north elevations, 6 axonometric, 7
  // perspective, 8 along the work plane's normal; -1 when the header keeps
  // no view) and its camera: focal length, eye x, y, z, target x, y, z.
  int projection = -1;
  std::vector<double> camera;
  // The work-plane kind of the drawing (0 general, 1 horizontal, 2-5 the
  // upright planes), which the view's work-plane switch steps; -1 when the
  // file keeps none.
  int work_plane = -1;
  // The work plane as placed: its origin and its axes u, v and normal, row
  // by row (empty when the file keeps none).
  std::vector<double> work_plane_origin, work_plane_axes;
  std::map<int, std::string> layer_names;
  // The layers (1-255) the layer table marks hidden and locked, ascending.
  std::vector<int> hidden_layers, locked_layers;
  // The named layer states stored with the drawing, in their order: each
  // its title (UTF-8) and the layers it hides.
  struct LayerState {
    std::string name;
    std::vector<int> hidden;
  };
  std::vector<LayerState> layer_states;
  // Live figures of each kind at the top level, by the reader's names
  // ("OBJ_LINE" ...).
  std::map<std::string, int> kinds;
  std::vector<SavedPoint> points;
  std::vector<SavedLine> lines;
  std::vector<SavedRound> circles, arcs;
  std::vector<SavedEllipse> ellipses;
  std::vector<SavedText> texts;
  std::vector<SavedPolyline> polylines;
  std::vector<SavedFace> faces;
  std::vector<SavedLine3d> lines3d;
  // Every package, members of packages included, in the file's order: the
  // numbers the figures' `package` give. AddedSince keeps them all.
  std::vector<SavedPackage> packages;
  std::vector<SavedReference> references;
  std::vector<SavedLight> lights;
  std::vector<SavedCamera> cameras;

  // Whether a line runs between the two points (either way round), each
  // end within `tolerance`.
  bool HoldsLine(std::array<double, 2> p, std::array<double, 2> q, double tolerance = 1e-6) const;
  bool HoldsPoint(std::array<double, 2> p, double tolerance = 1e-6) const;
  bool HoldsCircle(std::array<double, 2> centre, double r, double tolerance = 1e-6) const;
  // An arc of that centre and radius from `start` counter-clockwise to
  // `end` (degrees, compared round the turn within 1e-6 degrees).
  bool HoldsArc(std::array<double, 2> centre, double r, double start, double end, double tolerance = 1e-6) const;
  // The box of each 3D figure of the top level that this drawing holds, in
  // the file's order: a face or a 3D line of its own, or a package (a solid)
  // over every face and 3D line within it, packages inside it included.
  std::vector<SavedBox> Boxes() const;
  // Whether one of the boxes has these bounds, each within `tolerance`.
  bool HoldsBox(std::array<double, 3> min, std::array<double, 3> max, double tolerance = 1e-6) const;
  // The texts' strings, sorted.
  std::vector<std::string> Strings() const;
  // Every figure, one per line, for failure messages.
  std::string Describe() const;
  // The figures this drawing holds that `before` does not (each figure
  // compared by all its values, a figure held twice counted twice): what
  // the steps between the two saves drew or changed.
  IndependentDrawing AddedSince(const IndependentDrawing& before) const;
};

// Fails the test, naming what the drawing holds, unless its 3D figures of
// the top level (Boxes) are these, in any order, each bound within
// `tolerance`.
void ExpectBoxes(const IndependentDrawing& saved, const std::vector<SavedBox>& boxes, double tolerance = 1e-6);
// The same for the saved file, read with the independent reader (a failure
// when it does not read).
void ExpectSavedBoxes(const std::filesystem::path& mpx, const std::vector<SavedBox>& boxes, double tolerance = 1e-6);

// Reads the .MPX file (strictly: the exact layout the program writes);
// `read` false and `error` set when it does not parse or the reader cannot
// run.
IndependentDrawing ReadIndependently(const std::filesystem::path& mpx);

}  // namespace journeys
