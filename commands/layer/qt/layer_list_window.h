// The on-screen layer list "レイヤ一覧" (template 30745): a tool bar, a
// grid of cells with a vertical scroll bar, each cell a header (layer
// number, current-layer, lock and visibility buttons, the name edit) over
// the picture of its layer alone. Pictures are cached per layer and drawn
// again only when the model says so. Also the picture widgets of the move
// dialog (359) and the layer-state dialog (410).
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <vector>

#include "commands/layer/layer_preview_window.h"

class QAction;
class QLineEdit;
namespace ui {
class Cp932LengthValidator;
}
class QScrollBar;
class QToolBar;

namespace commands::layer {

// A picture of `doc` through `transform` with the layer flags into an
// image of the transform's client size, in the drawing background colour
// (outlined in black), with the paper frame when asked. `finished` tells
// whether the pass ran to its end. A null image when none can be made.
QImage RenderLayerPicture(const document::COrvaneDoc& doc, const view::ViewTransform& transform,
                          const view::PictureLayerFlags& flags, bool paper_frame,
                          bool* finished = nullptr);

// A picture that asks for its transform and flags at every paint.
class LayerPictureWidget : public QWidget {
  Q_OBJECT

 public:
  using Source = std::function<bool(int width, int height, view::ViewTransform* transform,
                                    view::PictureLayerFlags* flags)>;
  LayerPictureWidget(const document::COrvaneDoc& doc, Source source, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const document::COrvaneDoc& doc_;
  Source source_;
};

class LayerListWindow;

class LayerCellWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMargin = 5, kHeader = 20, kButtonGap = 3, kButton = 16;
  LayerCellWidget(LayerListWindow& window, QWidget* parent);
  int layer() const { return layer_; }
  // Takes a layer (0 empty); the name edit follows.
  void SetLayer(int layer, bool force);
  void ShowNameEdit(bool on);
  QLineEdit* name_edit() const { return name_edit_; }
  // The header buttons and the picture, in the cell's own pixels.
  QRect VisibilityButton() const;
  QRect LockButton() const;
  QRect CurrentButton() const;
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceNameEdit();
  LayerListWindow& window_;
  int layer_ = 0;
  QLineEdit* name_edit_ = nullptr;
  ui::Cp932LengthValidator* name_limit_ = nullptr;
};

class LayerListWindow : public QDialog {
  Q_OBJECT

 public:
  // The tool bar's command ids in the order of its buttons.
  static constexpr std::array<int, 13> kToolCommands{32771, 32772, 32773, 32775, 32776,
                                                    32777, 32778, 33054, 33061, 33062,
                                                    33063, 33060, 1};
  explicit LayerListWindow(LayerPreviewSession& session, QWidget* parent = nullptr);
  ~LayerListWindow() override;

  LayerPreviewSession& session() { return session_; }
  QToolBar* tool_bar() const { return tool_bar_; }
  QScrollBar* scroll_bar() const { return scroll_bar_; }
  QAction* ToolAction(int command) const;
  const std::vector<LayerCellWidget*>& cells() const { return cells_; }
  // The cell that shows a layer, or null.
  LayerCellWidget* CellOf(int layer) const;

  // The picture of a layer at a size: from the cache while valid, else drawn
  // (and kept when the pass finished).
  QImage Picture(int layer, int width, int height);
  bool thumb_tracking() const { return thumb_tracking_; }

  // What the cells report.
  void HeaderClicked(int layer, int button);  // 0 visibility, 1 lock, 2 current
  void PictureClicked(int layer, Qt::KeyboardModifiers modifiers, bool double_click);
  void RightClicked();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ToolCommand(int command);
  void LayOut();
  void RebuildCells();
  void RefreshCells(bool force);
  void UpdateScrollRange();
  LayerGridMetrics Metrics() const;
  int GridTop() const;

  LayerPreviewSession& session_;
  QToolBar* tool_bar_ = nullptr;
  QScrollBar* scroll_bar_ = nullptr;
  QWidget* grid_ = nullptr;
  std::vector<LayerCellWidget*> cells_;
  std::array<QImage, 256> cache_;
  bool cache_usable_ = true;
  bool thumb_tracking_ = false;
  bool laying_out_ = false;
};

// Installs the window runner of LPREVIEW and the picture widgets of the
// move dialog and the layer-state dialog.
void InstallLayerListWindow();

}  // namespace commands::layer
