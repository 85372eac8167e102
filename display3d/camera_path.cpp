/*
 * Turns the camera positions of a walk-through into smooth frames, and into drawing records and
 * back. BuildFrames fits a cubic B-spline through the keys, coordinate by coordinate, and samples
 * it evenly in each segment. PathRecords lays the keys out as one package, and PathKeys reads the
 * cameras from such a package; the two must agree on the name and on the three records per camera.
 * The animation options are kept in the profile under one section.
 */
#include "display3d/camera_path.h"

#include <algorithm>
#include <cmath>

#include "geometry/cubic_bspline.h"
#include "geometry/settings_values.h"
#include "platform/settings_store.h"

namespace display3d {

using geometry::PrimitiveRecord;
namespace fields = geometry::fields;

// Each field's present value is passed as the fallback for its entry, so the caller fills in the
// defaults before loading.
void LoadAnimationOptions(const platform::Profile& p, AnimationOptions* o) {
  const char* s = "Animation";
  o->exec_mode = p.GetInt(s, "nExecMode", o->exec_mode);
  o->lens = settings_values::ReadDouble(p, s, "defFV", o->lens);
  o->height = settings_values::ReadDouble(p, s, "defZ", o->height);
  o->frames = p.GetInt(s, "defFrame", o->frames);
  o->materials = p.GetInt(s, "bMaterial", o->materials);
  o->wire_frame = p.GetInt(s, "bWireFrame", o->wire_frame);
}

void SaveAnimationOptions(platform::Profile& p, const AnimationOptions& o) {
  const char* s = "Animation";
  p.WriteInt(s, "nExecMode", o.exec_mode);
  p.WriteString(s, "defFV", settings_values::DoubleText(o.lens));
  p.WriteString(s, "defZ", settings_values::DoubleText(o.height));
  p.WriteInt(s, "defFrame", o.frames);
  p.WriteInt(s, "bMaterial", o.materials);
  p.WriteInt(s, "bWireFrame", o.wire_frame);
}

// A full list is left unchanged and reported with false.
bool AddEnteredKey(std::vector<CameraKey>* keys, const CameraKey& key) {
  if (static_cast<int>(keys->size()) >= kMaxEnteredKeys) return false;
  keys->push_back(key);
  return true;
}

// Eye and target share one height, so the line of sight is level.
CameraKey KeyAt(double lens, double z, double eye_x, double eye_y, double target_x,
                double target_y) {
  CameraKey k;
  k.lens = lens;
  k.eye = {eye_x, eye_y, z};
  k.target = {target_x, target_y, z};
  return k;
}

namespace {

// The control points of one coordinate over the keys (P0 … P(n+1)) that
// make the uniform cubic B-spline pass through the keys.
std::vector<double> Controls(const std::vector<double>& data) {
  const int n = static_cast<int>(data.size());
  // The keys go to places 1 to n, with the two outer places left 0. The fit returns n + 2 control
  // points, one beyond each end, so the first and last segments also have four.
  std::vector<double> values(n + 2, 0), control(n + 2, 0);
  std::copy(data.begin(), data.end(), values.begin() + 1);
  geometry::FitCubicBSplineControlPoints(values.data(), control.data(), n + 1, false);
  return control;
}

}  // namespace

std::vector<CameraKey> BuildFrames(const std::vector<CameraKey>& keys, int per_segment) {
  std::vector<CameraKey> frames;
  const int n = static_cast<int>(keys.size());
  if (n == 0) return frames;
  // Without a segment to divide, the path is a single frame at the last key.
  if (per_segment <= 0 || n == 1) {
    frames.push_back(keys.back());
    return frames;
  }
  // Seven coordinates: eye x, y, z, target x, y, z, lens.
  std::array<std::vector<double>, 7> control;
  for (int c = 0; c < 7; ++c) {
    std::vector<double> data(n);
    for (int i = 0; i < n; ++i)
      data[i] = c < 3 ? keys[i].eye[c] : c < 6 ? keys[i].target[c - 3] : keys[i].lens;
    control[c] = Controls(data);
  }
  // Each segment contributes per_segment frames and the last key one more: 3 keys with 10 frames
  // per segment give 2 * 10 + 1 = 21.
  frames.resize(static_cast<std::size_t>(n - 1) * per_segment + 1);
  for (int j = 1; j <= n - 1; ++j) {
    double t = 0;
    // With 4 frames per segment t takes 0, 0.25, 0.5 and 0.75. The value 1 is left out because it
    // is the next segment's 0, and drawing it twice would make the camera pause at each key.
    for (int k = 0; k < per_segment; ++k, t += 1.0 / per_segment) {
      CameraKey& f = frames[static_cast<std::size_t>(j - 1) * per_segment + k];
      for (int group = 0; group < 3; ++group) {
        // Three coordinates of four control points, as the spline takes them;
        // the lens is a 1D spline with its other two coordinates 0.
        double p[12] = {};
        for (int q = 0; q < 4; ++q)
          for (int a = 0; a < 3; ++a) {
            // Segment j uses control points j - 1 to j + 2, so the first segment takes P0 to P3.
            // In the third group only c = 6, the lens, exists; the check keeps 7 and 8 out of the
            // array.
            const int c = group * 3 + a;
            if (c < 7) p[q * 3 + a] = control[c][j - 1 + q];
          }
        double x, y, z;
        geometry::CalcCubicBSplinePoint3D(p, t, &x, &y, &z);
        if (group == 0) f.eye = {x, y, z};
        else if (group == 1) f.target = {x, y, z};
        else f.lens = x;
      }
    }
  }
  // The loops stop short of the end, so the last key is copied exactly instead of being computed.
  frames.back() = keys.back();
  return frames;
}

namespace {

// Starts from a zeroed record and copies only the drawing attributes, so no geometry of the source
// gets into the path.
PrimitiveRecord WithAttributes(const PrimitiveRecord& a, std::uint8_t type, int nrec) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_attr(a.attr());
  r.set_color(a.color());
  r.set_ltype(a.ltype());
  r.set_width(a.width());
  r.set_material(a.material());
  r.set_group(a.group());
  r.set_nrec(static_cast<std::uint16_t>(nrec));
  return r;
}

}  // namespace

