/*
 * Turns the bytes of a list file into drawing paths and prints them one after another through a
 * host interface. The extension picks the list kind, the kind decides how lines become paths, and
 * the paths drive the print loop. The loop keeps the log as one string and hands the host the
 * whole text each time, so an entry's progress line can be replaced by its outcome.
 */
#include "view/print/print_list.h"

#include <algorithm>
#include <cctype>

namespace view::print {
namespace {

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps past the newline, so a final one adds no empty line: "a\n" gives one line.
    pos = end + 1;
  }
  return lines;
}

}  // namespace

ListKind ListKindOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  std::string ext(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A substring test, so the extension "txt2" also counts as a text list.
  if (ext.find("JLK") != std::string::npos) return ListKind::kJump;
  if (ext.find("TXT") != std::string::npos) return ListKind::kText;
  return ListKind::kAsk;
}

std::vector<std::string> ReadPrintList(std::string_view bytes, ListKind kind) {
  const std::vector<std::string> lines = Lines(bytes);
  std::vector<std::string> paths;
  if (kind == ListKind::kJump) {
    // An entry needs its third line, even an empty one.
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
      if (lines[i].empty() || lines[i + 1].empty()) break;
      paths.push_back(lines[i] + lines[i + 1]);
    }
    return paths;
  }
  for (const std::string& line : lines) {
    if (line.empty()) break;
    paths.push_back(line);
  }
  return paths;
}

int PrintFromList(const std::vector<std::string>& paths, PrintListHost& host) {
  std::string log;
  host.SetLog(log);
  int printed = 0;
  for (const std::string& entry : paths) {
    std::string path = host.FullPath(entry);
    if (path.empty()) path = entry;
    if (!host.FileExists(path)) {
      log += path + kLogNotFound;
      host.SetLog(log);
    } else {
      // Asked before Open, because afterwards the drawing is open either way; one that was open
      // already must not be closed.
      const bool was_open = host.IsOpen(path);
      if (!host.Open(path)) {
        log += path + kLogCannotOpen;
        host.SetLog(log);
      } else {
        // Where this entry's text begins; the log is cut back to here after printing.
        const std::size_t mark = log.size();
        log += path + kLogPrinting;
        host.SetLog(log);
        const bool had_view = host.PrintDirect(path);
        if (had_view) ++printed;
        if (!was_open) host.Close(path);
        log.resize(mark);
        log += path + (had_view ? kLogPrinted : kLogNoWindow);
        host.SetLog(log);
      }
    }
    if (host.StopRequested()) break;
  }
  return printed;
}

}  // namespace view::print
