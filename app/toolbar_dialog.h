// The tool-bar dialog "ツールバー" (30844): a modeless dialog with the pages
// "設定" (30845: show, hide, rename and reset the twenty bars, the icon size
// and set, tool tips, the command popup window and its extension columns)
// and "編集" (30843: commands by category, pressed to drag them onto the
// bars). Showing, hiding and resetting a bar act at once through the host;
// the other values go to the host when the dialog closes, which applies
// them on OK.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_categories.h"
#include "app/toolbars.h"
#include "ui/dialog_model.h"

inline constexpr int kToolBarDialog = 30844;
inline constexpr int kToolBarDisplayPage = 30845;
inline constexpr int kToolBarCommandPage = 30843;
inline constexpr int kToolBarDialogCommand = 59392;

namespace toolbar_control {
inline constexpr int kTabs = 1094;
// Display page.
inline constexpr int kBars = 1066, kCommandNames = 1063, kSameIcons = 1064, kNoPopup = 1065,
                     kSmall = 1121, kMedium = 1122, kLarge = 1123, kName = 1442,
                     kExtColumns = 1470, kExtPage = 1471, kReset = 3, kResetAll = 4;
// Command page.
inline constexpr int kCategories = 1109, kCommands = 1110, kDescription = 1113;
}  // namespace toolbar_control

// The values the dialog keeps while the user switches pages.
struct ToolBarDialogValues {
  int icon_size = 0;      // 0 small, 1 medium, 2 large
  int command_names = 1;  // tool tips ("Caption")
  int same_icons = 0;     // "UseAlphaIcon"
  int no_popup = 0;       // "NoPopup"
  std::array<std::string, app::kToolBarCount> names;
  std::array<int, app::kToolBarCount> visible{};
  int extension_columns = 0;
  int extension_page = 1;  // counted from 1
  int selected_bar = -1;   // "iCurSel"
  int category = -1;       // "nCategory"
  int command = -1;        // "nCommand"
  int tab = 0;             // "ToolBarDialogPage"
};

// What the dialog has the main frame do at once.
class ToolBarDialogHost {
 public:
  virtual ~ToolBarDialogHost() = default;
  // A bar's check mark: shown (an empty bar first gets the placeholder) or
  // hidden (a bar holding only the placeholder loses it).
  virtual void ShowBar(int bar, bool show) = 0;
  // The bar's built-in name and buttons, rebuilt; its new name.
  virtual std::string ResetBar(int bar) = 0;
  // A press on a command of the list: dragging it onto a bar starts.
  virtual void BeginCommandDrag(int id) = 0;
  // OK (1) or Cancel (2): the host applies the values and ends the dialog.
  virtual void ToolBarDialogClosed(int result) = 0;
};

class CToolBarDisplayPage : public ui::DialogModel {
 public:
  CToolBarDisplayPage();
  ToolBarDialogValues values;  // the page's own copy while it is shown
  ToolBarDialogHost* host = nullptr;

  // The check mark of a bar's row, as the user clicks it: the row is
  // selected and the bar shown or hidden at once.
  void UserCheckBar(int bar, bool checked);
  bool BarChecked(int bar) const { return checks_[bar] != 0; }
  // Reads the controls into `values` (the check marks included).
  bool StoreValues();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void SelectBar(int bar);
  std::array<int, app::kToolBarCount> checks_{};
};

class CToolBarCommandPage : public ui::DialogModel {
 public:
  CToolBarCommandPage();
  ToolBarDialogValues values;
  ToolBarDialogHost* host = nullptr;
  const OptionCommandRecord* options = nullptr;
  int option_count = 0;

  // The command id of a row of the list (0 none).
  int CommandIdAt(int row) const;
  // A left press that selected `row`: the drag of its command starts.
  void PressCommand(int row);
  void StoreValues();

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;

 private:
  void FillCommands();
  void ShowDescription();
  std::vector<CategoryCommand> rows_;
};

class CToolBarDlg : public ui::DialogModel {
 public:
  // `values` as the frame fills them; the four remembered keys are read
  // from "ToolBar" when the dialog opens.
  CToolBarDlg(const ToolBarDialogValues& values, ToolBarDialogHost* host);
  ~CToolBarDlg() override;

  const ToolBarDialogValues& values() const { return values_; }
  CToolBarDisplayPage& display_page() { return *display_; }
  CToolBarCommandPage& command_page() { return *commands_; }
  ui::DialogModel* TabPageModel(int tab_id, int index) override;
  void set_options(const OptionCommandRecord* options, int count);
  // Writes the four remembered keys (the window is being destroyed).
  void SaveRemembered() const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControlChanged(int id) override;

 private:
  // Copies the page on show into the values (false: a value was refused),
  // and the values into the page chosen.
  bool LeavePage(int page);
  void EnterPage(int page);

  ToolBarDialogValues values_;
  ToolBarDialogHost* host_;
  std::unique_ptr<CToolBarDisplayPage> display_;
  std::unique_ptr<CToolBarCommandPage> commands_;
  int shown_page_ = -1;
};

const ui::DialogTemplate& ToolBarDialogTemplate();
const ui::DialogTemplate& ToolBarDisplayPageTemplate();
const ui::DialogTemplate& ToolBarCommandPageTemplate();
