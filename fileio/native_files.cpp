/*
 * Moves native drawings between memory and the plain and compound containers. Every read ends in
 * one parse step that replaces the drawing only after the whole layout was good; the container's
 * reader then sets the embedded objects and keeps hold of the bytes, which the records may still
 * point into. Writing builds the layout in parts first, then sends them through an atomic writer
 * that is either committed or discarded. The quiet read and the parsers of in-memory bytes just
 * return false, while the other path functions also show a message.
 */
#include "fileio/native_files.h"

#include <cstring>

#include "fileio/byte_order.h"
#include "platform/atomic_file.h"
#include "platform/mapped_file.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

constexpr char kContentsStream[] = "Contents";
constexpr char kEmbeddingPrefix[] = "Embedding ";

void Report(const char* message, const std::filesystem::path& path) {
  platform::UserServices().MessageBox(FileErrorText(message, path), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

// Opens the writer beside the target; reports failure.
bool OpenReported(platform::AtomicFileWriter* writer, const std::filesystem::path& path) {
  if (writer->Open(path)) return true;
  Report(kCannotOpenMessage, path);
  return false;
}

bool CommitReported(platform::AtomicFileWriter* writer, bool written,
                    const std::filesystem::path& path) {
  // A failed write skips the commit, and a failed commit falls through to the same discard and
  // message, so the caller gets one report either way.
  if (written && writer->Commit()) return true;
  writer->Discard();
  Report(kWriteErrorMessage, path);
  return false;
}

// Parses a native layout of `size` bytes into a scratch drawing based on
// content->drawing, and takes it only when the whole layout was good.
bool ParseLayout(const unsigned char* data, std::size_t size, NativeFileContent* content,
                 const NativeReadLimits& limits) {
  // Starting from a copy lets sections that the layout lacks keep the values the caller put in.
  // The view is copied for the same reason.
  NativeDrawing scratch = content->drawing;
  MainViewValues view = content->view;
  NativeReadResult result;
  std::string why;
  if (!ReadNativeLayout(data, size, &scratch, &view, &result, &why, limits)) return false;
  content->drawing = std::move(scratch);
  content->view = view;
  content->header = result.header;
  content->version = result.version;
  return true;
}

// `backing` owns the `size` bytes at `data`.
bool ReadFlat(const unsigned char* data, std::size_t size, std::shared_ptr<const void> backing,
              NativeFileContent* content, const NativeReadLimits& limits) {
  if (!ParseLayout(data, size, content, limits)) return false;
  content->objects.Clear();
  // The old backing is let go only after the drawing was replaced. In the other order, records
  // borrowed from the earlier read would for a moment point into freed memory.
  content->backing = std::move(backing);
  return true;
}

bool ReadFlat(const std::shared_ptr<platform::MappedFile>& bytes, NativeFileContent* content,
              const NativeReadLimits& limits) {
  // The mapping goes in twice: its pointer for parsing, and itself as the owner that keeps
  // borrowed records readable after this call.
  return ReadFlat(bytes->data(), bytes->size(), bytes, content, limits);
}

// `contents` is the stream "Contents", read apart from the tree of `root`.
bool ReadCompound(CompoundEntry root, const SharedStream& contents, NativeFileContent* content,
                  const NativeReadLimits& limits) {
  // No owner and no bytes can mean an empty stream as well as a missing one, so the tree is
  // searched to tell them apart. Only a missing stream is refused here.
  if (contents.owner == nullptr && contents.size == 0) {
    bool found = false;
    for (const CompoundEntry& child : root.children)
      if (child.name == kContentsStream && !child.storage) found = true;
    if (!found) return false;
  }
  const unsigned char* bytes = contents.data;
  const std::size_t size = contents.size;
  // The native layout ends where offset 80 says; the item list follows.
  std::size_t native_end = size;
  // The field at 80 is read only when a full header is there and the version at 34 is not 0;
  // otherwise the whole stream counts as layout.
  if (size >= kHeaderSize && LoadU16(bytes + 34) != 0) {
    const std::int32_t end = LoadI32(bytes + 80);
    // The end must lie between 8192 and the stream size. In a stream of 10,000 bytes an end of
    // 9,000 leaves the last 1,000 bytes as the item list.
    if (end < static_cast<std::int32_t>(kHeaderSize) || static_cast<std::size_t>(end) > size)
      return false;
    native_end = static_cast<std::size_t>(end);
  }
  if (!ParseLayout(bytes, native_end, content, limits)) return false;
  content->objects.Clear();
  if (content->version != 0) {
    // A version-0 drawing has no item list and no embedded objects.
    content->objects.item_list.assign(reinterpret_cast<const char*>(bytes) + native_end,
                                      size - native_end);
    // Only storages whose name starts with the prefix are taken, in tree order. They can be moved
    // because the tree was passed by value.
    for (CompoundEntry& child : root.children)
      if (child.storage && child.name.rfind(kEmbeddingPrefix, 0) == 0)
        content->objects.storages.push_back(std::move(child));
  }
  content->backing = contents.owner;
  return true;
}

// The tree read whole, its stream "Contents" moved out of it.
bool ReadCompound(CompoundEntry root, NativeFileContent* content, const NativeReadLimits& limits) {
  SharedStream contents;
  for (CompoundEntry& child : root.children) {
    if (child.name != kContentsStream || child.storage) continue;
    // The string lives in shared memory, so its address stays fixed when the owner is passed on.
    // The pointer taken below would not survive moving a short string, whose characters may sit
    // inside the object itself.
    auto data = std::make_shared<std::string>(std::move(child.data));
    // A moved-from string has unspecified contents, so it is cleared explicitly.
    child.data.clear();
    // The last one counts, as libgsf lists them.
    contents = {reinterpret_cast<const unsigned char*>(data->data()), data->size(), data};
  }
  if (contents.owner == nullptr) return false;
  return ReadCompound(std::move(root), contents, content, limits);
}

// Reads the compound file at `path`; "Contents" is taken where libgsf
// reads it, not copied into a string first.
bool ReadCompoundPath(const std::filesystem::path& path, NativeFileContent* content,
                      const NativeReadLimits& limits) {
  CompoundEntry root;
  SharedStream contents;
  // The sharing read has to come first, since it fills the tree and the stream that the second
  // call uses; if it fails, the content is not touched.
  return ReadCompoundFileSharing(path, kContentsStream, &root, &contents, nullptr) &&
         ReadCompound(std::move(root), contents, content, limits);
}

}  // namespace

// The flags are the four bytes from offset 4, hence the test for at least 8 bytes. A storage
// without that stream, or with a shorter one, counts as not linked.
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

// The length is given explicitly because a string built from a literal of NULs would stop at the
// first one and come out empty.
std::string EmptyItemList() { return std::string(2, '\0'); }

std::string FileErrorText(const char* message, const std::filesystem::path& path) {
  return std::string(message) + "\n" + path.string();
}

bool WriteFlatFile(const std::filesystem::path& path, const NativeDrawing& drawing,
                   const MainViewValues* main_view, const AppHeaderValues& app,
                   NativeFileHeader* header) {
  NativeLayoutParts parts;
  BuildNativeLayout(drawing, main_view, app, /*compound=*/false, &parts, header);
  platform::AtomicFileWriter writer;
  if (!OpenReported(&writer, path)) return false;
  // The parts must go out in this order to form one layout. The first failed write stops the chain
  // and leads to a discard.
  const bool written = writer.Write(parts.head) && writer.Write(parts.records) && writer.Write(parts.tail);
  return CommitReported(&writer, written, path);
}

bool WriteCompoundDrawing(const std::filesystem::path& path, const NativeDrawing& drawing,
                          const MainViewValues* main_view, const AppHeaderValues& app,
                          const EmbeddedObjects& objects, NativeFileHeader* header) {
  NativeLayoutParts parts;
  BuildNativeLayout(drawing, main_view, app, /*compound=*/true, &parts, header);
  // The stream's pieces are views, not copies, so this string, the layout parts and the caller's
  // objects must all stay alive until the compound file is built.
  const std::string empty_list = EmptyItemList();
  CompoundEntry root;
  root.storage = true;
  CompoundEntry contents;
  contents.name = kContentsStream;
  // The item list directly follows the layout's tail. The two zero bytes stand in only when there
  // is neither a list nor a storage; otherwise the kept list is written unchanged.
  contents.pieces = {parts.head, parts.records, parts.tail,
                     objects.item_list.empty() && objects.storages.empty()
                         ? std::string_view(empty_list)
                         : std::string_view(objects.item_list)};
  root.children.push_back(std::move(contents));
  for (const CompoundEntry& storage : objects.storages) root.children.push_back(storage);
  platform::AtomicFileWriter writer;
  if (!OpenReported(&writer, path)) return false;
  // The builder names an offset for each chunk, so the bytes are placed by position rather than
  // simply appended as in the plain file.
  const bool written = BuildCompoundFile(
      root,
      [&writer](std::uint64_t offset, const void* data, std::size_t size) {
        return writer.WriteAt(offset, data, size);
      },
      nullptr);
  return CommitReported(&writer, written, path);
}

bool ParseFlatDrawing(const std::string& bytes, NativeFileContent* content,
                      const NativeReadLimits& limits) {
  // The bytes are copied because records may be borrowed from them, and the caller's string may be
  // gone by the time the content is used.
  auto copy = std::make_shared<const std::string>(bytes);
  return ReadFlat(reinterpret_cast<const unsigned char*>(copy->data()), copy->size(), copy, content,
                  limits);
}

bool ParseCompoundDrawing(const std::string& bytes, NativeFileContent* content,
                          const NativeReadLimits& limits) {
  CompoundEntry root;
  return ParseCompoundFile(bytes, &root, nullptr) && ReadCompound(std::move(root), content, limits);
}

bool ParseNativeDrawing(const std::string& bytes, NativeFileContent* content,
                        const NativeReadLimits& limits) {
  return HasCompoundSignature(bytes) ? ParseCompoundDrawing(bytes, content, limits)
                                     : ParseFlatDrawing(bytes, content, limits);
}

bool ReadFlatFile(const std::filesystem::path& path, NativeFileContent* content,
                  const NativeReadLimits& limits) {
  auto bytes = std::make_shared<platform::MappedFile>();
  // A file that cannot be loaded and one whose layout is refused give the same message; the read
  // is not tried when loading failed.
  if (!bytes->Load(path) || !ReadFlat(bytes, content, limits)) {
    Report(kOpenFailedMessage, path);
    return false;
  }
  return true;
}

bool ReadCompoundDrawing(const std::filesystem::path& path, NativeFileContent* content,
                         const NativeReadLimits& limits) {
  if (!ReadCompoundPath(path, content, limits)) {
    Report(kOpenFailedMessage, path);
    return false;
  }
  return true;
}

// Both branches use default limits, and a failure leaves the content as the caller passed it.
bool ReadNativeFileQuietly(const std::filesystem::path& path, NativeFileContent* content) {
  if (IsCompoundFile(path)) return ReadCompoundPath(path, content, {});
  auto bytes = std::make_shared<platform::MappedFile>();
  return bytes->Load(path) && ReadFlat(bytes, content, {});
}

}  // namespace fileio
