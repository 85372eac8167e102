#include "fileio/compound_file.h"

#include <gsf/gsf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/fresh_memory.h"
#include "platform/mapped_file.h"

namespace fileio {
namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// libgsf complains on standard error about the damaged files it meets; the
// readers report such files to the user themselves, so the complaints are
// dropped.
void DropLibraryMessages(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                    G_LOG_LEVEL_MESSAGE);
    for (const char* domain : {"libgsf", "libgsf:msole"})
      g_log_set_handler(domain, levels, DropLibraryMessages, nullptr);
  });
}

std::string TakeError(GError* error, const char* fallback) {
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

bool ReadStream(GsfInput* input, std::string* data) {
  const gsf_off_t size = gsf_input_size(input);
  if (size < 0) return false;
  if (size >= (1 << 20)) {
    data->reserve(static_cast<std::size_t>(size));
    platform::AdviseLargePages(data->data(), static_cast<std::size_t>(size));
    platform::MakePagesPresent(data->data(), static_cast<std::size_t>(size));
  }
  data->resize(static_cast<std::size_t>(size));
  gsf_off_t done = 0;
  while (done < size) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<gsf_off_t>(size - done, 1 << 20));
    if (!gsf_input_read(input, chunk, reinterpret_cast<guint8*>(data->data() + done)))
      return false;
    done += static_cast<gsf_off_t>(chunk);
  }
  return true;
}

// The stream that ReadStorage hands out in place of reading it.
struct StreamRequest {
  const std::string* name = nullptr;
  SharedStream* stream = nullptr;
  GsfInput* file = nullptr;  // the whole file's input, whose mapping the bytes may lie in
};

// Takes the bytes of a whole stream as libgsf gives them, without copying
// them: the child keeps them (and the file's mapping) alive.
bool ShareStream(GsfInput* input, GsfInput* file, SharedStream* out) {
  const gsf_off_t size = gsf_input_size(input);
  if (size < 0) return false;
  *out = SharedStream{};
  if (size == 0) return true;
  const guint8* bytes = gsf_input_read(input, static_cast<std::size_t>(size), nullptr);
  if (bytes == nullptr) return false;
  // The stream and the file it was read from, both kept.
  struct Inputs {
    GsfInput* stream;
    GsfInput* file;
    ~Inputs() {
      g_object_unref(stream);
      if (file) g_object_unref(file);
    }
  };
  g_object_ref(input);
  if (file) g_object_ref(file);
  out->owner = std::shared_ptr<const void>(new Inputs{input, file});
  out->data = reinterpret_cast<const unsigned char*>(bytes);
  out->size = static_cast<std::size_t>(size);
  return true;
}

bool ReadStorage(GsfInfile* storage, CompoundEntry* entry, int depth,
                 const StreamRequest& request = {}) {
  if (depth > 64) return false;  // a damaged directory that loops
  entry->storage = true;
  if (GSF_IS_INFILE_MSOLE(storage))
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(storage), entry->class_id.data());
  const int count = gsf_infile_num_children(storage);
  for (int i = 0; i < count; ++i) {
    GsfInput* child = gsf_infile_child_by_index(storage, i);
    if (!child) return false;
    CompoundEntry item;
    const char* name = gsf_infile_name_by_index(storage, i);
    item.name = name ? name : "";
    bool ok;
    if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0)
      ok = ReadStorage(GSF_INFILE(child), &item, depth + 1);
    else if (request.stream != nullptr && item.name == *request.name)
      ok = ShareStream(child, request.file, request.stream);
    else
      ok = ReadStream(child, &item.data);
    g_object_unref(child);
    if (!ok) return false;
    entry->children.push_back(std::move(item));
  }
  return true;
}

bool WriteBytes(GsfOutput* output, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1 << 20);
    if (!gsf_output_write(output, chunk, reinterpret_cast<const guint8*>(bytes.data() + done)))
      return false;
    done += chunk;
  }
  return true;
}

// The root entry's two sibling fields, which the format leaves unused:
// libgsf follows them all the same and loses the entries it finds there
// (they belong to no storage, and one that is also the root's child is then
// missing from it). Their offset in the file, from its header; 0 when the
// header names a sector size or directory that libgsf refuses anyway.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
std::uint64_t RootSiblingsOffset(const unsigned char* header, std::size_t size) {
  if (size < 0x34) return 0;
  const std::uint16_t shift = platform::LoadU16(header + 0x1E);
  const std::uint32_t first = platform::LoadU32(header + 0x30);
  if (shift < 7 || shift > 16 || first >= 0xFFFFFFFA) return 0;  // libgsf refuses those itself
  return (std::uint64_t{first} + 1) * (std::uint64_t{1} << shift) + 0x44;
}
bool SiblingsSet(const unsigned char* siblings) {
  return platform::LoadU32(siblings) != kNoEntry || platform::LoadU32(siblings + 4) != kNoEntry;
}

