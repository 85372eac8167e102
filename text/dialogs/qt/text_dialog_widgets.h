// The Qt side of the text dialogs: the font sample of the text size dialog
// and the style list with its keys (Ctrl+D duplicates, Delete deletes, F2
// renames, a double-click edits the style).
#pragma once

#include <QtGui/QFont>

#include "text/dialogs/font_sample.h"

class QPainter;
class QRect;
class QWidget;

namespace ui {
struct ControlDecl;
class DialogModel;
}  // namespace ui

namespace text {

// The font the sample window draws a request with.
QFont SampleQFont(const SampleFont& request);
// Paints the sample of `request` into `area` on white: centred, its
// baseline 12 pixels below the middle.
void PaintFontSample(QPainter& painter, const QRect& area, const SampleFont& request);

// The sample window for the sample control (1057) of a text size dialog or
// of a dialog built on it; null for any other control or dialog. The
// picture factory of such dialogs.
QWidget* MakeFontSample(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent);

void InstallQtTextDialogs();

}  // namespace text
