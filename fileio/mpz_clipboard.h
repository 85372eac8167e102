// The clipboard form "VELMOR-MPZ": copied primitives as the drawing's own
// 64-byte records, relative to the copy's base point and in entry units of
// a drawing of entry-scale ratio 1.
//
//   bytes 0-63   header record: zero but for the 16-bit record count at 8
//   from 64      the copied primitives, each whole, in drawing order
//   then         an end marker record (type 255)
//   the block is (S + 500) x 64 bytes; the rest stays zero.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace fileio {

inline constexpr char kMpzClipboardFormat[] = "VELMOR-MPZ";
// Records the block holds beyond the copied ones.
inline constexpr int kMpzClipboardSpare = 500;
inline constexpr int kMpzCountOffset = 8;

// The block of a run of `count` whole copied primitives: moved by minus the
// base point, then, when `entry_scale_ratio` is not 1, scaled about the
// origin by its inverse (texts in paper units keep their sizes). Every
// embedded-item placement record travels with item number 0: no hidden copy
// of the item is made, so a paste gets a placeholder. The count at byte 8
// holds the record count modulo 65,536 (the field is 16 bits wide).
std::vector<unsigned char> MakeMpzClipboardBlock(const geometry::PrimitiveRecord* run, int count,
                                                 double base_x, double base_y,
                                                 double entry_scale_ratio);

enum class MpzBlockError {
  kNone,
  kTooShort,      // no room for the header and one record
  kNoEndMarker,   // no end marker inside the block
  kCutPrimitive,  // a primitive runs past the end marker
  kBadRecord,     // a head record that no copy writes (free, system, count 0)
  kCountMismatch  // the 16-bit count disagrees with the records found
};

// The records of a block from any process, up to its end marker (not
// included). The block is trusted only as far as it checks out: records
// are read up to the end marker found inside the block, the 16-bit count
// must equal their number modulo 65,536, and every primitive (members of
// packages too) must be whole before the marker. Accepted records come
// back live (undo levels 0, not selected) and embedded-item placement
// records carry number 0. On any error `records` is left empty.
MpzBlockError ReadMpzClipboardBlock(const unsigned char* data, std::size_t size,
                                    std::vector<geometry::PrimitiveRecord>* records);

// Adds pasted records (at ratio 1, relative to their base point) to the
// drawing as one undo step: scaled about the origin by `entry_scale_ratio`
// (paper-unit texts keep their sizes), turned about it by `angle` degrees,
// moved by (x, y), then checked as a file's records are; curve pairs,
// dimensions and leaders take numbers of their own in it, texts lose their
// link to a registered text style (byte 78 becomes 0). The primitives
// added; -1 when the drawing cannot take them all (nothing is added).
int AddPastedRecords(std::vector<geometry::PrimitiveRecord> records, double entry_scale_ratio,
                     double angle, double x, double y, document::COrvaneDoc* doc);

// Adds the records of a block to the drawing as one undo step: scaled from
// ratio 1 to `entry_scale_ratio` about the origin (paper-unit texts keep
// their sizes), the block's base point on the drawing's origin, checked as
// a file's records are. The primitives added; -1 when the block is refused
// or the drawing cannot take them all (the drawing is then as it was).
int PasteMpzClipboardBlock(const unsigned char* data, std::size_t size, double entry_scale_ratio,
                           document::COrvaneDoc* doc);

}  // namespace fileio
