#include "fileio/native_files.h"

#include <cstring>

#include "fileio/byte_order.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

constexpr char kContentsStream[] = "Contents";
constexpr char kEmbeddingPrefix[] = "Embedding ";

void Report(const char* message, const std::filesystem::path& path) {
  platform::UserServices().MessageBox(FileErrorText(message, path), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

// Writes bytes beside the target and renames; reports failures.
bool WriteReported(const std::filesystem::path& path, const std::string& bytes) {
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) {
    Report(kCannotOpenMessage, path);
    return false;
  }
  if (!writer.Write(bytes) || !writer.Commit()) {
    writer.Discard();
    Report(kWriteErrorMessage, path);
    return false;
  }
  return true;
}

bool ParseLayout(const std::string& bytes, std::size_t size, NativeFileContent* content,
                 const NativeReadLimits& limits) {
  NativeFileContent scratch;
  scratch.drawing = content->drawing;
  NativeReadResult result;
  std::string why;
  if (!ReadNativeLayout(reinterpret_cast<const unsigned char*>(bytes.data()), size,
                        &scratch.drawing, &scratch.view, &result, &why, limits))
    return false;
  content->drawing = std::move(scratch.drawing);
  content->view = scratch.view;
  content->header = result.header;
  content->version = result.version;
  return true;
}

}  // namespace

bool EmbeddedObjects::HasLinkedObject() const {
  for (const CompoundEntry& storage : storages) {
    const CompoundEntry* ole = storage.Child("\001Ole");
    // The flags word of the object's "\1Ole" stream: bit 0 marks a link.
    if (ole && ole->data.size() >= 8 &&
        (LoadU32(reinterpret_cast<const unsigned char*>(ole->data.data()) + 4) & 1))
      return true;
  }
  return false;
}

std::string EmptyItemList() { return std::string(2, '\0'); }

std::string FileErrorText(const char* message, const std::filesystem::path& path) {
  return std::string(message) + "\n" + path.string();
}

bool WriteFlatFile(const std::filesystem::path& path, const NativeDrawing& drawing,
                   const MainViewValues* main_view, const AppHeaderValues& app,
                   NativeFileHeader* header) {
  std::string bytes;
  WriteNativeLayout(drawing, main_view, app, /*compound=*/false, &bytes, header);
  return WriteReported(path, bytes);
}

bool WriteCompoundDrawing(const std::filesystem::path& path, const NativeDrawing& drawing,
                          const MainViewValues* main_view, const AppHeaderValues& app,
                          const EmbeddedObjects& objects, NativeFileHeader* header) {
  CompoundEntry root;
  root.storage = true;
  CompoundEntry contents;
  contents.name = kContentsStream;
  WriteNativeLayout(drawing, main_view, app, /*compound=*/true, &contents.data, header);
  contents.data += objects.item_list.empty() && objects.storages.empty() ? EmptyItemList()
                                                                        : objects.item_list;
  root.children.push_back(std::move(contents));
  for (const CompoundEntry& storage : objects.storages) root.children.push_back(storage);
  std::string bytes;
  if (!BuildCompoundFile(root, &bytes, nullptr)) {
    Report(kWriteErrorMessage, path);
    return false;
  }
  return WriteReported(path, bytes);
}

namespace {

bool ReadFlat(const std::string& bytes, NativeFileContent* content, const NativeReadLimits& limits) {
  if (!ParseLayout(bytes, bytes.size(), content, limits)) return false;
  content->objects.Clear();
  return true;
}

bool ReadCompound(const std::string& bytes, NativeFileContent* content,
                  const NativeReadLimits& limits) {
  CompoundEntry root;
  const CompoundEntry* stream = nullptr;
  if (ParseCompoundFile(bytes, &root, nullptr)) stream = root.Child(kContentsStream);
  if (!stream || stream->storage) return false;
  const std::string& data = stream->data;
  // The native layout ends where offset 80 says; the item list follows.
  std::size_t native_end = data.size();
  if (data.size() >= kHeaderSize) {
    const std::int32_t version = LoadU16(reinterpret_cast<const unsigned char*>(data.data()) + 34);
    const std::int32_t end = LoadI32(reinterpret_cast<const unsigned char*>(data.data()) + 80);
    if (version != 0) {
      if (end < static_cast<std::int32_t>(kHeaderSize) ||
          static_cast<std::size_t>(end) > data.size())
        return false;
      native_end = static_cast<std::size_t>(end);
    }
  }
  if (!ParseLayout(data, native_end, content, limits)) return false;
  content->objects.Clear();
  if (content->version != 0) {
    // A version-0 drawing has no item list and no embedded objects.
    content->objects.item_list = data.substr(native_end);
    for (CompoundEntry& child : root.children)
      if (child.storage && child.name.rfind(kEmbeddingPrefix, 0) == 0)
        content->objects.storages.push_back(std::move(child));
  }
  return true;
}

}  // namespace

bool ReadFlatFile(const std::filesystem::path& path, NativeFileContent* content,
                  const NativeReadLimits& limits) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes) || !ReadFlat(bytes, content, limits)) {
    Report(kOpenFailedMessage, path);
    return false;
  }
  return true;
}

bool ReadCompoundDrawing(const std::filesystem::path& path, NativeFileContent* content,
                         const NativeReadLimits& limits) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes) || !ReadCompound(bytes, content, limits)) {
    Report(kOpenFailedMessage, path);
    return false;
  }
  return true;
}

bool ReadNativeFileQuietly(const std::filesystem::path& path, NativeFileContent* content) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return false;
  return HasCompoundSignature(bytes) ? ReadCompound(bytes, content, {})
                                     : ReadFlat(bytes, content, {});
}

}  // namespace fileio
