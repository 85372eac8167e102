// The "ｶﾗｰ(&C)" menu of the image windows: the colour commands in their
// submenus, enabled by the active image view when the menu opens and run
// through it.
#pragma once

#include <functional>

class CQRXView;
class QMenu;
class QWidget;

namespace imageeditor {

QMenu* BuildColourMenu(QWidget* parent, std::function<CQRXView*()> active_view);

}  // namespace imageeditor
