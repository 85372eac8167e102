// The peer of the image editor's start-up: a plain Qt Widgets program that
// opens a photo with Qt's own reader (its JPEG plug-in runs on the same
// libjpeg-turbo), shows it at full size in a scrolled window of the given
// size, and, once the window has been shown and painted, writes the window
// as a PNG picture the way the editor's --screenshot writes its own, then
// ends.
//
// Usage: qt_photo_viewer PHOTO OUT.png WIDTH HEIGHT
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Paints only the part of the photo the scrolled window shows.
class PhotoWidget : public QWidget {
 public:
  explicit PhotoWidget(QImage photo) : photo_(std::move(photo)) { resize(photo_.size()); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect(), photo_, event->rect());
  }

 private:
  QImage photo_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PHOTO OUT.png WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  QApplication application(argc, argv);
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  QImage photo = reader.read();
  if (photo.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QMainWindow window;
  auto* scroll = new QScrollArea;
  scroll->setWidget(new PhotoWidget(std::move(photo)));
  window.setCentralWidget(scroll);
  window.resize(std::atoi(argv[3]), std::atoi(argv[4]));
  window.show();
  int status = 0;
  QTimer::singleShot(0, [&] {
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) status = 1;
    QApplication::exit(0);
  });
  application.exec();
  return status;
}
