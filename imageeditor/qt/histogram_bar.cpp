/*
 * Shows the histogram of one borrowed image, with counting kept apart from evaluating. Recount
 * scans the image into tables_ only while the window is visible; otherwise it sets
 * recount_pending_ and showEvent catches up. UpdateStatistics works from the tables and the ticked
 * channels, so ticking a box needs no new scan. Painting uses these stored results and never reads
 * the image's pixels.
 */
#include "imageeditor/qt/histogram_bar.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace imageeditor;

namespace {

// The index into these three arrays is also the index into channels_, checks_ and tables_.counts,
// so their order must change together.
constexpr const char* kChannelKeys[4] = {"RedChannel", "GreenChannel", "BlueChannel",
                                         "LumChannel"};
constexpr const char* kChannelTexts[4] = {"赤 (R)", "緑 (G)", "青 (B)", "明度"};
const QColor kChannelPens[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                QColor(0, 0, 0)};

}  // namespace

CHistogramBar::CHistogramBar(platform::Profile& profile, QWidget* parent)
    : QDockWidget(QStringLiteral("ﾋｽﾄｸﾞﾗﾑ"), parent),
      profile_(&profile),
      box_(new QWidget),
      line_(new QLabel) {
  setObjectName(QStringLiteral("59401"));
  setAllowedAreas(Qt::NoDockWidgetArea);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  line_->setAlignment(Qt::AlignCenter);
  layout->addWidget(line_);
  box_->setFixedSize(280, 120);
  // Filtering the events of box_ lets this class paint a plain QWidget without deriving one.
  box_->installEventFilter(this);
  layout->addWidget(box_, 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  for (int c = 0; c < 4; ++c) {
    // A channel without a stored setting starts ticked.
    channels_[c] = profile.GetInt("Histogram", kChannelKeys[c], 1) != 0;
    checks_[c] = new QCheckBox(QString::fromUtf8(kChannelTexts[c]));
    checks_[c]->setChecked(channels_[c]);
    connect(checks_[c], &QCheckBox::toggled, this, [this, c](bool on) { ChannelToggled(c, on); });
    row->addWidget(checks_[c]);
  }
  layout->addLayout(row);
  setWidget(body);
}

void CHistogramBar::SetImage(const HDIB* image) {
  // The same pointer again is ignored, so an image changed in place needs a call to Recount. Null
  // always passes, so clearing also refreshes.
  if (image == image_ && image) return;
  // While the window is hidden, tables_ and stats_ still belong to the former image until Recount
  // runs.
  image_ = image;
  if (isVisible())
    Recount();
  else
    recount_pending_ = true;
}

void CHistogramBar::Recount() {
  if (!isVisible()) {
    recount_pending_ = true;
    return;
  }
  recount_pending_ = false;
  tables_ = image_ ? CountHistogram(*image_) : HistogramTables();
  UpdateStatistics();
}

void CHistogramBar::UpdateStatistics() {
  stats_ = ComputeStatistics(tables_, channels_, image_ != nullptr);
  line_->setText(statistics_text());
  box_->update();
}

QString CHistogramBar::statistics_text() const {
  return image_ ? QString::fromStdString(StatisticsLine(stats_, tables_)) : QString();
}

void CHistogramBar::ChannelToggled(int channel, bool on) {
  channels_[channel] = on;
  profile_->WriteInt("Histogram", kChannelKeys[channel], on ? 1 : 0);
  UpdateStatistics();
}

void CHistogramBar::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  // Qt marks the widget visible before it sends this event, so the visibility test in Recount
  // passes.
  if (recount_pending_) Recount();
}

bool CHistogramBar::eventFilter(QObject* watched, QEvent* event) {
  // Painting on box_ is allowed only during its own paint event; returning true then ends the
  // event's handling.
  if (watched == box_ && event->type() == QEvent::Paint) {
    PaintBox();
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

void CHistogramBar::PaintBox() {
  QPainter painter(box_);
  const int margin = 6;
  int left = margin, top = 2, right = box_->width() - 2, bottom = box_->height() - margin;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawLine(left, top, left, bottom);
  painter.drawLine(left, bottom, right, bottom);
  // With the box 280 wide, left is 6 and right 278, so a step is 271 / 256, about 1.06 pixels, and
  // value 255 lands at x = 7 + 269 = 276.
  const double value_step = (right - left - 1) / 256.0;
  for (int i = 0; i < 256; ++i) {
    const int x = left + 1 + static_cast<int>(i * value_step);
    if (i % 10 == 0)
      painter.drawLine(x, bottom + 1, x, bottom + 5);
    else if (i % 5 == 0)
      painter.drawLine(x, bottom + 1, x, bottom + 2);
  }
  // With the box 120 high, bottom is 114 and a step is 111 / 100 = 1.11 pixels; mark 50 lies at y
  // = 113 - 55 = 58.
  const double count_step = (bottom - top - 1) / 100.0;
  for (int j = 0; j < 100; ++j) {
    const int y = bottom - 1 - static_cast<int>(j * count_step);
    if (j % 10 == 0)
      painter.drawLine(left - 1, y, left - 5, y);
    else if (j % 5 == 0)
      painter.drawLine(left - 1, y, left - 2, y);
  }
  if (!image_) return;
  // The curves start one pixel inside the axes so that they do not draw over them.
  ++left;
  --bottom;
  for (int c = 0; c < 4; ++c) {
    if (!channels_[c]) continue;
    painter.setPen(QPen(kChannelPens[c], 1));
    // The ticked channels share one maximum, which keeps their heights comparable.
    const auto points = HistogramCurve(tables_.counts[c], stats_.maximum, left, top, right, bottom);
    for (std::size_t i = 1; i < points.size(); ++i)
      painter.drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
}
