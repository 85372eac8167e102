#include "exchange/sxf/sxf_converter.h"

#include <iostream>
#include <optional>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/export_flattening.h"
#include "fileio/native_files.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/page_placement.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::sxf {
namespace {

void Report(const std::string& message, const std::filesystem::path& path) {
  platform::UserServices().MessageBox(message + "\n" + path.string(), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

std::string PopAll(SxfFile* file) {
  std::string text, all;
  int number = 0;
  while (file->PopMessage(&text, &number)) all += (all.empty() ? "" : "\n") + text;
  return all;
}

}  // namespace

// The folder of the partial drawings kept as files: the input path without
// its extension, or the input's own folder when that path is a file.
bool CSxfConverter::PartialDrawingFolder(const std::filesystem::path& path, SxfPartialDrawingFiles* files) {
  std::error_code ec;
  std::filesystem::path folder = path;
  folder.replace_extension();
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) folder = path.parent_path();
  if (folder.empty()) folder = ".";
  files->folder = folder;
  files->made_folder = false;
  if (std::filesystem::is_directory(folder, ec)) return true;
  files->made_folder = std::filesystem::create_directory(folder, ec);
  return files->made_folder;
}

bool CSxfConverter::ImportFile(const std::filesystem::path& path, const SxfReadSettings& settings,
                               document::COrvaneDoc* doc, SxfImportReport* report, std::string* error) {
  SxfFile file;
  SxfOpenParameters parameters;
  parameters.tolerances = {settings.Tolerance1R, settings.Tolerance2R, settings.Tolerance3R};
  parameters.level = settings.nReadLevel;
  parameters.mode = SxfVariantFor(path) == SxfVariant::kAp202 ? 2 : 1;
  // The drawing's first features are converted while the rest of the file
  // is read; on any way out that does not go on from them they are taken
  // out again.
  std::optional<SxfEarlyImport> early;
  if (parameters.mode == 1) early.emplace(doc);
  if (file.Open(path, kSxfRead, parameters, early ? early->feed() : nullptr) < 0) {
    *error = PopAll(&file);
    return false;
  }
  for (const std::string& skipped : file.skipped()) report->dropped.push_back(skipped);
  report->no_drawing = file.document().assemblies.empty();
  report->schema = file.document().schema;
  SxfPartialDrawingFiles files;
  // A single partial drawing may be asked to go onto the sheet all the same.
  int partial_drawings = 0;
  for (const SfcAssembly& entry : file.document().assemblies)
    if (const auto* figure = std::get_if<SxfCompositeFigure>(&entry.assembly))
      partial_drawings += figure->flag == 1 || figure->flag == 2;
  const bool keep_files = settings.nFigureConv == 0 && partial_drawings > 0 &&
                          !(settings.bExplodeOneFigure != 0 && partial_drawings == 1);
  if (keep_files && !PartialDrawingFolder(path, &files)) {
    *error = "部分図を保存するフォルダを作れません。";
    return false;
  }
  if (ImportSxfDrawing(&file, doc, report, keep_files ? &files : nullptr, early ? &*early : nullptr) == 0) {
    // Nothing of a failed import stays behind: only the files it wrote go,
    // and its folder when it made it.
    RemovePartialDrawingFiles(&files);
    *error = keep_files ? "部分図を保存できないか、メモリが不足しているため、SXFファイルを読み込めません。"
                        : "メモリが不足しているため、SXFファイルを読み込めません。";
    return false;
  }
  file.Close();
  return true;
}

bool CSxfConverter::ExportFile(const std::filesystem::path& path, const SxfWriteSettings& settings,
                               const document::COrvaneDoc& doc, SxfExportReport* report, std::string* error) {
  SxfFile file;
  SxfOpenParameters parameters;
  parameters.tolerances = {settings.Tolerance1W, settings.Tolerance2W, 0};
  parameters.level = 2;
  parameters.mode = SxfVariantFor(path) == SxfVariant::kAp202 ? 2 : 1;
  parameters.strings = {"", "", "VEL-MOR", ""};
  if (file.Open(path, kSxfWrite, parameters) < 0) {
    *error = PopAll(&file);
    return false;
  }
  if (ExportSxfDrawing(doc, settings, &file, report) == 0) {
    *error = "メモリが不足しているため、SXFファイルを書き込めません。";
    return false;
  }
  if (file.Close() < 0) {
    // The file system's reason is in its own (English) words: the person
    // saving is told in the program's, the reason goes to the error stream.
    std::clog << "SXF: " << PopAll(&file) << '\n';
    *error = fileio::kWriteErrorMessage;
    return false;
  }
  return true;
}

// Features left out are not silent: they are counted on the error stream,
// and a person saving or opening is told how many.
void CSxfConverter::ReportDropped(const std::vector<std::string>& dropped, bool writing) {
  last_dropped_ = dropped;
  if (dropped.empty()) return;
  for (const std::string& line : dropped) std::clog << "SXF: " << line << '\n';
  if (fileio::SessionFlags().quiet_open) return;
  std::string message = std::to_string(dropped.size()) +
                        (writing ? " 個の要素をSXFファイルに書き込めませんでした。"
                                 : " 個の要素をSXFファイルから読み込めませんでした。");
  // What names a figure (a partial drawing that cannot be placed above all)
  // is told by name: the user would look for its contents in vain.
  constexpr int kNamedLines = 10;
  int named = 0;
  for (const std::string& line : dropped)
    if (line.find("「") != std::string::npos && named++ < kNamedLines) message += "\n" + line;
  if (named > kNamedLines) message += "\n…";
  platform::UserServices().MessageBox(message, "", platform::kMbOk | platform::kMbIconInformation);
}

bool CSxfConverter::Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
                           fileio::DrawingFileState* state) {
  platform::Profile& profile = platform::AppProfile();
  SxfSettings settings;
  LoadSxfSettings(profile, &settings);
  const bool hidden = fileio::SessionFlags().quiet_open;
  if (!hidden && dialogs_ && !dialogs_->ShowReadDialog(&settings.read, path)) return false;
  SaveSxfSettings(profile, settings);
  // A hidden open places partial drawings onto the sheet: it leaves no
  // files behind.
  if (hidden) settings.read.nFigureConv = 1;

  fileio::DeleteContents(doc, state);
  fileio::LoadTemplateSettings({}, doc, state);
  // The comment starts as the new drawing's; the file's replaces it.
  doc->set_comment(fileio::CommentOf(*state));
  SxfImportReport report;
  std::string error;
  if (!ImportFile(path, settings.read, doc, &report, &error)) {
    Report(error.empty() ? std::string(fileio::kCannotOpenMessage) : error, path);
    return false;
  }
  fileio::PutPageIntoState(*doc, state);
  // The finishing steps of the open learn from the import what the records
  // hold, when it could tell, instead of walking them once more.
  state->kinds_read = report.kinds;
  // The file's comment is the drawing's from now on: its settings keep it
  // (saving, the save dialog and the drawing sheet read it there).
  fileio::SetCommentOf(state, doc->comment());
  if (report.no_drawing) ReportNoDrawing(path, report.schema);
  ReportDropped(report.dropped, false);
  return true;
}

