// Finding the partner of a record by its link or reference number, and the
// next free numbers, in a drawing's array.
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

// The first live text or numeric text with link number `link` from `start`
// on (live packages are entered); -1 for 0 or none.
int FindTextByLink(const COrvaneDoc& doc, int link, int start);
// One above the highest link number in use from `start` up, or 1.
int GetNextLinkNumber(const COrvaneDoc& doc, int start);

// The first polyline that is not a generated one (kind 1) with the
// reference number, packages entered, live or not; -1 for 0 or none.
int FindCurvePolyline(const COrvaneDoc& doc, int refno, int start);
// One above the highest reference number of a curve (kinds 2-4) from `start`
// up, or 1.
int GetNextCurveRefNo(const COrvaneDoc& doc, int start);

// The first block reference (number at 20), dimension or leader (at 24)
// with the number, live or not, entering only plain packages; -1 for 0 or
// none.
int FindBlockReference(const COrvaneDoc& doc, int refno, int start);
int FindDimension(const COrvaneDoc& doc, int refno, int start);
int FindLeader(const COrvaneDoc& doc, int refno, int start);
// One above the highest number of a block reference, dimension or leader
// from `start` up, or 1.
int GetNextBlockRefNo(const COrvaneDoc& doc, int start);
int GetNextDimensionRefNo(const COrvaneDoc& doc, int start);
int GetNextLeaderRefNo(const COrvaneDoc& doc, int start);

}  // namespace document
