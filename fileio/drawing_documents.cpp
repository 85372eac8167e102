#include "fileio/drawing_documents.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "document/references.h"
#include "document/text_field_codes.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "fileio/file_hooks.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using document::COrvaneDoc;


bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

std::string Normal(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) full = path;
  return full.lexically_normal().string();
}

// Whether the drawing stands for the file `wanted` (`wanted_normal` is it
// made Normal): by its name, or as the same file reached another way, through
// a linked folder, a link to the file or a second name of it, where a save
// would write over the other drawing's file all the same.
bool HasPath(const OpenedDrawing& drawing, const std::filesystem::path& wanted,
             const std::string& wanted_normal) {
  if (drawing.state->path.empty()) return false;
  if (SameText(Normal(drawing.state->path), wanted_normal)) return true;
  std::error_code error;
  return std::filesystem::equivalent(drawing.state->path, wanted, error) && !error;
}

bool CopyInto(int fd, const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize n = in.gcount();
    for (std::streamsize done = 0; done < n;) {
      const ssize_t w = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
  return in.eof();
}

void RemoveQuietly(const std::filesystem::path& path) {
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::remove(path, error);
}

// The render file beside a drawing ("PLAN.MML" for "PLAN.MPZ"), found
// without regard to the case of its extension.
std::filesystem::path RenderFileOf(const std::filesystem::path& drawing) {
  std::filesystem::path render = drawing;
  render.replace_extension(".MML");
  render = platform::ResolveCaseInsensitive(render);
  std::error_code error;
  return std::filesystem::is_regular_file(render, error) ? render : std::filesystem::path();
}

class HiddenHandle : public HiddenDrawing {
 public:
  HiddenHandle(DrawingDocuments* owner, COrvaneDoc* doc) : owner_(owner), doc_(doc) {}
  ~HiddenHandle() override { owner_->CloseDrawing(doc_); }
  COrvaneDoc& doc() override { return *doc_; }

 private:
  DrawingDocuments* owner_;
  COrvaneDoc* doc_;
};

}  // namespace

OpenedDrawing::OpenedDrawing()
    : doc(std::make_unique<COrvaneDoc>()), state(std::make_unique<DrawingFileState>()) {}
OpenedDrawing::~OpenedDrawing() = default;

std::filesystem::path MakeExclusiveCopy(const std::filesystem::path& source,
                                        const std::filesystem::path& folder,
                                        const std::string& extension) {
  std::string pattern = (folder / "VELXXXXXX").string() + extension;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), static_cast<int>(extension.size()));
  if (fd < 0) return {};
  const std::filesystem::path copy(name.data());
  const bool ok = CopyInto(fd, source);
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed) {
    RemoveQuietly(copy);
    return {};
  }
  return copy;
}

DrawingDocuments::DrawingDocuments(DrawingFrames* frames)
    : frames_(frames ? frames : &default_frames_) {
  // The documents of this set have the file and comment this set holds
  // (the texts' field codes, the exchange formats and every other reader).
  auto held = [this](const COrvaneDoc& doc) -> OpenedDrawing* {
    for (const std::unique_ptr<OpenedDrawing>& drawing : drawings_)
      if (drawing->doc.get() == &doc) return drawing.get();
    return nullptr;
  };
  document::SetDrawingFileFacts(
      this,
      [held](const COrvaneDoc& doc, std::filesystem::path* path, std::string* comment) {
        const OpenedDrawing* drawing = held(doc);
        if (!drawing) return false;
        *path = drawing->state->path;
        *comment = CommentOf(*drawing->state);
        return true;
      },
      [held](const COrvaneDoc& doc, std::string_view comment) {
        OpenedDrawing* drawing = held(doc);
        if (!drawing) return false;
        SetCommentOf(drawing->state.get(), comment);
        return true;
      });
}

DrawingDocuments::~DrawingDocuments() { document::ClearDrawingFileFacts(this); }

