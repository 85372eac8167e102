// Materials and textures of faces drawn through OpenGL, as both OpenGL
// paths draw them (the drawing view's display and the ray tracer's quick
// picture): which materials are see-through or textured, the lit colours of
// a face, the texture axes laid along a face and the coordinates of its
// vertices, and texture pictures shrunk to powers of two by area averaging.
//
// Everything here is plain computation except ApplyFaceMaterial and
// UploadTexture, which call OpenGL 1.1 in the current context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/render_records.h"

namespace exchange::raster {
class CDibImage;
}

namespace display3d {

using Vec3 = std::array<double, 3>;

// A material is see-through when it lets light through or has an alpha map.
bool IsSeeThrough(const render::MaterialRecord& m);
// A material has a texture when its texture map is on and names a picture.
bool HasTexture(const render::MaterialRecord& m);

// The OpenGL material of a face: front and back alike.
struct FaceMaterial {
  std::array<float, 4> diffuse{1, 1, 1, 1}, ambient{0.5f, 0.5f, 0.5f, 1}, specular{0, 0, 0, 1};
  float shininess = 0;
  bool set_specular = false;  // faces without a material keep the default
  bool textured = false;
  bool operator==(const FaceMaterial&) const = default;
};

// The face's material from its MaterialRecord, or (null) from its colour
// (0x00BBGGRR): diffuse (colour, 1), ambient (colour × 0.5, 1).
FaceMaterial MaterialFor(const render::MaterialRecord* m, std::uint32_t rgb);

// In-plane texture axes of a face: u along its first edge (start s, end
// e), v across it, for the unit normal n. A zero normal leaves both zero.
struct TextureAxes {
  Vec3 u{}, v{};
};
TextureAxes CalcTextureAxes(const Vec3& s, const Vec3& e, const Vec3& n);

// (s, t) of vertex p for a face whose texture starts at `origin`: one copy
// of the picture covers width × height drawing units. Flag 4 turns the
// picture (s = b / W, t = −a / H), 2 negates s, 1 negates t. A width or
// height of 0 gives (0, 0).
std::array<double, 2> CalcTexCoord(const Vec3& p, const Vec3& origin, const TextureAxes& axes,
                                   double width, double height, int flags);

// A texture's pixels as OpenGL takes them: rows tightly packed, the
// picture's bottom row first, 3 (RGB) or 4 (RGBA) bytes a pixel.
struct TexturePixels {
  int width = 0, height = 0, channels = 3;
  std::vector<std::uint8_t> bytes;
};

// The largest power of two not above n (n >= 1); 0 for n < 1.
int PowerOfTwoAtMost(int n);

// Shrinks the pixels to the largest powers of two not above their size by
// area averaging (unchanged when already so): destination row j covers the
// source rows from ⌊j·sy + 0.5⌋ up to ⌊j·sy + sy + 0.5⌋, pixel i the
// columns from c0 = ⌊i·sx + 0.5⌋ up to ⌊c0 + sx + 0.5⌋; each channel is
// the integer mean over them, white where none is covered. False for an
// empty or inconsistent block, or when memory runs out.
bool ScaleTextureToPowerOfTwo(TexturePixels* pixels);

// The RGB pixels of a picture in its stored row order, shrunk to powers of
// two. False for an empty picture or when memory runs out.
bool TextureFromPicture(const exchange::raster::CDibImage& picture, TexturePixels* out);
// RGBA: the colours of the texture picture and alpha = 255 − g of the
// alpha map, g = 0.299·R + 0.587·G + 0.114·B truncated (white clear, black
// opaque). False when the two differ in size once shrunk.
bool TextureWithAlpha(const exchange::raster::CDibImage& texture,
                      const exchange::raster::CDibImage& alpha, TexturePixels* out);

// --- OpenGL (a context must be current).

// Sets the material for front and back faces, and 2D texturing on with
// `texture` bound (a name from glGenTextures) for a textured material.
void ApplyFaceMaterial(const FaceMaterial& m, unsigned texture);
// Uploads level 0 into the bound texture name with linear filters and
// repeat wrapping. False when the pixels exceed the context's largest
// texture size.
bool UploadTexture(unsigned texture, const TexturePixels& pixels);

}  // namespace display3d
