/*
 * Keeps named users as ".usr" files in one folder and runs the dialog that loads, saves, creates,
 * deletes, renames and copies them. A user is nothing more than a file's stem, so the list is
 * rebuilt from the folder after a change, except for a rename, which is patched in place. Loading
 * replaces the settings store first and leaves a closing action behind. When the dialog closes
 * with OK, the command sees that action and makes the program reread its settings, commands and
 * layout. Saving goes the other way: the running state is flushed into the store before the store
 * is dumped.
 */
#include "app/user_profile_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "app/command_dispatch.h"
#include "app/environment_commands.h"
#include "app/environment_file.h"
#include "app/orvane_app.h"
#include "app/user_profile.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "platform/wait_cursor.h"
#include "text/dialogs/style_register_dialog.h"
#include "ui/dialog_template.h"

namespace app {

namespace uc = user_profile_control;

namespace {

constexpr int kMsgOverwrite = 45296;
constexpr int kMsgDeleteFailed = 44251;
constexpr int kMsgRenameFailed = 44252;
constexpr int kMsgNewUserCaption = 44253;
constexpr int kMsgNewUserPrompt = 44254;
constexpr int kSortAscending = 32, kSortDescending = 16;
constexpr int kMaxPastedCopies = 127;
constexpr std::string_view kProfileExtension = ".usr";
constexpr std::string_view kGeneral = "General";

// The ".log", ".log2" and ".~wup" siblings that reading and writing leave in the same folder fail
// this test, so they never show up as users.
bool IsProfileFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return platform::EqualsCp932NoCase(extension, kProfileExtension);
}

}  // namespace

// The name becomes a file name inside the profile folder, so a separator or ".." could lead out of
// it, and a leading dot would make a hidden file. ".." is refused anywhere, so "a..b" fails while
// "v1.2" passes.
bool IsAcceptableUserName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  // Unsigned, because the bytes of UTF-8 names are 0x80 and above: as signed chars they would be
  // negative and fail the test against 0x20.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::filesystem::path DefaultUserProfileFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // A variable that is set but empty counts as unset, here and for HOME. With neither set, the
  // folder is relative to the working directory: "./.local/share/orvane/Users".
  if (data && *data) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "orvane" / "Users";
}

// Returns a folder that exists on return, or an empty path when none could be made. Callers must
// use the returned path, as it can differ from the wanted one.
std::filesystem::path MakeUserProfileFolder(const std::filesystem::path& wanted) {
  std::error_code ec;
  auto usable = [&ec](const std::filesystem::path& folder) {
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (std::filesystem::exists(folder, ec)) return false;
    // create_directories also returns false without an error when it made nothing new, for
    // instance because the folder appeared in the meantime, so the second test decides.
    return std::filesystem::create_directories(folder, ec) || std::filesystem::is_directory(folder, ec);
  };
  if (usable(wanted)) return wanted;
  // A file is in the way: the first free ".profile" name beside it.
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path candidate = wanted;
    candidate += n == 0 ? std::string(".profile") : ".profile" + std::to_string(n);
    // Only a non-directory moves the search on. With a file called "Users", "Users.profile" is
    // tried, then "Users.profile1"; a directory already there from an earlier run is used again.
    // The first candidate not blocked by a file settles the result, even if creating it fails.
    if (std::filesystem::exists(candidate, ec) && !std::filesystem::is_directory(candidate, ec))
      continue;
    return usable(candidate) ? candidate : std::filesystem::path();
  }
  return {};
}

// One instance for the whole program. Each hook may be empty, so test it before the call.
UserProfileFrameHooks& TheUserProfileFrameHooks() {
  static UserProfileFrameHooks hooks;
  return hooks;
}

const ui::DialogTemplate& UserProfileTemplate() {
  using ui::ControlKind;
  auto row = [](ControlKind kind, int id, std::string text, std::string role, unsigned flags = 0,
                int width = 0, int height = 0) {
    ui::ControlDecl d;
    d.kind = kind;
    d.id = id;
    d.text = std::move(text);
    d.role = std::move(role);
    d.flags = flags;
    d.width = width;
    d.height = height;
    return d;
  };
  static const ui::DialogTemplate t{
      kUserProfileDialog,
      "ユーザー管理",
      {
          row(ControlKind::ListBox, uc::kList, "User", "ユーザー", 0, 24, 8),
          row(ControlKind::Button, uc::kLoad, "呼出(&L)", "選んだユーザーの設定を読み込む",
              ui::kControlSameRow),
          row(ControlKind::Button, uc::kSave, "保存(&S)", "今の設定を選んだユーザーに保存",
              ui::kControlSameRow),
          row(ControlKind::Button, uc::kNew, "新規ﾕｰｻﾞｰ(&N)", "今の設定で新しいユーザーを作る"),
          row(ControlKind::Button, uc::kDelete, "ﾕｰｻﾞｰ削除(&D)", "選んだユーザーを削除",
              ui::kControlSameRow),
          row(ControlKind::Button, uc::kRename, "名称変更(&R)", "選んだユーザーの名前を変える",
              ui::kControlSameRow),
          row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
      }};
  return t;
}

