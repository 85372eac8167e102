// The panes of the main window's status bar that show the active drawing's
// paper, scales, cursor coordinates and current attributes, the four small
// windows over the colour, line-type, snap-mode and selection-type panes,
// and the clicks that open the attribute pickers. Texts change only when
// their value does, so only changed panes repaint.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/attribute_pickers.h"

class QLabel;
class QStatusBar;
class CStatusPanes;

namespace document {
class COrvaneDoc;
}
namespace ui {
class BitmapPickerWindow;
}

// Menu commands the panes' right clicks send.
inline constexpr int kLayerSetCommand = 32836;
inline constexpr int kColorSetCommand = 32837;
inline constexpr int kLineTypeSetCommand = 32840;
inline constexpr int kWidthSetCommand = 32841;

// What the panes need of the application.
struct StatusPaneLinks {
  std::function<document::COrvaneDoc*()> active_document;
  // Whether a drawing is still open (pickers of closed drawings drop their
  // choice); without it only the active drawing counts as open.
  std::function<bool(const document::COrvaneDoc*)> is_document_open;
  std::function<bool()> entry_scale_locked;
  // The menu command of a right click on panes 8-11.
  std::function<void(int id)> send_command;
  // The views of a drawing repaint (its grid follows the entry scale).
  std::function<void(document::COrvaneDoc*)> redraw_views;
  // "General"/"SnapMode" and "General"/"SelectType".
  std::function<int()> snap_mode;
  std::function<void(int)> set_snap_mode;
  std::function<int()> select_type;
  std::function<void(int)> set_select_type;
};

// Pane 9: the current colour; left click the colour picker, right click
// COLORSET.
class CColorPaneWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CColorPaneWnd(CStatusPanes* panes, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CStatusPanes* panes_;
};

// Pane 10: the current line type's pattern picture; left click the
// line-type picker, right click LTYPESET.
class CLineTypePaneWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CLineTypePaneWnd(CStatusPanes* panes, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CStatusPanes* panes_;
};

// Panes 14 and 15: the cell of a picture strip numbered by a setting; a
// click of either button opens the strip as a popup whose choice becomes
// the setting.
class CStripPaneWnd : public QWidget {
  Q_OBJECT
 public:
  CStripPaneWnd(int strip, QString caption, std::function<int()> value,
                std::function<void(int)> set_value, QWidget* parent);
  ~CStripPaneWnd() override;
  ui::BitmapPickerWindow* popup() const;
  void SetValueLinks(std::function<int()> value, std::function<void(int)> set_value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int strip_;
  QString caption_;
  std::function<int()> value_;
  std::function<void(int)> set_value_;
  QPointer<ui::BitmapPickerWindow> popup_;
};

class CSnapModePaneWnd : public CStripPaneWnd {
  Q_OBJECT
 public:
  explicit CSnapModePaneWnd(QWidget* parent);
};

class CSelectTypePaneWnd : public CStripPaneWnd {
  Q_OBJECT
 public:
  explicit CSelectTypePaneWnd(QWidget* parent);
};

class CStatusPanes : public QObject, public app::PickerHost {
  Q_OBJECT

 public:
  // Adds the panes to `bar` after the panes already there.
  explicit CStatusPanes(QStatusBar* bar);
  ~CStatusPanes() override;

  void SetLinks(StatusPaneLinks links);

  // Re-formats every pane from the drawing; nothing changes without one.
  void Refresh(const document::COrvaneDoc* doc, int digits, bool mode_3d);
  // Stores one coordinate (1 x, 2 y, 3 z; others only re-format).
  void SetCoordinate(int which, double value, int digits, bool mode_3d);

  // The coordinate pane's width: "StatusBar"/"CoordWidth" fixes it when
  // positive; otherwise it is the width of the 2D or 3D sample text, and it
  // collapses while the message pane (given here) and it together are
  // narrower than that width + 50 pixels.
  void SetCoordinateWidthSetting(int coord_width);
  void SetMessagePane(QWidget* pane);
  // After a menu switch: the width of the mode, a collapsed pane staying
  // collapsed.
  void UpdateCoordPaneWidth(bool mode_3d);
  // 0 while collapsed.
  int coordinate_pane_width() const;

  // Without links, the drawing the clicks act on.
  void set_document_for_clicks(document::COrvaneDoc* doc) { click_doc_ = doc; }

  QString PaneText(int pane) const;
  // The widget over a pane (labels, and the windows of panes 9, 10, 14, 15).
  QWidget* PaneWidget(int pane) const;
  app::StatusPickers& pickers() { return *pickers_; }

  // Opens a picker anchored at the top-right corner of a pane's widget.
  app::CAttributePickerDlg* OpenPicker(app::PickerKind kind, QWidget* pane);
  void SendCommand(int id);

  // --- app::PickerHost.
  document::COrvaneDoc* ActiveDocument() const override;
  bool IsDocumentOpen(const document::COrvaneDoc* doc) const override;
  bool EntryScaleLocked() const override;
  void ShowGrids(document::COrvaneDoc* doc, bool show) override;
  void AttributesChanged(document::COrvaneDoc* doc) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetText(int pane, const QString& text);
  int WantedCoordinateWidth(bool mode_3d) const;
  void SetCoordinatePaneWidth(int width);
  void OnMessagePaneResized();
  std::array<QLabel*, 17> panes_{};
  std::array<QWidget*, 17> windows_{};
  double x_ = 0, y_ = 0, z_ = 0;
  document::COrvaneDoc* click_doc_ = nullptr;
  int digits_ = 3;
  bool mode_3d_ = false;
  int coord_width_setting_ = -1;
  QWidget* message_pane_ = nullptr;
  QStatusBar* bar_ = nullptr;
  StatusPaneLinks links_;
  // What the picture windows showed at the last refresh.
  std::int64_t window_values_[4] = {-1, -1, -1, -1};
  const document::COrvaneDoc* shown_doc_ = nullptr;
  std::unique_ptr<app::StatusPickers> pickers_;
};
