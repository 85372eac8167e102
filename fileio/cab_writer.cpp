/*
 * Builds a CAB archive in memory with libgcab: each member becomes a file in one folder, the
 * folder goes into a cabinet, and the cabinet is written to a memory stream. The output string is
 * assigned only at the end, so a failure leaves it unchanged.
 */
#include "fileio/cab_writer.h"

#include <gio/gio.h>
#include <libgcab.h>

namespace fileio {
namespace {

// Owns one GObject reference and releases it on every return path; a copy would release it twice,
// so copying is deleted.
template <typename T>
struct GObjectPtr {
  T* p = nullptr;
  explicit GObjectPtr(T* object) : p(object) {}
  ~GObjectPtr() {
    if (p) g_object_unref(p);
  }
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;
};

constexpr guint32 kAttributeArchive = 0x20;
constexpr guint32 kAttributeNameIsUtf8 = 0x80;

}  // namespace

bool WriteCabArchive(const std::vector<CabMember>& members, std::string* out) {
  GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  GObjectPtr<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
  GError* error = nullptr;
  for (const CabMember& member : members) {
    // g_bytes_new copies the data, so the member's view need only stay valid during this call.
    GBytes* bytes = g_bytes_new(member.data.data(), member.data.size());
    GObjectPtr<GCabFile> file(gcab_file_new_with_bytes(member.name.c_str(), bytes));
    g_bytes_unref(bytes);
    guint32 attributes = kAttributeArchive;
    for (unsigned char c : member.name)
      if (c >= 0x80) attributes |= kAttributeNameIsUtf8;
    gcab_file_set_attributes(file.p, attributes);
    GDateTime* when = g_date_time_new_from_unix_local(member.mtime);
    // A time outside GLib's range gives null; the member is then added without a date being set.
    if (when) {
      gcab_file_set_date_time(file.p, when);
      g_date_time_unref(when);
    }
    if (!gcab_folder_add_file(folder.p, file.p, FALSE, nullptr, &error)) {
      g_clear_error(&error);
      return false;
    }
  }
  if (!gcab_cabinet_add_folder(cabinet.p, folder.p, &error)) {
    g_clear_error(&error);
    return false;
  }
  GObjectPtr<GOutputStream> stream(g_memory_output_stream_new_resizable());
  const gboolean written =
      gcab_cabinet_write_simple(cabinet.p, stream.p, nullptr, nullptr, nullptr, &error);
  g_clear_error(&error);
  if (!written || !g_output_stream_close(stream.p, nullptr, nullptr)) return false;
  GMemoryOutputStream* memory = G_MEMORY_OUTPUT_STREAM(stream.p);
  // The buffer belongs to the stream, so it is copied out before the stream is released on return.
  out->assign(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
              g_memory_output_stream_get_data_size(memory));
  return true;
}

}  // namespace fileio