CUserProfileDlg::CUserProfileDlg() : ui::CCommandDialog(UserProfileTemplate()) {
  place_at_cursor = 1;  // the cursor at the top centre
}

// The extension is appended, not replaced, so a dot in the name survives: "v1.2" gives "v1.2.usr",
// and the stem FillList takes from that is "v1.2" again.
std::filesystem::path CUserProfileDlg::ProfilePath(std::string_view user) const {
  return folder / (std::string(user) + std::string(kProfileExtension));
}

void CUserProfileDlg::OnInitDialog() {
  // The command keeps one dialog object across starts. Without this reset, a Load from an earlier
  // showing would make a plain OK reload the whole program.
  closing_action = 0;
  if (folder.empty()) folder = DefaultUserProfileFolder();
  if (profile) {
    const std::string stored = profile->GetString(kGeneral, "UserProfilePath");
    std::error_code ec;
    if (!stored.empty()) {
      // A stored path that does not begin with "/" goes through the path mapper. One that cannot
      // be mapped, or that no longer exists, is ignored and the folder set so far stays.
      std::filesystem::path local = stored.front() == '/'
                                        ? std::filesystem::path(stored)
                                        : platform::DefaultPathMapper().ToLocal(stored).value_or(
                                              std::filesystem::path());
      if (!local.empty() && std::filesystem::exists(local, ec)) folder = local;
    }
    current_user = profile->GetString(kGeneral, "UserProfileName");
  }
  ascending_ = true;
  const std::filesystem::path made = MakeUserProfileFolder(folder);
  if (made.empty()) {
    platform::UserServices().MessageBox("Failure : CreateDirectory for User Profile", "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    users_.clear();
    SetItems(uc::kList, {});
    return;
  }
  folder = made;
  FillList();
}

// Rereads the folder. users_ and the list box must hold the same names in the same order, since
// SelectedUser uses the box's index directly on users_. The selection comes last because it needs
// the sorted positions, and it returns to current_user, not to the row that was highlighted
// before.
void CUserProfileDlg::FillList() {
  users_.clear();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IsProfileFile(it->path())) continue;
    users_.push_back(it->path().stem().string());
  }
  std::sort(users_.begin(), users_.end());
  if (!ascending_) std::reverse(users_.begin(), users_.end());
  SetItems(uc::kList, users_);
  SelectCurrentUser();
}

void CUserProfileDlg::SelectCurrentUser() {
  const auto found = std::find(users_.begin(), users_.end(), current_user);
  SetSelection(uc::kList, found == users_.end() ? -1 : static_cast<int>(found - users_.begin()));
}

// An empty string means that no user is selected. A non-empty result also proves that the
// selection is a valid index into users_, which RenameSelected relies on.
std::string CUserProfileDlg::SelectedUser() const {
  const int index = Selection(uc::kList);
  if (index < 0 || index >= static_cast<int>(users_.size())) return {};
  return users_[index];
}

int CUserProfileDlg::WriteProfile(std::string_view user) {
  platform::WaitCursor wait;
  // Must come before the dump: the store may lag behind the running program, and the file would
  // then hold older settings.
  if (save_running) save_running();
  if (!profile) return kProfileKeyNotFound;
  return WriteUserProfile(profile->store(), ProfilePath(user), profile->application_key());
}

