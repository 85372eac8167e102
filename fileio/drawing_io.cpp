#include "fileio/drawing_io.h"

#include <algorithm>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "document/expanded_copy.h"
#include "fileio/compound_file.h"
#include "fileio/conversion_table.h"
#include "fileio/file_hooks.h"
#include "fileio/interrupted_saves.h"
#include "fileio/native_header.h"
#include "fileio/page_placement.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "platform/atomic_file.h"
#include "platform/fresh_memory.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using document::COrvaneDoc;

std::string Format1(const char* pattern, const std::string& value) {
  std::string text = pattern;
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

void ShowText(const std::string& text, unsigned style = platform::kMbOk | platform::kMbIconExclamation) {
  platform::UserServices().MessageBox(text, "", style);
}

void RememberFolder(const std::filesystem::path& path) {
  std::string folder = path.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  platform::AppProfile().WriteString("General", "FilePath", folder);
}

// The primitive array and its counts, kept while a save runs and put back
// after it, so that whatever the save did to the records for its format is
// undone.
class RecordsSnapshot {
 public:
  explicit RecordsSnapshot(COrvaneDoc* doc)
      : doc_(doc),
        used_(doc->used_count()),
        live_(doc->live_count()),
        selected_(doc->selected_count()),
        count_(std::min(doc->capacity(), used_ + 1)) {
    if (count_ <= 0) return;
    // Mapped in large pages made present in one step: far cheaper for a
    // large drawing than faulting small pages in one by one while copying.
    void* memory = platform::MapBlock(Bytes());
    if (memory == nullptr) return;
    platform::MakePagesPresent(memory, Bytes());
    copy_ = static_cast<geometry::PrimitiveRecord*>(memory);
    std::memcpy(copy_, doc->records(), Bytes());
  }
  ~RecordsSnapshot() {
    if (!copy_) return;  // no memory was had for the copy
    const bool same = doc_->used_count() == used_ && doc_->capacity() >= count_ &&
                      std::memcmp(doc_->records(), copy_, Bytes()) == 0;
    if (!same) {
      if (doc_->capacity() < count_) doc_->ResizePrimitiveArray(count_);
      doc_->SetRecords(0, count_, copy_);
    }
    doc_->set_used_count(used_);
    doc_->set_live_count(live_);
    doc_->set_selected_count(selected_);
    platform::UnmapBlock(copy_, Bytes());
  }
  RecordsSnapshot(const RecordsSnapshot&) = delete;
  RecordsSnapshot& operator=(const RecordsSnapshot&) = delete;

 private:
  std::size_t Bytes() const { return static_cast<std::size_t>(count_) * sizeof(geometry::PrimitiveRecord); }

  COrvaneDoc* doc_;
  int used_, live_, selected_, count_;
  geometry::PrimitiveRecord* copy_ = nullptr;
};

bool ConverterMissing(FileFormat format) {
  ShowText(std::string(kFormatNotAvailableMessage) + "\n" + std::string(FormatKey(format)));
  return false;
}

// Reads a native file into a reset document. The read goes into a scratch
// drawing first, so a damaged file leaves nothing half taken.
// `read` fills the content prepared from the document; what it read is
// then installed. False when either fails (`read` has reported its failure).
template <typename Read>
bool ReadNativeWith(const Read& read, COrvaneDoc* doc, DrawingFileState* state,
                    HeldKinds* kinds = nullptr, ChecksAhead* ahead = nullptr) {
  NativeFileContent content;
  content.drawing = CaptureDrawing(*doc, *state);
  if (MainViewValues* view = FileHooks().MainView(*doc)) content.view = *view;
  NativeReadLimits limits;
  limits.borrow_records = true;  // copied once, into the document's array
  if (!read(&content, limits)) return false;
  // The header stored below is the one the checks after the open read the
  // version from.
  const int version = HeaderVersion(content.header);
  if (!InstallDrawing(content.drawing, doc, state, kinds, ahead, version >= 1 && version <= 3))
    return false;
  if (MainViewValues* view = FileHooks().MainView(*doc)) *view = content.view;
  StoreHeaderBlock(content.header, doc);
  state->objects = std::move(content.objects);
  return true;
}

bool ReadNative(const std::filesystem::path& path, bool compound, COrvaneDoc* doc,
                DrawingFileState* state, HeldKinds* kinds, ChecksAhead* ahead) {
  bool read_failed = false;
  const bool ok = ReadNativeWith(
      [&](NativeFileContent* content, const NativeReadLimits& limits) {
        read_failed = !(compound ? ReadCompoundDrawing(path, content, limits)
                                 : ReadFlatFile(path, content, limits));
        return !read_failed;
      },
      doc, state, kinds, ahead);
  if (!ok && !read_failed) ShowText(FileErrorText(kOpenFailedMessage, path));
  return ok;
}

bool WriteNative(const std::filesystem::path& path, bool flat, COrvaneDoc* doc,
                 DrawingFileState* state) {
  DrawingFileHooks& hooks = FileHooks();
  hooks.CollectTextStylesForSave(*doc);
  NativeDrawing drawing = CaptureDrawing(*doc, *state);
  if (state->conversion_option) {
    // The table changes the copy that is written, never the drawing.
    ApplyConversionTable(doc->conversion_tables(), &drawing);
    ApplyConversionNames(doc->conversion_tables(), &drawing);
  }
  const MainViewValues* view = hooks.MainView(*doc);
  const AppHeaderValues app = hooks.AppValues();
  NativeFileHeader header;
  const bool ok = flat ? WriteFlatFile(path, drawing, view, app, &header)
                       : WriteCompoundDrawing(path, drawing, view, app, state->objects, &header);
  hooks.RemapTextStylesAfterSave(*doc);
  if (ok) StoreHeaderBlock(header, doc);
  return ok;
}

void FinishSaveOptions(DrawingFileState* state) {
  platform::Profile& profile = platform::AppProfile();
  if (profile.GetInt("Save", "bContinueSaveOption", 0) == 1) return;
  state->compatible_option = false;
  state->conversion_option = false;
  profile.WriteInt("Save", "bSave31", 0);
  profile.WriteInt("Save", "bAttribTable", 0);
}

}  // namespace

