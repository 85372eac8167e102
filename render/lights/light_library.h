// "ライトライブラリ" (30897): single lights kept as ".lig" files in the
// folders of the library. The window shows the two light pages and the
// preview over the library's record, the folder tree and the file list;
// "クリア(&C)" starts a default light, "保存(&S)..." saves the record under
// its name into the selected folder and "ライト設定(&L)..." hands the
// selected file's light to the dialog that opened the library.
//
// Opened three ways: mode 0 by LIGHTLIBRARY (33226) as the command's option
// dialog, mode 1 by the light property dialog (keys prefixed "Set"), mode 2
// by the light table (keys prefixed "Grid"). A change not yet saved is
// guarded by the question 48253 before it is dropped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "command/command.h"
#include "document/render_records.h"
#include "render/library/folder_tree.h"
#include "render/library/library_file_list.h"
#include "render/library/window_place.h"
#include "render/lights/light_pages.h"
#include "render/lights/light_preview.h"
#include "ui/command_dialog.h"

namespace render::lights {

inline constexpr int kLightLibraryDialog = 30897;
enum LightLibraryControl : int {
  kLightLibraryTabs = 1111,
  kLibraryClear = 1675,
  kLibrarySave = 1003,
  kLibraryApply = 1004,
  kLibraryPane = 30898,  // the folder tree and the file list
};

// The dialog that opened a library (modes 1 and 2).
class LightLibraryOwner {
 public:
  virtual ~LightLibraryOwner() = default;
  // One light's record text for the owner's chosen light.
  virtual void ApplyLibraryText(const std::string& text) = 0;
  // The library asks to close: the owner remembers what a pick needs and
  // destroys the library window.
  virtual void CloseLibrary() = 0;
};

class CLightLibraryDlg : public ui::CCommandDialog, public LightPageOwner, public library::FolderPane {
 public:
  CLightLibraryDlg();
  ~CLightLibraryDlg() override;
  static const ui::DialogTemplate& Template();

  int mode = 0;
  LightLibraryOwner* owner = nullptr;
  LightRecord record{};  // shown and edited by the pages
  LightRecord saved{};   // as last loaded, saved or confirmed
  int tab = 0;
  int pickA = 0, pickB = 0;
  bool PickPending() const { return pickA || pickB; }
  library::DialogWindowPlace window_place;
  library::LibraryFileList files{library::LibraryKind::kLight};
  // The item of the file list that is selected (-1: none).
  int selected_file = -1;
  // Set by the window side: let the tree select `folder` and the list
  // `file`; and what the preview and the list repaint with.
  std::function<void(const std::filesystem::path& folder, const std::string& file)> reset_and_select;
  std::function<void()> repaint_preview, refresh_files;

  CLightPage1& page1() { return *page1_; }
  CLightPage2& page2() { return *page2_; }
  LightPreview& preview() { return preview_; }
  // "Set" in mode 1, "Grid" in mode 2, none in mode 0.
  const char* KeyPrefix() const;

  // 1 nothing changed; 0 the user cancelled or the save failed (the action
  // waits); -1 saved or dropped.
  int ConfirmDiscard();
  void LoadSelectedFile();
  // Saves `light` into the selected folder; only a save of the dialog's own
  // record renews the saved copy.
  bool SaveRecord(const LightRecord& light);
  void ClearRecord();
  void ApplyToOwner();
  // A click of the user on file item `item` (-1: beside the items): asks
  // first when the record changed; false when the click is dropped.
  bool ClickFile(int item);
  // Pages refilled from the record and the preview redrawn.
  void ShowRecord();
  // The selection goes to the tree's folder and the list's file.
  void ResetAndSelect(const std::filesystem::path& folder, const std::string& file);

  // FolderPane
  void ShowFolder(const std::string& folder) override;
  void SelectFile(const std::string& file_name) override;

  // LightPageOwner
  LightRecord* EditedLight() override { return &record; }
  void UpdatePreview(bool repaint) override;
  void RequestPick(int angle) override;
  const char* SettingsSection() const override { return "LightLibrary"; }

  ui::DialogModel* TabPageModel(int tab_id, int index) override;
  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void CloseHandling();
  std::unique_ptr<CLightPage1> page1_;
  std::unique_ptr<CLightPage2> page2_;
  LightPreview preview_;
};

// LIGHTLIBRARY: the library as the command's window; a "図面" button picks
// a cone angle of three points into the library's light.
class CLightLibrary : public command::CCommand {
 public:
  static constexpr int kCommandId = 33226;
  CLightLibrary();
  ~CLightLibrary() override;
  const char* GetRuntimeClass() const override { return "CLightLibrary"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  CLightLibraryDlg& dialog() { return *dialog_; }

 private:
  std::unique_ptr<CLightLibraryDlg> dialog_;
};

}  // namespace render::lights
