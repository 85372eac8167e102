// LPREVIEW (33043, "レイヤ(&L)/レイヤ一覧(&P)..."): the layer list window
// "レイヤ一覧" on the active drawing. The command builds a session (the
// list model, the window's settings and the transform the pictures start
// from) and hands it to the window runner the Qt layer installs; whatever
// way the window closes, the working layer table then goes back to the
// drawing and the settings are written. The session is the window's whole
// behaviour short of painting, so tests drive it without a window.
#pragma once

#include <functional>
#include <memory>

#include "command/command.h"
#include "commands/layer/layer_preview.h"
#include "ui/command_dialog.h"
#include "view/drawing_picture.h"
#include "view/view_transform.h"

namespace commands::layer {

inline constexpr int kLayerPreviewId = 33043;

// The transform pictures of a view's drawing start from: a copy of the
// view's own, or without one a plan over the drawing's extents.
view::ViewTransform PictureBaseOf(command::CommandView* view, const document::COrvaneDoc& doc);

// The transform a picture of width x height is drawn with: the base's
// window refitted to the picture, or with `fit_extents` the extents of the
// layers `flags` shows (the base's window when they have none).
view::ViewTransform LayerPictureTransform(const document::COrvaneDoc& doc,
                                          const view::ViewTransform& base,
                                          const view::PictureLayerFlags& flags, int width,
                                          int height, bool fit_extents);

class LayerPreviewSession {
 public:
  LayerPreviewSession(document::COrvaneDoc& doc, command::CommandView* view);

  document::COrvaneDoc& doc() { return doc_; }
  command::CommandView* view() const { return view_; }
  CLayerPreviewModel& model() { return model_; }
  LayerPreviewSettings& settings() { return settings_; }
  const view::ViewTransform& picture_base() const { return base_; }

  // The picture of one layer's cell: that layer alone, shown even when it
  // is hidden, with its working lock.
  view::PictureLayerFlags CellFlags(int layer) const;
  view::ViewTransform CellTransform(int layer, int width, int height) const;

  // A click in a cell picture (selection mode) or a double click there: the
  // selection click; when it names a target the move dialog runs, and on OK
  // the pictures, selection and listing are renewed. True when the drawing
  // changed.
  bool SelectionClick(int layer, bool shift, bool ctrl);

  // The tool bar's check buttons.
  void SetSelectionMode(bool on);
  bool selection_mode() const { return selection_mode_; }
  void SetListAll(bool on);
  // The options dialog (30816); true when the size class changed.
  bool RunOptions();

 private:
  document::COrvaneDoc& doc_;
  command::CommandView* view_;
  LayerPreviewSettings settings_;
  CLayerPreviewModel model_;
  view::ViewTransform base_;
  bool selection_mode_ = false;
};

// Runs the window over a session until it closes (the Qt layer installs
// one; without one the command opens nothing and writes nothing back).
using LayerPreviewWindowRunner = std::function<void(LayerPreviewSession&)>;
void SetLayerPreviewWindowRunner(LayerPreviewWindowRunner runner);

class CLayerPreview : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CLayerPreview"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
};

enum LayerPreviewOptionControl : int {
  kLayerPreviewOptionTemplate = 30816,
  kCellSizeBig = 1445,
  kCellSizeMedium = 1446,
  kCellSizeSmall = 1447,
};
const ui::DialogTemplate& LayerPreviewOptionTemplate();

// "レイヤ一覧オプション": the cell size class, read from its radios when
// the dialog closes.
class CLayerPreviewOptionDlg : public ui::CCommandDialog {
 public:
  explicit CLayerPreviewOptionDlg(int size_class);
  int size_class() const { return size_class_; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  int size_class_;
};

}  // namespace commands::layer