std::filesystem::path DrawingDocuments::temporary_folder() const {
  if (!temporary_folder_.empty()) return temporary_folder_;
  std::error_code error;
  const std::filesystem::path system = std::filesystem::temp_directory_path(error);
  const std::filesystem::path folder =
      system / ("orvane-" + std::to_string(static_cast<unsigned long>(::getuid())));
  // A folder private to this user; one that someone else made (or that is
  // no folder) is not used, and the copies go straight into the system's,
  // where they are still created exclusively.
  ::mkdir(folder.c_str(), 0700);
  struct stat info{};
  if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
      (info.st_mode & 077) == 0)
    return folder;
  return system;
}

OpenedDrawing* DrawingDocuments::ReadInto(const std::filesystem::path& file, bool visible,
                                          int reference_mode) {
  auto drawing = std::make_unique<OpenedDrawing>();
  drawing->state->reference_mode = reference_mode;
  drawing->visible = visible;
  if (!OpenDrawing(file, drawing->doc.get(), drawing->state.get())) return nullptr;
  drawings_.push_back(std::move(drawing));
  return drawings_.back().get();
}

OpenedDrawing* DrawingDocuments::OpenDocumentFile(const std::filesystem::path& path) {
  if (IsDrawingArchive(path)) {
    frames_->OpenArchive(path);
    return nullptr;
  }
  if (OpenedDrawing* open = FindUserDrawing(path); open && open->visible) {
    frames_->ActivateDrawing(*open);
    return open;
  }
  // The quiet flag of the caller holds: a start with "nodialog" opens its
  // file without any question.
  return OpenDocumentByPath(path, !SessionFlags().quiet_open, true, true, 0);
}

OpenedDrawing* DrawingDocuments::OpenDocumentByPath(const std::filesystem::path& path,
                                                    bool interactive, bool visible,
                                                    bool add_to_recent, int reference_mode) {
  OpenedDrawing* drawing;
  {
    QuietOpen quiet(!interactive);
    drawing = ReadInto(path, visible, reference_mode);
    if (drawing && visible) frames_->ShowDrawing(*drawing);
  }
  if (drawing && add_to_recent) frames_->AddToRecentFiles(path);
  return drawing;
}

int DrawingDocuments::IsDocumentOpen(const std::filesystem::path& path) const {
  const std::string wanted = Normal(path);
  for (const auto& drawing : drawings_) {
    if (HasPath(*drawing, path, wanted)) return 1;
  }
  return 0;
}

bool DrawingDocuments::OtherDrawingHasPath(const COrvaneDoc& doc, const std::filesystem::path& path) const {
  const std::string wanted = Normal(path);
  for (const auto& drawing : drawings_) {
    if (drawing->doc.get() != &doc && HasPath(*drawing, path, wanted)) return true;
  }
  return false;
}

OpenedDrawing* DrawingDocuments::FindUserDrawing(const std::filesystem::path& path) const {
  const std::string wanted = Normal(path);
  for (const auto& drawing : drawings_) {
    if (drawing->state->reference_mode == 0 && HasPath(*drawing, path, wanted)) return drawing.get();
  }
  return nullptr;
}

OpenedDrawing* DrawingDocuments::Adopt(std::unique_ptr<OpenedDrawing> drawing) {
  if (!drawing) return nullptr;
  drawings_.push_back(std::move(drawing));
  return drawings_.back().get();
}

OpenedDrawing* DrawingDocuments::OpenDocumentViaTempCopy(const std::filesystem::path& path,
                                                         bool interactive, bool visible,
                                                         bool detach, bool add_to_recent,
                                                         int reference_mode) {
  const std::filesystem::path folder = temporary_folder();
  const std::filesystem::path copy = MakeExclusiveCopy(path, folder, ".MPZ");
  if (copy.empty()) return nullptr;
  std::filesystem::path render_copy;
  if (const std::filesystem::path render = RenderFileOf(path); !render.empty()) {
    std::filesystem::path beside = copy;
    beside.replace_extension(".MML");
    // Only a name nobody holds: created exclusively, else left out.
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const bool ok = CopyInto(fd, render);
      ::close(fd);
      if (ok) render_copy = beside;
      else RemoveQuietly(beside);
    }
  }
  OpenedDrawing* drawing;
  {
    QuietOpen quiet(!interactive);
    drawing = ReadInto(copy, false, reference_mode);
  }
  // The drawing is held in memory: its copies are not needed any more.
  if (drawing) drawing->state->lock.Release();
  RemoveQuietly(copy);
  RemoveQuietly(render_copy);
  if (!drawing) return nullptr;
  drawing->state->path = path;
  drawing->state->title = path.filename().string();
  drawing->state->opened_from_copy = true;
  drawing->visible = visible;
  if (add_to_recent) frames_->AddToRecentFiles(path);
  if (visible) {
    QuietOpen quiet(!interactive);
    frames_->ShowDrawing(*drawing);
  }
  return drawing;
}