int ResetForRead(COrvaneDoc* doc, DrawingFileState* state, int capacity) {
  if (!doc->InitDrawingData(capacity)) return 0;
  CurrentAttributes& current = state->settings.current;
  current = CurrentAttributes{};
  current.fill_color = 0;
  current.fill_rgb = 0;
  // The extents become the paper rectangle.
  const DrawingSettings& s = state->settings;
  const double scale = s.scale > 0 ? s.scale : 1.0;
  double* e = state->settings.extents;
  e[0] = s.paper_left + s.paper_width / scale;
  e[1] = s.paper_top;
  e[2] = 0;
  e[3] = s.paper_left;
  e[4] = s.paper_top - s.paper_height / scale;
  e[5] = 0;
  state->compatible_option = false;
  state->conversion_option = false;
  state->objects.Clear();
  // The undo buffer of 5000 records belongs to the undo model.
  return 1;
}

bool ReadNativeDrawingBytes(const std::string& bytes, COrvaneDoc* doc, DrawingFileState* state,
                            HeldKinds* kinds, ChecksAhead* ahead) {
  if (!ResetForRead(doc, state, document::kInitialRecordCapacity)) return false;
  const bool ok = ReadNativeWith(
      [&](NativeFileContent* content, const NativeReadLimits& limits) {
        return ParseNativeDrawing(bytes, content, limits);
      },
      doc, state, kinds, ahead);
  if (!ok) ResetForRead(doc, state, document::kInitialRecordCapacity);
  return ok;
}

