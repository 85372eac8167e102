/*
 * Makes the browser's font, drag cursor and colour tables and keeps one shared look for the whole
 * program. InstallBrowserLook builds it on the first call; InstalledBrowserLook hands out the same
 * object, or null before that.
 */
#include "imageeditor/common/qt/browser_look.h"

#include <memory>

#include <QtCore/QStorageInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "imageeditor/common/file_utilities.h"

namespace imageeditor {

QFont CreateSmallFont(const QFont& screen_font) {
  QFont font(screen_font);
  font.setPixelSize(12);
  return font;
}

int SmallFontHeight(const QFont& small_font) { return QFontMetrics(small_font).height() - 1; }

QCursor BrowserDragCursor() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // The arrow.
  const QPoint arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawPolygon(arrow, 7);
  // Two pictures, one over the other.
  for (int i = 0; i < 2; ++i) {
    // The second frame lies 3 pixels right and down of the first, so white covers most of the grey
    // and leaves an edge showing.
    const QRect frame(14 + 3 * i, 14 + 3 * i, 12, 10);
    painter.fillRect(frame, i == 0 ? QColor(160, 160, 160) : QColor(255, 255, 255));
    painter.drawRect(frame);
  }
  painter.fillRect(QRect(19, 20, 4, 3), QColor(0, 128, 255));
  // Painting must end before the cursor takes the pixmap.
  painter.end();
  // The hot spot 0, 0 is the arrow's tip, the first point of its polygon.
  return QCursor(picture, 0, 0);
}

void InstallStorageLabelSource() {
  SetVolumeLabelSource([](const std::string& path) {
    const QStorageInfo storage(QString::fromStdString(path));
    return storage.isValid() ? storage.name().toStdString() : std::string();
  });
}

namespace {

struct LookHolder {
  std::unique_ptr<BrowserLook> look;
  // Runs at exit as part of a function static, and frees the tables only if a look was installed.
  ~LookHolder() {
    if (look) FreeStartupColorData(&look->colour_data);
  }
};
LookHolder& Holder() {
  static LookHolder holder;
  return holder;
}

}  // namespace

const BrowserLook& InstallBrowserLook(int screen_depth, const QFont& screen_font) {
  LookHolder& holder = Holder();
  // Only the first call counts: later ones ignore their depth and font and return the existing
  // look.
  if (!holder.look) {
    auto look = std::make_unique<BrowserLook>();
    LoadStartupColorData(screen_depth, &look->colour_data);
    look->small_font = CreateSmallFont(screen_font);
    look->small_font_height = SmallFontHeight(look->small_font);
    InstallStorageLabelSource();
    // The look is stored only after every field is set, so InstalledBrowserLook cannot return a
    // half-filled one.
    holder.look = std::move(look);
  }
  return *holder.look;
}

const BrowserLook* InstalledBrowserLook() { return Holder().look.get(); }

}  // namespace imageeditor
