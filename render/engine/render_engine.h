// The renderer of one picture of a drawing: the camera copied from a
// drawing view, the rendered picture, the ray-trace settings, the scene of
// one rendering and what a stopped rendering needs to resume. Every
// ray-trace window embeds one; it runs on the window's render thread and
// reaches the window only through RenderWindow.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/raster/dib_image.h"
#include "render/engine/background.h"
#include "render/engine/gl_picture.h"
#include "geometry/record_buffer.h"
#include "render/engine/item_buffer.h"
#include "render/engine/packed_room.h"
#include "render/engine/render_window.h"
#include "render/engine/row_bands.h"
#include "render/engine/rt_values.h"
#include "render/engine/scene_table.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace document {
class COrvaneDoc;
struct RenderTables;
}  // namespace document
namespace platform {
class Profile;
}
namespace display3d {
struct TexturePixels;
}
namespace view {
struct RgbImage;
}
namespace render {
struct RenderSettings;
}

namespace render::engine {

// Render modes ("Raytrace"/"Render").
enum RenderMode : int { kModeRayTrace = 0, kModeZBuffer = 1, kModeOpenGL = 2 };

// Messages of the error log of missing pictures.
inline constexpr int kMsgPictureMissing = 48203;     // "パス %1 が不正です\r\n"
inline constexpr int kMsgBackgroundMissing = 48204;  // "背景画像のパス %1 が不正です.\r\n"

// Messages of the picture caches.
inline constexpr int kMsgPictureOutOfMemory = 48202;  // "メモリ不足で %1 が読み込めませんでした。\r\n"

// Whether the file a stored (CP932) picture path names exists.
bool PictureFileExists(std::string_view cp932_path);
// A stored (CP932) path as the logs show it: UTF-8 when it converts.
std::string ShownPath(std::string_view cp932_path);

// The four picture caches of the materials.
enum PictureCacheKind : int {
  kTextureCache = 0,
  kAlphaCache = 1,
  kBumpCache = 2,
  kReflectionCache = 3
};
// Mapping flags of a material picture block.
inline constexpr int kMapMirrorVertical = 0x01;
inline constexpr int kMapMirrorHorizontal = 0x02;
inline constexpr int kMapSwapAxes = 0x04;
inline constexpr int kMapKindMask = 0xF0;
inline constexpr int kMapFrameXZ = 0x10, kMapFrameXY = 0x20, kMapFrameZY = 0x40;
inline constexpr int kMapSpherical = 0x80;

// Where a picture block puts its picture on a surface.
struct PictureMapping {
  double tile_width = 0, tile_height = 0;
  double repeats_across = 0, repeats_down = 0;
  int flags = 0;
  template <typename Block>
  static PictureMapping Of(const Block& block) {
    return {block.TileWidth, block.TileHeight, block.RepeatsAcross, block.RepeatsDown,
            block.MapFlags};
  }
};

// The log of the pictures that the materials (1 to the last slot; the base
// material is not tested) and the background name but that do not exist;
// empty when all exist.
std::string MissingPictureLog(const document::RenderTables& tables);

// Where a ray is in its walk through the grid: its cell, the ray length
// between two boundaries of each axis, the ray length from the origin to the
// next boundary of each axis, and the direction of each step (x, y, z).
struct GridWalk {
  int cell[3] = {0, 0, 0};
  double delta[3] = {0, 0, 0};
  double next[3] = {0, 0, 0};
  int step[3] = {0, 0, 0};
};

class RenderEngine {
 public:
  RenderEngine();
  virtual ~RenderEngine();
  RenderEngine(const RenderEngine&) = delete;
  RenderEngine& operator=(const RenderEngine&) = delete;

  // Records the document and the screen size and makes a blank picture of
  // width × height at the bit count, 2834 pixels per metre. 0 without a
  // window, else whether the picture was made.
  int CreatePicture(RenderWindow* window, document::COrvaneDoc* doc, int width, int height,
                    int bit_count);
  // Runs `paint` on the picture while holding the picture lock.
  void DrawPicture(const std::function<void(const exchange::raster::CDibImage&)>& paint);

  // Reads the ambient light ("Render"/"AmbientLightRed", …: low 8 bits,
  // the current value when absent) and renders by the mode: OpenGL for
  // mode 2, ray tracing otherwise.
  void Render(const platform::Profile& profile);
  // Takes the ray tracer's settings (grid, anti-aliasing, reflections,
  // back faces, automatic light, palette, end sound and time report).
  void ApplySettings(const render::RenderSettings& settings);
  // Renders the render rectangle: its own copy of the drawing, picture check,
  // scene, one ray per pixel or supersampled, the post filter, stop and
  // resume at any pixel, end sound and time report. 1 when it ran
  // (finished or stopped), 0 when nothing could be rendered.
  virtual int RayTrace();
  // Mode 2 (gl_render.cpp): the picture drawn by OpenGL 1.1 off screen
  // (background, projection, lights, textures, opaque then transparent
  // faces), copied or filtered down into the render rectangle. 1 when it
  // ran to its end (stopped included, or finished with the message that
  // OpenGL is unavailable), 0 when there is nothing to render.
  virtual int RenderOpenGL();

  // --- The steps of the OpenGL picture; an OpenGL context is current.
  // Fog, clear colour, or the background computed per sample and drawn;
  // 0 when stopped or out of memory.
  int SetupGLBackground(const gl_picture::SampleGrid& grid);
  void SetupGLProjection(const gl_picture::SampleGrid& grid);
  // 1.1 × the largest distance from the eye to a corner of the drawing.
  double FarClipDistance() const;
  // The drawing's light entities, or the automatic light; 0 when stopped.
  int SetupGLLights();
  // One texture name per material in use that has a texture or an alpha
  // picture (0: none), indexed by material; 0 when stopped.
  int UploadGLTextures(std::vector<unsigned>* names);
  // The pictures of a material as OpenGL textures (rows bottom-up, sides
  // powers of two); false when a picture cannot be loaded, combined or
  // scaled.
  bool LoadTextureRGB(std::string_view cp932_path, display3d::TexturePixels* out);
  bool LoadAlphaTexture(std::string_view cp932_alpha_path, int material,
                        display3d::TexturePixels* out);
  bool LoadTextureWithAlpha(std::string_view cp932_texture_path, std::string_view cp932_alpha_path,
                            display3d::TexturePixels* out);
  // The faces, opaque (status 12) then transparent (13); 0 when stopped.
  int DrawGLFaces(const std::vector<unsigned>& names);
  void SetGLMaterialOpaque(int record, int material, const std::vector<unsigned>& names);
  void SetGLMaterialTransparent(int material, const std::vector<unsigned>& names);
  // The enlarged frame (top row first) weighed down into the render
  // rectangle from the resume position; 0 when stopped (the resume
  // position is stored) or out of memory.
  int DownsampleGLImage(const view::RgbImage& frame);

