// The window side of the shadow chart's result list (30954): a list whose
// delegate writes each line in its point's colour and draws the bar lines
// as bars of the day; the dialog keeps its stored size and grows taller
// only.
#pragma once

#include <QColor>
#include <QRect>

#include "analysis/sunshadow/sun_chart.h"

class QPainter;

namespace analysis::sunshadow {

// Blue below the limit, red at or over it, magenta near it.
QColor ChartTextColour(ChartLevel level);
// Paints a bar shape (item pixels) in a colour: its lines and filled
// intervals.
void PaintChartBar(QPainter& painter, const ChartBarShape& shape, const QColor& colour);
// Installs the list of dialog 30954 with the dialog widgets.
void RegisterChartListView();

}  // namespace analysis::sunshadow
