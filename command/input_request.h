// The record of one input step: what a command (or the application itself)
// asks of the drawing view, and the answer the view's event leaves in it.
#pragma once

#include <cstdint>
#include <string>

namespace geometry {
struct PrimitiveRecord;
}
namespace document {
class COrvaneDoc;
}

namespace command {

class CCommand;
class CommandView;

struct Point2i {
  int x = 0, y = 0;
};
struct Point2d {
  double x = 0.0, y = 0.0;
};
struct Point3d {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Mouse-key flags of an event, as the window messages carry them.
inline constexpr std::uint32_t kFlagShift = 4;
inline constexpr std::uint32_t kFlagCtrl = 8;

// Keys a request answers with.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

// Input kinds the application itself uses.
inline constexpr int kKindPoint2D = 1;
inline constexpr int kKindSelect = 2;
inline constexpr int kKindButtonOnly = 6;
inline constexpr int kKindReferencePoint = 9;
inline constexpr int kKindPoint3D = 13;

// Rubber-band shapes the application itself uses.
inline constexpr int kShapeNone = 0;
inline constexpr int kShapeLine2D = 1;
inline constexpr int kShapeLine2D45 = 2;
inline constexpr int kShapeTwoLines2D = 7;
inline constexpr int kShapeLine3D = 10;
inline constexpr int kShapeLine3D45 = 11;
inline constexpr int kShapeTouch = 13;
inline constexpr int kShapeRectangle = 14;

// Pen styles of the rubber band.
inline constexpr int kPenSolid = 0;
inline constexpr int kPenDot = 2;

struct RubberPen {
  std::uint32_t color = 0;
  int style = kPenSolid;
  int width = 0;
};

// The prompt holds at most this many bytes in the program's code page.
inline constexpr std::size_t kPromptBytes = 127;

// The text of message `message` cut to what the prompt line holds.
std::string PromptText(int message);

struct InputRequest {
  Point2i cursor, prev_cursor;          // client pixels of the view
  Point2d view_point, prev_view_point;  // the plane the view shows
  Point3d drafter_point, prev_drafter_point;  // the drafter's rotated frame
  Point3d world, prev_world;            // what commands use
  int button = 0;                       // 0 none or a key, 1 left, 2 right
  std::uint32_t flags = 0, prev_flags = 0;
  int key = 0;
  std::string text;                     // typed with the last key (UTF-8)
  CCommand* owner = nullptr;
  document::COrvaneDoc* document = nullptr;
  std::string prompt;                   // UTF-8
  int point_input = 0;
  int drag = 0;
  int input_kind = kKindPoint2D;
  int shape = kShapeNone;
  RubberPen pen1, pen2;
  int markers[3] = {-1, -1, -1};
  Point2d anchor2d;
  Point2d second_anchor2d;  // shape 7 draws from both anchors
  Point3d anchor3d;
  Point3d second_anchor3d;  // shape 12 draws from both 3D anchors
  int app_request = 0;
  int accept_ctrl = 0;
  int poll = 0;
  // 1: a mouse event marked final ends the step before its point entry is
  // complete (kept as the plug-in asked).
  int final_event = 0;
  // A synchronous step answered only by events of `view` (when only_view)
  // showing `document` (when only_document); others are not its answer.
  CommandView* view = nullptr;
  int only_view = 0, only_document = 0;
  int free_direction = 0;
  // 1: with point_input, a click is taken where it is pressed, unsnapped and
  // never refused, while typed coordinates are still taken (a rectangle on
  // the screen that may also be typed).
  int raw_clicks = 0;
  // A drag image: records the view draws as the rubber band (not owned).
  const geometry::PrimitiveRecord* rubber_records = nullptr;
  int rubber_count = 0;
  // The two flags every drag-image point request sets.
  int drag_image = 0;
  int drag_image_follow = 0;
};

}  // namespace command
