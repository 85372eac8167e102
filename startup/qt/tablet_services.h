// The tablet command's windows side in the program: the Qt tablet, its
// dialog over the main window, the drawing views' windows and the cursor.
#pragma once

class QWidget;

void InstallTabletServices(QWidget* main_window);
