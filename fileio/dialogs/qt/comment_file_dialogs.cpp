#include "fileio/dialogs/qt/comment_file_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/messages.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"

namespace fileio {
namespace {

QString FromCp932(const std::string& text) {
  return QString::fromStdString(platform::Cp932ToUtf8(text));
}

// Puts the panel to the right of the dialog's own controls.
void AddSidePanel(QFileDialog* dialog, QWidget* panel) {
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
  } else if (dialog->layout()) {
    dialog->layout()->addWidget(panel);
  }
}

void SetUpNonNative(QFileDialog* dialog, const std::string& filter) {
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setNameFilters(ui::QtNameFilters(filter, /*both_cases=*/true));
}

}  // namespace

CommentSaveDialog::CommentSaveDialog(QWidget* parent, const std::string& filter,
                                     const std::filesystem::path& proposed, int filter_index,
                                     const SaveDialogChoice& choice, const RecentTables& recent,
                                     SaveOptionsServices* services)
    : QFileDialog(parent), choice_(choice), recent_(recent), services_(services) {
  SetUpNonNative(this, filter);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  const QStringList filters = nameFilters();
  if (filter_index >= 1 && filter_index <= filters.size()) selectNameFilter(filters[filter_index - 1]);
  if (!proposed.empty()) {
    if (proposed.has_parent_path()) setDirectory(QString::fromStdString(proposed.parent_path().string()));
    selectFile(QString::fromStdString(proposed.filename().string()));
  }

  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  auto* label = new QLabel(QStringLiteral("コメント(&C)："), panel);
  comment_ = new QLineEdit(FromCp932(choice_.comment), panel);
  comment_->setObjectName(QStringLiteral("id%1").arg(kSaveCommentEdit));
  comment_->setMaxLength(255);
  label->setBuddy(comment_);
  options_ = new QPushButton(QStringLiteral("オプション(&O)..."), panel);
  options_->setObjectName(QStringLiteral("id%1").arg(kSaveOptionsButton));
  options_->setAutoDefault(false);
  column->addWidget(label);
  column->addWidget(comment_);
  column->addWidget(options_);
  column->addStretch();
  AddSidePanel(this, panel);

  connect(options_, &QPushButton::clicked, this, &CommentSaveDialog::RunOptions);
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& name) {
    FilterChosen(static_cast<int>(nameFilters().indexOf(name)) + 1);
  });
}

QString CommentSaveDialog::TypedName() const {
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) return edit->text();
  return {};
}

void CommentSaveDialog::FilterChosen(int index) {
  const QString typed = TypedName();
  if (typed.isEmpty()) return;
  const std::string renamed = NameForSaveFilter(typed.toStdString(), index);
  if (renamed != typed.toStdString()) selectFile(QString::fromStdString(renamed));
}

void CommentSaveDialog::RunOptions() {
  CSaveOptionsDlg options(choice_, recent_, services_);
  if (options.DoModal() != 1) return;
  const std::string comment = choice_.comment;
  choice_ = options.model().choice();
  choice_.comment = comment;
  recent_ = options.model().recent();
}

SaveDialogChoice CommentSaveDialog::choice() const {
  SaveDialogChoice result = choice_;
  result.comment = platform::Utf8ToCp932(comment_->text().toStdString());
  return result;
}

void CommentSaveDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  ui::PlaceWidgetAtCursor(this, 0);
}

