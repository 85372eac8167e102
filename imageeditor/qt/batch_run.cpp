/*
 * Carries the batch command from the dialog to the finished run. Stored settings go into
 * CBatchDlg, the accepted choices are written back, and a BatchRequest is built from them. The
 * conversion then runs with a CBatchProgressDlg as its log, and the function keeps handling events
 * until the user is done with that window. Paths are kept in stored form in the settings and
 * converted at this border.
 */
#include "imageeditor/qt/batch_run.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include "imageeditor/file_prompt_rules.h"
#include "imageeditor/qt/batch_dialog.h"
#include "imageeditor/qt/batch_progress_dialog.h"
#include "imageeditor/save_formats.h"
#include "platform/paths.h"

namespace imageeditor {

namespace {

// A stored folder as a local one; none stored (or one that does not map)
// is where the file dialogs start, the home folder, not the root.
QString LocalFolder(const std::string& stored) {
  const auto local = stored.empty() ? std::nullopt : platform::DefaultPathMapper().ToLocal(stored);
  return QString::fromStdString(local ? local->string() : FirstFolder());
}

std::string StoredFolder(const QString& local) {
  return platform::DefaultPathMapper().ToStored(local.toStdString());
}

}  // namespace

void RunBatchConversionCommand(QWidget* main_window, platform::Profile& settings,
                               const BatchRunHooks& hooks) {
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  CBatchDlg dialog(registry, settings, main_window);
  dialog.SetOptionsHandler(hooks.show_format_options);
  dialog.SetFilterIndex(settings.GetInt("BatchDialog", "OpenIndex", 0));
  dialog.SetInitialFolder(LocalFolder(settings.GetString("BatchDialog", "OpenDir", "")));
  dialog.SetOutputFolder(LocalFolder(settings.GetString("BatchDialog", "OutputDir", "")));
  dialog.SetOutputTypeIndex(settings.GetInt("BatchDialog", "OutIndex", 0));
  const int result = dialog.exec();
  // A cancelled dialog returns before the settings below are written, so the stored folders and
  // types stay as they were.
  if (result != QDialog::Accepted && !dialog.select_all()) return;
  const QStringList files = dialog.selected_files();
  if (!dialog.select_all() && (files.isEmpty() || files.front().isEmpty())) return;

  // The request has a single input folder, so the folder of the first file stands for the whole
  // selection, and the names below are cut to their last part.
  const QString input_folder =
      dialog.select_all() ? dialog.current_folder() : QFileInfo(files.front()).absolutePath();
  settings.WriteString("BatchDialog", "OpenDir", StoredFolder(input_folder + "/"));
  settings.WriteInt("BatchDialog", "OpenIndex", dialog.filter_index());
  settings.WriteString("BatchDialog", "OutputDir", StoredFolder(dialog.output_folder()));
  // The setting counts from 0 as SetOutputTypeIndex expects: type 3 is stored as 2 and comes back
  // as type 3.
  settings.WriteInt("BatchDialog", "OutIndex", dialog.output_type() - 1);
  if (!dialog.type_key().isEmpty())
    settings.WriteInt("BatchSubTypes", dialog.type_key().toStdString(), dialog.sub_type());

  BatchRequest request;
  request.input_folder = input_folder.toStdString();
  request.output_folder = dialog.output_folder().toStdString();
  request.output_type = dialog.output_type();
  request.sub_type = dialog.sub_type();
  request.open_type_index = dialog.filter_index() - 1;
  request.suppress_messages = dialog.suppress_messages();
  if (dialog.select_all()) {
    const QString pattern = dialog.pattern();
    const bool wildcard = pattern.contains('*') || pattern.contains('?');
    // Typed text without a wildcard, such as "photo", is not used as a pattern; the whole folder
    // is listed.
    request.names = ListBatchFolder(request.input_folder, wildcard ? pattern.toStdString() : "*.*");
  } else {
    for (const QString& file : files) request.names.push_back(QFileInfo(file).fileName().toStdString());
  }

  CBatchProgressDlg progress(settings, main_window);
  progress.show();
  BatchServices services;
  // The services only point to objects that belong to this function or its caller, and these
  // outlive the call below.
  services.registry = &registry;
  services.settings = &settings;
  services.raw_prompt = hooks.raw_prompt;
  services.prepare = hooks.prepare;
  services.progress = hooks.progress;
  RunBatchConversion(request, progress, services);
  // `progress` is a local object, so returning at once would destroy the window with its log.
  // Closing it from the title bar does not set the OK flag, hence the visibility test.
  while (!progress.done_pressed() && progress.isVisible()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
}

}  // namespace imageeditor