std::vector<PrimitiveRecord> PathRecords(const std::vector<CameraKey>& keys,
                                         const PrimitiveRecord& attributes) {
  std::vector<PrimitiveRecord> out;
  const std::size_t n = keys.size();
  // The package takes one head, three records per camera and a line between neighbours: 1 + 3n +
  // (n - 1) = 4n, so 3 keys need 12. The count is stored in 16 bits, which allows at most 16383
  // keys; a longer path yields no records.
  if (n == 0 || 4 * n > 65535) return out;
  out.reserve(4 * n);
  PrimitiveRecord head = WithAttributes(attributes, geometry::OBJ_PACKAGE, static_cast<int>(4 * n));
  geometry::Set(&head, fields::package::packageid, 0);
  head.bytes[17] = kAnimationPackageFlag;
  // Written through the camera's Name field, the same one IsAnimationPackage reads; changing one
  // alone would make stored paths unrecognisable.
  geometry::SetText(&head, fields::camera::Name, kAnimationPackageName);
  out.push_back(head);
  for (std::size_t i = 0; i < n; ++i) {
    const CameraKey& k = keys[i];
    // A camera spans three consecutive records: the head with a count of 3, and two continuation
    // records marked CMARK.
    PrimitiveRecord cam[3] = {WithAttributes(attributes, geometry::OBJ_CAMERA, 3), {}, {}};
    cam[1].set_type(geometry::CMARK);
    cam[2].set_type(geometry::CMARK);
    geometry::Set(cam, fields::camera::ex, k.eye[0]);
    geometry::Set(cam, fields::camera::ey, k.eye[1]);
    geometry::Set(cam, fields::camera::ez, k.eye[2]);
    geometry::Set(cam, fields::camera::tx, k.target[0]);
    geometry::Set(cam, fields::camera::ty, k.target[1]);
    geometry::Set(cam, fields::camera::tz, k.target[2]);
    geometry::Set(cam, fields::camera::fv, k.lens);
    out.insert(out.end(), cam, cam + 3);
    // The connecting line joins the eyes of neighbouring keys and follows the first one's camera;
    // the last key has none.
    if (i + 1 < n) {
      PrimitiveRecord line = WithAttributes(attributes, geometry::OBJ_3DLINE, 1);
      const CameraKey& next = keys[i + 1];
      geometry::Set(&line, fields::line3d::x1, k.eye[0]);
      geometry::Set(&line, fields::line3d::y1, k.eye[1]);
      geometry::Set(&line, fields::line3d::z1, k.eye[2]);
      geometry::Set(&line, fields::line3d::x2, next.eye[0]);
      geometry::Set(&line, fields::line3d::y2, next.eye[1]);
      geometry::Set(&line, fields::line3d::z2, next.eye[2]);
      out.push_back(line);
    }
  }
  return out;
}

bool IsAnimationPackage(const PrimitiveRecord* r) {
  return r != nullptr && r->type() == geometry::OBJ_PACKAGE &&
         geometry::GetText(r, fields::camera::Name) == kAnimationPackageName;
}

std::vector<CameraKey> PathKeys(const PrimitiveRecord* r, int available) {
  std::vector<CameraKey> keys;
  if (!IsAnimationPackage(r)) return keys;
  // Takes the smaller count, so a package that claims more records than the caller has is not read
  // past the end.
  const int n = std::min<int>(r->nrec(), available);
  // One record at a time, as the path is laid out; a camera must have its
  // three records inside the package.
  for (int i = 1; i + 2 < n; ++i) {
    const PrimitiveRecord* c = r + i;
    // Connecting lines and continuation records are passed over. A package for one key has n = 4,
    // so i = 1 is the only position tried.
    if (c->type() != geometry::OBJ_CAMERA) continue;
    CameraKey k;
    k.eye = {geometry::Get(c, fields::camera::ex), geometry::Get(c, fields::camera::ey),
             geometry::Get(c, fields::camera::ez)};
    k.target = {geometry::Get(c, fields::camera::tx), geometry::Get(c, fields::camera::ty),
                geometry::Get(c, fields::camera::tz)};
    k.lens = geometry::Get(c, fields::camera::fv);
    keys.push_back(k);
  }
  return keys;
}

}  // namespace display3d
