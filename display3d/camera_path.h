// The walk-through animation's camera path: keys entered in the plan of
// the model, the frames of the interpolating cubic B-spline through them,
// and the path as the drawing stores it, one package named
// "TeskAnimation" of cameras joined by 3D lines.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace platform {
class Profile;
}

namespace display3d {

inline constexpr std::string_view kAnimationPackageName = "TeskAnimation";
// Keys a path entered in the view may hold; a stored path may hold more.
inline constexpr int kMaxEnteredKeys = 50;
// Byte 17 of the stored path's package.
inline constexpr std::uint8_t kAnimationPackageFlag = 5;

// One camera of the path: lens (mm), eye and target.
struct CameraKey {
  double lens = 35;
  std::array<double, 3> eye{}, target{};
  bool operator==(const CameraKey&) const = default;
};

// The walk-through's options, section "Animation": read when the command
// starts (each key's default the value held), written when its dialog
// closes with OK. The lens and height travel as decimal text.
struct AnimationOptions {
  int exec_mode = 0;       // "nExecMode": 0 new path, 1 replay, 2 edit (offered disabled)
  double lens = 35;        // "defFV"
  double height = 1500;    // "defZ"
  int frames = 10;         // "defFrame", per path segment
  int materials = 0;       // "bMaterial"
  int wire_frame = 0;      // "bWireFrame"
};
void LoadAnimationOptions(const platform::Profile& profile, AnimationOptions* options);
void SaveAnimationOptions(platform::Profile& profile, const AnimationOptions& options);

// Adds an entered key; false (the caller beeps) when the table of 50 is
// full, the keys entered so far staying.
bool AddEnteredKey(std::vector<CameraKey>* keys, const CameraKey& key);

// The key of an eye and a target clicked in the plan: both stand at `z`
// whatever height was clicked.
CameraKey KeyAt(double lens, double z, double eye_x, double eye_y, double target_x,
                double target_y);

// The frames of a flight through the keys: (n − 1) × frames_per_segment + 1,
// each segment sampled at t = k / frames_per_segment on the spline of the
// eyes, of the targets and of the lenses; the last frame is the last key
// exactly. A frames_per_segment of 0 (or below) gives the last key alone;
// no keys give no frames.
std::vector<CameraKey> BuildFrames(const std::vector<CameraKey>& keys, int frames_per_segment);

// The records of a stored path: the package header (record count 4 × n, flag
// byte 17 = 5, the name), then per key a camera of 3 records and, but after
// the last, a 3D line from its eye to the next eye. Every primitive takes
// `attributes`' type-independent bytes (layer, colour, line type, width,
// material, group). Empty for fewer than one key or more than a package's
// record count can hold.
std::vector<geometry::PrimitiveRecord> PathRecords(const std::vector<CameraKey>& keys,
                                                   const geometry::PrimitiveRecord& attributes);

// True for an OBJ_PACKAGE named exactly "TeskAnimation".
bool IsAnimationPackage(const geometry::PrimitiveRecord* record);
// Every camera inside such a package (its records cut at `available`), in
// order, however many there are. Empty for any other record.
std::vector<CameraKey> PathKeys(const geometry::PrimitiveRecord* record, int available);

}  // namespace display3d
