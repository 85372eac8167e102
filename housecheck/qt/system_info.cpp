/*
 * Looks up each candidate program name on the PATH in list order and starts the first that
 * launches, falling back to a message box.
 */
#include "housecheck/qt/system_info.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include "platform/user_services.h"

namespace housecheck {

QStringList SystemInformationCandidates() {
  return {QStringLiteral("hardinfo2"),          QStringLiteral("hardinfo"),
          QStringLiteral("kinfocenter"),        QStringLiteral("gnome-system-monitor"),
          QStringLiteral("mate-system-monitor"), QStringLiteral("xfce4-taskmanager")};
}

bool StartSystemInformation(const QStringList& candidates) {
  for (const QString& name : candidates) {
    // An absolute path would make findExecutable skip the PATH search, so names with a slash never
    // reach it.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) continue;
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable()) continue;
    // A failed launch moves on to the next candidate.
    if (QProcess::startDetached(file.absoluteFilePath(), {})) return true;
  }
  platform::UserServices().MessageBox("現時点ではｼｽﾃﾑ情報を使用できません", {}, platform::kMbOk);
  return false;
}

}  // namespace housecheck
