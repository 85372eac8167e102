// The main frame of the drawing program: an MDI area that holds the drawing
// windows.
#pragma once

#include <QtWidgets/QMainWindow>

class QMdiArea;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);

  QMdiArea* mdi_area() const { return mdi_area_; }

 private:
  QMdiArea* mdi_area_;
};
