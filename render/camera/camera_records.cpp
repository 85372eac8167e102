/*
 * Reads the cameras of a drawing into plain arrays of three records, edits them there, and writes
 * the whole list back. LoadCameras and ReplaceCameras are the two ends of that path; between them
 * the naming, turning and moving functions change only the copies, reaching values through the
 * field accessors. Turning and moving go through Eye, Target and their setters, and leave the
 * camera as it was when the two points coincide or their distance is not finite.
 */
#include "render/camera/camera_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"

namespace render::camera {

namespace f = geometry::fields::camera;
using geometry::PrimitiveRecord;

// The walk begins at the first record whatever `start` is, so `start` need not be the head of a
// primitive: only heads are compared with it.
int FindNextCamera(const document::COrvaneDoc& doc, int start) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (p.index >= start && doc.records()[p.index].type() == geometry::OBJ_CAMERA) return p.index;
  return -1;
}

std::vector<CameraRecords> LoadCameras(const document::COrvaneDoc& doc) {
  std::vector<CameraRecords> list;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    if (doc.records()[p.index].type() != geometry::OBJ_CAMERA) continue;
    CameraRecords camera{};
    // A damaged camera with fewer records is kept, never shown: the records
    // it lacks stay continuation records without values.
    const int n = std::min(p.count, 3);
    for (int k = 0; k < n; ++k) camera[k] = doc.records()[p.index + k];
    for (int k = n; k < 3; ++k) camera[k].set_type(geometry::CMARK);
    list.push_back(camera);
  }
  return list;
}

int ReplaceCameras(document::COrvaneDoc* doc, const std::vector<CameraRecords>& list) {
  // The indices are collected before anything is deleted, so the walk never runs over records that
  // are being changed.
  std::vector<int> old;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count()))
    if (doc->records()[p.index].type() == geometry::OBJ_CAMERA) old.push_back(p.index);
  doc->BeginUndoStep();
  // In drawing order: undo brings them back in the order they were deleted.
  for (int index : old) doc->DeletePrimitive(index);
  // Taken after the deletions and before the first addition, so that the range marked as created
  // begins with the first new camera.
  const int start = doc->used_count();
  int added = 0;
  for (const CameraRecords& camera : list) {
    CameraRecords copy = camera;
    copy[0].set_nrec(3);
    // Stops at the first camera that cannot be added; the result is then smaller than the list.
    if (doc->AddPrimitive(3, copy.data()) < 0) break;
    ++added;
  }
  doc->MarkCreatedFrom(start);
  return added;
}

// Gaps are not filled: a list with the numbers 4 and 7 gives 8. Starting from 0 makes an empty
// list give 1.
int NextCameraNumber(const std::vector<CameraRecords>& list) {
  int largest = 0;
  for (const CameraRecords& camera : list)
    largest = std::max<int>(largest, geometry::Get(camera.data(), f::refno));
  return largest + 1;
}

std::string NewCameraName(int count) {
  // Padding first and cutting after covers both ends: 7 becomes "0007" and then "007", 1234
  // becomes "0001234" and then "234".
  std::string digits = "000" + std::to_string(count);
  digits = digits.substr(digits.size() - 3);
  std::string text(platform::MessageText(kMsgNewCamera));
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, digits);
  return text;
}

CameraRecords MakeCamera(int number, std::string_view name, Point3 eye, Point3 target,
                         double focus, double heading, double pitch, double bank) {
  CameraRecords c{};
  c[0].set_type(geometry::OBJ_CAMERA);
  c[0].set_nrec(3);
  c[1].set_type(geometry::CMARK);
  c[2].set_type(geometry::CMARK);
  geometry::Set(c.data(), f::refno, number);
  SetCameraName(&c, name);
  SetEye(&c, eye);
  SetTarget(&c, target);
  geometry::Set(c.data(), f::fv, focus);
  geometry::Set(c.data(), f::he, heading);
  geometry::Set(c.data(), f::pi, pitch);
  geometry::Set(c.data(), f::ba, bank);
  return c;
}

std::string CameraName(const CameraRecords& camera) {
  return platform::Cp932ToUtf8(geometry::GetText(camera.data(), f::Name));
}

void SetCameraName(CameraRecords* camera, std::string_view name) {
  // Cut to 31 bytes without splitting a double-byte character.
  geometry::SetText(camera->data(), f::Name, platform::Utf8ToCp932(name));
}

