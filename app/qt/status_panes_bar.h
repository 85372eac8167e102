// The panes of the main window's status bar that show the active drawing's
// paper, scales, cursor coordinates and current attributes. Texts change
// only when their value does, so only changed panes repaint.
#pragma once

#include <QtCore/QObject>
#include <array>

class QLabel;
class QStatusBar;

namespace document {
class COrvaneDoc;
}

class CStatusPanes : public QObject {
  Q_OBJECT

 public:
  // Adds the panes to `bar` after the panes already there.
  explicit CStatusPanes(QStatusBar* bar);

  // Re-formats every pane from the drawing; nothing changes without one.
  void Refresh(const document::COrvaneDoc* doc, int digits, bool mode_3d);
  // Stores one coordinate (1 x, 2 y, 3 z; others only re-format).
  void SetCoordinate(int which, double value, int digits, bool mode_3d);

  // Left click on the group pane: the next free group; right click on the
  // drawing-scale pane: the entry scale back to the drawing scale.
  void set_document_for_clicks(document::COrvaneDoc* doc) { click_doc_ = doc; }

  QString PaneText(int pane) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetText(int pane, const QString& text);
  std::array<QLabel*, 17> panes_{};
  double x_ = 0, y_ = 0, z_ = 0;
  document::COrvaneDoc* click_doc_ = nullptr;
  int digits_ = 3;
  bool mode_3d_ = false;
};
