// The fog curve window's core: the share of a surface's own colour that
// survives fog ("割合", 0 to 1) over the distance from the eye ("距離", 0 to
// a settable greatest distance), for the fog type and values the dialog's
// edits hold now. The user drags the start and end lines of a linear fog,
// or a point the curve of an exponential fog must pass through; the drag
// answers with the text for the edit it changes. The window reads the
// dialog's controls and keeps nothing of the fog itself.
#pragma once

#include <optional>
#include <string>

#include "render/lights/curve_layout.h"

namespace render::fog {

// Fog types as the record and the radio buttons number them; 0 when no
// type button is pressed.
enum FogMode : int { kNoFogMode = 0, kLinearFog = 1, kExpFog = 2, kExp2Fog = 4 };

// What the curve reads from the dialog: the pressed type, edit 1470 (start
// or density) and edit 1660 (end), as numbers.
struct FogCurveInput {
  int mode = kNoFogMode;
  double first = 0;  // start (linear) or density
  double end = 0;
};

// The share of the colour left at distance d, held to 0..1 (an undefined
// value, as a linear fog with start = end gives at its end, is 0):
// linear (e - d) / (e - s), exponential 1 / 2.7^(d k), squared exponential
// 1 / 2.7^(k^2 d); 0 for any other type.
double FogRatio(const FogCurveInput& input, double distance);

// The greatest distance shown, kept as text under "Fog"/"Max".
inline constexpr double kDefaultFogMax = 1000000.0;

// A number as the window writes it: "%lf" without trailing zeros and then
// without a bare decimal point.
std::string FogNumberText(double value);

// A distance and its ratio.
struct FogPoint {
  double distance = 0, ratio = 0;
};

// An edit the drag writes: 1470 (start or density) or 1660 (end).
struct FogEditText {
  int edit = 0;
  std::string text;
};

class FogCurve {
 public:
  enum Grab : int { kNone = 0, kStartLine = 1, kEndLine = 2, kPoint = 3 };

  lights::CurveLayout layout;
  bool dragging = false;
  int grab = kNone;
  // The dragged distance and ratio, shown at the top while dragging.
  std::optional<FogPoint> point;

  // Creation: the greatest distance from "Fog"/"Max" (default 1000000.0).
  void Create();
  // Destruction: the greatest distance back as "%lf".
  void Destroy() const;
  // A client area of width x height; an empty one leaves no plot (nothing
  // is drawn and no drag is computed) and keeps the scale.
  void Resize(int width, int height);
  void SetMaxDistance(double value);
  bool has_plot() const { return layout.plot_width > 0 && layout.plot_height > 0; }

  // The top row of the filled column i (1 to margin_x + plot width): the
  // plot bottom less the ratio of distance i x scale times the plot height,
  // truncated. Its line runs from the row above the bottom up to it.
  int ColumnTop(int i, const FogCurveInput& input) const;
  // The rows column i fills: from the column top (at most the row above the
  // bottom) down to the row above the bottom, a single pixel where the
  // ratio is 0.
  struct Span {
    int top, bottom;
  };
  Span FilledRows(int i, const FogCurveInput& input) const;
  int first_column() const { return 1; }
  int last_column() const { return layout.margin_x + layout.plot_width; }

  // The mouse moving without a button: the grab under the cursor (linear:
  // within 5 pixels of the plot's top line the start, else of its bottom
  // line the end; exponential: anywhere inside the plot the point).
  int Hover(int x, int y, int mode);
  // The left button: a drag begins when there is a grab; the drag is
  // applied at once. Nothing without a grab.
  std::optional<FogEditText> Press(int x, int y, int mode);
  // A move while dragging: the text for the edit the drag changes, nothing
  // when the point cannot give a value (exponential: distance 0 or less,
  // ratio outside (0, 1], no plot height).
  std::optional<FogEditText> Drag(int x, int y, int mode);
  void Release();

  // The distance and ratio of a client pixel.
  double DistanceAt(int x) const;
  double RatioAt(int y) const;
};

}  // namespace render::fog
