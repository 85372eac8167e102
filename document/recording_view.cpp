/*
 * Turns each drawing or measuring request into one Call appended to `calls` and paints nothing, so
 * a test can compare the list with what it expects. Calls by index store the index and leave the
 * record type at -1; calls by record store the type and leave the index at -1. Names and Count
 * read the list back. Entries pile up across calls until the owner of the view empties `calls`.
 */
#include "document/recording_view.h"

#include "geometry/primitive_record.h"

namespace document {
namespace {

// A null record is written down as type -1, the value that calls by index also leave there, so
// recording does not read through a null pointer.
int TypeOf(const geometry::PrimitiveRecord* record) { return record ? record->type() : -1; }
int TargetOf(DrawTarget target) { return target == DrawTarget::kWindow ? 0 : 1; }

}  // namespace

void RecordingDocumentView::DrawPrimitiveAt(int index, const ViewDrawArgs& args, int rop) {
  // The braces fill Call in the order its fields are declared: name, index, record_type, on, rop,
  // target, value, highlight. Reordering the struct would shift the recorded numbers without a
  // compile error. Fields left off the end take the struct's defaults.
  calls.push_back({"DrawPrimitiveAt", index, -1, -1, rop, -1, args.mode});
}
void RecordingDocumentView::DrawPrimitive(const geometry::PrimitiveRecord* record,
                                          const ViewDrawArgs& args, int rop) {
  calls.push_back({"DrawPrimitive", -1, TypeOf(record), -1, rop, -1, args.mode});
}
void RecordingDocumentView::DrawOrEraseAt(int index, bool on) {
  calls.push_back({"DrawOrEraseAt", index, -1, on ? 1 : 0});
}
void RecordingDocumentView::DrawOrErase(const geometry::PrimitiveRecord* record, bool on) {
  calls.push_back({"DrawOrErase", -1, TypeOf(record), on ? 1 : 0});
}
void RecordingDocumentView::DrawUndoRecord(const geometry::PrimitiveRecord* record) {
  calls.push_back({"DrawUndoRecord", -1, TypeOf(record)});
}
void RecordingDocumentView::DrawSelectedAt(int index, bool on, int rop) {
  calls.push_back({"DrawSelectedAt", index, -1, on ? 1 : 0, rop});
}
void RecordingDocumentView::DrawSelected(const geometry::PrimitiveRecord* record, bool on,
                                         int rop) {
  calls.push_back({"DrawSelected", -1, TypeOf(record), on ? 1 : 0, rop});
}
void RecordingDocumentView::DrawMarksAt(DrawTarget target, int index, bool on, int rop) {
  calls.push_back({"DrawMarksAt", index, -1, on ? 1 : 0, rop, TargetOf(target)});
}
void RecordingDocumentView::DrawMarks(DrawTarget target, const geometry::PrimitiveRecord* record,
                                      bool on, int rop) {
  calls.push_back({"DrawMarks", -1, TypeOf(record), on ? 1 : 0, rop, TargetOf(target)});
}
void RecordingDocumentView::DrawSelection(DrawTarget target, bool highlight, bool on, int start,
                                          int rop) {
  calls.push_back({"DrawSelection", -1, -1, on ? 1 : 0, rop, TargetOf(target), start,
                   highlight ? 1 : 0});
}
void RecordingDocumentView::DrawBoxMarker(double, double, double, double, double, double,
                                          int mode) {
  // The six box corners are dropped, so a test can check that a marker was asked for and its mode,
  // but not its place.
  calls.push_back({"DrawBoxMarker", -1, -1, -1, 0, -1, mode});
}
void RecordingDocumentView::DrawGrid(unsigned color) {
  // A colour with its top bit set reads back as a negative value; cast it to unsigned before
  // comparing.
  calls.push_back({"DrawGrid", -1, -1, -1, 0, -1, static_cast<int>(color)});
}
void RecordingDocumentView::DrawLayer(DrawTarget target, int layer, bool on) {
  calls.push_back({"DrawLayer", -1, -1, on ? 1 : 0, 0, TargetOf(target), layer});
}
bool RecordingDocumentView::GetTextExtents(const geometry::PrimitiveRecord* text, double& xmin,
                                           double& ymin, double& zmin, double& xmax,
                                           double& ymax, double& zmax) {
  calls.push_back({"GetTextExtents", -1, TypeOf(text)});
  // The request is already recorded here, so a refused one counts too. The six outputs then keep
  // what the caller had in them.
  if (!measures_text) return false;
  xmin = text_box[0], ymin = text_box[1], zmin = text_box[2];
  xmax = text_box[3], ymax = text_box[4], zmax = text_box[5];
  return true;
}

std::vector<std::string> RecordingDocumentView::Names() const {
  std::vector<std::string> names;
  for (const Call& c : calls) names.push_back(c.name);
  return names;
}

int RecordingDocumentView::Count(const std::string& name) const {
  int n = 0;
  // Adds 1 or 0 for each entry. The match is exact, so "DrawMarks" does not count "DrawMarksAt".
  for (const Call& c : calls) n += c.name == name;
  return n;
}

}  // namespace document
