// The tool dispatch hooked into the image views: turns the view's mouse
// events into the dispatch's calls and gives it the paint engines, the
// view's trackers and the application's colours, beeps and messages.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QtCore/QPointer>

#include "imageeditor/paint/qt/stroke_driver.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/tools/tool_dispatch.h"
#include "imageeditor/view/qt/image_view.h"

class QWidget;

namespace imageeditor {

class QtToolDispatch : public ImageToolDispatch {
 public:
  // `dialog_parent` owns the text tool's dialog.
  QtToolDispatch(QrxAppState& app, QWidget* dialog_parent);
  ~QtToolDispatch() override;

  ToolDispatch& dispatch() { return dispatch_; }
  // After a stroke, fill, text, line or shape (the histogram's recount).
  std::function<void()> recount_histogram;
  // After a colour pick (the colour bar's swatches).
  std::function<void()> colours_changed;
  // The colour bar's "colour under the cursor" (shown false: cleared).
  std::function<void(bool shown, RgbColour colour, int palette_index)> colour_under_cursor;
  // The status bar's position and image panes for the pointer over a
  // document's image (none: cleared).
  std::function<void(const CQRXDoc* doc, ViewPoint image_point)> pointer_panes;

  // The palette's double-click (numeric range selection) on a view.
  bool SelectRange(CQRXView& view);

  bool OnImageLButtonDown(CQRXView& view, Qt::KeyboardModifiers keys, ViewPoint client) override;
  bool OnImageMouseMove(CQRXView& view, Qt::KeyboardModifiers keys, ViewPoint client) override;
  bool OnImageRButtonDown(CQRXView& view, Qt::KeyboardModifiers keys, ViewPoint client) override;
  bool OnImageDoubleClick(CQRXView& view, Qt::MouseButton button, Qt::KeyboardModifiers keys,
                          ViewPoint client) override;

  // The adapter of a view (made on first use, remade when the view it
  // served has gone).
  class ViewAdapter;
  ViewAdapter& AdapterFor(CQRXView& view);
  ViewAdapter* FindAdapter(const void* view);

 private:
  class App;
  class Engines;
  bool Press(CQRXView& view, ToolButton button, Qt::KeyboardModifiers keys, ViewPoint client);

  QrxAppState* app_;
  QWidget* dialog_parent_;
  paint::PaintStrokeDriver driver_;
  std::unique_ptr<App> tool_app_;
  std::unique_ptr<Engines> engines_;
  ToolDispatch dispatch_;
  std::map<const void*, std::unique_ptr<ViewAdapter>> adapters_;
};

}  // namespace imageeditor
