// User management: the command "USERPROFILE" (33174) and its modeless
// dialog "ユーザー管理" (30875). Each user is a ".usr" profile in the
// profile folder; the dialog saves the running configuration under a user,
// loads another user's into the program, and creates, copies, renames and
// deletes users.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"
#include "ui/command_dialog.h"

namespace platform {
class Profile;
}

namespace app {

class CommandPopupMenu;

inline constexpr int kUserProfileDialog = 30875;
namespace user_profile_control {
inline constexpr int kList = 1664, kLoad = 1661, kSave = 1662, kNew = 1658, kDelete = 1659,
                     kRename = 1663;
}
// Keys the list hands to the dialog.
inline constexpr int kUserListDeleteKey = 0x2E, kUserListRenameKey = 0x71;

// A user name is a file name: refused when empty, holding "/", "\" or a
// control character, being or holding "..", or starting with ".".
bool IsAcceptableUserName(std::string_view name);

// The profile folder when none is stored: "Users" in the user's data folder
// ($XDG_DATA_HOME/orvane, "~/.local/share/orvane" by default), since the
// program folder cannot be written.
std::filesystem::path DefaultUserProfileFolder();

// The folder to use for `wanted`: made when missing; when a file of that
// name is in the way, the first free name of `wanted` followed by
// ".profile", ".profile1", ".profile2", ... is made instead. Empty when no
// folder can be made.
std::filesystem::path MakeUserProfileFolder(const std::filesystem::path& wanted);

// What the main frame adds to a profile: its tool bars and the command
// popup window's pages are saved before a profile is written, loaded again
// after one was loaded, and rebuilt once the option commands were checked.
// The program with a frame sets these.
struct UserProfileFrameHooks {
  std::function<void()> save_layout;
  std::function<void()> load_layout;
  std::function<void()> rebuild_layout;
  std::function<CommandPopupMenu*()> popup_menu;
};
UserProfileFrameHooks& TheUserProfileFrameHooks();

const ui::DialogTemplate& UserProfileTemplate();

class CUserProfileDlg : public ui::CCommandDialog {
 public:
  CUserProfileDlg();

  // The application profile the dialog reads and writes (its store is the
  // one dumped and restored); set before the dialog opens.
  platform::Profile* profile = nullptr;
  // Saves the running configuration into the store before a write.
  std::function<void()> save_running;

  std::filesystem::path folder;  // empty until the dialog opens
  std::string current_user;      // UTF-8
  std::string copied_user;
  int closing_action = 0;  // kLoad after a successful load

  // The users listed, in the list's order.
  const std::vector<std::string>& users() const { return users_; }
  bool ascending() const { return ascending_; }
  std::filesystem::path ProfilePath(std::string_view user) const;

  void Load();
  void Save();
  void NewUser();
  void DeleteUser();
  // Renames the selected user's profile; false (44252 shown) when it
  // cannot be done. The button and F2 edit the row's label in place
  // where the list can (`begin_label_edit`), else ask in the name dialog.
  bool RenameSelected(std::string_view new_name);
  // Set by a list that edits its labels: starts editing that row and
  // calls RenameSelected with the typed name when the edit ends with one.
  std::function<bool(int row)> begin_label_edit;
  void CopyUser();
  void PasteUser();
  // A click on the list's header: the order turns round.
  void ToggleSort();
  // Delete, F2, Ctrl+C and Ctrl+V in the list.
  void ListKey(int key, bool ctrl);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;

 private:
  void FillList();
  std::string SelectedUser() const;
  void SelectCurrentUser();
  // Saves the running configuration and writes the user's profile.
  int WriteProfile(std::string_view user);
  // Asks for a user name in the name dialog (caption, prompt); empty when
  // cancelled. A name that cannot be a file name is refused with a message.
  std::string AskUserName(std::string_view caption, std::string_view prompt,
                          std::string_view preset);

  std::vector<std::string> users_;
  bool ascending_ = true;
};

class CUserProfile : public command::CCommand {
 public:
  static constexpr int kCommandId = 33174;
  CUserProfile();
  ~CUserProfile() override;
  const char* GetRuntimeClass() const override { return "CUserProfile"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CUserProfileDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CUserProfileDlg> dialog_;
};

void RegisterUserProfileCommand();

}  // namespace app
