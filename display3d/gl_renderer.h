// The OpenGL hidden-surface display: the drawing's faces lit by one light,
// with their materials, textures and see-through faces, drawn by plain
// OpenGL 1.1 calls and the GLU tessellator into an off-screen context and
// read back onto a canvas (the view or a printer band).
//
// One renderer per picture for the drawing view: set view, document and
// settings, call Render, throw it away. The walk-through animation keeps one
// for its playback: CreateContext, BuildScene once, then per frame the
// matrices and DrawBuiltScene.
//
// The faces are gathered first into vertex arrays, one per material state
// (opaque faces of one state together; see-through faces in drawing order,
// neighbours of one state together), so a frame draws a few arrays instead
// of one call group per face.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "display3d/gl_context.h"
#include "display3d/gl_material.h"
#include "geometry/primitive_record.h"
#include "platform/fresh_memory.h"
#include "view/canvas.h"
#include "view/view_transform.h"

struct AppSettings;

namespace document {
class COrvaneDoc;
}
namespace exchange::raster {
class CDibImage;
}
namespace platform {
class Profile;
}

namespace display3d {

// "nZbufDepth" as depth bits: below 24 gives 16, 24 to 31 gives 24, 32
// and above gives 32.
int DepthBitsFor(int nZbufDepth);

// The projection box of the view: orthographic, or a frustum in
// perspective (eye at the origin looking along −z).
struct GLProjection {
  bool perspective = false;
  double left = -1, right = 1, bottom = -1, top = 1, near_plane = 1, far_plane = 2;
};
// `extents` is the drawing's box (min x, y, z, max x, y, z). Orthographic:
// the visible window, near zmin − 100 and far zmax + 100 of the depth
// range. Perspective: l = zmin / D when F < zmin, else F / D when D < F,
// else 1 (F the lens, D the perspective factor); the window times l, near
// l·D and far zmax, but never at or before the near plane.
GLProjection ProjectionFor(const view::ViewTransform& view, const view::Box3& extents);
// The model-view matrix, column-major as OpenGL keeps it.
std::array<double, 16> ModelViewFor(const view::ViewTransform& view);
// The unit viewing direction at a world point.
Vec3 ViewDirectionAt(const view::ViewTransform& view, const Vec3& p);
// The viewport: the client size, or when printing the band's size, or the
// client size over the printer magnification when no band is given.
std::array<int, 2> ViewportFor(const view::ViewTransform& view, bool printing,
                               const view::PixelRect* band, int magnify);

class CGLRenderer {
 public:
  CGLRenderer();
  virtual ~CGLRenderer();
  CGLRenderer(const CGLRenderer&) = delete;
  CGLRenderer& operator=(const CGLRenderer&) = delete;

  // --- Set by the caller.
  view::ViewTransform* view = nullptr;
  document::COrvaneDoc* document = nullptr;
  // "HiddenSurface" and "General" values; null: the defaults below.
  const AppSettings* app_settings = nullptr;
  GLContextFactory context_factory;  // empty: the installed one
  // Loads a material picture by its stored path (CP932); the default finds
  // the file the way referenced files are found and reads BMP or JPEG.
  std::function<bool(std::string_view, exchange::raster::CDibImage*)> load_picture;

  // --- Fields the settings fill (LoadSettings) and clients may change.
  std::array<double, 3> light_direction{-0.801784, -0.267262, 0.534522};
  int back_faces_drawn = 1;     // 0 with "HiddenSurface"/"bHSBackface"
  int wire_frame = 0;           // "bWireFrame"
  int use_materials = 0;        // "HiddenSurface"/"UseMaterial"
  int light = 0;                // "bLight" (read, unused)
  int double_buffer = 1;        // "bDoubleBuffer"
  int anti_aliasing = 0;        // "bAntiAliasing" (read, unused)
  int display_list = 0;         // "bDiplayList" (read, unused)
  int smooth_shading = 0;       // "bSmoothShade"
  int colour_by_primitive = 1;  // "HiddenSurface"/"bHSColor"
  int depth_bits = 24;          // "nZbufDepth", 16, 24 or 32
  int select_format = 0;        // "bSelectFormat" (read, unused)
  std::uint32_t back_colour = 0xFFFFFF;  // "General"/"BackColor", RGB
  int print_colour_bits = 16;            // "General"/"nPrintRasBitCount"
  int print_magnify = 1;                 // "General"/"nPrintRasMagnify"
  int viewport_width = 0, viewport_height = 0;

  // Draws the document in the view's projection onto the canvas: 0 after
  // drawing, −1 without a view or document or when no context can be had
  // (nothing is drawn then).
  int Render(view::Canvas& canvas);