  // --- Ray casting (ray_casting.cpp).
  // A camera-space vector (x right, y up, z along the view) in the world.
  CRtVector CameraToWorld(const CRtVector& v) const {
    return {v.x * rotation_a.x - v.y * rotation_a.y + v.z * rotation_a.z,
            -v.x * rotation_b.x + v.y * rotation_b.y + v.z * rotation_b.z,
            v.x * rotation_c.x + v.y * rotation_c.y + v.z * rotation_c.z};
  }
  // The colour of one primary ray through the camera-plane point (px, py),
  // each channel 0 … 255.
  void TracePerspectivePixel(int column, int row, double px, double py, double eye2, int* r,
                             int* g, int* b);
  void TraceParallelPixel(int column, int row, double px, double py, const CRtVector& d,
                          double d2, int* r, int* g, int* b);
  // --- Ray tracing with first hits from a Z-buffer pass (zbuffer_trace.cpp).
  // Renders the render rectangle from the view's resume position with the
  // item buffer of one Z-buffer pass (statuses 1, 2, 3): 0 when the
  // rectangle was finished (the resume position is then (0, 0)), −1 when
  // stopped (the resume position is the next pixel) or when nothing could
  // be rendered. hw and hh are the screen's halves.
  int RayTraceWithZBuffer(int hw, int hh);
  // The colour of one sample whose item buffer entry is `item` (−1: none),
  // each channel 0 … 255: the background for no face, else the known face
  // first and the full search when that fails.
  void TracePerspectiveSample(int column, int row, double px, double py, double eye2, int item,
                              int* r, int* g, int* b);
  void TraceOrthoSample(int column, int row, double px, double py, const CRtVector& d, double d2,
                        int item, int* r, int* g, int* b);
  // Shades the ray as hitting `face` where it meets the face's plane,
  // adding to R, G, B: 1 when it did; 0 (nothing added) when the item
  // names no face of the scene, the ray runs parallel to the plane or the
  // hit lies outside the grid.
  int ShadeKnownFace(int face, int column, int row, int* r, int* g, int* b,
                     const CRtVector& origin, const CRtVector& direction);
  // The Z-buffer pass of a mode-1 rendering; tests script their own.
  virtual std::unique_ptr<ItemBufferPass> MakeItemBufferPass();

  // Smooths the render rectangle from a copy of the picture; 1 when it was
  // all filtered, 0 when stopped or nothing needs doing.
  int PostFilter();
  // Weight tables in row order (the supersampling table with the pixel
  // point's extra entry at w × h / 2 for even sizes); a kernel whose
  // weights sum above 1 is normalised by its sum. Empty when memory runs
  // out.
  static std::vector<double> BuildSampleWeights(int w, int h);
  static std::vector<double> BuildFilterWeights(int w, int h);

  // 1 when rendering may go on: nothing is missing, or the error log shown
  // through the window was answered with "go on"; else the log's answer.
  int CheckPictureFiles();
  // Frees the scene of a rendering; safe when nothing was built.
  void FreeScene();

  // Loads the background pictures and derives their tile values; 1.
  int PrepareBackground();
  // Adds the colour of a missed ray times the weight to R, G, B: the fog
  // colour when fog is on, else the background (its plain part only for
  // primary rays). 1.
  int BackgroundColor(const CRtVector& origin, const CRtVector& direction, int* r, int* g,
                      int* b, double weight, bool primary, int column, int row) const;
  // The renderer's dome coordinates (linear in elevation).
  bool DomeCoords(const CRtVector& p, double* u, double* v) const {
    return background_.DomeCoords(p, u, v);
  }

  // --- The scene grid (built per rendering).
  // Lays the grid over the extents widened by 1 unit on every side: corners,
  // centre, cell size, boundaries (accumulated by addition) and empty cell
  // lists. 0, nothing allocated, when ListX × ListY × ListZ is not a
  // positive count within the memory budget.
  int SetUpGrid(const CRtVector& extents_min, const CRtVector& extents_max);
  // The element of cell (x, y, z), in 64 bits: x + z × ListX + y × stride.
  std::int64_t CellIndex(int x, int y, int z) const {
    return x + static_cast<std::int64_t>(z) * list_x + static_cast<std::int64_t>(y) * layer_stride;
  }
  // A box's corners in cells, as doubles (a zero cell size gives 0).
  void BoundsToCells(const CRtVector& minimum, const CRtVector& maximum, CRtVector* min_cell,
                     CRtVector* max_cell) const;
  // Puts a point or spot light into the cell of its position, kept inside
  // the grid; a position that is not a number gives the first cell.
  void PlaceLightInGrid(CRtLight* light) const;
  // Whether the plane (n·p + w = 0) passes through the cell: a corner within
  // 1e-6 of it, or corners on both sides.
  int PlaneCrossesCell(int x, int y, int z, const CRtPlane& plane) const;
  // Enters face `face` (its plane FacePlane(face)) into every cell of
  // the range that its plane crosses, y outermost, x innermost. Cells
  // outside the grid are never indexed.
  void BinPolygon(int face, const CRtVector& min_cell, const CRtVector& max_cell);

  // Builds the scene of the document for one rendering: the per-record
  // tables, the grid with every face entered, the lights and the
  // background. 1 when complete; 0 when the grid does not fit the memory
  // budget (status 5, then 0, is posted) or the rendering was stopped.
  // On the rendering's own copy, when no face or light can lie outside the
  // grid laid over the extents (so that no face is entered anew from its
  // records), `scene_table` is laid over the copy's records as the build
  // walks past them, and the build ends, finished or not, with the copy's
  // records handed back (ReleaseCopiedRecords).
  int BuildScene();
  // Walks the records: faces get their tables and are queued for binning,
  // light entities join `light_list`. 0 when stopped.
  int ConvertPrimitives(std::vector<LightRecord>* light_list);

  // A point relative to a face's frame origin in the frame: (·U, 0, ·W).
  static CRtVector ProjectToFrame2D(const CRtVector& relative, const CRtVector& u,
                                    const CRtVector& w) {
    return {relative.Dot(u), 0, relative.Dot(w)};
  }
  // A vector in a frame with a third axis: (·U, ·third, ·W).
  static CRtVector ProjectToFrame3D(const CRtVector& v, const CRtVector& u, const CRtVector& w,
                                    const CRtVector& third) {
    return {v.Dot(u), v.Dot(third), v.Dot(w)};
  }
  // The tangent frame of a face for bump mapping: rows of a 3 × 3 matrix
  // whose columns are t (`edge`, the face's first edge, within the face's
  // plane, unit), n̂ × t and n̂. Untouched for a zero normal; t is (1, 0,
  // 0) for a normal along y.
  void FaceTangentFrame(int face, const CRtVector& edge, double matrix[3][3]) const;

  // What tracing reads of a converted face's own records, kept in the
  // scene so that the rendering's copy of the drawing can go as soon as
  // the scene is built: the values FaceShares places, and the head's
  // values in 64 bits.
  struct FaceHead {
    int material = 0;  // as MaterialOf gave it
    int color = 0;     // the head's colour number
    int records = 0;   // the head's record count
    bool holes = false;
    // Whether the plane was turned round for a back face that is drawn:
    // the normal the face was built with is then the opposite of
    // FaceNormal.
    bool turned = false;
    // The face's record less its package's, 0 outside any package: a
    // package ends within its head's record count, which is 16 bits.
    int package_offset = 0;
    std::uint64_t Bits() const {
      return static_cast<std::uint64_t>(material & 0xFFFF) |
             static_cast<std::uint64_t>(color & 0xFF) << 16 |
             static_cast<std::uint64_t>(records & 0xFFFF) << 24 |
             static_cast<std::uint64_t>(holes) << 40 | static_cast<std::uint64_t>(turned) << 41 |
             static_cast<std::uint64_t>(package_offset & 0xFFFF) << 42;
    }
    static FaceHead FromBits(std::uint64_t bits) {
      return {static_cast<int>(bits & 0xFFFF), static_cast<int>(bits >> 16 & 0xFF),
              static_cast<int>(bits >> 24 & 0xFFFF), (bits >> 40 & 1) != 0,
              (bits >> 41 & 1) != 0, static_cast<int>(bits >> 42 & 0xFFFF)};
    }
  };
  // The values of a face the scene converted. The checked ones give zeros
  // (and −1) for an index that leaves the table; the others, read inside
  // the walks, take a face the scene entered.
  bool HoldsFace(int face) const {
    return face >= 0 && static_cast<std::size_t>(face) + 3 < scene_table.size();
  }
  FaceHead HeadOf(int face) const {
    return HoldsFace(face) ? FaceHead::FromBits(FaceShares::HeadBits(FaceEntries(face)))
                           : FaceHead{};
  }
  CRtVector FaceOrigin(int face) const {
    return HoldsFace(face) ? FaceShares::Origin(FaceEntries(face)) : CRtVector();
  }
  // The package record whose frame the face maps its pictures in, or −1.
  int FacePackage(int face) const {
    const int offset = HeadOf(face).package_offset;
    return offset > 0 ? face - offset : -1;
  }
  // The first face of a package the scene met, whose frame its members
  // map their pictures in (kept in the share of the package's head).
  int PackageFrameFace(int package) const {
    return static_cast<int>(scene_table[static_cast<std::size_t>(package)].share.x);
  }
  CRtPlane FacePlane(int face) const { return FaceShares::Plane(FaceEntries(face)); }
  CRtVector FaceNormal(int face) const {
    return FaceEntries(face)[FaceShares::kNormal].share;
  }
  double FacePlaneOffset(int face) const {
    return FaceEntries(face)[FaceShares::kOffsetRadiusHead].share.x;
  }
  CRtPlane FaceSphere(int face) const { return FaceShares::Sphere(FaceEntries(face)); }
  // The entries of a face, from its head's on.
  const SceneEntry* FaceEntries(int face) const {
    return scene_table.data() + static_cast<std::size_t>(face);
  }
  // The material index of a converted face (MaterialOf when it was converted).
  int SceneMaterial(int face) const { return HeadOf(face).material; }
  // The first edge (second point − first point) of a converted face whose
  // material has a bump picture; zero for any other.
  CRtVector BumpEdgeOf(int face) const;

