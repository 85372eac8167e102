// The cameras of a drawing as the camera command edits them: OBJ_CAMERA
// primitives of three records (name, number, eye, target, focus, heading,
// pitch, bank), found in the drawing, named, turned and moved. No dialog and
// no view: the command and its dialog are built on these.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace render::camera {

inline constexpr int kMsgPickEye = 43900;     // "視点位置を指示"
inline constexpr int kMsgPickTarget = 43901;  // "注視点位置を指示"
inline constexpr int kMsgNewCamera = 43902;   // "新規カメラ-%s"

// One camera primitive, whole.
using CameraRecords = std::array<geometry::PrimitiveRecord, 3>;

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// The index of the first live camera primitive at or after `start`, or -1.
// Primitives are skipped by their record count (at least 1).
int FindNextCamera(const document::COrvaneDoc& doc, int start);
// Every live camera of the drawing, in drawing order.
std::vector<CameraRecords> LoadCameras(const document::COrvaneDoc& doc);
// Rewrites every camera of the drawing as one undo step: the live cameras
// are deleted and the list is appended, marked created. The count appended.
int ReplaceCameras(document::COrvaneDoc* doc, const std::vector<CameraRecords>& list);
// One more than the largest camera number of the list, at least 1.
int NextCameraNumber(const std::vector<CameraRecords>& list);
// The name of the camera that makes the list `count` long (UTF-8):
// "新規カメラ-001" for the first, the number's last three digits.
std::string NewCameraName(int count);

// A camera made here: number, name (UTF-8, stored in CP932 and cut to 31
// bytes on a character boundary), eye, target, focus, and heading, pitch
// and bank in degrees. Record types 49, 254, 254; everything else zero
// except the attributes the caller puts into the head.
CameraRecords MakeCamera(int number, std::string_view name, Point3 eye, Point3 target,
                         double focus, double heading, double pitch, double bank);
std::string CameraName(const CameraRecords& camera);  // UTF-8
void SetCameraName(CameraRecords* camera, std::string_view name);
Point3 Eye(const CameraRecords& camera);
Point3 Target(const CameraRecords& camera);
void SetEye(CameraRecords* camera, Point3 p);
void SetTarget(CameraRecords* camera, Point3 p);
// Whether a view can show it: every point finite.
bool IsShowable(const CameraRecords& camera);

// A point picked for the camera: a typed point is taken whole; one clicked
// in a 2D view keeps the camera's coordinate that view does not show (z in
// the plan, kinds 0 and 1; x in kinds 2 and 4; y in kinds 3 and 5).
Point3 KeepHiddenCoordinate(int projection, bool typed, Point3 picked, Point3 current);

// Turns the eye about the target (or, with `around_eye`, the target about
// the eye) by `horizontal` degrees of azimuth and `vertical` degrees of
// elevation; the elevation stays within -90 … 90.
void RotateCamera(CameraRecords* camera, bool around_eye, double horizontal, double vertical);
// Moves eye and target together by `distance` along the view; nothing
// below 1e-6 or for coinciding points.
void MoveCamera(CameraRecords* camera, double distance);

}  // namespace render::camera
