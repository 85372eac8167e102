#include "app/qt/main_window.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QStatusBar>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), mdi_area_(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("ORVANE"));
  mdi_area_->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(mdi_area_);
  statusBar()->showMessage(QStringLiteral("レディ"));
  resize(1024, 768);
}
