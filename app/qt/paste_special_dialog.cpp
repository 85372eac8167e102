/*
 * Builds the paste-special dialog, runs it and reads the choice back. Each list row carries its
 * kind and its description as item data, so the label and the result both come from the current
 * row and the choices are not needed after building. The list is found again by its object name,
 * which must therefore match in the building and the reading function.
 */
#include "app/qt/paste_special_dialog.h"

#include <memory>
#include <string>

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/messages.h"

QDialog* MakePasteSpecialDialog(const std::vector<PasteSpecialChoice>& choices, QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle(QStringLiteral("形式を選択して貼り付け"));
  auto* layout = new QVBoxLayout(dialog);
  auto* list = new QListWidget(dialog);
  list->setObjectName(QStringLiteral("kinds"));
  auto* description = new QLabel(dialog);
  description->setObjectName(QStringLiteral("description"));
  for (const PasteSpecialChoice& choice : choices) {
    // The message holds the entry's name, a line break and its description.
    const std::string_view message = platform::MessageText(choice.text_id);
    const QString text =
        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    // Section 0 is the first line and section 1 onward the rest: "Text\nPlain characters" gives
    // the row "Text" and the description "Plain characters". Without a line break the description
    // is empty.
    auto* item = new QListWidgetItem(text.section(QLatin1Char('\n'), 0, 0), list);
    item->setData(Qt::UserRole, choice.kind);
    item->setData(Qt::ToolTipRole, text.section(QLatin1Char('\n'), 1));
  }
  QObject::connect(list, &QListWidget::currentItemChanged, description,
                   [description](QListWidgetItem* item) {
                     description->setText(item ? item->data(Qt::ToolTipRole).toString()
                                               : QString());
                   });
  // Selecting the first row comes after the connection above, so its description shows at once.
  // With no choices there is no current row, and OK then yields -1.
  if (list->count() > 0) list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
  layout->addWidget(list);
  layout->addWidget(description);
  layout->addWidget(buttons);
  return dialog;
}

int ChosenPasteKind(const QDialog& dialog) {
  const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("kinds"));
  const QListWidgetItem* item = list ? list->currentItem() : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

int ChoosePasteKind(const std::vector<PasteSpecialChoice>& choices, QWidget* parent) {
  std::unique_ptr<QDialog> dialog(MakePasteSpecialDialog(choices, parent));
  // The result has to be tested first: a cancelled dialog still has a current row, whose kind
  // would otherwise be returned.
  if (dialog->exec() != QDialog::Accepted) return -1;
  return ChosenPasteKind(*dialog);
}
