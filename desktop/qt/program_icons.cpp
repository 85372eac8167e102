/*
 * Collects an icon's PNG files from the resources built into the program and makes the result the
 * application's default window icon.
 */
#include "desktop/qt/program_icons.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <cstdio>

namespace desktop {

QIcon ProgramIcon(const std::string& name) {
  // The built sizes are the folders of the theme layout ("16x16", ...).
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  // The folders are listed at run time, so an added size needs no change here.
  for (const QString& size : sizes.entryList(QDir::Dirs)) {
    const QString file = sizes.filePath(size + "/apps/" + QString::fromStdString(name) + ".png");
    // With no file in any folder the icon stays null, which InstallProgramIcon tests.
    if (QFile::exists(file)) icon.addFile(file);
  }
  return icon;
}

bool InstallProgramIcon(const std::string& name) {
  const QIcon icon = ProgramIcon(name);
  if (icon.isNull()) {
    std::fprintf(stderr, "%s: no program icon built in; windows keep the default icon\n",
                 name.c_str());
    return false;
  }
  QGuiApplication::setWindowIcon(icon);
  return true;
}

}  // namespace desktop
