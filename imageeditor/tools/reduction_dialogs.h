// The parameter dialogs of the colour reductions: 2, 16, 256, 32000/64000
// and X colours. Plain dialogs: the command fills the fields from the
// settings, runs the dialog and stores the fields after OK. Radio groups
// hold the index of their chosen button (-1 none).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_model.h"

namespace imageeditor {

// The radio groups and the shared rules of the reduction dialogs.
class CReductionDlg : public ui::DialogModel {
 public:
  using ui::DialogModel::DialogModel;

 protected:
  // A group of radio buttons with consecutive ids and the field it fills.
  struct RadioGroup {
    int first, last;
    int* field;
  };
  void AddGroup(int first, int last, int* field) { groups_.push_back({first, last, field}); }
  int ChosenIn(int first, int last) const;
  void Choose(int first, int last, int id);
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  // A check box exchanged with a 0/1 field, an edit with an integer.
  void AddCheck(int id, int* field) { checks_.push_back({id, field}); }
  void AddNumber(int id, int* field) { numbers_.push_back({id, field}); }
  virtual void OnRadioChosen(int id) {}

 private:
  std::vector<RadioGroup> groups_;
  std::vector<std::pair<int, int*>> checks_, numbers_;
};

class CDither2Dlg : public CReductionDlg {
 public:
  CDither2Dlg();
  int channel = -1, weight = -1, method = -1, error_method = -1;

 protected:
  void OnInitDialog() override;
};

// 16 and 256 colours (the 256-colour dialog has "Windows ｶﾗｰを含める(&I)").
class CDitherPaletteDlg : public CReductionDlg {
 public:
  explicit CDitherPaletteDlg(int colours);
  int palette = -1, method = -1, boost = 0, boost_amount = 0, include_windows = 0,
      reduce_bleed = 0;
  bool has_selection = false;

 protected:
  void OnInitDialog() override;
  void OnRadioChosen(int id) override;

 private:
  void PaletteRules();
  int colours_;
};

class CDitherKDlg : public CReductionDlg {
 public:
  explicit CDitherKDlg(int command);  // 32851 or 32852
  int method = -1;

 protected:
  void OnInitDialog() override;

 private:
  int command_;
};

class CDitherXDlg : public CReductionDlg {
 public:
  CDitherXDlg();
  int colours = 200, method = -1, boost = 0, boost_amount = 0, include_windows = 0,
      reduce_bleed = 0;
  bool has_selection = false;

 protected:
  void OnInitDialog() override;
  void OnRadioChosen(int id) override;
  void OnLeaveControl(int id) override;
};

}  // namespace imageeditor
