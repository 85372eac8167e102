// Classic dimension links: a dimension part (a line, circle, arc or a line
// or arc member of a plain polyline) and its value text share one nonzero
// link number. These operations measure parts, rebuild value texts in a
// number format, place them beside their parts, link a part with a text,
// recompute the values of selected texts and release links. Every change
// of the drawing replaces primitives by copies inside one undo step, so an
// undo brings the old primitives back whole.
//
// The partner searches walk the drawing's top-level primitives once per
// operation into a link-number index: members of packages (generated
// figures) are never partners, and primitives on locked or hidden layers
// are never touched by the automatic searches.
#pragma once

#include <map>
#include <vector>

#include "commands/annotation/dimension_geometry.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace commands::annotation {

using geometry::PrimitiveRecord;

// The number format and placement options of the value texts.
struct DimensionLinkSettings {
  int Unit = 0;  // 0 mm, 1 cm, 2 m, 3 km
  int Decimal = 0;
  int Zero = 0, Marume = 0, Comma = 0;
  int Pos = 0;       // place rebuilt texts beside their parts
  int Plotsize = 0;  // Rise given on paper
  double Rise = 0;
};

// Where the value text of a part goes by default.
struct ValueTextPlacement {
  double angle = 0;  // reading angle
  Point at;          // middle of the part
  double measure = 0, rise = 0;
  bool round = false;  // a circle or arc: the ends below apply
  Point ends[2];
  double end_angles[2] = {0, 0};
};

class DimensionLinks {
 public:
  // `reading` carries the drafter angle, "DimDraft" and "NType" of the
  // reading-angle rule shared with DIM.
  DimensionLinks(document::COrvaneDoc& doc, const DimensionLinkSettings& settings,
                 const DimensionParams& reading);

  // ----- Values and places.
  // The length of the part record at `index` in units of the value.
  double MeasurePart(int index) const;
  double CalcValueTextAngle(int index) const;
  ValueTextPlacement CalcValueTextPlacement(int index) const;
  // The text at `text` rebuilt: numeric, showing the measure in the format
  // at the old text's place, alignment and rotation; else a plain copy.
  // Added to the drawing (its index), or into *preview (its record count);
  // negative on failure. The head keeps the old layer word, attributes and
  // link number.
  int MakeValueText(int text, double measure, bool numeric, geometry::RecordBuffer* preview);
  // The text at `text` moved to the default place of the part.
  void PlaceValueText(int part, int text);
  // The text moved into the sector of the cursor around the default place;
  // `half_length` is half a straight part's length, 0 for a round one.
  static void PlaceAtCursor(PrimitiveRecord* text, const ValueTextPlacement& p,
                            double half_length, Point cursor);
  // The format stored in a text's records.
  static void TakeFormatFromText(const PrimitiveRecord* text, DimensionLinkSettings* settings);

  // ----- Links.
  // The text nearest the middle of the part record at `part`, closer than
  // twice the distance from the middle to the record's first point; -1.
  int FindNearestText(int part) const;
  // The offset of the polyline member carrying the link; 0 when none (or
  // no polyline).
  int FindLinkedSegment(int index, int link) const;
  // The partner of the linked primitive at `index` (member `segment` of a
  // polyline): for a text the part (its member offset in *partner_segment),
  // for a part the text. False without a link or a partner.
  bool FindPartner(int index, int segment, int* partner, int* partner_segment) const;
  // The link number the primitive at `index` (member `segment`) carries.
  int LinkOf(int index, int segment) const;
  // Every linked primitive: the top-level index and, for a polyline, the
  // offset of each linked member (0 for the other kinds).
  struct LinkedRecord {
    int index = -1, segment = 0;
  };
  std::vector<LinkedRecord> LinkedRecords() const;
  // Keeps in the selection what a change (linked numeric texts) or a
  // release (linked parts and texts, polylines with a linked record, every
  // numeric text) works on; with `deselect` the others lose their selected
  // bit and are redrawn plain. True when something qualifies.
  bool FilterSelection(bool change, bool deselect);
  // Half the length of a straight part in drawing units; 0 for a round one.
  double HalfLength(int part) const;
  // Links the part (primitive `part`, member `segment`) with the text; the
  // former partners of both become plain. With `position` the rebuilt text
  // goes into the sector of that point around the part (as the preview
  // showed it). 1; 0 when the drawing is full (nothing of the link then
  // stays in the drawing).
  int LinkPair(int part, int segment, int text, const Point* position = nullptr);
  // Opens one undo step and recomputes (change) or releases the selection.
  // 1; 0 when the drawing is full.
  int ApplyToSelection(bool change);

 private:
  struct LinkIndex {
    std::map<int, std::vector<int>> holders;  // link number -> top-level primitives
  };
  LinkIndex BuildIndex() const;
  int RecomputeSelectedValueTexts();
  int ReleaseSelectedLinks();
  int ReleasePartners(const LinkIndex& index, int link);
  // A copy of the primitive added to the drawing (texts rebuilt); -1.
  int CopyPrimitive(int index, double measure, bool numeric);
  // Replaces the primitive at `index` by the copy at `copy` in the step.
  void Replace(int index, int copy);
  void RemoveLastAdded(int index);
  bool Touchable(const PrimitiveRecord& r) const;

  document::COrvaneDoc& doc_;
  DimensionLinkSettings settings_;
  DimensionParams reading_;
};

}  // namespace commands::annotation
