/*
 * Puts the question asked for each block file and gives the block-file loading its access to the
 * program's drawings. AskBlockLoad fills a dialog, runs it modal and turns its result and two
 * flags into one of four answers. OpenHidden reads a drawing into a document without a window and
 * drops the file state once the document is handed over. The choosers are function members, and
 * until they are set a choice counts as cancelled.
 */
#include "commands/layer/blocks/block_file_dialogs.h"

#include <filesystem>
#include <system_error>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/new_drawing.h"
#include "fileio/old_native_formats.h"
#include "platform/cp932.h"

namespace commands::layer {

namespace {

const ui::DialogTemplate& LoadTemplate() {
  static const ui::DialogTemplate t = [] {
    using ui::ControlKind;
    using D = CBlockLoadDlg;
    ui::DialogTemplate d{D::kTemplateId, "ブロックの読み込み", {}};
    d.controls = {
        {ControlKind::Picture, D::kPreview, "", "the file's contents", 0, 30, 8},
        {ControlKind::Label, -1, "ﾌﾞﾛｯｸ名(&N)"},
        {ControlKind::EditCombo, D::kName, "", "the block's name", ui::kControlSameRow, 24},
        {ControlKind::Label, -1, "ﾌｧｲﾙ名(&F)"},
        {ControlKind::Label, D::kPath, "", "the file", ui::kControlSameRow, 30},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
        {ControlKind::Button, D::kLoadAll, "すべて読込(&A)", "load every remaining file"},
        {ControlKind::Button, D::kStop, "読込み中止(&Q)", "stop loading", ui::kControlSameRow},
    };
    return d;
  }();
  return t;
}

}  // namespace

CBlockLoadDlg::CBlockLoadDlg() : ui::CCommandDialog(LoadTemplate()) {}

// The state points into the borrowed block, so it is good only as long as that block lives;
// without a block only the projection is set.
BlockPreviewState CBlockLoadDlg::preview() const {
  BlockPreviewState state;
  if (block) {
    state.entry = &block->entry;
    state.records = &block->records;
  }
  state.projection = 0;
  return state;
}

// The table and the name are Shift-JIS while the controls take UTF-8, hence the conversions. The
// flags are cleared so that a second run does not answer with the button of the first.
void CBlockLoadDlg::OnInitDialog() {
  load_all = stop = false;
  std::vector<std::string> names;
  if (doc) {
    const document::BlockTable& table = doc->block_table();
    for (int i = 0; i < table.count(); ++i)
      names.push_back(platform::Cp932ToUtf8(document::BlockName(*table.entry(i))));
  }
  SetItems(kName, std::move(names));
  SetText(kName, platform::Cp932ToUtf8(name));
  SetText(kPath, path);
}

bool CBlockLoadDlg::ExchangeData(bool save) {
  if (save) name = platform::Utf8ToCp932(Text(kName));
  return true;
}

// Both buttons end the dialog like OK or Cancel, so the flag is set first: it is what lets
// AskBlockLoad tell them apart.
void CBlockLoadDlg::OnCommand(int id) {
  if (id == kLoadAll) {
    load_all = true;
    OnOK();
  } else if (id == kStop) {
    stop = true;
    OnCancel();
  }
}

// ----- Services

bool AppBlockFileServices::ChooseFiles(const fileio::BlockOpenRequest& request,
                                       std::string* names, bool* show_comment) {
  return choose_files && choose_files(request, names, show_comment);
}

fileio::WindowlessDrawing AppBlockFileServices::OpenHidden(const std::string& path) {
  fileio::WindowlessDrawing hidden;
  const std::filesystem::path file(path);
  std::error_code error;
  // With the error code a missing file gives false instead of an exception, and the caller gets a
  // result without a document.
  if (!std::filesystem::is_regular_file(file, error)) return hidden;
  fileio::OpenedDrawing drawing;
  // A drawing the program holds open is read from a copy: its hold on the
  // file stays as it is.
  std::filesystem::path read_path = file, temporary;
  if (COrvaneApp* app = TheApp(); app && app->IsDocumentOpen(file)) {
    temporary = fileio::MakeExclusiveCopy(file, app->drawing_documents().temporary_folder(),
                                          file.extension().string());
    // An empty path means there is no copy, and then the file itself is read.
    if (!temporary.empty()) read_path = temporary;
  }
  const bool read = fileio::OpenDrawing(read_path, drawing.doc.get(), drawing.state.get());
  // The hold on the file ends before the copy is deleted, whether or not the reading succeeded.
  drawing.state->lock.Release();
  if (!temporary.empty()) std::filesystem::remove(temporary, error);
  if (!read) return hidden;
  // The converter is reached through the state, which ends with this function, so its origin is
  // copied out here.
  if (const auto* mpp = fileio::MppFileConverter::ConverterOf(*drawing.state)) {
    hidden.has_reader_origin = true;
    hidden.reader_origin_x = mpp->point_b_x;
    hidden.reader_origin_y = mpp->point_b_y;
  } else if (const auto* mpw = fileio::MpwFileConverter::ConverterOf(*drawing.state)) {
    hidden.has_reader_origin = true;
    hidden.reader_origin_x = mpw->point_b_x;
    hidden.reader_origin_y = mpw->point_b_y;
  }
  hidden.doc = std::move(drawing.doc);
  return hidden;
}

std::unique_ptr<document::COrvaneDoc> AppBlockFileServices::NewHidden() {
  fileio::OpenedDrawing drawing;
  fileio::NewDrawing(drawing.doc.get(), drawing.state.get());
  // The document is a member and not a local variable, so it has to be moved explicitly.
  return std::move(drawing.doc);
}

std::vector<std::string> AppBlockFileServices::OpenDrawingPaths() {
  std::vector<std::string> paths;
  if (COrvaneApp* app = TheApp())
    for (const auto& drawing : app->drawing_documents().drawings())
      if (drawing && drawing->state && !drawing->state->path.empty())
        paths.push_back(drawing->state->path.string());
  return paths;
}

// The name is written back only for result 1. Any other result skips this file, unless the stop
// button set its flag, which gives kQuit.
fileio::BlockLoadAnswer AppBlockFileServices::AskBlockLoad(std::string* name,
                                                           const std::string& path,
                                                           const document::COrvaneDoc& doc,
                                                           const fileio::FileBlock& block) {
  CBlockLoadDlg dialog;
  dialog.name = *name;
  dialog.path = path;
  dialog.doc = &doc;
  dialog.block = &block;
  const int result = dialog.DoModal();
  if (result == 1) {
    *name = dialog.name;
    return dialog.load_all ? fileio::BlockLoadAnswer::kLoadAll : fileio::BlockLoadAnswer::kLoad;
  }
  return dialog.stop ? fileio::BlockLoadAnswer::kQuit : fileio::BlockLoadAnswer::kSkip;
}

bool AppBlockFileServices::PromptSaveFileName(const std::string& name, std::string* path) {
  return choose_save_name && choose_save_name(name, path);
}

bool AppBlockFileServices::SaveCopyAs(document::COrvaneDoc& doc, const std::string& path) {
  // The state lives for this call only, so nothing the save notes in it is kept.
  fileio::DrawingFileState state;
  return fileio::SaveCopyAs(std::filesystem::path(path), &doc, &state);
}

}  // namespace commands::layer
