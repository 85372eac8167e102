#include "app/qt/save_prompt.h"

#include <QtWidgets/QFileDialog>

bool QtSavePathPrompt::Prompt(std::filesystem::path* path, bool replace,
                              document::COrvaneDoc* doc, fileio::DrawingFileState* state) {
  fileio::PrepareSaveDialog(doc, state);
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, replace ? QStringLiteral("名前を付けて保存") : QStringLiteral("別名で保存"),
      QString::fromStdString(path->string()),
      QStringLiteral("ORVANE図面ﾌｧｲﾙ (*.mpz *.MPZ);;ORVANE単一図面ﾌｧｲﾙ (*.mpx *.MPX);;"
                     "MPWﾌｧｲﾙ (*.mpw *.MPW);;MPPﾌｧｲﾙ (*.mpp *.MPP);;すべてのﾌｧｲﾙ (*)"));
  if (chosen.isEmpty()) return false;
  *path = std::filesystem::path(chosen.toStdString());
  fileio::TakeSaveDialogChoice(fileio::SaveDialogChoice{}, doc, state);
  return true;
}