bool OpenDrawing(const std::filesystem::path& given, COrvaneDoc* doc, DrawingFileState* state,
                 std::optional<HeldKinds>* as_read) {
  if (as_read != nullptr) as_read->reset();
  FileSessionFlags& flags = SessionFlags();
  DrawingFileHooks& hooks = FileHooks();
  std::error_code error;
  if (!std::filesystem::exists(given, error)) return false;
  // A FIFO or a device is no drawing, and most readers would wait on it
  // for good (or read without end): refused at once.
  if (!std::filesystem::is_regular_file(given, error)) {
    if (!flags.quiet_open) ShowText(FileErrorText(kOpenFailedMessage, given));
    return false;
  }
  // The drawing gives up the file it held: it is read anew.
  state->lock.Release();
  std::optional<FileFormat> format = OpenFormatFor(given);
  if (!format) {
    // Refused as any unreadable file is, naming the file and why: a start
    // on such a file must not end without a word.
    if (!flags.quiet_open)
      ShowText(std::string(kUnknownFormatMessage) + " " + UpperExtension(given) + "\n" + given.string());
    return false;
  }
  if (!flags.quiet_open) RememberFolder(given);
  std::filesystem::path path = given;
  // A drawing saved under a ".SYM" name is a native compound file. So is
  // one renamed to ".MPX": read as a plain file its container's first bytes
  // would pass for a header of version 0, an empty drawing that the next
  // save would write over the drawing the file holds.
  if ((*format == FileFormat::Sym || *format == FileFormat::Mpx) && IsCompoundFile(given))
    format = FileFormat::Mpz;
  if (*format == FileFormat::Mml) {
    // The render file opens the drawing of the same name, found without
    // regard to the case of its extension.
    std::string text = path.string();
    text.replace(text.size() - 3, 3, "MPZ");
    path = platform::ResolveCaseInsensitive(text);
    format = FileFormat::Mpz;
  }

  if (*format != FileFormat::Mpx && *format != FileFormat::Mpz) {
    FormatConverter* converter = GetFormatConverter(*format);
    if (!converter) return ConverterMissing(*format);
    if (!ResetForRead(doc, state, document::kInitialRecordCapacity)) return false;
    if (!converter->Import(path, doc, state)) {
      state->kinds_read.reset();
      ResetForRead(doc, state, document::kInitialRecordCapacity);
      return false;
    }
    // A converter may leave the kinds it tallied while it added the records.
    if (flags.settings_only) {
      state->kinds_read.reset();
      return true;
    }
    hooks.FinishRead(*doc, *state, *format, path);
    state->kinds_read.reset();
  } else {
    const bool compound = *format == FileFormat::Mpz;
    if (!ResetForRead(doc, state, document::kInitialRecordCapacity)) return false;
    if (compound && !CanOpenStorage(path)) {
      if (!flags.quiet_open) hooks.ReportShareViolation(path);
      return false;
    }
    HeldKinds kinds;
    // A read for the settings alone ends before the checks.
    ChecksAhead ahead;
    if (!ReadNative(path, compound, doc, state, &kinds, flags.settings_only ? nullptr : &ahead)) {
      ResetForRead(doc, state, document::kInitialRecordCapacity);
      return false;
    }
    if (flags.settings_only) return true;
    if (compound && hooks.IsRemovable(path) &&
        platform::AppProfile().GetInt("General", "bEnableOleSaveFD", 0) == 0 &&
        GetOleItemFlags(*doc, *state) > 1) {
      ShowText(Format1(kOleOnRemovableReadMessage, path.string()));
      ResetForRead(doc, state, document::kInitialRecordCapacity);
      return false;
    }
    hooks.MergeTextStylesAfterRead(*doc, !flags.quiet_open && flags.merge_text_styles, kinds.texts);
    // The kinds tallied as the records were read still hold: the text
    // styles change no record's type, flags or undo levels.
    state->kinds_read = kinds;
    state->checks_ahead = ahead;
    hooks.FinishRead(*doc, *state, *format, path);
    state->kinds_read.reset();
    state->checks_ahead.reset();
    if (as_read != nullptr) *as_read = kinds;
    if (compound) hooks.ReadRenderFile(*doc, path);
    // Read with no fill at any index and no derived records made after (a
    // dimension's rebuilt arrows may be filled): the drawing's first paint
    // need not look for fills again. Pictures count with the fills, and the
    // drawing a reference names may hold some.
    if (!kinds.fills && !kinds.polylines && !kinds.blocks && !kinds.annotations &&
        !kinds.linked_files && !kinds.rect_items)
      doc->NoteNoFilledFigures();
    // Nor any placement of an embedded item, where no block was expanded
    // into the drawing after the read.
    if (!kinds.rect_items && !kinds.blocks) doc->NoteNoRectItemRecords();
    // Nor any file reference, where nothing was rebuilt after the checks.
    if (!kinds.linked_files && !kinds.blocks && !kinds.annotations && !kinds.curves)
      doc->NoteNoLinkedFileRecords();
  }
  state->path = path;
  state->title = path.filename().string();
  state->read_only = false;
  // A compound drawing without embedded items read from a removable drive
  // lets go of its file when so set, so the medium may be taken out; its
  // next save writes a new file (as every save here does).
  const bool lets_go = *format == FileFormat::Mpz && hooks.IsRemovable(path) &&
                       platform::AppProfile().GetInt("General", "bMpzCreateNewStrage", 1) == 1 &&
                       GetOleItemFlags(*doc, *state) == 0;
  if (!lets_go) state->lock.Acquire(path);
  doc->SetModifiedFlag(false);
  hooks.AddJumpEntry(path);
  flags.drawing_opened = true;
  return true;
}

