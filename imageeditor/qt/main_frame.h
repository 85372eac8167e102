// The main frame of the image editor: an MDI area that holds image windows.
#pragma once

#include <QtWidgets/QMainWindow>

class QMdiArea;

class CQRXMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CQRXMainFrame(QWidget* parent = nullptr);

  QMdiArea* mdi_area() const { return mdi_area_; }

 private:
  QMdiArea* mdi_area_;
};
