// The option dialogs of the leader command on the tabbed frame: dialog 350
// "引出線" for leaders of ordinary primitives and dialog 30947
// "引出線（引出線図形）" for leader figures. Each holds a copy of the
// command's options (the option record) and the requests its pages raise,
// and checks the values before it accepts OK.
//
// The pages are those of leader_pages.h.
#pragma once

#include <vector>

#include "commands/annotation/leader_pages.h"
#include "commands/annotation/leader_settings.h"
#include "commands/annotation/tabbed_option_dialog.h"

namespace commands::annotation {

// The dialogs' templates (350, 30947 and their four pages).
const std::vector<const ui::DialogTemplate*>& LeaderDialogTemplates();

class LeaderDialogBase : public CTabbedOptionDlg {
 public:
  explicit LeaderDialogBase(int mode);
  const int mode;
  // The option record and the requests of the last close.
  LeaderSettings values;
  LeaderRequests requests;

 protected:
  std::unique_ptr<OptionPage> MakePage(int index) override;
  void CopyToPage(int index, OptionPage& page) override;
  void CopyFromPage(int index, const OptionPage& page) override;
  bool TakeRequests() override;
  int Validate() const override;
};

// Dialog 350, classic leaders.
class CLeaderDlg : public LeaderDialogBase {
 public:
  CLeaderDlg() : LeaderDialogBase(kClassicLeaderMode) {}
};

// Dialog 30947, leader figures.
class CLeaderFigureDlg : public LeaderDialogBase {
 public:
  CLeaderFigureDlg() : LeaderDialogBase(kFigureLeaderMode) {}
};

}  // namespace commands::annotation
