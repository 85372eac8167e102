// The image menu's plug-in place: "ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ(&L)" with a submenu per
// category while a list is there, the item 49999 "(ﾌﾟﾗｸﾞｲﾝをﾛｰﾄﾞしています...)"
// while the scan runs, nothing when no filter was found.
#pragma once

#include <functional>

class QAction;
class QMenu;

namespace imageeditor {

struct PluginList;

// Puts the plug-in place into `image_menu` at position `position` (22 in
// the image menu), replacing what an earlier call put there. `choose` gets
// the command id of the filter chosen. Returns the action placed, or null.
QAction* UpdatePluginMenu(QMenu* image_menu, int position, const PluginList* list, bool scanning,
                          std::function<void(int command_id)> choose);

}  // namespace imageeditor
