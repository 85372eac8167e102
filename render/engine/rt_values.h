// The ray tracer's own small values: a vector of doubles, a colour of three
// bytes, a four-double record (a plane, a bounding sphere or a running box),
// the surface found at a hit, a cached picture and a prepared light. They are
// plain value types; arrays of them are std::vectors.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "document/render_records.h"
#include "exchange/raster/dib_image.h"

namespace render::engine {

// The one error the ray tracer's values throw. Scene building catches it to
// skip a degenerate polygon or edge; shading lets it reach its own handler.
class RenderError : public std::runtime_error {
 public:
  explicit RenderError(const char* message) : std::runtime_error(message) {}
};
inline constexpr char kDivisorZero[] = "除数が０";
inline constexpr char kZeroVector[] = "オブジェクトは０ベクトル";

// Lengths at or below this are zero vectors.
inline constexpr double kZeroLength = 1e-6;

struct CRtVector {
  double x = 0, y = 0, z = 0;

  CRtVector() = default;
  CRtVector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  void Set(double x_, double y_, double z_) { x = x_, y = y_, z = z_; }

  CRtVector Scaled(double f) const { return {x * f, y * f, z * f}; }
  CRtVector operator+(const CRtVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
  CRtVector operator-(const CRtVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
  void Scale(double f) { x *= f, y *= f, z *= f; }
  // Throws kDivisorZero, the vector unchanged, for a divisor of exactly 0.
  void Divide(double d);
  // Component-wise; a component whose divisor is 0 becomes 0.
  CRtVector Quotient(const CRtVector& o) const;
  double Dot(const CRtVector& o) const { return x * o.x + y * o.y + z * o.z; }
  CRtVector Cross(const CRtVector& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  // Defined here, as the other small operations are, because each ray
  // takes several lengths and a call apiece showed in the tracer's profile.
  double Length() const { return std::sqrt(Dot(*this)); }
  // Throws kZeroVector when the length is kZeroLength or less.
  void Normalize() {
    const double length = Length();
    if (!(length > kZeroLength)) throw RenderError(kZeroVector);
    x /= length, y /= length, z /= length;
  }
  // The vector becomes its dot products with the three axes, in order.
  void ChangeBasis(const CRtVector& first, const CRtVector& second, const CRtVector& third);
  bool operator==(const CRtVector&) const = default;
};

struct CRtColor {
  std::uint8_t R = 0, G = 0, B = 0;

  CRtColor() = default;
  CRtColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) : R(r), G(g), B(b) {}
  // Each channel times the factor, truncated; 0 where the product is 0 or
  // less (callers pass 0 to 1).
  void Scale(double factor);
  // R in bits 0-7, G in 8-15, B in 16-23.
  void SetPacked(std::uint32_t packed);
  void ToBlock(ColorBlock* block) const;
  // Reads R, G, B; the block's kind byte is not looked at.
  void FromBlock(const ColorBlock& block);
  double Grey() const { return 0.299 * R + 0.587 * G + 0.114 * B; }
  bool operator==(const CRtColor&) const = default;
};

// 1 at or above 1, the value between 0 and 1, else 0.
double ClampUnit(double value);

// A plane (unit normal, d of n·p + d = 0), a bounding sphere (centre,
// radius) or a running box, by the slot that holds it.
struct CRtPlane {
  double x = 0, y = 0, z = 0, w = 0;
  void Set(double x_, double y_, double z_, double w_) { x = x_, y = y_, z = z_, w = w_; }
};

// What a hit point looks like: colours and coefficients from a material or
// the drawing colour.
class CRtSurface {
 public:
  CRtColor emission, diffuse{128, 128, 128}, ambient, specular;
  double specular_exponent = 0;
  double reflectivity = 0;  // 0..1
  double transparency = 0;  // 0..1
  double refractive_index = 1.0;
  std::int32_t casts_shadow = 1;

  // A fully transparent surface gives off no light of its own.
  CRtColor Emission() const { return transparency == 1.0 ? CRtColor() : emission; }
  CRtColor Diffuse() const { return diffuse; }
  CRtColor Ambient() const { return ambient; }
  CRtColor Specular() const { return specular; }
};

// One picture of the picture caches; owns the picture (which may be null).
struct CRtTexture {
  CRtTexture(std::string path_, std::unique_ptr<exchange::raster::CDibImage> picture_)
      : path(std::move(path_)), picture(std::move(picture_)) {}
  std::string path;
  // Shared, so that a tracing thread keeps the picture it reads while
  // another evicts the entry.
  std::shared_ptr<exchange::raster::CDibImage> picture;
};

// A light prepared for shading.
struct CRtLight {
  std::int32_t kind = 0;  // 1 parallel, 2 point, 4 spot
  std::int32_t shadow = 0;
  double shadow_share = 0;  // 1 − ShadowCoefficient: what passes an opaque face
  double position[3] = {0, 0, 0};   // parallel: the unit direction of travel
  double direction[3] = {0, 0, 0};  // parallel: toward the light; spot: the axis
  double cone_a = 0, cone_b = 0;    // spot: cosines
  double kc = 0, kl = 0, kq = 0;
  double color[3] = {0, 0, 0};     // Diffuse × Intensity / 255
  double specular[3] = {0, 0, 0};  // Specular / 255
  std::int32_t cell_x = 0, cell_y = 0, cell_z = 0;
  double direction_length2 = 0;
};

}  // namespace render::engine