// Returns an acceptable UTF-8 name, or an empty string when the user cancelled, entered nothing or
// was refused. The entry dialog works in CP932, hence the conversion both ways.
std::string CUserProfileDlg::AskUserName(std::string_view caption, std::string_view prompt,
                                         std::string_view preset) {
  text::CStyleRegisterDlg ask;
  ask.Caption = std::string(caption);
  ask.Label = std::string(prompt);
  ask.EnteredName = platform::Utf8ToCp932(preset);
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  // The frame is disabled while the entry dialog runs and enabled again before any exit, including
  // the one that shows the refusal message.
  if (frame) frame->EnableFrame(false);
  const int answer = ask.DoModal();
  if (frame) frame->EnableFrame(true);
  if (answer != 1) return {};
  const std::string name = platform::Cp932ToUtf8(ask.EnteredName);
  if (name.empty()) return {};
  if (!IsAcceptableUserName(name)) {
    platform::UserServices().MessageBox(
        "ユーザー名に使えない文字があります。\n(\"/\"、\"\\\"、\"..\"、先頭の\".\"、制御文字)", "",
        platform::kMbOk | platform::kMbIconExclamation);
    return {};
  }
  return name;
}

void CUserProfileDlg::Load() {
  const std::string user = SelectedUser();
  if (user.empty() || !profile) return;
  current_user = user;
  int result;
  {
    // The inner block ends the wait cursor before the failure message can appear.
    platform::WaitCursor wait;
    result = ReadUserProfile(profile->store(), ProfilePath(user), profile->application_key());
  }
  if (result != 0) {
    // Nothing was changed: the running configuration stays as it was.
    platform::UserServices().MessageBox(
        "ユーザー設定を読み込めませんでした。設定は変更されていません。\n[" + user + "]", "",
        platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  // Set before OnOK, because OptionDialogClosed reads it to tell a load from an ordinary close.
  closing_action = uc::kLoad;
  OnOK();
}

void CUserProfileDlg::Save() {
  const std::string user = SelectedUser();
  if (user.empty()) return;
  if (platform::ShowMessage(kMsgOverwrite, platform::kMbYesNo | platform::kMbIconQuestion) !=
      platform::kIdYes)
    return;
  current_user = user;
  // No refill is needed, since the user is already in the list.
  WriteProfile(user);
}

void CUserProfileDlg::NewUser() {
  const std::string name = AskUserName(platform::MessageText(kMsgNewUserCaption),
                                       platform::MessageText(kMsgNewUserPrompt), {});
  if (name.empty()) return;
  // Set first so that FillList, which finds the new user by its file, also selects it.
  current_user = name;
  WriteProfile(name);
  FillList();
}

void CUserProfileDlg::DeleteUser() {
  const std::string user = SelectedUser();
  if (user.empty()) return;
  if (platform::UserServices().MessageBox("ユーザーを削除します.よろしいですか？\n[" + user + "]", "",
                                          platform::kMbYesNo | platform::kMbIconQuestion) ==
      platform::kIdNo)
    return;
  std::error_code ec;
  // remove also returns false for a file that is already gone, so that case shows the message too.
  // The refill then makes the list match the folder either way.
  if (!std::filesystem::remove(ProfilePath(user), ec)) platform::ShowMessage(kMsgDeleteFailed);
  FillList();
}

// Renames the file, then the matching entry in users_ and in the box. The row keeps its place and
// selection even if the new name would sort elsewhere; the next FillList puts it in order.
bool CUserProfileDlg::RenameSelected(std::string_view new_name) {
  const std::string user = SelectedUser();
  if (user.empty() || new_name.empty() || new_name == user) return false;
  std::error_code ec;
  const std::filesystem::path target = ProfilePath(new_name);
  // An existing profile of the new name is never replaced.
  if (!IsAcceptableUserName(new_name) || std::filesystem::exists(target, ec)) {
    platform::ShowMessage(kMsgRenameFailed);
    return false;
  }
  std::filesystem::rename(ProfilePath(user), target, ec);
  if (ec) {
    platform::ShowMessage(kMsgRenameFailed);
    return false;
  }
  if (current_user == user) current_user = std::string(new_name);
  const int index = Selection(uc::kList);
  users_[index] = std::string(new_name);
  std::vector<std::string> items = Control(uc::kList).items;
  if (index < static_cast<int>(items.size())) items[index] = users_[index];
  SetItems(uc::kList, items);
  SetSelection(uc::kList, index);
  return true;
}

void CUserProfileDlg::CopyUser() { copied_user = SelectedUser(); }

// Copies the file under the first free "~n" name: with "User" and "User~1" listed, the copy is
// "User~2". copied_user is kept, so pasting again gives "User~3". It is forgotten when the source
// is no longer listed or all 127 numbers are taken.
void CUserProfileDlg::PasteUser() {
  if (copied_user.empty()) return;
  const auto listed = [this](const std::string& name) {
    return std::find(users_.begin(), users_.end(), name) != users_.end();
  };
  if (listed(copied_user)) {
    for (int n = 1; n <= kMaxPastedCopies; ++n) {
      const std::string name = copied_user + "~" + std::to_string(n);
      if (listed(name)) continue;
      std::error_code ec;
      // The copy fails rather than replace a file the list does not show.
      if (!std::filesystem::copy_file(ProfilePath(copied_user), ProfilePath(name),
                                      std::filesystem::copy_options::none, ec))
        platform::ErrorBeep();
      FillList();
      return;
    }
  }
  copied_user.clear();
}

void CUserProfileDlg::ToggleSort() {
  ascending_ = !ascending_;
  FillList();
}

void CUserProfileDlg::ListKey(int key, bool ctrl) {
  if (ctrl && (key == 'C' || key == 'c')) return CopyUser();
  if (ctrl && (key == 'V' || key == 'v')) return PasteUser();
  if (key == kUserListDeleteKey) return DeleteUser();
  // Goes through the command so that editing in the list is tried before the name is asked for.
  if (key == kUserListRenameKey) return OnCommand(uc::kRename);
}

void CUserProfileDlg::OnCommand(int id) {
  switch (id) {
    case uc::kLoad:
      return Load();
    case uc::kSave:
      return Save();
    case uc::kNew:
      return NewUser();
    case uc::kDelete:
      return DeleteUser();
    case uc::kRename: {
      const std::string user = SelectedUser();
      if (user.empty()) return;
      // True from the hook means the list has taken over the edit, so nothing is asked here.
      if (begin_label_edit && begin_label_edit(Selection(uc::kList))) return;
      // A list that cannot edit its labels: the new name is asked for.
      const std::string name =
          AskUserName(ui::StripMnemonic("名称変更(&R)"), "ユーザー名称：", user);
      if (!name.empty()) RenameSelected(name);
      return;
    }
    default:
      return;
  }
}

void CUserProfileDlg::OnOK() {
  const std::string user = SelectedUser();
  // With no row selected, the earlier current_user is kept and written again.
  if (!user.empty()) current_user = user;
  if (profile) {
    // After a load these writes follow the replacement of the store's tree, so the folder and user
    // name of this dialog are the last ones written.
    profile->WriteString(kGeneral, "UserProfilePath", folder.string());
    profile->WriteString(kGeneral, "UserProfileName", current_user);
    profile->WriteInt(kGeneral, "UserProfileListSort", ascending_ ? kSortAscending : kSortDescending);
  }
  ui::CCommandDialog::OnOK();
}

// --- USERPROFILE.

CUserProfile::CUserProfile() = default;
CUserProfile::~CUserProfile() = default;

int CUserProfile::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!dialog_) dialog_ = std::make_unique<CUserProfileDlg>();
  RequestOptionDialog();
  return 0;
}

