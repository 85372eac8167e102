// The layer information dialog "レイヤ情報" (template 313) opened by a
// double click in a layer list cell: one layer's picture, zoomable by a
// drag, with its number, name and flag buttons, stepping through the listed
// layers, and its property sheet "レイヤ番号%dのプロパティ". Every change
// goes to the layer list's working table. The window's behaviour short of
// painting, so tests drive it without a window.
#pragma once

#include <string>

#include "commands/layer/layer_info.h"
#include "commands/layer/layer_preview_window.h"

namespace commands::layer {

enum LayerInfoControl : int {
  kLayerInfoTemplate = 313,
  kLayerInfoNumber = 1452,
  kLayerInfoPrevious = 1313,
  kLayerInfoNext = 1314,
  kLayerInfoName = 1214,
  kLayerInfoShowAll = 1312,
  kLayerInfoProperties = 1135,
};

class CLayerInfoModel {
 public:
  CLayerInfoModel(LayerPreviewSession& session, int layer);

  LayerPreviewSession& session() { return session_; }
  int layer() const { return layer_; }
  // "レイヤ番号:%d" and the working name (UTF-8).
  std::string NumberText() const;
  std::string Name() const;
  // The property sheet's caption "レイヤ番号%dのプロパティ".
  std::string PropertiesCaption() const;

  // The name edit's text into the working table (29 bytes, whole
  // characters); done before each step and when the dialog closes.
  void StoreName(const std::string& utf8);
  // To the previous or next listed layer, the name stored first; false
  // (nothing changes) when there is none.
  bool Step(bool forward, const std::string& name_utf8);

  // The flag buttons; the lock drops the layer list's picture of the layer.
  void ToggleHidden();
  void ToggleLock();
  void MakeCurrent();

  bool show_all = false;
  // The layers the picture shows: this one alone (even when hidden), or
  // with show-all every layer, the others unlocked.
  view::PictureLayerFlags Flags() const;
  // The picture's transform for a client of width x height: the zoom
  // window when zoomed, else fitted as the layer list's cells are. It is
  // kept as the last window a drag zooms from.
  view::ViewTransform Transform(int width, int height);

  // A left drag in the picture from press to release (pixels of a client of
  // width x height): under 5 pixels both ways recentres the last window on
  // the pressed point, else zooms to the dragged rectangle.
  void Drag(int press_x, int press_y, int release_x, int release_y, int width, int height);
  // The right button: back to the normal fit.
  void ResetZoom() { zoomed_ = false; }
  bool zoomed() const { return zoomed_; }

 private:
  LayerPreviewSession& session_;
  int layer_;
  bool zoomed_ = false;
  WorldWindow zoom_{};
  view::ViewTransform last_;
};

}  // namespace commands::layer
