/*
 * Shows an archive's members as rows of a tree list and passes the user's choices to a model that
 * does the sorting and extracting. The model owns the rows, widths, size and title; the widget
 * copies them after the model is opened and rebuilds its rows after each sort. A row number
 * therefore means the same in both, and the selection travels back to the model as plain row
 * numbers.
 */
#include "fileio/dialogs/qt/archive_list_dialog.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "ui/qt/dialog_widget.h"

namespace fileio {

ArchiveListDialog::ArchiveListDialog(const std::filesystem::path& archive,
                                     std::filesystem::path temporary_folder,
                                     ExtractedDrawingOpener* opener, QWidget* parent)
    : QDialog(parent),
      model_(archive),
      temporary_folder_(std::move(temporary_folder)),
      opener_(opener),
      list_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("ArchiveListDialog30926"));
  list_->setObjectName(QStringLiteral("List1"));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setColumnCount(kArchiveListColumns);
  QStringList headings;
  for (const ArchiveListColumn& column : kArchiveListColumnTable)
    headings << QString::fromUtf8(column.heading);
  list_->setHeaderLabels(headings);
  list_->header()->setSectionsClickable(true);
  // A stretched last column would ignore its stored width, and ColumnWidths would then report the
  // stretched one on OK.
  list_->header()->setStretchLastSection(false);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  // accept and reject are virtual, so these connections reach the overrides below, and the model
  // hears of the end before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Open comes first because the widths, size, title and rows below are all read from the model.
  model_.Open(kTemplateWidth, kTemplateHeight);
  for (int i = 0; i < kArchiveListColumns; ++i) list_->setColumnWidth(i, model_.widths()[i]);
  resize(model_.width(), model_.height());
  // Centred on the mouse cursor, kept on the screen.
  ui::PlaceWidgetAtCursor(this, 4);
  setWindowTitle(QString::fromStdString(model_.Title()));
  Fill();

  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_.SortByColumn(column);
    Fill();
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty() && opener_) model_.Extract(rows.front(), temporary_folder_, *opener_);
  });
}

// clear() deletes the old items, so a refill also drops the selection.
void ArchiveListDialog::Fill() {
  list_->clear();
  for (const ArchiveListItem& item : model_.items()) {
    auto* row = new QTreeWidgetItem(list_);
    for (int i = 0; i < kArchiveListColumns; ++i) {
      row->setText(i, QString::fromStdString(item.texts[i]));
      if (kArchiveListColumnTable[i].right_aligned)
        row->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

std::vector<int> ArchiveListDialog::SelectedRows() const {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list_->selectedItems())
    rows.push_back(list_->indexOfTopLevelItem(item));
  // Qt promises no order for selectedItems(); rows picked as 5, 2 are returned as 2, 5.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::array<int, kArchiveListColumns> ArchiveListDialog::ColumnWidths() const {
  std::array<int, kArchiveListColumns> widths{};
  for (int i = 0; i < kArchiveListColumns; ++i) widths[i] = list_->columnWidth(i);
  return widths;
}

// Without an opener nothing is extracted and the layout is not handed over, yet the dialog still
// ends as accepted.
void ArchiveListDialog::accept() {
  if (opener_) {
    model_.Ok(SelectedRows(), ColumnWidths(), width(), height(), temporary_folder_, *opener_);
  }
  QDialog::accept();
}

// Escape also ends here, and the column widths and size are not passed on.
void ArchiveListDialog::reject() {
  model_.Cancel();
  QDialog::reject();
}

int RunArchiveListDialog(const std::filesystem::path& archive,
                         const std::filesystem::path& temporary_folder,
                         ExtractedDrawingOpener* opener, QWidget* parent) {
  ArchiveListDialog dialog(archive, temporary_folder, opener, parent);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace fileio