  // --- Material pictures (material_pictures.cpp).
  // The cache entry of a picture path (compared without case, by whole
  // CP932 characters), most recently used first; loaded on first use. A
  // failed load is cached without a picture and logged once (48203); a
  // load that runs out of memory evicts from the tail and, with nothing
  // left, logs 48202 and returns null without caching.
  CRtTexture* GetPicture(int cache, std::string_view cp932_path);
  // The picture of a cache entry as the tracing threads take it: looked up
  // (and loaded) under the caches' lock, and kept alive for the caller
  // even when another thread evicts it. Null when there is none.
  std::shared_ptr<const exchange::raster::CDibImage> SharedPicture(int cache,
                                                                   std::string_view cp932_path);
  // Loads one picture; tests replace it to run out of memory.
  virtual bool LoadPicture(const std::filesystem::path& path, exchange::raster::CDibImage* image);
  // (u, v) of a hit in a picture block's tile, wrapped into 0 … 1 (v from
  // the top of the picture); false when the block maps nothing there.
  // `mapping` is the face's record index + 2.
  bool MapPictureCoords(int mapping, const CRtVector& p, double u, double v,
                        const PictureMapping& block, double* out_u, double* out_v) const;
  // The pixel (x from the left, y from the top) of a picture of width ×
  // height that the hit shows; false when it maps nothing.
  bool PicturePixelAt(int mapping, const CRtVector& p, double u, double v, int width, int height,
                      const PictureMapping& block, int* x, int* y) const;
  static void WrapPictureCoords(double* u, double* v, double size_u, double size_v, int flags);
  static void SphericalCoords(const CRtVector& d, double* u, double* v);
  // The unit normal shading uses: the face's plane normal, bent by the
  // material's bump picture.
  CRtVector ShadingNormal(int face, int mapping, const CRtVector& p, int material,
                          const CRtVector& local);
  CRtVector BumpVector(double u, double v, const exchange::raster::CDibImage& picture,
                       const MaterialRecord& material) const;
  // (grey − 128) × scale of a pixel (black outside the picture).
  static double BumpHeight(int x, int y, double scale,
                           const exchange::raster::CDibImage& picture);

  // --- Surfaces at a hit (material_surface.cpp).
  // The material index of a face: its layer with the drawing's
  // material-by-layer switch on, else its material number (16 bits while
  // the expanded copy carries the referenced drawings' materials); 0 for a
  // number beyond the table.
  int MaterialOf(int face) const;
  // The material record of an index (the scene's copy of the table); the
  // base material for an index beyond it.
  const MaterialRecord& Material(int index) const;
  // The surface as shading takes it: diffuse and ambient times
  // (1 − transparency), the first colour black at transparency 1.
  CRtSurface EvaluateSurface(int face, int mapping, int material, const CRtVector& p,
                             const CRtVector& local);
  // A face of material 0: the base material in the drawing's colour of
  // that number (black for −1).
  CRtSurface MaterialZeroSurface(int color_number) const;
  CRtColor TextureColor(const MaterialRecord& material, int mapping, const CRtVector& p,
                        const CRtVector& local);
  // Unclamped: the alpha (reflection) picture's grey / 255 where it maps,
  // else the record's value.
  double TransparencyAt(const MaterialRecord& material, int mapping, const CRtVector& p,
                        const CRtVector& local);
  double ReflectivityAt(const MaterialRecord& material, int mapping, const CRtVector& p,
                        const CRtVector& local);
  // Ambient light × colour × coefficient / 255 per channel, at most 255.
  CRtColor AmbientColor(const CRtColor& colour, double coefficient) const;