std::filesystem::path BackupPathFor(const std::filesystem::path& target, const std::string& prefix) {
  const std::string ext = UpperExtension(target);
  std::string name = prefix + target.stem().string();
  if (!ext.empty()) name += "." + ext;
  return target.parent_path() / name;
}

bool MakeBackupCopy(const std::filesystem::path& target) {
  platform::Profile& profile = platform::AppProfile();
  std::error_code error;
  if (profile.GetInt("General", "AutoBackUp", 0) != 1 || !std::filesystem::is_regular_file(target, error))
    return true;
  const auto backup = BackupPathFor(target, profile.GetString("General", "BackupPre", "Backup~"));
  std::string bytes;
  return platform::ReadWholeFile(target, &bytes) && platform::WriteFileAtomically(backup, bytes);
}

void DeleteContents(COrvaneDoc* doc, DrawingFileState* state) {
  doc->set_used_count(0);
  doc->set_live_count(0);
  doc->set_selected_count(0);
  if (geometry::PrimitiveRecord* first = doc->RecordAt(0)) *first = geometry::EndMarkerRecord();
  state->objects.Clear();
}

void DropOleObjects(COrvaneDoc* doc, DrawingFileState* state) {
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc->records(), doc->used_count())) {
    geometry::PrimitiveRecord* r = doc->RecordAt(p.index);
    if (r->type() == geometry::OBJ_RECTITEM) r->set_type(geometry::OBJ_FREE);
  }
  state->objects.Clear();
  doc->SetModifiedFlag(false);
}

