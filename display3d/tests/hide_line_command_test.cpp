#include "display3d/hide_line_command.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/paper.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/dialog_pump.h"
#include "view/navigation/navigation_target.h"

namespace display3d {
namespace {

using command::testing::CommandHarness;
using geometry::PrimitiveRecord;
namespace fields = geometry::fields;
using V3 = std::array<double, 3>;

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

class FakeNavigation : public view::navigation::NavigationTarget {
 public:
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override {}
  view::ViewTransform transform;
  view::ViewHistory history;
};

// The records of a closed 3D polygon (or an open polyline) through points.
std::vector<PrimitiveRecord> Poly(const document::COrvaneDoc& doc, std::vector<V3> pts,
                                  bool closed) {
  if (closed) pts.push_back(pts.front());
  std::vector<double> xs, ys, zs;
  for (const V3& p : pts) {
    xs.push_back(p[0]);
    ys.push_back(p[1]);
    zs.push_back(p[2]);
  }
  std::vector<PrimitiveRecord> r(pts.size());
  doc.Make3DPolyline(r.data(), static_cast<int>(pts.size()), xs.data(), ys.data(), zs.data(),
                     closed ? 1 : 0);
  return r;
}

int Add(document::COrvaneDoc& doc, const std::vector<PrimitiveRecord>& r, int layer = 1,
        int color = 2, int group = 0) {
  const int index = doc.AddPrimitive(static_cast<int>(r.size()), r.data());
  PrimitiveRecord* head = doc.RecordAt(index);
  head->set_attr(static_cast<std::uint16_t>(layer));
  head->set_color(static_cast<std::uint8_t>(color));
  head->set_group(static_cast<std::uint16_t>(group));
  return index;
}

const std::vector<V3> kSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

class HideLineTest : public ::testing::Test {
 protected:
  HideLineTest() {
    platform::SetAppProfile(&h.profile());
    cmd_ = h.Put<CHideline>(SlotOf("HIDE"));
    h.view().projection = view::kAxonometric;
    nav.transform.SetScreenRect(0, 0, 400, 300);
    nav.transform.m_nProjection = view::kAxonometric;
    nav.transform.m_nAxonometricKind = 1;
    const view::Box3 e{0, 0, 0, 1, 1, 1};
    nav.transform.FitCameraToExtents(e);
    nav.transform.SetupProjection(e);
    nav.transform.ZoomExtents3D(e);
    SetNewDrawingOpener([this]() -> document::COrvaneDoc* {
      ++opened;
      return open_fails ? nullptr : &h.other_doc();
    });
  }
  ~HideLineTest() override {
    SetNewDrawingOpener(nullptr);
    platform::SetAppProfile(nullptr);
  }

  bool Open() {
    if (!h.app().OnMenuCommand(CHideline::kCommandId)) return false;
    h.RunUntilIdle();
    return h.app().CurrentOptionDialog() == &cmd_->dialog();
  }
  // Runs with a fake engine answering `answer` and `result`.
  void RunFake(int answer, PerspectiveList result) {
    cmd_->engine = [this, answer, result](const HiddenLineInput& in, const HiddenLineControl&,
                                          PerspectiveList* out) {
      ++engine_calls;
      seen_faces.assign(in.faces, in.faces + in.face_items);
      *out = result;
      return answer;
    };
    ASSERT_TRUE(Open());
    h.DialogOk();
  }

