#include "app/qt/status_panes_bar.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>

#include "app/status_panes.h"
#include "document/orvane_doc.h"

namespace {

// The panes shown here, with the sample text each is sized by.
struct PaneSpec {
  int pane;
  const char* sample;
};
constexpr PaneSpec kPanes[] = {{2, "B5WW"},  {3, "1:5555"}, {4, "1:5555"},
                               {6, "5555555,5555555"},       {8, "555"},
                               {11, "5:55.55"}, {12, "5555"}, {13, "555"}, {16, "555555"}};

}  // namespace

CStatusPanes::CStatusPanes(QStatusBar* bar) : QObject(bar) {
  for (const PaneSpec& spec : kPanes) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPane%1").arg(spec.pane));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const int width = label->fontMetrics().horizontalAdvance(QString::fromUtf8(spec.sample)) + 8;
    label->setMinimumWidth(width);
    label->installEventFilter(this);
    bar->addPermanentWidget(label);
    panes_[spec.pane] = label;
  }
}

QString CStatusPanes::PaneText(int pane) const {
  return pane >= 0 && pane < 17 && panes_[pane] ? panes_[pane]->text() : QString();
}

void CStatusPanes::SetText(int pane, const QString& text) {
  // QLabel repaints only when its text really changes.
  if (panes_[pane] && panes_[pane]->text() != text) panes_[pane]->setText(text);
}

void CStatusPanes::SetCoordinate(int which, double value, int digits, bool mode_3d) {
  if (which == 1) x_ = value;
  if (which == 2) y_ = value;
  if (which == 3) z_ = value;
  digits_ = digits;
  mode_3d_ = mode_3d;
  SetText(app::kCoordinatePane,
          QString::fromStdString(app::CoordinatePaneText(&x_, &y_, &z_, digits, mode_3d)));
  if (panes_[app::kCoordinatePane]) {
    const char* sample = mode_3d ? "5555555,5555555,5555555" : "5555555,5555555";
    panes_[app::kCoordinatePane]->setMinimumWidth(
        panes_[app::kCoordinatePane]->fontMetrics().horizontalAdvance(QString::fromUtf8(sample)) +
        8);
  }
}

void CStatusPanes::Refresh(const document::COrvaneDoc* doc, int digits, bool mode_3d) {
  if (!doc) return;
  SetCoordinate(0, 0, digits, mode_3d);
  const document::PageSettings& page = doc->page_settings();
  SetText(2, QString::fromStdString(
                 app::PaperPaneText(page.paper_size_index, page.paper_orientation)));
  if (page.drawing_scale > 0) {
    SetText(3, QString::fromStdString(app::ScalePaneText(page.drawing_scale)));
    if (page.annotation_ratio > 0) {
      SetText(4, QString::fromStdString(
                     app::EntryScalePaneText(page.drawing_scale, page.annotation_ratio)));
    }
  }
  const document::CurrentAttributes& current = doc->current_attributes();
  SetText(8, QString::number(current.layer));
  unsigned width_value = 0;
  if (const document::AttributeEntry* widths = doc->width_table()) {
    width_value = widths[current.width].Get<std::uint16_t>(document::width_entry::kValue);
  }
  SetText(11, QString::fromStdString(app::WidthPaneText(current.width, width_value)));
  SetText(12, QString::number(current.group));
  SetText(13, QString::number(current.material));
  SetText(16, QString::number(doc->live_count()));
}

bool CStatusPanes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && click_doc_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == panes_[12] && mouse->button() == Qt::LeftButton) {
      const int group = click_doc_->GetFreeGroup(click_doc_->current_attributes().group);
      if (group >= 0) {
        click_doc_->current_attributes().group = static_cast<std::uint16_t>(group);
        Refresh(click_doc_, digits_, mode_3d_);
      }
      return true;
    }
    if (watched == panes_[3] && mouse->button() == Qt::RightButton) {
      click_doc_->page_settings().annotation_ratio = 1.0;
      Refresh(click_doc_, digits_, mode_3d_);
      return true;
    }
    if (watched == panes_[2] || watched == panes_[3]) return true;  // swallowed
  }
  return QObject::eventFilter(watched, event);
}
