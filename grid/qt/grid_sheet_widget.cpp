/*
 * Hosts a CGridSheet in a Qt widget. Paint, resize, scroll-bar and status-bar events go to the
 * sheet, which in turn works the widget through the window, scroll-bar and status-bar interfaces
 * it gets in SetSheet. The four scroll bars are addressed by the ids 0x1000 to 0x4000.
 * updating_bars_ marks changes that come from the sheet, so that they are not taken for scrolling
 * by the user. The widget does not delete the sheet, which must stay alive while it is set.
 */
#include "grid/qt/grid_sheet_widget.h"

#include <functional>
#include <utility>

#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>

#include "ui/qt/qt_canvas.h"

namespace grid {
namespace {

ui::Rgb ToRgb(const QColor& color) { return ui::MakeRgb(color.red(), color.green(), color.blue()); }

// Turns 0x1000 into 0 and 0x4000 into 3. An id below 0x1000 gives -1, for which scroll_bar returns
// null.
int IndexOfBar(int id) { return (id >> 12) - 1; }

}  // namespace

// Copies the colours and sizes of this moment; a later change of palette or style needs a new
// call. QPalette has no role for an active border, so the button colour serves, and one style
// metric gives the thickness of both kinds of bar.
GridSystemLook LookOfWidget(const QWidget& widget) {
  const QPalette& palette = widget.palette();
  GridSystemLook look;
  look.button_face = ToRgb(palette.color(QPalette::Button));
  look.window = ToRgb(palette.color(QPalette::Base));
  look.gray_text = ToRgb(palette.color(QPalette::Disabled, QPalette::Text));
  look.active_border = ToRgb(palette.color(QPalette::Button));
  look.button_highlight = ToRgb(palette.color(QPalette::Light));
  look.button_shadow = ToRgb(palette.color(QPalette::Dark));
  const int extent = widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &widget);
  look.vertical_bar_width = extent;
  look.horizontal_bar_height = extent;
  return look;
}

// A status bar of three parts whose right edges the table lays out; each
// part draws its own text in a sunken frame, and a press reports its x to
// the table (part 1 flips the editing mode, part 2 switches panes).
class PartStatusBar : public QStatusBar {
 public:
  PartStatusBar(QWidget* parent, std::function<void(int, bool)> on_click)
      : QStatusBar(parent), on_click_(std::move(on_click)) {}

  void SetEdges(const std::array<int, 3>& edges) {
    edges_ = edges;
    update();
  }
  // The part is not checked here; StatusBarPort::SetText lets only 0 to 2 through.
  void SetPartText(int part, const QString& text) {
    texts_[static_cast<std::size_t>(part)] = text;
    update();
  }
  const QString& part_text(int part) const { return texts_[static_cast<std::size_t>(part)]; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QPalette& colours = palette();
    int left = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      // An edge left of the one before is pulled up to it, so no width turns negative: edges 100,
      // 80, 200 give 0-100, an empty part and 100-200.
      const int right = edges_[i] > left ? edges_[i] : left;
      const QRect part(left, 2, right - left, height() - 2);
      // A part this narrow has no room for text between its frame lines.
      if (part.width() > 2) {
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(part.topLeft(), part.topRight());
        painter.drawLine(part.topLeft(), part.bottomLeft());
        painter.setPen(colours.color(QPalette::Light));
        painter.drawLine(part.bottomLeft(), part.bottomRight());
        painter.drawLine(part.topRight(), part.bottomRight());
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(part.adjusted(3, 1, -2, -1), Qt::AlignVCenter | Qt::AlignLeft,
                         texts_[i]);
      }
      left = right;
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
      on_click_(event->position().toPoint().x(), event->button() == Qt::LeftButton);
    QStatusBar::mousePressEvent(event);
  }

 private:
  std::function<void(int, bool)> on_click_;
  std::array<int, 3> edges_{};
  std::array<QString, 3> texts_;
};

// The window's status bar as the sheet sees it.
class GridSheetWidget::StatusBarPort : public GridStatusBar {
 public:
  explicit StatusBarPort(GridSheetWidget* owner) : owner_(owner) {}
  // When the bar exists already, this only sets the size grip and shows it again. The click
  // handler asks the owner for its sheet on every press, so it follows a later SetSheet.
  bool Create(bool size_grip) override {
    if (!bar_) {
      bar_ = new PartStatusBar(owner_, [this](int x, bool left) {
        if (CGridSheet* sheet = owner_->sheet()) sheet->OnStatusBarClick(x, left);
      });
    }
    bar_->setSizeGripEnabled(size_grip);
    // Qt does not show a child by itself when it is created after its parent became visible.
    bar_->show();
    return true;
  }
  // May be called without a bar. Edges and texts go with the bar, so they must be set again after
  // the next Create; until then the other setters do nothing.
  bool Destroy() override {
    delete bar_;
    bar_ = nullptr;
    return true;
  }
  bool Exists() const override { return bar_ != nullptr; }
  // The preferred height, not the present one, so it can be asked before the bar has been placed.
  int Height() const override { return bar_ ? bar_->sizeHint().height() : 0; }
  void Place(const ui::Rect& rect) override {
    if (bar_) bar_->setGeometry(rect.left, rect.top, rect.width(), rect.height());
  }
  void SetParts(const std::array<int, 3>& right_edges) override {
    if (bar_) bar_->SetEdges(right_edges);
  }
  void SetText(int part, const std::string& utf8) override {
    if (part < 0 || part > 2 || !bar_) return;
    bar_->SetPartText(part, QString::fromStdString(utf8));
  }
  PartStatusBar* bar() const { return bar_; }

