// MATERIALTABLE (33223): all materials of the drawing as one grid. The
// command copies the drawing's materials 0 to 200 into a working copy; the
// modeless dialog "材質の一覧" (30859) shows it in the material grid beside
// a preview of the current material or picture, with "レイヤ同期(&L)" bound
// to the drawing's material-follows-layer switch; OK writes materials 0 to
// 200 and the switch back, Cancel drops both. A width or height button
// closes the dialog for two points whose distance goes into the cell as
// one undo step of the reopened dialog.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "command/command.h"
#include "document/render_records.h"
#include "render/library/library_host.h"
#include "render/library/table_editor_dialog.h"
#include "render/materials/material_grid.h"
#include "render/materials/material_library.h"
#include "render/preview/image_preview.h"

namespace document {
class COrvaneDoc;
}

namespace render::materials {

inline constexpr int kMaterialTableDialog = 30859;
enum MaterialTableControl : int {
  kMaterialTableGrid = 1601,
  kMaterialTablePreview = 1658,
  kMaterialTableLayerSync = 1671,
};

class CMaterialDlg : public library::CTableEditorDialog, public MaterialLibraryOwner {
 public:
  CMaterialDlg();
  ~CMaterialDlg() override;
  static const ui::DialogTemplate& Template();

  // The working copy (slots 0 to 200 from the drawing, the rest zero).
  MaterialRecord materials[kMaterialTableSlots]{};
  int maxIndex = 200;
  int layerSync = 0;
  // The wizard's values, kept over a measure.
  MaterialWizardData wizard;

  CMaterialGridWnd* grid() const { return static_cast<CMaterialGridWnd*>(record_grid()); }
  preview::ImagePreview& preview() { return preview_; }

  // The preview mode of the grid's page (and, on the all page, column):
  // the ball, the texture, the alpha or the bump picture.
  int PreviewModeFor(int page, int column) const;

  // RecordGridOwner
  void UpdatePreview(int row) override;

  // "ライブラリを表示(&L)..." (33229): the material library beside the
  // editor (mode 1), on the place it had when it closed for a pick.
  void ShowLibrary() override;
  CMaterialLibraryDlg* library() { return library_host_.library(); }
  library::LibraryHost<CMaterialLibraryDlg, MaterialRecord>& library_host() { return library_host_; }
  // A length pick asked in the library (texture, alpha, bump width and
  // height), carried out when the editor closes with OK.
  std::array<int, kMaterialPickFields> libraryPick{};
  int FirstLibraryPick() const;

  // MaterialLibraryOwner
  void ApplyLibraryText(const std::string& text) override { ApplyLibraryRow(text); }
  void CloseLibrary() override { CloseLibraryWindow(true); }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  bool LibraryKept() const override { return library_host_.open() || FirstLibraryPick() >= 0; }
  void CloseLibraryWindow(bool press_ok_for_pick) override;

 private:
  preview::ImagePreview preview_;
  library::LibraryHost<CMaterialLibraryDlg, MaterialRecord> library_host_;
};

class CMaterial : public command::CCommand {
 public:
  static constexpr int kCommandId = 33223;
  CMaterial();
  ~CMaterial() override;
  const char* GetRuntimeClass() const override { return "CMaterial"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  CMaterialDlg& dialog() { return *dialog_; }

 private:
  std::unique_ptr<CMaterialDlg> dialog_;
  document::COrvaneDoc* doc_ = nullptr;
};

}  // namespace render::materials