Point3 Eye(const CameraRecords& c) {
  return {geometry::Get(c.data(), f::ex), geometry::Get(c.data(), f::ey),
          geometry::Get(c.data(), f::ez)};
}
Point3 Target(const CameraRecords& c) {
  return {geometry::Get(c.data(), f::tx), geometry::Get(c.data(), f::ty),
          geometry::Get(c.data(), f::tz)};
}
void SetEye(CameraRecords* c, Point3 p) {
  geometry::Set(c->data(), f::ex, p.x);
  geometry::Set(c->data(), f::ey, p.y);
  geometry::Set(c->data(), f::ez, p.z);
}
void SetTarget(CameraRecords* c, Point3 p) {
  geometry::Set(c->data(), f::tx, p.x);
  geometry::Set(c->data(), f::ty, p.y);
  geometry::Set(c->data(), f::tz, p.z);
}

bool IsShowable(const CameraRecords& c) {
  if (c[0].nrec() < 3) return false;
  const Point3 e = Eye(c), t = Target(c);
  // One NaN or infinity among these would spread through the whole projection, so the focus is
  // checked along with both points.
  for (double v : {e.x, e.y, e.z, t.x, t.y, t.z, geometry::Get(c.data(), f::fv)})
    if (!std::isfinite(v)) return false;
  return true;
}

Point3 KeepHiddenCoordinate(int projection, bool typed, Point3 picked, Point3 current) {
  if (typed) return picked;
  switch (projection) {
    case 0:
    case 1: picked.z = current.z; break;
    case 2:
    case 4: picked.x = current.x; break;
    case 3:
    case 5: picked.y = current.y; break;
    default: break;
  }
  return picked;
}

void RotateCamera(CameraRecords* camera, bool around_eye, double horizontal, double vertical) {
  // The moving point is expressed as distance, azimuth and elevation about the centre, the angles
  // are changed, and the point is rebuilt with the same distance.
  const Point3 centre = around_eye ? Eye(*camera) : Target(*camera);
  const Point3 moving = around_eye ? Target(*camera) : Eye(*camera);
  const double dx = moving.x - centre.x, dy = moving.y - centre.y, dz = moving.z - centre.z;
  const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(r > 0) || !std::isfinite(r)) return;
  const double ux = dx / r, uy = dy / r, uz = dz / r;
  constexpr double kDeg = 180 / std::numbers::pi;
  double azimuth, elevation;
  const double flat = std::sqrt(ux * ux + uy * uy);
  // For a nearly vertical direction the azimuth would be rounding noise, so below this limit a
  // fixed one is used.
  if (flat >= 1e-6) {
    azimuth = std::atan2(uy, ux) * kDeg;
    elevation = std::atan2(uz / flat, 1.0) * kDeg;
  } else if (!around_eye && uz < 0) {
    azimuth = 90, elevation = -90;
  } else {
    azimuth = 270, elevation = 90;
  }
  // A step past the pole is cut: 88 plus 5 gives 90. There the horizontal part vanishes and with
  // it the azimuth, so the next turn starts from a fixed azimuth.
  elevation = std::clamp(elevation + vertical, -90.0, 90.0);
  azimuth += horizontal;
  if (azimuth > 360) azimuth -= 360;
  if (azimuth < -360) azimuth += 360;
  const double a = azimuth / kDeg, e = elevation / kDeg;
  const Point3 moved{centre.x + r * std::cos(e) * std::cos(a),
                     centre.y + r * std::cos(e) * std::sin(a), centre.z + r * std::sin(e)};
  if (around_eye) SetTarget(camera, moved);
  else SetEye(camera, moved);
}

void MoveCamera(CameraRecords* camera, double distance) {
  // The negated form also turns a NaN distance away.
  if (!(std::fabs(distance) >= 1e-6)) return;
  const Point3 e = Eye(*camera), t = Target(*camera);
  const double dx = t.x - e.x, dy = t.y - e.y, dz = t.z - e.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0) || !std::isfinite(length)) return;
  // A negative distance moves backwards. Both points get the same offset, so direction and
  // separation stay.
  const double sx = dx / length * distance, sy = dy / length * distance,
               sz = dz / length * distance;
  SetEye(camera, {e.x + sx, e.y + sy, e.z + sz});
  SetTarget(camera, {t.x + sx, t.y + sy, t.z + sz});
}

}  // namespace render::camera