bool ParseInput(GsfInput* input, CompoundEntry* root, std::string* why,
                const StreamRequest& request = {}) {
  GError* error = nullptr;
  GsfInfile* file = gsf_infile_msole_new(input, &error);
  if (!file) {
    g_object_unref(input);
    if (why) *why = TakeError(error, "unreadable compound file");
    return false;
  }
  StreamRequest with_file = request;
  with_file.file = input;
  const bool ok = ReadStorage(file, root, 0, with_file);
  g_object_unref(input);
  g_object_unref(file);
  if (!ok && why) *why = "unreadable compound-file entry";
  return ok;
}

bool WriteChildren(GsfOutfile* parent, const CompoundEntry& storage) {
  for (const CompoundEntry& item : storage.children) {
    GsfOutput* child = gsf_outfile_new_child(parent, item.name.c_str(), item.storage);
    if (!child) return false;
    bool ok = true;
    if (item.storage) {
      gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child), item.class_id.data());
      ok = WriteChildren(GSF_OUTFILE(child), item);
    } else if (item.pieces.empty()) {
      ok = WriteBytes(child, item.data);
    } else {
      for (std::string_view piece : item.pieces) ok = ok && WriteBytes(child, piece);
    }
    ok = gsf_output_close(child) && ok;
    g_object_unref(child);
    if (!ok) return false;
  }
  return true;
}

// A libgsf output that hands every write with its position to a sink, so the
// compound file goes to its destination without a copy in memory.
struct SinkOutput {
  GsfOutput base;
  const PositionedSink* sink;
  // Set by the first write the sink refused (a full disk). libgsf is then
  // told every write went well and its bytes are dropped: its closing of
  // the file retries a refused block for good, and the build has failed
  // anyway.
  bool failed;
};
struct SinkOutputClass {
  GsfOutputClass base;
};

gboolean SinkWrite(GsfOutput* output, size_t size, const guint8* data) {
  auto* self = reinterpret_cast<SinkOutput*>(output);
  if (!self->failed && !(*self->sink)(static_cast<std::uint64_t>(output->cur_offset), data, size))
    self->failed = true;
  return TRUE;
}
// The position itself is kept by the base class.
gboolean SinkSeek(GsfOutput*, gsf_off_t, GSeekType) { return TRUE; }
gboolean SinkClose(GsfOutput*) { return TRUE; }

void SinkClassInit(gpointer klass, gpointer) {
  auto* output_class = static_cast<GsfOutputClass*>(klass);
  output_class->Write = SinkWrite;
  output_class->Seek = SinkSeek;
  output_class->Close = SinkClose;
}

GType SinkOutputType() {
  static GType type = g_type_register_static_simple(
      GSF_OUTPUT_TYPE, "OrvCompoundSinkOutput", sizeof(SinkOutputClass), SinkClassInit,
      sizeof(SinkOutput), nullptr, GTypeFlags(0));
  return type;
}

}  // namespace

CompoundEntry CompoundEntry::Stream(std::string name, std::string data) {
  CompoundEntry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  return entry;
}

CompoundEntry CompoundEntry::Storage(std::string name) {
  CompoundEntry entry;
  entry.name = std::move(name);
  entry.storage = true;
  return entry;
}

const CompoundEntry* CompoundEntry::Child(const std::string& child_name) const {
  for (const CompoundEntry& child : children)
    if (child.name == child_name) return &child;
  return nullptr;
}

bool HasCompoundSignature(const std::string& bytes) {
  return bytes.size() >= sizeof kSignature &&
         std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool IsCompoundFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(sizeof kSignature, '\0');
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
  return HasCompoundSignature(head);
}

