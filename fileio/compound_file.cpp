#include "fileio/compound_file.h"

#include <gsf/gsf.h>

#include <cstring>
#include <fstream>
#include <mutex>

namespace fileio {
namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

std::string TakeError(GError* error, const char* fallback) {
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

bool ReadStream(GsfInput* input, std::string* data) {
  const gsf_off_t size = gsf_input_size(input);
  if (size < 0) return false;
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

}  // namespace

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
      [bytes](const void* data, std::size_t size) {
        bytes->append(static_cast<const char*>(data), size);
        return true;
      },
      why);
}

bool BuildCompoundFile(const CompoundEntry& root, const ByteSink& out, std::string* why) {
  InitGsf();
  GsfOutput* sink = gsf_output_memory_new();
  GsfOutfile* file = gsf_outfile_msole_new(sink);
  bool ok = file != nullptr;
  if (ok) {
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file), root.class_id.data());
    ok = WriteChildren(file, root);
    ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
    g_object_unref(file);
  }
  if (ok) {
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    const gsf_off_t size = gsf_output_size(sink);
    ok = out(data, static_cast<std::size_t>(size));
  } else if (why) {
    *why = "compound file could not be built";
  }
  if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
  g_object_unref(sink);
  return ok;
}

}  // namespace fileio