  // --- The walk of a ray through the grid.
  // 1 when the ray enters the grid (*inside: its origin is in it); the walk
  // is measured from the origin even when the ray enters from outside.
  int EnterGrid(const CRtVector& origin, const CRtVector& direction, GridWalk* walk,
                int* inside) const;
  // A parallel ray (a line): moves the origin onto the first near face of
  // the grid (y, z, x) that the line meets; 0 when none.
  int EnterGridParallel(CRtVector* origin, const CRtVector& direction) const;
  int StartInsideGrid(const CRtVector& origin, const CRtVector& direction, GridWalk* walk) const;
  int SetUpGridWalk(const CRtVector& origin, const CRtVector& direction, int cx, int cy, int cz,
                    GridWalk* walk) const;
  // The face the ray hits first, walking the cells from the walk's cell, or
  // −1. On a hit: the point, its (u, 0, v) in the face's frame, the
  // distance, and the walk's cell is the cell of the hit. Of faces hit at
  // the same distance the one first in the cell's list wins. `d2` and `o2`
  // are |D|² and |O|².
  int FindNearestFace(CRtVector* hit, CRtVector* local, const CRtVector& origin,
                      const CRtVector& direction, double d2, double o2, GridWalk* walk,
                      double* distance, int excluded);
  // Whether the line O + tD meets the bounding sphere of a face (`o2` and
  // `d2` are |O|² and |D|²).
  bool LineMeetsBoundingSphere(int face, const CRtVector& o, const CRtVector& d, double o2,
                               double d2) const;
  // One step of the walk to the next cell; false for a ray that cannot
  // leave its cell.
  static bool StepGridWalk(GridWalk* walk) {
    // Step along the axis whose next boundary is nearest; ties go to y over
    // x and to z over both.
    int a;
    if (walk->next[0] < walk->next[1])
      a = walk->next[0] < walk->next[2] ? 0 : 2;
    else
      a = walk->next[1] < walk->next[2] ? 1 : 2;
    if (walk->step[a] == 0) return false;
    walk->next[a] += walk->delta[a];
    walk->cell[a] += walk->step[a];
    return true;
  }
  // Steps the walk on while its cell lies in the grid, is known empty and
  // is not `stop` (x, y, z): the cells a ray passes without testing a face,
  // stepped exactly as StepGridWalk would. False when the ray cannot leave
  // its cell.
  bool SkipEmptyCells(GridWalk* walk, const int stop[3] = nullptr) const;
  // Marks the cells that hold faces, so walks pass empty cells without
  // touching their lists, and finds the box of cells they lie in; called
  // once the grid is filled, before tracing.
  void IndexOccupiedCells();
  // Moves a walk that lies outside the box of the occupied cells to the
  // first cell of the box it reaches, as the steps of StepGridWalk would
  // (the same cells, and each axis's next boundary the same sum), without
  // taking the steps one by one: the cells before it are all empty. False
  // when the walk leaves that box or lies outside it and never reaches it
  // (so that it meets no face from here on); true, the walk untouched,
  // for a walk in the box and for a grid not indexed.
  bool AdvanceToOccupiedBox(GridWalk* walk) const {
    const int* c = walk->cell;
    if (c[0] >= occupied_first[0] && c[0] <= occupied_last[0] && c[1] >= occupied_first[1] &&
        c[1] <= occupied_last[1] && c[2] >= occupied_first[2] && c[2] <= occupied_last[2])
      return true;
    return AdvanceIntoOccupiedBox(walk);
  }
  // AdvanceToOccupiedBox for a walk outside the box.
  bool AdvanceIntoOccupiedBox(GridWalk* walk) const;
  // Copies the filled grid into the compact form the pixel loops read
  // (every cell's faces one run of a shared array, and each face's
  // contour and region once); done before the
  // tracing threads start, and again only after the grid is built anew.
  // Until then, and for lists changed after it, the walks read `cells`.
  void PackCells();
  bool CellsPacked() const { return packed_.ready; }
  // Runs `trace` as a band's thread runs its rows: with the band's own
  // counts and its memory of the faces that stopped shadow rays.
  void TraceAsBand(const std::function<void()>& trace);
  // Whether a cell may hold faces: false only for a cell known empty by the
  // last IndexOccupiedCells of this grid.
  bool MayHoldFaces(std::int64_t index) const {
    return cell_occupied.size() != cells.size() ||
           cell_occupied[static_cast<std::size_t>(index)] != 0;
  }
  // Whether a cell index lies inside the grid.
  bool CellInGrid(int cx, int cy, int cz) const {
    return cx >= 0 && cx < list_x && cy >= 0 && cy < list_y && cz >= 0 && cz < list_z;
  }
  // A hit whose squared distance from the ray's origin is at most this
  // lies on the surface the ray starts from (1e-3 units away or nearer):
  // no ray hits it, neither a face ray nor a shadow ray.
  static constexpr double kOwnSurfaceDistance2 = 1e-6;
  // (P − O)·D > 1e-6.
  static bool IsAhead(const CRtVector& p, const CRtVector& d, const CRtVector& o) {
    return (p - o).Dot(d) > 1e-6;
  }
  // P within the cell's bounds widened by 1e-6.
  bool IsInCell(int cx, int cy, int cz, const CRtVector& p) const;
  // P projected into the face's frame, inside its contours (even-odd rule,
  // holes included; a point within 1e-6 of an edge is inside).
  bool IsInsideFace(int face, const CRtVector& p, CRtVector* local) const;
  // P in the 2D frame of a face the scene entered: (u, 0, v).
  CRtVector FaceLocalPoint(int face, const CRtVector& p) const;

  // --- Shadow rays (shadow_rays.cpp): the share of a light that reaches
  // the hit point P in cell (cx, cy, cz). Faces whose material casts
  // shadows multiply it by their transparency where the ray crosses them;
  // an opaque one ends the ray with the light's shadow share.
  // A parallel light: V points back along the shaded ray; a transparent
  // blocker dims the two colours in place, and 1 is returned.
  double ParallelLightTransmission(int cx, int cy, int cz, int light, int shaded_face,
                                   const CRtVector& v, const CRtVector& p, double p2,
                                   double color[3], double second_color[3]);
  // A point or spot light: L is the unit vector from the light to P.
  double PointLightTransmission(int cx, int cy, int cz, int light, int shaded_face,
                                const CRtVector& l, const CRtVector& p, double p2);

  // --- Shading along a ray (shading.cpp).
  // Adds the ambient colour and every light's diffuse and specular share,
  // fogged by the eye distance, times the weight to R, G, B.
  void ShadeDirect(int face, int material, const CRtVector& v, const CRtVector& p,
                   double eye_distance, const CRtSurface& surface, const CRtVector& n,
                   double weight, int cx, int cy, int cz, int* r, int* g, int* b);
  // Adds every light's share to the accumulator; each channel at most 255.
  void AddLights(int face, int material, const CRtVector& v, const CRtVector& p,
                 const CRtSurface& surface, const CRtVector& n, int cx, int cy, int cz,
                 int accumulator[3]);
  // Adds the colour seen along the ray (O, D) times the weight to R, G, B:
  // the nearest face's direct light, a mirrored ray while `depth` is below
  // "Reflexive" and a transmitted ray, or the background. A ray whose
  // weight can no longer add a unit stops, and a chain of transmitted rays
  // ends after kMaxTransmissions.
  void Shade(int column, int row, int* r, int* g, int* b, const CRtVector& origin,
             const CRtVector& direction, double d2, double o2, GridWalk walk, double weight,
             int depth, int previous_face, int transmissions = 0);
  static constexpr int kMaxTransmissions = 32;
  // The direction a unit ray D takes through a face of unit normal N and
  // refractive index n: bent toward N entering its front, away leaving
  // through its back, mirrored where it cannot pass.
  static CRtVector TransmittedDirection(const CRtVector& d, const CRtVector& n, double index);
  // Shadow rays cast (whether or not they found a blocker); the threads
  // of a rendering count their own and add them up when their band ends.
  std::int64_t shadow_rays = 0;

  // --- Lights.
  // A light entity's copy of its LightRecord with the entity's points put
  // in (a parallel light's unit direction and its opposite, a spot light's
  // position, unit axis and cone cosines); false for a kind the renderer
  // does not know or a parallel or spot light whose points coincide.
  static bool ConvertLight(const LightRecord& slot, const CRtVector& first,
                           const CRtVector& second, LightRecord* copy);
  // The prepared lights from the converted copies, in order (the list is
  // emptied); with none, the automatic light falling from above along the
  // viewing direction turned by `auto_light_angle` degrees.
  int PrepareLights(std::vector<LightRecord>* list, double auto_light_angle);

  // The document's rendering tables; null without a document.
  const document::RenderTables* tables() const;

  // --- The drawing a rendering reads. A rendering reads a copy of its own
  // (MakeRenderDrawing), never the user's drawing. A window makes it on the
  // user-interface thread before the render thread starts: UseDrawingCopy
  // points `document` at the copy of the drawing it pointed at, which the
  // engine holds until DropDrawingCopy points it back and frees the copy.
  // False, nothing changed, when the copy cannot be made. A rendering
  // started without a copy makes one itself for its own length (a caller
  // that renders on the drawing's thread).
  bool UseDrawingCopy();
  void DropDrawingCopy();
  bool reads_own_copy() const { return own_copy_ != nullptr && document == own_copy_.get(); }
  // Frees the records of the rendering's own copy once the scene holds
  // everything tracing reads (the copy keeps its tables); a rendering that
  // starts on a copy so emptied makes the copy anew. Once only: a second
  // call leaves the block, where the scene's tables lie, as it is.
  void ReleaseCopiedRecords();
  bool copied_records_released() const { return copy_records_released_; }
  // The records the drawing held when the copy was made (its used count).
  int copied_records() const { return copied_records_; }