  // Reads "OpenGL" of the profile (each key's default the field's value;
  // never written) and the application's values.
  void LoadSettings(const platform::Profile& profile);
  // A current context with a framebuffer of the viewport size; 1, or 0
  // (no context) on failure. A second call releases the first context.
  int CreateContext(bool printing);
  // Safe to call repeatedly; the textures go with the context.
  void ReleaseContext();
  bool has_context() const { return context_ != nullptr; }
  // Makes the renderer's context current again (another may have been).
  bool MakeCurrent() { return context_ != nullptr && context_->MakeCurrent(); }

  // One frame: clear, matrices, light, the scene built anew from the
  // document, read back into `frame`. 1 when nothing could be drawn.
  int DrawScene(view::RgbImage* frame);

  void SetupProjection();
  void SetupModelView();
  void SetupLight();

  // Gathers the faces of the document (materials and textures loaded as
  // they are met); the context must be current.
  void BuildScene();
  // Draws the gathered faces: the opaque ones, then the see-through ones
  // with depth writes off.
  void DrawBuiltScene() const;
  // The frame drawn so far, top row first.
  bool ReadFrame(view::RgbImage* frame);
  // Clears colour and depth, sets polygon mode, shading and viewport.
  void BeginFrame();

  // --- Scene parts, visible for tests.
  struct Batch {
    int material = 0;           // 0: coloured by the primitive
    std::uint32_t colour = 0;   // RGB of a face without a material
    bool lines = false;
    // x, y, z, nx, ny, nz per vertex; s, t per vertex of a textured batch.
    std::vector<float, platform::FreshAllocator<float>> vertices;
    std::vector<float> texcoords;
    int vertex_count() const { return static_cast<int>(vertices.size() / 6); }
  };
  const std::vector<Batch>& opaque_batches() const { return opaque_; }
  const std::vector<Batch>& see_through_batches() const { return see_through_; }
  // 1 when the face of normal n, first vertex p, turns towards the viewer.
  int IsFrontFacing(const Vec3& p, const Vec3& n) const;

 private:
  // The frame of DrawScene; with measure_extents the drawing's box is
  // measured (CalcExtents(1)) by the walk that gathers the scene.
  int DrawFrame(view::RgbImage* frame, bool measure_extents);
  // BuildScene, measuring the drawing's box on the way when asked.
  void Gather(bool measure_extents);
  void Walk(bool see_through_pass);
  void Filter(const geometry::PrimitiveRecord* r, int available, bool see_through_pass);
  void DrawRecord(const geometry::PrimitiveRecord* r, int available);
  // The polygon whose points were gathered into points_.
  void DrawFace(const Vec3& normal, bool closed);
  void DrawHoleFace(const geometry::PrimitiveRecord* r, int available);
  bool IsSeeThroughRecord(const geometry::PrimitiveRecord* r) const;
  const render::MaterialRecord* Material(int index) const;
  // The batch for the face being gathered.
  Batch& BatchFor(bool lines);
  void AddTriangles(const std::vector<Vec3>& points, const Vec3& n);
  void AddLineStrip(const std::vector<Vec3>& points, const Vec3& n);
  // Appends `count` vertices of one face, vertex k at point_at(k), all of
  // normal n, to the face's batch in one step; when memory runs out the
  // face is left out whole and what was gathered stays drawable.
  template <class PointAt>
  void AddVertices(bool lines, std::size_t count, const Vec3& n, PointAt point_at);
  void EnsureTexture(int material);
  void DrawBatch(const Batch& b) const;

  std::unique_ptr<GLContext> context_;
  bool printing_ = false;
  std::vector<unsigned> texture_names_;
  std::vector<signed char> texture_state_;  // 0 not tried, 1 loaded, −1 failed
  std::vector<render::MaterialRecord> materials_;
  std::vector<Batch> opaque_, see_through_;
  std::vector<int> opaque_index_;  // batch per state key, searched linearly
  bool see_through_pass_ = false;

  // Per face scratch, kept to spare an allocation per face.
  std::vector<Vec3> points_;
  Vec3 last_end_{};
  int current_material_ = 0;
  std::uint32_t current_colour_ = 0xFFFFFF;
  bool current_textured_ = false;
  TextureAxes axes_;
  Vec3 origin_{};
  double tex_width_ = 0, tex_height_ = 0;
  int tex_flags_ = 0;
};

// The drawing view's OpenGL picture: references expanded for the time of
// the drawing, the settings the view's, the frame onto the canvas.
int DrawOpenGLView(document::COrvaneDoc& doc, view::ViewTransform& view, view::Canvas& canvas,
                   const AppSettings& settings);

}  // namespace display3d
