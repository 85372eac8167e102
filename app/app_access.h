// The running program's settings, for the many commands and windows that
// read or set a few of them and need nothing else of the application
// object. Declared apart from the application's class, so that a change
// there does not rebuild them. Their settings profile comes through the
// command framework (command::TheCommandApp()->CommandProfile()).
#pragma once

struct AppSettings;

// The settings of the application object; null while none exists.
AppSettings* TheAppSettings();