  // --- State read by every stage of a rendering.
  document::COrvaneDoc* document = nullptr;
  RenderWindow* window = nullptr;
  int render_left = 0, render_top = 0, render_right = 639, render_bottom = 479;
  int screen_width = 640, screen_height = 480;
  exchange::raster::CDibImage picture;
  int scroll_x = 0, scroll_y = 0;
  // The visible window of the source view.
  double view_center_x = 0, view_center_y = 0, view_width = 0, view_height = 0;
  double view_left = 0, view_right = 0, view_top = 0, view_bottom = 0;
  double projection[3] = {0, 0, 0};  // the last: the perspective distance
  CRtVector eye, target, view_direction;
  CRtVector axis_u, axis_v, axis_w;
  CRtVector rotation_a, rotation_b, rotation_c;  // camera space to world
  int perspective = 1;
  double focal_distance = 35.0;
  double horizontal_scale = 1.0, vertical_scale = 1.0;
  double pixel_width = 1.0, pixel_height = 1.0;
  double offset_x = 0, offset_y = 0;
  int resume_filter = 0;
  int draw_back = 1;    // "DrawBack"
  int mode = kModeRayTrace;  // "Render"
  int reflexive = 3;    // "Reflexive"
  // The scene grid (built per rendering).
  std::vector<std::vector<int>> cells;
  // One byte per cell, 1 where its list is not empty; empty while the grid
  // is being filled (see IndexOccupiedCells).
  std::vector<std::uint8_t> cell_occupied;
  // The first and last occupied cell along each axis (x, y, z; first >
  // last: none); valid while cell_occupied is.
  int occupied_first[3] = {0, 0, 0}, occupied_last[3] = {-1, -1, -1};
  // One entry by record of the drawing the rendering reads (SceneEntry):
  // in the block of the rendering's own copy of the drawing when the build
  // may spend the copy's records (see BuildScene), else in the heap.
  SceneTable scene_table;
  // The entries' points by record. Of a converted face: its frame's U and
  // W axes at the face's record and the next, and each vertex after the
  // frame's origin as (u, 0, v) at its edge's record. Of a package's head:
  // the centre of the box of its faces, about which its members map
  // spherical pictures.
  ProjectedColumn projected{&scene_table};
  // By record, whether a face of that head record was entered into the
  // grid: a bit each, as most records are a face's edges.
  std::vector<bool> entered_faces;
  // The contours inside the outer one of the faces with holes, as
  // IsInsideFace walks them: (the contour's head record, its last record).
  // A face with holes keeps, in projected[face + 2] (its frame origin's
  // record, which has no projected point), its outer contour's last record
  // and its first and count of entries here.
  std::vector<std::pair<int, int>> hole_contours;
  // By record, in record order: the first edges BumpEdgeOf gives.
  std::vector<std::pair<int, CRtVector>> bump_edges;
  CRtVector grid_max, grid_min, grid_center, cell_size;
  std::array<std::vector<CRtTexture>, 4> picture_caches;  // texture, alpha, bump, reflection
  std::array<int, 4> cache_capacity = {100, 100, 100, 100};
  std::vector<CRtVector> x_bounds, y_bounds, z_bounds;
  std::vector<CRtLight> lights;
  int list_x = 50, list_y = 50, list_z = 50;
  int layer_stride = 50 * 50;
  int cell_count = 50 * 50 * 50;
  int palette = 1;  // "Palette"
  // Serialises painting the picture with replacing its palette.
  std::mutex picture_lock;
  std::unique_ptr<exchange::raster::CDibImage> filter_copy;
  int anti = 0;  // "Anti": bit 0 supersampling, bit 1 post filter
  int anti_width = 3, anti_height = 3;
  int time_report = 0;  // "Time"
  std::string error_log;
  int alarm = 0;  // "Alarm"
  std::string alarm_wav;  // "AlarmWav"
  int current_material = 0;
  std::uint8_t ambient_red = 255, ambient_green = 255, ambient_blue = 255;
  BackgroundPictures background_pictures;
  double auto_light_angle = 30;  // "Render"/"AutoLightAngle", degrees
  int render_2d = 1;  // "Render"/"bRender2D": 2D primitives are rendered
  // The threads the pixel loops trace on; 0: every processor the process
  // may use. The picture does not depend on it.
  int threads = 0;

