// The events through which a running option command builds primitives in
// its own record buffer, moves them between the buffer, the drag image and
// the drawing, and measures, selects, moves, scales and turns them.
// COptCommand installs them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/optcmd_stores.h"

namespace document {
class COrvaneDoc;
}

namespace command::optcmd {

std::span<const EventRow> RecordBufferEvents();

// One-record and two-record primitives with the drawing's current
// attributes (without a drawing: layer, colour, line type, width and group
// 1, all else 0). Circle and arc fill `records[0..1]`.
void MakePointRecord(const document::COrvaneDoc* doc, double x, double y, double h, geometry::PrimitiveRecord* record);
void MakeLineRecord(const document::COrvaneDoc* doc, double x1, double y1, double x2, double y2, double h, double t,
                    geometry::PrimitiveRecord* record);
void MakeCircleRecord(const document::COrvaneDoc* doc, double x, double y, double r, double h, double t,
                      geometry::PrimitiveRecord records[2]);
void MakeArcRecord(const document::COrvaneDoc* doc, double x, double y, double r, double sdeg, double edeg, double h,
                   double t, geometry::PrimitiveRecord records[2]);

// A point, line, circle or arc made from the doubles at `first` onward
// (as the record makers above take them) and appended to the record buffer;
// `link`, when not negative, is the first record's link number. The index of
// the new primitive, or -1 when the buffer cannot grow (it keeps what it
// held), goes to the I4 right after the doubles.
enum class BufferPrimitiveKind { kPoint, kLine, kCircle, kArc };
std::int32_t AppendMadePrimitive(OptionCommandSession& session, OrvOptCmdArg* args, BufferPrimitiveKind kind,
                                 int first, int link = -1);

// Whether `index` is the first record of a primitive of the store's used
// records (walking from record 0 by the record counts).
bool IsPrimitiveHead(const RecordStore& store, int index);
// The same for the drawing's used records; the primitive lies wholly
// inside them.
bool IsDrawingPrimitiveHead(const document::COrvaneDoc& doc, int index);

// The drawing's counts before an addition, so that an addition whose
// records fail validation can be taken back whole.
struct DrawingMark {
  int used = 0, live = 0, selected = 0;
  bool modified = false;
};
DrawingMark MarkDrawing(const document::COrvaneDoc& doc);
// Keeps what was added behind the mark when it passes the drawing's record
// validation (true); otherwise the drawing returns to the mark (false).
bool KeepSoundAddition(document::COrvaneDoc& doc, const DrawingMark& mark);

// Appends the records of `store` to the drawing as one run and keeps them
// only when they pass the drawing's record validation; the index of the
// first record, or -1 with the drawing as it was.
int AddValidatedRun(document::COrvaneDoc& doc, const RecordStore& store);

}  // namespace command::optcmd
