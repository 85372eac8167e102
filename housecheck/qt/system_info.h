// Starts the desktop's system-information program for the about box.
#pragma once

#include <QtCore/QStringList>

namespace housecheck {

// The programs tried, in order: installed system-information viewers first,
// then the desktops' system monitors.
QStringList SystemInformationCandidates();

// Starts the first of `candidates` found as an executable file on the PATH
// (only plain program names are looked up; anything with a path in it is
// skipped). When none can be started, tells the user so in a message box.
// Returns whether a program was started.
bool StartSystemInformation(const QStringList& candidates = SystemInformationCandidates());

}  // namespace housecheck
