#include "ui/qt/file_filters.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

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

void KeepAcceptLabel(QFileDialog& dialog, const QString& label) {
  dialog.setLabelText(QFileDialog::Accept, label);
  auto* box = dialog.findChild<QDialogButtonBox*>();
  QPointer<QPushButton> accept;
  if (box) accept = box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open)
                                                       : box->button(QDialogButtonBox::Save);
  if (!accept) return;
  // Queued: the toolkit renames the button in its own handlers of the same
  // changes, which may run after this one's.
  const auto relabel = [accept, label] {
    if (accept && accept->text() != label) accept->setText(label);
  };
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    QObject::connect(name, &QLineEdit::textChanged, accept, relabel, Qt::QueuedConnection);
  QObject::connect(&dialog, &QFileDialog::currentChanged, accept, relabel, Qt::QueuedConnection);
  QObject::connect(&dialog, &QFileDialog::directoryEntered, accept, relabel, Qt::QueuedConnection);
  QObject::connect(&dialog, &QFileDialog::filterSelected, accept, relabel, Qt::QueuedConnection);
}

}  // namespace ui