bool ParseCompoundFile(const std::string& bytes, CompoundEntry* root, std::string* why) {
  InitGsf();
  *root = CompoundEntry{};
  if (!HasCompoundSignature(bytes)) {
    if (why) *why = "not a compound file";
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t siblings = RootSiblingsOffset(data, bytes.size());
  std::string cleared;
  if (siblings != 0 && siblings + 8 <= bytes.size() && SiblingsSet(data + siblings)) {
    // A damaged file: read with the root's siblings cleared.
    cleared = bytes;
    std::memset(cleared.data() + siblings, 0xFF, 8);
    data = reinterpret_cast<const unsigned char*>(cleared.data());
  }
  GsfInput* input = gsf_input_memory_new(data, static_cast<gsf_off_t>(bytes.size()), FALSE);
  return ParseInput(input, root, why);
}

namespace {
bool ReadCompoundFileWith(const std::filesystem::path& path, CompoundEntry* root, std::string* why,
                          const StreamRequest& request) {
  InitGsf();
  *root = CompoundEntry{};
  if (!IsCompoundFile(path)) {
    if (why) *why = "not a compound file";
    return false;
  }
  {
    // A file whose root entry names siblings is read as its bytes are.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[0x34] = {}, siblings[8] = {};
    const std::uint64_t at = in.read(reinterpret_cast<char*>(header), sizeof header)
                                 ? RootSiblingsOffset(header, sizeof header)
                                 : 0;
    if (at != 0 && in.seekg(static_cast<std::streamoff>(at)) &&
        in.read(reinterpret_cast<char*>(siblings), sizeof siblings) && SiblingsSet(siblings)) {
      std::string bytes;
      if (!platform::ReadWholeFile(path, &bytes)) {
        if (why) *why = "cannot read";
        return false;
      }
      if (!ParseCompoundFile(bytes, root, why)) return false;
      if (request.stream != nullptr) {
        // The stream's bytes move out of the tree into the shared view.
        for (CompoundEntry& child : root->children) {
          if (child.storage || child.name != *request.name) continue;
          auto data = std::make_shared<std::string>(std::move(child.data));
          child.data.clear();
          *request.stream = SharedStream{reinterpret_cast<const unsigned char*>(data->data()),
                                         data->size(), data};
        }
      }
      return true;
    }
  }
  GError* error = nullptr;
  if (request.stream != nullptr) {
    // The file mapped with its pages made present as they are read: the
    // stream's records are taken by several threads at once (see
    // InstallDrawing), each faulting in the part it copies, where making the
    // whole file present first would be one thread's work before any of them
    // could begin.
    auto file = std::make_shared<platform::MappedFile>();
    if (!file->Load(path, platform::MappedFile::Pages::kAsRead)) {
      if (why) *why = "cannot open";
      return false;
    }
    GsfInput* input =
        gsf_input_memory_new(file->data(), static_cast<gsf_off_t>(file->size()), FALSE);
    if (!ParseInput(input, root, why, request)) return false;
    SharedStream& stream = *request.stream;
    stream.in_file = stream.data != nullptr && stream.data >= file->data() &&
                     stream.data + stream.size <= file->data() + file->size();
    // The stream's inputs go before the mapping they read from.
    if (request.stream->owner != nullptr)
      request.stream->owner = std::make_shared<std::pair<std::shared_ptr<platform::MappedFile>,
                                                         std::shared_ptr<const void>>>(
          std::move(file), std::move(request.stream->owner));
    return true;
  }
  GsfInput* input = gsf_input_mmap_new(path.c_str(), nullptr);
  if (!input) input = gsf_input_stdio_new(path.c_str(), &error);
  if (!input) {
    if (why) *why = TakeError(error, "cannot open");
    return false;
  }
  return ParseInput(input, root, why, request);
}
}  // namespace

bool ReadCompoundFile(const std::filesystem::path& path, CompoundEntry* root, std::string* why) {
  return ReadCompoundFileWith(path, root, why, {});
}

bool ReadCompoundFileSharing(const std::filesystem::path& path, const std::string& name,
                             CompoundEntry* root, SharedStream* stream, std::string* why) {
  *stream = SharedStream{};
  return ReadCompoundFileWith(path, root, why, {&name, stream});
}

bool BuildCompoundFile(const CompoundEntry& root, std::string* bytes, std::string* why) {
  bytes->clear();
  return BuildCompoundFile(
      root,
      [bytes](std::uint64_t offset, const void* data, std::size_t size) {
        if (bytes->size() < offset + size) bytes->resize(offset + size);
        std::memcpy(bytes->data() + offset, data, size);
        return true;
      },
      why);
}

bool BuildCompoundFile(const CompoundEntry& root, const PositionedSink& out, std::string* why) {
  InitGsf();
  auto* sink = static_cast<SinkOutput*>(g_object_new(SinkOutputType(), nullptr));
  sink->sink = &out;
  sink->failed = false;
  GsfOutfile* file = gsf_outfile_msole_new(GSF_OUTPUT(sink));
  bool ok = file != nullptr;
  if (ok) {
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file), root.class_id.data());
    ok = WriteChildren(file, root);
    ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
    g_object_unref(file);
  }
  if (!gsf_output_is_closed(GSF_OUTPUT(sink))) gsf_output_close(GSF_OUTPUT(sink));
  ok = ok && !sink->failed;
  if (!ok && why) *why = "compound file could not be built";
  g_object_unref(sink);
  return ok;
}

}  // namespace fileio
