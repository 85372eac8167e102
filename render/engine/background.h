// The colour a ray gets from the drawing's background when it hits nothing:
// the plain background (a colour, or a picture tiled over the image in
// screen space) or the environment map, one model per hemisphere around the
// world origin (sphere, cylinder, plane, cube, colour, gradient) with up to
// two pictures each. The renderer and the background preview share this one
// evaluator; they differ only in the dome coordinates and the "ahead" test
// (DomeRule).
//
// Sizes of 0 and coordinates that are not finite never reach an integer:
// a derived value that would divide by zero stays 0 and switches off its
// lookup, and a pixel position that is not finite or lies outside the
// picture reads black.
#pragma once

#include "document/render_records.h"
#include "exchange/raster/dib_image.h"
#include "render/engine/rt_values.h"

namespace render::engine {

// Hemisphere models (UpperKind, LowerKind) and the plain picture (BackKind).
enum BackgroundKind : int {
  kBackSphere = 1,
  kBackCylinder = 2,
  kBackPlane = 4,
  kBackCube = 8,
  kBackColor = 16,
  kBackGradient = 32,
  kBackPlainPicture = 128,
};

enum class DomeRule {
  // The preview's: v is the cosine ratio ρ / |P|; "ahead" is (P − O)·D > 0.
  kCosineRatio,
  // The renderer's: v is linear in the elevation angle; "ahead" is
  // (P − O)·D > 1e-6.
  kElevation,
};

// Values derived once per image from a hemisphere's sizes and pictures.
// 0 means "off".
struct HemisphereMapping {
  double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  double k1x = 0, k1y = 0, k2x = 0, k2y = 0;
  double r2 = 0;  // the dome radius squared
};

// The four pictures: upper 1 and 2, lower 1 and 2. With the environment map
// off, upper 1 holds the plain background picture.
struct BackgroundPictures {
  exchange::raster::CDibImage upper[2];
  exchange::raster::CDibImage lower[2];
};

// Loads the pictures the record names (clearing the others); a picture that
// does not load stays empty and reads black.
void LoadBackgroundPictures(const BackgroundRecord& record, BackgroundPictures* pictures);

// Adds each channel times the weight, truncated, to its accumulator; a
// weight that is not a positive number adds nothing.
void AddWeighted(CRtColor colour, double weight, int* r, int* g, int* b);

class BackgroundEvaluator {
 public:
  explicit BackgroundEvaluator(DomeRule rule) : rule_(rule) {}

  // Takes the record and the pictures (borrowed; they must outlive the
  // sampling) and derives the tile values for an image of the given size.
  void Prepare(const BackgroundRecord& record, const BackgroundPictures* pictures,
               int image_width, int image_height);

  // The colour of the ray O + tD (D of any non-zero length). `plain` asks
  // for the plain background when the environment map is off (otherwise
  // black); column and row are the pixel it is wanted for.
  CRtColor Colour(const CRtVector& origin, const CRtVector& direction, bool plain, int column,
                  int row) const;
  // Adds the colour times the weight, each channel truncated.
  void Sample(const CRtVector& origin, const CRtVector& direction, int* r, int* g, int* b,
              double weight, bool plain, int column, int row) const;

  // Azimuth u in [0, 2π) and the dome coordinate v (0 at the zenith, 1 at
  // the horizon above the ground; 0 at the horizon, 1 at the nadir below).
  // False for a point on the z axis or one that is not finite.
  bool DomeCoords(const CRtVector& p, double* u, double* v) const;

  const HemisphereMapping& upper() const { return upper_; }
  const HemisphereMapping& lower() const { return lower_; }
  double tile_x() const { return tile_x_; }
  double tile_y() const { return tile_y_; }

 private:
  struct Hemisphere;
  Hemisphere Side(bool upper) const;
  CRtColor Environment(const CRtVector& o, const CRtVector& d) const;
  CRtColor Plain(int column, int row) const;
  bool IsAhead(const CRtVector& p, const CRtVector& d, const CRtVector& o) const;

  DomeRule rule_;
  BackgroundRecord record_{};
  const BackgroundPictures* pictures_ = nullptr;
  HemisphereMapping upper_, lower_;
  double tile_x_ = 0, tile_y_ = 0;
};

}  // namespace render::engine
