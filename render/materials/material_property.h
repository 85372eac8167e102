// MATERIALPROPERTY (33222): the material of selected objects. The modeless
// dialog "材質のプロパティ" (479) edits a copy of the drawing's whole material
// table on five pages beside an icon list of materials 0-200, opened on the
// material of the first selected object. OK writes the table back and gives
// the selection the current material in one undo step: byte 7 of every
// record of the selected objects whose type takes a material, member records
// too. A picture page's "図面" closes the dialog for two points whose
// distance goes into the width or height, and the dialog opens again on the
// same tab.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "command/command.h"
#include "document/render_records.h"
#include "render/library/library_host.h"
#include "render/library/record_lists.h"
#include "render/library/window_place.h"
#include "render/materials/material_library.h"
#include "render/materials/material_pages.h"
#include "render/preview/image_preview.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace render::materials {

inline constexpr int kMaterialPropertyDialog = 479;
enum MaterialPropertyControl : int {
  kMaterialTabs = 1111,
  kMaterialList = 1669,
  kMaterialLibraryButton = 1676,
  kMaterialImportButton = 1734,
};
inline constexpr int kMaterialTabCount = 5;

// Record types whose byte 7 is a material (the others keep theirs).
bool TakesMaterial(int type);

class CMaterialPropertyDlg : public ui::CCommandDialog, public MaterialPageOwner, public MaterialLibraryOwner {
 public:
  CMaterialPropertyDlg();
  ~CMaterialPropertyDlg() override;
  static const ui::DialogTemplate& Template();

  MaterialRecord materials[kMaterialTableSlots]{};
  int currentMaterial = 0;
  // The "図面" requests of the current material (PickIndex order).
  std::array<int, kMaterialPickFields> pick{};
  int FirstPick() const;
  // A length pick started in the library window (PickIndex order), and
  // what the library reopens with after it.
  std::array<int, kMaterialPickFields> libraryPick{};
  int FirstLibraryPick() const;
  bool PickPending() const { return FirstPick() >= 0 || FirstLibraryPick() >= 0; }
  // The field the measured length goes into: the library's material for
  // a library pick, else the current material's.
  double* PickedLength();

  CMaterialColorPage& color_page() { return *color_; }
  CMaterialTransparencyPage& transparency_page() { return *transparency_; }
  CMaterialPicturePage& picture_page(PictureKind kind) { return *pictures_[static_cast<int>(kind)]; }
  CMaterialPage& page(int tab);
  library::MaterialListModel& list() { return list_; }
  preview::ImagePreview& preview() { return preview_; }
  int current_tab() const { return current_tab_; }
  void ChooseItem(int item);
  int selected_item() const { return selected_item_; }
  // Every page's services at once (the Qt side and tests).
  void SetServices(const MaterialPageServices& services);

  std::function<void()> repaint_preview;
  std::function<void(int item)> show_item, redraw_item;
  // "x", "y", "cx", "cy" of "MaterialProperty": the window opens at the
  // cursor with the saved size.
  library::DialogWindowPlace window_place;

  ui::DialogModel* TabPageModel(int tab_id, int index) override;
  void DestroyWindow() override;

  // "ﾗｲﾌﾞﾗﾘ(&B)..." (1676): the material library beside the dialog (mode 1).
  void OpenLibrary();
  CMaterialLibraryDlg* library() { return library_host_.library(); }
  library::LibraryHost<CMaterialLibraryDlg, MaterialRecord>& library_host() { return library_host_; }
  // MaterialLibraryOwner: the library's material onto the chosen list
  // item, and the library's closing (carrying a pending pick over).
  void ApplyLibraryText(const std::string& text) override;
  void CloseLibrary() override;

  // MaterialPageOwner
  MaterialRecord* EditedMaterial() override;
  bool Numbered() const override { return true; }
  int CurrentNumber() const override { return currentMaterial; }
  void SetCurrentNumber(int number) override { currentMaterial = number; }
  void UpdatePreview(bool repaint) override;
  void RequestPick(int index) override;
  const char* SettingsSection() const override { return "MaterialProperty"; }
  void MaterialLabelChanged() override;
  void MaterialIconStale() override;
  void ShowCurrentInList() override;
  void EnablePreview(bool enabled) override { preview_.enabled = enabled; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void ShowTab();
  // "ｲﾝﾎﾟｰﾄ(&I)...": the import dialog on a copy of the table; OK takes it.
  void ImportMaterials();
  void CloseLibraryWindow(bool press_ok_for_pick);
  library::LibraryHost<CMaterialLibraryDlg, MaterialRecord> library_host_;
  std::unique_ptr<CMaterialColorPage> color_;
  std::unique_ptr<CMaterialTransparencyPage> transparency_;
  std::unique_ptr<CMaterialPicturePage> pictures_[3];
  library::MaterialListModel list_;
  preview::ImagePreview preview_;
  int current_tab_ = 0;
  int selected_item_ = 0;
};

class CMaterialProperty : public command::CCommand {
 public:
  static constexpr int kCommandId = 33222;
  static constexpr int kMessageUndoLost = 51300;

  CMaterialProperty();
  ~CMaterialProperty() override;
  const char* GetRuntimeClass() const override { return "CMaterialProperty"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  CMaterialPropertyDlg& dialog() { return *dialog_; }
  void FindSelectionMaterial(const document::COrvaneDoc& doc);
  void AssignMaterialToSelection();

 private:
  void TakeTable();
  void AfterDialog();
  std::unique_ptr<CMaterialPropertyDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
};

}  // namespace render::materials
