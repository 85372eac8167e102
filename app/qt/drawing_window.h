// The widget inside a drawing window. The drawing view installs its own
// maker; until then a plain placeholder names the drawing.
#pragma once

#include <functional>

class QWidget;

namespace document {
class COrvaneDoc;
}

using DrawingWidgetMaker = std::function<QWidget*(document::COrvaneDoc* doc, QWidget* parent)>;

// Replaces the maker (an empty function restores the placeholder).
void SetDrawingWidgetMaker(DrawingWidgetMaker maker);
QWidget* MakeDrawingWidget(document::COrvaneDoc* doc, QWidget* parent);