namespace {

bool SaveDrawingUnguarded(const std::filesystem::path& path, COrvaneDoc* doc,
                          DrawingFileState* state, bool remember) {
  DrawingFileHooks& hooks = FileHooks();
  FileSessionFlags& flags = SessionFlags();
  // What a save into this folder that was killed left there goes now.
  RemoveInterruptedSaves(path.parent_path());
  // The page the user set is the drawing's, for every writer that reads
  // the file-side settings.
  PutPageIntoState(*doc, state);
  // Every writer gives the extents of the primitives as they are now (the
  // native header, the DXF and DWG header variables); the document's are
  // those of its last zoom, or of the paper of a new drawing.
  doc->CalcExtents(0, 0, 0, 0);
  if (!state->auto_saving) hooks.UpdateReferencePaths(*doc, path);
  bool ok = false;
  bool drop_objects = false;
  // Backups asked for and not written: the save still goes on (the file it
  // replaces atomically stays whole until then), but the user must not
  // take the drawing's old state for kept.
  std::vector<std::filesystem::path> backups_not_made;
  auto back_up = [&](const std::filesystem::path& target) {
    if (!MakeBackupCopy(target))
      backups_not_made.push_back(
          BackupPathFor(target, platform::AppProfile().GetString("General", "BackupPre", "Backup~")));
  };
  {
    // Whatever the save does to the records for its format is undone here,
    // unless the drawing is thrown away after the save.
    std::optional<RecordsSnapshot> snapshot;
    if (!flags.write_only) snapshot.emplace(doc);
    if (remember && !flags.quiet_open) RememberFolder(path);
    const FileFormat format = SaveFormatFor(path);
    const bool native = format == FileFormat::Mpx || format == FileFormat::Mpz;
    const bool image = format == FileFormat::Bmp || format == FileFormat::Tif;
    const std::string ext = UpperExtension(path);
    const bool has_ole = GetOleItemFlags(*doc, *state) != 0 || !state->objects.empty();
    bool cancelled = false;
    if (!state->auto_saving && has_ole && !image && format != FileFormat::Mpz) {
      cancelled = platform::UserServices().MessageBox(
                      Format1(kOleObjectsLostQuestion, ext), "",
                      platform::kMbOkCancel | platform::kMbIconQuestion) != platform::kIdOk;
    }
    if (cancelled) {
      ok = false;
    } else if (!native) {
      FormatConverter* converter = GetFormatConverter(format);
      if (!converter) {
        ok = ConverterMissing(format);
      } else {
        if (!image) {
          CompactForWriting(*doc);
          back_up(path);
        }
        ok = converter->Export(path, doc, state);
        if (ok && !image) {
          doc->SetModifiedFlag(false);
          hooks.AddJumpEntry(path);
          drop_objects = true;
        }
      }
    } else {
      hooks.PrepareNativeSave(*doc, *state);
      if (!state->auto_saving) {
        back_up(path);
        std::filesystem::path render = path;
        render.replace_extension(".mml");
        render = platform::ResolveCaseInsensitive(render);
        std::error_code error;
        if (std::filesystem::exists(render, error)) back_up(render);
      }
      const bool flat = format == FileFormat::Mpx;
      if (state->compatible_option && !hooks.Flatten(*doc, 0)) {
        // Never a half-flattened drawing reported as saved.
        ShowText(FileErrorText(kWriteErrorMessage, path));
        ok = false;
      } else {
        ok = WriteNative(path, flat, doc, state);
      }
      if (ok) {
        // The render file goes beside a drawing that was written, never
        // beside a failed one.
        if (!state->auto_saving) hooks.AddJumpEntry(path);
        hooks.WriteRenderFile(*doc, path);
        if (!state->auto_saving &&
            (flat || (hooks.IsRemovable(path) &&
                      platform::AppProfile().GetInt("General", "bEnableOleSaveFD", 0) == 0))) {
          drop_objects = has_ole;
        }
      }
    }
  }
  // Dropped after the records came back, so that they stay dropped.
  if (drop_objects) DropOleObjects(doc, state);
  FinishSaveOptions(state);
  if (ok)
    for (const std::filesystem::path& backup : backups_not_made) ShowText(FileErrorText(kBackupNotMadeMessage, backup));
  return ok;
}

}  // namespace

bool SaveDrawing(const std::filesystem::path& path, COrvaneDoc* doc, DrawingFileState* state,
                 bool remember) {
  // A save always writes the real records, also while 3D work has its
  // expanded copy standing in the array's place: whatever work puts the
  // copy there, the file must never hold it.
  document::ExpansionSuspension real_records(*doc);
  struct UnderWay {
    UnderWay() { ++SessionFlags().saves_under_way; }
    ~UnderWay() { --SessionFlags().saves_under_way; }
  } under_way;
  try {
    return SaveDrawingUnguarded(path, doc, state, remember);
  } catch (const std::bad_alloc&) {
    // A drawing too large for a copy in memory: nothing was written.
    ShowText(FileErrorText(kWriteErrorMessage, path));
    FinishSaveOptions(state);
    return false;
  }
}

}  // namespace fileio
