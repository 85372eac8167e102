/*
 * Lets the user arrange the tool bar with two lists, the buttons on offer and those on the bar.
 * The lists only display: each button handler changes arrangement_ and then calls Fill(), which
 * rebuilds both lists from it.
 */
#include "imageeditor/qt/tool_bar_dialog.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace imageeditor;

CToolBarDialog::CToolBarDialog(const std::vector<int>& ids,
                               const std::map<int, const char*>& texts, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      available_list_(new QListWidget(this)),
      bar_list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("ﾂｰﾙﾊﾞｰの変更"));
  // Has to come before the Fill() at the end, which reads the arrangement.
  arrangement_.Restore(ids);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("使用できるﾎﾞﾀﾝ(&V):")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("現在のﾂｰﾙﾊﾞｰ ﾎﾞﾀﾝ(&T):")), 0, 2);
  grid->addWidget(available_list_, 1, 0);
  grid->addWidget(bar_list_, 1, 2);
  auto* add = new QPushButton(QStringLiteral("追加(&A) ->"));
  auto* remove = new QPushButton(QStringLiteral("<- 削除(&R)"));
  auto* reset = new QPushButton(QStringLiteral("ﾘｾｯﾄ(&E)"));
  auto* column = new QVBoxLayout;
  column->addWidget(add);
  column->addWidget(remove);
  column->addWidget(reset);
  column->addStretch();
  grid->addLayout(column, 1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  grid->addWidget(buttons, 2, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(add, &QPushButton::clicked, this, [this] { Add(available_list_->currentRow()); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveAt(bar_list_->currentRow()); });
  connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  Fill();
}

// Clearing a list also drops its current row, so the selection does not survive a change. Id 0 is
// shown as a separator, and an id without a text as its number.
void CToolBarDialog::Fill() {
  const auto text_of = [this](int id) {
    if (id == 0) return QStringLiteral("区切り");
    const auto found = texts_.find(id);
    return found == texts_.end() ? QString::number(id) : QString::fromUtf8(found->second);
  };
  bar_list_->clear();
  for (int id : arrangement_.ids()) bar_list_->addItem(text_of(id));
  available_list_->clear();
  available_list_->addItem(text_of(0));
  for (int id : kCustomiseButtons) available_list_->addItem(text_of(id));
}

void CToolBarDialog::Add(int available_row) {
  // The separator in row 0 shifts the buttons by one, so a row equal to the size is still valid:
  // row 1 is kCustomiseButtons[0]. A row of -1, meaning nothing is selected, is ignored.
  if (available_row < 0 || available_row > static_cast<int>(kCustomiseButtons.size())) return;
  const int id = available_row == 0 ? 0 : kCustomiseButtons[available_row - 1];
  // With no current row on the bar the place is the end of the arrangement; otherwise it is that
  // row's index.
  const int at = bar_list_->currentRow() < 0 ? static_cast<int>(arrangement_.ids().size())
                                             : bar_list_->currentRow();
  arrangement_.Insert(at, id);
  Fill();
}

void CToolBarDialog::RemoveAt(int row) {
  arrangement_.Remove(row);
  Fill();
}

void CToolBarDialog::Reset() {
  arrangement_.Reset();
  Fill();
}
