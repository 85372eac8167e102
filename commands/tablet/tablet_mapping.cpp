/*
 * Computes the turn, scale and shift from tablet counts to drawing coordinates and keeps the
 * reference points in the settings. MakeTabletMapping derives the angles and the scale from a
 * calibration, and TabletToWorld applies them to a position. Both must be given the same
 * calibration, because its first pair of points is the pivot of the turn. Loading and saving share
 * their key names, so these must change together.
 */
#include "commands/tablet/tablet_mapping.h"

#include <cmath>
#include <string>

#include "geometry/settings_values.h"
#include "platform/settings_store.h"

namespace commands::tablet {

namespace {

constexpr char kSection[] = "Tablet";

double ReadDouble(const platform::Profile& profile, const char* key, double fallback) {
  return settings_values::ReadDouble(profile, kSection, key, fallback);
}

}  // namespace

TabletMapping MakeTabletMapping(const TabletCalibration& c) {
  TabletMapping m;
  const double sx = c.vx2 - c.vx1, sy = c.vy2 - c.vy1;
  // Widened to double before subtracting, so counts far apart cannot overflow int.
  const double tx = static_cast<double>(c.tx2) - c.tx1, ty = static_cast<double>(c.ty2) - c.ty1;
  m.screen_angle = std::atan2(sy, sx);
  m.tablet_angle = std::atan2(ty, tx);
  const double tablet_length = std::hypot(tx, ty);
  // The default tablet diagonal, about 14142 counts, on a 640 by 400 window, diagonal about 755,
  // gives about 0.0534.
  m.scale = tablet_length > 0 ? std::hypot(sx, sy) / tablet_length : 1.0;
  return m;
}

command::Point2d TabletToWorld(const TabletCalibration& c, const TabletMapping& m, int x, int y) {
  const double dx = static_cast<double>(x) - c.tx1, dy = static_cast<double>(y) - c.ty1;
  const double k = m.scale, ca = std::cos(m.tablet_angle), sa = std::sin(m.tablet_angle);
  const double cb = std::cos(m.screen_angle), sb = std::sin(m.screen_angle);
  // Undoes the tablet line's angle, so u runs along that line and v across it. With (2000, 2000)
  // and (2000, 1000) paired to (100, 100) and (100, 50), the second count gives u = 50, v = 0, and
  // the turn by -90 degrees below lands on (100, 50).
  const double u = k * (dx * ca + dy * sa), v = k * (dy * ca - dx * sa);
  return {c.vx1 + u * cb - v * sb, c.vy1 + u * sb + v * cb};
}

TabletCalibration LoadTabletCalibration(const platform::Profile& profile, double x1, double y1,
                                        double x2, double y2) {
  TabletCalibration defaults;
  defaults.vx1 = x1, defaults.vy1 = y1, defaults.vx2 = x2, defaults.vy2 = y2;
  // A missing key keeps its own default, while a bad set is dropped whole below, so defaults stays
  // untouched for that.
  TabletCalibration c = defaults;
  c.vx1 = ReadDouble(profile, "m_vx1", c.vx1);
  c.vx2 = ReadDouble(profile, "m_vx2", c.vx2);
  c.vy1 = ReadDouble(profile, "m_vy1", c.vy1);
  c.vy2 = ReadDouble(profile, "m_vy2", c.vy2);
  c.tx1 = profile.GetInt(kSection, "m_tx1", c.tx1);
  c.ty1 = profile.GetInt(kSection, "m_ty1", c.ty1);
  c.tx2 = profile.GetInt(kSection, "m_tx2", c.tx2);
  c.ty2 = profile.GetInt(kSection, "m_ty2", c.ty2);
  const bool finite = std::isfinite(c.vx1) && std::isfinite(c.vy1) && std::isfinite(c.vx2) &&
                      std::isfinite(c.vy2);
  // A reference line of length 0 would make every point one point (or the
  // scale infinite): such keys were never written by a calibration.
  if (!finite || (c.vx1 == c.vx2 && c.vy1 == c.vy2) || (c.tx1 == c.tx2 && c.ty1 == c.ty2))
    return defaults;
  return c;
}

void SaveTabletCalibration(platform::Profile& profile, const TabletCalibration& c) {
  profile.WriteString(kSection, "m_vx1", settings_values::DoubleText(c.vx1));
  profile.WriteString(kSection, "m_vx2", settings_values::DoubleText(c.vx2));
  profile.WriteString(kSection, "m_vy1", settings_values::DoubleText(c.vy1));
  profile.WriteString(kSection, "m_vy2", settings_values::DoubleText(c.vy2));
  profile.WriteInt(kSection, "m_tx1", c.tx1);
  profile.WriteInt(kSection, "m_ty1", c.ty1);
  profile.WriteInt(kSection, "m_tx2", c.tx2);
  profile.WriteInt(kSection, "m_ty2", c.ty2);
}

}  // namespace commands::tablet
