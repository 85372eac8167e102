// A name shown in a menu item as it is (a file's path, a window's title):
// a '&' in it would be taken as the mark of the item's key, and a file
// "R&D.MPX" would be listed as "RD.MPX".
#pragma once

#include <QtCore/QString>

namespace platform {

inline QString MenuItemName(QString name) { return name.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace platform
