// The uniform grid of the scene and the prepared lights.
#include <cmath>
#include <numbers>

#include "render/engine/render_engine.h"
#include "render/render_settings.h"

namespace render::engine {

namespace {
// Serves both as the offset of the outer two values in each boundary triple and as the distance
// within which a cell corner counts as lying on a plane.
constexpr double kBand = 1e-6;

// The boundaries of one axis: entry 0 is (lo − 1e-6, lo, lo + 1e-6), every
// next entry the one before plus the cell size, accumulated by addition so
// that the walk meets the same boundaries the binning used.
std::vector<CRtVector> Boundaries(double minimum, double size, int count) {
  // One entry more than there are cells: cell j lies between entries j and j + 1, and
  // PlaneCrossesCell reads both.
  std::vector<CRtVector> bounds(static_cast<std::size_t>(count) + 1);
  bounds[0] = {minimum - kBand, minimum, minimum + kBand};
  for (int j = 1; j <= count; ++j)
    bounds[j] = {bounds[j - 1].x + size, bounds[j - 1].y + size, bounds[j - 1].z + size};
  return bounds;
}

// The result is fractional and may lie outside the grid; callers pass it through ClampedCell
// before using it as an index. An axis of zero size puts everything at coordinate 0.
double CellCoordinate(double value, double minimum, double size) {
  return size == 0 ? 0 : (value - minimum) / size;
}

// A cell coordinate truncated toward zero and kept inside 0 … count − 1;
// one that is not a number is the first cell.
int ClampedCell(double cell, int count) {
  if (!(cell > 0)) return 0;
  // Tested before the cast, so a huge or infinite coordinate is never converted to int. With 10
  // cells, 9.7 and 250 both give cell 9.
  if (cell >= count - 1) return count - 1;
  return static_cast<int>(cell);
}
}  // namespace

// Returns 0 with the existing grid untouched when the cell counts are unusable. On success all
// face lists are emptied, so a caller that resizes a filled grid must bin its faces again, as
// BuildScene does through BinSceneFaces.
int RenderEngine::SetUpGrid(const CRtVector& extents_min, const CRtVector& extents_max) {
  const std::int64_t count = static_cast<std::int64_t>(list_x) * list_y * list_z;
  if (list_x < 1 || list_y < 1 || list_z < 1 || count > kMaxGridCells) return 0;
  layer_stride = list_x * list_z;
  cell_count = static_cast<int>(count);
  // The margin of one unit keeps a flat scene from having cells of zero size. Extents 0 to 8 with
  // 5 cells give a grid from −1 to 9, a cell size of 2 and boundaries at −1, 1, 3, 5, 7 and 9.
  // BuildScene takes the same unit off again when it checks whether the scene box fits.
  grid_min = extents_min - CRtVector(1, 1, 1);
  grid_max = extents_max + CRtVector(1, 1, 1);
  grid_center = grid_min + (grid_max - grid_min).Scaled(0.5);
  cell_size = (grid_max - grid_min).Quotient(CRtVector(list_x, list_y, list_z));
  x_bounds = Boundaries(grid_min.x, cell_size.x, list_x);
  y_bounds = Boundaries(grid_min.y, cell_size.y, list_y);
  z_bounds = Boundaries(grid_min.z, cell_size.z, list_z);
  cells.assign(static_cast<std::size_t>(count), {});
  cell_occupied.clear();
  DropPackedCells();
  return 1;
}

void RenderEngine::BoundsToCells(const CRtVector& minimum, const CRtVector& maximum,
                                 CRtVector* min_cell, CRtVector* max_cell) const {
  *min_cell = {CellCoordinate(minimum.x, grid_min.x, cell_size.x),
               CellCoordinate(minimum.y, grid_min.y, cell_size.y),
               CellCoordinate(minimum.z, grid_min.z, cell_size.z)};
  *max_cell = {CellCoordinate(maximum.x, grid_min.x, cell_size.x),
               CellCoordinate(maximum.y, grid_min.y, cell_size.y),
               CellCoordinate(maximum.z, grid_min.z, cell_size.z)};
}

// A light outside the grid gets the nearest border cell on each axis, so its cell indices are
// valid array positions.
void RenderEngine::PlaceLightInGrid(CRtLight* light) const {
  CRtVector cell, unused;
  BoundsToCells({light->position[0], light->position[1], light->position[2]}, {}, &cell, &unused);
  light->cell_x = ClampedCell(cell.x, list_x);
  light->cell_y = ClampedCell(cell.y, list_y);
  light->cell_z = ClampedCell(cell.z, list_z);
}

// Returns 0 only when all eight corners lie on one side of the plane, outside the band. A corner
// within the band, or corners on both sides, gives 1. The bits of `corner` pick the lower or upper
// boundary on x, y and z: corner 5 is upper x, lower y, upper z.
int RenderEngine::PlaneCrossesCell(int x, int y, int z, const CRtPlane& plane) const {
  bool below = false, above = false;
  for (int corner = 0; corner < 8; ++corner) {
    const double cx = x_bounds[x + (corner & 1)].y;
    const double cy = y_bounds[y + ((corner >> 1) & 1)].y;
    const double cz = z_bounds[z + ((corner >> 2) & 1)].y;
    const double f = plane.x * cx + plane.y * cy + plane.z * cz + plane.w;
    if (f > -kBand && f < kBand) return 1;
    (f < 0 ? below : above) = true;
    if (below && above) return 1;
  }
  return 0;
}

// Enters the face into those cells of its box that its plane crosses; the outline itself is not
// tested, so a cell may list a face that misses it. The box limits are fractional cell
// coordinates: 2.3 to 4.1 visits cells 2, 3 and 4. The plane is read from the scene table, so the
// face's entry must be laid before this call.
void RenderEngine::BinPolygon(int face, const CRtVector& min_cell, const CRtVector& max_cell) {
  if (!HoldsFace(face) || cells.empty()) return;
  // BinSceneFaces enters only faces marked here when the grid has been resized.
  if (static_cast<std::size_t>(face) < entered_faces.size()) entered_faces[face] = true;
  cell_occupied.clear();  // indexed anew once the grid is filled
  // (A grid not packed holds nothing to drop: not emptied again for every
  // face binned.)
  if (packed_.ready) DropPackedCells();
  const CRtPlane plane = FacePlane(face);
  const int x0 = ClampedCell(min_cell.x, list_x), x1 = ClampedCell(max_cell.x, list_x);
  const int y0 = ClampedCell(min_cell.y, list_y), y1 = ClampedCell(max_cell.y, list_y);
  const int z0 = ClampedCell(min_cell.z, list_z), z1 = ClampedCell(max_cell.z, list_z);
  for (int y = y0; y <= y1; ++y)
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        if (PlaneCrossesCell(x, y, z, plane)) cells[CellIndex(x, y, z)].push_back(face);
}

// Turns a light's two points into the form shading reads, returning false for an unknown kind or
// for a parallel or spot light whose points are 1e-6 or less apart. The copy is overwritten even
// on failure, so it is usable only after true.
bool RenderEngine::ConvertLight(const LightRecord& slot, const CRtVector& first,
                                const CRtVector& second, LightRecord* copy) {
  *copy = slot;
  CRtVector d = second - first;
  auto unit = [&d]() {
    try {
      d.Normalize();
      return true;
    } catch (const RenderError&) {
      return false;
    }
  };
  switch (slot.Kind) {
    case 1:
      if (!unit()) return false;
      // A parallel light has no place: the position fields hold its direction of travel and the
      // direction fields the opposite. Points (0, 0, 5) and (0, 0, 0) give (0, 0, −1) and (0, 0,
      // 1).
      copy->X0 = d.x, copy->Y0 = d.y, copy->Z0 = d.z;
      copy->X1 = -d.x, copy->Y1 = -d.y, copy->Z1 = -d.z;
      return true;
    case 2:
      copy->X0 = first.x, copy->Y0 = first.y, copy->Z0 = first.z;
      return true;
    case 4:
      if (!unit()) return false;
      copy->X0 = first.x, copy->Y0 = first.y, copy->Z0 = first.z;
      copy->X1 = d.x, copy->Y1 = d.y, copy->Z1 = d.z;
      // Angles are in degrees and become cosines, which shrink as the angle grows: 60 gives 0.5,
      // 90 gives 0.
      copy->ConeA = std::cos(slot.ConeA * std::numbers::pi / 180);
      copy->ConeB = std::cos(slot.ConeB * std::numbers::pi / 180);
      return true;
    default:
      return false;
  }
}

// Rebuilds `lights` from the converted records and empties the list. When it holds none, one
// parallel light derived from the view is added, so `lights` is not empty afterwards.
int RenderEngine::PrepareLights(std::vector<LightRecord>* list, double auto_light_angle) {
  lights.clear();
  for (const LightRecord& copy : *list) {
    CRtLight light;
    light.kind = copy.Kind;
    light.shadow = copy.CastsShadow;
    // A coefficient of 0.7 lets a share of 0.3 through.
    light.shadow_share = 1 - copy.ShadowCoefficient;
    light.position[0] = copy.X0, light.position[1] = copy.Y0, light.position[2] = copy.Z0;
    light.direction[0] = copy.X1, light.direction[1] = copy.Y1, light.direction[2] = copy.Z1;
    light.cone_a = copy.ConeA, light.cone_b = copy.ConeB;
    light.kc = copy.Kc, light.kl = copy.Kl, light.kq = copy.Kq;
    const std::uint8_t diffuse[3] = {copy.Diffuse.R, copy.Diffuse.G, copy.Diffuse.B};
    const std::uint8_t specular[3] = {copy.Specular.R, copy.Specular.G, copy.Specular.B};
    for (int i = 0; i < 3; ++i) {
      light.color[i] = copy.Intensity / 255 * diffuse[i];
      light.specular[i] = specular[i] / 255.0;
    }
    if (light.kind == 1) {
      light.direction_length2 = copy.X1 * copy.X1 + copy.Y1 * copy.Y1 + copy.Z1 * copy.Z1;
    } else {
      // Only lights with a place need a cell; a parallel light's position is a direction.
      PlaceLightInGrid(&light);
    }
    lights.push_back(light);
  }
  list->clear();
  if (!lights.empty()) return 1;

  CRtLight automatic;
  automatic.kind = 1;
  automatic.shadow = 1;
  for (int i = 0; i < 3; ++i) automatic.color[i] = automatic.specular[i] = 1.0;
  const double a = auto_light_angle * std::numbers::pi / 180;
  const double dx = target.x - eye.x, dy = target.y - eye.y;
  // The horizontal view direction is turned clockwise, seen from +z, by the angle, and z is forced
  // to zero or below so that the light never shines upward. Eye (0, 0, 10), target (10, 0, 0) and
  // 90 degrees give (0, −10, −10), about (0, −0.707, −0.707) once scaled.
  CRtVector fall(dx * std::cos(a) + dy * std::sin(a), dy * std::cos(a) - dx * std::sin(a),
                 -std::fabs(target.z - eye.z));
  const double length = fall.Length();
  // With eye and target at the same point there is no direction to scale; the light is still
  // added, with its vectors and squared length left at 0.
  if (length != 0 && std::isfinite(length)) {
    fall.Scale(1 / length);
    automatic.position[0] = fall.x, automatic.position[1] = fall.y, automatic.position[2] = fall.z;
    automatic.direction[0] = -fall.x, automatic.direction[1] = -fall.y,
    automatic.direction[2] = -fall.z;
    automatic.direction_length2 = fall.Dot(fall);
  }
  lights.push_back(automatic);
  return 1;
}

}  // namespace render::engine
