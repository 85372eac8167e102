// The independent DWG readers of the DWG material, as the layer's tests run
// them: `node dwgpeer.mjs dump --reader=READER FILE` in the build folder's
// copy of the peer (scripts/dwg_peer.sh makes it), and the fields of the
// JSON lines it prints. A peer that cannot run fails the test; it never
// skips it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace dwg_peer {

struct Dump {
  bool ran = false;  // the peer read the file
  std::vector<std::string> lines;
};

inline std::string PeerDir() { return std::string(ORV_BUILD_DIR) + "/dwgpeer"; }

// The output of a shell command and whether it exited with 0.
inline bool RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) *output += buffer;
  return pclose(pipe) == 0;
}

// `reader` is "libredwg" or "libdxfrw". The peer's lines go through a file:
// node leaves what it writes into a pipe unwritten when it exits at once,
// which cuts a long dump short. Its own messages go to its error output,
// unended lines among them, so the JSON lines are read without it; they are
// shown when the peer fails.
inline Dump RunPeer(const std::string& reader, const std::string& file) {
  Dump dump;
  const std::string command = "node " + PeerDir() + "/dwgpeer.mjs dump --reader=" + reader + " '" + file + "'";
  const std::string lines_file = ::testing::TempDir() + "dwgpeer_" + reader + "_" + std::to_string(::getpid()) + ".jsonl";
  std::string output;
  const bool exited = RunCommand(command + " >'" + lines_file + "' 2>/dev/null && cat '" + lines_file + "'", &output);
  std::remove(lines_file.c_str());
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("\"kind\":\"file\"") != std::string::npos && line.find("\"ok\":true") != std::string::npos)
      dump.ran = true;
    if (!line.empty() && line[0] == '{') dump.lines.push_back(line);
  }
  if (!exited) dump.ran = false;
  if (!dump.ran) {
    std::string messages;
    RunCommand(command + " 2>&1", &messages);
    ADD_FAILURE() << "the " << reader << " peer cannot read " << file
                  << " (scripts/dwg_peer.sh sets it up):\n" << messages.substr(0, 2000);
  }
  return dump;
}

// The raw JSON value of `key` in one flat line: a string without its quotes
// (its escapes undone), a number, or an array as written. Empty when the
// line lacks the key.
inline std::string Field(const std::string& line, const std::string& key) {
  const std::string quoted = "\"" + key + "\":";
  const std::size_t at = line.find(quoted);
  if (at == std::string::npos) return {};
  std::size_t i = at + quoted.size();
  if (i < line.size() && line[i] == '"') {
    std::string text;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char c = line[++i];
        text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        text += line[i];
      }
    }
    return text;
  }
  int depth = 0;
  const std::size_t begin = i;
  for (; i < line.size(); ++i) {
    if (line[i] == '[') ++depth;
    if (line[i] == ']') --depth;
    if (depth == 0 && (line[i] == ',' || line[i] == '}')) break;
  }
  return line.substr(begin, i - begin);
}

// The numbers of a value, in their order (an array's, nested ones flat).
inline std::vector<double> Numbers(const std::string& raw) {
  std::vector<double> numbers;
  const char* p = raw.c_str();
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
      char* end = nullptr;
      numbers.push_back(std::strtod(p, &end));
      p = end > p ? end : p + 1;
    } else {
      ++p;
    }
  }
  return numbers;
}

}  // namespace dwg_peer
