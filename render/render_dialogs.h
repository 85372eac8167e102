// The small dialogs of the ray-trace window and the editors: the colour
// depth and palette of a saved picture, the choice of one of the open
// drawings, and the error log of a rendering.
#pragma once

#include <string>

#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace document {
class COrvaneDoc;
}
namespace fileio {
class DrawingDocuments;
}

namespace render {

enum RenderDialogId : int {
  kRenderErrorLogDialog = 513,
  kRenderColorDialog = 30860,
  kSelectDocumentDialog = 30914,
};

namespace render_color_control {
inline constexpr int k24Bit = 1021;
inline constexpr int k8Bit = 1022;
inline constexpr int kHalftone = 1023;
inline constexpr int kOctree = 1024;
}  // namespace render_color_control
inline constexpr int kSelectDocumentList = 1753;
inline constexpr int kErrorLogText = 1470;

const ui::DialogTemplate& RenderColorTemplate();
const ui::DialogTemplate& SelectDocumentTemplate();
const ui::DialogTemplate& RenderErrorLogTemplate();

// "カラー設定": 24 or 8 bits, and for 8 bits the halftone or octree palette.
// Closing (OK or Cancel) stores the selected choices into the members; a
// group with nothing selected leaves its member alone. Callers read them
// after OK only.
class CRenderColorDlg : public ui::CCommandDialog {
 public:
  CRenderColorDlg();
  int bit_count = 24;
  int palette = 0;  // 0 halftone, 1 octree

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void StoreChoices();
};

// "ドキュメントの選択": the titles of the open drawings, sorted; OK gives the
// drawing of the selected title (null when none is selected).
class CSelectDocumentDlg : public ui::CCommandDialog {
 public:
  explicit CSelectDocumentDlg(const fileio::DrawingDocuments& documents);
  document::COrvaneDoc* selected() const { return selected_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  const fileio::DrawingDocuments& documents_;
  std::vector<document::COrvaneDoc*> listed_;  // in the list's order
  document::COrvaneDoc* selected_ = nullptr;
};

// "レンダリングエラーログ": the log, read-only, with "続行(&C)" and "ｷｬﾝｾﾙ";
// without the continue flag a single "OK" acknowledges it.
class CRenderErrorLogDlg : public ui::CCommandDialog {
 public:
  CRenderErrorLogDlg();
  std::string log;
  int continue_flag = 0;

 protected:
  void OnInitDialog() override;
};

}  // namespace render