 private:
  std::unique_ptr<document::COrvaneDoc> own_copy_;
  document::COrvaneDoc* copied_from_ = nullptr;
  int copied_records_ = 0;
  bool copy_records_released_ = false;
  BackgroundEvaluator background_{DomeRule::kElevation};
  FogRecord fog_{};  // as the last PrepareBackground found it
  void ConvertFace(int k, int n, bool with_holes, int package);
  // ConvertFace writing the face's entries of `scene_table` to entries[0 …
  // n), which start zeroed, the box of its vertices and the box of every
  // point where it can be hit: whether the face is to be entered into the
  // grid.
  bool ConvertFaceInto(int k, int n, bool with_holes, int package, SceneEntry* entries,
                       CRtVector* box_lo, CRtVector* box_hi, CRtVector* bin_lo, CRtVector* bin_hi);
  // Whether any point the scene box could take from a face or a light lies
  // outside the grid's extents (every edge's end, the first points after
  // every face and light head): without one, the grid never grows.
  bool MayReachBeyondGrid() const;
  // While `scene_table` lies over the copy's records: the entries before
  // `table_cleared_` are the build's, those from it on still the records'
  // bytes. ClearTableTo zeroes the entries up to `end` (the records before
  // it are read and spent).
  bool table_in_place_ = false;
  int table_cleared_ = 0;
  void ClearTableTo(int end);
  // A face's entries while its records may still lie under them.
  std::vector<SceneEntry> face_entries_;
  // Enters a converted face of the box into the cells it may cross.
  void BinFace(int face, const CRtVector& minimum, const CRtVector& maximum);
  // Enters every face the scene converted into the grid laid anew.
  void BinSceneFaces();
  void TakeLight(int m, std::vector<LightRecord>* light_list);
  void Include(const CRtVector& minimum, const CRtVector& maximum);
  // The box of everything that must lie inside the grid.
  CRtVector scene_min_, scene_max_;
  bool scene_box_empty_ = true;
  // The running box of the current package's faces.
  CRtVector package_min_, package_max_;
  // The end of a rendering: the palette for screens of 8 bits or fewer,
  // the resume-filter flag cleared and the finished status (0 or −1)
  // posted; then the end sound and the time report.
  void FinishPicture(int done_status);
  void EndSoundAndTimeReport(std::time_t start_time);
  // Draws one face (its attributes pushed and popped); false when it was
  // not drawn.
  bool DrawGLFace(int k, int n, bool holes, bool transparent_pass,
                  const std::vector<unsigned>& names);
  // Runs a pixel loop's bands on the rendering's threads (the material
  // table is loaded first, as the threads only read it); false when
  // stopped, with the resume position stored.
  bool TraceBands(int first_row, int band_rows, const BandTracer& trace);
  // The sample rows of a supersampled loop's buffer (ah rows of `width`
  // samples) made ready for the pixel row below: its windows' last ah −
  // step_y rows become their first rows, the others are to be traced anew.
  static void KeepSharedSampleRows(std::vector<std::array<int, 3>>* samples,
                                   std::vector<char>* traced, std::size_t width, int ah,
                                   int step_y);
  // The rows a band of a supersampled loop takes: enough bands for every
  // thread to take several, few enough that the sample rows a band traces
  // again for its first row stay a small share.
  int SupersampledBandRows() const;
  // A finished row repainted; the threads take turns at the window.
  void InvalidateTracedRow(int row);
  std::mutex window_lock_;
  // The caches' lock, taken by SharedPicture.
  std::mutex picture_cache_lock_;
  // What a tracing thread keeps for the band it traces: the shadow rays it
  // casts, and the pictures it has taken from the caches, so that it takes
  // the caches' lock once a band for each.
  // A run entry that stopped a shadow ray: an opaque face crossed in the
  // cell at `cell` (cx, cy, cz).
  struct ShadowBlocker {
    std::uint32_t entry = 0;
    std::int64_t cell = -1;
    int cx = 0, cy = 0, cz = 0;
  };
  struct BandState {
    std::int64_t shadow_rays = 0;
    // The blocker ShadowPackedCell found last, and by light the one that
    // stopped that light's last stopped ray: the next pixel's ray toward
    // the same light is most often stopped by the same face.
    ShadowBlocker found;
    std::vector<ShadowBlocker> blockers;
    struct Picture {
      int cache;
      std::string_view path;  // the material table's own bytes
      std::shared_ptr<const exchange::raster::CDibImage> picture;
    };
    std::vector<Picture> pictures;
  };
  // The band the calling thread traces; null outside the bands, where
  // shadow_rays counts the shadow rays.
  static thread_local BandState* band_;
  void CountShadowRay() { ++(band_ != nullptr ? band_->shadow_rays : shadow_rays); }
  // The pixel loops; false when stopped (the resume position is stored).
  bool TraceOnePerPixel(int hw, int hh);
  bool TraceSupersampled(int hw, int hh);
  // The samples of a mode-1 rendering, one per pixel or supersampled;
  // false when stopped (the resume position is stored) or out of memory.
  bool TraceItemsOnePerPixel(const ItemBufferPass& pass, const ItemGrid& grid);
  bool TraceItemsSupersampled(const ItemBufferPass& pass, const ItemGrid& lattice,
                              const ItemBufferPass* pixel_pass, const ItemGrid& pixel_grid);
  // One mode-1 sample by the projection.
  void TraceItemPoint(int column, int row, double px, double py, int item, int rgb[3]);
  // Whether the record index is a face the scene entered.
  bool IsSceneFace(int face) const;
  // Shades a hit of `face` at P ((u, 0, v) in its frame) in cell (cx, cy,
  // cz) seen along the ray: its direct light, the mirrored and the
  // transmitted ray.
  void ShadeHit(int column, int row, int* r, int* g, int* b, int face, const CRtVector& p,
                const CRtVector& local, const CRtVector& direction, int cx, int cy, int cz,
                double weight, int depth, int transmissions);
  // One ray through a camera-plane point, by the projection.
  void TracePoint(int column, int row, double px, double py, int rgb[3]);
  // Stores a pixel's colour into the picture.
  void StorePixel(int column, int row, int r, int g, int b);
  // Stores the colour of a supersampled window: each channel the sum of
  // weight × sample, truncated.
  void StoreWeightedPixel(int column, int row, const std::vector<double>& weights,
                          const std::vector<std::array<int, 3>>& samples);
  CRtVector parallel_direction_;
  double parallel_d2_ = 0, eye2_ = 0;
  // The compact grid of PackCells. Faces are numbered in the order the
  // cells first list them, so that the faces of a cell lie close together.
  // A face's plane, its frame (its axes, its origin), the (u, v) of its
  // vertices after the frame's origin, its bounding sphere and its
  // material are read where the scene keeps them, in the face's entries
  // of `scene_table` from its record on (FacePlane, FaceOrigin,
  // FaceSphere, HeadOf and `projected`): a copy would take fresh pages for
  // every face or run entry, and the walks read them only for the few
  // entries whose groups' boxes the ray meets, most of them lying in the
  // same few lines of the table. Two faces to a cache line.
  struct PackedFace {
    static constexpr std::uint16_t kWithHoles = 0xFFFF;
    std::int32_t record = 0;
    // The vertices after the origin (projected[record + 2] on), fewer than
    // the head's 16-bit record count; kWithHoles for a face with holes,
    // which IsInsideFace tests.
    std::uint16_t contour = kWithHoles;
    bool casts_shadow = false;
    // Its RegionBox, rounded outward to floats: every hit of the face lies
    // in it.
    float region_lo[3], region_hi[3];
    bool HasHoles() const { return contour == kWithHoles; }
    bool RegionHolds(const CRtVector& p) const {
      return p.x >= region_lo[0] && p.x <= region_hi[0] && p.y >= region_lo[1] &&
             p.y <= region_hi[1] && p.z >= region_lo[2] && p.z <= region_hi[2];
    }
  };
  static_assert(sizeof(PackedFace) == 32, "two packed faces to a cache line");
  // The grid's arrays take their blocks from packed_room_ while they fit.
  template <class T>
  using PackedArray = std::vector<T, RoomAllocator<T>>;
  // A cell's bounds widened by 1e-6, as IsInCell tests them.
  struct CellBounds {
    double x0, x1, y0, y1, z0, z1;
    bool Holds(const CRtVector& p) const {
      return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && p.z >= z0 && p.z <= z1;
    }
  };
  // A box: its lower and upper corner.
  struct Box {
    double lo[3], hi[3];
    Box Joined(const Box& b) const {
      return {{std::min(lo[0], b.lo[0]), std::min(lo[1], b.lo[1]), std::min(lo[2], b.lo[2])},
              {std::max(hi[0], b.hi[0]), std::max(hi[1], b.hi[1]), std::max(hi[2], b.hi[2])}};
    }
    Box Within(const Box& b) const {
      return {{std::max(lo[0], b.lo[0]), std::max(lo[1], b.lo[1]), std::max(lo[2], b.lo[2])},
              {std::min(hi[0], b.hi[0]), std::min(hi[1], b.hi[1]), std::min(hi[2], b.hi[2])}};
    }
  };
  // Four boxes side by side: the lower x of each, the lower y, the lower
  // z, then the upper x, y and z, in floats rounded outward.
  static constexpr int kBoxLanes = 4, kBoxBlock = 6 * kBoxLanes;
  // A float below x and one above it, by a few steps of floats (past the
  // rounding of the difference that made x as well).
  static float FloatBelow(double x) {
    if (!(x > -FLT_MAX)) return -HUGE_VALF;
    if (x >= FLT_MAX) return FLT_MAX;
    const float f = static_cast<float>(x);
    return f - (std::fabs(f) * kFloatWidening + FLT_MIN);
  }
  static float FloatAbove(double x) {
    if (!(x < FLT_MAX)) return HUGE_VALF;
    if (x <= -FLT_MAX) return -FLT_MAX;
    const float f = static_cast<float>(x);
    return f + (std::fabs(f) * kFloatWidening + FLT_MIN);
  }
  static constexpr float kFloatWidening = 1.0f / (1 << 21);  // four steps
  // Puts `box`, measured from `corner`, into lane `lane` of `block`.
  static void PutInLane(float* block, int lane, const Box& box, const double corner[3]) {
    for (int a = 0; a < 3; ++a) {
      block[a * kBoxLanes + lane] = FloatBelow(box.lo[a] - corner[a]);
      block[(a + 3) * kBoxLanes + lane] = FloatAbove(box.hi[a] - corner[a]);
    }
  }
  struct PackedGrid {
    PackedGrid() = default;
    explicit PackedGrid(PackedRoom* room)
        : start(RoomAllocator<std::uint32_t>(room)),
          records(RoomAllocator<std::int32_t>(room)),
          face(RoomAllocator<PackedFace>(room)),
          block_start(RoomAllocator<std::uint32_t>(room)),
          large_boxes(RoomAllocator<float>(room)),
          small_boxes(RoomAllocator<float>(room)) {}
    bool ready = false;
    PackedArray<std::uint32_t> start;  // cell i's run: start[i] … start[i + 1]
    // Each run entry's face by its record: the walks read its plane from
    // the scene's entries first, and its packed face only for a crossing
    // inside the cell.
    PackedArray<std::int32_t> records;
    PackedArray<PackedFace> face;
    // Each cell's run in large groups of kLargeGroup entries, and each
    // large group in small groups of kSmallGroup (the last ones shorter).
    // Of every group the box of the points where a ray may hit its faces
    // in the cell (the faces' RegionBox within the cell's bounds), from the
    // cell's lower corner, in blocks of four boxes (BoxLanes): cell c's
    // large groups fill the blocks block_start[c] … block_start[c + 1] of
    // large_boxes, and large group j of them its small groups the block
    // 4 × block_start[c] + j of small_boxes.
    PackedArray<std::uint32_t> block_start;
    PackedArray<float> large_boxes;
    PackedArray<float> small_boxes;
    // How far every box reaches past the points it must hold (RegionBox).
    double box_margin = 0;
    // How far from the origin a ray's origin may lie for the box tests.
    double ray_reach = 0;
  };
  // Large groups first, then the small groups inside them.
  static constexpr int kLargeGroup = 8, kSmallGroup = 2;
  static_assert(kLargeGroup == kSmallGroup * kBoxLanes,
                "a large group's small groups fill a block");
  // The box that holds every point P of `face`'s plane that
  // IsInsidePackedFace takes, widened by `margin`; everywhere for a face
  // with holes or a frame too oblique to its plane. A ray's point, worked
  // out on the plane, lies off it by its rounding, far below `margin`
  // for the rays BoxTestsHold admits.
  Box RegionBox(const PackedFace& face, double margin) const;
  // The largest coordinate of the grid's corners.
  double GridMagnitude() const;
  // A line O + tD as the box tests take it: 1 / D on each axis, a huge
  // number standing in for 1 / 0 (a line in a plane of a box's side has
  // its points in the box's margin, never on the side).
  struct BoxRay {
    double o[3], inv[3];
    double largest_inv = 0;  // of the axes along which D moves
    // Whether D moves along every axis by a size whose inverse a float
    // holds (then inv_float is 1 / D in floats).
    bool in_floats = false;
    float inv_float[3];
  };
  // Whether the box tests may stand in for the faces' own tests: O and D
  // are numbers, O lies no further than 1000 grids from the origin (so
  // that the rounding of its points stays far within the boxes' margin),
  // and D's parts are 0 or of a size whose inverse is a number.
  bool BoxTestsHold(const CRtVector& o, const CRtVector& d, BoxRay* ray) const {
    const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    const double reach = packed_.ray_reach;
    ray->in_floats = true;
    ray->largest_inv = 0;
    for (int a = 0; a < 3; ++a) {
      if (!(std::fabs(oo[a]) <= reach)) return false;
      if (dd[a] != 0 && !(std::fabs(dd[a]) >= 1e-300 && std::fabs(dd[a]) <= 1e300)) return false;
      ray->o[a] = oo[a];
      ray->inv[a] = dd[a] == 0 ? 1e300 : 1 / dd[a];
      if (dd[a] != 0) ray->largest_inv = std::max(ray->largest_inv, std::fabs(ray->inv[a]));
      ray->in_floats = ray->in_floats && std::fabs(ray->inv[a]) > 1e-30 &&
                       std::fabs(ray->inv[a]) < 1e30;
      ray->inv_float[a] = static_cast<float>(ray->inv[a]);
    }
    return true;
  }
  // The box tests of one cell: in floats, four boxes at a time, for a line
  // that moves along every axis, with a tolerance above their rounding;
  // else in doubles, box by box.
  struct LaneRay {
    bool in_floats = false;
    float o[3], inv[3], tolerance;
    // The length along D beyond which no point of the line is wanted.
    float most = HUGE_VALF;
    double od[3], invd[3];
    // For the line of `ray` and the cell from `corner` (its bounds `reach`
    // across in all: the boxes lie within them).
    void Set(const BoxRay& ray, const double corner[3], double reach) {
      double o_size = 0;
      for (int a = 0; a < 3; ++a) {
        od[a] = ray.o[a] - corner[a];
        invd[a] = ray.inv[a];
        o[a] = static_cast<float>(od[a]);
        inv[a] = ray.inv_float[a];
        o_size += std::fabs(od[a]);
      }
      // A float difference, product and inverse each round by 6e-8 of
      // their size: the range of t along an axis moves by less than
      // 2.5e-7 × (|O| + reach) / |D| on that axis, a quarter of mu times
      // the largest 1 / |D|; two ranges compared, half of the tolerance.
      const double mu = 1e-6 * (o_size + reach);
      const double tol = 2 * mu * ray.largest_inv;
      in_floats = ray.in_floats && ray.largest_inv * (o_size + reach) < 1e30;
      tolerance = static_cast<float>(tol * 1.01);
    }
  };
  // The lanes (bit i for lane i) of the boxes of `block` that the line
  // may meet; the line's origin and the boxes are measured from the same
  // corner.
  [[gnu::always_inline]] static unsigned LanesMet(const float* block, const LaneRay& ray) {
#if defined(__SSE2__)
    if (ray.in_floats) {
      __m128 near = _mm_setzero_ps(), far = _mm_setzero_ps();
      for (int a = 0; a < 3; ++a) {
        const __m128 o = _mm_set1_ps(ray.o[a]), inv = _mm_set1_ps(ray.inv[a]);
        const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(block + a * kBoxLanes), o), inv);
        const __m128 t1 =
            _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(block + (a + 3) * kBoxLanes), o), inv);
        const __m128 lo = _mm_min_ps(t0, t1), hi = _mm_max_ps(t0, t1);
        near = a == 0 ? lo : _mm_max_ps(near, lo);
        far = a == 0 ? hi : _mm_min_ps(far, hi);
      }
      far = _mm_min_ps(far, _mm_set1_ps(ray.most));
      const __m128 met = _mm_cmple_ps(near, _mm_add_ps(far, _mm_set1_ps(ray.tolerance)));
      return static_cast<unsigned>(_mm_movemask_ps(met));
    }
