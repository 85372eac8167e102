/*
 * Works out the record counts and the file size text for the drawing settings sheet. The saved
 * count is the live count less what GeneratedRecords finds while walking the live primitives,
 * descending into plain packages.
 */
#include "document/dialogs/drawing_statistics.h"

#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;

// Records of generated primitives among the live primitives of [begin, end).
int GeneratedRecords(const PrimitiveRecord* records, geometry::PrimitiveWalk walk) {
  int generated = 0;
  for (geometry::PrimitiveSpan p : walk) {
    const PrimitiveRecord& head = records[p.index];
    if (!geometry::IsLive(head)) continue;
    const std::uint8_t kind = head.bytes[kKindOffset];
    if (head.type() == geometry::OBJ_POLYLINE && kind == kGeneratedPolyline) {
      // The span's count covers the whole primitive, so a generated block package is subtracted
      // with its members and is not walked into.
      generated += p.count;
    } else if (head.type() == geometry::OBJ_PACKAGE) {
      if (kind == kBlockPackage) {
        generated += p.count;
      } else if (kind == kPlainPackage) {
        generated += GeneratedRecords(records,
                                      geometry::WalkMembers(records, p.index, p.index + p.count));
      }
    }
  }
  return generated;
}

}  // namespace

int CountRecordsToSave(const COrvaneDoc& doc) {
  const PrimitiveRecord* records = doc.records();
  return doc.live_count() -
         GeneratedRecords(records, geometry::WalkLivePrimitives(records, doc.used_count()));
}

DrawingStatistics CollectDrawingStatistics(const COrvaneDoc& doc) {
  DrawingStatistics s;
  s.live_records = doc.live_count();
  s.saved_records = CountRecordsToSave(doc);
  s.undo_records = doc.undo_used();
  s.capacity = doc.capacity();
  return s;
}

std::string FormatFileSizeText(std::uintmax_t bytes) {
  // Integer division after adding 1023 rounds up: 1025 bytes give 2048 / 1024 = 2, and 1024 bytes
  // give 2047 / 1024 = 1.
  const std::uintmax_t kilobytes = (bytes + 1023) / 1024;
  std::string format(platform::MessageText(40325));
  std::string text;
  int field = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 2, "%d") == 0) {
      // The first %d takes the kilobytes and a later one the bytes, so the message must keep that
      // order.
      text += std::to_string(field++ == 0 ? kilobytes : bytes);
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace document