int CUserProfile::ShowOptionDialog() {
  COrvaneApp* app = TheApp();
  if (!dialog_ || !app) return 0;
  // The profile and the save hook are set before Create, so they are in place when OnInitDialog
  // reads the stored folder and user name.
  dialog_->profile = &app->profile();
  dialog_->save_running = [app] {
    app->SaveSettings();
    if (TheUserProfileFrameHooks().save_layout) TheUserProfileFrameHooks().save_layout();
  };
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CUserProfile::OptionDialogClosed(int result) {
  COrvaneApp* app = TheApp();
  // Result 1 alone is not enough, as a plain OK gives it too; only a successful Load leaves kLoad
  // behind.
  if (result == 1 && dialog_ && app && dialog_->closing_action == user_profile_control::kLoad) {
    // The store now holds the loaded profile: the program takes it over.
    app->LoadAllSettings();
    UserProfileFrameHooks& hooks = TheUserProfileFrameHooks();
    if (hooks.load_layout) hooks.load_layout();
    // The loaded records name outside files: the host checks them again.
    CommandPopupMenu* popup = hooks.popup_menu ? hooks.popup_menu() : nullptr;
    app->option_command_count =
        ReregisterOptionCommands(app->option_commands, EnvironmentOptionCommandHost(), popup);
    if (hooks.rebuild_layout) hooks.rebuild_layout();
    app->host().RepaintMainFrame();
  }
  // Runs for every way of closing, so the command also ends after a cancel or a plain OK.
  End();
  return 0;
}

void RegisterUserProfileCommand() {
  RegisterCommandClass("USERPROFILE", [] { return std::make_unique<CUserProfile>(); });
}

}  // namespace app
