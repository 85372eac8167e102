// The page data of the entity property sheet: one block per kind of
// primitive, filled by PROPERTY from the selection, edited by the sheet's
// pages and written back into every selected primitive of the kind.
//
// Every block starts with the count of primitives loaded, then the values of
// the first of them (and what is derived from them), then one FieldState per
// value and one EditOperator per editable number. A block is zeroed before it
// is loaded, so every state starts at kFieldSame and every operator at
// kOperatorSet.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "commands/edit/property/reference_page_data.h"

namespace commands::edit::property {

// Whether a value is written back.
enum FieldState : std::int32_t {
  kFieldSame = 0,     // every loaded primitive has the value shown
  kFieldMixed = 1,    // they differ, or the user emptied the field: left alone
  kFieldChanged = 2,  // the user changed it: written into every primitive
};

// How an entered number combines with each primitive's own value.
enum EditOperator : std::int32_t {
  kOperatorSet = 0,
  kOperatorAdd = 1,       // "+"
  kOperatorSubtract = 2,  // "%"
  kOperatorMultiply = 3,  // "*"
  kOperatorDivide = 4,    // "/"
};

// Applies an operator to *target with the operand; multiplying or dividing
// by 0 leaves the target as it is, and an unknown operator sets it.
void ApplyEditOperator(double* target, double operand, int edit_operator);

// The 24 slots of the sheet, in tab order.
enum PageSlot : int {
  kSlotAttributes = 0,
  kSlotPoints,
  kSlotLines,
  kSlotCircles,
  kSlotArcs,
  kSlotEllipses,
  kSlotEllipticArcs,
  kSlotTexts,
  kSlotPolylines,
  kSlotBlocks,
  kSlotObjects,
  kSlot3DLines,
  kSlot3DPolylines,
  kSlotHolePolygons,
  kSlotPackages,
  kSlotLights,
  kSlotCameras,
  kSlotOverlays,
  kSlotSymbols,
  kSlotImages,
  kSlotDimensions,
  kSlotDimensionTexts,
  kSlotLeaders,
  kSlotLeaderTexts,
  kPageSlots,
};

// The page template of each slot, and its tab text: string 40600 + slot.
inline constexpr std::array<int, kPageSlots> kPageTemplates = {
    30778, 30789, 30779, 30780, 30781, 30918, 30919, 30782, 30783, 30784, 30785, 30786,
    30787, 30916, 30788, 30911, 30912, 30928, 30927, 30929, 30931, 30932, 30933, 30934};
inline constexpr int kFirstTabText = 40600;

// ----- Blocks. Field indices name the states; the editable numbers come
// first, so their indices name the operators too.

struct AttributePageData {
  enum Field { kLayer, kColor, kLineType, kWidth, kGroup, kFill, kMaterial, kH, kT, kFields };
  enum Number { kOpH, kOpT, kNumbers };
  std::int32_t count;
  std::int32_t layer, color, line_type, width, group, fill_color, fill_rgb, material;
  double h, t;
  std::int32_t state[kFields];
  std::int32_t op[kNumbers];
};

struct PointPageData {
  enum Field { kX, kY, kFields };
  std::int32_t count;
  double x, y;
  std::int32_t state[kFields];
  std::int32_t op[2];
};

struct LinePageData {
  enum Field { kX1, kY1, kX2, kY2, kLength, kAngle, kFields };
  std::int32_t count;
  double x1, y1, x2, y2, length, angle;
  std::int32_t state[kFields];
  std::int32_t op[4];
};

struct CirclePageData {
  enum Field { kX, kY, kRadius, kCircumference, kArea, kTransparency, kFields };
  std::int32_t count;
  double x, y, radius, circumference, area;
  std::int32_t transparency;  // 0..255
  std::int32_t state[kFields];
  std::int32_t op[3];
};

struct ArcPageData {
  enum Field { kX, kY, kRadius, kStart, kEnd, kLength, kSweep, kFields };
  std::int32_t count;
  double x, y, radius, start, end, length, sweep;
  std::int32_t state[kFields];
  std::int32_t op[5];
};

struct EllipsePageData {
  enum Field { kX, kY, kXRadius, kYRadius, kRotation, kPerimeter, kArea, kTransparency, kFields };
  std::int32_t count;
  double x, y, x_radius, y_radius, rotation, perimeter, area;
  std::int32_t transparency;  // 0..255
  std::int32_t state[kFields];
  std::int32_t op[5];
};

struct EllipticArcPageData {
  enum Field { kX, kY, kXRadius, kYRadius, kRotation, kStart, kEnd, kLength, kSweep, kFields };
  std::int32_t count;
  double x, y, x_radius, y_radius, rotation, start, end, length, sweep;
  std::int32_t state[kFields];
  std::int32_t op[7];
};

// Texts and numeric texts. The origin is shown as an index 0..8 of the
// three-by-three grid (code c shows c mod 4 + (c div 4) x 3); the string
// itself is kept beside the blocks (PropertyPages::text_string).
struct TextPageData {
  enum Field { kX, kY, kOrigin, kHeight, kWidth, kSpacing, kLinePitch, kRotation, kSlant,
               kFaceName, kText, kFields };
  enum Number { kOpX, kOpY, kOpOrigin, kOpHeight, kOpWidth, kOpSpacing, kOpLinePitch,
                kOpRotation, kOpSlant, kNumbers };
  static constexpr int kFaceNameBytes = 32;  // NUL-terminated, as in the record
  std::int32_t count;
  double x, y;
  std::int32_t origin;
  double height, width, spacing, line_pitch, rotation, slant;
  char face_name[kFaceNameBytes];  // CP932; "VEL-MOR" for the built-in font
  // The character set and pitch-and-family bytes of the font chosen on the
  // page, written with a face name other than the built-in font's.
  std::int32_t charset, pitch_family;
  std::int32_t state[kFields];
  std::int32_t op[kNumbers];
};

// The built-in vector font's name as the text page shows it.
inline constexpr const char* kBuiltInFontName = "VEL-MOR";

struct PolylinePageData {
  enum Field { kKind, kDivisions, kElements, kClosed, kTransparency, kBoundaryHidden, kFields };
  std::int32_t count;
  std::int32_t kind;  // 0 plain, 1-3 the curve kinds 2-4
  std::int32_t divisions, elements, closed, transparency, boundary_hidden;
  std::int32_t state[kFields];
};

struct BlockPageData {
  enum Field {
    kX, kY, kZ, kXScale, kYScale, kRotation, kXRotation, kYRotation, kZScale, kName, k3D, kFields
  };
  std::int32_t count;
  std::int32_t is_3d;
  double x, y, z, x_scale, y_scale, rotation, x_rotation, y_rotation, z_scale;
  char name[44];  // CP932, zero-terminated
  std::int32_t state[kFields];
  std::int32_t op[9];
};

struct ObjectPageData {
  enum Field { kTypeName, kX1, kY1, kX2, kY2, kFields };
  std::int32_t count;
  std::string* type_name;  // the item's type name (owned by PropertyPages)
  double x1, y1, x2, y2;
  std::int32_t state[kFields];
  std::int32_t op[kFields];  // by field; the type name has none
};

struct Line3DPageData {
  enum Field {
    kX1, kY1, kZ1, kX2, kY2, kZ2, kLength, kAngleX, kAngleY, kAngleZ, kFields
  };
  std::int32_t count;
  double x1, y1, z1, x2, y2, z2, length, angle_x, angle_y, angle_z;
  std::int32_t state[kFields];
  std::int32_t op[6];
};

struct Polyline3DPageData {
  enum Field { kElements, kClosed, kFields };
  std::int32_t count;
  std::int32_t elements, closed;
  std::int32_t state[kFields];
};

struct HolePolygonPageData {
  enum Field { kElements, kHoles, kFields };
  std::int32_t count;
  std::int32_t elements, holes;
  std::int32_t state[kFields];
};

struct PackagePageData {
  enum Field { kElements, kRecords, k3D, kSolid, kId1, kId2, kName, kFields };
  std::int32_t count;
  std::int32_t elements, records, is_3d, solid, id1, id2;
  char name[36];
  std::int32_t state[kFields];
};

// Light entities: the light of the drawing's light table they place, and
// their position and target. The kind and name are the table's, shown only.
struct LightPageData {
  enum Field { kX0, kY0, kZ0, kX1, kY1, kZ1, kNumber, kKind, kName, kFields };
  static constexpr int kNameBytes = 32;  // NUL-terminated, as in the table
  std::int32_t count;
  std::int32_t number;  // 1..200
  std::int32_t kind;    // 1 parallel, 2 point, 4 spot; anything else: not in use
  char name[kNameBytes];
  double x0, y0, z0, x1, y1, z1;
  std::int32_t state[kFields];
  std::int32_t op[6];
};

// Cameras: eye, target, focus and bank; the type and name are shown only
// (the name for a single camera).
struct CameraPageData {
  enum Field { kFocus, kBank, kEyeX, kEyeY, kEyeZ, kTargetX, kTargetY, kTargetZ, kType, kName,
               kFields };
  static constexpr int kNameBytes = 32;
  std::int32_t count;
  std::int32_t type;
  char name[kNameBytes];  // CP932, NUL-terminated
  double focus, bank, eye_x, eye_y, eye_z, target_x, target_y, target_z;
  std::int32_t state[kFields];
  std::int32_t op[8];
};

}  // namespace commands::edit::property

