// The floating histogram window (59401): the counts of the active image's
// red, green, blue and luminance values as curves, with the statistics of
// the ticked channels. Counting waits while the window is hidden.
#pragma once

#include <array>

#include <QtWidgets/QDockWidget>

#include "imageeditor/dib.h"
#include "imageeditor/histogram.h"
#include "platform/settings_store.h"

class QCheckBox;
class QLabel;

class CHistogramBar : public QDockWidget {
  Q_OBJECT

 public:
  CHistogramBar(platform::Profile& profile, QWidget* parent = nullptr);

  // The image shown; none clears it. The image must outlive its showing.
  void SetImage(const imageeditor::HDIB* image);
  void ClearDocument() { SetImage(nullptr); }
  void Recount();
  void UpdateStatistics();

  bool recount_pending() const { return recount_pending_; }
  const imageeditor::HistogramTables& tables() const { return tables_; }
  const imageeditor::HistogramStatistics& statistics() const { return stats_; }
  QString statistics_text() const;
  QWidget* graph_box() const { return box_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PaintBox();
  void ChannelToggled(int channel, bool on);

  platform::Profile* profile_;
  const imageeditor::HDIB* image_ = nullptr;
  bool recount_pending_ = true;
  std::array<bool, 4> channels_{};
  imageeditor::HistogramTables tables_;
  imageeditor::HistogramStatistics stats_;
  QWidget* box_;
  QLabel* line_;
  std::array<QCheckBox*, 4> checks_{};
};
