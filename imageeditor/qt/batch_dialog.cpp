/*
 * Builds the batch dialog around an embedded Qt file dialog and gathers the choices for the run.
 * The caller applies the stored settings through the setters, runs the dialog and then reads the
 * getters. Picking an output type refills the sub-types through FillSubTypes, which also recalls
 * the sub-type last stored for that format. Both ways of closing, the file dialog's own buttons
 * and the select-all button, pass through done, where the edited values are copied into members.
 */
#include "imageeditor/qt/batch_dialog.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "imageeditor/qt/folder_chooser.h"
#include "imageeditor/save_formats.h"
#include "ui/qt/file_filters.h"

namespace imageeditor {

namespace {

// The registry's filter pairs in the dialogs' "text|pattern|" form, the
// patterns in lower case so that both cases match.
std::string FilterText(const FormatRegistry& registry) {
  // A pair such as "Text" and "*.ABC " becomes "Text|*.abc|"; one more "|" closes the whole list.
  std::string text;
  for (const auto& [description, pattern] : registry.FilterList()) {
    std::string trimmed = pattern;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : trimmed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    text += description + "|" + trimmed + "|";
  }
  return text + "|";
}

}  // namespace

CBatchDlg::CBatchDlg(const FormatRegistry& registry, platform::Profile& settings, QWidget* parent)
    : QDialog(parent), registry_(registry), settings_(settings) {
  setWindowTitle(QStringLiteral("一括変換"));
  file_dialog_ = new QFileDialog(this);
  // Without the plain widget flag the file dialog would be a window of its own instead of a part
  // of this layout.
  file_dialog_->setWindowFlags(Qt::Widget);
  // A native dialog cannot be embedded, and OnSelectAll looks for a child widget that only Qt's
  // own dialog has.
  file_dialog_->setOption(QFileDialog::DontUseNativeDialog, true);
  file_dialog_->setFileMode(QFileDialog::ExistingFiles);
  file_dialog_->setNameFilters(ui::QtNameFilters(FilterText(registry_), true));
  ui::KeepAcceptLabel(*file_dialog_, QStringLiteral("開始(&S)"));
  // The embedded dialog's accept and cancel end the whole dialog with the same result.
  connect(file_dialog_, &QFileDialog::finished, this, [this](int result) { done(result); });

  auto* output_group = new QGroupBox(QStringLiteral("出力の設定"), this);
  type_list_ = new QComboBox(output_group);
  for (const SaveFormat& format : SaveFormats()) type_list_->addItem(QString::fromUtf8(format.list_text.data(), format.list_text.size()));
  sub_type_list_ = new QComboBox(output_group);
  options_button_ = new QPushButton(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)..."), output_group);
  auto* output_grid = new QGridLayout(output_group);
  output_grid->addWidget(new QLabel(QStringLiteral("ﾀｲﾌﾟ(&E):"), output_group), 0, 0);
  output_grid->addWidget(type_list_, 0, 1);
  output_grid->addWidget(new QLabel(QStringLiteral("ｻﾌﾞﾀｲﾌﾟ(&B):"), output_group), 1, 0);
  output_grid->addWidget(sub_type_list_, 1, 1);
  output_grid->addWidget(options_button_, 1, 2);

  auto* folder_group = new QGroupBox(QStringLiteral("出力ﾌｫﾙﾀﾞ(&F)"), this);
  output_folder_edit_ = new QLineEdit(folder_group);
  auto* browse = new QPushButton(QStringLiteral("参照(&B)"), folder_group);
  auto* folder_row = new QHBoxLayout(folder_group);
  folder_row->addWidget(output_folder_edit_);
  folder_row->addWidget(browse);

  auto* help = new QPushButton(QStringLiteral("ﾍﾙﾌﾟ(&H)"), this);
  auto* select_all = new QPushButton(QStringLiteral("すべて選択(&A)"), this);
  suppress_box_ = new QCheckBox(QStringLiteral("ｴﾗｰを\n表示しない(&U)"), this);
  auto* side = new QVBoxLayout;
  side->addWidget(help);
  side->addWidget(select_all);
  side->addWidget(suppress_box_);
  side->addStretch();

  auto* lower = new QHBoxLayout;
  auto* groups = new QVBoxLayout;
  groups->addWidget(output_group);
  groups->addWidget(folder_group);
  lower->addLayout(groups, 1);
  lower->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(file_dialog_, 1);
  layout->addLayout(lower);

  // `activated` reports only choices made by the user, so code that sets the index, like
  // SetOutputTypeIndex, has to call FillSubTypes itself.
  connect(type_list_, QOverload<int>::of(&QComboBox::activated), this, [this] { FillSubTypes(); });
  connect(sub_type_list_, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { sub_type_ = index; });
  connect(options_button_, &QPushButton::clicked, this, &CBatchDlg::OnOptions);
  connect(browse, &QPushButton::clicked, this, &CBatchDlg::OnBrowse);
  connect(select_all, &QPushButton::clicked, this, &CBatchDlg::OnSelectAll);
  // Brings the sub-type list and the members in line with the first type; the lists and the
  // options button must exist by now.
  FillSubTypes();
}

// `index` counts from 1. Anything out of range, such as 0 for nothing stored, leaves the current
// filter as it is.
void CBatchDlg::SetFilterIndex(int index) {
  const QStringList filters = file_dialog_->nameFilters();
  if (index >= 1 && index <= filters.size()) file_dialog_->selectNameFilter(filters[index - 1]);
}

void CBatchDlg::SetInitialFolder(const QString& folder) {
  // A folder that no longer exists is replaced by the home folder.
  file_dialog_->setDirectory(QFileInfo(folder).isDir() ? folder : QDir::homePath());
}

void CBatchDlg::SetOutputFolder(const QString& folder) {
  output_folder_ = folder;
  output_folder_edit_->setText(folder);
}

void CBatchDlg::SetOutputTypeIndex(int zero_based) {
  // An index outside the list, for example one from a damaged setting, selects the first type.
  type_list_->setCurrentIndex(zero_based >= 0 && zero_based < type_list_->count() ? zero_based : 0);
  FillSubTypes();
}

// Rebuilds everything that depends on the chosen type. The list index counts from 0 and the output
// type from 1, so the first entry gives type 1.
void CBatchDlg::FillSubTypes() {
  output_type_ = type_list_->currentIndex() + 1;
  const SaveFormat* format = FindSaveFormat(output_type_);
  sub_type_list_->clear();
  // Stays empty for a format without sub-types, which tells the caller that there is no sub-type
  // to store.
  type_key_.clear();
  if (!format) return;
  if (format->sub_types.empty()) {
    sub_type_list_->addItem(QString::fromUtf8(kNoSubTypeText.data(), kNoSubTypeText.size()));
    sub_type_ = 0;
  } else {
    for (std::string_view text : format->sub_types) sub_type_list_->addItem(QString::fromUtf8(text.data(), text.size()));
    type_key_ = QString::fromUtf8(format->batch_key.data(), format->batch_key.size());
    // The stored value may not fit the format's list, so it is clamped before it is used as an
    // index.
    sub_type_ = ClampSubType(*format, settings_.GetInt("BatchSubTypes", std::string(format->batch_key),
                                                      format->default_sub_type));
  }
  sub_type_list_->setCurrentIndex(sub_type_);
  options_button_->setEnabled(format->options_page >= 0);
}

void CBatchDlg::OnOptions() {
  const SaveFormat* format = FindSaveFormat(output_type_);
  if (format && format->options_page >= 0 && options_handler_) options_handler_(format->options_page);
}

// Changes only the edit field; output_folder_ follows when the dialog closes. An empty answer
// keeps the old text.
void CBatchDlg::OnBrowse() {
  const QString folder = ChooseFolder(this, QStringLiteral("ﾌｫﾙﾀﾞの選択"), output_folder_edit_->text());
  if (!folder.isEmpty()) output_folder_edit_->setText(folder);
}

// Accepts the dialog without any selected file and leaves a pattern for the caller to list the
// folder with. Typed text comes first, then the extension of the chosen filter, else "*.*".
void CBatchDlg::OnSelectAll() {
  select_all_ = true;
  auto* name_edit = file_dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = name_edit ? name_edit->text().trimmed() : QString();
  const int index = filter_index();
  if (!typed.isEmpty()) {
    pattern_ = typed;
  } else if (index <= 1) {
    pattern_ = QStringLiteral("*.*");
  } else {
    std::string extension;
    // The filter list has the all-files entry in front, so filter 2 is registry entry 1.
    registry_.GetEntryExtension(index - 1, &extension);
    pattern_ = QStringLiteral("*.") + QString::fromStdString(extension);
  }
  if (name_edit) name_edit->setText(QStringLiteral("All Files"));
  done(QDialog::Accepted);
}

// Empty after select-all, so the caller must test select_all() before it takes an empty list for
// no choice.
QStringList CBatchDlg::selected_files() const {
  return select_all_ ? QStringList() : file_dialog_->selectedFiles();
}

// Counts from 1; a selected filter that is not in the list gives 0, because indexOf returns -1.
int CBatchDlg::filter_index() const {
  return static_cast<int>(file_dialog_->nameFilters().indexOf(file_dialog_->selectedNameFilter())) + 1;
}

QString CBatchDlg::current_folder() const { return file_dialog_->directory().absolutePath(); }

// Qt's reject also ends here, so closing with Escape fills the members as well.
void CBatchDlg::done(int result) {
  // What the caller reads is taken as the dialog closes, after OK or Cancel.
  suppress_messages_ = suppress_box_->isChecked();
  output_folder_ = output_folder_edit_->text();
  // An empty list has the current index -1, which is read as sub-type 0.
  sub_type_ = sub_type_list_->currentIndex() < 0 ? 0 : sub_type_list_->currentIndex();
  QDialog::done(result);
}

}  // namespace imageeditor