void DrawingDocuments::Detach(OpenedDrawing* drawing, int reference_mode) {
  drawing->state->lock.Release();
  drawing->state->path.clear();
  drawing->state->title.clear();
  document::DocumentReferences references(*drawing->doc, nullptr, nullptr);
  references.set_symbol_drawing(reference_mode == 1);
  references.PrepareAsReference();
  drawing->doc->Compact();
  // A referenced drawing is never shown in a view of its own, which is
  // where a drawing's extents are otherwise measured: without this its
  // symbols and overlays would be boxed by a new drawing's paper.
  drawing->doc->CalcExtents(0);
}

OpenedDrawing* DrawingDocuments::OpenDetachedDocument(const std::filesystem::path& path,
                                                      int reference_mode) {
  // A referenced drawing is read whenever a view paints it: a file that
  // cannot be read is drawn as nothing, and a message would come back with
  // every paint (and fail a run without a person over a drawing that opened).
  platform::RecordingUserServices silent;
  platform::ScopedUserServices silenced(&silent);
  OpenedDrawing* drawing = nullptr;
  if (IsDocumentOpen(path)) {
    drawing = OpenDocumentViaTempCopy(path, false, false, true, false, reference_mode);
  } else {
    {
      QuietOpen quiet(true);
      drawing = ReadInto(path, false, reference_mode);
    }
    if (!drawing) drawing = OpenDocumentViaTempCopy(path, false, false, true, false, reference_mode);
  }
  if (drawing) Detach(drawing, reference_mode);
  return drawing;
}

OpenedDrawing* DrawingDocuments::Find(const COrvaneDoc* doc) {
  for (const auto& drawing : drawings_) {
    if (drawing->doc.get() == doc) return drawing.get();
  }
  return nullptr;
}

bool DrawingDocuments::CloseDrawing(const COrvaneDoc* doc) {
  auto it = std::find_if(drawings_.begin(), drawings_.end(),
                         [doc](const auto& d) { return d->doc.get() == doc; });
  if (it == drawings_.end()) return false;
  std::unique_ptr<OpenedDrawing> drawing = std::move(*it);
  drawings_.erase(it);
  frames_->ForgetDrawing(*drawing);
  DeleteContents(drawing->doc.get(), drawing->state.get());
  return true;
}

COrvaneDoc* DrawingDocuments::OpenDetached(const std::filesystem::path& file, int reference_mode) {
  OpenedDrawing* drawing = OpenDetachedDocument(file, reference_mode);
  return drawing ? drawing->doc.get() : nullptr;
}

std::vector<const COrvaneDoc*> DrawingDocuments::Documents() const {
  std::vector<const COrvaneDoc*> out;
  for (const auto& drawing : drawings_) out.push_back(drawing->doc.get());
  return out;
}

std::unique_ptr<HiddenDrawing> DrawingDocuments::OpenHidden(const std::string& stored_path) {
  const std::optional<std::filesystem::path> file = document::FindStoredFile(stored_path);
  if (!file) return nullptr;
  OpenedDrawing* drawing = OpenDocumentViaTempCopy(*file, false, false, true, false, 0);
  if (!drawing) return nullptr;
  return std::make_unique<HiddenHandle>(this, drawing->doc.get());
}

}  // namespace fileio
