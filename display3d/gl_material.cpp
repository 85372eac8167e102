/*
 * Turns material records, face geometry and pictures into what OpenGL needs to draw a face. The
 * colours go from MaterialFor to ApplyFaceMaterial. The axes from CalcTextureAxes feed
 * CalcTexCoord for each vertex, and pictures are copied to packed bytes, shrunk to powers of two
 * and then handed to UploadTexture. Nothing is kept between calls; only the last two functions
 * touch OpenGL state, so they need a current context.
 */
#include "display3d/gl_material.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "exchange/raster/dib_image.h"

namespace display3d {

bool IsSeeThrough(const render::MaterialRecord& m) {
  return m.Transparency > 0 || (m.Alpha.On != 0 && m.Alpha.Path[0] != '\0');
}

bool HasTexture(const render::MaterialRecord& m) {
  return m.Texture.On != 0 && m.Texture.Path[0] != '\0';
}

// With a record, rgb is ignored. Without one, red sits in the low byte: 0x000000FF gives diffuse
// (1, 0, 0, 1) and ambient (0.5, 0, 0, 1).
FaceMaterial MaterialFor(const render::MaterialRecord* m, std::uint32_t rgb) {
  FaceMaterial f;
  auto byte = [](std::uint8_t b) { return static_cast<float>(b / 255.0); };
  if (m == nullptr) {
    const float r = static_cast<float>((rgb & 0xFF) / 255.0),
                g = static_cast<float>(((rgb >> 8) & 0xFF) / 255.0),
                b = static_cast<float>(((rgb >> 16) & 0xFF) / 255.0);
    f.diffuse = {r, g, b, 1};
    f.ambient = {r * 0.5f, g * 0.5f, b * 0.5f, 1};
    return f;
  }
  const float alpha = static_cast<float>(1 - m->Transparency);
  const float a = static_cast<float>(m->Ambient);
  f.set_specular = true;
  f.specular = {byte(m->Specular.R), byte(m->Specular.G), byte(m->Specular.B), 1};
  // OpenGL refuses exponents above 128 (and below 0).
  const double e = m->SpecularExponent;
  // Clamping alone would let a NaN through. An exponent of 200 becomes 128, while an infinite one
  // becomes 0.
  f.shininess = static_cast<float>(std::isfinite(e) ? std::clamp(e, 0.0, 128.0) : 0.0);
  if (HasTexture(*m)) {
    f.textured = true;
    f.ambient = {a, a, a, 1};
    // The renderer modulates texels by the lit colour, so white leaves the picture's colours
    // untinted; the record's Diffuse is not used here, but its transparency still applies.
    f.diffuse = {1, 1, 1, alpha};
  } else {
    const float r = byte(m->Diffuse.R), g = byte(m->Diffuse.G), b = byte(m->Diffuse.B);
    f.diffuse = {r, g, b, alpha};
    f.ambient = {r * a, g * a, b * a, 1};
  }
  return f;
}

// Splits the first edge into a part w down the slope and a part c along the level, then rebuilds
// it as the unit vector u, with v at right angles in the plane. For n = (0, -1, 0) and an edge
// along +x, V is (0, 0, -1), H is (-1, 0, 0), w = 0 and c = -1, so u = (1, 0, 0) and v = (0, 0,
// 1).
TextureAxes CalcTextureAxes(const Vec3& s, const Vec3& e, const Vec3& n) {
  TextureAxes t;
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Written as a negation so that a NaN length is caught as well as zero.
  if (!(len > 0) || !std::isfinite(len)) return t;
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1]);
  // A horizontal face has no slope direction and would divide by zero below, so its axes follow
  // the world's x and y and the edge is not consulted.
  if (l == 0) {
    t.u = {1, 0, 0};
    t.v = n[2] > 0 ? Vec3{0, 1, 0} : Vec3{0, -1, 0};
    return t;
  }
  const double m = n[2] / len;
  const Vec3 V{n[0] * m / l, n[1] * m / l, -l / len};  // down the slope
  const Vec3 H{n[1] / l, -n[0] / l, 0};                // level
  const Vec3 E{e[0] - s[0], e[1] - s[1], e[2] - s[2]};
  double w = E[0] * V[0] + E[1] * V[1] + E[2] * V[2];
  double c = E[0] * H[0] + E[1] * H[1] + E[2] * H[2];
  const double b = std::sqrt(w * w + c * c);
  // An edge of no length in the plane gives no direction; both axes stay zero, so all vertices get
  // the same texture coordinates.
  if (b == 0) {
    w = c = 0;
  } else {
    w /= b;
    c /= b;
  }
  for (int k = 0; k < 3; ++k) {
    t.u[k] = w * V[k] + c * H[k];
    t.v[k] = c * V[k] - w * H[k];
  }
  return t;
}

