// Render mode 2: the picture drawn by fixed-function OpenGL 1.1 into the
// 3D display's off-screen context on the render thread: background,
// projection, lights, textures and two passes of faces (opaque, then
// transparent), then copied or weighed down into the render rectangle.
// Fast previews of materials and textures; no shadows, mirrors or
// refraction.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "display3d/gl_context.h"
#include "display3d/gl_material.h"
#include "display3d/gl_tessellate.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/polygon_normals.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "render/engine/gl_picture.h"
#include "render/engine/render_engine.h"
#include "render/engine/render_expansion.h"
#include "view/canvas.h"

namespace render::engine {

namespace {

constexpr int kStatusFiltering = 4, kStatusInitialising = 8, kStatusBackground = 9,
              kStatusLights = 10, kStatusTextures = 11, kStatusOpaque = 12,
              kStatusTransparent = 13, kStatusDrawing = 14, kStatusEnding = 15,
              kStatusFinished = -1;
// Said when no OpenGL context can be had.
constexpr int kMsgOpenGLUnavailable = 48232;
// Current, pixel mode, lighting, fog, depth, stencil and viewport.
constexpr GLbitfield kFaceAttributes = 0x0DE1;

using geometry::PrimitiveRecord;
using display3d::Vec3;

// Two points lie back to back as doubles, this one in bytes 16 to 39 and SecondPoint's in bytes 40
// to 63. Call these only on records that hold points there, such as edges and a light's second
// record.
CRtVector FirstPoint(const PrimitiveRecord& r) {
  return {r.Get<double>(16), r.Get<double>(24), r.Get<double>(32)};
}
CRtVector SecondPoint(const PrimitiveRecord& r) {
  return {r.Get<double>(40), r.Get<double>(48), r.Get<double>(56)};
}
// Rejects infinities as well as NaN, either of which would spoil the lighting or the geometry
// handed to OpenGL.
bool Finite(const CRtVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Live(const PrimitiveRecord& r) { return r.creundo() >= 0 && r.delundo() <= 0; }

// Bit 1 of `anti` asks for supersampling, bit 2 for the post filter. A size of 1 in either
// direction turns supersampling off.
bool SupersamplingOn(const RenderEngine& e) {
  return (e.anti & 1) != 0 && e.anti_width > 1 && e.anti_height > 1;
}

void SetMaterial(const gl_picture::Material& m, unsigned texture) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular.data());
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
  // A material may ask for a picture whose upload failed, so the name is tested too. Without the
  // explicit disable the previous face's picture would appear on this one.
  if (m.texture && texture != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

void SetLight(GLenum id, const gl_picture::Light& l, bool with_position) {
  glLightfv(id, GL_AMBIENT, l.ambient.data());
  glLightfv(id, GL_DIFFUSE, l.diffuse.data());
  glLightfv(id, GL_SPECULAR, l.specular.data());
  // OpenGL transforms the position, and the spot direction below, by the model-view matrix current
  // at this call, so the view must be loaded first. Without a position a light that was never
  // given one keeps OpenGL's default and shines along the view direction.
  if (with_position) glLightfv(id, GL_POSITION, l.position.data());
  if (l.attenuation) {
    glLightf(id, GL_CONSTANT_ATTENUATION, l.constant);
    glLightf(id, GL_LINEAR_ATTENUATION, l.linear);
    glLightf(id, GL_QUADRATIC_ATTENUATION, l.quadratic);
  }
  if (l.spot) {
    glLightfv(id, GL_SPOT_DIRECTION, l.spot_direction.data());
    glLightf(id, GL_SPOT_CUTOFF, l.cutoff);
    if (l.has_exponent) glLightf(id, GL_SPOT_EXPONENT, l.exponent);
  }
  glEnable(id);
}

// Walks the drawing's records as the OpenGL steps do: system records,
// deleted ones and those on hidden layers (package members excepted) are
// passed over by their count, a package is entered. `visit` gets every
// other record with its count and whether it fits the array; false from
// `stop` ends the walk with false.
template <typename Visit>
bool WalkRecords(const RenderEngine& e, Visit visit) {
  const PrimitiveRecord* records = static_cast<const document::COrvaneDoc*>(e.document)->records();
  const int count = e.document->used_count();
  int package_end = -1;
  for (int m = 0; m < count;) {
    const PrimitiveRecord& head = records[m];
    // A count of 0 is taken as 1, otherwise the walk would stay on this record forever.
    const int n = head.nrec() == 0 ? 1 : head.nrec();
    const int type = head.type();
    const bool in_package = m < package_end;
    // A package on a hidden layer is passed over with all its members, while members of a shown
    // package are visited whatever their own layer.
    if (type == 0 || type >= geometry::kFirstSystemType || !Live(head) ||
        (e.document->IsLayerHidden(head.layer()) && !in_package)) {
      m += n;
      continue;
    }
    if (e.window->StopRequested()) return false;
    // Added as long long, so a huge count cannot overflow and seem to fit.
    const bool fits = static_cast<long long>(m) + n <= count;
    if (type == geometry::OBJ_PACKAGE) {
      // The maximum keeps the outer end for nested packages: one at record 10 with 20 records ends
      // at 30, and an inner one at 12 with 5 records must not pull that back to 17.
      if (fits) package_end = std::max(package_end, m + n);
      m += 1;
      continue;
    }
    visit(m, n, fits);
    m += n;
  }
  return true;
}

bool IsFace(const PrimitiveRecord& head, int n, bool fits) {
  if (!fits) return false;
  // Four records are a head and three edges, the fewest that can give DrawGLFace a contour of
  // three points.
  if (head.type() == geometry::OBJ_3DPOLY) return (head.bytes[17] & 1) != 0 && n >= 4;
  return head.type() == geometry::OBJ_3DHOLE && n >= 6;
}

}  // namespace

double RenderEngine::FarClipDistance() const {
  return document == nullptr ? 1 : gl_picture::FarClipDistance(eye, document->extents());
}

// Fills the frame behind the faces, by a clear or by drawing a computed picture. Returns 0 when
// stopped or out of memory. It must run before SetupGLProjection, since the picture branch
// replaces both matrices.
int RenderEngine::SetupGLBackground(const gl_picture::SampleGrid& grid) {
  const document::RenderTables* t = tables();
  const auto fog = RecordFromBytes<FogRecord>(t->fog.data());
  const auto back = RecordFromBytes<BackgroundRecord>(t->background.data());
  if (fog.On != 0) {
    glEnable(GL_FOG);
    // An unknown mode is left unset rather than passed on as 0, which OpenGL would refuse.
    if (const int mode = gl_picture::FogMode(fog.Mode)) glFogi(GL_FOG_MODE, mode);
    const float colour[4] = {fog.Color.R / 255.0f, fog.Color.G / 255.0f, fog.Color.B / 255.0f, 1};
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_DENSITY, static_cast<float>(fog.Density));
    glFogf(GL_FOG_START, static_cast<float>(fog.Start));
    glFogf(GL_FOG_END, static_cast<float>(fog.End));
    // With fog the background is the plain fog colour, whatever the
    // background record says.
    glClearColor(colour[0], colour[1], colour[2], 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 1;
  }
  if (back.EnvMapOn == 0 && (back.BackKind & 0x80) == 0) {
    glClearColor(back.BackColor.R / 255.0f, back.BackColor.G / 255.0f, back.BackColor.B / 255.0f,
                 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 1;
  }
  // A picture or an environment: every sample's primary ray asks the
  // background, as the ray tracer does for a miss.
  std::vector<std::uint8_t> pixels;
  try {
    // Four bytes a sample: a grid of 1000 × 1000 takes 4 million bytes, and more under
    // supersampling, so running out of memory ends the step instead of the program.
    pixels.assign(static_cast<std::size_t>(grid.width) * grid.height * 4, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Only depth is cleared, because glDrawPixels below covers the colour of the whole frame.
  glClear(GL_DEPTH_BUFFER_BIT);
  // In a parallel view the rays share this one direction and differ in their starting points; in
  // perspective they share the eye and differ in direction.
  const CRtVector along = CameraToWorld({0, 0, focal_distance != 0 ? focal_distance : 1.0});
  for (int r = 0; r < grid.height; ++r) {
    const double y = grid.y0 + r * grid.step_y;
    for (int c = 0; c < grid.width; ++c) {
      // Asked for each sample, since a background lookup per sample can take long on a large grid.
      if (window->StopRequested()) return 0;
      const double x = grid.x0 + c * grid.step_x;
      const CRtVector p = gl_picture::CameraPlanePoint(*this, x, y);
      int rgb[3] = {0, 0, 0};
      if (perspective != 0)
        BackgroundColor(eye, CameraToWorld({p.x, p.y, focal_distance}), &rgb[0], &rgb[1], &rgb[2],
                        1.0, true, static_cast<int>(x), static_cast<int>(y));
      else
        BackgroundColor(eye + CameraToWorld({p.x, p.y, 0}), along, &rgb[0], &rgb[1], &rgb[2], 1.0,
                        true, static_cast<int>(x), static_cast<int>(y));
      // OpenGL's rows run from the bottom.
      std::uint8_t* out =
          pixels.data() + (static_cast<std::size_t>(grid.height - 1 - r) * grid.width + c) * 4;
      for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<std::uint8_t>(std::clamp(rgb[ch], 0, 255));
      // Blending is already on, so full alpha is needed for the picture to replace the uncleared
      // colours entirely.
      out[3] = 255;
    }
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit per sample puts the raster position (0, 0) exactly on the lower left corner of the
  // viewport.
  glOrtho(0, grid.width, 0, grid.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The drawn pixels carry the raster position's depth, 0.5 here. Written to the depth buffer, it
  // would hide the faces lying farther back than that.
  glDepthMask(GL_FALSE);
  glRasterPos2i(0, 0);
  glDrawPixels(grid.width, grid.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glDepthMask(GL_TRUE);
  return 1;
}

// Loads both matrices from the same grid the background used, so faces and background line up
// sample by sample. The model-view matrix is loaded last and stays the current mode, which the
// lights and the vertices rely on.
void RenderEngine::SetupGLProjection(const gl_picture::SampleGrid& grid) {
  const gl_picture::Projection p = gl_picture::ProjectionFor(*this, grid, FarClipDistance());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (p.perspective)
    glFrustum(p.left, p.right, p.bottom, p.top, p.near_plane, p.far_plane);
  else
    glOrtho(p.left, p.right, p.bottom, p.top, p.near_plane, p.far_plane);
  glMatrixMode(GL_MODELVIEW);
  const gl_picture::Matrix4 m = perspective != 0
                                    ? gl_picture::PerspectiveModelView(eye, target)
                                    : gl_picture::ParallelModelView(axis_u, axis_v, axis_w, eye);
  glLoadMatrixd(m.data());
}

// Gives OpenGL the drawing's lights, or one automatic light if none could be used. Returns 0 only
// when the walk was stopped. The model-view matrix must already be loaded.
int RenderEngine::SetupGLLights() {
  glEnable(GL_LIGHTING);
  // The materials' ambient colours already contain the engine's ambient light, so the global
  // ambient is white and leaves them unchanged; the lights themselves add none.
  const float white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
  // OpenGL guarantees at least eight lights, so 8 stands if the query leaves the value alone.
  GLint most = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &most);
  const document::RenderTables* t = tables();
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  int used = 0;
  const bool walked = WalkRecords(*this, [&](int m, int n, bool fits) {
    // Lights beyond OpenGL's limit are ignored in drawing order. A light needs its second record,
    // which holds its place and its target.
    if (r[m].type() != geometry::OBJ_LIGHT || !fits || n < 2 || used >= most) return;
    const int number = r[m].Get<std::uint16_t>(20);
    if (number < 1 || number > 199) return;
    const auto slot = RecordFromBytes<LightRecord>(t->light(number));
    const CRtVector p = FirstPoint(r[m + 1]), target_point = SecondPoint(r[m + 1]);
    if (!Finite(p) || !Finite(target_point)) return;
    gl_picture::Light light;
    if (!gl_picture::LightFor(slot, p, target_point, &light)) return;
    // `used` grows only for accepted lights, so the OpenGL lights are taken without gaps and the
    // limit is not spent on rejected ones.
    SetLight(GL_LIGHT0 + used, light, true);
    ++used;
  });
  if (!walked) return 0;
  // Also reached when the drawing has lights but all were refused, for example for an unknown kind
  // or coinciding points; the picture would otherwise have ambient light alone.
  if (used == 0) {
    bool has_position = false;
    const gl_picture::Light light =
        gl_picture::AutomaticLight(eye, target, auto_light_angle, &has_position);
    SetLight(GL_LIGHT0, light, has_position);
  }
  return 1;
}

// Returns false for a file that is not found, cannot be read, is empty or does not fit in memory;
// the material is then drawn without a picture.
bool RenderEngine::LoadTextureRGB(std::string_view path, display3d::TexturePixels* out) {
  exchange::raster::CDibImage image;
  const auto local = document::FindStoredFile(path);
  try {
    return local && LoadPicture(*local, &image) && !image.empty() &&
           display3d::TextureFromPicture(image, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Builds a texture whose colour is the material's diffuse colour throughout and whose alpha comes
// from the picture's brightness. This matches TableMaterial, which makes a textured face's own
// diffuse white.
bool RenderEngine::LoadAlphaTexture(std::string_view path, int material,
                                    display3d::TexturePixels* out) {
  exchange::raster::CDibImage image;
  const auto local = document::FindStoredFile(path);
  try {
    if (!local || !LoadPicture(*local, &image) || image.empty()) return false;
    const MaterialRecord& m = Material(material);
    const int w = image.width(), h = image.height();
    out->width = w, out->height = h, out->channels = 4;
    out->bytes.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (int row = 0; row < h; ++row) {
      // The picture's bottom row first.
      const int y = h - 1 - row;
      for (int x = 0; x < w; ++x) {
        exchange::raster::PixelColor c;
        image.GetPixel(x, y, &c);
        // A pixel of (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, cut to 124, and so an alpha
        // of 131.
        const int grey =
            std::min(255, static_cast<int>(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue));
        std::uint8_t* p = out->bytes.data() + (static_cast<std::size_t>(row) * w + x) * 4;
        p[0] = m.Diffuse.R, p[1] = m.Diffuse.G, p[2] = m.Diffuse.B;
        p[3] = static_cast<std::uint8_t>(255 - grey);  // dark is opaque
      }
    }
    // OpenGL 1.1 takes only textures whose sides are powers of two.
    return display3d::ScaleTextureToPowerOfTwo(out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool RenderEngine::LoadTextureWithAlpha(std::string_view texture_path, std::string_view alpha_path,
                                        display3d::TexturePixels* out) {
  exchange::raster::CDibImage texture, alpha;
  const auto t = document::FindStoredFile(texture_path), a = document::FindStoredFile(alpha_path);
  try {
    // The pictures are joined pixel by pixel, so they must have the same size. On false,
    // UploadGLTextures tries the colour picture alone.
    if (!t || !a || !LoadPicture(*t, &texture) || !LoadPicture(*a, &alpha) || texture.empty() ||
        alpha.empty() || texture.width() != alpha.width() || texture.height() != alpha.height())
      return false;
    return display3d::TextureWithAlpha(texture, alpha, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Loads the pictures of the materials that visible faces use and fills `names`, indexed by
// material number, with 0 for no texture. On a stop it returns 0 with the names made so far still
// in the list, so the caller must delete them in either case.
int RenderEngine::UploadGLTextures(std::vector<unsigned>* names) {
  // The materials the faces use, looked up as the ray tracer does (the
  // expanded copy's materials of referenced drawings included).
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  std::vector<char> in_use;
  const bool walked = WalkRecords(*this, [&](int m, int n, bool fits) {
    if (!IsFace(r[m], n, fits)) return;
    const int material = MaterialOf(m);
    // The list grows to the highest material met: after materials 2 and 7 it has eight entries,
    // two of them marked.
    if (material >= static_cast<int>(in_use.size())) in_use.resize(material + 1, 0);
    in_use[material] = 1;
  });
  if (!walked) return 0;
  names->assign(in_use.size(), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Starts at 1 because material 0 takes its colour from the face and never a picture.
  for (std::size_t i = 1; i < in_use.size(); ++i) {
    if (!in_use[i]) continue;
    if (window->StopRequested()) return 0;
    const MaterialRecord& m = Material(static_cast<int>(i));
    display3d::TexturePixels pixels;
    bool loaded = false;
    if (gl_picture::HasTexturePicture(m)) {
      // A vertex has one pair of texture coordinates, so colour and alpha can share a texture only
      // if they tile and map alike. Otherwise the colour picture is used and the alpha picture is
      // left out.
      const bool together = gl_picture::HasAlphaPicture(m) &&
                            m.Alpha.TileWidth == m.Texture.TileWidth &&
                            m.Alpha.TileHeight == m.Texture.TileHeight &&
                            m.Alpha.MapFlags == m.Texture.MapFlags;
      loaded = together && LoadTextureWithAlpha(m.Texture.Path, m.Alpha.Path, &pixels);
      if (!loaded) loaded = LoadTextureRGB(m.Texture.Path, &pixels);
    } else if (gl_picture::HasAlphaPicture(m)) {
      loaded = LoadAlphaTexture(m.Alpha.Path, static_cast<int>(i), &pixels);
    }
    if (!loaded) continue;  // the material is drawn without a picture
    GLuint name = 0;
    glGenTextures(1, &name);
    // A name enters the list only after its upload succeeded and is deleted at once otherwise, so
    // a non-zero entry always has a picture behind it.
    if (name != 0 && display3d::UploadTexture(name, pixels))
      (*names)[i] = name;
    else if (name != 0)
      glDeleteTextures(1, &name);
  }
  return 1;
}

// Sets the colours of a face in the first pass. Material 0 is coloured from the face's own record,
// and the others come from the material table.
void RenderEngine::SetGLMaterialOpaque(int record, int material,
                                       const std::vector<unsigned>& names) {
  const std::array<int, 3> a = {ambient_red, ambient_green, ambient_blue};
  // A material number outside the list counts as having no texture.
  const unsigned texture =
      material >= 0 && material < static_cast<int>(names.size()) ? names[material] : 0;
  if (material == 0) {
    // A record number outside the drawing gives colour −1 to MaterialZeroSurface instead of
    // reading past the records.
    const bool known = document != nullptr && record >= 0 && record < document->used_count();
    const CRtColor c =
        MaterialZeroSurface(
            known ? static_cast<const document::COrvaneDoc*>(document)->records()[record].color()
                  : -1)
            .diffuse;
    SetMaterial(gl_picture::BaseMaterial(a, {c.R, c.G, c.B}, Material(0)), 0);
    return;
  }
  SetMaterial(gl_picture::TableMaterial(a, Material(material), false, texture != 0), texture);
}

// Needs no case for material 0, because DrawGLFaces always puts such faces in the opaque pass.
void RenderEngine::SetGLMaterialTransparent(int material, const std::vector<unsigned>& names) {
  const std::array<int, 3> a = {ambient_red, ambient_green, ambient_blue};
  const unsigned texture =
      material >= 0 && material < static_cast<int>(names.size()) ? names[material] : 0;
  SetMaterial(gl_picture::TableMaterial(a, Material(material), true, texture != 0), texture);
}

// Draws one face: finds its normal, collects the contours, lays the texture frame, sets the
// material and then sends the vertices. False means the face was left out, which the caller
// accepts. With `holes`, record k heads a group of member polygons; without, it heads the edges
// themselves.
bool RenderEngine::DrawGLFace(int k, int n, bool holes, bool transparent_pass,
                              const std::vector<unsigned>& names) {
  glPushAttrib(kFaceAttributes);
  // Every push is popped, whether the face is drawn or skipped.
  struct Pop {
    ~Pop() { glPopAttrib(); }
  } pop;
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  const int count = document->used_count();
  current_material = MaterialOf(k);
  CRtVector normal;
  if (!geometry::CalcPolylineNormal(&r[k], count - k, &normal.x, &normal.y, &normal.z) ||
      !Finite(normal))
    return false;
  const double length = normal.Length();
  // Written as a negation so that a NaN length is refused along with 0.
  if (!(length > 0)) return false;
  normal.Scale(1 / length);
  CRtVector shown = normal;
  // The normal points the same way as the view, so the back is seen. Unless back faces are wanted
  // the face ends here; otherwise the lighting normal is turned to the viewer. `normal` itself
  // stays as it was, so the texture is laid alike from both sides.
  if ((target - eye).Dot(normal) > 0) {
    if (draw_back == 0) return false;
    shown = normal.Scaled(-1);
  }
  // The contours: the outer one and, for a face with holes, every member
  // polygon; the first point of each edge record.
  std::vector<std::vector<Vec3>> loops;
  auto contour = [&](int head, int records) {
    std::vector<Vec3> loop;
    // Bounded by the face as well as by the member's own count, so a member with too large a count
    // cannot bring in edges of the next face.
    for (int i = head + 1; i < head + records && i < k + n; ++i)
      if (r[i].type() == geometry::OBJ_3DLINE) {
        const CRtVector p = FirstPoint(r[i]);
        loop.push_back({p.x, p.y, p.z});
      }
    // Fewer than three points enclose no area, so such a contour is dropped and the others are
    // kept.
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  };
  if (holes) {
    for (int i = k + 1; i < k + n;) {
      // A count of 0 still moves on by one record.
      const int c = std::max<int>(r[i].nrec(), 1);
      if (r[i].type() == geometry::OBJ_3DPOLY) contour(i, c);
      i += c;
    }
  } else {
    contour(k, n);
  }
  if (loops.empty()) return false;
  // The texture frame as the ray tracer lays it: from the first point, U
  // along the first edge of some length, W = normal × U.
  const int first_edge = holes ? k + 2 : k + 1;
  const CRtVector origin = FirstPoint(r[first_edge]);
  CRtVector u_axis, w_axis;
  for (int i = first_edge; i < k + n; ++i) {
    if (r[i].type() != geometry::OBJ_3DLINE) continue;
    CRtVector edge = SecondPoint(r[i]) - FirstPoint(r[i]);
    const double l = edge.Length();
    // A near-zero edge has no reliable direction, and dividing by its length would blow it up; the
    // next edge is tried instead.
    if (!(l > kZeroLength)) continue;
    edge.Scale(1 / l);
    w_axis = normal.Cross(edge);
    const double wl = w_axis.Length();
    // The cross product vanishes for an edge running along the normal, so its length is tested too
    // before the edge is accepted as U.
    if (!(wl > kZeroLength)) continue;
    w_axis.Scale(1 / wl);
    u_axis = edge;
    break;
  }
  glNormal3d(shown.x, shown.y, shown.z);
  const int material = current_material;
  if (transparent_pass)
    SetGLMaterialTransparent(material, names);
  else
    SetGLMaterialOpaque(k, material, names);
  // The same test as in the material setters, so texture coordinates are sent exactly when a
  // texture is bound.
  const bool textured =
      material > 0 && material < static_cast<int>(names.size()) && names[material] != 0;
  const MaterialRecord& m = Material(material);
  auto vertex = [&](const Vec3& p) {
    if (textured) {
      const auto st = gl_picture::ComputeTexCoord({p[0], p[1], p[2]}, origin, u_axis, w_axis,
                                                  m.Texture.TileWidth, m.Texture.TileHeight,
                                                  m.Texture.MapFlags);
      glTexCoord2d(st[0], st[1]);
    }
    glVertex3d(p[0], p[1], p[2]);
  };
  // OpenGL fills GL_POLYGON correctly only for convex outlines, and a single outline would cover
  // the holes; concave and holed faces go through the tessellator.
  if (!holes && !geometry::IsPolygonConcave(&r[k], count - k)) {
    glBegin(GL_POLYGON);
    for (const Vec3& p : loops[0]) vertex(p);
    glEnd();
    return true;
  }
  std::vector<Vec3> triangles;
  // Receives the unturned normal together with the contours; a face that cannot be split into
  // triangles is left out.
  if (!display3d::TessellateContours(loops, {normal.x, normal.y, normal.z}, &triangles))
    return false;
  glBegin(GL_TRIANGLES);
  for (const Vec3& p : triangles) vertex(p);
  glEnd();
  return true;
}

// Walks the drawing twice, so that see-through faces blend over a finished opaque picture. Returns
// 0 as soon as a walk is stopped.
int RenderEngine::DrawGLFaces(const std::vector<unsigned>& names) {
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  for (int pass = 0; pass < 2; ++pass) {
    window->PostStatus(pass == 0 ? kStatusOpaque : kStatusTransparent);
    // See-through faces do not hide what is drawn after them.
    if (pass == 1) glDepthMask(GL_FALSE);
    const bool walked = WalkRecords(*this, [&](int k, int n, bool fits) {
      if (!IsFace(r[k], n, fits)) return;
      const int material = MaterialOf(k);
      const bool transparent = material != 0 && gl_picture::IsTransparent(Material(material));
      // Compares the face's kind with the pass, so a face is drawn in exactly one of the two.
      if (transparent != (pass == 1)) return;
      DrawGLFace(k, n, r[k].type() == geometry::OBJ_3DHOLE, pass == 1, names);
    });
    // Done before the stop is looked at, so depth writing is on again however the pass ended.
    if (pass == 1) glDepthMask(GL_TRUE);
    if (!walked) return 0;
  }
  return 1;
}

// Weighs the enlarged frame down to the render rectangle, pixel by pixel. Returns 0 when stopped,
// with the position stored for a later run, or when weights and taps do not match.
int RenderEngine::DownsampleGLImage(const view::RgbImage& frame) {
  const int aw = anti_width, ah = anti_height;
  const std::vector<double> weights = BuildSampleWeights(aw, ah);
  const std::vector<std::array<int, 2>> taps = gl_picture::DownsampleTaps(aw, ah);
  // weights[k] belongs to taps[k], so lists of different lengths cannot be paired.
  if (weights.empty() || weights.size() != taps.size()) return 0;
  int first_row = window->ResumeRow(), first_column = window->ResumeColumn();
  // A stored row outside the rectangle belongs to no unfinished run here, so the work starts at
  // the top left.
  if (first_row < render_top || first_row > render_bottom) {
    first_row = render_top;
    first_column = render_left;
  }
  for (int row = first_row; row <= render_bottom; ++row) {
    // Only the first row starts at the stored column; the rows after it start at the left edge.
    for (int column = row == first_row ? std::max(first_column, render_left) : render_left;
         column <= render_right; ++column) {
      if (window->StopRequested()) {
        // This pixel has not been computed yet, so a later run starts with it.
        window->SetResumePosition(column, row);
        return 0;
      }
      // The pixel's centre sample: with aw = 3, the sixth column gives 5 × 2 + 1 = 11, and
      // GLSampleGrid puts sample 11 at render_left + 5.
      const int cx = (column - render_left) * (aw / 2 + 1) + aw / 2;
      const int cy = (row - render_top) * (ah / 2 + 1) + ah / 2;
      double sum[3] = {0, 0, 0};
      for (std::size_t k = 0; k < taps.size(); ++k) {
        // Clamping keeps a tap from reading outside the frame; at a border the edge sample would
        // count again.
        const int x = std::clamp(cx + taps[k][0], 0, frame.width - 1);
        const int y = std::clamp(cy + taps[k][1], 0, frame.height - 1);
        const std::uint8_t* p = frame.At(x, y);
        for (int ch = 0; ch < 3; ++ch) sum[ch] += weights[k] * p[ch];
      }
      StorePixel(column, row, static_cast<int>(sum[0]), static_cast<int>(sum[1]),
                 static_cast<int>(sum[2]));
    }
    window->InvalidateRow(row - scroll_y);
  }
  return 1;
}

// Draws the whole picture, or goes on with a stopped post filter. Returns 0 when there is nothing
// to draw or draw into. Once under way it returns 1 even if OpenGL was unavailable or the user
// stopped, since the picture is then still finished and reported.
int RenderEngine::RenderOpenGL() {
  const std::time_t start_time = std::time(nullptr);
  if (document == nullptr || window == nullptr || screen_width == 0 || screen_height == 0 ||
      picture.empty())
    return 0;
  const RenderDrawingScope drawing(*this);
  if (!drawing.ready()) return 0;  // no copy of the drawing could be made
  // An empty drawing renders nothing; one with nothing of a 3D meaning
  // still gets its background.
  if (copied_records() <= 0) return 0;
  window->InvalidateAll();
  // The rectangle may reach past the picture; cutting it first keeps the grid, and so the stored
  // pixels, within the picture's right and bottom edges.
  render_right = std::min(render_right, picture.width() - 1);
  render_bottom = std::min(render_bottom, picture.height() - 1);

  // Both are needed: the flag, and the copy the stopped filter was working from. The drawing steps
  // are then skipped completely.
  if (resume_filter != 0 && filter_copy != nullptr) {
    // Only the stopped post filter goes on.
    if ((anti & 2) != 0) {
      window->PostStatus(kStatusFiltering);
      PostFilter();
    }
  } else {
    // A copy left from an earlier picture must not be taken for this one's when a filter is
    // resumed.
    filter_copy.reset();
    // The material table is read anew for every picture.
    FreeScene();
    window->PostStatus(kStatusInitialising);
    const bool supersampling = SupersamplingOn(*this);
    const gl_picture::SampleGrid grid = gl_picture::GLSampleGrid(*this, supersampling);
    std::unique_ptr<display3d::GLContext> context;
    const display3d::GLContextFactory& factory = display3d::InstalledGLContextFactory();
    // The factory may be missing, and an empty rectangle gives a size below 1; both end in the
    // same message as a failed context.
    if (factory && grid.width > 0 && grid.height > 0) {
      try {
        context = factory({grid.width, grid.height, 32, 24});
      } catch (const std::bad_alloc&) {
        context.reset();
      }
    }
    if (context == nullptr || !context->MakeCurrent()) {
      // Said, and the rendering finished, rather than left at its first
      // status.
      context.reset();
      window->ShowMessageBox(platform::MessageText(kMsgOpenGLUnavailable),
                             platform::kMbOk | platform::kMbIconExclamation);
      window->PostStatus(kStatusEnding);
    } else {
      glViewport(0, 0, grid.width, grid.height);
      glEnable(GL_DEPTH_TEST);
      glClearDepth(1.0);
      glShadeModel(GL_SMOOTH);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      // On for both passes: opaque materials have alpha 1 and simply replace what is behind them.
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      std::vector<unsigned> names;
      bool drawn = false;
      window->PostStatus(kStatusBackground);
      PrepareBackground();
      // The order matters: the background changes the matrices, the projection then loads the
      // view, and the lights are placed through that view. A step that returns 0 skips the rest
      // but not the clean-up below.
      if (SetupGLBackground(grid) != 0) {
        SetupGLProjection(grid);
        window->PostStatus(kStatusLights);
        if (SetupGLLights() != 0) {
          window->PostStatus(kStatusTextures);
          if (UploadGLTextures(&names) != 0 && DrawGLFaces(names) != 0) {
            window->PostStatus(kStatusDrawing);
            glFlush();
            drawn = true;
          }
        }
      }
      bool complete = false;
      view::RgbImage frame;
      // A frame of another size would make the copy and the taps read the wrong samples, so it is
      // not used.
      if (drawn && context->ReadFrame(&frame) && frame.width == grid.width &&
          frame.height == grid.height) {
        if (!supersampling) {
          for (int r = 0; r < grid.height; ++r) {
            for (int c = 0; c < grid.width; ++c) {
              const std::uint8_t* p = frame.At(c, r);
              // Row r goes to render_top + r, so the frame is read with its top row first, unlike
              // the pixels sent to glDrawPixels.
              StorePixel(render_left + c, render_top + r, p[0], p[1], p[2]);
            }
          }
          complete = true;
        } else {
          window->PostStatus(kStatusFiltering);
          complete = DownsampleGLImage(frame) != 0;
        }
      }
      // After a stop this is skipped, and the position stored by DownsampleGLImage stays as it is.
      if (complete) {
        window->SetResumePosition(render_left, render_top);
        if ((anti & 2) != 0) {
          window->PostStatus(kStatusFiltering);
          PostFilter();
        } else {
          window->SetResumePosition(0, 0);
        }
      }
      window->PostStatus(kStatusEnding);
      FreeScene();
      // Texture names belong to the context, so they are deleted while it is still current; after
      // DoneCurrent the calls would have no context to act on.
      for (unsigned name : names)
        if (name != 0) glDeleteTextures(1, &name);
      context->DoneCurrent();
      context.reset();
      window->InvalidateAll();
    }
  }
  // Shared by all the ways through above, including the missing context and the resumed filter.
  FinishPicture(kStatusFinished);
  EndSoundAndTimeReport(start_time);
  return 1;
}

}  // namespace render::engine
