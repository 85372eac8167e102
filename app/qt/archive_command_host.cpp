/*
 * Runs the modal file dialogs that ask which archive to write or to read. Both choosers build a
 * dialog on the parent window, pass it through SetUp for the shared filters, set their own mode,
 * and let Chosen run it and hand back the path. InstallArchiveCommands creates the single host and
 * hands it over before registering the commands.
 */
#include "app/qt/archive_command_host.h"

#include <QtWidgets/QFileDialog>

#include <memory>

#include "platform/messages.h"
#include "ui/qt/file_filters.h"

namespace {

constexpr int kArchiveFilterMessage = 40005;
constexpr int kSaveArchiveTitleMessage = 40370;

// Owns the host; SetArchiveCommandHost receives only a raw pointer to it.
std::unique_ptr<QtArchiveCommandHost> g_host;

// The archive dialogs: non-native, LHA and ZIP entries matching both cases
// of the extension.
void SetUp(QFileDialog* dialog, int filter_index) {
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setNameFilters(
      ui::QtNameFilters(std::string(platform::MessageText(kArchiveFilterMessage)), true));
  const QStringList filters = dialog->nameFilters();
  // The index counts from 1: 2 selects filters[1]. Zero or a number past the end leaves the
  // dialog's own selection.
  if (filter_index >= 1 && filter_index <= filters.size())
    dialog->selectNameFilter(filters[filter_index - 1]);
}

// On cancel or an empty selection, returns false with both outputs untouched.
bool Chosen(QFileDialog* dialog, std::filesystem::path* path, int* filter_index) {
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  *path = dialog->selectedFiles().front().toStdString();
  if (filter_index) {
    const int index = static_cast<int>(dialog->nameFilters().indexOf(dialog->selectedNameFilter()));
    // Back to counting from 1, so the value can be passed to SetUp again.
    if (index >= 0) *filter_index = index + 1;
  }
  return true;
}

}  // namespace

bool QtArchiveCommandHost::ChooseArchiveToSave(const std::string& proposed, int* filter_index,
                                               std::filesystem::path* archive) {
  QFileDialog dialog(parent_, QString::fromUtf8(platform::MessageText(kSaveArchiveTitleMessage)));
  // filter_index is read here, so unlike in Chosen it must not be null.
  SetUp(&dialog, *filter_index);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const std::filesystem::path name(proposed);
  // "/a/b.lzh" starts in /a with b.lzh filled in; a bare name sets no directory.
  if (name.has_parent_path()) dialog.setDirectory(QString::fromStdString(name.parent_path().string()));
  dialog.selectFile(QString::fromStdString(name.filename().string()));
  return Chosen(&dialog, archive, filter_index);
}

bool QtArchiveCommandHost::ChooseArchiveToOpen(std::filesystem::path* archive) {
  QFileDialog dialog(parent_, QStringLiteral("解凍するファイル"));
  SetUp(&dialog, 1);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.selectFile(QStringLiteral("*.lzh"));
  return Chosen(&dialog, archive, nullptr);
}

void InstallArchiveCommands(QWidget* main_window) {
  g_host = std::make_unique<QtArchiveCommandHost>(main_window);
  SetArchiveCommandHost(g_host.get());
  RegisterArchiveCommands();
}
