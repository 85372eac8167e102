// The rules by which SCALE changes one selected primitive: points, sizes,
// scale factors and angles of each type under a scale by sx in X and sy in
// Y about a base point; circles that become ellipses under unequal factors;
// dimensions whose values follow their new size; and the numeric texts that
// show the length of a line, circle, arc or ellipse, replaced by texts of
// the new length. A size-only mode changes the sizes of circles, arcs,
// ellipses and texts in place.
//
// Records are taken in the frame the caller chose (the view's drafter frame
// when its drafter is on); X and Y are that frame's.
#pragma once

#include <unordered_map>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The options of SCALE that the rules read.
struct ScaleRuleOptions {
  int size_only = 0;          // "Type"
  int dim = 0;                // "Dim": 0 texts alone, 1 value follows, 2 value and place
  int circle_to_ellipse = 0;  // "bCircle2Ellipse"
  // The factors the selected linked texts are scaled with ("Scale" on with
  // an unticked axis gives 1 there).
  double text_sx = 1, text_sy = 1;
};

// The value text of a dimension (`count` records) rebuilt for `value`: the
// text's own style, angle and origin, the value formatted by the style; its
// place, height and attributes kept. Only the value field changes when the
// new text would not take the same number of records.
void RebuildDimensionValueText(document::COrvaneDoc& doc, geometry::PrimitiveRecord* text,
                               int count, double value);

// The length a linked numeric text shows for its owner: a line's length, a
// circle's circumference, an arc's length, an ellipse's perimeter or an
// elliptic arc's length, divided by the drawing's writing-scale factor (the
// factor its annotation texts are sized by; the value reads as the
// dimension commands give it); 0 for other types.
double CurveLength(const geometry::PrimitiveRecord* record, int available,
                   double writing_scale_factor);
// The drawing's writing-scale factor.
double WritingScaleFactorOf(const document::COrvaneDoc& doc);
// A length as a dimension's value shows it: over the writing-scale factor.
double LengthValue(const document::COrvaneDoc& doc, double length);
// The middle of a line, or the point of a circle, arc, ellipse or elliptic
// arc halfway along its angles; false for other types.
bool CurveMidpoint(const geometry::PrimitiveRecord* record, int available, command::Point2d* mid);

// Adds a numeric text of `value` at (x, y) made like the text at `text`:
// its style, box, rotation, alignment, elevation, attributes and link
// number. Its index, or -1 when the drawing is full.
int AddLengthTextLike(document::COrvaneDoc& doc, int text, double value, double x, double y);

// One scale of the selection: the base point and factors, the drawing, and
// what the edit has to remember (the dimensions and leaders it changed, the
// texts by link number).
class PrimitiveScaler {
 public:
  // `view` (may be null) gives the drafter frame of replaced texts.
  PrimitiveScaler(document::COrvaneDoc* doc, command::CommandView* view,
                  const ScaleRuleOptions& options, command::Point2d base, double sx, double sy);

  // Scales the primitive at `index` by its type's rule. False when a linked
  // text could not be replaced (the drawing is full); what was scaled stays.
  bool ScaleRecord(int index);

  bool dimensions_changed() const { return dimensions_changed_; }
  bool leaders_changed() const { return leaders_changed_; }

 private:
  bool ScaleMember(int index, bool in_polyline);
  void ScaleDimension(int index);
  // The live text or numeric text linked to the record (with "Dim" on), or
  // -1; the record's middle goes to old_mid_.
  int FindLinkedText(const geometry::PrimitiveRecord* record, int available);
  // Replaces the linked text by one showing the owner's new length.
  bool UpdateLinkedNumericText(int owner, int text);
  int AddReplacementNumericText(int text, double value, command::Point2d new_mid);
  void TurnToFrame(geometry::PrimitiveRecord* record, int count, bool to_frame) const;

  document::COrvaneDoc* doc_;
  command::CommandView* view_;
  ScaleRuleOptions o_;
  command::Point2d base_;
  double sx_, sy_;
  bool dimensions_changed_ = false, leaders_changed_ = false;
  command::Point2d old_mid_;
  // The first live text of each link number, built once per edit.
  std::unordered_map<int, int> texts_by_link_;
};

}  // namespace commands::edit
