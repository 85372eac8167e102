// The file dialogs that show a drawing's comment, on Qt's own (non-native)
// file dialog with a panel beside the file list: the save dialog takes the
// comment and reaches the save options; the open dialog shows the comment
// of the file under the cursor while its switch is on.
#pragma once

#include <QtWidgets/QFileDialog>

#include <filesystem>
#include <string>

#include "fileio/dialogs/comment_dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace fileio {

// CSaveDlg.
class CommentSaveDialog : public QFileDialog {
  Q_OBJECT

 public:
  // `filter` in the stored form ("text|pattern|...||"); `filter_index`
  // 1-based (0 keeps the first).
  CommentSaveDialog(QWidget* parent, const std::string& filter,
                    const std::filesystem::path& proposed, int filter_index,
                    const SaveDialogChoice& choice, const RecentTables& recent,
                    SaveOptionsServices* services);

  // After OK: the comment (CP932, cut at a whole character by the taker)
  // and the options; the recent list as the options dialog left it.
  SaveDialogChoice choice() const;
  const RecentTables& recent() const { return recent_; }

  QLineEdit* comment_edit() const { return comment_; }
  QPushButton* options_button() const { return options_; }
  // The name typed in the file-name field.
  QString TypedName() const;

  // The user chose filter entry `index` (1-based).
  void FilterChosen(int index);
  // "オプション(&O)...".
  void RunOptions();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SaveDialogChoice choice_;
  RecentTables recent_;
  SaveOptionsServices* services_;
  QLineEdit* comment_ = nullptr;
  QPushButton* options_ = nullptr;
};

// COpenComment4Dlg.
class CommentOpenDialog;

// Runs the open dialog on `filter` (the stored form) in `folder` (empty:
// Qt's start) with filter entry *filter_index (1-based) preset, which
// becomes the chosen entry after OK. The comment switch starts from
// *show_comment and goes back into it and into "General"/
// "bDispCommentOnOpen". The chosen files; none when cancelled.
QStringList RunCommentOpenDialog(QWidget* parent, const std::string& filter,
                                 const std::string& folder, int* filter_index, int* show_comment,
                                 DrawingDocuments* documents);

class CommentOpenDialog : public QFileDialog {
  Q_OBJECT

 public:
  CommentOpenDialog(QWidget* parent, const std::string& filter, bool show_comment,
                    DrawingDocuments* documents);

  bool show_comment() const { return model_.show(); }
  QCheckBox* show_check() const { return check_; }
  QLineEdit* comment_field() const { return field_; }
  // The file under the cursor changed.
  void CurrentChanged(const QString& path);
  // The dialog's open button.
  QPushButton* open_button() const;
  // Whether the name box names one existing file, in the dialog's folder
  // or by its whole path.
  bool TypedNameIsAFile() const;
  // Whether the chosen file type lists the file (by its name's patterns).
  bool ChosenTypeShows(const QString& path) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The open button greyed by Qt for a typed name of an existing file is
  // enabled again.
  void KeepOpenButton();

  OpenCommentModel model_;
  QCheckBox* check_ = nullptr;
  QLineEdit* field_ = nullptr;
  // The file whose comment the field shows, so that a file reached twice
  // (as the current row and as the selection) is read once.
  QString shown_path_;
};

// The program's services of the save options dialog: Qt's file dialog and
// the desktop's associated program.
class QtSaveOptionsServices : public SaveOptionsServices {
 public:
  explicit QtSaveOptionsServices(QWidget* parent) : parent_(parent) {}
  bool ChooseTableFile(std::string* path) override;
  void OpenWithAssociatedProgram(const std::string& path) override;

 private:
  QWidget* parent_;
};

}  // namespace fileio
