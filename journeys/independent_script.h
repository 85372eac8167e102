// The journeys' scripts over the independent reader of the shared tools
// (journeys/independent_*.py), run as a test runs them: /usr/bin/python3
// SCRIPT TOOLS_DIR ARGUMENTS..., its JSON object read from what it prints.
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <string>

namespace journeys {

// Runs the script on the arguments; false, with `error` naming `files`
// (the files it was given, for the message), when it does not run, refuses
// them (its word on standard error) or prints no JSON object.
bool RunIndependentScript(const char* script, const QStringList& arguments, const std::string& files,
                          QJsonObject* out, std::string* error);

}  // namespace journeys