#include "commands/edit/property/dimension_page_data.h"

namespace commands::edit::property {

// The 24 blocks the command owns.
struct PropertyPages {
  AttributePageData attributes;
  PointPageData points;
  LinePageData lines;
  CirclePageData circles;
  ArcPageData arcs;
  EllipsePageData ellipses;
  EllipticArcPageData elliptic_arcs;
  TextPageData texts;
  PolylinePageData polylines;
  BlockPageData blocks;
  ObjectPageData objects;
  Line3DPageData lines_3d;
  Polyline3DPageData polylines_3d;
  HolePolygonPageData hole_polygons;
  PackagePageData packages;
  LightPageData lights;
  CameraPageData cameras;
  OverlayPageData overlays;
  SymbolPageData symbols;
  ImagePageData images;
  DimensionPageData dimensions;
  DimensionTextPageData dimension_texts;
  LeaderPageData leaders;
  LeaderTextPageData leader_texts;

  // The object page's type name buffer (the block points at it).
  std::string object_type_name;
  // The string of the texts (CP932 bytes as stored, line breaks CR LF).
  std::string text_string;
  // The strings of the dimension and leader texts, kept the same way.
  std::string dimension_text_string, leader_text_string;

  // Zeroes every block (counts, values, states, operators).
  void Clear();
  // The count of a slot's block.
  int Count(int slot) const;
  // True when any editable field of any block is kFieldChanged; the
  // read-only values are not looked at.
  bool HasChanges() const;
};

}  // namespace commands::edit::property
