/*
 * Chooses which drawings go into an archive and under what names, then saves each as a copy in a
 * work folder and packs that copy. One ArchivePacker serves one archive: its list of used names
 * grows with each Pack call and keeps later members distinct.
 */
#include "fileio/archive_save.h"

#include "fileio/archive_library.h"
#include "fileio/document_file.h"
#include "fileio/new_drawing.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

// Indexed by the archive choice, so the order must match its numbering.
const char* const kChoiceExtensions[] = {".lzh", ".zip", ".cab"};

}  // namespace

std::string ArchiveNameOfDrawing(const DrawingFileState& state) {
  if (!state.path.empty()) return state.path.filename().string();
  return state.title + ".mpz";
}

std::string DefaultArchiveName(const DrawingFileState& state, int choice) {
  // A choice outside 0 to 2 falls back to the first extension.
  const char* extension = kChoiceExtensions[choice >= 0 && choice <= 2 ? choice : 0];
  if (state.path.empty()) return state.title + extension;
  std::filesystem::path name = state.path;
  // The folder is kept: "C:\work\plan.mpz" with choice 1 gives "C:\work\plan.zip".
  return name.replace_extension(extension).string();
}

// The pointers are borrowed from the document set, so they last only as long as its drawings.
// Without an active drawing, kind 0 gives an empty list.
std::vector<OpenedDrawing*> DrawingsToPack(const DrawingDocuments& documents,
                                          OpenedDrawing* active, int save_kind) {
  std::vector<OpenedDrawing*> drawings;
  if (save_kind == 0) {
    if (active) drawings.push_back(active);
    return drawings;
  }
  for (const std::unique_ptr<OpenedDrawing>& drawing : documents.drawings())
    if (drawing->state->reference_mode == 0) drawings.push_back(drawing.get());
  return drawings;
}

ArchivePacker::ArchivePacker(std::filesystem::path archive, int chosen_kind,
                             std::filesystem::path work_folder)
    : archive_(std::move(archive)),
      kind_(ArchiveKindFromPath(archive_, chosen_kind)),
      work_folder_(std::move(work_folder)) {}

std::string ArchivePacker::DistinctName(const std::string& name) {
  auto taken = [&](const std::string& candidate) {
    // Case is ignored, so "Plan.mpz" and "plan.mpz" count as the same name.
    for (const std::string& used : packed_)
      if (platform::EqualsPathNoCase(used, candidate)) return true;
    return false;
  };
  if (!taken(name)) return name;
  const std::string title(platform::StoredTitle(name));
  const std::string extension(platform::StoredExtension(name));
  // With "plan.mpz" and "plan(2).mpz" already used, another "plan.mpz" becomes "plan(3).mpz". The
  // loop ends because the used names are finite.
  for (int n = 2;; ++n) {
    std::string candidate = title + "(" + std::to_string(n) + ")" + extension;
    if (!taken(candidate)) {
      platform::UserServices().MessageBox(
          "同じ名前の図面があるため、" + name + " を " + candidate + " として書庫に保存しました。", {},
          platform::kMbOk | platform::kMbIconInformation);
      return candidate;
    }
  }
}

void ArchivePacker::Pack(OpenedDrawing& drawing) {
  const std::string name = DistinctName(ArchiveNameOfDrawing(*drawing.state));
  const std::filesystem::path copy = work_folder_ / name;
  // Built from the distinct name, so a renamed drawing and its render file still share a title.
  const std::filesystem::path render =
      work_folder_ / (std::string(platform::StoredTitle(name)) + ".mml");
  // A render file left by an earlier run must not travel with this drawing.
  std::error_code ignored;
  std::filesystem::remove(render, ignored);
  // A copy that cannot be written is not reported here; packing it fails.
  SaveCopyAs(copy, drawing.doc.get(), drawing.state.get());
  // Recorded before packing, so a name stays taken even when its pack fails.
  packed_.push_back(name);
  if (int result = PackArchiveFile(copy, archive_, kind_); result != 0) ShowArchiveError(result);
  // Tested only after the save, which may have written the file; having none is no error.
  if (std::filesystem::exists(render, ignored)) {
    if (int result = PackArchiveFile(render, archive_, kind_); result != 0) ShowArchiveError(result);
  }
}

}  // namespace fileio
