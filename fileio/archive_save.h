// Compressed saving: drawings saved as copies into the work folder
// "TmpComp" and packed, each with its render file, into one archive.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/drawing_documents.h"

namespace fileio {

// The name of a drawing in the archive: its file name, or its title with
// ".mpz" while it has no file.
std::string ArchiveNameOfDrawing(const DrawingFileState& state);

// The default archive name offered: the drawing's path with the archive
// kind's extension, or its title with it. `choice` 0 LHA, 1 ZIP, 2 CAB.
std::string DefaultArchiveName(const DrawingFileState& state, int choice);

// The drawings packed: the active one (save kind 0), or every user drawing
// of the set (save kind 1), never the hidden reference copies.
std::vector<OpenedDrawing*> DrawingsToPack(const DrawingDocuments& documents,
                                          OpenedDrawing* active, int save_kind);

// Packs drawings into one archive, naming each member distinctly: when a
// later drawing has a name already packed in this run, it is packed as
// "<title>(2).<ext>" (then 3, ...) and the user is told, so that no drawing
// replaces another. The kind comes from the archive's extension, else
// `chosen_kind`. Every failed pack is shown with ShowArchiveError.
class ArchivePacker {
 public:
  ArchivePacker(std::filesystem::path archive, int chosen_kind, std::filesystem::path work_folder);
  // Saves the drawing as a copy into the work folder, then packs the copy
  // and the render file the save wrote beside it.
  void Pack(OpenedDrawing& drawing);
  // The member names packed so far.
  const std::vector<std::string>& packed() const { return packed_; }

 private:
  std::string DistinctName(const std::string& name);

  std::filesystem::path archive_;
  int kind_;
  std::filesystem::path work_folder_;
  std::vector<std::string> packed_;
};

}  // namespace fileio
