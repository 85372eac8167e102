#include "render/files/file_types.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

extern char** environ;

namespace render {
namespace {

// An entry of its own: one named as the installed program's would hide that
// one for this user, and with it every drawing type the program opens.
constexpr char kDesktopFile[] = "orvane-render-file.desktop";
constexpr char kDefaultsGroup[] = "Default Applications";

const FileTypeInfo kTypes[] = {
    {".mml", "application/x-orvane-render-file", "ORVANE RenderFile", "orvane-render-file"},
    {".mat", "application/x-orvane-material-library", "ORVANE MaterialLibrary",
     "orvane-material-library"},
    {".lig", "application/x-orvane-light-library", "ORVANE LightLibrary",
     "orvane-light-library"},
};

std::filesystem::path HomeFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/") / fallback;
}

std::filesystem::path DataHome() { return HomeFolder("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path ConfigHome() { return HomeFolder("XDG_CONFIG_HOME", ".config"); }

// The data folders in the order the MIME database consults them.
std::vector<std::filesystem::path> DataFolders() {
  std::vector<std::filesystem::path> folders{DataHome()};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string_view list = dirs && dirs[0] ? dirs : "/usr/local/share:/usr/share";
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view one = list.substr(0, colon);
    if (!one.empty() && one.front() == '/') folders.emplace_back(one);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  return folders;
}

std::filesystem::path PackageFile(RenderFileType type) {
  return DataHome() / "mime" / "packages" /
         (std::string(FileTypeOf(type).icon) + ".xml");
}

std::string PackageXml(const FileTypeInfo& info) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      << "  <mime-type type=\"" << info.mime_type << "\">\n"
      << "    <comment>" << info.comment << "</comment>\n"
      << "    <icon name=\"" << info.icon << "\"/>\n"
      << "    <glob pattern=\"*" << info.extension << "\"/>\n"
      << "  </mime-type>\n"
      << "</mime-info>\n";
  return xml.str();
}

// Rebuilds the user's MIME database from its packages (quietly; without
// the tool the packages take effect at the next rebuild).
void UpdateMimeDatabase() {
  const std::string folder = (DataHome() / "mime").string();
  std::vector<std::string> words{"update-mime-database", folder};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The MIME type the databases give a file name with this extension: the
// heaviest glob, the earlier folder on equal weight; empty when none.
std::string MimeTypeOfExtension(std::string_view extension) {
  GlobClaim best;
  for (const std::filesystem::path& folder : DataFolders()) {
    std::string globs;
    if (!platform::ReadWholeFile(folder / "mime" / "globs2", &globs)) continue;
    GlobClaim claim = ClaimOfExtension(globs, extension);
    if (claim.weight > best.weight) best = std::move(claim);
  }
  return best.mime_type;
}

std::filesystem::path DesktopFile() { return DataHome() / "applications" / kDesktopFile; }
std::filesystem::path MimeAppsFile() { return ConfigHome() / "mimeapps.list"; }

// A program path as a quoted argument of a desktop entry's Exec key: the
// quote, backquote, dollar and backslash escaped inside the quotes, a
// percent sign doubled; then the key's value escapes its backslashes again.
std::string ExecArgument(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

// The desktop entry starts the program with the render file it opens.
bool WriteDesktopFile(const std::filesystem::path& program, bool opens_render_files) {
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=ORVANE\n"
      "Comment=2D/3D architectural CAD\n"
      "Icon=orvane\n"
      "Exec=" + ExecArgument(program.string()) + " %f\n"
      "Terminal=false\n"
      "NoDisplay=true\n"
      "Categories=Graphics;Engineering;\n";
  if (opens_render_files)
    text += std::string("MimeType=") + FileTypeOf(RenderFileType::kRenderFile).mime_type + ";\n";
  std::error_code error;
  std::filesystem::create_directories(DesktopFile().parent_path(), error);
  return platform::WriteFileAtomically(DesktopFile(), text);
}

bool SetDefaultApplication(bool ours) {
  platform::IniFile list;
  list.Load(MimeAppsFile());
  const char* type = FileTypeOf(RenderFileType::kRenderFile).mime_type;
  if (ours) {
    list.Set(kDefaultsGroup, type, kDesktopFile);
  } else if (list.GetString(kDefaultsGroup, type) == kDesktopFile) {
    list.DeleteKey(kDefaultsGroup, type);
  } else {
    return true;
  }
  std::error_code error;
  std::filesystem::create_directories(MimeAppsFile().parent_path(), error);
  return list.Save(MimeAppsFile());
}

}  // namespace

GlobClaim ClaimOfExtension(std::string_view globs2, std::string_view extension) {
  const std::string pattern = "*" + std::string(extension);
  GlobClaim best;
  while (!globs2.empty()) {
    const std::size_t end = globs2.find('\n');
    std::string_view line = globs2.substr(0, end);
    globs2 = end == std::string_view::npos ? std::string_view{} : globs2.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find(':');
    const std::size_t b = a == std::string_view::npos ? a : line.find(':', a + 1);
    if (b == std::string_view::npos) continue;
    std::string_view glob = line.substr(b + 1);
    const std::size_t flags = glob.find(':');
    const bool case_sensitive =
        flags != std::string_view::npos && glob.find("cs", flags) != std::string_view::npos;
    glob = glob.substr(0, flags);
    const bool match = case_sensitive ? glob == pattern : platform::EqualsPathNoCase(glob, pattern);
    if (!match) continue;
    const int weight = std::atoi(std::string(line.substr(0, a)).c_str());
    if (weight > best.weight) {
      best.weight = weight;
      best.mime_type = std::string(line.substr(a + 1, b - a - 1));
    }
  }
  return best;
}

const FileTypeInfo& FileTypeOf(RenderFileType type) { return kTypes[static_cast<int>(type)]; }

int CheckFileType(RenderFileType type) {
  const FileTypeInfo& info = FileTypeOf(type);
  const std::string mime = MimeTypeOfExtension(info.extension);
  if (mime.empty()) return 0;
  return mime == info.mime_type ? 1 : -1;
}

bool RegisterFileType(RenderFileType type, const std::filesystem::path& program) {
  const std::filesystem::path package = PackageFile(type);
  std::error_code error;
  std::filesystem::create_directories(package.parent_path(), error);
  if (!platform::WriteFileAtomically(package, PackageXml(FileTypeOf(type)))) return false;
  UpdateMimeDatabase();
  // Only render files open in the program; without a program to start
  // there is no desktop entry to write.
  if (type != RenderFileType::kRenderFile || program.empty()) return true;
  return WriteDesktopFile(program, true) && SetDefaultApplication(true);
}

bool UnregisterFileType(RenderFileType type) {
  std::error_code error;
  if (std::filesystem::remove(PackageFile(type), error)) UpdateMimeDatabase();
  if (error) return false;
  if (type != RenderFileType::kRenderFile) return true;
  bool ok = SetDefaultApplication(false);
  // The entry stays for the program itself, without the type it gave up.
  if (std::filesystem::exists(DesktopFile(), error)) {
    platform::IniFile entry;
    entry.Load(DesktopFile());
    entry.DeleteKey("Desktop Entry", "MimeType");
    ok = entry.Save(DesktopFile()) && ok;
  }
  return ok;
}

void RegisterRenderFileTypes(const std::filesystem::path& program) {
  for (RenderFileType type :
       {RenderFileType::kRenderFile, RenderFileType::kLightLibrary, RenderFileType::kMaterialLibrary})
    if (CheckFileType(type) == 0) RegisterFileType(type, program);
}

}  // namespace render
