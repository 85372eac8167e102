// The similarity (turn, scale, shift) that maps tablet counts onto drawing
// coordinates: two reference points picked on the screen and their partners
// picked on the tablet. The calibration is kept in the settings section
// "Tablet".
#pragma once

#include "command/input_request.h"

namespace platform {
class Profile;
}

namespace commands::tablet {

struct TabletCalibration {
  double vx1 = 0, vy1 = 0, vx2 = 1, vy2 = 1;  // screen reference points (drawing units)
  int tx1 = 0, ty1 = 0, tx2 = 10000, ty2 = 10000;  // tablet reference points (counts)
};

struct TabletMapping {
  double screen_angle = 0;  // radians
  double tablet_angle = 0;
  double scale = 1;  // drawing units per count
};

// The angles by atan2 (so a second point below the first turns the other
// way) and the ratio of the two reference lines' lengths. A tablet line of
// length 0 gives scale 1 rather than an infinite one.
TabletMapping MakeTabletMapping(const TabletCalibration& c);

// u = k (dx cos a + dy sin a), v = k (dy cos a - dx sin a), turned by the
// screen angle and moved onto the first screen point.
command::Point2d TabletToWorld(const TabletCalibration& c, const TabletMapping& m, int x, int y);

// The calibration of a view whose visible window is (x1, y1)-(x2, y2):
// the stored keys over the defaults (the window's lower-left and upper-right
// corners, the tablet's (0, 0) and (10000, 10000)). Stored values that are
// not finite or give a reference line of length 0 are not used: the
// defaults are.
TabletCalibration LoadTabletCalibration(const platform::Profile& profile, double x1, double y1,
                                        double x2, double y2);
void SaveTabletCalibration(platform::Profile& profile, const TabletCalibration& c);

}  // namespace commands::tablet
