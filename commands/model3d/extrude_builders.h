// The builders of the extrusion: each selected figure swept along one
// vector V into closed four-sided faces (P1, P2, P2 + V, P1 + V, P1 for a
// segment from P1 to P2, so that a figure running counter-clockwise about
// V gets faces that face outwards), curves first divided into segments,
// closed figures capped at both ends, the faces of one figure gathered in
// one package of faces (a closed solid when capped).
//
// The builders read the figures from the drawing and add the results to
// it; they never change the figures themselves: a figure that must run the
// other way for its faces to face outwards is reversed in a copy.
#pragma once

#include <functional>
#include <vector>

#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

using command::Point3d;

// The settings section "Extrude", in the order of its keys.
struct ExtrudeSettings {
  int bDistance = 0;
  double Distance = 1000;
  int bDrag = 1;
  int bCheckLineFace = 0;
  int bRemain = 0;
  int bActive = 0;
  double DistanceInc = 1;
  int nDirection = 0;
  int bCaps = 1;
  std::vector<draw::SettingBinding> Bindings();
  // "nDirection", a value outside 0-4 counting as 0 (free).
  int Direction() const { return nDirection >= 0 && nDirection <= 4 ? nDirection : 0; }
};

inline constexpr int kDirectionFree = 0, kDirectionNormal = 1, kDirectionZ = 2, kDirectionX = 3,
                     kDirectionY = 4;

// The direction the settings fix before any point is entered: the axis of
// "nDirection" 2-4, turned round by a negative typed "Distance"; zero for
// the free direction and the one perpendicular to each figure.
Point3d AxisDirection(const ExtrudeSettings& settings);

// What a figure's extrusion came to.
enum class Extruded {
  kFailed,    // the drawing could not take a record: the run ends
  kConsumed,  // built (or a figure that builds nothing but is used up)
  kLeft,      // not extruded: the figure stays
};

class Extruder {
 public:
  // The orientation question on a result (its head index): 0 accepted, 1
  // nothing to check, 2 cancelled (no more questions in this run).
  using Question = std::function<int(int head)>;

  // `direction` is the command's unit direction (unused for figures
  // extruded perpendicular to their face); `factor` the drawing's length
  // factor; `divisions` the division of full circles.
  Extruder(document::COrvaneDoc* doc, ExtrudeSettings* settings, Point3d direction,
           double factor, int divisions);
  void set_question(Question question) { question_ = std::move(question); }

  // Pass 1 on a selected primitive: false when the drawing cannot take a
  // copy of a package member that stays.
  bool Prepare(int index, bool in_package);
  // Pass 2: builds the result of the primitive at `index` and, at the top
  // level without "bRemain", deletes it into the undo step.
  Extruded Extrude(int index, bool sub_record, bool in_package);

  // One quad face from an OBJ_LINE (at its elevation) or OBJ_3DLINE along
  // v; its head, or -1 (other types, or the drawing is full).
  int AddQuadFace(const geometry::PrimitiveRecord& segment, Point3d v);
  // The top (moved by v) and bottom faces of a polyline or 3D polyline
  // run (its head first, `count` records) from the start points of its
  // line segments.
  bool AddPolylineCaps(const geometry::PrimitiveRecord* run, int count, Point3d v);
  // The top (moved by v) and bottom (loops reversed) faces with holes of
  // the face with holes `run`.
  bool AddHoleFaceCaps(const geometry::PrimitiveRecord* run, int count, Point3d v);

  // The extrusion vector of a 2D figure and of the command's direction.
  Point3d FlatVector() const;
  Point3d CommandVector() const;

 private:
  Extruded ExtrudeOne(int index, bool sub_record, bool in_package);
  bool ExtrudeLine(int index, bool sub_record);
  Extruded ExtrudeCurve(int index);
  Extruded ExtrudePolyline(int index);
  Extruded Extrude3DPolyline(int index);
  Extruded ExtrudeHoleFace(int index);
  // Builds the package of a figure from its polyline run (already turned
  // the right way): a face per segment, with `caps` the caps.
  bool BuildPackage(const geometry::PrimitiveRecord& source, const geometry::PrimitiveRecord* run,
                    int count, Point3d v, bool caps, bool hole_face, bool member_attributes);
  // Turns the run so that it runs counter-clockwise about v.
  static bool Orient(geometry::PrimitiveRecord* run, int count, Point3d v);
  void TakeAttributes(const geometry::PrimitiveRecord& source);
  void Ask(int head);

  document::COrvaneDoc* doc_;
  ExtrudeSettings* settings_;
  Point3d direction_;
  double length_;
  int divisions_;
  Question question_;
};

}  // namespace commands::model3d
