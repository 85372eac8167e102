/*
 * Turns faces, given as loops of 3D points, into drawing records, and supplies the questions,
 * previews, plane mappings and measured values used around that. PlaceSolid and PlaceFace wrap
 * their input in a Piece and hand it to PlacePieces, which takes a StoreCheckpoint, lets AddPieces
 * append the records, and then either marks and draws the heads or rolls the store back. The
 * TakePicked functions work on points the application has already collected, so a request such as
 * RequestSolidPick has to come first. Without a view, PlaneMap passes points through unchanged.
 */
#include "commands/model3d/solid_kit.h"

#include <cmath>
#include <string>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"
#include "geometry/utilities.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"

namespace commands::model3d {

using geometry::PrimitiveRecord;

// One record for the package head and one for each point, the repeated closing point included. An
// eight-sided prism gives 1 + 8 * 5 + 2 * 9 = 59, which agrees with the 7n + 3 of
// PolygonalSolidRecords.
int Piece::RecordCount() const {
  int n = package != 0 ? 1 : 0;
  for (const Loop& f : faces) n += static_cast<int>(f.size());
  return n;
}

// The record at the end index is kept by value, because records added later can take that index.
// Where the store has no record there, a fresh end marker is kept instead.
StoreCheckpoint::StoreCheckpoint(document::COrvaneDoc& doc)
    : doc_(doc), end_(doc.used_count()), live_(doc.live_count()) {
  const PrimitiveRecord* marker = doc.RecordAt(end_);
  marker_ = marker ? *marker : geometry::EndMarkerRecord();
}

// The record is looked up by index here instead of through a pointer kept since the constructor,
// so the store may move while records are added.
void StoreCheckpoint::Rollback() {
  if (PrimitiveRecord* at = doc_.RecordAt(end_)) *at = marker_;
  doc_.set_used_count(end_);
  doc_.set_live_count(live_);
}

// The table receives the addresses of these members, so the object has to stay in place for as
// long as the table is used. The last value in each row equals the member's initial value; `step`
// is not bound here.
void GroupOptions::AddBindings(std::vector<draw::SettingBinding>* table) {
  table->push_back({"Group", &group, 1});
  table->push_back({"bGroupChange", &change, 0});
  table->push_back({"bGroupCont", &cont, 0});
}

namespace {

// Adds one loop as a 3D polyline; its head's index or -1.
int AddLoop(document::COrvaneDoc* doc, const Loop& loop, std::uint8_t flag) {
  // The closing point goes in as a vertex of its own: a four-sided face arrives with n = 5.
  const int n = static_cast<int>(loop.size());
  std::vector<double> xs(n), ys(n), zs(n);
  for (int i = 0; i < n; ++i) {
    xs[i] = loop[i].x;
    ys[i] = loop[i].y;
    zs[i] = loop[i].z;
  }
  return doc->Add3DPolyline(n, xs.data(), ys.data(), zs.data(), flag);
}

// Adds the records of the pieces; the heads to commit go to `heads`.
bool AddPieces(document::COrvaneDoc* doc, std::span<const Piece> pieces, std::vector<int>* heads) {
  // A false return leaves the records added so far in the store; the caller has to roll them back.
  for (const Piece& piece : pieces) {
    int head = -1;
    if (piece.package != 0) {
      // Tested before the head goes in, since the count ends up in 16 bits and would wrap. A prism
      // of 9361 sides needs 65530 records and fits; one of 9362 needs 65537 and is refused.
      if (piece.RecordCount() > kMaxHeadRecords) return false;
      PrimitiveRecord r = geometry::ZeroRecord();
      doc->GetCurrentAttributes(&r);
      // Type and count are set after the attributes are filled in, so these values are the ones
      // that stand.
      r.set_type(geometry::OBJ_PACKAGE);
      r.set_nrec(1);
      geometry::Set(&r, geometry::fields::package::packageid, std::uint8_t{0});
      r.bytes[17] = piece.package;
      head = doc->AddPrimitive(1, &r);
      if (head < 0) return false;
    }
    for (const Loop& face : piece.faces) {
      const int at = AddLoop(doc, face, piece.face_flag);
      if (at < 0) return false;
      // Inside a package the faces are not listed: the package head alone is marked and drawn for
      // all of them.
      if (head < 0) heads->push_back(at);
    }
    if (head >= 0) {
      // The head is fetched again by index, as adding the faces may have moved the records. With
      // the head at 100 and a used count of 131 it is given a count of 31, itself included.
      PrimitiveRecord* h = doc->RecordAt(head);
      if (h == nullptr) return false;
      if (h->type() == geometry::OBJ_PACKAGE)
        h->set_nrec(static_cast<std::uint16_t>(doc->used_count() - head));
      heads->push_back(head);
    }
  }
  return true;
}

}  // namespace

bool PlacePieces(document::COrvaneDoc* doc, const GroupOptions& group,
                 std::span<const Piece> pieces) {
  if (doc == nullptr) return false;
  // Compacting comes before the checkpoint, so that the end index and live count saved there
  // describe the compacted store.
  doc->Compact();
  doc->PushAttributes();
  bool placed = false;
  {
    // The free number found is not written back: the next placement
    // searches again from the same number.
    int number = group.group;
    draw::GroupScope scope(doc, group.change != 0, &number, group.cont != 0);
    StoreCheckpoint checkpoint(*doc);
    doc->BeginUndoStep();
    std::vector<int> heads;
    placed = AddPieces(doc, pieces, &heads);
    if (placed) {
      // Marked and drawn only once every record is in, so that a failed
      // attempt leaves nothing in the undo buffer or on the screen.
      for (int head : heads) {
        doc->MarkPrimitiveCreated(head, 1);
        doc->DrawPrimitive(head, 1);
      }
      doc->SetModifiedFlag();
    } else {
      checkpoint.Rollback();
    }
  }
  // Reached on success and failure alike, which keeps the attribute stack balanced. The inner
  // block has ended by now, so the group scope is gone before the attributes are restored.
  doc->PopAttributes();
  return placed;
}

// All faces share one piece, so they sit behind a single head and the record limit applies to the
// solid as a whole.
bool PlaceSolid(document::COrvaneDoc* doc, const GroupOptions& group,
                const std::vector<Loop>& faces) {
  Piece piece;
  piece.package = kSolidPackage;
  piece.faces = faces;
  return PlacePieces(doc, group, std::span<const Piece>(&piece, 1));
}

// With `package` left at 0, the face's own head is the one marked and drawn.
bool PlaceFace(document::COrvaneDoc* doc, const GroupOptions& group, const Loop& face) {
  Piece piece;
  piece.faces.push_back(face);
  return PlacePieces(doc, group, std::span<const Piece>(&piece, 1));
}

void EndForMemory(command::CCommand& command) { command.EndWithMessage(kMessageMemory); }

ButtonAnswer AskButton(command::CCommand& command, int prompt) {
  ButtonAnswer answer;
  command::CommandApp* app = command::TheCommandApp();
  // With no application there is nothing to wait on; `stopped` makes Refused() true, so callers
  // treat this as a no.
  if (!app) {
    answer.stopped = true;
    return answer;
  }
  command::InputRequest request;
  command.InitInputRequest(&request);
  request.input_kind = command::kKindButtonOnly;
  request.prompt = command::PromptText(prompt);
  command.ShowPrompt(request.prompt);
  // Both fields are read back after the wait, so a value left in them would pass for an answer.
  request.button = 0;
  request.key = 0;
  app->RunModalInput(&request);
  answer.button = request.button;
  answer.key = request.key;
  answer.stopped = app->modal_button() == -1;
  return answer;
}

bool ConfirmSelection(command::CCommand& command, document::COrvaneDoc& doc, int prompt) {
  // Read once, so that the drawing before the question and the one after it follow the same
  // decision even if the setting changes during the wait.
  const bool highlight = edit::HighLightOn();
  if (!highlight) doc.DrawSelection(1, 1, 0, document::kR2CopyPen);
  const ButtonAnswer answer = AskButton(command, prompt);
  if (!highlight) {
    doc.DrawSelection(1, 0, 0, document::kR2CopyPen);
    doc.DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  return !answer.Refused();
}

// Returns as soon as the step is posted, whereas AskButton blocks until the answer is in.
void PostConfirmation(command::CCommand& command, command::InputRequest* request, int prompt) {
  draw::StepRow row;
  row.prompt = prompt;
  row.input_kind = command::kKindButtonOnly;
  row.snap = 0;
  row.only_this_document = true;
  draw::PostStep(command, request, row, command.document());
}

// ----- Previews

void LinePreview::Add(const document::COrvaneDoc* doc, Point3d a, Point3d b) {
  PrimitiveRecord r = geometry::ZeroRecord();
  if (doc) {
    doc->Make3DLine(&r, a.x, a.y, a.z, b.x, b.y, b.z);
  } else {
    // Without a document the record carries type, count and end points, and its other fields stay
    // zero.
    r.set_type(geometry::OBJ_3DLINE);
    r.set_nrec(1);
    namespace f = geometry::fields::line3d;
    geometry::Set(&r, f::x1, a.x);
    geometry::Set(&r, f::y1, a.y);
    geometry::Set(&r, f::z1, a.z);
    geometry::Set(&r, f::x2, b.x);
    geometry::Set(&r, f::y2, b.y);
    geometry::Set(&r, f::z2, b.z);
  }
  lines_.push_back(r);
}

void LinePreview::AddLoop(const document::COrvaneDoc* doc, const Loop& loop) {
  // Joins neighbouring points; the closing edge comes from the repeated first point, so five
  // points give four lines. Writing i + 1 < size() keeps an empty loop from wrapping the unsigned
  // size.
  for (std::size_t i = 0; i + 1 < loop.size(); ++i) Add(doc, loop[i], loop[i + 1]);
}

const PrimitiveRecord* LinePreview::Records() {
  // The marker is put on a copy, so `lines_` stays free of it and count() gives lines alone. The
  // pointer returned holds until the next call of Records or the end of this object.
  run_ = lines_;
  run_.push_back(geometry::EndMarkerRecord());
  return run_.data();
}

void LinePreview::HandTo(command::InputRequest* request) {
  if (lines_.empty()) {
    request->rubber_records = nullptr;
    request->rubber_count = 0;
    return;
  }
  // The request keeps a bare pointer into `run_`, so the preview has to outlive its use there.
  // Lines added afterwards show once HandTo is called again.
  request->rubber_records = Records();
  request->rubber_count = count();
}

// ----- Work plane

Point3d PlaneMap::ToPlane(Point3d p) const {
  if (!view) return p;
  return view_following ? view->WorldToWorkPlane(p) : view->WorldToPlainWorkPlane(p);
}

Point3d PlaneMap::ToWorld(Point3d p) const {
  if (!view) return p;
  return view_following ? view->WorkPlaneToWorld(p) : view->PlainWorkPlaneToWorld(p);
}

Loop PlaneMap::ToWorld(const Loop& loop) const {
  Loop out;
  out.reserve(loop.size());
  // The first and last points are equal and go through the same mapping, so a closed loop stays
  // closed.
  for (const Point3d& p : loop) out.push_back(ToWorld(p));
  return out;
}

bool LooksAlongPlaneNormal(const command::CommandView* view) {
  if (!view) return true;
  const Point3d eye = view->Eye(), target = view->Target();
  double dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
  // WorkPlaneToWorld maps positions, so the normal is the difference between two mapped points,
  // which takes the plane's origin out of it.
  const Point3d o = view->WorkPlaneToWorld({0, 0, 0}), n1 = view->WorkPlaneToWorld({0, 0, 1});
  double nx = n1.x - o.x, ny = n1.y - o.y, nz = n1.z - o.z;
  const double ld = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double ln = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Negated comparisons also catch NaN, which a test for <= 0 would let through.
  if (!(ld > 0) || !(ln > 0)) return true;
  const double cos = (dx * nx + dy * ny + dz * nz) / (ld * ln);
  // The inner fabs treats views from either side of the plane alike. The tolerance allows a tilt
  // of about 0.0008 degrees, as 1 - cos is close to half the squared angle.
  return std::fabs(1 - std::fabs(cos)) <= 1e-10;
}

// ----- Measuring

namespace {
// Without an application each point reads as the origin.
Point3d Entered(int i) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->entered_point(i) : Point3d{};
}
}  // namespace

void RequestSolidPick(command::CCommand& command, SolidPick pick) {
  switch (pick) {
    case SolidPick::kLength: draw::RequestMeasure(command, draw::Measure::kDistance3D); break;
    case SolidPick::kAngle: draw::RequestMeasure(command, draw::Measure::kSweepAngle); break;
    case SolidPick::kGroup: draw::RequestMeasure(command, draw::Measure::kFigure); break;
    case SolidPick::kNone: break;
  }
}

bool TakePickedLength(int result, const document::COrvaneDoc* doc, double* value) {
  return draw::TakeMeasurement(result, draw::Measure::kDistance3D, doc, value);
}

double PlaneTurn(Point3d c, Point3d a, Point3d b, const command::CommandView* view) {
  bool mapped = false;
  if (view && view->Projection() >= 6) {
    double nx = 0, ny = 0, nz = 0;
    geometry::CalcPlaneNormal(c.x, c.y, c.z, a.x, a.y, a.z, b.x, b.y, b.z, &nx, &ny, &nz);
    // Points on one line span no plane and give a zero normal; the work plane is used for them
    // below.
    if (nx != 0 || ny != 0 || nz != 0) {
      geometry::NormalizeVector3(&nx, &ny, &nz);
      // The plane matrix is needed for these three points alone, so the previous matrix is saved
      // and put back. The points are the function's own copies and can be overwritten.
      geometry::PushMatrix3D();
      geometry::SetPlaneMatrix(c.x, c.y, c.z, nx, ny, nz);
      for (Point3d* p : {&c, &a, &b}) geometry::TransformPoint(&p->x, &p->y, &p->z);
      geometry::PopMatrix3D();
      mapped = true;
    }
  }
  if (!mapped) {
    const PlaneMap plane{view, true};
    c = plane.ToPlane(c);
    a = plane.ToPlane(a);
    b = plane.ToPlane(b);
  }
  // With a at 350 degrees and b at 20 the difference is -330, which normalising brings to 30.
  double angle = geometry::CalcAngleDeg(b.x - c.x, b.y - c.y) -
                 geometry::CalcAngleDeg(a.x - c.x, a.y - c.y);
  geometry::NormalizeAngleDeg(&angle);
  return angle;
}

double PlaneAngle(Point3d c, Point3d a, Point3d b, const command::CommandView* view) {
  const double angle = PlaneTurn(c, a, b, view);
  // Folds the turn so that the order of a and b does not matter: 270 becomes 90.
  return angle > 180 ? 360 - angle : angle;
}

bool TakePickedAngle(int result, const command::CommandView* view, double* value) {
  if (result != 1) return false;
  const double angle = PlaneAngle(Entered(0), Entered(1), Entered(2), view);
  // `value` is written after this test, so a failed measurement leaves the caller's number as it
  // was.
  if (!std::isfinite(angle)) return false;
  *value = angle;
  return true;
}

bool TakePickedTurn(int result, const command::CommandView* view, double* value) {
  if (result != 1) return false;
  double angle = PlaneTurn(Entered(0), Entered(1), Entered(2), view);
  if (!std::isfinite(angle)) return false;
  if (angle >= 360) angle = 0;
  *value = angle;
  return true;
}

bool TakePickedRatio(int result, double* value) {
  if (result != 1) return false;
  const Point3d q1 = Entered(0), q2 = Entered(1), q3 = Entered(2);
  const double d1 = std::sqrt((q2.x - q1.x) * (q2.x - q1.x) + (q2.y - q1.y) * (q2.y - q1.y) +
                              (q2.z - q1.z) * (q2.z - q1.z));
  const double d2 = std::sqrt((q3.x - q1.x) * (q3.x - q1.x) + (q3.y - q1.y) * (q3.y - q1.y) +
                              (q3.z - q1.z) * (q3.z - q1.z));
  // With the second point 2 away from the first and the third 5 away, the ratio is 2.5. A tiny d1
  // can still overflow the division, which the next test catches.
  const double ratio = d1 == 0 ? 1.0 : d2 / d1;
  if (!std::isfinite(ratio)) return false;
  *value = ratio;
  return true;
}

bool TakePickedGroupOption(command::CCommand& command, int result, command::CommandView* view,
                           GroupOptions* group) {
  // True here means that picking is over, not that a group was found: a cancelled pick also
  // returns true and leaves `group` unchanged. False means that the point has been requested again
  // and another result will follow.
  if (result != 1) return true;
  int picked = 0;
  if (!draw::PickedGroupNumber(view, &picked)) {
    platform::ErrorBeep();
    draw::RequestMeasure(command, draw::Measure::kFigure);
    return false;
  }
  group->group = picked;
  group->change = 1;
  return true;
}

void LeaveFirstStep(command::CCommand& command) { draw::BackFromFirstStep(command, true); }

bool StepBackAnswer(const command::InputRequest& request) { return draw::StepsBack(request); }

void ShowFormattedMessage(int message, int a, int b) {
  platform::ErrorBeep();
  // The message text serves as the format, so it must not ask for more than these two integers.
  const std::string text =
      platform::FormatC(std::string(platform::MessageText(message)).c_str(), a, b);
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace commands::model3d
