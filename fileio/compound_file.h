// OLE compound files (structured storage), read and written whole.
//
// A small layer over libgsf: a file is a tree of storages and streams, kept
// in memory with their names, class ids and bytes, so that parts the program
// does not interpret (embedded objects) can be written back byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fileio {

struct CompoundEntry {
  std::string name;  // as stored (UTF-8)
  bool storage = false;
  std::array<unsigned char, 16> class_id{};
  std::string data;  // stream bytes
  // For writing: when not empty, the stream's bytes are these runs in order
  // (in place of `data`), so large streams are not copied together first.
  std::vector<std::string_view> pieces;
  std::vector<CompoundEntry> children;  // storages only

  static CompoundEntry Stream(std::string name, std::string data);
  static CompoundEntry Storage(std::string name);
  const CompoundEntry* Child(const std::string& child_name) const;
};

// True when the bytes begin with the compound-file signature.
bool HasCompoundSignature(const std::string& bytes);
bool IsCompoundFile(const std::filesystem::path& path);

// Parses a whole compound file into *root (the root storage). False with a
// reason in *why when it is not a readable compound file.
bool ParseCompoundFile(const std::string& bytes, CompoundEntry* root, std::string* why);

// Reads a compound file from disk into *root (through a mapping of the file
// where the system allows it).
bool ReadCompoundFile(const std::filesystem::path& path, CompoundEntry* root, std::string* why);

// One stream of a compound file handed out without a copy of its own: the
// bytes libgsf gives for it, which lie in the mapping of the file where
// the stream's sectors follow one another (as they do in the files this
// system writes) and in one buffer of libgsf otherwise.
struct SharedStream {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::shared_ptr<const void> owner;  // keeps `data` alive
  // Whether the bytes are the file's own, mapped, rather than a copy.
  bool in_file = false;
};

// ReadCompoundFile, but the root's stream `name` (when there is one) is
// not copied into *root: it is handed out in *stream, and *root lists it
// without its bytes.
bool ReadCompoundFileSharing(const std::filesystem::path& path, const std::string& name,
                             CompoundEntry* root, SharedStream* stream, std::string* why);

// Builds a compound file holding the tree under `root`, handing its bytes
// to `sink` with their positions in the file (the writer goes back to fill
// in its header; false from the sink fails the build).
using PositionedSink =
    std::function<bool(std::uint64_t offset, const void* data, std::size_t size)>;
bool BuildCompoundFile(const CompoundEntry& root, const PositionedSink& sink, std::string* why);
// The same into a string.
bool BuildCompoundFile(const CompoundEntry& root, std::string* bytes, std::string* why);

}  // namespace fileio
