// The two option dialogs of BOX: the size and figure dialog (size mode) and
// the two-point dialog. Both show the eight figures as picture buttons, the
// polyline switch and the group number, and carry a button that switches to
// the other dialog in place; the size dialog also serves other commands that
// place a rectangle by size, which have no partner to switch to.
#pragma once

#include <functional>
#include <span>

#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"
#include "ui/controls.h"
#include "ui/picture_button.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// Shows or hides a control: a hidden control is disabled too, so that no
// key reaches it. An id the dialog lacks is ignored.
void ShowDlgItem(ui::DialogModel& dialog, int id, bool show);

// Which value a "図面" button asked to measure in the drawing.
// kGroup takes the group number of a primitive picked in the drawing.
enum class BoxPick { kNone, kSizeX, kSizeY, kOffsetX, kOffsetY, kRotate, kInset, kGroup };

// The values both dialogs exchange with the command; lengths in entered
// units, the rotation in degrees.
struct BoxValues {
  int figure = 0, polyline = 0;
  int inset_on = 0;
  double inset = 0, inset_step = 1.0;
  int rotate_on = 0, offset_x_on = 0, offset_y_on = 0;
  double rotate = 0, offset_x = 0, offset_y = 0, size_x = 1000.0, size_y = 1000.0;
  int origin = 0;  // column + 4 x row
  double rotate_step = 5.0, offset_x_step = 1.0, offset_y_step = 1.0, size_x_step = 1.0,
         size_y_step = 1.0;
  int group_on = 0, group_no = 1, group_cont = 0, group_step = 1;
};

// What the two dialogs have in common: the figure buttons, the group row,
// the polyline switch and the mode switch.
class CBoxDialogBase : public ui::CCommandDialog {
 public:
  static constexpr int kSwitchMessage = 0;
  static constexpr int kFigures = 8;
  BoxValues values;
  BoxPick pick = BoxPick::kNone;
  // The drawing whose free group numbers "*" looks up; may be null.
  document::COrvaneDoc* doc = nullptr;
  // The switch to the partner dialog; without one the switch button is off.
  std::function<void()> on_switch;
  // False for a command that only takes the group switch: the number, "*",
  // "図面" and "連続(&R)" of the group row are shown disabled.
  bool group_number_used = true;

  // The short layout (true) leaves out the figure buttons and the controls
  // below the layout line; the layout button toggles it.
  static constexpr int kCaptionFull = 52150, kCaptionShort = 52151;
  bool short_layout() const { return special_ != 0; }

  int figure_button(int figure) const { return figure_ids_[figure]; }
  // The picture button of a figure (held down when it is the pushed one).
  const ui::CPictureButton& figure_picture(int figure) const { return figure_pictures_[figure]; }
  // The figure whose button is shown pushed.
  int pushed_figure() const { return pushed_; }
  void PushFigure(int figure);

 protected:
  // Where the layout is kept and which controls the short layout hides
  // besides the figure buttons.
  struct Layout {
    int button, figure_frame;
    const char* section;
    std::span<const int> extra_controls;
  };
  CBoxDialogBase(const ui::DialogTemplate& dialog_template, const int (&figure_ids)[8],
                 GroupRowIds group, int polyline_id, int switch_id, Layout layout);
  void OnOK() override;
  void InitCommon();
  bool ExchangeCommon(bool save);
  // True when the id was one of the common controls.
  bool CommonCommand(int id);
  // The automatic tick of the group switch (General "bEditCheck").
  void CommonChanged(int id);

 private:
  int figure_ids_[8];
  ui::CPictureButton figure_pictures_[8];
  GroupRowIds group_;
  int polyline_id_, switch_id_;
  Layout layout_;
  int pushed_ = 0;
  int special_ = 1;
  void ApplyLayout();
};

class CBoxTwoPointDlg : public CBoxDialogBase {
 public:
  static constexpr int kTemplateId = 229;
  static constexpr int kInsetCheck = 1045, kInsetZero = 1317, kInsetSign = 1355, kInset = 1038,
                       kInsetEval = 1319, kInsetPick = 1033;
  static constexpr int kGroupCheck = 1556, kGroupNo = 1557, kGroupFree = 1559, kGroupPick = 1560,
                       kGroupCont = 1564;
  static constexpr int kPolyline = 1047, kSwitch = 1125, kLayout = 1002, kFigureFrame = 1608;
  static const ui::DialogTemplate& Template();
  CBoxTwoPointDlg();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

class CBoxFigureDlg : public CBoxDialogBase {
 public:
  static constexpr int kTemplateId = 228;
  static constexpr int kSizeXCopy = 1313, kSizeX = 1019, kSizeXEval = 1316, kSizeXPick = 1069;
  static constexpr int kSizeYCopy = 1320, kSizeY = 1020, kSizeYEval = 1317, kSizeYPick = 1070;
  static constexpr int kOrigin = 1449;
  static constexpr int kRotateCheck = 1030, kRotateZero = 1331, kRotateSign = 1357,
                       kRotate = 1037, kRotateEval = 1333, kRotatePick = 1076;
  static constexpr int kGroupCheck = 1550, kGroupNo = 1551, kGroupFree = 1553, kGroupPick = 1554,
                       kGroupCont = 1565;
  static constexpr int kPolyline = 1054;
  static constexpr int kXCheck = 1033, kXCopy = 1324, kXZero = 1319, kXSign = 1356,
                       kXOffset = 1035, kXEval = 1321, kXPick = 1071;
  static constexpr int kYCheck = 1034, kYCopy = 1328, kYZero = 1318, kYSign = 1312,
                       kYOffset = 1036, kYEval = 1325, kYPick = 1074;
  static constexpr OffsetRowIds kXRow{kXCheck, kXCopy, kXZero, kXSign, kXOffset, kXEval, kXPick},
      kYRow{kYCheck, kYCopy, kYZero, kYSign, kYOffset, kYEval, kYPick};
  static constexpr int kSwitch = 3, kLayout = 1001, kFigureFrame = 1609, kOffsetFrame = 1610;
  static const ui::DialogTemplate& Template();
  CBoxFigureDlg();

  FigureOrigin& origin() { return origin_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  FigureOrigin origin_{*this, kOrigin};
};

}  // namespace commands::draw