 private:
  GridSheetWidget* owner_;
  PartStatusBar* bar_ = nullptr;
};

GridSheetWidget::GridSheetWidget(QWidget* parent)
    : QWidget(parent), status_(std::make_unique<StatusBarPort>(this)) {
  setFocusPolicy(Qt::StrongFocus);
  for (int i = 0; i < 4; ++i) {
    // Bars 0 and 1 are vertical with ids 0x1000 and 0x2000; bars 2 and 3 are horizontal with
    // 0x3000 and 0x4000.
    const int id = (i + 1) << 12;
    bars_[static_cast<std::size_t>(i)] =
        new QScrollBar(i < 2 ? Qt::Vertical : Qt::Horizontal, this);
    // actionTriggered reports actions on the slider and is not emitted by a plain setValue.
    connect(bars_[static_cast<std::size_t>(i)], &QScrollBar::actionTriggered, this,
            [this, id](int action) { OnScroll(id, action); });
  }
}

// Defined here because the unique_ptr can only delete StatusBarPort where its full definition is
// known.
GridSheetWidget::~GridSheetWidget() = default;

void GridSheetWidget::SetSheet(CGridSheet* sheet) {
  sheet_ = sheet;
  // Without a sheet the widget stays usable: painting, scrolling and resizing then skip their
  // sheet calls.
  if (!sheet_) return;
  // The sheet gets its window, bars and status bar before Layout, so a layout that places them
  // finds them there.
  sheet_->SetWindow(this);
  sheet_->SetScrollBars(this);
  sheet_->SetStatusBarObject(status_.get());
  sheet_->Layout(ClientRect());
  // The first layout lets the table call its owner.
  sheet_->SetOwnerCallsSuspended(false);
  update();
}

QScrollBar* GridSheetWidget::scroll_bar(int id) const {
  const int index = IndexOfBar(id);
  return index >= 0 && index < 4 ? bars_[static_cast<std::size_t>(index)] : nullptr;
}

QStatusBar* GridSheetWidget::status_bar() const { return status_->bar(); }

GridStatusBar* GridSheetWidget::status_port() const { return status_.get(); }

void GridSheetWidget::Invalidate(const ui::Rect& rect) {
  update(QRect(rect.left, rect.top, rect.width(), rect.height()));
}

// Deliberately empty in effect: what Invalidate asked for is painted from the event loop, where Qt
// merges pending updates.
void GridSheetWidget::UpdateNow() {}

ui::Rect GridSheetWidget::ClientRect() const { return {0, 0, width(), height()}; }

int GridSheetWidget::WindowTextWidth(std::string_view utf8) {
  // The length is passed along because a string_view need not end in a zero byte.
  return QFontMetrics(font()).horizontalAdvance(
      QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

void GridSheetWidget::SetRange(int id, int min, int max) {
  if (QScrollBar* bar = scroll_bar(id)) {
    // A narrower range can make Qt move the value as well; the flag keeps OnScroll from passing
    // such a change back to the sheet.
    updating_bars_ = true;
    bar->setRange(min, max);
    updating_bars_ = false;
  }
}

void GridSheetWidget::SetPos(int id, int pos) {
  if (QScrollBar* bar = scroll_bar(id)) {
    updating_bars_ = true;
    bar->setValue(pos);
    updating_bars_ = false;
  }
}

void GridSheetWidget::Place(int id, const ui::Rect& rect) {
  if (QScrollBar* bar = scroll_bar(id)) {
    bar->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    // A table may place bars before the widget shows it.
    const bool wanted = !sheet_ || (id < kLeftBar ? sheet_->vertical_bars_shown()
                                                  : sheet_->horizontal_bars_shown());
    bar->setVisible(!rect.IsEmpty() && wanted);
  }
}

void GridSheetWidget::Show(int id, bool shown) {
  if (QScrollBar* bar = scroll_bar(id)) bar->setVisible(shown);
}

void GridSheetWidget::OnScroll(int id, int action) {
  if (!sheet_ || updating_bars_) return;
  switch (action) {
    // The first argument gives the direction: 0 and 1 for a line back and forward, 2 and 3 for a
    // page.
    case QAbstractSlider::SliderSingleStepSub: sheet_->ScrollLine(0, id); break;
    case QAbstractSlider::SliderSingleStepAdd: sheet_->ScrollLine(1, id); break;
    case QAbstractSlider::SliderPageStepSub: sheet_->ScrollPage(2, id); break;
    case QAbstractSlider::SliderPageStepAdd: sheet_->ScrollPage(3, id); break;
    // While this signal is sent, sliderPosition() already has the new place but value() still has
    // the old one.
    case QAbstractSlider::SliderMove: sheet_->ScrollTo(scroll_bar(id)->sliderPosition(), id); break;
    // The remaining actions, such as jumping to either end of the bar, do not reach the sheet.
    default: return;
  }
}

void GridSheetWidget::paintEvent(QPaintEvent* event) {
  if (!sheet_) return;
  QPainter painter(this);
  ui::QtCanvas canvas(painter);
  // Done before Paint, so a width it changes already holds for this paint.
  sheet_->AutoSizeRecordColumn(canvas);
  const QRect r = event->rect();
  // QRect's right() and bottom() name the last pixel inside, while ui::Rect ends one past it: ten
  // pixels from 0 have right() 9 and become 0 to 10.
  const ui::Rect paint_rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  sheet_->Paint(canvas, &paint_rect);
}

void GridSheetWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!sheet_) return;
  // The sheet is laid out for the new client size first, and its status bar after that.
  sheet_->Layout(ClientRect());
  sheet_->LayoutStatusBar();
}

}  // namespace grid