std::array<double, 2> CalcTexCoord(const Vec3& p, const Vec3& o, const TextureAxes& axes,
                                   double width, double height, int flags) {
  if (width == 0 || height == 0) return {0, 0};
  const Vec3 d{p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  const double a = d[0] * axes.u[0] + d[1] * axes.u[1] + d[2] * axes.u[2];
  const double b = d[0] * axes.v[0] + d[1] * axes.v[1] + d[2] * axes.v[2];
  double s = a / width, t = b / height;
  // The sizes stay with s and t, not with a and b: for a = 2, b = 4, width 2 and height 4, (1, 1)
  // becomes (2, -0.5). The sign flags then act on the turned pair.
  if (flags & 4) {
    s = b / width;
    t = -a / height;
  }
  if (flags & 2) s = -s;
  if (flags & 1) t = -t;
  return {s, t};
}

int PowerOfTwoAtMost(int n) {
  if (n < 1) return 0;
  // Testing against n / 2 keeps the doubling from overflowing near the largest int; 100 stops at
  // 64.
  int p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// The result is built in a separate buffer and swapped in at the end, so a false return leaves the
// pixels untouched. The byte count must match exactly, since the loops index by it.
bool ScaleTextureToPowerOfTwo(TexturePixels* px) {
  const int w = px->width, h = px->height, ch = px->channels;
  if (w < 1 || h < 1 || (ch != 3 && ch != 4) ||
      px->bytes.size() != static_cast<std::size_t>(w) * h * ch)
    return false;
  const int w2 = PowerOfTwoAtMost(w), h2 = PowerOfTwoAtMost(h);
  if (w2 == w && h2 == h) return true;
  std::vector<std::uint8_t> out;
  try {
    out.assign(static_cast<std::size_t>(w2) * h2 * ch, 255);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const double sx = static_cast<double>(w) / w2, sy = static_cast<double>(h) / h2;
  // The row bounds are running sums of sy, as the rows are walked.
  double y_sum = 0;
  std::vector<long> sums(ch);
  for (int j = 0; j < h2; ++j, y_sum += sy) {
    const int r0 = std::max(0, static_cast<int>(std::floor(y_sum + 0.5)));
    const int r1 = std::min(h, static_cast<int>(std::floor(y_sum + sy + 0.5)));
    for (int i = 0; i < w2; ++i) {
      const int c0 = static_cast<int>(std::floor(i * sx + 0.5));
      // The end is taken from the rounded start, unlike the rows, so neighbours can share a
      // column: from 7 to 4, pixel 2 averages columns 4 and 5, pixel 3 columns 5 and 6.
      const int c1 = std::min(w, static_cast<int>(std::floor(c0 + sx + 0.5)));
      const int first = std::max(0, c0);
      std::fill(sums.begin(), sums.end(), 0);
      long count = 0;
      for (int y = r0; y < r1; ++y) {
        const std::uint8_t* row = px->bytes.data() + static_cast<std::size_t>(y) * w * ch;
        for (int x = first; x < c1; ++x, ++count)
          for (int k = 0; k < ch; ++k) sums[k] += row[x * ch + k];
      }
      if (count == 0) continue;
      std::uint8_t* d = out.data() + (static_cast<std::size_t>(j) * w2 + i) * ch;
      for (int k = 0; k < ch; ++k) d[k] = static_cast<std::uint8_t>(sums[k] / count);
    }
  }
  px->bytes = std::move(out);
  px->width = w2;
  px->height = h2;
  return true;
}

namespace {

// On false the sizes in out may already be set without matching bytes, so the caller must drop it.
bool StoredRgb(const exchange::raster::CDibImage& p, TexturePixels* out) {
  if (p.empty() || p.width() < 1 || p.height() < 1) return false;
  try {
    out->width = p.width();
    out->height = p.height();
    out->channels = 3;
    out->bytes.resize(static_cast<std::size_t>(p.width()) * p.height() * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::uint8_t* d = out->bytes.data();
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x, d += 3) {
      exchange::raster::PixelColor c;
      if (!p.GetRowPixel(x, y, &c)) c = {};
      d[0] = c.red;
      d[1] = c.green;
      d[2] = c.blue;
    }
  return true;
}

}  // namespace

bool TextureFromPicture(const exchange::raster::CDibImage& picture, TexturePixels* out) {
  return StoredRgb(picture, out) && ScaleTextureToPowerOfTwo(out);
}

bool TextureWithAlpha(const exchange::raster::CDibImage& texture,
                      const exchange::raster::CDibImage& alpha, TexturePixels* out) {
  TexturePixels colour, mask;
  if (!TextureFromPicture(texture, &colour) || !TextureFromPicture(alpha, &mask)) return false;
  // Each picture was shrunk on its own, so a 100 × 100 texture and a 64 × 64 map still match, both
  // being 64 × 64 here.
  if (colour.width != mask.width || colour.height != mask.height) return false;
  try {
    out->bytes.resize(static_cast<std::size_t>(colour.width) * colour.height * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out->width = colour.width;
  out->height = colour.height;
  out->channels = 4;
  const std::size_t n = static_cast<std::size_t>(colour.width) * colour.height;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* c = &colour.bytes[i * 3];
    const std::uint8_t* m = &mask.bytes[i * 3];
    // A pure red map pixel gives 76.245, cut to 76, and so alpha 179.
    const int g = static_cast<int>(0.299 * m[0] + 0.587 * m[1] + 0.114 * m[2]);
    std::uint8_t* d = &out->bytes[i * 4];
    d[0] = c[0];
    d[1] = c[1];
    d[2] = c[2];
    d[3] = static_cast<std::uint8_t>(255 - std::clamp(g, 0, 255));
  }
  return true;
}

void ApplyFaceMaterial(const FaceMaterial& m, unsigned texture) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse.data());
  // When this is skipped, the context's current specular values stay in force; DrawBatch saves and
  // restores the lighting state around the call so that one material's highlight does not reach
  // the next face.
  if (m.set_specular) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular.data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
  }
  if (m.textured) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

bool UploadTexture(unsigned texture, const TexturePixels& px) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (px.width < 1 || px.height < 1 || px.width > largest || px.height > largest) return false;
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would be
  // incomplete and would not be applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Rows are unpadded, while the default alignment is 4: an RGB row 2 pixels wide has 6 bytes, but
  // OpenGL would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum format = px.channels == 4 ? GL_RGBA : GL_RGB;
  glTexImage2D(GL_TEXTURE_2D, 0, px.channels, px.width, px.height, 0, format, GL_UNSIGNED_BYTE,
               px.bytes.data());
  return true;
}

}  // namespace display3d
