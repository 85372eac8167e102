// The option dialog of ARC: the kind of construction (radio buttons and a
// picture button that cycles through the kinds), the radius and the
// opening angle with their spin steps, and the "図面" buttons that measure
// either value in the drawing.
#pragma once

#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace ui {
class Canvas;
}

namespace commands::draw {

// The picture button's state: the kind shown, the one shown before (-1 at
// start) and the picture that stands for the kind.
class CArcKindButton {
 public:
  static constexpr int kKinds = 5;
  // Picture numbers by kind 0-4.
  static int PictureOfKind(int kind);

  void SetKind(int kind);
  // Left button: the next kind (4 wraps to 0); right button: the previous
  // one (0 wraps to 4). Returns the new kind.
  int Cycle(bool backwards);
  int kind() const { return kind_; }
  int previous_kind() const { return previous_; }
  int picture() const { return picture_; }

 private:
  int kind_ = 0;
  int previous_ = -1;
  int picture_ = 0;
};

// Draws the picture of an arc kind in a w x h button: white ground, the
// construction in the middle, a sunken double frame.
void DrawArcKindPicture(ui::Canvas& canvas, int kind, int w, int h);

class CArcDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 106;
  static constexpr int kRadioFixed = 121, kRadioCentre = 1033, kRadioThree = 123,
                       kRadioTwoRadius = 124, kRadioTwoAngle = 125;
  static constexpr int kPicture = 1952;
  static constexpr int kRadius = 119, kRadiusEval = 1264, kRadiusPick = 203;
  static constexpr int kAngle = 130, kAngleEval = 1265, kAnglePick = 1950;
  static constexpr int kMessageRadius = 43048;
  static constexpr int kMessageAngle = 43108;

  static const ui::DialogTemplate& Template();
  static int RadioOfKind(int kind);

  CArcDlg();

  // Exchanged with the command.
  int kind = -1;
  double radius = 0;
  double angle = 180;
  double radius_step = 1.0;
  double angle_step = 1.0;
  int measure_radius = 0;
  int measure_angle = 0;

  CArcKindButton& picture() { return picture_; }
  // A mouse button on the picture (right: backwards).
  void PictureClicked(bool right_button);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void SetKind(int new_kind);
  void EnableByKind();
  CArcKindButton picture_;
};

}  // namespace commands::draw
