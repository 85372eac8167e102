// "解凍読込": the members of an archive in a six-column list; OK extracts the
// selected ones into the work folder and opens the drawings among them.
#pragma once

#include <QtWidgets/QDialog>

#include <filesystem>
#include <vector>

#include "fileio/archive_list.h"

class QTreeWidget;

namespace fileio {

class ArchiveListDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateWidth = 560;
  static constexpr int kTemplateHeight = 320;

  ArchiveListDialog(const std::filesystem::path& archive, std::filesystem::path temporary_folder,
                    ExtractedDrawingOpener* opener, QWidget* parent = nullptr);

  QTreeWidget* list() const { return list_; }
  // The selected rows, in list order.
  std::vector<int> SelectedRows() const;

  void accept() override;
  void reject() override;

 private:
  void Fill();
  std::array<int, kArchiveListColumns> ColumnWidths() const;

  ArchiveListDialogModel model_;
  std::filesystem::path temporary_folder_;
  ExtractedDrawingOpener* opener_;
  QTreeWidget* list_;
};

// Shows the list modally; 1 when it ended with OK, else 0.
int RunArchiveListDialog(const std::filesystem::path& archive,
                         const std::filesystem::path& temporary_folder,
                         ExtractedDrawingOpener* opener, QWidget* parent);

}  // namespace fileio
