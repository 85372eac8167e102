// "材質ライブラリ" (498): single materials kept as ".mat" files in the
// folders of the library. The window shows the five material pages and the
// picture preview over the library's record, the folder tree and the file
// list; "クリア(&C)" starts a default material, "保存(&S)..." saves the
// record under its name into the selected folder and "材質設定(&M)..." hands
// the selected file's material to the dialog that opened the library.
//
// Opened two ways: mode 0 by MATERIALLIBRARY (33227) as the command's option
// dialog, mode 1 by the material property dialog or the material table
// (keys prefixed "Set"). A change not yet saved is guarded by the question
// 48453 before it is dropped.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "command/command.h"
#include "document/render_records.h"
#include "render/library/folder_tree.h"
#include "render/library/library_file_list.h"
#include "render/library/window_place.h"
#include "render/materials/material_pages.h"
#include "render/preview/image_preview.h"
#include "ui/command_dialog.h"

namespace render::materials {

inline constexpr int kMaterialLibraryDialog = 498;
enum MaterialLibraryControl : int {
  kMaterialLibraryTabs = 1111,
  kMatLibraryClear = 1675,
  kMatLibrarySave = 1003,
  kMatLibraryApply = 1004,
  kMatLibraryPane = 30898,  // the folder tree and the file list
};
inline constexpr int kMaterialLibraryTabCount = 5;

// The dialog that opened a material library (mode 1).
class MaterialLibraryOwner {
 public:
  virtual ~MaterialLibraryOwner() = default;
  // One material's record text for the owner's chosen material.
  virtual void ApplyLibraryText(const std::string& text) = 0;
  // The library asks to close: the owner remembers what a pick needs and
  // destroys the library window.
  virtual void CloseLibrary() = 0;
};

// The field a library length pick fills: always the tile width or height
// of the picture block, whatever its mapping (index in PickIndex order).
double* LibraryPickedField(MaterialRecord& material, int index);

class CMaterialLibraryDlg : public ui::CCommandDialog, public MaterialPageOwner, public library::FolderPane {
 public:
  CMaterialLibraryDlg();
  ~CMaterialLibraryDlg() override;
  static const ui::DialogTemplate& Template();

  int mode = 0;
  MaterialLibraryOwner* owner = nullptr;
  MaterialRecord record{};  // shown and edited by the pages
  MaterialRecord saved{};   // as last loaded, saved or confirmed
  int tab = 0;
  // The "図面" requests (PickIndex order); cleared when the window opens.
  std::array<int, kMaterialPickFields> pick{};
  int FirstPick() const;
  bool PickPending() const { return FirstPick() >= 0; }
  library::DialogWindowPlace window_place;
  library::LibraryFileList files{library::LibraryKind::kMaterial};
  int selected_file = -1;
  std::function<void(const std::filesystem::path& folder, const std::string& file)> reset_and_select;
  std::function<void()> repaint_preview, refresh_files;

  CMaterialPage& page(int index);
  preview::ImagePreview& preview() { return preview_; }
  // Every page's services at once (the Qt side and tests).
  void SetServices(const MaterialPageServices& services);
  // "Set" in mode 1, none in mode 0.
  const char* KeyPrefix() const { return mode == 1 ? "Set" : ""; }

  // 1 nothing changed; 0 the user cancelled or the save failed (the action
  // waits); -1 saved or dropped.
  int ConfirmDiscard();
  void LoadSelectedFile();
  // Saves `material` into the selected folder; only a save of the dialog's
  // own record renews the saved copy.
  bool SaveRecord(const MaterialRecord& material);
  void ClearRecord();
  void ApplyToOwner();
  bool ClickFile(int item);
  void ShowRecord();
  void ResetAndSelect(const std::filesystem::path& folder, const std::string& file);

  // FolderPane
  void ShowFolder(const std::string& folder) override;
  void SelectFile(const std::string& file_name) override;

  // MaterialPageOwner
  MaterialRecord* EditedMaterial() override { return &record; }
  void UpdatePreview(bool repaint) override;
  void RequestPick(int index) override;
  const char* SettingsSection() const override { return "MaterialLibrary"; }
  void EnablePreview(bool enabled) override { preview_.enabled = enabled; }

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
  // The preview's mode for the shown tab; true when it changed.
  bool SetPreviewMode();
  std::unique_ptr<CMaterialColorPage> color_;
  std::unique_ptr<CMaterialTransparencyPage> transparency_;
  std::unique_ptr<CMaterialPicturePage> pictures_[3];
  preview::ImagePreview preview_;
};

// MATERIALLIBRARY: the library as the command's window; a "図面" button
// picks a length of two points into the library's material.
class CMaterialLibrary : public command::CCommand {
 public:
  static constexpr int kCommandId = 33227;
  CMaterialLibrary();
  ~CMaterialLibrary() override;
  const char* GetRuntimeClass() const override { return "CMaterialLibrary"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  CMaterialLibraryDlg& dialog() { return *dialog_; }

 private:
  std::unique_ptr<CMaterialLibraryDlg> dialog_;
};

}  // namespace render::materials
