// The attenuation curve window: the factor 1 / (kc + kl d + kq d^2) over the
// distance d as a filled curve, with two handles the user drags (P0 at
// distance 0 and the movable P1) from which the three coefficients are fitted
// through a third point P2 at the greatest distance. The coefficients live in
// the dialog's three edits; the window reads them there and writes fitted
// ones back, so this class takes and returns them as values.
#pragma once

#include <optional>
#include <string>

#include "render/lights/curve_layout.h"

namespace render::lights {

struct Attenuation {
  double kc = 0, kl = 0, kq = 0;
};

struct CurvePoint {
  double distance = 0, value = 0;
};

class AttenuationCurve {
 public:
  CurveLayout layout;
  CurvePoint point[3];
  bool dragging = false;
  int drag_point = 0;
  // The distance and value shown at the top while dragging.
  std::optional<CurvePoint> readout;

  // Creation: the greatest distance from "AttenuationWnd"/"Max", then P0 at
  // distance 0 and P1 and P2 at the greatest distance, valued by the
  // coefficients (a value stays 0 where its sum is 0).
  void Create(const Attenuation& a);
  // The dialog's coefficients changed: the values of the three points follow
  // at their distances; a zero sum leaves a value as it was.
  void SetCoefficients(const Attenuation& a);
  // A new greatest distance (the right click): P2 moves there; P1 and the
  // values stay.
  void SetMaxDistance(double value);

  // The pixel of a handle, held inside the client area; nothing while there
  // is no plot width.
  std::optional<ui::Point> HandlePixel(int index) const;
  // The point within 5 pixels of (x, y) both ways, tried P0, P1, P2; -1 none.
  // A hit sets the readout as a press would.
  int HitTest(int x, int y);

  // The mouse. Press starts a drag of P0 or P1 (never P2) and returns true.
  bool Press(int x, int y);
  // A move while dragging: the point follows and the coefficients are
  // fitted; nothing when not dragging or when the fit is not possible.
  std::optional<Attenuation> Drag(int x, int y);
  void Release();

  // The fit through P0, P1 and P2 (only when P1 and P2 have values). Where
  // a quadratic fit gives a coefficient below 1e-7, a linear law through the
  // dragged point replaces kl and kq.
  std::optional<Attenuation> FitCoefficients() const;

  // The top of the curve's column m (1 to margin_x + plot_width) for the
  // coefficients: its line runs from plot bottom - 1 up (or down) to it,
  // held inside the client area; nothing where the sum is 0.
  std::optional<int> ColumnTop(int m, const Attenuation& a) const;

 private:
  double ValueAt(int y) const;
};

// The coefficient as the dialog's edits show it ("%.8lf").
std::string CoefficientText(double value);

}  // namespace render::lights
