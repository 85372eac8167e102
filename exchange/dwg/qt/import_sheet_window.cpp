/*
 * Draws the colour page's picture controls as framed swatches, through a factory registered for
 * that page's template id. The factory finds the file colour from the control's id alone.
 */
#include "exchange/dwg/qt/import_sheet_window.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include "exchange/dwg/reader/import_sheet.h"
#include "ui/qt/dialog_widget.h"

namespace exchange::dwg {
namespace {

// The colours the file numbers 1 to 9 stand for.
constexpr QRgb kFileColors[kImportColorRows] = {
    qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0),     qRgb(0, 255, 255), qRgb(0, 0, 255),
    qRgb(255, 0, 255), qRgb(0, 0, 0),   qRgb(128, 128, 128), qRgb(192, 192, 192),
};

QWidget* MakeSwatch(const ui::ControlDecl& control, ui::DialogModel&, QWidget* parent) {
  // Swatch ids run on from kSwatchFirst, so the third one is row 2 and its tooltip says 3. An id
  // outside the table gives null.
  const int row = control.id - import_control::kSwatchFirst;
  if (row < 0 || row >= kImportColorRows) return nullptr;
  auto* swatch = new QFrame(parent);
  swatch->setFrameShape(QFrame::Box);
  // A plain QFrame does not paint its palette's window colour without this.
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor(kFileColors[row]));
  swatch->setPalette(palette);
  swatch->setFixedSize(40, 20);
  swatch->setToolTip(QString::number(row + 1));
  return swatch;
}

}  // namespace

void InstallQtImportSheet() { ui::DialogWidget::SetPictureFactory(kImportColorPage, MakeSwatch); }

}  // namespace exchange::dwg
