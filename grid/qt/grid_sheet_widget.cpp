#include "grid/qt/grid_sheet_widget.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>

#include "ui/qt/qt_canvas.h"

namespace grid {
namespace {

ui::Rgb ToRgb(const QColor& color) { return ui::MakeRgb(color.red(), color.green(), color.blue()); }

int IndexOfBar(int id) { return (id >> 12) - 1; }

}  // namespace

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

// The window's status bar as the sheet sees it.
class GridSheetWidget::StatusBarPort : public GridStatusBar {
 public:
  explicit StatusBarPort(GridSheetWidget* owner) : owner_(owner) {}
  bool Create(bool size_grip) override {
    if (!bar_) {
      bar_ = new QStatusBar(owner_);
      texts_ = {};
    }
    bar_->setSizeGripEnabled(size_grip);
    bar_->show();
    return true;
  }
  bool Destroy() override {
    delete bar_;
    bar_ = nullptr;
    return true;
  }
  bool Exists() const override { return bar_ != nullptr; }
  int Height() const override { return bar_ ? bar_->sizeHint().height() : 0; }
  void Place(const ui::Rect& rect) override {
    if (bar_) bar_->setGeometry(rect.left, rect.top, rect.width(), rect.height());
  }
  // The three parts are shown as one message; their edges only matter to
  // a bar that draws parts of its own.
  void SetParts(const std::array<int, 3>&) override {}
  void SetText(int part, const std::string& utf8) override {
    if (part < 0 || part > 2) return;
    texts_[static_cast<std::size_t>(part)] = QString::fromStdString(utf8);
    if (bar_) bar_->showMessage(texts_[0] + QStringLiteral("    ") + texts_[1] +
                                QStringLiteral("    ") + texts_[2]);
  }
  QStatusBar* bar() const { return bar_; }

 private:
  GridSheetWidget* owner_;
  QStatusBar* bar_ = nullptr;
  std::array<QString, 3> texts_;
};

GridSheetWidget::GridSheetWidget(QWidget* parent)
    : QWidget(parent), status_(std::make_unique<StatusBarPort>(this)) {
  setFocusPolicy(Qt::StrongFocus);
  for (int i = 0; i < 4; ++i) {
    const int id = (i + 1) << 12;
    bars_[static_cast<std::size_t>(i)] =
        new QScrollBar(i < 2 ? Qt::Vertical : Qt::Horizontal, this);
    connect(bars_[static_cast<std::size_t>(i)], &QScrollBar::actionTriggered, this,
            [this, id](int action) { OnScroll(id, action); });
  }
}

GridSheetWidget::~GridSheetWidget() = default;

void GridSheetWidget::SetSheet(CGridSheet* sheet) {
  sheet_ = sheet;
  if (!sheet_) return;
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

void GridSheetWidget::Invalidate(const ui::Rect& rect) {
  update(QRect(rect.left, rect.top, rect.width(), rect.height()));
}

void GridSheetWidget::UpdateNow() {}

ui::Rect GridSheetWidget::ClientRect() const { return {0, 0, width(), height()}; }

int GridSheetWidget::WindowTextWidth(std::string_view utf8) {
  return QFontMetrics(font()).horizontalAdvance(
      QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

void GridSheetWidget::SetRange(int id, int min, int max) {
  if (QScrollBar* bar = scroll_bar(id)) {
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
    bar->setVisible(!rect.IsEmpty() && (id < kLeftBar ? sheet_->vertical_bars_shown()
                                                      : sheet_->horizontal_bars_shown()));
  }
}

void GridSheetWidget::Show(int id, bool shown) {
  if (QScrollBar* bar = scroll_bar(id)) bar->setVisible(shown);
}

void GridSheetWidget::OnScroll(int id, int action) {
  if (!sheet_ || updating_bars_) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: sheet_->ScrollLine(0, id); break;
    case QAbstractSlider::SliderSingleStepAdd: sheet_->ScrollLine(1, id); break;
    case QAbstractSlider::SliderPageStepSub: sheet_->ScrollPage(2, id); break;
    case QAbstractSlider::SliderPageStepAdd: sheet_->ScrollPage(3, id); break;
    case QAbstractSlider::SliderMove: sheet_->ScrollTo(scroll_bar(id)->sliderPosition(), id); break;
    default: return;
  }
}

void GridSheetWidget::paintEvent(QPaintEvent* event) {
  if (!sheet_) return;
  QPainter painter(this);
  ui::QtCanvas canvas(painter);
  sheet_->AutoSizeRecordColumn(canvas);
  const QRect r = event->rect();
  const ui::Rect paint_rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  sheet_->Paint(canvas, &paint_rect);
}

void GridSheetWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!sheet_) return;
  sheet_->Layout(ClientRect());
  sheet_->LayoutStatusBar();
}

}  // namespace grid
