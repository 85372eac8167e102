/*
 * Turns a drawing's render tables into one block of bytes and back. Reading resets the tables,
 * then walks the four sections with a single cursor, copies each record into its slot, and
 * afterwards ends its texts and makes its picture paths absolute. Writing goes the other way: it
 * collects the records in use, makes picture paths relative on copies, and fills in a section's
 * count once its entries are known. The functions that take a drawing path wrap these two byte
 * conversions with the path lookup, the size limit and the atomic write.
 */
#include "render/files/render_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "render/files/render_paths.h"

namespace render {
namespace {

constexpr std::uintmax_t kMaxRenderFileBytes = 64u << 20;

// The picture paths of a record, made absolute (after reading) or relative
// (for writing).
using FieldConversion = void (*)(char*, std::size_t, std::string_view);

// A picture path added to the record must be added here too, or it would be stored absolute and
// would not move with the drawing folder.
void ConvertPictures(MaterialRecord& m, std::string_view folder, FieldConversion convert) {
  convert(m.Texture.Path, sizeof m.Texture.Path, folder);
  convert(m.Alpha.Path, sizeof m.Alpha.Path, folder);
  convert(m.Bump.Path, sizeof m.Bump.Path, folder);
  convert(m.Reflection.Path, sizeof m.Reflection.Path, folder);
}

void ConvertPictures(BackgroundRecord& b, std::string_view folder, FieldConversion convert) {
  for (int i = 0; i < 2; ++i) {
    convert(b.UpperPath[i], sizeof b.UpperPath[i], folder);
    convert(b.LowerPath[i], sizeof b.LowerPath[i], folder);
  }
  convert(b.BackPath, sizeof b.BackPath, folder);
}

// Texts from a file end within their field, whatever the file held.
template <std::size_t N>
void Terminate(char (&field)[N]) {
  // Set whatever the length: a shorter text still ends at its own null, while one that fills all N
  // bytes loses its last byte.
  field[N - 1] = '\0';
}

void AfterLightRead(void* record, std::string_view) {
  Terminate(static_cast<LightRecord*>(record)->Name);
}

void AfterMaterialRead(void* record, std::string_view folder) {
  auto& m = *static_cast<MaterialRecord*>(record);
  // Ending the texts cannot be left to the path conversion, which leaves a field alone when its
  // bytes are no valid CP932.
  Terminate(m.Name);
  Terminate(m.Texture.Path);
  Terminate(m.Alpha.Path);
  Terminate(m.Bump.Path);
  Terminate(m.Reflection.Path);
  ConvertPictures(m, folder, MakeFieldAbsolute);
}

void AfterBackgroundRead(void* record, std::string_view folder) {
  auto& b = *static_cast<BackgroundRecord*>(record);
  for (int i = 0; i < 2; ++i) {
    Terminate(b.UpperPath[i]);
    Terminate(b.LowerPath[i]);
  }
  Terminate(b.BackPath);
  ConvertPictures(b, folder, MakeFieldAbsolute);
}

// A cursor over bytes it does not own, so they must outlive it. The position must stay within
// them, or remaining() would wrap round to a huge number.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  std::size_t remaining() const { return bytes_.size() - at_; }
  // With fewer than 4 bytes left, neither the value nor the position changes. The copy is by
  // memcpy because a number may start at an unaligned address.
  bool ReadInt(std::int32_t* value) {
    if (remaining() < 4) return false;
    std::memcpy(value, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
  }
  // Checks nothing itself: ReadSection has already compared the size of its entries with
  // remaining().
  const char* Take(std::size_t size) {
    const char* p = bytes_.data() + at_;
    at_ += size;
    return p;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// One section of the file: where its records go and how many slots there
// are (an index beyond is stepped over with its record).
struct Section {
  void* records;  // null: the section's table is absent
  int record_size;
  // Inclusive, so 0 describes a section with a single record.
  int last_index;
  void (*after_read)(void* record, std::string_view folder);
};

// kSame also covers an empty section and one whose table is absent, whatever record size they
// name.
enum class SectionRead { kSame, kOtherVersion, kDamaged };

// The whole section is checked before the first copy, so a damaged one leaves its table at the
// defaults. The product is taken in 64 bits: 65536 entries of 65532 + 4 bytes need 4294967296
// bytes, which would wrap to 0 in 32 bits.
SectionRead ReadSection(ByteReader& in, const Section& section, std::string_view folder) {
  std::int32_t count = 0, size = 0;
  // Bytes that end before a header read as an empty section. A count with no size after it gets
  // size 0 and is reported as damaged.
  if (!in.ReadInt(&count)) count = 0;
  if (!in.ReadInt(&size)) size = 0;
  if (count == 0) return SectionRead::kSame;
  // Both come from the file: they must describe entries that are there.
  if (count < 0 || size <= 0 ||
      static_cast<std::uint64_t>(count) * (static_cast<std::uint64_t>(size) + 4) > in.remaining())
    return SectionRead::kDamaged;
  // Sizes may differ between versions: against a 40-byte record, a stored one of 32 bytes fills
  // the first 32 and leaves the last 8 at their defaults, and one of 48 has its last 8 skipped.
  const int kept = std::min<int>(size, section.record_size);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t index = 0;
    in.ReadInt(&index);
    const char* record = in.Take(static_cast<std::size_t>(size));
    // The record's bytes are already taken, so skipping here leaves the cursor on the next entry.
    if (section.records == nullptr || index < 0 || index > section.last_index) continue;
    auto* slot = static_cast<std::uint8_t*>(section.records) +
                 static_cast<std::size_t>(index) * section.record_size;
    std::memcpy(slot, record, static_cast<std::size_t>(kept));
    if (section.after_read) section.after_read(slot, folder);
  }
  if (section.records == nullptr || size == section.record_size) return SectionRead::kSame;
  return SectionRead::kOtherVersion;
}

void PutInt(std::string& out, std::int32_t value) {
  out.append(reinterpret_cast<const char*>(&value), 4);
}
// Takes an offset, not a pointer, since appending entries may have moved the string's buffer.
void PatchInt(std::string& out, std::size_t at, std::int32_t value) {
  std::memcpy(out.data() + at, &value, 4);
}

template <typename Record>
void PutEntry(std::string& out, int index, const Record& record) {
  // The record's sizeof must equal the size its section header names, because the reader steps by
  // that size.
  PutInt(out, index);
  out.append(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

std::filesystem::path RenderFilePathFor(const std::filesystem::path& drawing) {
  std::filesystem::path path = drawing;
  path.replace_extension(".mml");
  return platform::ResolveCaseInsensitive(path);
}

std::string StoredFolderPath(const std::filesystem::path& local) {
  std::string folder = platform::DefaultPathMapper().ToStored(local);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

RenderFileReadResult ReadRenderBytes(std::string_view bytes, const RenderTableSet& tables,
                                     std::string_view stored_folder) {
  // Defaults come first because the file omits unused records and a shorter stored record fills
  // only the front of its slot.
  if (tables.lights)
    for (int i = 1; i <= kLastStoredLight; ++i) InitLight(&tables.lights[i]);
  if (tables.materials) {
    InitBaseMaterial(&tables.materials[0]);
    for (int i = 1; i <= kLastStoredMaterial; ++i) InitMaterial(&tables.materials[i]);
  }
  InitFog(tables.fog);
  InitBackground(tables.background);

  // This order is the file's order and must match FormatRenderBytes: nothing in the bytes tells
  // one section from another.
  const Section sections[] = {
      {tables.lights, kLightRecordBytes, kLastStoredLight, AfterLightRead},
      {tables.materials, kMaterialRecordBytes, kLastStoredMaterial, AfterMaterialRead},
      {tables.fog, kFogRecordBytes, 0, nullptr},
      {tables.background, kBackgroundRecordBytes, 0, AfterBackgroundRead},
  };
  RenderFileReadResult result;
  result.opened = true;
  ByteReader in(bytes);
  for (const Section& section : sections) {
    const SectionRead read = ReadSection(in, section, stored_folder);
    if (read == SectionRead::kOtherVersion) result.other_version = true;
    if (read == SectionRead::kDamaged) {
      // Where the next section starts is unknown once this one does not fit, so reading cannot
      // resume.
      result.damaged = true;
      break;
    }
  }
  return result;
}

std::string FormatRenderBytes(const RenderTableSet& tables, std::string_view stored_folder) {
  std::string out;
  bool any = false;
  // Every section has its header; the file exists only when some entry
  // does, which the caller learns from an empty result.
  auto section = [&](int record_size, auto&& entries) {
    const std::size_t header = out.size();
    // Placeholder for the count, patched after the entries have been appended.
    PutInt(out, 0);
    PutInt(out, record_size);
    const int count = entries();
    PatchInt(out, header, count);
    any = any || count > 0;
  };
  section(kLightRecordBytes, [&] {
    int count = 0;
    if (tables.lights)
      for (int i = 1; i <= kLastStoredLight; ++i)
        if (IsLightUsed(tables.lights[i])) PutEntry(out, i, tables.lights[i]), ++count;
    return count;
  });
  section(kMaterialRecordBytes, [&] {
    int count = 0;
    if (!tables.materials) return count;
    const MaterialRecord& base = tables.materials[0];
    // Slot 0 has its own test: a change to its other fields alone does not get it stored.
    if (base.Ambient != 0.2 || base.CastsShadow != 1) PutEntry(out, 0, base), ++count;
    for (int i = 1; i <= kLastStoredMaterial; ++i) {
      if (!IsMaterialUsed(tables.materials[i])) continue;
      // Converted on a copy, so the table in memory keeps its absolute paths.
      MaterialRecord stored = tables.materials[i];
      ConvertPictures(stored, stored_folder, MakeFieldRelative);
      PutEntry(out, i, stored);
      ++count;
    }
    return count;
  });
  section(kFogRecordBytes, [&] {
    if (!tables.fog || !IsFogUsed(*tables.fog)) return 0;
    PutEntry(out, 0, *tables.fog);
    return 1;
  });
  section(kBackgroundRecordBytes, [&] {
    if (!tables.background || !IsBackgroundUsed(*tables.background)) return 0;
    BackgroundRecord stored = *tables.background;
    ConvertPictures(stored, stored_folder, MakeFieldRelative);
    PutEntry(out, 0, stored);
    return 1;
  });
  // Without this, tables with nothing to store would still give four headers of 8 bytes, 32 in
  // all, and a file would be written.
  if (!any) out.clear();
  return out;
}

RenderFileReadResult ReadRenderFile(const RenderTableSet& tables,
                                    const std::filesystem::path& drawing) {
  const std::filesystem::path path = RenderFilePathFor(drawing);
  std::string bytes;
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(path, error);
  // A render file of every table is some 300 KB; anything far larger is no
  // render file and is not read into memory.
  const bool too_large = exists && std::filesystem::file_size(path, error) > kMaxRenderFileBytes;
  if (!exists || too_large || !platform::ReadWholeFile(path, &bytes)) {
    // Reading no bytes just resets the tables. Its result is dropped because it would say that a
    // file was opened.
    ReadRenderBytes({}, tables, {});
    RenderFileReadResult result;
    // An oversized file is reported as opened and damaged, which sets it apart from one that is
    // missing or cannot be read.
    result.opened = too_large;
    result.damaged = too_large;
    return result;
  }
  return ReadRenderBytes(bytes, tables, StoredFolderPath(path.parent_path()));
}

RenderFileWrite WriteRenderFile(const RenderTableSet& tables, const std::filesystem::path& drawing,
                                bool remove_stale, std::string* error) {
  const std::filesystem::path path = RenderFilePathFor(drawing);
  const std::string bytes = FormatRenderBytes(tables, StoredFolderPath(path.parent_path()));
  if (bytes.empty()) {
    std::error_code ignored;
    if (remove_stale && std::filesystem::is_regular_file(path, ignored))
      std::filesystem::remove(path, ignored);
    // Returned whether or not a stale file was there or could be removed; `error` is not set on
    // this path.
    return RenderFileWrite::kNothing;
  }
  return platform::WriteFileAtomically(path, bytes, error) ? RenderFileWrite::kWritten
                                                           : RenderFileWrite::kFailed;
}

}  // namespace render
