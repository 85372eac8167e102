// The pairing numbers' places in records, and the curve-polyline lookups.
// Link numbers and the reference numbers of blocks, dimensions and leaders
// are found by the document itself (COrvaneDoc::FindTextByLink,
// COrvaneDoc::FindReference and the number bitmaps).
//
// Link numbers (u16 at byte 14) tie a text to the primitive it annotates;
// reference numbers pair a curve polyline with its generated polyline (u16
// at 20 of both), and a block reference, dimension or leader with its
// generated package (u16 at 20 of a block reference and of packages, at 24
// of dimensions and leaders). Number 0 means unpaired and is never found.
#pragma once

#include <cstdint>

namespace document {

class COrvaneDoc;

// Byte offsets and kinds of the pairing numbers.
inline constexpr int kRefNoOffset = 20;
inline constexpr int kDimRefNoOffset = 24;
inline constexpr int kKindOffset = 16;
enum PackageKind : std::uint8_t {
  kPlainPackage = 0,
  kBlockPackage = 1,
  kDimensionPackage = 3,
  kLeaderPackage = 4,
};
enum PolylineKind : std::uint8_t { kPlainPolyline = 0, kGeneratedPolyline = 1 };

// The first polyline that is not a generated one (kind 1) with the
// reference number, packages entered, live or not; -1 for 0 or none.
int FindCurvePolyline(const COrvaneDoc& doc, int refno, int start);
// One above the highest reference number of a curve (kinds 2-4) from `start`
// up, or 1.
int GetNextCurveRefNo(const COrvaneDoc& doc, int start);

}  // namespace document