#endif
    unsigned met = 0;
    for (int lane = 0; lane < kBoxLanes; ++lane) {
      double near = -HUGE_VAL, far = HUGE_VAL;
      for (int a = 0; a < 3; ++a) {
        const double lo = block[a * kBoxLanes + lane], hi = block[(a + 3) * kBoxLanes + lane];
        const double t0 = (lo - ray.od[a]) * ray.invd[a], t1 = (hi - ray.od[a]) * ray.invd[a];
        near = std::max(near, std::min(t0, t1));
        far = std::min(far, std::max(t0, t1));
      }
      met |= static_cast<unsigned>(!(near > far)) << lane;
    }
    return met;
  }
  // Calls visit(e) for every entry e of cell `index`'s run (first … last)
  // whose large and small groups' boxes the line may meet, in the run's
  // order, until visit returns false (false then): an entry is tested when
  // the line may meet both its groups.
  // The large groups are tested 64 at a time without a branch between
  // them, as most of a crowded cell's groups lie off the line.
  // `most`: the length along D beyond which visit takes no point; a group
  // the line meets only beyond it is passed (where the tests are in
  // floats, the others take the whole line).
  template <class Visit>
  [[gnu::always_inline]] bool VisitGroupedRun(std::int64_t index, std::uint32_t first,
                                              std::uint32_t last, const CellBounds& cell,
                                              const BoxRay& ray, Visit&& visit,
                                              double most = HUGE_VAL) const {
    constexpr std::uint32_t kLarge = kLargeGroup, kSmall = kSmallGroup;
    const std::uint32_t n = last - first;
    // A run of one small group is tested entry by entry: its box would
    // spare at most those entries' own tests.
    if (n <= kSmall) {
      for (std::uint32_t e = first; e < last; ++e)
        if (!visit(e)) return false;
      return true;
    }
    const std::size_t block0 = packed_.block_start[static_cast<std::size_t>(index)];
    const float* const large = packed_.large_boxes.data() + block0 * kBoxBlock;
    const float* const small = packed_.small_boxes.data() + block0 * kBoxLanes * kBoxBlock;
    const double corner[3] = {cell.x0, cell.y0, cell.z0};
    LaneRay lanes;
    lanes.Set(ray, corner, (cell.x1 - cell.x0) + (cell.y1 - cell.y0) + (cell.z1 - cell.z0));
    // Rounded up: a float below `most` would pass points the visit takes.
    if (most < FLT_MAX) lanes.most = FloatAbove(most);
    const std::uint32_t large_count = (n + kLarge - 1) / kLarge;
    for (std::uint32_t block = 0; block < large_count; block += 64) {
      const std::uint32_t block_end = std::min(block + 64, large_count);
      std::uint64_t meets = 1;
      // A run of one large group is left to its small groups' test, which
      // the large group's box holds.
      if (n > kLarge) {
        meets = 0;
        for (std::uint32_t j = block; j < block_end; j += kBoxLanes)
          meets |= static_cast<std::uint64_t>(LanesMet(large + j / kBoxLanes * kBoxBlock, lanes))
                   << (j - block);
        if (block_end - block < 64) meets &= (std::uint64_t{1} << (block_end - block)) - 1;
      }
      while (meets != 0) {
        const std::uint32_t j = block + static_cast<std::uint32_t>(__builtin_ctzll(meets));
        meets &= meets - 1;
        const std::uint32_t group_end = std::min((j + 1) * kLarge, n);
        const std::uint32_t small_count = (group_end - j * kLarge + kSmall - 1) / kSmall;
        unsigned small_meets = LanesMet(small + static_cast<std::size_t>(j) * kBoxBlock, lanes) &
                               ((1u << small_count) - 1);
        while (small_meets != 0) {
          const std::uint32_t at = j * kLarge + kSmall * static_cast<std::uint32_t>(
                                                              __builtin_ctz(small_meets));
          small_meets &= small_meets - 1;
          const std::uint32_t small_end = std::min(at + kSmall, group_end);
          for (std::uint32_t e = at; e < small_end; ++e)
            if (!visit(first + e)) return false;
        }
      }
    }
    return true;
  }
  // Declared before packed_, so that it outlives the grid's arrays.
  PackedRoom packed_room_;
  geometry::RecordBuffer spent_records_;  // the block packed_room_ lies in
  PackedGrid packed_;
  void DropPackedCells() {
    packed_ = {};
    packed_room_.Rewind();
  }
  void BuildPackedGrid();
  // A packed face keeps its number in the y of projected[record +
  // kNumberEntry]: the entry of a vertex of every face of four records or
  // more (every face the scene converts), with holes or without, which the
  // frame projection leaves 0 and no test reads. An array by record would
  // take 4 bytes for every record of the scene, most of them edges.
  static constexpr int kNumberEntry = 3;
  // Whether `record`'s face can keep its number in the scene's entries.
  bool HasNumberEntry(int record) const {
    const FaceHead head = HeadOf(record);
    return head.records >= kNumberEntry + 1 &&
           static_cast<std::size_t>(record) + kNumberEntry < projected.size();
  }
  // The number that `record`'s entry holds in `grid`, or −1: checked
  // against the face it names, as an entry may hold a number from an
  // earlier grid, or be no face's vertex at all.
  int NumberInEntry(const PackedGrid& grid, int record) const {
    if (record < 0 || static_cast<std::size_t>(record) + kNumberEntry >= projected.size())
      return -1;
    const double kept = projected[static_cast<std::size_t>(record) + kNumberEntry].y;
    if (!(kept >= 0 && kept < static_cast<double>(grid.face.size()))) return -1;
    const auto number = static_cast<std::size_t>(kept);
    return grid.face[number].record == record ? static_cast<int>(number) : -1;
  }
  // The face number of a record, or −1 for one the packed grid lacks.
  int PackedNumber(int record) const { return NumberInEntry(packed_, record); }
  // The packed face of a run entry's record, whose number the packing
  // wrote: unchecked, for the walks.
  const PackedFace& PackedFaceOf(std::int32_t record) const {
    return packed_.face[static_cast<std::size_t>(
        projected[static_cast<std::size_t>(record) + kNumberEntry].y)];
  }
  CellBounds BoundsOf(int cx, int cy, int cz) const {
    return {x_bounds[cx].x, x_bounds[cx + 1].z, y_bounds[cy].x,
            y_bounds[cy + 1].z, z_bounds[cz].x, z_bounds[cz + 1].z};
  }
  // Whether the line O + tD meets the sphere (centre x, y, z, radius w).
  static bool LineMeetsSphere(const CRtPlane& sphere, const CRtVector& o, const CRtVector& d,
                              double o2, double d2) {
    const CRtVector c(sphere.x, sphere.y, sphere.z);
    const double oc = (o - c).Dot(d);
    return !(oc * oc - (c.Dot(c) + o2 - sphere.w * sphere.w - 2 * c.Dot(o)) * d2 < 0);
  }
  // The packed forms of FindNearestFace's walk and of IsInsideFace.
  int FindNearestPackedFace(CRtVector* hit, CRtVector* local, const CRtVector& o,
                            const CRtVector& d, double d2, double o2, GridWalk* walk,
                            double* distance, int excluded) const;
  bool IsInsidePackedFace(const PackedFace& face, const CRtVector& p, CRtVector* local) const;
  // The extra tests that only the two end cells of a shadow ray need.
  struct ShadowEnds {
    bool facing = false;  // skip faces turned away from the viewer (n·V < 0)
    const CRtVector* facing_v = nullptr;
    const CRtVector* ahead_of = nullptr;      // S must lie ahead of this point …
    const CRtVector* not_ahead_of = nullptr;  // … and not ahead of this one
  };
  // Tests the faces of one cell against the shadow ray from Q along G and
  // multiplies *transmission by each crossing's transparency; false when
  // an opaque face blocks the light.
  bool ShadowCell(int cx, int cy, int cz, int shaded_face, const CRtVector& q, const CRtVector& g,
                  double q2, double g2, const ShadowEnds* extra, double* transmission);
  bool ShadowPackedCell(int cx, int cy, int cz, int shaded_face, const CRtVector& q,
                        const CRtVector& g, double q2, double g2, const ShadowEnds* extra,
                        double* transmission);
  // ShadowPackedCell's tests of one run entry of the cell in `box` (its
  // face's record): −1 when the ray does not cross that face there, else
  // the transparency where it does. `regions`: the ray is one the box
  // tests admit, so a crossing outside the face's region box is none.
  double ShadowCrossing(std::int32_t f, const CellBounds& box,
                        int shaded_face, const CRtVector& q, const CRtVector& g, double q2,
                        double g2, const ShadowEnds* extra, bool regions);
  // The length along G past which no crossing of the shadow ray from Q
  // counts, with the end tests `extra`; infinite where all of them may.
  static double ShadowReach(const CRtVector& q, const CRtVector& g, double g2,
                            const ShadowEnds* extra);
  // The band's last blocker of `light`, or null.
  const ShadowBlocker* LastBlocker(int light) const;
  // Keeps the blocker ShadowPackedCell just found as `light`'s last.
  void RememberBlocker(int light);
  // Whether the last blocker of the light stops the ray from Q along G in
  // its cell, with that cell's end tests (`extra`).
  bool BlockerStops(const ShadowBlocker& b, int shaded_face, const CRtVector& q,
                    const CRtVector& g, double q2, double g2, const ShadowEnds* extra);
  // The material table of this rendering (copied on first use).
  mutable std::vector<MaterialRecord> materials_;
  // Whether that table is the expanded copy's, numbered by 16 bits.
  mutable bool materials_extended_ = false;
  void LoadMaterials() const;
  // The picture pixel a block shows at a hit; false when it shows none.
  template <typename Block>
  bool BlockPixel(int cache, const Block& block, int mapping, const CRtVector& p,
                  const CRtVector& local, exchange::raster::PixelColor* colour);
};

}  // namespace render::engine
