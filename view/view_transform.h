// The mapping between a drawing's world coordinates (doubles, y upwards) and
// a view's client pixels (integers, y downwards): the visible window and its
// scale, the clip box, the pick radius, the drafter rotation, the projection
// and camera of 3D display, and the grid and work-plane block.
//
// A plain value: copy it, change the copy, throw it away. The window view,
// the printer and the image outputs each hold one; commands take a copy to
// compute without touching what the screen shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace view {

// Projection kinds.
enum Projection : int {
  kPlan2D = 0,
  kPlanCamera = 1,
  kEast = 2,
  kSouth = 3,
  kWest = 4,
  kNorth = 5,
  kAxonometric = 6,
  kPerspective = 7,
  kWorkPlaneNormal = 8,
};

// The grid and work-plane block, as the drawing keeps it.
struct GridBlock {
  double spacing_x = 1000, spacing_y = 1000, spacing_z = 1000;
  double origin_x = 0, origin_y = 0, origin_z = 0;
  int kind = 1;  // 0 general axes, 1 XY, 2 YZ, 3 XZ from south, 4 YZ from west, 5 XZ from north
  std::uint32_t color = 0;
  int on = 0;
  std::array<double, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows u, v, normal
  bool operator==(const GridBlock&) const = default;
};

// A 3D box: minimum x, y, z, maximum x, y, z.
using Box3 = std::array<double, 6>;

struct ViewTransform {
  // --- Window, client rectangle and scale (window edges in the view frame).
  double m_WinCenterX = 0, m_WinCenterY = 0, m_WinWidth = 1, m_WinHeight = 1;
  double m_WinXMin = 0, m_WinXMax = 1, m_WinYMax = 1, m_WinYMin = 0;
  double m_ScrCenterX = 320, m_ScrCenterY = 200, m_ScrWidth = 640, m_ScrHeight = 400;
  double m_ScrLeft = 0, m_ScrRight = 640, m_ScrBottom = 400, m_ScrTop = 0;
  double m_ScaleX = 640, m_ScaleY = 640, m_UnitsPerPixelX = 1.0 / 640, m_UnitsPerPixelY = 1.0 / 640;
  double m_ClipXMin = 0, m_ClipXMax = 1, m_ClipYMin = 0, m_ClipYMax = 1;
  double m_PickTolerance = 0;
  int search_dot = 30;  // "SearchDot", pixels

  // --- Drafter.
  int m_bDrafter = 0;
  double m_DraftAngle = 0;
  int m_nDraftMode = 0;
  double m_DraftCos = 1, m_DraftSin = 0;

  // --- Projection and camera.
  int m_nProjection = kPlan2D;
  int m_nAxonometricKind = 1;
  double m_FocalLength = 35;
  double m_EyeX = 0, m_EyeY = 0, m_EyeZ = 5000;
  double m_TargetX = 0, m_TargetY = 0, m_TargetZ = 0;
  std::array<double, 3> m_CameraExtra{0, 0, 0};  // head, pitch, bank (radians)
  std::array<double, 9> m_ViewMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 9> m_InvViewMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  double m_PerspA = 1, m_PerspB = 1;
  double m_Proj3DScaleA = 1, m_Proj3DScaleB = 1;
  double m_DepthMin = 0, m_DepthMax = 1;
  std::uint8_t m_nDisplayFlags = 0;
  // Unit light direction handed to the shading renderer.
  std::array<double, 3> m_LightDir{-0.102955241, -0.384234192, 0.91747714};

  // --- Grid and work plane.
  GridBlock grid;
  GridBlock m_SavedGrid;

  // A view of the paper window (paper width and height over the plot scale)
  // on a 640 x 400 client, as a new view starts.
  static ViewTransform Initial(double paper_width, double paper_height, double plot_scale);

