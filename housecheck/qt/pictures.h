// The illustrations of the help, note, verdict and about forms, drawn by the
// program itself so that they scale cleanly and need no image files.
#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

namespace housecheck {

enum class PictureKind {
  kFoundationReinforced,
  kFoundationPlain,
  kFoundationCracked,
  kFoundationOther,
  kPlanBefore,
  kPlanExtendedSideways,
  kElevationBefore,
  kElevationExtendedUpwards,
  kWallsAtCorners,
  kWallsUnbalanced,
  kWallsMissingSide,
  kBraceFrame,
  kWallsMany,
  kWallsSomewhatMany,
  kWallsFew,
  kTatamiRooms,
  kDecayedSill,
  kTermites,
  kCalendar1981,
  kOtherStructures,
  kConsultExpert,
  kHouse,
  kGaugeVeryDangerous,
  kGaugeDangerous,
  kGaugeUneasy,
  kGaugeSafe,
  kSignVeryDangerous,
  kSignDangerous,
  kSignUneasy,
  kSignSafe,
};

// A fixed-size picture box that paints one illustration.
class Picture : public QWidget {
 public:
  explicit Picture(PictureKind kind, QSize size = QSize(160, 120), QWidget* parent = nullptr);
  PictureKind kind() const { return kind_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureKind kind_;
};

// Paints `kind` into a 160 x 120 logical box; the painter's transform maps
// that box onto the target.
void DrawPicture(QPainter& painter, PictureKind kind);

}  // namespace housecheck
