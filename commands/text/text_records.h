// What the text commands ask of the records they walk: whether a record is
// a text, whether a primitive is chosen (live, selected, on a shown layer),
// the packages of dimensions and leaders with the flags that keep their
// texts, and the Ctrl rotation step of a dragged text.
#pragma once

#include <cstdint>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace commands::text {

inline constexpr int kPackageKindByte = 16, kPackageRefNoWord = 20, kOwnerFlagsByte = 17;
inline constexpr std::uint8_t kDimensionPackage = 3, kLeaderPackage = 4;
// Owners whose text stays as it is: dimensions with bit 2, leaders with bit 0.
inline constexpr std::uint8_t kDimensionKeepsText = 0x04, kLeaderKeepsText = 0x01;

inline bool IsText(const geometry::PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
}

// Live, selected and on a layer that is shown.
inline bool Chosen(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord& r) {
  return r.creundo() >= 0 && r.delundo() <= 0 && (r.flag() & geometry::kFlagSelected) != 0 &&
         !doc.IsLayerHidden(r.layer());
}

inline bool IsDimensionOrLeaderPackage(const geometry::PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && (r.bytes[kPackageKindByte] == kDimensionPackage ||
                                               r.bytes[kPackageKindByte] == kLeaderPackage);
}

// The dimension or leader that owns the generated package at `package`
// when its text may be changed (the owner exists and its flag keeps no
// text); -1 otherwise.
inline int EditableOwnerOf(const document::COrvaneDoc& doc, int package) {
  const geometry::PrimitiveRecord& p = *doc.RecordAt(package);
  if (!IsDimensionOrLeaderPackage(p)) return -1;
  const bool dimension = p.bytes[kPackageKindByte] == kDimensionPackage;
  const int number = p.Get<std::uint16_t>(kPackageRefNoWord);
  const int owner = dimension ? doc.FindDimension(number, 0) : doc.FindLeader(number, 0);
  if (owner < 0) return -1;
  const std::uint8_t keeps = dimension ? kDimensionKeepsText : kLeaderKeepsText;
  return (doc.RecordAt(owner)->bytes[kOwnerFlagsByte] & keeps) ? -1 : owner;
}

// General/"CtrlRAngle": what one Ctrl-click turns a dragged text by.
double CtrlRotationStep();

}  // namespace commands::text
