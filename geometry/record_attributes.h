// Attributes, fill, elevation and height of one primitive, applied to every
// record of it that draws: members of polylines and faces, the texts of
// dimensions and leaders, the members of packages other than block
// packages. Records change in place; nothing is drawn or marked.
//
// `available` is the number of records readable from `record`; nothing
// beyond min(available, the primitive's count) is touched.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"

namespace geometry {

// Indexes of the six attributes in the on-flag and value arrays.
enum RecordAttribute : int {
  kAttrLayer = 0,
  kAttrColor,
  kAttrLineType,
  kAttrWidth,
  kAttrMaterial,
  kAttrGroup,
  kAttrCount
};

// True for the types that carry attributes of their own.
bool TakesAttributes(std::uint8_t type);

// Sets each attribute whose on-flag is non-zero, recursing by type. 1.
int SetRecordAttributes(PrimitiveRecord* record, int available, const int on[kAttrCount],
                        const int values[kAttrCount]);

// Circles, ellipses, polylines and 3D polylines: with `on` the fill colour,
// and the RGB value when the colour is 253. 1.
int SetRecordFill(PrimitiveRecord* record, int available, int on, std::uint8_t fillcolor,
                  std::uint32_t rgb);
// The fill colour, and the RGB only when the colour is 253; other types
// leave both outputs as they were.
void GetRecordFill(const PrimitiveRecord* record, int available, std::uint8_t* fillcolor,
                   std::uint32_t* rgb);

// The 2D figures that carry an elevation and a thickness (the doubles at
// bytes 48 and 56).
bool HasElevation(int type);

// Elevation h and height t by their on-flags (a text's elevation only),
// recursing into polylines and plain packages. 1.
int SetRecordHeightAndThickness(PrimitiveRecord* record, int available, int on_h, int on_t,
                                double h, double t);
// Both outputs start at 0.
void GetRecordHeightAndThickness(const PrimitiveRecord* record, int available, double* h,
                                 double* t);

}  // namespace geometry
