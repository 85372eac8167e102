#include "imageeditor/qt/main_frame.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QStatusBar>

CQRXMainFrame::CQRXMainFrame(QWidget* parent)
    : QMainWindow(parent), mdi_area_(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("QRX"));
  setCentralWidget(mdi_area_);
  statusBar()->showMessage(QStringLiteral("レディ"));
  resize(1024, 768);
}