CommentOpenDialog::CommentOpenDialog(QWidget* parent, const std::string& filter,
                                     bool show_comment, DrawingDocuments* documents)
    : QFileDialog(parent), model_(show_comment, documents) {
  SetUpNonNative(this, filter);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFiles);

  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  check_ = new QCheckBox(QStringLiteral("ｺﾒﾝﾄ表示(&M)"), panel);
  check_->setObjectName(QStringLiteral("id%1").arg(kOpenShowCommentCheck));
  check_->setChecked(show_comment);
  field_ = new QLineEdit(panel);
  field_->setObjectName(QStringLiteral("id%1").arg(kOpenCommentField));
  field_->setReadOnly(true);
  field_->setMinimumWidth(200);
  column->addWidget(check_);
  column->addWidget(field_);
  column->addStretch();
  AddSidePanel(this, panel);

  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    model_.SetShow(on);
    shown_path_.clear();
  });
  connect(this, &QFileDialog::currentChanged, this, &CommentOpenDialog::CurrentChanged);
  // A name typed into the name box selects its file in the list without
  // making it the current row: the selected file is the one to show, and
  // with none selected the box shows nothing (not the comment of a file
  // the name named on the way, "PLAN" of "PLAN.MPZ" for "PLAN.MPX"). A file
  // the chosen type hides shows nothing either: Qt selects it only when its
  // name was typed before the list knew the file (the folder not listed
  // yet, or the file new in it), and then puts it into the list past the
  // type, so whether its comment showed would hang on how fast the
  // folder was read.
  auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (list && list->selectionModel()) {
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
      const qsizetype rows = list->selectionModel()->selectedRows().size();
      if (rows > 1) return;
      const QStringList files = selectedFiles();
      if (rows == 1 && files.size() == 1 && ChosenTypeShows(files.front())) {
        CurrentChanged(files.front());
        return;
      }
      shown_path_.clear();
      field_->clear();
    });
  }
  // Qt's dialog greys its open button for a typed name that the chosen
  // file type hides from the list ("plan.mpx" under "*.mpz"), while Return
  // in the name box opens that file all the same; a named file that exists
  // keeps the button, as the desktop's own open dialogs do.
  if (QPushButton* open = open_button()) open->installEventFilter(this);
  // Qt judges the typed name before this (its connection came first) and
  // leaves a button it had greyed without telling.
  if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    connect(name, &QLineEdit::textChanged, this, &CommentOpenDialog::KeepOpenButton);
}

void CommentOpenDialog::KeepOpenButton() {
  QPushButton* open = open_button();
  if (open && !open->isEnabled() && TypedNameIsAFile()) open->setEnabled(true);
}

QPushButton* CommentOpenDialog::open_button() const {
  auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

bool CommentOpenDialog::TypedNameIsAFile() const {
  auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = edit ? edit->text().trimmed() : QString();
  // Several quoted names are Qt's own to judge.
  if (typed.isEmpty() || typed.contains(QLatin1Char('"'))) return false;
  const QFileInfo info(QFileInfo(typed).isAbsolute() ? typed : directory().filePath(typed));
  return info.isFile();
}

bool CommentOpenDialog::ChosenTypeShows(const QString& path) const {
  // The patterns of the chosen entry: "ORVANE図面ﾌｧｲﾙ(*.mpz) (*.mpz *.MPZ)"
  // keeps them in its last parentheses.
  QString filter = selectedNameFilter();
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
  if (open >= 0 && close > open) filter = filter.mid(open + 1, close - open - 1);
  const QStringList patterns = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return patterns.isEmpty() || QDir::match(patterns, QFileInfo(path).fileName());
}

bool CommentOpenDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && watched == open_button()) KeepOpenButton();
  return QFileDialog::eventFilter(watched, event);
}

void CommentOpenDialog::CurrentChanged(const QString& path) {
  if (!model_.show() || path == shown_path_) return;
  shown_path_ = path;
  field_->setText(FromCp932(model_.CurrentChanged(std::filesystem::path(path.toStdString()))));
}

void CommentOpenDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  ui::PlaceWidgetAtCursor(this, 0);
}

bool QtSaveOptionsServices::ChooseTableFile(std::string* path) {
  QFileDialog dialog(parent_);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("ini"));
  dialog.setNameFilters(
      ui::QtNameFilters(std::string(platform::MessageText(kIniFilterMessage)), true));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = dialog.selectedFiles().front().toStdString();
  return true;
}

void QtSaveOptionsServices::OpenWithAssociatedProgram(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

QStringList RunCommentOpenDialog(QWidget* parent, const std::string& filter,
                                 const std::string& folder, int* filter_index, int* show_comment,
                                 DrawingDocuments* documents) {
  CommentOpenDialog dialog(parent, filter, *show_comment != 0, documents);
  dialog.setDefaultSuffix(QStringLiteral("MPZ"));
  if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
  const QStringList filters = dialog.nameFilters();
  if (*filter_index >= 1 && *filter_index <= filters.size())
    dialog.selectNameFilter(filters[*filter_index - 1]);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  *show_comment = dialog.show_comment() ? 1 : 0;
  platform::AppProfile().WriteInt("General", "bDispCommentOnOpen", *show_comment);
  if (!accepted) return {};
  *filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles();
}

}  // namespace fileio
