// The desktop entry offers QRX for the types of picture it opens, and only
// those: each MIME type it lists names files (by the system's MIME
// database) that the open dispatch knows by their extension, or, for the
// types whose files it tells by their content, a file's first bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "imageeditor/open_image.h"

namespace imageeditor {
namespace {

const std::string kDesktopEntry = std::string(ORV_TEST_DATA_DIR) + "/../../../desktop/applications/qrx.desktop";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

std::vector<std::string> ListedTypes() {
  std::ifstream in(kDesktopEntry);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("MimeType=", 0) == 0) return Split(line.substr(9), ';');
  return {};
}

// The shared MIME database's aliases and the extensions ("*.ext" globs) of
// each type.
struct MimeDatabase {
  std::map<std::string, std::string> aliases;
  std::map<std::string, std::set<std::string>> extensions;
};

MimeDatabase ReadMimeDatabase() {
  MimeDatabase db;
  std::ifstream aliases("/usr/share/mime/aliases");
  for (std::string alias, type; aliases >> alias >> type;) db.aliases[alias] = type;
  std::ifstream globs("/usr/share/mime/globs2");
  for (std::string line; std::getline(globs, line);) {
    const std::vector<std::string> fields = Split(line, ':');  // weight:type:glob
    if (fields.size() < 3 || fields[2].rfind("*.", 0) != 0) continue;
    db.extensions[fields[1]].insert(fields[2].substr(2));
  }
  return db;
}

// Files of these types are told by their first bytes, not by the
// extension the database gives them.
std::string ContentOf(const std::string& type) {
  if (type == "image/x-sun-raster") return std::string("\x59\xA6\x6A\x95", 4) + std::string(28, '\0');
  if (type == "image/x-portable-anymap") return "P6\n2 2\n255\n" + std::string(12, '\x40');
  if (type == "image/x-macpaint") {
    // Copied with the MacBinary header that names its file type.
    std::string header(128, '\0');
    header.replace(65, 4, "PNTG");
    return header + std::string(512, '\0');
  }
  return {};
}

TEST(QrxDesktopEntryTest, ListsOnlyTypesTheProgramOpens) {
  const std::vector<std::string> types = ListedTypes();
  ASSERT_FALSE(types.empty()) << "no MimeType line in " << kDesktopEntry;
  const MimeDatabase db = ReadMimeDatabase();
  if (db.extensions.empty()) GTEST_SKIP() << "no shared MIME database on this machine";
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  for (const std::string& type : types) {
    SCOPED_TRACE(type);
    const auto alias = db.aliases.find(type);
    const std::string canonical = alias == db.aliases.end() ? type : alias->second;
    std::set<std::string> extensions;
    for (const std::string& name : {type, canonical})
      if (const auto found = db.extensions.find(name); found != db.extensions.end())
        extensions.insert(found->second.begin(), found->second.end());
    // A type the database does not know names its extension itself.
    if (extensions.empty()) extensions.insert(type.substr(type.find("/x-") == std::string::npos ? type.find('/') + 1
                                                                                                 : type.find("/x-") + 3));
    bool opened = false;
    std::string tried;
    for (const std::string& extension : extensions) {
      tried += " ." + extension;
      const std::string name = "picture." + extension;
      if (registry.EntryFromExtension(name) != kCodeNone ||
          (!ContentOf(canonical).empty() && DetectImageType(registry, name, ContentOf(canonical), 0) != kCodeNone))
        opened = true;
    }
    EXPECT_TRUE(opened) << "qrx.desktop offers QRX for " << type << " files (" << tried
                        << "), which it does not open";
  }
}

}  // namespace
}  // namespace imageeditor
