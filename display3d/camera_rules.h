// The camera rules of the perspective view command and the 3D display
// sheet, as plain computation on a view transform: the starting camera,
// the camera marker's records, where a picked point goes, the lens, turn
// and dolly steps, and applying a typed camera.
#pragma once

#include <array>
#include <vector>

#include "geometry/primitive_record.h"
#include "view/view_transform.h"

namespace platform {
class Profile;
}

namespace display3d {

using Point3 = std::array<double, 3>;

struct CameraSetting {
  Point3 eye{}, target{};
  double lens = 35;      // mm of 35-mm film
  double bank_deg = 0;   // degrees
};

// The lens a camera may take: a lens of 0 or below (or no number) is 35.
double UsableLens(double lens);

// The perspective command's camera at its start: the view's own in a 3D
// projection; in a plain plan view, standing on the −Y side of the extents
// at eye height 1500 and looking at their centre: eye = (cx, cy −
// 3·max(hx, hz), 1500), target = (cx, cy, cz). Lens and bank the view's.
CameraSetting StartCamera(const view::ViewTransform& v, const view::Box3& extents);

// The camera marker as OBJ_3DLINE records with `attributes`' common bytes:
// in the plan of the model (kind 1) the view triangle of the 36 mm film
// width (none when eye and target share x and y), otherwise the 36 × 24 mm
// film frame with four lines from the eye to its corners; the frame stands
// at the target, scaled by |T − E| / lens and turned by bank, elevation and
// azimuth. An unusable lens is taken as 35.
std::vector<geometry::PrimitiveRecord> CameraMarker(int projection, const CameraSetting& c,
                                                    const geometry::PrimitiveRecord& attributes);

// A picked point for the eye or target: in the plan of the model (kind 1)
// the old z is kept; the sheet's rule also keeps x in the kinds 2 and 4 and
// y in the kinds 3 and 5 (`sheet_rule`), the coordinate those views do not
// show.
Point3 PickedCameraPoint(int projection, const Point3& old, const Point3& picked, bool sheet_rule);

// The perspective command's OK: eye, target and lens (unusable: 35) and
// the bank in radians, the perspective kind, the projection set up and
// zoomed to the extents.
void ApplyPerspectiveCamera(view::ViewTransform* v, const CameraSetting& c,
                            const view::Box3& extents);

// --- The 3D display sheet.

struct SheetSettings {
  int page = 1;            // "View3DDialogPage": 0 navigation, 1 position
  int move_step = 1000;    // "View3DNaviDefMove"
  int rotate_step = 10;    // "View3DNaviDefRotate"
  int focus_step = 10;     // "View3DNaviDefFocus"
};
SheetSettings LoadSheetSettings(const platform::Profile& profile);
void SaveSheetSettings(platform::Profile& profile, const SheetSettings& s);

// "望遠" (tele) adds the focus step up to 1000, "広角" takes it away down to 5.
double ZoomLens(double lens, int focus_step, bool tele);

enum class TurnButton { kUp, kDown, kLeft, kRight };
// Turns the camera by the button's step ("上"/"下" half the rotate step in
// integer division on the elevation, "左"/"右" the whole step on the
// azimuth). In perspective with Ctrl the target turns about the eye and the
// azimuth step changes sign. Other kinds turn about the point under the
// window centre, which stays there; the kinds 1 to 5 and 8 become
// axonometric. False for a plan view.
bool TurnCamera(view::ViewTransform* v, const view::Box3& extents, TurnButton button,
                int rotate_step, bool ctrl);

// The position page's camera as the sheet applies it.
struct SheetCamera {
  double lens = 0, head = 0, pitch = 0, bank = 0;  // radians as the view holds them
  Point3 eye{}, target{};
};
// The sheet camera from the view.
SheetCamera SheetCameraOf(const view::ViewTransform& v);
// Applies the sheet's camera (changed in place as applied): a lens of 0 or
// below becomes 60; an eye closer than 1e-7 to the target moves to the
// target plus (1000, 1000, 1000), with head, pitch and bank recomputed;
// the projection kind follows the new direction; then set up. False (and
// nothing changed) when a value is not a number.
bool ApplySheetCamera(view::ViewTransform* v, SheetCamera* c, const view::Box3& extents);

}  // namespace display3d
