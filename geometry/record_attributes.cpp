/*
 * Writes and reads attributes, fill, elevation and thickness straight in a primitive's records,
 * with the type of the head record deciding which bytes are meant. The attribute and height
 * setters write the head first, then call themselves on the members through ForEachMember, passing
 * down the records left so that nested members stay inside their parent. Fill works on the given
 * primitive alone and does not recurse. No state is kept between calls, and the setters return 1
 * on every path, so the result does not tell whether anything changed.
 */
#include "geometry/record_attributes.h"

#include <algorithm>

#include "geometry/attribute_word.h"
#include "geometry/record_walk.h"

namespace geometry {
namespace {

constexpr int kPackageKind = 16;
// Polylines keep the fill in their head, circles and ellipses in the record after it, which is why
// those need two readable records.
constexpr int kFillColorPoly = 18, kFillRgbPoly = 24;
constexpr int kFillColorCurve = 48, kFillRgbCurve = 52;  // of the second record
constexpr int kH = 48, kT = 56, kTextH = 32;
constexpr std::uint8_t kRgbFill = 253;

// The smaller of the two counts wins: with 3 records readable and a count of 5, the walk ends at
// 3.
int Extent(const PrimitiveRecord* record, int available) {
  return std::min<int>(available, RecordStep(*record));
}

// Such a package is treated as closed: the recursing setters leave its members as they are.
bool IsBlockPackage(const PrimitiveRecord& r) {
  return r.type() == OBJ_PACKAGE && r.bytes[kPackageKind] == 1;
}

// The same six types as in HasElevation, listed separately: a type added to one list must be added
// to the other to be treated alike.
bool HasHeightAndThickness(std::uint8_t type) {
  return type == OBJ_LINE || type == OBJ_CIRCLE || type == OBJ_ARC || type == OBJ_ELLIPSE ||
         type == OBJ_EARC || type == OBJ_POLYLINE;
}

// Calls f(member, records left) for each member from index 1 up to the
// primitive's count, stepping by each member's count.
template <typename F>
void ForEachMember(PrimitiveRecord* record, int available, F f) {
  // With end = 5, a member at index 3 is told that 2 records are left, whatever its own count
  // says.
  const int end = Extent(record, available);
  for (int i = 1; i < end; i += RecordStep(record[i])) f(record + i, end - i);
}

}  // namespace

bool TakesAttributes(std::uint8_t type) {
  return (type >= 1 && type <= 8) || type == 10 || (type >= 18 && type <= 20) || type == 22 ||
         type == 23 || (type >= 25 && type <= 27) || type == 32 || (type >= 48 && type <= 51);
}

int SetRecordAttributes(PrimitiveRecord* record, int available, const int on[kAttrCount],
                        const int values[kAttrCount]) {
  if (record == nullptr || available < 1) return 1;
  const std::uint8_t type = record->type();
  if (!TakesAttributes(type)) return 1;
  if (on[kAttrLayer]) SetPrimitiveLayer(values[kAttrLayer], record);
  // The values are narrowed to the field's width without a range check: a colour of 256 is stored
  // as 0. The group keeps 16 bits.
  if (on[kAttrColor]) record->set_color(static_cast<std::uint8_t>(values[kAttrColor]));
  if (on[kAttrLineType]) record->set_ltype(static_cast<std::uint8_t>(values[kAttrLineType]));
  if (on[kAttrWidth]) record->set_width(static_cast<std::uint8_t>(values[kAttrWidth]));
  if (on[kAttrMaterial]) record->set_material(static_cast<std::uint8_t>(values[kAttrMaterial]));
  if (on[kAttrGroup]) record->set_group(static_cast<std::uint16_t>(values[kAttrGroup]));
  switch (type) {
    case OBJ_POLYLINE:
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
      ForEachMember(record, available, [&](PrimitiveRecord* member, int left) {
        SetRecordAttributes(member, left, on, values);
      });
      break;
    // Inside a dimension or leader the texts alone take the attributes; other sub-records are
    // passed over.
    case OBJ_DIM:
    case OBJ_LEADER: {
      const int end = Extent(record, available);
      for (int i = 1; i < end; ++i)
        if (record[i].type() == OBJ_TEXT || record[i].type() == OBJ_NUMTEXT)
          SetRecordAttributes(record + i, end - i, on, values);
      break;
    }
    case OBJ_PACKAGE:
      if (!IsBlockPackage(*record))
        ForEachMember(record, available, [&](PrimitiveRecord* member, int left) {
          SetRecordAttributes(member, left, on, values);
        });
      break;
  }
  return 1;
}

int SetRecordFill(PrimitiveRecord* record, int available, int on, std::uint8_t fillcolor,
                  std::uint32_t rgb) {
  if (record == nullptr || !on || available < 1) return 1;
  const std::uint8_t type = record->type();
  if ((type == OBJ_CIRCLE || type == OBJ_ELLIPSE) && available >= 2) {
    record[1].bytes[kFillColorCurve] = fillcolor;
    // For any other colour the RGB bytes keep their former value.
    if (fillcolor == kRgbFill) record[1].Set<std::uint32_t>(kFillRgbCurve, rgb);
  } else if (type == OBJ_POLYLINE || type == OBJ_3DPOLY) {
    record->bytes[kFillColorPoly] = fillcolor;
    if (fillcolor == kRgbFill) record->Set<std::uint32_t>(kFillRgbPoly, rgb);
  }
  return 1;
}

void GetRecordFill(const PrimitiveRecord* record, int available, std::uint8_t* fillcolor,
                   std::uint32_t* rgb) {
  if (record == nullptr || available < 1) return;
  const std::uint8_t type = record->type();
  // A circle or ellipse with just its head readable leaves both outputs alone, so the caller has
  // to set them beforehand.
  if ((type == OBJ_CIRCLE || type == OBJ_ELLIPSE) && available >= 2) {
    *fillcolor = record[1].bytes[kFillColorCurve];
    if (*fillcolor == kRgbFill) *rgb = record[1].Get<std::uint32_t>(kFillRgbCurve);
  } else if (type == OBJ_POLYLINE || type == OBJ_3DPOLY) {
    *fillcolor = record->bytes[kFillColorPoly];
    if (*fillcolor == kRgbFill) *rgb = record->Get<std::uint32_t>(kFillRgbPoly);
  }
}

int SetRecordHeightAndThickness(PrimitiveRecord* record, int available, int on_h, int on_t,
                                double h, double t) {
  if (record == nullptr || available < 1) return 1;
  const std::uint8_t type = record->type();
  if (type == OBJ_POINT) {
    // A point has no thickness, so on_t has no effect on it.
    if (on_h) record->Set<double>(kH, h);
  } else if (HasHeightAndThickness(type)) {
    if (on_h) record->Set<double>(kH, h);
    if (on_t) record->Set<double>(kT, t);
  } else if (type == OBJ_TEXT || type == OBJ_NUMTEXT) {
    if (on_h) record->Set<double>(kTextH, h);
  }
  // A polyline's head has already been written above; its members follow here with the same flags
  // and values.
  if (type == OBJ_POLYLINE || (type == OBJ_PACKAGE && !IsBlockPackage(*record)))
    ForEachMember(record, available, [&](PrimitiveRecord* member, int left) {
      SetRecordHeightAndThickness(member, left, on_h, on_t, h, t);
    });
  return 1;
}

void GetRecordHeightAndThickness(const PrimitiveRecord* record, int available, double* h,
                                 double* t) {
  *h = *t = 0.0;
  if (record == nullptr || available < 1) return;
  const std::uint8_t type = record->type();
  if (type == OBJ_POINT) {
    *h = record->Get<double>(kH);
  } else if (HasHeightAndThickness(type)) {
    *h = record->Get<double>(kH);
    *t = record->Get<double>(kT);
  } else if (type == OBJ_TEXT || type == OBJ_NUMTEXT) {
    *h = record->Get<double>(kTextH);
  }
}

bool HasElevation(int type) {
  switch (type) {
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_ELLIPSE:
    case OBJ_EARC:
    case OBJ_POLYLINE:
      return true;
    default:
      return false;
  }
}

}  // namespace geometry