  CommandHarness h;
  FakeNavigation nav;
  view::navigation::ScopedNavigationBinding binding{&h.view(), &nav};
  CHideline* cmd_ = nullptr;
  int opened = 0;
  bool open_fails = false;
  int engine_calls = 0;
  PerspectiveList seen_faces;
};

PerspectiveList FakeResult() {
  const ItemAttributes a{3, 5, 2, 1, 8};
  PerspectiveList r;
  r.push_back(PerspectiveItem::ListHeader(0, 0));
  r.push_back(PerspectiveItem::ObjectHeader(kItemSegment, 3, a, 2));
  r.push_back(PerspectiveItem::Vertex(0, 0, 0));
  r.push_back(PerspectiveItem::Vertex(10, 0, 0));
  r.push_back(PerspectiveItem::ObjectHeader(kItemOpenPolyline, 4, a, 3));
  r.push_back(PerspectiveItem::Vertex(0, 5, 0));
  r.push_back(PerspectiveItem::Vertex(10, 5, 0));
  r.push_back(PerspectiveItem::Vertex(10, 8, 0));
  r.push_back(PerspectiveItem::Vertex(99, 99, 0));  // a stray item is stepped over
  r.push_back(PerspectiveItem::ObjectHeader(kItemClosedPolygon, 4, a, 3));
  r.push_back(PerspectiveItem::Vertex(20, 0, 0));
  r.push_back(PerspectiveItem::Vertex(30, 0, 0));
  r.push_back(PerspectiveItem::Vertex(25, 6, 0));
  r[0].set_count(static_cast<int>(r.size()));
  r[0].set_objects(3);
  return r;
}

TEST_F(HideLineTest, TheDialogShowsAndStoresItsTwoOptions) {
  h.profile().WriteInt("HideLine", "BackFace", 1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(cmd_->dialog().caption(), "隠線除去");
  EXPECT_TRUE(cmd_->dialog().Checked(kHideBackFace));
  EXPECT_FALSE(cmd_->dialog().Checked(kHideCorreLine));
  // Cancel ends without a run and without writing.
  cmd_->dialog().UserSetChecked(kHideCorreLine, true);
  h.DialogCancel();
  EXPECT_EQ(h.profile().GetInt("HideLine", "CorreLine", 7), 7);
  EXPECT_EQ(opened, 0);

  cmd_->engine = [](const HiddenLineInput& in, const HiddenLineControl&, PerspectiveList* out) {
    EXPECT_EQ(in.flags, PerspectiveFlags(false, true, true));
    *out = {PerspectiveItem::ListHeader(1, 0)};
    return 0;
  };
  ASSERT_TRUE(Open());
  cmd_->dialog().UserSetChecked(kHideCorreLine, true);
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("HideLine", "BackFace", 0), 1);
  EXPECT_EQ(h.profile().GetInt("HideLine", "CorreLine", 0), 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(h.app().current_command(), nullptr);
  // An empty model gives an empty drawing.
  for (int i = 0; i < h.other_doc().used_count(); ++i)
    EXPECT_GE(h.other_doc().RecordAt(i)->type(), geometry::kFirstSystemType);
}

TEST_F(HideLineTest, TheResultBecomesLinesAndPolylinesInANewFittedDrawing) {
  RunFake(0, FakeResult());
  ASSERT_EQ(opened, 1);
  document::COrvaneDoc& made = h.other_doc();
  EXPECT_EQ(cmd_->result_document(), &made);
  std::vector<const PrimitiveRecord*> heads;
  for (int i = 0; i < made.used_count(); i += geometry::RecordStep(*made.RecordAt(i)))
    if (made.RecordAt(i)->type() < geometry::kFirstSystemType) heads.push_back(made.RecordAt(i));
  ASSERT_EQ(heads.size(), 3u);
  // A lone piece: one line.
  EXPECT_EQ(heads[0]->type(), geometry::OBJ_LINE);
  EXPECT_EQ(geometry::Get(heads[0], fields::line::x2), 10);
  EXPECT_EQ(heads[0]->layer(), 3);
  EXPECT_EQ(heads[0]->color(), 5);
  EXPECT_EQ(heads[0]->ltype(), 2);
  EXPECT_EQ(heads[0]->width(), 1);
  EXPECT_EQ(heads[0]->group(), 8);
  EXPECT_EQ(heads[0]->creundo(), 1);
  // An open run: a polyline of its two lines.
  EXPECT_EQ(heads[1]->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(heads[1]->nrec(), 3);
  EXPECT_EQ(geometry::Get(heads[1], fields::polyline::polyflag), 0);
  EXPECT_EQ(heads[1][2].flag() & geometry::kFlagMember, geometry::kFlagMember);
  EXPECT_EQ(geometry::Get(heads[1] + 2, fields::line::y2), 8);
  // A closed run keeps its closing line.
  EXPECT_EQ(heads[2]->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(geometry::Get(heads[2], fields::polyline::polyflag), 1);
  ASSERT_EQ(heads[2]->nrec(), 4);
  EXPECT_EQ(geometry::Get(heads[2] + 3, fields::line::x1), 25);
  EXPECT_EQ(geometry::Get(heads[2] + 3, fields::line::x2), 20);
  // One undo step; the paper centred on the extents; the new window shows
  // the plan and the whole drawing.
  EXPECT_EQ(made.undo_count(), 1);
  const document::PageSettings& page = made.page_settings();
  EXPECT_NEAR(page.paper_origin_x + page.paper_width / page.drawing_scale / 2, 15, 1e-9);
  EXPECT_NEAR(page.paper_origin_y - page.paper_height / page.drawing_scale / 2, 4, 1e-9);
  const auto& posted = h.frame().posted_ids;
  ASSERT_GE(posted.size(), 2u);
  EXPECT_EQ(posted[posted.size() - 2], 33061);
  EXPECT_EQ(posted.back(), 32773);
}

// An object the drawing cannot take whole leaves nothing of itself behind,
// and the objects after it are still written.
TEST_F(HideLineTest, AnObjectTheDrawingCannotTakeIsLeftOutWhole) {
  const ItemAttributes a{1, 1, 1, 1, 0};
  PerspectiveList r{PerspectiveItem::ListHeader(0, 0)};
  auto segment = [&](double y) {
    r.push_back(PerspectiveItem::ObjectHeader(kItemSegment, 3, a, 2));
    r.push_back(PerspectiveItem::Vertex(0, y, 0));
    r.push_back(PerspectiveItem::Vertex(10, y, 0));
  };
  segment(1);
  const int vertices = 600;
  r.push_back(PerspectiveItem::ObjectHeader(kItemOpenPolyline, vertices + 1, a, vertices));
  for (int k = 0; k < vertices; ++k) r.push_back(PerspectiveItem::Vertex(k, k % 2, 0));
  segment(2);
  r[0].set_count(static_cast<int>(r.size()));
  r[0].set_objects(3);

  document::COrvaneDoc drawing;
  // Room for 1,500 records, of which the drawing keeps 1,000 free, and no
  // growth: the segments fit, the polyline of 600 records does not.
  ASSERT_EQ(drawing.InitDrawingData(1500), 1);
  drawing.SetRecordLimitForTesting(drawing.capacity());
  EXPECT_EQ(WriteHiddenLineResult(h.doc(), r, &drawing), 2);
  std::vector<double> ys;
  for (int i = 0; i < drawing.used_count(); i += geometry::RecordStep(*drawing.RecordAt(i))) {
    const PrimitiveRecord* p = drawing.RecordAt(i);
    if (p->type() == 0 || p->type() >= geometry::kFirstSystemType) continue;
    ASSERT_EQ(p->type(), geometry::OBJ_LINE);
    ys.push_back(geometry::Get(p, fields::line::y1));
  }
  EXPECT_EQ(ys, (std::vector<double>{1, 2}));
}

TEST_F(HideLineTest, FromAPerspectiveTheResultFillsEightyPercentOfThePaper) {
  nav.transform.m_nProjection = view::kPerspective;
  nav.transform.m_EyeX = -3;
  nav.transform.m_EyeY = -4;
  nav.transform.m_EyeZ = 5;
  const view::Box3 e{0, 0, 0, 1, 1, 1};
  nav.transform.SetupProjection(e);
  nav.transform.ZoomExtents3D(e);
  h.view().projection = view::kPerspective;
  RunFake(0, FakeResult());
  document::COrvaneDoc& made = h.other_doc();
  made.CalcExtents(0);
  const double* x = made.extents();
  const document::PageSettings& page = made.page_settings();
  const double w = (x[3] - x[0]) * page.drawing_scale / page.paper_width;
  const double hgt = (x[4] - x[1]) * page.drawing_scale / page.paper_height;
  // Measured at the chosen scale, which is at least the scale before.
  EXPECT_LE(std::max(w, hgt), 0.8 + 1e-9);
}

TEST_F(HideLineTest, CancelWritesNothingAndAnErrorNumberIsShown) {
  RunFake(1, {});
  EXPECT_EQ(engine_calls, 1);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(h.user().messages.empty());
  EXPECT_EQ(h.app().current_command(), nullptr);

  RunFake(2, {});
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(h.last_message(), "隠線除去 : [2] のエラーです。");

  // No window to write into: nothing said, the command ends.
  open_fails = true;
  h.user().messages.clear();
  RunFake(0, FakeResult());
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(h.user().messages.empty());
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(HideLineTest, TheFaceListHoldsTheLiveModelAsItems) {
  document::COrvaneDoc& doc = h.doc();
  Add(doc, Poly(doc, kSquare, true), 4, 6, 9);                         // a face
  Add(doc, Poly(doc, {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}}, false), 4);  // an open polyline
  const int line = doc.Add3DLine(0, 0, 0, 0, 0, 5);
  doc.RecordAt(line)->set_attr(4);
  doc.RecordAt(line)->set_color(0);
  doc.RecordAt(line)->set_group(0);
  // Left out: a polygon of one record, a hidden layer, deleted and undone.
  Add(doc, Poly(doc, {{5, 5, 5}}, false));
  Add(doc, Poly(doc, kSquare, true), 7);
  doc.ShowLayer(7, 0, 0);
  doc.RecordAt(Add(doc, Poly(doc, kSquare, true)))->set_delundo(1);
  doc.RecordAt(Add(doc, Poly(doc, kSquare, true)))->set_creundo(-1);
  // A body on layer 2 whose member lies on the hidden layer 7: handed over
  // with the package's layer and group.
  std::vector<PrimitiveRecord> body(1);
  body[0].set_type(geometry::OBJ_PACKAGE);
  body[0].set_attr(2);
  body[0].set_group(11);
  geometry::Set(&body[0], fields::package::packageid, 0);
  for (const PrimitiveRecord& r : Poly(doc, kSquare, true)) body.push_back(r);
  body[1].set_attr(7);
  body[1].set_color(3);
  body[0].set_nrec(static_cast<std::uint16_t>(body.size()));
  doc.AddPrimitive(static_cast<int>(body.size()), body.data());
  // A face with one hole.
  std::vector<PrimitiveRecord> holed(1);
  holed[0].set_type(geometry::OBJ_3DHOLE);
  geometry::Set(&holed[0], fields::hole3d::nHole, 1);
  for (const PrimitiveRecord& r : Poly(doc, {{0, 0, 3}, {4, 0, 3}, {4, 4, 3}, {0, 4, 3}}, true))
    holed.push_back(r);
  for (const PrimitiveRecord& r : Poly(doc, {{1, 1, 3}, {1, 2, 3}, {2, 2, 3}, {2, 1, 3}}, true))
    holed.push_back(r);
  holed[0].set_nrec(static_cast<std::uint16_t>(holed.size()));
  Add(doc, holed, 5);
  // A face with holes whose loops do not add up is left out.
  holed[0].set_nrec(static_cast<std::uint16_t>(holed.size() - 1));
  holed.pop_back();
  Add(doc, holed, 5);

  RunFake(0, {PerspectiveItem::ListHeader(1, 0)});
  const PerspectiveList& f = seen_faces;
  struct Expect {
    int kind, count, layer, color, group, vertices;
  };
  // The objects in order: header, then each object header (vertices follow).
  const Expect objects[] = {
      {kItemClosedPolygon, 5, 4, 6, 9, 4}, {kItemOpenPolyline, 4, 4, 2, 0, 3},
      {kItemOpenPolyline, 3, 4, 0, 0, 2},  {kItemClosedPolygon, 5, 2, 3, 11, 4},
      {kItemFaceWithHoles, 11, 5, 2, 0, 1},
  };
  ASSERT_GE(f.size(), 1u);
  EXPECT_EQ(f[0].kind(), kItemListHeader);
  EXPECT_EQ(f[0].count(), static_cast<int>(f.size()));
  EXPECT_EQ(f[0].objects(), 5);
  int at = 1;
  for (const Expect& e : objects) {
    SCOPED_TRACE(at);
    ASSERT_LT(at, static_cast<int>(f.size()));
    EXPECT_EQ(f[at].kind(), e.kind);
    EXPECT_EQ(f[at].count(), e.count);
    EXPECT_EQ(f[at].attributes().layer, e.layer);
    EXPECT_EQ(f[at].attributes().color, e.color);
    EXPECT_EQ(f[at].attributes().group, e.group);
    EXPECT_EQ(f[at].vertices(), e.vertices);
    at += e.kind == kItemFaceWithHoles ? 1 : e.count;
    if (e.kind == kItemFaceWithHoles) {
      // Outer loop, then the hole, each a closed polygon of four vertices.
      for (int loop = 0; loop < 2; ++loop) {
        EXPECT_EQ(f[at].kind(), kItemClosedPolygon);
        EXPECT_EQ(f[at].count(), 5);
        at += 5;
      }
    }
  }
  EXPECT_EQ(at, static_cast<int>(f.size()));
  // The open polyline ends with its last point; vertices carry 0.
  EXPECT_EQ(f[6 + 3].z(), 2);
  EXPECT_EQ(f[6 + 3].count(), 0);
  // The window list takes a group no primitive of the drawing uses.
  const PerspectiveList& w = cmd_->window_list();
  ASSERT_EQ(w.size(), 6u);
  const int window_group = w[1].attributes().group;
  EXPECT_GE(window_group, 1);
  for (int i = 0; i < doc.used_count(); i += geometry::RecordStep(*doc.RecordAt(i)))
    if (geometry::IsLive(*doc.RecordAt(i))) EXPECT_NE(doc.RecordAt(i)->group(), window_group);
}

TEST_F(HideLineTest, TheFaceListGrowsInStepsAndAFullListStopsTheRun) {
  FaceListBuilder list;
  EXPECT_EQ(FaceListBuilder::StartCapacity(10), 1000);
  EXPECT_EQ(FaceListBuilder::StartCapacity(4321), 4321);
  ASSERT_TRUE(list.Begin(1000));
  document::COrvaneDoc& doc = h.doc();
  const std::vector<PrimitiveRecord> face = Poly(doc, kSquare, true);
  // 180 faces of 5 items: 900 items, then 905 (95 free) grows to 20,905.
  for (int i = 0; i < 180; ++i) ASSERT_TRUE(list.AddRecords(face.data(), 5, nullptr));
  EXPECT_EQ(list.used(), 900);
  EXPECT_EQ(list.capacity(), 1000);
  ASSERT_TRUE(list.AddRecords(face.data(), 5, nullptr));
  EXPECT_EQ(list.capacity(), 901 + 20000);  // grown at the item that left 99 free

  // A list that cannot grow: the memory message with the primitive's index.
  std::vector<int> faces;
  for (int i = 0; i < 300; ++i) faces.push_back(Add(doc, face));
  cmd_->face_list_limit = 1600;
  RunFake(0, FakeResult());
  EXPECT_EQ(engine_calls, 0);
  EXPECT_EQ(opened, 0);
  const std::string message = h.last_message();
  EXPECT_EQ(message.rfind("メモリが足りません。コマンドを終了します。\n\nError in Realloc3DObject()\nn=", 0),
            0u)
      << message;
  // 1,500 records live: the list starts with 1,500 items and cannot grow
  // once 1,401 items are used, at the last item of the 280th face.
  EXPECT_NE(message.find("n=" + std::to_string(faces[279]) +
                         ", m_nData=1401, m_nDataAllocate=1500\n"),
            std::string::npos)
      << message;
}

TEST_F(HideLineTest, ACubeInTheDrawingGivesItsNineVisibleEdges) {
  document::COrvaneDoc& doc = h.doc();
  const double c[2] = {0, 1};
  auto p = [&](int x, int y, int z) { return V3{c[x], c[y], c[z]}; };
  Add(doc, Poly(doc, {p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, true));
  Add(doc, Poly(doc, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, true));
  Add(doc, Poly(doc, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, true));
  Add(doc, Poly(doc, {p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)}, true));
  Add(doc, Poly(doc, {p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)}, true));
  Add(doc, Poly(doc, {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, true));
  ASSERT_TRUE(Open());
  h.DialogOk();
  ASSERT_EQ(opened, 1);
  int lines = 0;
  const document::COrvaneDoc& made = h.other_doc();
  for (int i = 0; i < made.used_count(); ++i)
    if (made.RecordAt(i)->type() == geometry::OBJ_LINE) ++lines;
  EXPECT_EQ(lines, 9);
}

// Whether the drawing holds a live 2D line between the two points.
bool HoldsLiveLine(const document::COrvaneDoc& doc, double x1, double y1, double x2, double y2) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const PrimitiveRecord* r = doc.RecordAt(p.index);
    if (r->type() == geometry::OBJ_LINE && geometry::Get(r, fields::line::x1) == x1 &&
        geometry::Get(r, fields::line::y1) == y1 && geometry::Get(r, fields::line::x2) == x2 &&
        geometry::Get(r, fields::line::y2) == y2)
      return true;
  }
  return false;
}

// The program takes events while the engine works (the progress window's,
// a repaint, an automation client's call). What such an event does to the
// drawing stays in it after the run, and the engine gets the faces of the
// drawing as it was when the run began, whatever the event did. The rows
// run one after another on one drawing.
TEST_F(HideLineTest, AnEditWhileTheEngineWorksStaysInTheDrawing) {
  document::COrvaneDoc& doc = h.doc();
  const int face = Add(doc, Poly(doc, kSquare, true), 4, 6, 9);
  doc.BeginUndoStep();
  doc.MarkPrimitiveCreated(doc.AddLine(10.5, 20.25, 30.75, 40.5, 0, 0));
  struct EditRow {
    const char* name;
    std::function<void()> edit;
    std::function<void()> expect;
  };
  const std::vector<EditRow> rows = {
      {"a line drawn",
       [&] {
         doc.BeginUndoStep();
         doc.MarkPrimitiveCreated(doc.AddLine(500.5, 600.25, 900.75, 100.5, 0, 0));
       },
       [&] {
         EXPECT_TRUE(HoldsLiveLine(doc, 500.5, 600.25, 900.75, 100.5));
         EXPECT_TRUE(HoldsLiveLine(doc, 10.5, 20.25, 30.75, 40.5));
       }},
      {"that line undone", [&] { doc.OnEditUndo(); },
       [&] {
         EXPECT_FALSE(HoldsLiveLine(doc, 500.5, 600.25, 900.75, 100.5));
         EXPECT_TRUE(HoldsLiveLine(doc, 10.5, 20.25, 30.75, 40.5));
         EXPECT_TRUE(doc.OnUpdateEditRedo());
       }},
      {"the face deleted",
       [&] {
         doc.BeginUndoStep();
         doc.DeletePrimitive(face);
       },
       [&] {
         EXPECT_FALSE(geometry::IsLive(*doc.RecordAt(face)));
         EXPECT_TRUE(HoldsLiveLine(doc, 10.5, 20.25, 30.75, 40.5));
       }},
  };
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The faces of the drawing as it is now, from a run that nothing
    // disturbs.
    RunFake(0, FakeResult());
    const PerspectiveList undisturbed = seen_faces;
    ASSERT_FALSE(undisturbed.empty());

    // The engine waits until the event has come, as a long calculation is
    // still working when the user or a client does something.
    std::atomic<bool> edited{false};
    ui::SetEventPump([&] {
      if (edited) return;
      row.edit();
      edited = true;
    });
    PerspectiveList seen;
    cmd_->engine = [&](const HiddenLineInput& in, const HiddenLineControl&, PerspectiveList* out) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!edited && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      seen.assign(in.faces, in.faces + in.face_items);
      *out = FakeResult();
      return 0;
    };
    const int opened_before = opened;
    ASSERT_TRUE(Open());
    h.DialogOk();
    ui::SetEventPump(nullptr);
    ASSERT_TRUE(edited) << "no event came while the engine worked";
    EXPECT_EQ(h.app().current_command(), nullptr);
    row.expect();
    ASSERT_EQ(seen.size(), undisturbed.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
      EXPECT_EQ(std::memcmp(&seen[i], &undisturbed[i], sizeof seen[i]), 0) << "item " << i;
    // The engine's result went into a new drawing.
    EXPECT_EQ(opened, opened_before + 1);
    EXPECT_EQ(cmd_->result_document(), &h.other_doc());
  }
}

TEST(HideLineProgress, TheWindowShowsThePhaseAndEscapeOrQCancels) {
  CHideLineProgressDlg d;
  d.Open();
  EXPECT_EQ(d.caption(), "隠線処理計算中 ... ");
  EXPECT_EQ(d.Text(kHideProgressText), "準備処理中...    0%");
  d.OnProgress(40, 1, false);
  EXPECT_EQ(d.Text(kHideProgressText), "隠線除去処理中...    40%");
  EXPECT_EQ(d.Control(kHideProgressBar).position, 40);
  EXPECT_FALSE(d.cancel_requested());
  d.OnProgress(50, 1, true);
  EXPECT_TRUE(d.cancel_requested());
  EXPECT_TRUE(d.is_open());  // stays open until the engine has stopped

  // Through the run: a held key stops a running engine, which answers 1.
  PerspectiveList out;
  const int answer = RunHiddenLinesWithProgress(
      [](const HiddenLineInput&, const HiddenLineControl& c, PerspectiveList*) {
        while (!c.cancel->load()) {
        }
        return 1;
      },
      HiddenLineInput{}, &out, [] { return true; });
  EXPECT_EQ(answer, 1);
}

}  // namespace
}  // namespace display3d
