// The pairing numbers' places in records. The lookups themselves are the
// document's (COrvaneDoc::FindTextByLink, COrvaneDoc::FindReference,
// COrvaneDoc::FindCurvePolyline and the number bitmaps).
//
// Link numbers (u16 at byte 14) tie a text to the primitive it annotates;
// reference numbers pair a curve polyline with its generated polyline (u16
// at 20 of both), and a block reference, dimension or leader with its
// generated package (u16 at 20 of a block reference and of packages, at 24
// of dimensions and leaders). Number 0 means unpaired and is never found.
#pragma once

#include <cstdint>

namespace document {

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

}  // namespace document