  // --- 2D transform.
  void SetScreenRect(int left, int top, int right, int bottom);
  // Makes the rectangle the visible window, fitted to the client's aspect
  // and enlarged by 1.1 when `enlarge` is 1. A rectangle of no size, or one
  // that would give a scale that is not a finite positive number, leaves
  // the window as it was; the pick radius is recomputed in every case.
  void SetWorldWindow(double x1, double y1, double x2, double y2, int enlarge);
  // Saturates at the int range instead of overflowing at extreme zoom.
  void WorldToScreen(double x, double y, int* px, int* py, int apply_drafter) const;
  void ScreenToWorld(int px, int py, double* x, double* y, int apply_drafter) const;
  void WorldToScreenF(double x, double y, double* px, double* py, int apply_drafter) const;
  void ScreenToWorldF(double px, double py, double* x, double* y, int apply_drafter) const;
  void RotateToView(double x, double y, double* ox, double* oy) const;
  void RotateToWorld(double x, double y, double* ox, double* oy) const;
  // 0 outside, 1 inside unchanged, -1 cut.
  int ClipSegment(double* x1, double* y1, double* x2, double* y2) const;
  // True when the display itself is turned by the drafter.
  bool DrafterRotates() const { return m_bDrafter != 0 && m_nDraftMode == 0; }
  void SetDraftAngle(double degrees);

  // --- Variables "@2001".. ; 0 known (and set), 1 otherwise.
  int GetVariable(std::string_view name, double* value) const;
  int SetVariable(std::string_view name, double value);

  void SaveGridState() { m_SavedGrid = grid; }
  void RestoreGridState() { grid = m_SavedGrid; }
  int MeasureInWorkPlane(double x1, double y1, double z1, double x2, double y2, double z2,
                         int world_only, double* dx, double* dy, double* dz) const;

  // --- 3D projection (projection.cpp).
  void ProjectToView(double x, double y, double z, double* u, double* v, double* depth) const;
  void UnprojectFromView(double u, double v, double depth, double* x, double* y,
                         double* z) const;
  int IsPointVisible(double x, double y, double z, double* u, double* v, double* depth,
                     int apply_drafter) const;
  int PerspectiveOutCode(double x, double y, double depth) const;
  void PerspectiveDivide(double* x, double* y, double* depth) const;
  // Clips a view-space segment to the view volume, including a near plane
  // just in front of the eye, and divides both ends; 0 when nothing is left.
  int ClipPerspectiveSegment(double* x1, double* y1, double* z1, double* x2, double* y2,
                             double* z2) const;
  void ProjectBoxExtent(double x1, double x2, double y1, double y2, double z1, double z2,
                        double* umax, double* umin, double* vmax, double* vmin, double* dmax,
                        double* dmin) const;
  void BuildProjectionMatrix();
  // `extent` is the drawing's 3D box (its depth range is taken from it).
  void SetupProjection(const Box3& extent);
  void ZoomExtents3D(const Box3& extent);
  void FitCameraToExtents(const Box3& extent);
  void RotateCamera(int mode, double head_step, double pitch_step);
  void DollyCamera(int flags, double distance);
  void WorldToWorkPlane(double x, double y, double z, double* u, double* v, double* w,
                        int view_direction) const;
  void WorkPlaneToWorld(double u, double v, double w, double* x, double* y, double* z,
                        int view_direction) const;
  int ViewToWorkPlane(double u, double v, double* x, double* y, double* z);
  // Forces a point onto the work plane while the grid is on; always 0.
  int ClampToWorkPlane(double* x, double* y, double* z) const;
};

// Trunc toward zero, saturated at the int range; NaN gives 0.
inline int TruncSaturated(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Inline: every stroke of every figure goes through it, twice.
inline void ViewTransform::WorldToScreen(double x, double y, int* px, int* py,
                                         int apply_drafter) const {
  if (apply_drafter && DrafterRotates()) RotateToView(x, y, &x, &y);
  const int left = TruncSaturated(m_ScrLeft), top = TruncSaturated(m_ScrTop);
  const long long ox = static_cast<long long>(TruncSaturated((x - m_WinXMin) * m_ScaleX)) + left;
  const long long oy = static_cast<long long>(TruncSaturated((m_WinYMax - y) * m_ScaleY)) + top;
  auto clamp = [](long long v) {
    return static_cast<int>(v > 2147483647LL ? 2147483647LL : v < -2147483648LL ? -2147483648LL : v);
  };
  *px = clamp(ox);
  *py = clamp(oy);
}

// Smallest depth the perspective clip keeps in front of the eye.
inline constexpr double kNearDepth = 1e-4;

// Half away from zero, as the view variables round.
double RoundHalfAway(double v);

}  // namespace view
