// What the option dialogs of BEZIER and SPLINE share: the division count
// of each span (checked on OK: 1 to 255, a refused count beeps and keeps
// the dialog with the field focused) and the switch of a closed curve.
#pragma once

#include "ui/command_dialog.h"

namespace commands::draw {

class CCurveDlg : public ui::CCommandDialog {
 public:
  int divide = 0, closed = 0, divide_step = 1;

 protected:
  CCurveDlg(const ui::DialogTemplate& dialog_template, int divide_id, int closed_id);

  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;
  // Further controls of a dialog: set up and exchanged.
  virtual void InitMore() {}
  virtual void ExchangeMore(bool save) {}

 private:
  int divide_id_, closed_id_;
};

}  // namespace commands::draw
