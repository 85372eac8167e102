// The programs' icons, drawn for the suite and built into the programs at
// the sizes of the icon theme.
#pragma once

#include <QtGui/QIcon>

#include <string>

namespace desktop {

// The icon of program `name` ("orvane", "kuvasel", "qrx") at every size
// built; a null icon for another name.
QIcon ProgramIcon(const std::string& name);

// Makes the program's icon the default icon of every window of the
// application (main windows, and the MDI children that have none of their
// own). Without it the windows keep Qt's icon and one line on standard
// error says so. True when the icon was set.
bool InstallProgramIcon(const std::string& name);

}  // namespace desktop
