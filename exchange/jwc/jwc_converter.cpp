#include "exchange/jwc/jwc_converter.h"

#include "document/orvane_doc.h"
#include "exchange/jwc/jwc_file.h"
#include "exchange/jwc/jwc_import.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/export_flattening.h"
#include "fileio/file_hooks.h"
#include "fileio/native_files.h"
#include "fileio/new_drawing.h"
#include "fileio/page_placement.h"
#include "platform/atomic_file.h"
#include "platform/mapped_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::jwc {
namespace {

void Report(const std::string& message, const std::filesystem::path& path) {
  platform::UserServices().MessageBox(message + "\n" + path.string(), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

bool CJwcConverter::ImportBytes(std::string_view bytes, const JwcReadSettings& settings,
                                document::COrvaneDoc* doc, std::string* error,
                                fileio::HeldKinds* kinds) {
  // The records go from the bytes straight into the drawing.
  JwcFile file;
  JwcRecordsInPlace records;
  const JwcReadResult read = ReadJwcBytesInPlace(bytes, &file, &records);
  if (!read.ok) {
    *error = read.error;
    return false;
  }
  if (ImportJwcDrawing(file, records, settings, doc, kinds) == 0) {
    *error = "メモリが不足しているため、JWCファイルを読み込めません。";
    return false;
  }
  return true;
}

bool CJwcConverter::ExportBytes(JwcExporter* exporter, std::string* bytes, std::string* error) {
  JwcFile file;
  if (!exporter->Fill(&file, error)) return false;
  return WriteJwcBytes(file, bytes, error);
}

bool CJwcConverter::Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
                           fileio::DrawingFileState* state) {
  platform::Profile& profile = platform::AppProfile();
  JwcSettings settings;
  LoadJwcSettings(profile, &settings);
  // No sheet while a drawing is opened only to take data from it.
  if (sheets_ && !fileio::SessionFlags().quiet_open &&
      !sheets_->ShowReadSheet(&settings, path))
    return false;
  SaveJwcSettings(profile, settings);

  // Parsed in place: the file is mapped, not copied into a string.
  platform::MappedFile bytes;
  std::string error;
  if (!bytes.Load(path)) {
    Report(fileio::kCannotOpenMessage, path);
    return false;
  }
  // The dispatch reset the drawing: it starts as a new one.
  fileio::DeleteContents(doc, state);
  fileio::LoadTemplateSettings({}, doc, state);
  fileio::HeldKinds kinds;
  // The comment starts as the new drawing's; the file's replaces it.
  doc->set_comment(fileio::CommentOf(*state));
  if (!ImportBytes(bytes.view(), settings.read, doc, &error, &kinds)) {
    Report(error, path);
    return false;
  }
  fileio::PutPageIntoState(*doc, state);
  // The finishing steps of the open learn from this what the records hold
  // instead of walking them once more.
  state->kinds_read = kinds;
  // The file's comment is the drawing's from now on: its settings keep it
  // (saving, the save dialog and the drawing sheet read it there).
  fileio::SetCommentOf(state, doc->comment());
  return true;
}

bool CJwcConverter::Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
                           fileio::DrawingFileState* state) {
  // The save keeps the records and puts them back afterwards: compacting
  // and flattening (which compacts first) never reach the open drawing.
  if (fileio::FlattenForExport(doc, fileio::kFlattenJwc) == 0) {
    Report(fileio::kWriteErrorMessage, path);
    return false;
  }
  platform::Profile& profile = platform::AppProfile();
  JwcSettings settings;
  LoadJwcSettings(profile, &settings);
  JwcExporter exporter(*doc, settings.write);
  const bool unattended = fileio::SessionFlags().quiet_open || (state && state->auto_saving);
  if (sheets_ && !unattended && !sheets_->ShowWriteSheet(&settings, &exporter, path)) return false;
  settings.write = exporter.settings();
  SaveJwcSettings(profile, settings);

  std::string bytes, error;
  if (!ExportBytes(&exporter, &bytes, &error)) {
    Report(error, path);
    return false;
  }
  // Written beside the target and moved over it: a failed save leaves the
  // old file.
  if (!platform::WriteFileAtomically(path, bytes, &error)) {
    Report(fileio::kWriteErrorMessage, path);
    return false;
  }
  return true;
}

void InstallJwcConverter(JwcSheets* sheets) {
  static CJwcConverter converter(nullptr);
  converter = CJwcConverter(sheets);
  fileio::SetFormatConverter(fileio::FileFormat::Jwc, &converter);
}

}  // namespace exchange::jwc
