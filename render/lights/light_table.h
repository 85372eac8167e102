// LIGHTTABLE (33225): all lights of the drawing as one grid. The command
// copies the drawing's lights 0 to 200 into a working copy; the modeless
// dialog "ライトの一覧" (30858) shows it in the light grid beside a light
// preview; OK writes lights 0 to 200 back with the light symbols redrawn
// for their new kinds, Cancel drops the copy. A position button closes the
// dialog for one or two points in the drawing, which go into the row as one
// undo step of the reopened dialog.
#pragma once

#include <memory>

#include "command/command.h"
#include "document/render_records.h"
#include "render/library/library_host.h"
#include "render/library/table_editor_dialog.h"
#include "render/lights/light_grid.h"
#include "render/lights/light_library.h"
#include "render/lights/light_preview.h"

namespace document {
class COrvaneDoc;
}

namespace render::lights {

inline constexpr int kLightTableDialog = 30858;
enum LightTableControl : int {
  kLightTableGrid = 1601,
  kLightTablePreview = 1658,
  kLightTableLine = 1669,
};
using library::kShowLibraryCommand;

class CLightDlg : public library::CTableEditorDialog, public LightLibraryOwner {
 public:
  CLightDlg();
  ~CLightDlg() override;
  static const ui::DialogTemplate& Template();

  // The working copy (records 0 to 200 from the drawing, the rest zero).
  LightRecord lights[kLightTableSlots]{};
  int mode = 0x11;
  int rowCount = CLightGridWnd::kRowCount;

  CLightGridWnd* grid() const { return static_cast<CLightGridWnd*>(record_grid()); }
  LightPreview& preview() { return preview_; }

  // RecordGridOwner
  void UpdatePreview(int row) override;
  void DestroyWindow() override;

  // "ライブラリを表示(&L)..." (33229): the light library beside the editor
  // (mode 2), on the place it had when it closed for a pick.
  void ShowLibrary() override;
  CLightLibraryDlg* library() { return library_host_.library(); }
  library::LibraryHost<CLightLibraryDlg, LightRecord>& library_host() { return library_host_; }
  // A cone-angle pick asked in the library, carried out when the editor
  // closes with OK.
  int libraryPickA = 0, libraryPickB = 0;
  bool LibraryPickPending() const { return libraryPickA || libraryPickB; }

  // LightLibraryOwner
  void ApplyLibraryText(const std::string& text) override { ApplyLibraryRow(text); }
  void CloseLibrary() override { CloseLibraryWindow(true); }

 protected:
  void OnInitDialog() override;
  bool LibraryKept() const override { return library_host_.open() || LibraryPickPending(); }
  void CloseLibraryWindow(bool press_ok_for_pick) override;

 private:
  LightPreview preview_;
  library::LibraryHost<CLightLibraryDlg, LightRecord> library_host_;
};

class CLight : public command::CCommand {
 public:
  static constexpr int kCommandId = 33225;
  CLight();
  ~CLight() override;
  const char* GetRuntimeClass() const override { return "CLight"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  CLightDlg& dialog() { return *dialog_; }

 private:
  std::unique_ptr<CLightDlg> dialog_;
  document::COrvaneDoc* doc_ = nullptr;
  // The points the pick asks: 1 for a point light picked from page 2.
  int picked_points_ = 0;
};

}  // namespace render::lights
