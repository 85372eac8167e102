// The layer information dialog "レイヤ情報" on screen: the top row (number,
// "<", ">", the name edit, the flag buttons), the zoomable picture, the
// bottom row ("すべて表示(&A)", "プロパティ(&P)", OK); and the read-only
// property sheet of one layer with its four counting pages.
#pragma once

#include <QtWidgets/QDialog>

#include "commands/layer/layer_info_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
namespace ui {
class Cp932LengthValidator;
}

namespace commands::layer {

class LayerInfoPicture;

class LayerInfoWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMargin = 8, kButton = 16, kButtonGap = 3;
  // `list` is the layer list window's rectangle it opens over.
  LayerInfoWindow(CLayerInfoModel& model, const QRect& list, QWidget* parent = nullptr);
  ~LayerInfoWindow() override;

  CLayerInfoModel& model() { return model_; }
  QLineEdit* name_edit() const { return name_edit_; }
  LayerInfoPicture* picture() const { return picture_; }
  // The flag buttons in the window's pixels: 0 visibility, 1 lock, 2 current.
  QRect FlagButton(int which) const;
  void Step(bool forward);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void LayOut();
  void ShowLayer();
  CLayerInfoModel& model_;
  QLabel* number_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  ui::Cp932LengthValidator* name_limit_ = nullptr;
  LayerInfoPicture* picture_ = nullptr;
  QCheckBox* show_all_ = nullptr;
  QWidget* previous_ = nullptr;
  QWidget* next_ = nullptr;
  QWidget* properties_ = nullptr;
  QWidget* ok_ = nullptr;
};

class LayerInfoPicture : public QWidget {
  Q_OBJECT

 public:
  LayerInfoPicture(CLayerInfoModel& model, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CLayerInfoModel& model_;
  bool dragging_ = false;
  QPoint press_, current_;
};

// "レイヤ番号%dのプロパティ": pages "オブジェクト", "線種", "線幅", "カラー".
class LayerPropertySheet : public QDialog {
  Q_OBJECT

 public:
  LayerPropertySheet(const document::COrvaneDoc& doc, int layer, const QString& caption,
                     QWidget* parent = nullptr);
  QTabWidget* tabs() const { return tabs_; }
  QListWidget* Page(int index) const;

 private:
  QTabWidget* tabs_ = nullptr;
};

}  // namespace commands::layer
