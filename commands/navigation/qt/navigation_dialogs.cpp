/*
 * Supplies the Qt widgets that stand in for picture controls in the two grid dialogs and the
 * stored-view dialog. InstallNavigationDialogWidgets registers a factory under each dialog's
 * template id, and the factory picks a widget by control id. The widgets keep a reference to the
 * dialog model, take their state from it and hand user input back to it, so the model must outlive
 * them.
 */
#include "commands/navigation/qt/navigation_dialogs.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <memory>

#include "document/orvane_doc.h"
#include "ui/qt/dialog_widget.h"
#include "commands/navigation/grid_commands.h"
#include "view/input/view_host.h"
#include "view/navigation/stored_view_thumbnail.h"
#include "commands/navigation/view_store_command.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace {

// Red sits in the lowest byte: 0x000000FF gives QColor(255, 0, 0) and 0x00FF0000 gives blue.
QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The sixteen grid colours as swatches; the model keeps the selection.
class GridColorCombo : public QComboBox {
 public:
  GridColorCombo(ui::DialogModel& model, QWidget* parent) : QComboBox(parent), model_(model) {
    setIconSize(QSize(48, 14));
    // Items carry no data of their own. The position in kGridColors is the selection index
    // exchanged with the model, so the order here must match the model's list.
    for (std::uint32_t c : navigation::kGridColors) {
      QPixmap swatch(48, 14);
      swatch.fill(ToQColor(c));
      addItem(QIcon(swatch), QString());
    }
    // Set before the signal is connected, so showing the initial selection is not reported to the
    // model as a user choice.
    setCurrentIndex(model_.Selection(navigation::GridDialogBase::kColor));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
      // An index the model already holds is not sent back as a new choice.
      if (index != model_.Selection(navigation::GridDialogBase::kColor))
        model_.UserSelect(navigation::GridDialogBase::kColor, index);
    });
  }

 private:
  ui::DialogModel& model_;
};

// A slot button: its colour inset by two pixels, sunken while it is the
// selected slot.
class SlotButton : public QWidget {
 public:
  SlotButton(navigation::CViewStoreDlg& dialog, int id, QWidget* parent)
      : QWidget(parent), dialog_(dialog), id_(id) {
    setMinimumSize(24, 20);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    const bool current = dialog_.Checked(id_);
    // Used unchecked as an index into kStoredViewColors; the factory below creates this widget
    // just for ids inside the slot range.
    const int slot = id_ - navigation::CViewStoreDlg::kFirstSlotButton;
    p.fillRect(r, QColor(192, 192, 192));
    p.fillRect(r.adjusted(2, 2, -2, -2), ToQColor(navigation::kStoredViewColors[slot]));
    // Swapping the two edge colours turns the raised look into the sunken one: black at top and
    // left, white at bottom and right.
    const QColor light = current ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const QColor dark = current ? QColor(255, 255, 255) : QColor(0, 0, 0);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(127, 127, 127));
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    if (hasFocus()) {
      // XOR with white inverts the pixels beneath, so the focus ring adapts to the slot colour;
      // over pure red it comes out cyan.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.setPen(QPen(Qt::white, 2));
      p.drawRect(r.adjusted(3, 3, -4, -4));
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A press counts on release and only inside the button, so dragging off before letting go
    // cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      dialog_.PressButton(id_);
  }

 private:
  navigation::CViewStoreDlg& dialog_;
  int id_;
};

// The drawing rendered small once per size, the stored views' rectangles
// over it at every paint.
class StoredViewThumbnail : public QWidget {
 public:
  StoredViewThumbnail(navigation::CViewStoreDlg& dialog, QWidget* parent)
      : QWidget(parent), dialog_(dialog) {
    setMinimumSize(240, 180);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The dialog gets the current widget size before it is asked for the transform, which the
    // drawing and the rectangles then share.
    dialog_.SetThumbnailSize(width(), height());
    const ViewTransform thumb = dialog_.ThumbnailView();
    // A default QImage has size 0x0, so the first paint renders too. Later paints at the same size
    // reuse the image.
    if (drawing_.size() != size()) RenderDrawing(thumb);
    // QImage copies share pixels until one is written to, so painting the rectangles detaches this
    // copy and leaves the cached drawing without them.
    QImage shown = drawing_;
    {
      QPainterCanvas canvas(&shown);
      navigation::PaintThumbnailSlots(canvas, thumb, dialog_.views, dialog_.selected);
    }
    QPainter(this).drawImage(0, 0, shown);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    dialog_.ClickThumbnail(p.x(), p.y());
    // The repaint draws the rectangles again from the dialog's views and selection over the cached
    // drawing.
    update();
  }

 private:
  void RenderDrawing(const ViewTransform& thumb) {
    drawing_ = QImage(size(), QImage::Format_RGB32);
    ViewHost* host = TheViewHost();
    const ColorValue back = host ? host->ViewWindowSettings().BackColor : Rgb(255, 255, 255);
    drawing_.fill(ToQColor(back));
    // Without a host or a document the thumbnail stays a plain background, white if there is no
    // host.
    if (!host || !dialog_.document) return;
    QPainterCanvas canvas(&drawing_);
    std::unique_ptr<PrimitivePainter> painter =
        host->MakePainter(thumb, DrawingTables::FromDocument(*dialog_.document));
    painter->document = dialog_.document;
    navigation::PaintThumbnailDrawing(canvas, *painter, *dialog_.document, thumb, back);
  }

  navigation::CViewStoreDlg& dialog_;
  QImage drawing_;
};

QWidget* GridPicture(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id == navigation::GridDialogBase::kColor) return new GridColorCombo(model, parent);
  return nullptr;
}

}  // namespace

void InstallNavigationDialogWidgets() {
  ui::DialogWidget::SetPictureFactory(navigation::CGrid2DDlg::kTemplateId, GridPicture);
  ui::DialogWidget::SetPictureFactory(navigation::CGrid3DDlg::kTemplateId, GridPicture);
  ui::DialogWidget::SetPictureFactory(
      navigation::CViewStoreDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        // The cast relies on this factory being registered solely under CViewStoreDlg's template
        // id.
        auto& dialog = static_cast<navigation::CViewStoreDlg&>(model);
        if (control.id == navigation::CViewStoreDlg::kThumbnail)
          return new StoredViewThumbnail(dialog, parent);
        const int first = navigation::CViewStoreDlg::kFirstSlotButton;
        if (control.id >= first && control.id < first + navigation::kStoredViewSlots)
          return new SlotButton(dialog, control.id, parent);
        return nullptr;
      });
}

}  // namespace view
