// The kit the 3D modelling commands place faces and solids with: faces as
// closed loops of 3D points, a placement that adds them to the drawing in
// one undo step or not at all, the group options every such command keeps,
// previews of 3D lines, measuring dialog values in the drawing and the way
// out of a command's first step.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

using command::Point3d;

// A face: its points in order, the last repeating the first.
using Loop = std::vector<Point3d>;

// Byte 17 of a package head of faces: bit 0 a package of faces, bit 1 a
// closed solid.
inline constexpr std::uint8_t kFacePackage = 1;
inline constexpr std::uint8_t kSolidPackage = 3;
// Byte 17 of a face head: a closed polygon.
inline constexpr std::uint8_t kClosedFace = 1;
// The most records one head can count.
inline constexpr int kMaxHeadRecords = 0xFFFF;

// Message of a placement the drawing could not take.
inline constexpr int kMessageMemory = 52003;

// One primitive to place: a package (head byte 17 `package`) around its
// faces, or, with `package` 0, each face a primitive of its own. A loop
// with `face_flag` 0 is an open 3D polyline.
struct Piece {
  std::uint8_t package = 0;
  std::vector<Loop> faces;
  std::uint8_t face_flag = kClosedFace;
  // Records the piece takes in the drawing.
  int RecordCount() const;
};

// Where the drawing's store ends now: the end index, its end marker and
// the live count. Rollback drops every record added since.
class StoreCheckpoint {
 public:
  explicit StoreCheckpoint(document::COrvaneDoc& doc);
  void Rollback();

 private:
  document::COrvaneDoc& doc_;
  int end_;
  int live_;
  geometry::PrimitiveRecord marker_;
};

// The group options of a command's settings section.
struct GroupOptions {
  int group = 1;
  int change = 0;      // give the new primitives a group
  int cont = 0;        // the first free group from `group` on each placement
  int step = 1;        // spin step of the field ("GroupInc", kept with the steps)
  // "Group", "bGroupChange" and "bGroupCont".
  void AddBindings(std::vector<draw::SettingBinding>* table);
};

// Adds the pieces in one undo step, the faces by Add3DPolyline with the
// document's current attributes and, with the group options on, a group
// of their own (the document's current group and `group` stay as they
// were). Every primitive is marked created and drawn once all are in.
// When the drawing cannot take a record, or a package would count more
// records than a head can, every record of the attempt is dropped (end
// marker, end index and live count as before) and false comes back.
bool PlacePieces(document::COrvaneDoc* doc, const GroupOptions& group,
                 std::span<const Piece> pieces);

// A closed solid of faces, or a single face not packaged.
bool PlaceSolid(document::COrvaneDoc* doc, const GroupOptions& group,
                const std::vector<Loop>& faces);
bool PlaceFace(document::COrvaneDoc* doc, const GroupOptions& group, const Loop& face);

// A placement that failed: the message, and the command ends.
void EndForMemory(command::CCommand& command);

// ----- Questions answered by a button
// The answer to a question asked through the application's synchronous
// input: the button (1 left, 2 right) or key, and whether the wait ended
// without an answer (the program quits).
struct ButtonAnswer {
  int button = 0, key = 0;
  bool stopped = false;
  // The right button, Escape or an ended wait: the question is refused.
  bool Refused() const { return button == 2 || key == command::kKeyEscape || stopped; }
};
// Shows `prompt` and waits for a button.
ButtonAnswer AskButton(command::CCommand& command, int prompt);
// The same over the drawing's selection: the selection is shown selected
// while the question waits (unless highlighting shows it already) and drawn
// plainly again afterwards. True unless the answer refuses.
bool ConfirmSelection(command::CCommand& command, document::COrvaneDoc& doc, int prompt);
// Posts `prompt` as a step that takes a plain click (or the right button,
// or Escape) in views of the command's drawing; the answer comes to the
// command's OnPoint like any other step's.
void PostConfirmation(command::CCommand& command, command::InputRequest* request, int prompt);

// ----- Previews
// 3D lines with the document's current attributes behind an end marker;
// the request draws them as its rubber band.
class LinePreview {
 public:
  void Clear() { lines_.clear(); }
  void Add(const document::COrvaneDoc* doc, Point3d a, Point3d b);
  // Adds the edges of a closed loop.
  void AddLoop(const document::COrvaneDoc* doc, const Loop& loop);
  // The records with the end marker behind them, and their count.
  const geometry::PrimitiveRecord* Records();
  int count() const { return static_cast<int>(lines_.size()); }
  bool empty() const { return lines_.empty(); }
  const std::vector<geometry::PrimitiveRecord>& lines() const { return lines_; }
  // Hands the preview to a request (none when empty).
  void HandTo(command::InputRequest* request);

 private:
  std::vector<geometry::PrimitiveRecord> lines_;
  std::vector<geometry::PrimitiveRecord> run_;
};

// ----- Work plane
// A view's work plane in either form (`view_following` or plain); without a
// view the plane is the world's XY plane.
struct PlaneMap {
  const command::CommandView* view = nullptr;
  bool view_following = true;
  Point3d ToPlane(Point3d p) const;
  Point3d ToWorld(Point3d p) const;
  Loop ToWorld(const Loop& loop) const;
};

// True when the view looks along the normal of its work plane
// (|1 - |cos|| <= 1e-10 between the viewing direction and the normal).
bool LooksAlongPlaneNormal(const command::CommandView* view);

// ----- Measuring dialog values in the drawing
enum class SolidPick { kNone, kLength, kAngle, kGroup };

// Asks for the points of the pick: two for a length, three for an angle,
// one picking point for a group.
void RequestSolidPick(command::CCommand& command, SolidPick pick);
// The distance in space between the two entered points over the length
// factor; false when cancelled.
bool TakePickedLength(int result, const document::COrvaneDoc* doc, double* value);
// The angle at the first of three entered points between the other two,
// 0..180: in the plane through them in axonometric and perspective views
// (projection 6 and above), in the view's work plane otherwise.
bool TakePickedAngle(int result, const command::CommandView* view, double* value);
double PlaneAngle(Point3d c, Point3d a, Point3d b, const command::CommandView* view);
// The same plane's counter-clockwise turn from c->a to c->b, 0..360 (not
// folded).
double PlaneTurn(Point3d c, Point3d a, Point3d b, const command::CommandView* view);
// The turn at the first of three entered points from the second to the
// third, counter-clockwise in the frame of TakePickedAngle, 0..360 with 360
// as 0; false when cancelled.
bool TakePickedTurn(int result, const command::CommandView* view, double* value);
// |third - first| / |second - first| of three entered points, measured in
// space; 1 when the second lies on the first. False when cancelled.
bool TakePickedRatio(int result, double* value);
// The group of the primitive under the picking point: "Group" and the
// group switch on. False when nothing is in reach: the error beep, and the
// point is asked again.
bool TakePickedGroupOption(command::CCommand& command, int result, command::CommandView* view,
                           GroupOptions* group);

// Right button or Escape at a command's first step: the end without a
// dialog, the dialog again with one.
void LeaveFirstStep(command::CCommand& command);
// The right button or Escape answered the request.
bool StepBackAnswer(const command::InputRequest& request);
// A formatted message (%d fields) in a box with OK, after the error beep.
void ShowFormattedMessage(int message, int a, int b);

}  // namespace commands::model3d
