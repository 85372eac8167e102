#include "ui/qt/file_filters.h"

namespace ui {

QStringList QtNameFilters(const std::string& filter, bool both_cases) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    if (both_cases) {
      const QStringList given = patterns;
      for (const QString& p : given) {
        const QString upper = p.toUpper();
        if (upper != p && !patterns.contains(upper)) patterns << upper;
      }
    }
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(' '));
  }
  return out;
}

QString QtFilter(const std::string& filter) { return QtNameFilters(filter).join(QStringLiteral(";;")); }

}  // namespace ui