// A file that opens as an empty drawing because it holds none is not
// silent: the person is told, with the file, and with the schema a STEP file
// of another kind names (an information: the open itself went well).
void CSxfConverter::ReportNoDrawing(const std::filesystem::path& path, const std::string& schema) {
  std::string message = path.string() + "\nこのファイルにはSXFの図面がありません。";
  const std::string named = platform::Cp932ToUtf8(schema);
  if (!named.empty() && named != "ASSOCIATIVE_DRAUGHTING" && named != "ASSOCIATIVE_DRAFTING")
    message += "\nスキーマ「" + named + "」のデータは読み込みませんでした。";
  std::clog << "SXF: " << path.string() << ": no SXF drawing" << (named.empty() ? "" : " (schema " + named + ")")
            << '\n';
  if (fileio::SessionFlags().quiet_open) return;
  platform::UserServices().MessageBox(message, "", platform::kMbOk | platform::kMbIconInformation);
}

namespace {

// Expands the drawing's references for a save and, when it ends, erases the
// block definitions the expansion added to the drawing.
class ExpandedReferences {
 public:
  explicit ExpandedReferences(document::COrvaneDoc* doc) : doc_(doc), blocks_(doc->block_table().count()) {}
  ~ExpandedReferences() {
    document::BlockTable& table = doc_->block_table();
    for (int i = table.count() - 1; i >= blocks_; --i) table.Erase(i);
  }
  ExpandedReferences(const ExpandedReferences&) = delete;
  ExpandedReferences& operator=(const ExpandedReferences&) = delete;

  // False when memory ran out. A drawing without references is left alone
  // (the expansion compacts the records first, which a large drawing would
  // pay for nothing).
  bool Expand(bool overlays) {
    bool any = false;
    for (int i = 0; i < doc_->used_count() && !any; ++i) {
      const std::uint8_t type = doc_->records()[i].type();
      any = type == geometry::OBJ_SYMBOL || (overlays && type == geometry::OBJ_OVERLAY);
    }
    if (!any) return true;
    fileio::FlattenSwitches what;
    what.ellipses = what.dimensions = what.leaders = false;
    what.symbols = true;
    what.overlays = overlays;
    return fileio::ExpandReferencesForExport(doc_, what) != 0;
  }

 private:
  document::COrvaneDoc* doc_;
  int blocks_;
};

}  // namespace

bool CSxfConverter::Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
                           fileio::DrawingFileState* state) {
  platform::Profile& profile = platform::AppProfile();
  SxfSettings settings;
  LoadSxfSettings(profile, &settings);
  settings.write.default_point_style = profile.GetInt("General", "nPrintPointType", 1);
  const double scale = doc->page_settings().drawing_scale;
  const bool unattended = fileio::SessionFlags().quiet_open || (state && state->auto_saving);
  if (dialogs_ && !unattended && !dialogs_->ShowWriteDialog(&settings.write, path, scale)) return false;
  if (scale != 1) settings.write.nSymbolConv = 1;
  settings.write.Tolerance3W = 0;
  settings.write.nWriteLevel = 2;
  settings.write.nWriteMode = 1;
  SaveSxfSettings(profile, settings);

  // Symbol references (and overlay references when they are to be
  // converted) go out as their drawings' primitives placed by the
  // reference. The save puts the records back afterwards; the block
  // definitions the expansion merged in are taken out again here.
  ExpandedReferences expanded(doc);
  if (!expanded.Expand(settings.write.bOverlayConv != 0)) {
    Report(std::string(fileio::kWriteErrorMessage), path);
    return false;
  }
  SxfExportReport report;
  std::string error;
  if (!ExportFile(path, settings.write, *doc, &report, &error)) {
    Report(error.empty() ? std::string(fileio::kWriteErrorMessage) : error, path);
    return false;
  }
  ReportDropped(report.dropped, true);
  return true;
}

void InstallSxfConverter(SxfDialogs* dialogs) {
  static CSxfConverter converter(nullptr);
  converter = CSxfConverter(dialogs);
  fileio::SetFormatConverter(fileio::FileFormat::Sfc, &converter);
  fileio::SetFormatConverter(fileio::FileFormat::P21, &converter);
}

}  // namespace exchange::sxf
