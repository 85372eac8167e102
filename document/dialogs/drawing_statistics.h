// The figures the drawing settings sheet shows on its status page.
#pragma once

#include <cstdint>
#include <string>

namespace document {

class COrvaneDoc;

struct DrawingStatistics {
  int live_records = 0;   // records of live primitives
  int saved_records = 0;  // of those, the ones a save writes
  int undo_records = 0;   // records in the undo buffer
  int capacity = 0;       // records the array holds without growing
};

// Records that a save writes: the live records without the generated
// polylines of curves and the generated block packages, which are made
// again from their sources when the drawing is read. Plain packages are
// looked into member by member.
int CountRecordsToSave(const COrvaneDoc& doc);

// The figures of a drawing whose array has just been compacted.
DrawingStatistics CollectDrawingStatistics(const COrvaneDoc& doc);

// "%dKB (%dﾊﾞｲﾄ)" of a file size; kilobytes are rounded up, so an exact
// multiple of 1024 shows its exact count and an empty file 0KB.
std::string FormatFileSizeText(std::uintmax_t bytes);

}  // namespace document
