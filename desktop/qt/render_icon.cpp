// Renders a program's SVG icon into PNG files of the icon theme's layout:
//   orv_render_icon ICON.svg FOLDER SIZE...
// writes FOLDER/<SIZE>x<SIZE>/apps/<ICON>.png for every size.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // The count includes the program's own name, so 4 means one size at least.
  if (argc < 4) {
    std::fprintf(stderr, "usage: orv_render_icon ICON.svg FOLDER SIZE...\n");
    return 2;
  }
  // This has to precede the QGuiApplication constructor, which chooses the platform plugin.
  // Offscreen lets the tool run without a display; a value already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  const QString svg = QString::fromLocal8Bit(argv[1]);
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "orv_render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString name = QFileInfo(svg).completeBaseName();
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that is no number, so the range test refuses that too. Sizes ahead of
    // a bad one are already written by then.
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "orv_render_icon: bad size %s\n", argv[i]);
      return 2;
    }
    const QString folder =
        QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, areas the drawing leaves open would
    // show them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    if (!QDir().mkpath(folder) || !image.save(folder + "/" + name + ".png", "PNG")) {
      std::fprintf(stderr, "orv_render_icon: cannot write into %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
