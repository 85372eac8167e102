#include "fileio/compound_file.h"

#include <gsf/gsf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/fresh_memory.h"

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

bool ReadStorage(GsfInfile* storage, CompoundEntry* entry, int depth) {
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

bool ParseInput(GsfInput* input, CompoundEntry* root, std::string* why) {
  GError* error = nullptr;
  GsfInfile* file = gsf_infile_msole_new(input, &error);
  g_object_unref(input);
  if (!file) {
    if (why) *why = TakeError(error, "unreadable compound file");
    return false;
  }
  const bool ok = ReadStorage(file, root, 0);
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
};
struct SinkOutputClass {
  GsfOutputClass base;
};

gboolean SinkWrite(GsfOutput* output, size_t size, const guint8* data) {
  auto* self = reinterpret_cast<SinkOutput*>(output);
  return (*self->sink)(static_cast<std::uint64_t>(output->cur_offset), data, size);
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
  GsfInput* input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                         static_cast<gsf_off_t>(bytes.size()), FALSE);
  return ParseInput(input, root, why);
}

bool ReadCompoundFile(const std::filesystem::path& path, CompoundEntry* root, std::string* why) {
  InitGsf();
  *root = CompoundEntry{};
  if (!IsCompoundFile(path)) {
    if (why) *why = "not a compound file";
    return false;
  }
  GError* error = nullptr;
  GsfInput* input = gsf_input_mmap_new(path.c_str(), nullptr);
  if (!input) input = gsf_input_stdio_new(path.c_str(), &error);
  if (!input) {
    if (why) *why = TakeError(error, "cannot open");
    return false;
  }
  return ParseInput(input, root, why);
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
  GsfOutfile* file = gsf_outfile_msole_new(GSF_OUTPUT(sink));
  bool ok = file != nullptr;
  if (ok) {
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file), root.class_id.data());
    ok = WriteChildren(file, root);
    ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
    g_object_unref(file);
  }
  if (!ok && why) *why = "compound file could not be built";
  if (!gsf_output_is_closed(GSF_OUTPUT(sink))) gsf_output_close(GSF_OUTPUT(sink));
  g_object_unref(sink);
  return ok;
}

}  // namespace fileio
