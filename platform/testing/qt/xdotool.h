// xdotool, for the tests that send keys, clicks and window moves through the
// X server as a keyboard, a mouse and the window manager send them, and read
// back what the X server shows.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

namespace platform::testing {

inline constexpr const char* kXdotool = "/usr/bin/xdotool";

// What xdotool prints for `arguments`, without the line's end; nothing when
// it does not end within ten seconds.
inline QString Xdotool(const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromLatin1(kXdotool), arguments);
  if (!process.waitForFinished(10000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs xdotool with these arguments for what it does (a key, a click, a
// window move): empty when it ran and ended well, else what went wrong.
inline std::string XdotoolFailure(const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromLatin1(kXdotool), arguments);
  const std::string command = "xdotool " + arguments.join(QLatin1Char(' ')).toStdString();
  if (!process.waitForFinished(5000)) return command + " hangs";
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return command + ": " + process.readAllStandardError().toStdString();
  return {};
}

}  // namespace platform::testing
