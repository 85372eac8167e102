// The environment settings sheet (30738 "環境設定"): six pages over a copy
// of the settings (EnvironmentSettingsRecord). Each page is a dialog model of
// its own that exchanges its controls with the copy; the sheet switches
// pages, keeps its own values under "SetEnv" (last page, spin steps, recent
// frame drawings) on OK and Cancel alike, and leaves applying the copy to
// the caller on OK.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/environment_file.h"
#include "app/environment_settings.h"
#include "ui/command_dialog.h"

namespace platform {
class Profile;
}

namespace app {

inline constexpr int kEnvironmentSheetTemplate = 30738;
inline constexpr int kEnvironmentSheetTab = 1094;
inline constexpr int kEnvironmentPageCount = 6;
// Page templates in tab order.
inline constexpr int kEnvironmentPageTemplates[kEnvironmentPageCount] = {30734, 30735, 30736,
                                                                         30737, 324,   30812};
inline constexpr int kEnvironmentWriteSelectDialog = 355;

// The sheet's own values in "SetEnv".
struct EnvironmentSheetState {
  int page = 0;
  std::array<std::string, 5> frame_drawings;  // most recent first
  int search_dot_step = 1;
  int undo_step = 1;
  double angle_step = 1.0;

  void Load(const platform::Profile& profile);
  void Save(platform::Profile& profile) const;
};

// The list after `name` was used: it moves (or comes) to the front, the
// last equal entry (without regard to case) or else the fifth drops out.
// An empty name leaves the list.
std::array<std::string, 5> UpdateFrameDrawingList(const std::array<std::string, 5>& list,
                                                  const std::string& name);

// The names of the eight point types of string 40250.
std::array<std::string, 8> PointTypeNames();

// Dialog 355 "書き込む環境の設定": which groups the environment file gets.
class CEnvWriteSelectDlg : public ui::CCommandDialog {
 public:
  explicit CEnvWriteSelectDlg(const EnvironmentExportChoices& choices);
  const EnvironmentExportChoices& choices() const { return choices_; }

 protected:
  bool ExchangeData(bool save) override;

 private:
  EnvironmentExportChoices choices_;
};

// What the "その他" page's buttons do: write (true) or read the
// environment file; `ctrl` asks for a path first.
using EnvironmentFileAction = std::function<void(bool write, bool ctrl)>;

// One page over the sheet's copy.
class EnvironmentPage : public ui::DialogModel {
 public:
  EnvironmentPage(int index, EnvironmentSettingsRecord* values, EnvironmentSheetState* state);
  int index() const { return index_; }
  void set_file_action(EnvironmentFileAction action) { file_action_ = std::move(action); }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateEnabling();
  void PaperChosen();
  void SetDirection(int direction);

  int index_;
  EnvironmentSettingsRecord* values_;
  EnvironmentSheetState* state_;
  EnvironmentFileAction file_action_;
  bool filling_ = false;
};

class EnvironmentSheet : public ui::CCommandDialog {
 public:
  // `profile` keeps "SetEnv"; the copy starts as `values`.
  EnvironmentSheet(const EnvironmentSettingsRecord& values, platform::Profile* profile);
  ~EnvironmentSheet() override;

  const EnvironmentSettingsRecord& values() const { return values_; }
  const EnvironmentSheetState& state() const { return state_; }
  int current_page() const { return current_; }
  // The page shown; every page takes the copy's values when it is shown
  // and gives them back when another is chosen or the sheet closes.
  EnvironmentPage* shown_page() { return shown_ >= 0 ? pages_[shown_].get() : nullptr; }
  DialogModel* TabPageModel(int tab_id, int index) override;
  // The buttons of the "その他" page; none: they do nothing.
  void set_file_action(EnvironmentFileAction action) {
    pages_[4]->set_file_action(std::move(action));
  }
  // Takes the shown page's values into the copy and keeps the sheet's own
  // memory under "SetEnv" (done by OK and Cancel; the modeless sheet's
  // owner calls it when the sheet was closed another way).
  void TakeValues();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControlChanged(int id) override;

 private:
  void ShowPage(int index);
  void TakeShownPage();
  void Close(int result);

  EnvironmentSettingsRecord values_;
  EnvironmentSheetState state_;
  platform::Profile* profile_;
  int current_ = 0;
  int shown_ = -1;
  std::array<std::unique_ptr<EnvironmentPage>, kEnvironmentPageCount> pages_;
};

// The templates of the sheet and of page 0-5, and the whole list.
const ui::DialogTemplate& EnvironmentSheetTemplate();
const ui::DialogTemplate& EnvironmentPageTemplate(int index);
const std::vector<const ui::DialogTemplate*>& EnvironmentSheetTemplates();

}  // namespace app
