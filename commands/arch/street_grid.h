// The generator of the structural grid-line command (DIMMESH): from the
// options of section "Street", the text style and the centre P it builds
// one net of grid lines with their names in balloons and the dimensions
// between them, as 64-byte records behind each other (closed by EMARK).
//
// The line style draws dimensions as plain lines, dots and value texts; the
// figure style as dimension figures with their packages. A preview build
// (final false) writes only the grid lines and the balloons.
//
// The records grow in a vector, so no count of spans or repetitions can
// write past the end of the net's memory; RequiredRecords() is the size the
// command checks against what the drawing can take before it builds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/text_style.h"
#include "commands/arch/street_settings.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::arch {

// Kinds of AddText: a name (centred in its balloon) and a value text
// (standing on its dimension line).
inline constexpr int kStreetValueText = 1;
inline constexpr int kStreetNameText = 5;

// The most spans a span text gives; further values are not taken.
inline constexpr int kMaxSpans = 256;

class StreetGrid {
 public:
  // ----- Inputs (the command fills them before a build).
  StreetSettings settings;
  ::TextStyle Style{};
  int StyleIndex = -1;
  document::COrvaneDoc* Document = nullptr;
  double Px = 0, Py = 0;
  double UserRotation = 0;
  // The view's drafter rotation now (0 without one) and the one recorded
  // at the last build (what turns texts upright).
  double DrafterRotation = 0;
  double RecordedDrafterRotation = 0;
  bool DimDraft = true;  // "General"/"DimDraft"
  int NType = 0;         // "Dimension"/"NType"

  // ----- Working values of the last build.
  std::vector<double> SpansX, SpansY;
  double u = 1, scale = 1;
  double LX = 0, LY = 0, t = 0, R = 0, RiseD = 0, PitchD = 0, D = 0;
  double extX = 0, extY = 0, LabelR = 0, O = 0, x0 = 0, y0 = 0, A = 0;
  int LinkCounter = 1, DimIdCounter = 1;

  // ----- The net.
  std::vector<geometry::PrimitiveRecord> Records;

  // Builds the net at P: the preview (grid lines and balloons) or the whole
  // net. False when memory ran out or the net's size is no finite number
  // (the records are then cleared).
  bool BuildGrid(bool final);

  // The spans of a text: comma-separated finite values above 0 times `u`;
  // other pieces are dropped; at most kMaxSpans values.
  static int ParseSpans(double u, std::string_view text, std::vector<double>* out);
  // The records the net of these settings takes, counted in 64 bits (a
  // large net overflows 32 bits); 0 when a span text gives no span.
  static std::uint64_t RequiredRecords(const StreetSettings& s);

  // Turns a point about P by A; a no-op while A is 0.
  void RotatePoint(double* x, double* y) const;
  // 1 when a text of that direction (vertical 1) and kind (value text 1)
  // is turned half round to read upright at the current angle.
  int IsTextReversed(int vertical, int value_text) const;
  // The working values of the table, from the settings, style and drawing.
  void ComputeWorkingValues();

  // Record writers: they append and return the records written.
  int AddLine(double x1, double y1, double x2, double y2, int ltype, int group);
  int AddCircle(double x, double y, double r, bool filled, int group);
  int AddText(double value, std::string_view text, double x, double y, int kind, bool vertical);
  void AddBalloonRow(int side);
  void AddLabels();
  void AddDimensionRow(double a, double b, double c, bool along_x);
  void AddDotRow(double a, double b, double c, bool along_x);
  void AddDimensionFigureRow(double a, double b, double c, bool along_x);
  int AddDimensionFigure(double v, double x1, double y1, double x2, double y2, double x3,
                         double y3, double x4, double y4);
  // Gives the line at `line` and the text behind it one free link number.
  void LinkDimensionText(int line);

  // The name of the n-th (1-based) vertical or horizontal grid line.
  static std::string GridName(int type, bool vertical, int n);

  // Attribute groups: 0 lines, 1 dots (line style) or balloons and names
  // (figure style), 2 texts and balloons (line style) or figures (figure
  // style), 3 figure texts.
  enum Group { kGroupL = 0, kGroupP = 1, kGroupT = 2, kGroupC = 3 };

 private:
  void BuildGridLines();
  void BuildLineStyle();
  void BuildFigureStyle();
  void ApplyGroup(geometry::PrimitiveRecord* r, int group, bool text) const;
  // Which sides are chosen, in the order Left, Right, Top, Bottom.
  bool Side(int side) const;
  int NameGroup() const;
  void Close();
};

}  // namespace commands::arch
