/*
 * Converts a live view to and from its fixed byte record and decides which window a drawing opens
 * with. Saving stores the window with its centre turned back to world axes; restoring turns the
 * centre by the receiving view's own drafter and refits the window to that view's screen.
 * Restoring works on a copy that is assigned at the end, so a refused record changes nothing. The
 * choice of a starting window is separate and only fills in a result for the caller to apply.
 */
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/primitive_record.h"

namespace view {

// The double takes eight bytes, so `offset` may be at most 176 in the 184-byte record.
double ViewState::Get(int offset) const { return geometry::le::Load<double>(bytes.data() + offset); }
void ViewState::Put(int offset, double value) {
  geometry::le::Store<double>(bytes.data() + offset, value);
}

std::string ViewState::name() const {
  const auto* p = reinterpret_cast<const char*>(bytes.data());
  // The bound of 32 stops the scan at the end of the name field when all its bytes are used and no
  // terminator is found.
  return std::string(p, strnlen(p, 32));
}

void ViewState::set_name(const std::string& cp932) {
  // Clearing the whole field first removes the tail of a longer earlier name. Copying at most 31
  // bytes then leaves a terminating zero.
  std::fill(bytes.begin(), bytes.begin() + 32, 0);
  std::memcpy(bytes.data(), cp932.data(), std::min<std::size_t>(cp932.size(), 31));
}

void SaveViewState(const ViewTransform& t, ViewState* s) {
  double cx = (t.m_WinXMin + t.m_WinXMax) / 2, cy = (t.m_WinYMin + t.m_WinYMax) / 2;
  const double hw = (t.m_WinXMax - t.m_WinXMin) / 2, hh = (t.m_WinYMax - t.m_WinYMin) / 2;
  // Only the centre is turned, so the stored box keeps its size and stays parallel to the axes. At
  // 90 degrees a centre of (10, 0) is stored as (0, 10).
  if (t.DrafterRotates()) t.RotateToWorld(cx, cy, &cx, &cy);
  s->Put(32, cx - hw);
  s->Put(40, cy - hh);
  s->Put(48, cx + hw);
  s->Put(56, cy + hh);
  s->Put(64, t.m_ScrLeft);
  s->Put(72, t.m_ScrTop);
  s->Put(80, t.m_ScrRight);
  s->Put(88, t.m_ScrBottom);
  s->Put(96, t.m_FocalLength);
  s->Put(104, t.m_EyeX);
  s->Put(112, t.m_EyeY);
  s->Put(120, t.m_EyeZ);
  s->Put(128, t.m_TargetX);
  s->Put(136, t.m_TargetY);
  s->Put(144, t.m_TargetZ);
  for (int i = 0; i < 3; ++i) s->Put(152 + 8 * i, t.m_CameraExtra[i]);
  // Narrowing to 16 bits signed and then unsigned makes the shifts well defined: -2 becomes
  // 0xFFFE, stored as FE, FF.
  const auto kind = static_cast<std::uint16_t>(static_cast<std::int16_t>(t.m_nProjection));
  s->bytes[176] = kind & 0xFF;
  s->bytes[177] = kind >> 8;
  s->bytes[179] = t.m_nDisplayFlags;
}

bool RestoreViewState(const ViewState& s, const Box3& extent, ViewTransform* t) {
  const double x1 = s.x1(), y1 = s.y1(), x2 = s.x2(), y2 = s.y2();
  for (double v : {x1, y1, x2, y2})
    if (!std::isfinite(v)) return false;
  // One zero side is accepted here, since the fit in SetWorldWindow can derive it from the other.
  if (x1 == x2 && y1 == y2) return false;
  // Ten doubles from 96 to 168: focal length, eye, target and the three extra camera values. The
  // saved client edges are not read, because the current screen is used.
  for (int i = 0; i < 10; ++i)
    if (!std::isfinite(s.Get(96 + 8 * i))) return false;
  ViewTransform n = *t;
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  // Absolute values let the corners be stored in either order.
  const double hw = std::fabs(x2 - x1) / 2, hh = std::fabs(y2 - y1) / 2;
  if (n.DrafterRotates()) n.RotateToView(cx, cy, &cx, &cy);
  n.m_WinXMin = cx - hw;
  n.m_WinXMax = cx + hw;
  n.m_WinYMin = cy - hh;
  n.m_WinYMax = cy + hh;
  // Must be set before SetWorldWindow, whose fit depends on the projection.
  n.m_nProjection = s.projection();
  n.m_FocalLength = s.focal_length();
  n.m_EyeX = s.eye(0);
  n.m_EyeY = s.eye(1);
  n.m_EyeZ = s.eye(2);
  n.m_TargetX = s.target(0);
  n.m_TargetY = s.target(1);
  n.m_TargetZ = s.target(2);
  for (int i = 0; i < 3; ++i) n.m_CameraExtra[i] = s.camera_extra(i);
  n.m_nDisplayFlags = s.display_flags();
  if (n.m_nProjection != 0) n.SetupProjection(extent);
  // Refits to the current screen and derives scale, clip box and pick radius. A 200 x 200 window
  // restored on a 400 x 200 screen becomes 400 x 200.
  n.SetWorldWindow(n.m_WinXMin, n.m_WinYMin, n.m_WinXMax, n.m_WinYMax, 0);
  *t = n;
  return true;
}

const char* ProjectionName(int kind) {
  static const char* const names[9] = {"２次元", "平面図", "東立面図", "南立面図", "西立面図",
                                       "北立面図", "アクソノメトリック", "パース", "作業平面"};
  // Unknown kinds give an empty string, not null, so the result can be used as text directly.
  return kind >= 0 && kind <= 8 ? names[kind] : "";
}

namespace {
bool EndsWithMdl(const std::string& path) {
  // Without this, size() - 4 would wrap around and substr would throw.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The cast matters for UTF-8 bytes above 127: toupper is undefined for negative values other
  // than EOF.
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".MDL";
}
}  // namespace

InitialWindow ChooseInitialWindow(const InitialWindowInput& in) {
  InitialWindow out;
  // Paper size over scale gives world units, for example 594 / 0.01 = 59400.
  const double w = in.paper_width / in.drawing_scale, h = in.paper_height / in.drawing_scale;
  std::array<double, 4> paper{in.paper_origin_x, in.paper_origin_y - h, in.paper_origin_x + w,
                              in.paper_origin_y};
  auto use_paper = [&] {
    out.window = paper;
    out.enlarge = 1;
  };
  // A saved window must be finite and have a size, or the view would have
  // no usable scale.
  const auto& hw = in.header_window;
  const bool header_ok = std::all_of(hw.begin(), hw.end(), [](double v) { return std::isfinite(v); }) &&
                         (hw[0] != hw[2] || hw[1] != hw[3]);
  // Falling back to the paper also brings its enlargement; a saved window is shown without one.
  auto use_header = [&] {
    if (header_ok) {
      out.window = hw;
      out.enlarge = 0;
    } else {
      use_paper();
    }
  };
  if (in.header_version >= 1) {
    if (in.nUse3d == 0) {
      // With 3D off the view is forced to kind 0, so a window saved under another kind is dropped
      // in favour of the paper.
      if (in.header_projection != 0) {
        out.projection = 0;
        use_paper();
      } else {
        use_header();
      }
    } else {
      if (in.header_projection != 0) {
        out.projection = in.header_projection;
        out.take_header_camera = true;
      }
      use_header();
      if (in.nUse3d == 1) {
        // With nUse3d at 1 the mode follows the header; other nonzero values leave the mode alone.
        out.new_mode3d = in.header_projection != 0 ? 1 : 0;
        out.switch_menu = true;
      }
    }
    return out;
  }
  // Reached only for header versions below 1. A .mdl path selects the model view whatever nUse3d
  // says, while an unnamed drawing needs both nUse3d and mode3d at 1.
  const bool model = in.nUse3d == 3 || (in.nUse3d != 3 && EndsWithMdl(in.path)) ||
                     (in.path.empty() && in.nUse3d == 1 && in.mode3d == 1);
  if (model) {
    out.projection = kAxonometric;
    out.fit_3d_model = true;
    return out;
  }
  use_paper();
  if (in.nUse3d == 1) {
    out.new_mode3d = 0;
    out.switch_menu = true;
  }
  return out;
}

}  // namespace view
