// The whole apply of the property sheet (gather the selection, load the
// pages, change fields, replace the selection by copies, write) on a table
// of drawings: the records it leaves, the undo buffer, and the records after
// undo and redo, as checksums of their bytes. The checksums were taken from
// the program before its loaders and writers were made to skip work; a
// change in any byte written, any undo record or any count shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "commands/edit/selection_edit.h"

namespace commands::edit::property::testing {
namespace {

using Doc = document::COrvaneDoc;

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

template <typename T>
std::uint64_t FnvOf(std::uint64_t h, const T& value) {
  return Fnv(h, &value, sizeof value);
}

// The array up to and with its end marker, the undo buffer likewise, and
// the counts that go with them.
std::string RecordsSum(const Doc& doc) {
  std::uint64_t h = 1469598103934665603ULL;
  h = Fnv(h, doc.records(), static_cast<std::size_t>(doc.used_count() + 1) * geometry::kRecordSize);
  if (doc.undo_records() != nullptr)
    h = Fnv(h, doc.undo_records(),
            static_cast<std::size_t>(doc.undo_used() + 1) * geometry::kRecordSize);
  for (int n : {doc.used_count(), doc.live_count(), doc.selected_count(), doc.undo_used(),
                doc.undo_count()})
    h = FnvOf(h, n);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// What the sheet shows of the kinds the table holds.
std::string PagesSum(const PropertyPages& p) {
  std::uint64_t h = 1469598103934665603ULL;
  h = FnvOf(h, p.attributes);
  h = FnvOf(h, p.points);
  h = FnvOf(h, p.lines);
  h = FnvOf(h, p.circles);
  h = FnvOf(h, p.arcs);
  h = FnvOf(h, p.ellipses);
  h = FnvOf(h, p.elliptic_arcs);
  h = FnvOf(h, p.lines_3d);
  h = FnvOf(h, p.texts);
  h = FnvOf(h, p.polylines);
  h = Fnv(h, p.text_string.data(), p.text_string.size());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// A field marked changed, its operator (when it has one) at `op_slot`.
void Change(std::int32_t* state, int field, std::int32_t* op = nullptr, int op_slot = 0,
            int edit_operator = 0) {
  state[field] = kFieldChanged;
  if (op != nullptr) op[op_slot] = edit_operator;
}

struct ApplyCase {
  const char* name;
  std::function<void(PropertyHarness&)> draw;   // the drawing and its selection
  std::function<void(PropertyPages&)> edit;     // what the user typed
  const char* pages;                            // checksums, in order
  const char* applied;
  const char* undone;
  const char* redone;
};

void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

// Lines, every other one selected, with a selected damaged one first (its
// derived values load empty from the start).
void DrawLines(PropertyHarness& h) {
  Doc& doc = h.doc();
  h.Select(doc.AddLine(0, 0, NAN, 1, 0, 0));
  for (int i = 0; i < 40; ++i) {
    const int line = doc.AddLine(i, 0, i + (i % 3), 2 + (i % 2), 0, 0);
    if (i % 2 == 0) h.Select(line);
  }
}

// One of each plain kind, most selected, and an unselected line between.
void DrawMixed(PropertyHarness& h) {
  Doc& doc = h.doc();
  h.Select(doc.AddPoint(1, 2, 0, 0));
  h.Select(doc.AddLine(0, 0, 10, 0, 0, 0));
  doc.AddLine(0, 1, 10, 1, 0, 0);
  h.Select(doc.AddCircle(5, 5, 2, 0, 0));
  h.Select(doc.AddArc(5, 5, 3, 10, 80, 0, 0));
  h.Select(doc.AddEllipse(0, 0, 4, 2, 30, 0, 0));
  h.Select(doc.AddEllipse(1, 0, 4, 2, 30, 0, 0));
  h.Select(doc.AddEllipticArc(0, 0, 5, 3, 0, 20, 200, 0, 0));
  h.Select(doc.Add3DLine(0, 0, 0, 1, 2, 3));
  h.Select(doc.AddText("abc", 3, 4, 0));
  h.Select(AddPolyline(doc, {0, 10, 10}, {0, 0, 10}));
  h.Select(doc.AddLine(0, 7, 3, 9, 0, 0));
}

// Selected lines on a hidden layer, on a locked one and on the current one,
// in turns; a selected overlay on the hidden layer takes part all the same.
void DrawOnLayers(PropertyHarness& h) {
  Doc& doc = h.doc();
  for (int i = 0; i < 12; ++i) {
    doc.current_attributes().layer = static_cast<std::uint16_t>(1 + i % 3);
    h.Select(doc.AddLine(i, 0, i, 5, 0, 0));
  }
  doc.current_attributes().layer = 2;
  PrimitiveRecord overlay{};
  doc.GetCurrentAttributes(&overlay);
  overlay.set_type(geometry::OBJ_OVERLAY);
  overlay.set_nrec(1);
  h.Select(doc.AddPrimitive(1, &overlay));
  doc.current_attributes().layer = 1;
  doc.ShowLayer(2, 0, 0);
  doc.LockLayer(3, 1, 0);
}

void DrawUnselected(PropertyHarness& h) {
  for (int i = 0; i < 5; ++i) h.doc().AddLine(i, 0, i, 1, 0, 0);
  h.doc().AddCircle(0, 0, 1, 0, 0);
}

void EditLineStart(PropertyPages& p) {
  p.lines.x1 = 5;
  Change(p.lines.state, LinePageData::kX1, p.lines.op, LinePageData::kX1, kOperatorAdd);
}

void EditMany(PropertyPages& p) {
  using A = AttributePageData;
  p.attributes.color = 4;
  Change(p.attributes.state, A::kColor);
  p.attributes.h = 2;
  Change(p.attributes.state, A::kH, p.attributes.op, A::kOpH, kOperatorMultiply);
  EditLineStart(p);
  p.circles.radius = 1;
  Change(p.circles.state, CirclePageData::kRadius, p.circles.op, CirclePageData::kRadius,
         kOperatorSubtract);
  p.arcs.start = 350;
  Change(p.arcs.state, ArcPageData::kStart, p.arcs.op, ArcPageData::kStart, kOperatorAdd);
  p.ellipses.x_radius = 7;
  Change(p.ellipses.state, EllipsePageData::kXRadius);
  p.elliptic_arcs.y = -2;
  Change(p.elliptic_arcs.state, EllipticArcPageData::kY, p.elliptic_arcs.op, EllipticArcPageData::kY,
         kOperatorAdd);
  p.points.y = 3;
  Change(p.points.state, PointPageData::kY);
  p.lines_3d.z2 = 1;
  Change(p.lines_3d.state, Line3DPageData::kZ2, p.lines_3d.op, Line3DPageData::kZ2, kOperatorAdd);
}

// A new layer for everything, the hidden one among them: what lands there
// must not be written by the writers after the attributes.
void EditLayerAndStart(PropertyPages& p) {
  p.attributes.layer = 2;
  Change(p.attributes.state, AttributePageData::kLayer);
  EditLineStart(p);
}

void EditNothing(PropertyPages&) {}

class ApplyRecordsTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyRecordsTest, RecordsAndUndoStayAsTheyWere) {
  const ApplyCase& c = GetParam();
  PropertyHarness h;
  c.draw(h);
  Doc& doc = h.doc();
  PropertyPages pages;
  int first = 0, count = 0;
  doc.MoveSelectionToEnd(&first, &count);
  LoadPageData(doc, first, &pages);
  EXPECT_EQ(PagesSum(pages), c.pages);
  c.edit(pages);
  doc.BeginUndoStep();
  ReplaceSelectionByCopies(&doc);
  StorePageData(&doc, pages, {});
  EXPECT_EQ(RecordsSum(doc), c.applied);
  doc.UndoStep();
  EXPECT_EQ(RecordsSum(doc), c.undone);
  doc.RedoStep();
  EXPECT_EQ(RecordsSum(doc), c.redone);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ApplyRecordsTest,
    ::testing::Values(
        ApplyCase{"Lines", DrawLines, EditLineStart, "0597dadf389ce02a", "184674b219d5538f",
                 "f0c1e5ab3f887fb7", "8743fd203c624153"},
        ApplyCase{"LinesUnchanged", DrawLines, EditNothing, "0597dadf389ce02a", "f13b4965ccf92be6",
                 "9cca8610808c8b67", "35efb9f71608521a"},
        ApplyCase{"MixedKinds", DrawMixed, EditMany, "f73fb0d4acadbc53", "14ab6e126730b0ea",
                 "f13a83e158f64f2d", "77dcc46d47f0900a"},
        ApplyCase{"MixedKindsUnchanged", DrawMixed, EditNothing, "f73fb0d4acadbc53", "259f0e78f9074d04",
                 "a5d897fd579edc35", "b533c22da809fa94"},
        ApplyCase{"HiddenAndLockedLayers", DrawOnLayers, EditLayerAndStart, "81b72bf54e95a534", "6d2b1f373e756e3c",
                 "16eb6c11fa4abc85", "b4bf1089e6ce6368"},
        ApplyCase{"NoneSelected", DrawUnselected, EditMany, "d6b03e929b95a8f3", "90f3efb5f3e44038",
                 "90f3efb5f3e44038", "90f3efb5f3e44038"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commands::edit::property::testing
