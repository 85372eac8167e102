// The dimension figure builder: in figure mode a dimension is one OBJ_DIM
// (header, dimension line or arc, extension lines, end-mark sizes and the
// value text) followed by the package of ordinary primitives the document
// generates to show it. The builder turns the points of the input steps
// into the figure's geometry, formats the value, lets the document fill the
// OBJ_DIM and build the package, and leaves both in the engine's preview
// buffer, where the rubber band and the commit take them.
//
// Rubber-band builds (final 0) use the engine's next link and reference
// numbers as they stand; final builds search the first free ones from there
// and raise them afterwards, so a chain of figures takes consecutive free
// numbers.
#pragma once

#include "commands/annotation/classic_dimension.h"
#include "document/dimensions.h"

namespace commands::annotation {

// Kind code of the OBJ_DIM for a figure kind (0-12): 1 aligned, 2 locked
// horizontal or vertical, 3 angle, 4 radius, 5 diameter, 6 arc length.
int GetFigureKindCode(int kind, const DimensionParams& params);

// End marks of a figure from the figure end-mark setting and the two sizes
// in drawing units: the style code (0 none), whether present, and the two
// sizes (0 when there is no mark).
struct FigureEndMarks {
  int style = 0, present = 0;
  double size1 = 0, size2 = 0;
};
FigureEndMarks GetFigureEndMarks(int type2_o, double size1, double size2);

// Offsets of the parts inside an OBJ_DIM run (-1 when absent): the first
// text ends the walk.
struct DimensionParts {
  int diml = -1, dima = -1, extl1 = -1, extl2 = -1, text = -1;
};
DimensionParts FindDimensionParts(const PrimitiveRecord* dim, int available);

// The geometry of one figure as MakeFigure takes it.
struct FigureGeometry {
  double value = 0;
  Point e1, e2;      // ends of the dimension line (or arc)
  Point p1, p2;      // definition points
  Point centre;      // of angle and arc-length figures
  int text_code = 51;
  double gap1 = 0, gap2 = 0;
  bool first_out = false, second_out = false;  // extension lines left out
};

// Rebuilds the preview buffer for the engine's kind at cursor x; `keep` 0
// builds the figure without a visible value. Returns the records written.
int BuildFigure(ClassicDimension& d, Point x, int keep, int final);
// The single builders write at *pos and put an end marker behind.
void BuildLinearFigure(ClassicDimension& d, int* pos, int side, Point q, Point x, int keep,
                       int final);
void BuildRadialFigure(ClassicDimension& d, int* pos, Point x, int keep, int final);
void BuildArcFigure(ClassicDimension& d, int* pos, int side, Point q, Point x, int keep,
                    int final);
void BuildAngleFigure(ClassicDimension& d, int* pos, double radius, double a1, double a2,
                      Point x, int keep, int final);
// The figure of chain segment PointCount.
void BuildChainFigure(ClassicDimension& d, int* pos, Point x, int keep, int final);
// Checks the geometry (a degenerate figure is not built), applies flags,
// end marks and the gap clamp, and appends the figure with its package.
void MakeFigure(ClassicDimension& d, int* pos, const FigureGeometry& g, int keep, int final);
// Writes OBJ_DIM, its text and its package at pos; the records written, 0
// when the figure or its package cannot be built.
int AppendFigure(ClassicDimension& d, int pos, const document::DimensionValues& values,
                 int final);

// The index of the first OBJ_DIM in the preview buffer, -1 when none.
int FigureInPreview(const ClassicDimension& d);
// The figure text position code of the cursor for segment i (spots around
// the arc for the arc kinds, sectors around the segment's middle else).
int GetFigureTextPositionCode(const ClassicDimension& d, int i, Point x);

// Whether the value of the current chain segment fits it (builds the
// segment's figure as a side effect).
int ChainTextFits(ClassicDimension& d, Point x);
// 1 when the text is not longer than the segment between chain points i
// and i + 1; the text anchor (and the drawing's last point) becomes their
// middle.
int ValueTextFits(ClassicDimension& d, int i, const PrimitiveRecord* text, int count);

}  // namespace commands::annotation
